/*
 * Keeps the player's sound, graphics, display, push and language settings and stores them as one
 * JSON text in Preferences. Construction loads the stored record; when none can be read, the
 * current values are saved and loaded once more. Reading and writing share the key list in
 * ForEachMember. The setters change only the values in memory and what depends on them, so a
 * change lasts only after SaveToLocal, which the confirmed language change calls itself.
 */
#include "player/GameSettingManager.h"

#include <nlohmann/json.hpp>

#include "common/audio/AudioManager.h"
#include "config/app/Notices.h"
#include "config/store/TableLoader.h"
#include "engine/io/Preferences.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "protocol/app/Language.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

Resettable<GameSettingManager> instance;

constexpr TextId kChangeLanguage{12764};

// The order of the members matters, because SaveToLocal fills them by position.
struct SettingSaveEnitity {
  float SoudValue = 0;
  bool IsSoundOn = false;
  float MusicValue = 0;
  bool IsMusicOn = false;
  int GraphicLevel = 0;
  bool IsShowTittle = false;
  bool IsShowVip = false;
  std::vector<int> PushInfomationSetting;
  int Languange = 0;

  // The one list of stored keys. A key that is renamed no longer finds its old value, and a member
  // missing here is neither saved nor loaded.
  template <class Visit>
  void ForEachMember(Visit visit) {
    visit("SoudValue", SoudValue);
    visit("IsSoundOn", IsSoundOn);
    visit("MusicValue", MusicValue);
    visit("IsMusicOn", IsMusicOn);
    visit("GraphicLevel", GraphicLevel);
    visit("IsShowTittle", IsShowTittle);
    visit("IsShowVip", IsShowVip);
    visit("PushInfomationSetting", PushInfomationSetting);
    visit("Languange", Languange);
  }
};

// Gives nothing both when no text is stored and when the text is unreadable, so the caller treats
// the two alike.
std::optional<SettingSaveEnitity> ReadRecord() {
  const std::string text = Preferences::GetString(std::string(GameSettingManager::SettingSaveName));
  if (text.empty()) return {};
  try {
    const Json json = Json::parse(text);
    SettingSaveEnitity record;
    // The member's zero value is the default for a missing key, which lets records without that
    // key load. A value of the wrong type throws, and then the whole record is dropped.
    record.ForEachMember([&](const char* name, auto& member) { member = json.value(name, member); });
    return record;
  } catch (const Json::exception& error) {
    Log::Warning("The stored settings are unreadable and start afresh: {}", error.what());
    return {};
  }
}

}  // namespace

GameSettingManager& GameSettingManager::GetInstance() { return *instance; }

LanguageType GameSettingManager::GetDefaultLanguage() { return LanguageType::Ko; }

GameSettingManager::GameSettingManager() { Init(); }

LanguageType GameSettingManager::Languange() {
  // The default is written back to the field, so SaveToLocal, which asks through this method,
  // stores a real language and never kNotChosen.
  if (languange_ == kNotChosen) languange_ = std::to_underlying(GetDefaultLanguage());
  return static_cast<LanguageType>(languange_);
}

void GameSettingManager::SetLanguange(LanguageType language) {
  if (std::to_underlying(language) == languange_) return;
  // The manager outlives every box, so the answer needs no owner.
  UIUtils::MsgWindowAsk(LanguageManager::ToLanguage(kChangeLanguage),
                        {kNoOwner,
                         [language] {
                           // Nothing changes until the player agrees. The new language is then set
                           // and stored before the logout, which is skipped when there is no
                           // document.
                           GameSettingManager& settings = GetInstance();
                           settings.languange_ = std::to_underlying(language);
                           LanguageManager::SetCurLanguageType(language);
                           settings.SaveToLocal();
                           if (const Ref<GameDocument> document = GameDocument::Instance())
                             document->LoginManager->Logout();
                         }},
                        {});
}

int GameSettingManager::Graphic() const { return graphic_; }

void GameSettingManager::SetGraphic(int level) {
  graphic_ = level;
  // Raised even when the level is unchanged, and also while the stored settings load.
  OnGraphicSet.Raise();
}

void GameSettingManager::SetSound(float value, bool isOn) {
  // The value is kept while the sound is off: 0.7 with isOn false plays at 0 but is still there to
  // return to.
  Sound = {value, isOn};
  AudioManager::SetSfxVolume(isOn ? value : 0);
}

void GameSettingManager::SetMusic(float value, bool isOn) {
  Music = {value, isOn};
  AudioManager::SetBgmVolume(isOn ? value : 0);
}

// LoadLocalSetting fills only the fields, so this is what passes loaded values on to the audio.
void GameSettingManager::SetSoundAndMusic() {
  SetSound(Sound.Value, Sound.IsOn);
  SetMusic(Music.Value, Music.IsOn);
}

void GameSettingManager::SetShowTittle(bool show) { ShowTittle = show; }
void GameSettingManager::SetShowVip(bool show) { ShowVip = show; }

int GameSettingManager::PushInfomation(int id) const {
  // Only ids below the length of the list have a state of their own; the others answer with the
  // table's initial position.
  if (PushInforMationSettingsState.HasIndex(id)) return PushInforMationSettingsState[id];
  return TableLoader::Config().PushInfomationSetting()[id]->InitPos;
}

void GameSettingManager::SetPushInfomantion(int id, int state) {
  // The list is indexed by id and may have no gaps. With two states and id 4, entries 2 and 3 are
  // filled with their initial positions and the new state is appended as entry 4. An id already in
  // the list is overwritten. The id must not be negative.
  List<int>& states = PushInforMationSettingsState;
  while (states.Count() < id) states.push_back(PushInfomation(states.Count()));
  if (states.Count() == id) {
    states.push_back(state);
  } else {
    states[id] = state;
  }
}

void GameSettingManager::Init() {
  // Cleared first because a load that finds no record leaves the list as it is.
  PushInforMationSettingsState.clear();
  LoadLocalSetting();
}

void GameSettingManager::LoadLocalSetting() {
  const std::optional<SettingSaveEnitity> record = ReadRecord();
  if (!record) {
    // The flag ends the recursion: the first miss saves the current values and reads again, and a
    // second miss returns with the fields unchanged.
    if (!haveTryedToSave_ && SaveToLocal()) LoadLocalSetting();
    return;
  }
  Sound = {record->SoudValue, record->IsSoundOn};
  Music = {record->MusicValue, record->IsMusicOn};
  ShowVip = record->IsShowVip;
  // Raises OnGraphicSet in the middle of the load: a handler already sees the loaded sound, music
  // and ShowVip, but not yet the title, push and language values below.
  SetGraphic(record->GraphicLevel);
  ShowTittle = record->IsShowTittle;
  PushInforMationSettingsState = record->PushInfomationSetting;
  languange_ = record->Languange;
}

bool GameSettingManager::SaveToLocal() {
  // Set before the write, so a failed attempt counts too and loading does not try again.
  haveTryedToSave_ = true;
  SettingSaveEnitity record{Sound.Value,
                            Sound.IsOn,
                            Music.Value,
                            Music.IsOn,
                            graphic_,
                            ShowTittle,
                            ShowVip,
                            PushInforMationSettingsState,
                            std::to_underlying(Languange())};
  Json json;
  record.ForEachMember([&](const char* name, const auto& member) { json[name] = member; });
  try {
    Preferences::SetString(std::string(SettingSaveName), json.dump());
    return true;
  } catch (const Error&) {
    Log::Error("fate file cannot save");
    return false;
  }
}

}  // namespace game
