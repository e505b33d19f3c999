#include <tuple>

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Format.h"
#include "court/captive/CaptiveManager.h"
#include "court/captive/CaptiveRansonWindow.h"
#include "court/captive/CaptiveWindow.h"
#include "court/captive/ExecutionHeroWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "protocol/city/Captives.h"
#include "sandbox/core/Player.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/NumInputSlider.h"

namespace game {
namespace {

constexpr int32_t kPrison = 125;

class CaptiveJourney : public CityJourney {
 protected:
  ~CaptiveJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  // The prison's own function, third on its ring.
  Ref<CaptiveWindow> OpenPrison() {
    const auto prison = CitySceneManager::Instance()->GetCityBuildBase(kPrison);
    EXPECT_TRUE(prison);
    if (!prison) return {};
    const Vec3 at = prison->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(prison->node);
    Advance(1s);
    Tap("tipMenu/slot2");
    Advance(2s);
    return UIManager::Instance().FindWindow<CaptiveWindow>();
  }

  static CaptivDataEntity& First(const Ref<CaptiveWindow>& prison) {
    return *prison->HeroList().front()->CaptiveDataEntity;
  }
};

TEST_F(CaptiveJourney, RansomIsOfferedAtTheHighestPriceAndWithdrawn) {
  const auto prison = OpenPrison();
  ASSERT_TRUE(prison);
  ASSERT_EQ(prison->HeroList().Count(), 3);
  EXPECT_EQ(prison->PrisonerMaxText->Value(), "3/5");
  EXPECT_TRUE(prison->NotEmpty->ActiveSelf());
  EXPECT_EQ(prison->SelectedHero(), prison->HeroList().front());
  for (int row = 0; row < 3; ++row) {
    const Ref<Node> shown = prison->LeftListView->ContentAt(row);
    ASSERT_TRUE(shown) << "row " << row << " shows";
    // The captive's name, on two lines, sits inside its row with a clear margin above the lower edge, on the
    // smallest screen as well.
    const Ref<Text> name = shown->FindDeep("portrait")->Get<HeroShow>()->vName;
    EXPECT_GE(CanvasSpace::ScreenRect(name->node).y - CanvasSpace::ScreenRect(shown).y, 6) << name->PlainText();
  }
  EXPECT_TRUE(prison->OrderGroup->ActiveSelf());
  EXPECT_EQ(prison->HeroPlayerNameText->Value(), "Aldric Thorne");
  EXPECT_TRUE(Shows("5:59:5")) << "the escape count-down runs: " << AllTexts();
  Picture("CaptiveWindow");

  Tap(prison->RansomButton);
  Advance(1s);
  const auto ransom = UIManager::Instance().FindWindow<CaptiveRansonWindow>();
  ASSERT_TRUE(ransom);
  // Grade 3 (1500) at prison level 1 (1000): between 7500 and 15000.
  EXPECT_EQ(ransom->Money(), 15000);
  EXPECT_EQ(ransom->HeroStarNum->Value(), "1500%");
  // "Price" keeps its whole width beside the slider and clear of its minus button.
  const Ref<Node> price = Find("CaptiveRansonWindow/price");
  const std::optional<Rect> label = test::WordsOnScreen(price->Child(1)->Get<Text>());
  ASSERT_TRUE(label);
  for (const Ref<engine::Button>& button : price->GetAllInChildren<engine::Button>())
    EXPECT_FALSE(label->Overlaps(CanvasSpace::ScreenRect(button->node))) << button->node->Path();
  Picture("CaptiveRansonWindow");

  // A refusal keeps the window and the captive as they were, with both tips.
  server->Answer<CS_Captive>(SC_Captive{.Result = 0});
  Tap("CaptiveRansonWindow/buttons/offer");
  Advance(1s);
  EXPECT_TRUE(Shows("The ransom offer could not be made."));
  EXPECT_TRUE(Shows("That did not work."));
  EXPECT_TRUE(IsShown("CaptiveRansonWindow"));
  EXPECT_EQ(First(prison).CaptiveData->State, CaptiveState::CtNull);
  server->Restore<CS_Captive>();

  Tap("CaptiveRansonWindow/buttons/offer");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_Captive>().size(), 2u);
  EXPECT_EQ(server->Received<CS_Captive>().back()->Money, 15000);
  EXPECT_EQ(server->Received<CS_Captive>().back()->CtrlType, 2);
  EXPECT_FALSE(IsShown("CaptiveRansonWindow"));
  EXPECT_EQ(First(prison).CaptiveData->State, CaptiveState::CtRansom);
  EXPECT_TRUE(prison->RansomWaitGroup->ActiveSelf());
  EXPECT_FALSE(prison->OrderGroup->ActiveSelf());

  Tap(prison->CancelRansomButton);
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Captive>().back()->CtrlType, -2);
  EXPECT_EQ(First(prison).CaptiveData->State, CaptiveState::CtNull);
  EXPECT_TRUE(prison->OrderGroup->ActiveSelf());
}

