#pragma once

#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "config/records/ArmyStruct.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipAttrNameAndNum;
class Hero2SigleSkill;

/// A hero at a glance from a ladder board or the roster: face, kind, level, main skill, troops and four attributes.
/// An enemy hero reads its ability row, a hero not owned its base row, an owned hero the server's record.
class ChallengeHeroDetail : public WindowBase {
  REFLECTED;

 public:
  Ref<Hero2SigleSkill> skill;
  Ref<engine::Image> heroIcon, heroIconBg, heroTypeIcon;
  Ref<engine::Text> heroName, lv, soldierTypeText, soldierNumText, heroDistanceTypeText;
  /// Exactly one row per attribute shown.
  List<Ref<EquipAttrNameAndNum>> props;

  void Show(int heroId, std::optional<ArmyHeroStruct> heroStruct, int solderID, int solderNum, bool showBaseHero);
  void OnClose() { FinishWindow(); }

  /// The attributes shown: combat ones for a hero with troops, the base ones for a hero on its own.
  static List<int> PropKeys(bool showBaseHero);
};

}  // namespace game
