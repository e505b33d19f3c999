#pragma once

#include <memory>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Hero;

/// A base attribute of the level table: its name, its value now and before the span of levels.
class HeroLvAttribute : public Component {
  REFLECTED;

 public:
  Ref<Text> Name, cur, add;
};

/// The five base attributes of a hero now and as they stood some levels before, from the configured growth.
class HeroLvAttrsWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<HeroLvAttribute> mod;

  void DoEnable() override;
  void Show(Ptr<Hero> hero, int thisLv, int startLv);
  /// The configured base attributes at that level, in the order of the hero's row.
  static OrderedMap<int, float> GetLvPropByLv(int lv, Hero& hero);
  void OnClose();
  List<Ref<HeroLvAttribute>> Rows() const;

 private:
  std::unique_ptr<GoPool<HeroLvAttribute>> _pool;
};

}  // namespace game