// Every hero that a lord can hold may be taken captive, and each has its price and its execution time, whatever its
// quality: the three heroes of the highest grades among them.
TEST_F(CaptiveJourney, EveryHeroThatCanBeHeldHasARansomAndAnExecution) {
  const auto prison = OpenPrison();
  ASSERT_TRUE(prison);
  for (const auto& [hero, name, money] : {std::tuple{101, "Hal Fenwick", 55000}, std::tuple{102, "Edwin Thorne", 45000},
                                          std::tuple{103, "Lady Cecily", 35000}}) {
    SCOPED_TRACE(name);
    server->RunCommand(Concat("capture ", hero, " Rowan"));
    Advance(1s);
    Ptr<CaptiveHeroListData> held;
    for (const auto& row : prison->HeroList())
      if (row->CaptiveDataEntity->CaptiveData->EnemyHeroId == hero) held = row;
    ASSERT_TRUE(held);
    prison->SetSelectedHero(held);
    Advance(2s);
    ASSERT_TRUE(prison->OrderGroup->ActiveSelf());

    Tap(prison->RansomButton);
    Advance(1s);
    const auto ransom = UIManager::Instance().FindWindow<CaptiveRansonWindow>();
    ASSERT_TRUE(ransom);
    EXPECT_EQ(ransom->Money(), money);
    EXPECT_FALSE(ransom->HeroStarNum->Value().empty());
    if (hero == 102) Picture("CaptiveRansonWindowHighGrade");
    Tap("CaptiveRansonWindow/buttons/cancel");
    Advance(1s);
    ASSERT_FALSE(IsShown("CaptiveRansonWindow"));

    Tap(prison->ExcutButton);
    Advance(1s);
    const auto execution = UIManager::Instance().FindWindow<ExecutionHeroWindow>();
    ASSERT_TRUE(execution);
    EXPECT_FALSE(execution->HeroLvTime->Value().empty());
    EXPECT_FALSE(execution->ExcutTimeToCut->Value().empty());
    if (hero == 102) Picture("ExecutionHeroWindowHighGrade");
    execution->OnClose();
    Frame(3);
  }
  // The offer goes out at the price shown.
  prison->SetSelectedHero(prison->HeroList().back());
  Advance(2s);
  Tap(prison->RansomButton);
  Advance(1s);
  Tap("CaptiveRansonWindow/buttons/offer");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Captive>().back()->CtrlType, 2);
  EXPECT_FALSE(IsShown("CaptiveRansonWindow"));
}

TEST_F(CaptiveJourney, AnExecutionKeepsTheEscapeClockAndEndsWithItsResult) {
  const auto prison = OpenPrison();
  ASSERT_TRUE(prison);
  Advance(100s);
  const int escapeBefore = First(prison).EscapeSecondsLeft();

  Tap(prison->ExcutButton);
  Advance(1s);
  ASSERT_TRUE(IsShown("ExecutionHeroWindow"));
  // No grade of the sample grants a buff for an execution: its label goes with its empty text.
  EXPECT_FALSE(IsShown("ExecutionHeroWindow/times/buff"));
  EXPECT_TRUE(IsShown("ExecutionHeroWindow/times/total"));
  Picture("ExecutionHeroWindow");
  Tap("ExecutionHeroWindow/buttons/order/cut");
  Advance(1s);
  EXPECT_FALSE(IsShown("ExecutionHeroWindow"));
  EXPECT_TRUE(Shows("The order has been given.")) << "the prison hears the answer of the closed window";
  CaptivDataEntity& captive = First(prison);
  EXPECT_EQ(captive.CaptiveData->State, CaptiveState::CtCutHead);
  EXPECT_EQ(captive.CaptiveData->CtrlTime, captive.CaptiveData->CtrlWholeTime);
  EXPECT_NEAR(captive.EscapeSecondsLeft(), escapeBefore - 1, 1) << "the escape count-down does not jump back";
  EXPECT_TRUE(prison->ExecutionGroup->ActiveSelf());

  Tap(prison->CutDetailButton);
  Advance(1s);
  const auto running = UIManager::Instance().FindWindow<ExecutionHeroWindow>();
  ASSERT_TRUE(running);
  EXPECT_TRUE(running->IsCutting());
  EXPECT_FALSE(running->BackButton->ActiveSelf());
  Picture("ExecutionHeroWindowRunning");
  running->OnClose();
  Frame(3);

  // The server tells when the execution has run its course.
  const int64_t executed = captive.CaptiveData->GenerateId;
  server->Push(SC_CaptiveResult{.GenerateId = executed, .CtrType = 3});
  Frame(3);
  EXPECT_TRUE(Shows("A captive has been executed."));
  EXPECT_EQ(prison->HeroList().Count(), 2);
  EXPECT_FALSE(GameDocument::Instance()->CaptiveManager->Data()->AllDataDic.contains(executed));
}

