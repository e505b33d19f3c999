/*
 * Checks the settings singleton: when a language change needs the player's consent, how push
 * options fall back to their table rows, and what survives a save and a load. Each test works on
 * the shared instance and reads results from its fields or from the stored string.
 */
#include "config/app/Notices.h"
#include "engine/io/Preferences.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class SettingsTest : public test::SandboxClientTest {
 protected:
  static GameSettingManager& Settings() { return GameSettingManager::GetInstance(); }
  static std::string Stored() { return Preferences::GetString(std::string(GameSettingManager::SettingSaveName)); }
};

TEST_F(SettingsTest, TheSameLanguageAsksNothingAndAnotherAsksFirst) {
  ASSERT_EQ(Settings().Languange(), LanguageType::En);
  Settings().SetLanguange(LanguageType::En);
  Frame(2);
  EXPECT_FALSE(IsShown("MsgWindow"));

  // Taken before the request, so that the comparison after the cancel proves that neither the
  // language nor the stored string moved.
  const std::string before = Stored();
  Settings().SetLanguange(LanguageType::Jp);
  Frame(2);
  ASSERT_TRUE(IsShown("MsgWindow/CancelBtn"));
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  EXPECT_EQ(Settings().Languange(), LanguageType::En);
  EXPECT_EQ(Stored(), before);
}

TEST_F(SettingsTest, APushOptionNeverSetReadsAsItsRowsStartAndWritingFillsTheGap) {
  UseRows<PushInfomationSettingDefine>("PushInfomationSetting", {{.InitPos = 1}, {.InitPos = 0}, {.InitPos = 1}});
  // With nothing stored, index 2 reads the InitPos of its row, 1.
  Settings().PushInforMationSettingsState.clear();
  EXPECT_EQ(Settings().PushInfomation(2), 1);
  Settings().SetPushInfomantion(1, 1);
  // Writing index 1 into the empty list first fills index 0 from its row, 1, hence {1, 1}; index 2
  // is still not stored and keeps reading its row.
  EXPECT_EQ(Settings().PushInforMationSettingsState, (List<int>{1, 1}));
  EXPECT_EQ(Settings().PushInfomation(0), 1);
  EXPECT_EQ(Settings().PushInfomation(2), 1);
}

TEST_F(SettingsTest, WhatIsSavedIsReadBackAndAVolumeSurvivesSwitchingOff) {
  int graphics = 0;
  Settings().OnGraphicSet.Add(kNoOwner, [&] { ++graphics; });
  Settings().SetSound(0.7f, false);
  Settings().SetMusic(0.2f, true);
  Settings().SetGraphic(2);
  Settings().SetGraphic(2);
  EXPECT_EQ(graphics, 2);  // told even when unchanged
  Settings().SetShowVip(false);
  Settings().SetPushInfomantion(0, 0);
  ASSERT_TRUE(Settings().SaveToLocal());

  // Changed only in memory after the save, so the load has to overwrite them for the checks to
  // pass.
  Settings().SetSound(1, true);
  Settings().SetGraphic(0);
  Settings().LoadLocalSetting();
  EXPECT_FLOAT_EQ(Settings().Sound.Value, 0.7f);
  EXPECT_FALSE(Settings().Sound.IsOn);
  EXPECT_FLOAT_EQ(Settings().Music.Value, 0.2f);
  EXPECT_EQ(Settings().Graphic(), 2);
  EXPECT_FALSE(Settings().ShowVip);
  // Only index 0 was written, so the list comes back with one entry.
  EXPECT_EQ(Settings().PushInforMationSettingsState, (List<int>{0}));
  EXPECT_EQ(Settings().Languange(), LanguageType::En);
}

}  // namespace
}  // namespace game
