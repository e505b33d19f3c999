#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class InputField;
class Toggle;
}  // namespace engine

namespace game {

/// A new role: an avatar of the PlayerShow table and a name, typed or drawn.
class CreateRoleWindow : public WindowBase {
  REFLECTED;
  struct TransformData {
    REFLECTED;
    List<Ref<Toggle>> toggles;
    List<Ref<Image>> toggleImgs;
    Ref<InputField> nameInput;
    Ref<Node> spineParent;
  };
  TransformData transformData;
  int avator = 0;

  /// 1 to 7 ASCII letters or digits, Hangul or CJK ideographs.
  static bool IsStrEnable(std::string_view str);
  /// The rule as a pattern over code points; `IsStrEnable` applies it to UTF-8 text.
  static std::string GetNameMatchRegex();

  void OnAwake() override;
  void OnStart() override;
  void Toggle(int index);
  void LeftBtn();
  void RightBtn();
  void RandomBtn();
  void InputFiledChange(std::string str);
  void StartBtn();
  void BackBtn();

 private:
  void SwitchTo(int index);
  List<Ref<Node>> spines_;
};

}  // namespace game
