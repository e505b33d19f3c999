#pragma once

#include "ui/framework/CoverWhile.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ChoiceToggle;
class GameSettingManager;
class IconAndText;
class UIToggleGroup;

/// One push-message option: its name, its explanation and its switch.
class PushInfomationToggleItem : public Component {
  REFLECTED;

 public:
  Ref<Text> SettingName, SettingDec;
  Ref<ChoiceToggle> Toggle;
};

/// The settings: sound, music, graphics, language, the account and server on the first tab; the push options on the
/// second; the gift code and the platform's achievements and leaderboard on the third. Volumes and graphics apply at
/// once and are stored when it closes; it also logs out.
class GameSettingWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<engine::Slider> SoundSlider, MusicSlider;
  Ref<ChoiceToggle> SoundToggle, MusicToggle, GrapghToggle, TittleToggle, VipToggle;
  Ref<Image> PlayerIcon;
  Ref<Text> PlayerName, GameServerName, DeviceState;
  /// One per language, by LanguageType value.
  List<Ref<IconAndText>> luanguangeItems;
  Color languangeSelected{1, 0.85f, 0.4f, 1}, languangeUnSelected{0.85f, 0.8f, 0.7f, 1};
  Ref<UIToggleGroup> ToggleGroup;
  Ref<game::PushInfomationToggleItem> PushInfomationToggleItem;
  Ref<Node> Tab1, Tab2, Tab3, bindBtn, googleObj;
  Ref<engine::InputField> giftCodeInput;

  void ShowTab1();
  void ShowTab2();
  void ShowTab3();
  void OnLanguageClick(int id);
  void BindAcount();
  void SetBindBtnEnable();
  void ShowPlayerBaseInfo();
  void SetGoogleObj();
  void OnClick_OpenAchievement();
  void OnClick_OpenLeaderboard();
  Task<> OnGiftCodeButtonClicked();
  Task<> OnLogOut();
  Task<> OnExitButton();
  void OnClose();

  const List<Ref<game::PushInfomationToggleItem>>& PushRows() const { return _pushInfomationToggleItems; }

 protected:
  void DoEnable() override;

 private:
  void OnTab(std::string value);

  GameSettingManager* _gameSettingManager = nullptr;
  bool _pushRowsBuilt = false;
  List<Ref<game::PushInfomationToggleItem>> _pushInfomationToggleItems;
  BusyMark isSending;
};

/// A gift-code box whose behaviour only a patch gives; the working entry is the settings' third tab.
class GiftCodeWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<engine::InputField> input;

  void OnCofirm();
  void OnClose();

 protected:
  void DoEnable() override;
};

}  // namespace game
