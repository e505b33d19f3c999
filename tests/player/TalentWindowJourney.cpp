#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/talents/TalantManager.h"
#include "player/talents/TalentWindow.h"
#include "protocol/player/Player.h"
#include "protocol/player/Talents.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr std::string_view kNodes = "TalentWindow/mainRoot/body/page/treeArea/scroll/content/tree/nodes/";
constexpr std::string_view kDetail = "TalentWindow/mainRoot/body/page/detail/";

class TalentWindowJourney : public test::SandboxClientTest {
 protected:
  TalentWindowJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
  }
  ~TalentWindowJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  // From the profile, once the lord is of the level that opens the talents.
  Ref<TalentWindow> Open(int level = 5) {
    // A lord of that level with five points on the first page.
    sandbox::Player& lord = server->CurrentPlayer();
    lord.Data().PlayerLevel = level;
    auto& pages = lord.State<SC_TalentsInfo>().Group;
    pages[0]->TalentPoint = 5;
    if (level >= 15) pages.push_back(New<TalentGroupData>(TalentGroupData{.GroupId = 2, .TalentPoint = level}));
    server->Push(lord.State<SC_TalentsInfo>());
    server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(lord.Data())});
    Frame(2);
    UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
    Frame(2);
    Tap("MainCityWindow/TopLeft/Image");
    Tap("PlayerDetailWindow/mainRoot/body/page/record/buttons/talents");
    Frame(3);
    return UIManager::Instance().FindWindow<TalentWindow>();
  }

  static PlayerManager& Players() { return *GameDocument::Instance()->PlayerManager; }
  static TalantManager& Talents() { return *GameDocument::Instance()->TalantManager; }
  static std::string Node(int id) { return Concat(kNodes, id, "/card"); }
  static std::string At(std::string_view rest) { return Concat(kDetail, rest); }

  Ref<engine::Scene> city_;
};

