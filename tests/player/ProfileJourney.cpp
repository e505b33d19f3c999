#include <regex>

#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/UnlockBtnWindow.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/InputField.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "login/windows/CreateRoleWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "player/PlayerManager.h"
#include "player/profile/ChangeNameWindow.h"
#include "player/profile/PlayerChangeShowWindow.h"
#include "player/profile/PlayerDetailWindow.h"
#include "player/profile/PlayerLevelUpWindow.h"
#include "player/profile/SignatureWindow.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "support/journey/LineDrop.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kProfile = "PlayerDetailWindow/mainRoot/body/";

class ProfileJourney : public test::SandboxClientTest {
 protected:
  ProfileJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
  }
  ~ProfileJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  // As a player does: the portrait at the top left of the city's HUD.
  void OpenProfile() {
    if (!UIManager::Instance().FindWindow<MainCityWindow>()) {
      UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
      Frame(2);
    }
    Tap("MainCityWindow/TopLeft/Image");
    Frame(2);
    ASSERT_TRUE(IsShown("PlayerDetailWindow"));
  }

  static std::string At(std::string_view rest) { return Concat(kProfile, rest); }
  static PlayerManager& Players() { return *GameDocument::Instance()->PlayerManager; }

  Ref<engine::Scene> city_;
};

TEST_F(ProfileJourney, ThePortraitOpensTheProfileWhichFollowsTheRecordVipAndBuffsAtOnce) {
  OpenProfile();
  const std::string record = "page/record/";
  EXPECT_EQ(TextOf(At(record + "who/words/nameRow/name")), "Ann");
  EXPECT_EQ(TextOf(At(record + "base/stats/right/level/value")), "1");
  EXPECT_EQ(TextOf(At(record + "base/stats/left/guild/value")), "No guild");
  EXPECT_EQ(TextOf(At(record + "base/stats/right/vip/open/level")), "0");
  EXPECT_EQ(TextOf(At(record + "base/exp/label")), "0/120");
  EXPECT_TRUE(IsShown(At("page/show/figure/spineRole08")));  // the lady's look that Ann wears
  Picture("PlayerDetailWindow");

  // A partial record, a VIP record and a buff list each show without reopening.
  server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(PlayerData{.Name = "Edda",
                                                                          .PlayerLevel = 2,
                                                                          .Experience = 195,
                                                                          .Avatar = "Role02",
                                                                          .Sign = "Hold the pass.",
                                                                          .Power = 4321,
                                                                          .KillNum = 12})});
  server->Push(SC_VipInfo{.VipInfo = New<VipInfo>(VipInfo{.Level = 3})});
  Frame(2);
  EXPECT_EQ(TextOf(At(record + "who/words/nameRow/name")), "Edda");
  EXPECT_EQ(TextOf(At(record + "who/words/signRow/signature")), "Hold the pass.");
  EXPECT_EQ(TextOf(At(record + "base/stats/left/power/value")), "4321");
  EXPECT_EQ(TextOf(At(record + "base/exp/label")), "195/390");
  EXPECT_EQ(TextOf(At(record + "base/stats/right/vip/open/level")), "3");
  // One figure, the new avatar's.
  EXPECT_FALSE(IsShown(At("page/show/figure/spineRole05")));
  EXPECT_TRUE(IsShown(At("page/show/figure/spineRole06")));

  // The details page: counters and the buffs, which follow their list.
  Tap(At(record + "buttons/more"));
  EXPECT_EQ(TextOf(At(record + "more/counters/enemies/value")), "12");
  EXPECT_TRUE(Shows("No buff is active."));
  EXPECT_TRUE(Shows("No debuff is active."));
  server->RunCommand("commonbuff 6 1800");
  Frame(2);
  EXPECT_TRUE(Shows("No buff is active."));
  EXPECT_FALSE(Shows("No debuff is active."));
  EXPECT_TRUE(Shows("Troop upkeep +10%"));
  server->RunCommand("commonbuff 4 60");
  server->RunCommand("commonbuff 7 90");
  Frame(2);
  EXPECT_FALSE(Shows("No buff is active."));
  EXPECT_TRUE(Shows("Permanent"));
  EXPECT_TRUE(Shows("Training speed +15%"));
  Picture("PlayerDetailWindowBuffs");
}

