#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

/// The captain's power limit: a whole number of at least 0, confirmed to the detail window.
class TeamSettingWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int TipID = 13270;
  struct TransformData {
    REFLECTED;
    Ref<Text> power, content;
    Ref<InputField> input;
  };
  TransformData data;
  int64_t power = 0;
  /// Only the latest callback stays, so one confirm sends one request.
  Callback<void(int64_t)> OnChange;

  void ShowData(int64_t limit, Callback<void(int64_t)> onChange);
  void SetNum(int64_t limit);
  void OnValueChanged(std::string value);
  void SetPower();
  /// A whole number of at least 0; anything else is 0.
  static int64_t ParseLimit(std::string_view text);

  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
