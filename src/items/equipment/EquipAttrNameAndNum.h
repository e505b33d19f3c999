#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

/// One attribute line: its name and its value. A floating change line keeps its launch time, index and batch size
/// in `prop`, `prop2` and `prop3`.
class EquipAttrNameAndNum : public Component {
  REFLECTED;

 public:
  Ref<Text> Name, Num;
  float prop = 0, prop2 = 0, prop3 = 0;

  void Show(std::string name, int value);
  void ShowStr(std::string name, std::string value);

  /// A decimal as every equipment page writes it: the general form, up to seven significant digits (12.5, 100, 0.05).
  static std::string Decimal(float value);
};

}  // namespace game