// The details page stays as the player turned to it while the line drops and comes back under the settings, whose
// return reads the profile again; so a fresh profile turned to the same page shows the same.
TEST_F(ProfileJourney, TheDetailsPageStaysTurnedAcrossTheLinesReturnUnderTheSettings) {
  OpenProfile();
  const std::string record = "page/record/";
  Tap(At(record + "buttons/more"));
  ASSERT_TRUE(IsShown(At(record + "more/counters/enemies/value")));
  Tap(At(record + "buttons/settings"));
  ASSERT_TRUE(IsShown("GameSettingWindow"));
  const int windows = UIManager::Instance().WindowCount();

  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(6s);
  // The HUD's buttons that the return confirms are announced over all; a tap at one of them closes the notice.
  if (const auto notice = UIManager::Instance().FindWindow<UnlockBtnWindow>()) {
    Tap(notice->node->GetInChildren<UnlockBtnShowItem>()->data.btn);
    Frame(3);
  }
  // The read turned the page again, and opened nothing that a press of the profile opened.
  EXPECT_EQ(UIManager::Instance().WindowCount(), windows);
  Tap("GameSettingWindow/mainRoot/header/close");
  Frame(3);

  ASSERT_FALSE(IsShown("GameSettingWindow"));
  EXPECT_TRUE(IsShown(At(record + "more/counters/enemies/value")));
  EXPECT_FALSE(IsShown(At(record + "base")));
  Picture("PlayerDetailWindowDetailsReadAgain");
  EXPECT_EQ(TopAgainstAfresh([&] {
              OpenProfile();
              Tap(At(record + "buttons/more"));
            }),
            "");
}

TEST_F(ProfileJourney, TheTalentButtonTellsWhatTheFeatureStillLacks) {
  OpenProfile();
  // As the label shows it, without its colours.
  const std::string lacks = std::regex_replace(UIBtnUnlockUtils::GetDesc(22), std::regex("<[^>]*>"), "");
  ASSERT_FALSE(lacks.empty());
  Tap(At("page/record/buttons/talents"));
  EXPECT_TRUE(Shows(lacks)) << AllTexts();
  EXPECT_EQ(UIManager::Instance().WindowCount(), 2);
}

TEST_F(ProfileJourney, TheForumButtonOpensTheForumsPageInTheBrowser) {
  std::vector<std::string> opened;
  engine::Device::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  OpenProfile();
  ASSERT_TRUE(IsShown(At("page/record/buttons/forum")));
  Tap(At("page/record/buttons/forum"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/forum"});
  EXPECT_TRUE(IsShown("PlayerDetailWindow"));
}

TEST_F(ProfileJourney, RenamingRefusesWhatCannotBeAName_OffersTheCardForGold_AndShowsTheNewName) {
  OpenProfile();
  Tap(At("page/record/who/words/nameRow/rename"));
  ASSERT_TRUE(IsShown("ChangeNameWindow"));
  const std::string dialog = "ChangeNameWindow/mainRoot/body/";
  Type(dialog + "Row/input", "Ann");
  Tap(dialog + "footer/confirm");
  EXPECT_TRUE(Shows("That is the same as before."));
  Advance(2s);
  Type(dialog + "Row/input", "Eightchr");
  Tap(dialog + "footer/confirm");
  EXPECT_TRUE(Shows("That text has characters or a length that are not allowed."));
  EXPECT_TRUE(server->Received<CS_ChangeName>().empty());

  // No card: the confirm button buys one, after asking.
  EXPECT_EQ(TextOf(dialog + "footer/confirm"), "Buy and confirm");
  Type(dialog + "Row/input", "Edda");
  Advance(2s);  // the refusal's tip fades first
  Picture("ChangeNameWindow");
  Tap(dialog + "footer/confirm");
  EXPECT_FALSE(IsShown("ChangeNameWindow"));
  EXPECT_TRUE(Shows("You have no Rename Card. Buy one for 200 Gold? You have 5K.")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ChangeName>().size(), 1u);
  EXPECT_TRUE(Shows("Your name has been changed."));
  EXPECT_EQ(TextOf(At("page/record/who/words/nameRow/name")), "Edda");
  EXPECT_EQ(Players().mPlayerData->Name, "Edda");

  // With too little gold the box only tells.
  server->RunCommand("set 10 199");
  Frame(2);
  Tap(At("page/record/who/words/nameRow/rename"));
  Type(dialog + "Row/input", "Ada");
  Tap(dialog + "footer/confirm");
  EXPECT_TRUE(Shows("You do not have enough Gold."));
}

TEST_F(ProfileJourney, TheSignatureBoxIsTallerAndTheNextOneLineBoxIsNot) {
  OpenProfile();
  Tap(At("page/record/who/words/signRow/sign"));
  const Ref<ChangeNameWindow> box = UIManager::Instance().FindWindow<ChangeNameWindow>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Input->node->Size().y, 190);
  EXPECT_FALSE(IsShown("ChangeNameWindow/mainRoot/body/cost"));
  Type("ChangeNameWindow/mainRoot/body/Row/input", "Hold the pass!");  // '!' is U+0021, below the first range
  Tap("ChangeNameWindow/mainRoot/body/footer/confirm");
  EXPECT_TRUE(server->Received<CS_ChangeSign>().empty());
  Type("ChangeNameWindow/mainRoot/body/Row/input", "Hold the pass");  // the spaces between words are kept
  Advance(2s);                                                        // the refusal's tip fades first
  Picture("ChangeNameWindowSignature");
  Tap("ChangeNameWindow/mainRoot/body/footer/confirm");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ChangeSign>().size(), 1u);
  EXPECT_TRUE(Shows("Your signature has been saved."));
  EXPECT_EQ(TextOf(At("page/record/who/words/signRow/signature")), "Hold the pass");

  // Shown again, the profile still opens one box per tap; the box is one line high for the name.
  Tap("PlayerDetailWindow/mainRoot/header/close");
  OpenProfile();
  Tap(At("page/record/who/words/nameRow/rename"));
  EXPECT_EQ(box->Input->node->Size().y, 52);
  EXPECT_EQ(UIManager::Instance().WindowCount(), 3);
}

