/*
 * Drives the settings window as a player would, with taps, typed text and slider values, and
 * checks what lands in the settings manager and what the sandbox server receives. The fixture
 * signs in, loads the city and closes the unlock notices, so that a test begins with nothing lying
 * over the window. A test then stores the state it depends on, opens the window and addresses its
 * widgets by path. The settings manager is one shared instance, so such state must be stored
 * before the window opens and shows it.
 */
#include "assets/AC_Scenes.h"
#include "city/hud/BtnUnlockController.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/text/InputField.h"
#include "events/honors/AchievementWindow.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "player/rankings/RankingBoard.h"
#include "player/settings/GameSettingWindow.h"
#include "protocol/app/Language.h"
#include "protocol/player/Privileges.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ChoiceToggle.h"

namespace game {
namespace {

// Ends in a slash because At() appends the rest of the path directly. The tab buttons and the
// header lie outside the pages, so their paths are written in full.
constexpr std::string_view kPages = "GameSettingWindow/mainRoot/body/pages/";

class SettingsJourney : public test::SandboxClientTest {
 protected:
  SettingsJourney() {
    LogIn();
    // The settings open over the city, from its HUD.
    LoadScene(AC_Scenes::Items::MyCity);
    // Waits until a notice shows or the unlock controller has no more work, for at most ten
    // seconds. Tapping on earlier could let a notice appear later, over the settings.
    RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
    // One notice may follow another, so closing repeats while one is shown. The bound of ten keeps
    // a notice that never goes from hanging the test.
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    // The server that the sign-in chose, which the account row names.
    GameDocument::Instance()->LoginManager->set_server({.serverIndex = "1", .zoneName = "S1", .serverName = "Sandbox"});
  }
  ~SettingsJourney() override { UIManager::Instance().FinishAllWindow(); }

  Ref<GameSettingWindow> Open() {
    const auto window = UIManager::Instance().OpenWindowReturnWin<GameSettingWindow>(kPopUp);
    Frame(3);
    return window;
  }
  static std::string At(std::string_view rest) { return Concat(kPages, rest); }
  static GameSettingManager& Settings() { return GameSettingManager::GetInstance(); }
};

TEST_F(SettingsJourney, TheGeneralTabShowsTheStoredChoicesAndAVolumeKeepsMusicOff) {
  // Music is stored as off with a volume that is not zero, so the toggle and the slider must be
  // read from separate values: off gives toggle index 1, while the slider still stands at 0.3.
  Settings().SetMusic(0.3f, false);
  const auto window = Open();
  EXPECT_EQ(window->MusicToggle->GetToggleIndex(), 1);
  EXPECT_EQ(window->SoundToggle->GetToggleIndex(), 0);
  EXPECT_FLOAT_EQ(window->MusicSlider->Value(), 0.3f);
  EXPECT_EQ(window->GrapghToggle->GetToggleIndex(), Settings().Graphic());
  EXPECT_EQ(TextOf(At("tab1/Row/account/Row/name")), "Ann");
  EXPECT_EQ(TextOf(At("tab1/Row/account/server/value")), "Sandbox");
  EXPECT_FALSE(IsShown(At("tab1/language/items/0/check")));
  EXPECT_TRUE(IsShown(At("tab1/language/items/1/check")));  // English
  Picture("GameSettingWindow");

  // Moving the slider from 0.3 to 0.8 stores the volume at once, with no frame in between, and
  // must not switch the music back on.
  window->MusicSlider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Settings().Music.Value, 0.8f);
  EXPECT_FALSE(Settings().Music.IsOn);
  Tap(At("tab1/Row/Column/graphics/toggle/segments/right2"));
  Advance(1s);
  EXPECT_EQ(Settings().Graphic(), 2);