TEST_F(CaptiveJourney, ReleaseAsksFirstAndAnOrderWaitsForTheLastOnesReply) {
  const auto prison = OpenPrison();
  ASSERT_TRUE(prison);
  Tap(prison->ReleaseButton);
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Captive>().back()->CtrlType, 4);
  EXPECT_TRUE(Shows("The hero has been released."));
  ASSERT_EQ(prison->HeroList().Count(), 2);
  EXPECT_EQ(prison->PrisonerMaxText->Value(), "2/5");

  // With a reply outstanding, a second order is not sent: a reply names neither captive nor order.
  server->Withhold<CS_Captive>();
  const auto manager = GameDocument::Instance()->CaptiveManager;
  manager->Tell(CS_Captive{.CtrlType = 2, .GenerateId = First(prison).CaptiveData->GenerateId, .Money = 1},
                prison.Get());
  Frame(2);
  EXPECT_TRUE(manager->OrderWaiting());
  Tap(prison->ReleaseButton);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_Captive>().size(), 2u);
  EXPECT_TRUE(Shows("That order could not be carried out."));
  server->Restore<CS_Captive>();

  // A capture pushes the list; an empty prison shows its note.
  server->RunCommand("capture 10019 Edwin");
  Advance(1s);
  EXPECT_EQ(prison->HeroList().Count(), 3);
  // A captive in a state that no order leads to is shown as itself, with no orders.
  SC_CaptiveInfo gone{.PrisonerMax = 5};
  gone.CaptiveData.push_back(New<CaptiveData>(CaptiveData{
      .EnemyHeroId = 10019, .State = CaptiveState::CtBye, .EnemyName = "Edwin", .GenerateId = 77, .Star = 9}));
  server->Push(gone);
  Frame(3);
  EXPECT_EQ(prison->HeroLevelText->Value(), "Lv.9");
  EXPECT_EQ(prison->HeroPlayerNameText->Value(), "Edwin");
  EXPECT_FALSE(prison->OrderGroup->ActiveSelf() || prison->RansomWaitGroup->ActiveSelf() ||
               prison->ExecutionGroup->ActiveSelf());

  server->Push(SC_CaptiveInfo{.PrisonerMax = 5});
  Frame(3);
  EXPECT_TRUE(prison->Empty->ActiveSelf());
  EXPECT_FALSE(prison->NotEmpty->ActiveSelf());
  EXPECT_EQ(prison->PrisonerMaxText->Value(), "0/5");
  // No card of a captive who is gone stays beside the note.
  EXPECT_TRUE(prison->HeroList().empty());
  // (Rows kept for reuse wait in the list's pool, out of sight.)
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) {
    const bool listed = label->node->ActiveInHierarchy() && !label->node->Path().contains("[Pool]");
    EXPECT_FALSE(listed && label->PlainText() == "Edwin") << label->node->Path();
  }
  Picture("CaptiveWindowEmpty");
}

TEST_F(CaptiveJourney, AListPushedWhileAFigureLoadsIsShownAndOnlyTapsWait) {
  const auto prison = OpenPrison();
  ASSERT_TRUE(prison);
  const auto list = [](std::string name, int hero) {
    SC_CaptiveInfo info{.PrisonerMax = 5};
    info.CaptiveData.push_back(New<CaptiveData>(
        CaptiveData{.EnemyHeroId = hero, .EnemyName = std::move(name), .GenerateId = hero, .Star = 4}));
    info.CaptiveData.push_back(
        New<CaptiveData>(CaptiveData{.EnemyHeroId = 10019, .EnemyName = "Edwin", .GenerateId = 10019, .Star = 2}));
    return info;
  };
  server->Push(list("Wulfric", 10027));
  RunUntil([&] { return prison->LoadingHeroModel(); }, 1s);
  ASSERT_TRUE(prison->LoadingHeroModel());
  // A tap waits for the figure.
  const auto first = prison->SelectedHero();
  prison->SetSelectedHero(prison->HeroList().back());
  Frame(1);
  EXPECT_TRUE(Shows("Please wait until the hero has appeared."));
  EXPECT_EQ(prison->SelectedHero(), first);
  // A list from the server does not: it shows at once, and the newest figure is the one that ends the wait.
  server->Push(list("Osgar", 10054));
  RunUntil([&] { return prison->HeroPlayerNameText->Value() == "Osgar"; }, 2s);
  EXPECT_EQ(prison->SelectedHero(), prison->HeroList().front());
  RunUntil([&] { return !prison->LoadingHeroModel(); }, 5s);
  EXPECT_EQ(prison->HeroPlayerNameText->Value(), "Osgar");
  EXPECT_EQ(prison->HeroList().Count(), 2);
}

}  // namespace
}  // namespace game