TEST_F(ProfileJourney, TheSignaturePatternTakesFourDigitEscapes) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const std::string pattern = "^[0-9a-zA-Z\\u3400-\\u4DB5\\u20000-\\u2A6D6\\u2F800-\\u2FA1D]{1,50}$";
  for (const auto& [text, accepted] :
       std::initializer_list<Case>{{"abc123", true},
                                   {"a b", false},
                                   {"\xea\xb0\x80", false} /* U+AC00, a Hangul syllable */,
                                   {"\xe2\xbe\xa1", true} /* U+2FA1 */,
                                   {"\xe2\xbe\xa2", false} /* U+2FA2 */,
                                   {"", false},
                                   {std::string(50, 'x'), true},
                                   {std::string(51, 'x'), false}}) {
    EXPECT_EQ(ChangeNameWindow::Matches(pattern, text), accepted) << text;
  }
  EXPECT_TRUE(ChangeNameWindow::Matches(CreateRoleWindow::GetNameMatchRegex(),
                                        "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                                        "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
                                        "\xea\xb0\x80"));
}

TEST_F(ProfileJourney, TheSignatureEditorClosesOnlyWhenTheServerStoresIt) {
  LoadScene(AC_Scenes::Items::MyCity);
  const auto window = UIManager::Instance().OpenWindowReturnWin<SignatureWindow>(kPopUp);
  ASSERT_TRUE(window);
  Frame(2);
  Type("SignatureWindow/mainRoot/body/input", "Hold the pass");
  Picture("SignatureWindow");
  // Only 1 is stored: 0 and any other result leave the editor open with the text typed.
  for (const int result : {0, 2}) {
    SCOPED_TRACE(result);
    server->Answer<CS_ChangeSign>(SC_ChangeSign{.Result = result});
    Tap("SignatureWindow/mainRoot/body/footer/confirm");
    Frame(3);
    EXPECT_TRUE(IsShown("SignatureWindow"));
    EXPECT_EQ(window->ui.input->Text(), "Hold the pass");
  }
  server->Restore<CS_ChangeSign>();
  Tap("SignatureWindow/mainRoot/body/footer/confirm");
  Frame(3);
  EXPECT_FALSE(IsShown("SignatureWindow"));
  EXPECT_EQ(Players().mPlayerData->Sign, "Hold the pass");
}