  // The language chosen asks nothing; another asks before signing out.
  Tap(At("tab1/language/items/1"));
  EXPECT_FALSE(IsShown("MsgWindow"));
  Tap(At("tab1/language/items/3"));
  ASSERT_TRUE(IsShown("MsgWindow/CancelBtn"));
  Tap("MsgWindow/CancelBtn");
  EXPECT_EQ(Settings().Languange(), LanguageType::En);
}

TEST_F(SettingsJourney, ThePushTabListsEveryOptionAtItsStoredOrInitialPosition) {
  // With no stored states each row falls back to its option's initial position, which differs by
  // option: row 0 starts at 0 and row 3 at 1.
  Settings().PushInforMationSettingsState.clear();
  const auto window = Open();
  Tap("GameSettingWindow/mainRoot/body/tabs/push");
  Advance(1s);
  ASSERT_EQ(window->PushRows().Count(), 4);
  EXPECT_EQ(window->PushRows()[0]->Toggle->GetToggleIndex(), 0);
  EXPECT_EQ(window->PushRows()[3]->Toggle->GetToggleIndex(), 1);
  EXPECT_TRUE(Shows("Warns you when an army marches on your city."));
  Picture("GameSettingWindowPush");
  Tap(window->PushRows()[2]->Toggle->node);
  Advance(1s);
  EXPECT_EQ(Settings().PushInfomation(2), 1);
  // Row 3 stood at 1 before the tap on row 2, so this shows that the tap left it alone.
  EXPECT_EQ(Settings().PushInfomation(3), 1);
}

TEST_F(SettingsJourney, AGiftCodeIsSentOnceAtATimeAndItsResultShown) {
  Open();
  Tap("GameSettingWindow/mainRoot/body/tabs/gift");
  Tap(At("tab3/Column/Row/redeem"));
  EXPECT_TRUE(Shows("Please enter a gift code."));
  EXPECT_TRUE(server->Received<CS_LibaoNumber>().empty());
  Advance(2s);
  Type(At("tab3/Column/Row/code"), "WELCOME");
  Picture("GameSettingWindowGift");
  Tap(At("tab3/Column/Row/redeem"));
  Frame(3);
  EXPECT_TRUE(Shows("Your gift has been delivered."));
  EXPECT_EQ(Find(At("tab3/Column/Row/code"))->Get<engine::InputField>()->Text(), "");
  Advance(2s);
  Type(At("tab3/Column/Row/code"), "WELCOME");
  // Holding the reply back keeps the first request pending while the second tap comes.
  server->Withhold<CS_LibaoNumber>();
  Tap(At("tab3/Column/Row/redeem"));
  Tap(At("tab3/Column/Row/redeem"));  // ignored while the first waits
  server->Restore<CS_LibaoNumber>();
  // One request from the first redemption and one from the two taps above; a third would mean that
  // the pending request did not block the second tap.
  EXPECT_EQ(server->Received<CS_LibaoNumber>().size(), 2u);
}

// Success is result 0; any other result is a refusal, shown by its own tip, and the code stays for a retry.
TEST_F(SettingsJourney, ARefusedGiftCodeShowsItsReasonAndKeepsTheCode) {
  Open();
  Tap("GameSettingWindow/mainRoot/body/tabs/gift");
  const auto input = [&] { return Find(At("tab3/Column/Row/code"))->Get<engine::InputField>()->Text(); };
  Type(At("tab3/Column/Row/code"), "NOSUCHCODE");
  Tap(At("tab3/Column/Row/redeem"));
  Frame(3);
  EXPECT_TRUE(Shows("That gift code does not exist."));
  EXPECT_FALSE(Shows("Your gift has been delivered."));
  EXPECT_EQ(input(), "NOSUCHCODE");
  Advance(2s);
  // The refused code is still in the box, so the typed text has to replace it for this one to be
  // accepted.
  Type(At("tab3/Column/Row/code"), "WELCOME");
  Tap(At("tab3/Column/Row/redeem"));
  Frame(3);
  EXPECT_TRUE(Shows("Your gift has been delivered."));
  Advance(2s);
  Type(At("tab3/Column/Row/code"), "WELCOME");
  Tap(At("tab3/Column/Row/redeem"));
  Frame(3);
  EXPECT_TRUE(Shows("That gift code has already been used."));
  EXPECT_EQ(input(), "WELCOME");
}

// With no games service on the device, its leaderboards are the game's own rankings.
TEST_F(SettingsJourney, TheGamesServiceButtonsShowTheRankingsAndTheHonors) {
  AllowError("Init Leaderboard");  // the service's sign-in, logged as an error on purpose
  AllowError("current Logged");
  Open();
  Tap("GameSettingWindow/mainRoot/body/tabs/gift");
  Tap(At("tab3/google/achievements"));
  Frame(3);
  // The service's achievements are the game's own honors.
  ASSERT_TRUE(IsShown("AchievementWindow")) << AllTexts();
  EXPECT_FALSE(IsShown("RankingBoard"));
  Picture("GameSettingWindowAchievements");
  UIManager::Instance().FinishWindow<AchievementWindow>();
  Advance(3s);
  // The settings may or may not still be open after the honors close; either way the gift tab is
  // chosen again before the next button.
  if (!IsShown("GameSettingWindow")) Open();
  Tap("GameSettingWindow/mainRoot/body/tabs/gift");
  Tap(At("tab3/google/leaderboard"));
  Advance(1s);
  ASSERT_TRUE(IsShown("RankingBoard"));
  Picture("GameSettingWindowLeaderboard");
}

TEST_F(SettingsJourney, SigningOutAsksFirstAndTheGiftCodeBoxOnlyCloses) {
  Open();
  Tap(At("tab1/Row/account/signOut"));
  EXPECT_TRUE(Shows("Sign out and return to the login screen?"));
  Tap("MsgWindow/CancelBtn");
  Tap("GameSettingWindow/mainRoot/header/close");
  EXPECT_FALSE(IsShown("GameSettingWindow"));

  // The gift code box is also a window of its own, opened here without the settings.
  UIManager::Instance().OpenWindowReturnWin<GiftCodeWindow>(kPopUp);
  Frame(2);
  Picture("GiftCodeWindow");
  Tap("GiftCodeWindow/mainRoot/body/footer/cancel");
  EXPECT_FALSE(IsShown("GiftCodeWindow"));
}

}  // namespace
}  // namespace game
