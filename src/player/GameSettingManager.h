#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace game {

struct SoundSettingInfo {
  /// From 0 to 1.
  float Value = 1;
  bool IsOn = true;
};

/// The choices that the player keeps on this device, whoever is logged in. Changes reach the preferences at the next
/// `SaveToLocal`.
class GameSettingManager {
 public:
  static constexpr std::string_view SettingSaveName = "SettingSaveGame_dev";

  static GameSettingManager& GetInstance();
  static LanguageType GetDefaultLanguage();

  GameSettingManager();

  SoundSettingInfo Sound{1, true}, Music{.5f, true};
  bool ShowTittle = true, ShowVip = true;
  /// By row index of the push options' table. It may be shorter than the table.
  List<int> PushInforMationSettingsState;
  Event<> OnGraphicSet;

  LanguageType Languange();
  /// Asks the player; on a yes it stores the choice and logs out, so that every window is built again.
  void SetLanguange(LanguageType language);

  /// 0 low, 1 middle, 2 high.
  int Graphic() const;
  void SetGraphic(int level);

  void SetSound(float value, bool isOn);
  void SetMusic(float value, bool isOn);
  /// Applies the stored volumes.
  void SetSoundAndMusic();
  void SetShowTittle(bool show);
  void SetShowVip(bool show);

  /// An option that was never set is at its row's initial position.
  int PushInfomation(int id) const;
  void SetPushInfomantion(int id, int state);

  void Init();
  void LoadLocalSetting();
  /// False when the record could not be written.
  bool SaveToLocal();

 private:
  static constexpr int kNotChosen = -1;

  int languange_ = kNotChosen;
  int graphic_ = 1;
  bool haveTryedToSave_ = false;
};

}  // namespace game