TEST_F(ProfileJourney, TheLevelUpWindowShowsTheLevelsGiftsAndOneFigure) {
  LoadScene(AC_Scenes::Items::MyCity);  // a lord levels up in the city
  const auto window = UIManager::Instance().OpenWindowReturnWin<PlayerLevelUpWindow>(kPopUp);
  window->Show(2);
  window->Show(3);
  Frame(2);
  EXPECT_EQ(TextOf("PlayerLevelUpWindow/mainRoot/body/Row/Column/level"), "3");
  EXPECT_EQ(Find("PlayerLevelUpWindow/mainRoot/body/Row/figure")->ChildCount(), 1);
  Picture("PlayerLevelUpWindow");
  // Outside the city and the map the window does not open.
  Tap("PlayerLevelUpWindow/mainRoot/body/footer/ok");
  server->Push(SC_PlayerLevelChange{.Level = 4});
  Frame(2);
  EXPECT_FALSE(IsShown("PlayerLevelUpWindow"));
}

TEST_F(ProfileJourney, TheLookStripSettlesOnACellAndConfirmingAsksForThatLook) {
  OpenProfile();
  Tap(At("page/show/change"));
  Advance(1s);
  const Ref<PlayerChangeShowWindow> window = UIManager::Instance().FindWindow<PlayerChangeShowWindow>();
  ASSERT_TRUE(window);
  const std::string strip = "PlayerChangeShowWindow/mainRoot/body/strip/";
  // The strip opens on the look worn, Ann's, the last.
  EXPECT_EQ(window->PIndex(), 3);
  EXPECT_FALSE(IsShown(strip + "forward/right"));
  EXPECT_EQ(TextOf("PlayerChangeShowWindow/mainRoot/body/price/cost/amount"), "50");
  EXPECT_EQ(window->State(), PlayerChangeShowState::InStatic);
  // The centred figure is the largest and untinted.
  EXPECT_GT(window->Figures()[3]->LocalScale().x, window->Figures()[2]->LocalScale().x);
  Picture("PlayerChangeShowWindow");

  // The nearest cell of a release: a half goes up, and beyond either end is the end.
  struct Case {
    float cells;
    int index;
  };
  for (const auto& [cells, index] : {Case{1.5f, 2}, Case{1.4f, 1}, Case{-0.7f, 0}, Case{9, 3}}) {
    EXPECT_EQ(window->GetNearlyIndexOfLocal(window->GetPosXFromIndex(1) * cells), index) << cells;
  }
  const float cell = CenterOf(window->RightMark).x - CenterOf(window->LeftMark).x;  // in pixels of this screen
  Drag(strip + "view", {1.8f * cell, 0});
  Advance(1s);
  EXPECT_EQ(window->PIndex(), 1);
  Drag(strip + "view", {9 * cell, 0});
  Advance(1s);
  EXPECT_EQ(window->PIndex(), 0);
  EXPECT_EQ(window->Content->AnchoredPosition().x, 0);
  EXPECT_FALSE(IsShown(strip + "back/left"));
  Drag(strip + "view", {-9 * cell, 0});
  Advance(1s);
  EXPECT_EQ(window->PIndex(), 3);

  // The look worn already sends nothing; another is asked for, and the record that follows brings it.
  Tap("PlayerChangeShowWindow/mainRoot/body/footer/confirm");
  EXPECT_TRUE(Shows("You already wear this look."));
  EXPECT_TRUE(server->Received<CS_ChangeAvatar>().empty());
  Tap(strip + "back/left");
  Advance(1s);
  EXPECT_EQ(window->PIndex(), 2);
  Tap("PlayerChangeShowWindow/mainRoot/body/footer/confirm");
  Frame(3);
  EXPECT_FALSE(IsShown("PlayerChangeShowWindow"));
  ASSERT_EQ(server->Received<CS_ChangeAvatar>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ChangeAvatar>()[0]->Avatar, "Role03");
  EXPECT_EQ(Players().mPlayerData->Avatar, "Role03");
  EXPECT_TRUE(IsShown(At("page/show/figure/spineRole07")));
  EXPECT_EQ(Players().ResourceNum(ItemResType::Gold), 4'950);
}

}  // namespace
}  // namespace game
