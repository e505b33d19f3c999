#pragma once

#include <memory>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipAttrNameAndNum;
class HeroAttributePanel;

/// Every attribute of an owned hero: the five base ones and each combat one that is not 0. A hero the player does
/// not own, or the hero as configured, is shown by the challenge hero details instead. Beside the lists the hero is
/// shown at a glance, with the way to its loyalty and its skill books.
class HeroDetailWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> vIcon, vHeroIconBg;
  Ref<Text> vLv, vName, vType;
  /// Not read: every combat attribute that is not 0 is shown.
  List<propKey> ignorePropList;
  Ref<EquipAttrNameAndNum> HeroAttriMod1, HeroAttriMod2;
  /// The hero at a glance beside the lists: stars, aptitudes, radar, loyalty and skills.
  Ref<HeroAttributePanel> attributePanel;

  void ShowHeroDetails(int heroID, bool isBaseHero);
  void OnClose();
  List<Ref<EquipAttrNameAndNum>> BaseRows() const;
  List<Ref<EquipAttrNameAndNum>> OtherRows() const;

 private:
  std::unique_ptr<GoPool<EquipAttrNameAndNum>> _pool1, _pool2;
};

}  // namespace game