TEST_F(TalentWindowJourney, LearnsLocallyWithinPointsSavesInOneBatchAndDropsWhatIsUnsavedOnClose) {
  const Ref<TalentWindow> window = Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->SelectedGroup, 1);
  EXPECT_EQ(window->BlockManager->items.size(), 4u);
  EXPECT_EQ(TextOf("TalentWindow/mainRoot/header/points/value"), "5");
  Tap(Node(101));
  EXPECT_EQ(TextOf(At("head/words/level")), "0/3");
  EXPECT_TRUE(window->TalentShow->AllConditionOk());
  // A tree that fits stands in the middle of its well, across and up.
  const engine::Vec2 treeCenter = CenterOf(window->BlockManager->content),
                     wellCenter = CenterOf("TalentWindow/mainRoot/body/page/treeArea");
  EXPECT_NEAR(treeCenter.x, wellCenter.x, 1);
  EXPECT_NEAR(CenterOf(window->BlockManager->node).y, wellCenter.y, 1);
  Picture("TalentWindow");

  // Each level gives more than the one before.
  EXPECT_EQ(TextOf(At("effect/values/next")), "+5%");
  Tap(At("learn"));
  EXPECT_EQ(TextOf(At("effect/values/now")), "+5%");
  EXPECT_EQ(TextOf(At("effect/values/next")), "+10%");
  EXPECT_EQ(TextOf(At("power/values/next")), "400");
  // Two learns of one talent: two levels and two points, nothing sent.
  Tap(At("learn"));
  EXPECT_EQ(window->editList, (List<int32_t>{101, 101}));
  EXPECT_EQ(Talents().GetTalentDataById(1, 101)->Level, 2);
  EXPECT_EQ(TextOf("TalentWindow/mainRoot/header/points/value"), "3");
  EXPECT_TRUE(server->Received<CS_LearnMoreTalent>().empty());

  // A talent whose prerequisite is met and whose level needs a higher lord: open on the tree, no learn button.
  Tap(Node(104));
  EXPECT_FALSE(IsShown(At("learn")));
  Tap(Node(102));
  ASSERT_TRUE(IsShown(At("learn")));
  Tap(At("learn"));
  Picture("TalentWindowLearned");

  Tap("TalentWindow/mainRoot/body/pages/save");
  EXPECT_TRUE(Shows("Save 3 talent points?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_LearnMoreTalent>().size(), 1u);
  EXPECT_EQ(server->Received<CS_LearnMoreTalent>()[0]->GroupId, 1);
  EXPECT_EQ(server->Received<CS_LearnMoreTalent>()[0]->TalentId, (List<int32_t>{101, 101, 102}));
  EXPECT_TRUE(window->editList.empty());

  // An unsaved learn is dropped on a confirmed close; the saved ones stay.
  Tap(Node(103));
  Tap(At("learn"));
  EXPECT_EQ(Talents().GetTalentDataById(1, 103)->Level, 1);
  Tap("TalentWindow/mainRoot/header/close");
  EXPECT_TRUE(Shows("Close without saving the talents you learned?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_FALSE(IsShown("TalentWindow"));
  EXPECT_EQ(Talents().GetTalentDataById(1, 103)->Level, 0);
  EXPECT_EQ(Talents().GetTalentDataById(1, 101)->Level, 2);
}

TEST_F(TalentWindowJourney, AResetClearsThePageAndItsSavedCopyAndLockedPagesSayWhatTheyNeed) {
  const Ref<TalentWindow> window = Open();
  ASSERT_TRUE(window);
  Tap(Node(101));
  Tap(At("learn"));
  ASSERT_EQ(window->editList.Count(), 1);
  Tap("TalentWindow/mainRoot/body/pages/reset");
  EXPECT_TRUE(Shows("Reset this page for 100 Gold?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ResetTalent>().size(), 1u);
  EXPECT_TRUE(window->editList.empty());
  EXPECT_EQ(Talents().GetTalentDataById(1, 101)->Level, 0);
  EXPECT_EQ(Talents().AllDataOrigin.at(1)->TalentDatas.contains(101), false);
  EXPECT_EQ(Talents().AllDataOrigin.at(1)->Point, Talents().GeTalentDatasByGroupId(1)->Point);

  // A learn on a page not in use is refused.
  Advance(2s);
  window->TalentShow->Show(2, 101);
  Tap(At("learn"));
  EXPECT_TRUE(Shows("Only the talent page in use can learn talents."));

  Advance(2s);
  Tap(window->TopToggleItems.at(2)->node);
  EXPECT_TRUE(Shows("This page opens at lord level 15."));
}

TEST_F(TalentWindowJourney, ASwitchThatTheServerTakesDropsTheLearnsThatWereNeverSent) {
  const Ref<TalentWindow> window = Open(15);
  ASSERT_TRUE(window);
  Tap(Node(101));
  Tap(At("learn"));
  ASSERT_EQ(Talents().GetTalentDataById(1, 101)->Level, 1);
  // The switch is taken with no page pushed after it, and the player declines to save first.
  server->Answer<CS_ChangeTalentGroup>(SC_OperState{.MsgId = CS_ChangeTalentGroup::kMsgId, .State = 1});
  Tap(window->TopToggleItems.at(2)->node);
  Tap("TalentWindow/mainRoot/body/pages/use");
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_TRUE(Shows("Save 1 talent points?"));
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");  // pays for the switch
  Frame(3);
  ASSERT_EQ(server->Received<CS_ChangeTalentGroup>().size(), 1u);
  EXPECT_TRUE(server->Received<CS_LearnMoreTalent>().empty());
  // The server never heard of the learn: neither the tree nor the saved copy shows it.
  EXPECT_TRUE(window->editList.empty());
  EXPECT_EQ(Talents().GetTalentDataById(1, 101)->Level, 0);
  EXPECT_EQ(Talents().AllDataOrigin.at(1)->TalentDatas.contains(101), false);
  EXPECT_EQ(Talents().GeTalentDatasByGroupId(1)->Point, 5);
}

TEST_F(TalentWindowJourney, APageIsPutInUseAfterAskingAndPayingWithoutAFreeSwitch) {
  const Ref<TalentWindow> window = Open(15);
  ASSERT_TRUE(window);
  Tap(window->TopToggleItems.at(2)->node);
  EXPECT_EQ(window->SelectedGroup, 2);
  ASSERT_TRUE(IsShown("TalentWindow/mainRoot/body/pages/use"));
  Tap("TalentWindow/mainRoot/body/pages/use");
  EXPECT_TRUE(Shows("Use this talent page from now on?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  EXPECT_TRUE(Shows("Switch to this page for 100 Gold?"));  // no free switch left
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ChangeTalentGroup>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ChangeTalentGroup>()[0]->GroupId, 2);
  EXPECT_EQ(window->GetInUseGroup(), 2);
  EXPECT_FALSE(IsShown("TalentWindow/mainRoot/body/pages/use"));
}

TEST_F(TalentWindowJourney, TheFirstOpeningIsReportedOnce) {
  ASSERT_TRUE(Open());
  const int opened = Logged("feature_open");
  Tap("TalentWindow/mainRoot/header/close");
  Tap("PlayerDetailWindow/mainRoot/body/page/record/buttons/talents");
  Frame(2);
  EXPECT_EQ(Logged("feature_open"), opened);
}

}  // namespace
}  // namespace game
