#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/queues/FuncQueueManager.h"
#include "city/research/ResearchViews.h"
#include "city/research/ScienceBlockManager.h"
#include "city/research/ScienceInfoPanels.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearchSteps.h"
#include "city/research/ScienceResearhWindow.h"
#include "city/research/ScienceSpeedUpMenu.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "network/GameDocument.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Science.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kCollege = 106;
constexpr int kDrill = 2001, kBlades = 2002, kArmour = 2003, kMarches = 2004;
constexpr int kCrops = 2201, kForestry = 2202, kQuarry = 2203;

class ResearchJourney : public CityJourney {
 protected:
  ResearchJourney() {
    // The college opens with the town hall's second level.
    server->OnNewRole = [](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall) building->Level = 2;
      }
    };
    LogIn();
  }

  static ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }
  static Ptr<ScienceBlockData> Item(int id) { return Research().GetDataById(id); }
  static void Push(std::initializer_list<ScienceData> records) {
    auto info = New<SC_CollegeInfo>();
    for (const auto& record : records) info->ScienceData.push_back(New<ScienceData>(record));
    Research().SC_CollegeInfo(info);
  }
  static int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

  // Plays frames and counts how often a floating tip of that text comes up, and the most shown at once.
  struct Toasts {
    std::string_view text;
    int appearances = 0, most = 0;
    bool shown = false;
  };
  void Watch(Toasts& toasts, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      int now = 0;
      for (const Ref<Text>& label : engine::Scenes::FindAll<Text>()) {
        now += label->PlainText() == toasts.text && label->node->ActiveInHierarchy() ? 1 : 0;
      }
      toasts.most = std::max(toasts.most, now);
      if (now > 0 && !toasts.shown) ++toasts.appearances;
      toasts.shown = now > 0;
    }
  }

  Ref<SpeedUpWindow> OpenTheSpeedUpOfANewResearch(int id) {
    Tap(UIManager::Instance().FindWindow<ScienceWindow>()->blockManager->GetObjByData(Item(id))->Find("card"));
    Frame(3);
    Tap("ScienceResearhWindow/research");
    Frame(3);
    Tap("ScienceResearhingWindow/speedUp");
    Frame(3);
    return UIManager::Instance().FindWindow<SpeedUpWindow>();
  }

  /// From the college: the drill yard's research started, and its speed-up window open over it; none when either
  /// does not open.
  Ref<SpeedUpWindow> DrillUnderWayInTheSpeedUp() {
    const auto window = OpenFromTheCollege();
    if (!window) return {};
    window->OpenDetailView(kDrill);
    Frame(3);
    Tap("ScienceResearhWindow/research");
    Frame(3);
    Tap("ScienceResearhingWindow/speedUp");
    Frame(3);
    return UIManager::Instance().FindWindow<SpeedUpWindow>();
  }

  Ref<ScienceWindow> OpenFromTheCollege() {
    EnterCity();
    // The academy is brought to the middle of the screen first, as a player drags it there: at 4:3 the HUD's left
    // column lies over it.
    const auto college = CitySceneManager::Instance()->GetCityBuildBase(kCollege);
    const Vec3 at = college->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(college->node);
    Advance(1s);
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[2]);
    Frame(3);
    return UIManager::Instance().FindWindow<ScienceWindow>();
  }
};

TEST(ResearchTree, ALineRunsAlongItsRowTurnsHalfwayAndEntersAlongTheOther) {
  using Cells = List<BlockCell>;
  struct Case {
    BlockCell from, to;
    Cells points;
  };
  for (const auto& [from, to, points] : {
           Case{{1, 0}, {4, 2}, Cells{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 2}}},
           Case{{2, 3}, {2, 0}, Cells{{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
           Case{{1, 0}, {2, 2}, Cells{{1, 0}, {1, 1}, {1, 2}, {2, 2}}},
           Case{{3, 1}, {4, 1}, Cells{{3, 1}, {4, 1}}},
           // The turn is cut toward zero.
           Case{{-3, 0}, {0, 1}, Cells{{-3, 0}, {-2, 0}, {-1, 0}, {-1, 1}, {0, 1}}},
       }) {
    EXPECT_EQ(ScienceBlockManager::Route(from, to), points) << from.x << "," << from.y << " to " << to.x << "," << to.y;
  }
  EXPECT_EQ(ScienceBlock::GetForward({2, 1}, {2, 2}), ScienceLineForward::Down);
  EXPECT_EQ(ScienceBlock::GetForward({3, 2}, {3, 2}), ScienceLineForward::Right);
}

TEST(ResearchTree, TheScrollPositionIsTheColumnLessHalfAColumnAgainstTheWidestColumn) {
  struct Case {
    float column, widest, position;
  };
  for (const auto& [column, widest, position] : std::initializer_list<Case>{
           {10, 10, 0.95f}, {4, 10, 0.35f}, {0, 10, 0}, {0.5f, 10, 0}, {99, 10, 1}, {3, 0, 0}}) {
    EXPECT_FLOAT_EQ(ScienceWindow::ScrollPositionFor(column, widest), position) << column << " of " << widest;
  }
}

TEST_F(ResearchJourney, PrerequisitesDecideWhatCanBeResearchedAndWhatTheNextLevelStillNeeds) {
  // Items in table order, every big type's widest column.
  EXPECT_EQ(Research().datas.Keys().front(), kDrill);
  EXPECT_FLOAT_EQ(Research().maxWidth.Get(1), 10);
  EXPECT_EQ(Research().GetListByType(ScienceType::Develop).Count(), 7);
  EXPECT_TRUE(Research().GetActivity(kDrill));
  EXPECT_FALSE(Research().GetActivity(kBlades));
  EXPECT_FALSE(Research().GetActivity(12345));

  // All of two prerequisites, or any one of them.
  Push({{.ScienceId = kBlades, .Level = 1}});
  EXPECT_FALSE(Research().GetActivity(kMarches));
  Push({{.ScienceId = kArmour, .Level = 1}});
  EXPECT_TRUE(Research().GetActivity(kMarches));
  Push({{.ScienceId = kCrops, .Level = 1}});
  EXPECT_FALSE(Research().GetActivity(kQuarry));

  // Unfinished rows first, resources before the college; the met prerequisite comes last.
  Push({{.ScienceId = kDrill, .Level = 1}});
  const auto item = Item(kBlades);
  server->RunCommand("set 13 0");
  Frame(2);
  const auto rows = Research().GetItemDatas(item, ScienceManager::GetScienceLevelDefine(kBlades, 2));
  using Type = ScienceScrollItemData::Type;
  ASSERT_GE(rows.Count(), 3);
  EXPECT_EQ(rows.front()->type, Type::Resource);
  EXPECT_FALSE(rows.front()->complete);
  EXPECT_EQ(rows.front()->id, 13);
  EXPECT_EQ(rows[1]->type, Type::BuildLevel);
  EXPECT_FALSE(rows[1]->complete);
  EXPECT_TRUE(rows.back()->complete);

  // A research of another technology under way is named first.
  Push({{.ScienceId = kCrops, .Level = 1, .Learning = 1, .NeedTime = Now() + 60'000}});
  EXPECT_EQ(Research().learningData(), Item(kCrops));
  const auto withOther = Research().GetItemDatas(Item(kForestry), ScienceManager::GetScienceLevelDefine(kForestry, 1));
  const auto other = withOther.Find([](const auto& row) { return row->type == Type::OtherLearning; });
  ASSERT_TRUE(other);
  EXPECT_EQ(other->id, kCrops);
  EXPECT_FALSE(other->complete);

  // Times: whole seconds, and overdue only a full second after the end.
  EXPECT_FLOAT_EQ(Item(kCrops)->needTime(), 60);
  Item(kCrops)->levelUpTime = Now() - 999;
  EXPECT_FALSE(Item(kCrops)->runOverNeedTime());
  Item(kCrops)->levelUpTime = Now() - 1000;
  EXPECT_TRUE(Item(kCrops)->runOverNeedTime());

  // The finish sets the level, ends the research and raises both events in order.
  std::string events;
  Research().LearnComplete.Add(kNoOwner, [&] { events += "complete "; });
  Research().DataChange.Add(kNoOwner, [&] { events += "change"; });
  Research().SC_LearnScienceResult(New<SC_LearnScienceResult>(
      SC_LearnScienceResult{.ScienceData = New<ScienceData>(ScienceData{.ScienceId = kCrops, .Level = 2})}));
  EXPECT_EQ(events, "complete change");
  EXPECT_EQ(Item(kCrops)->level(), 2);
  EXPECT_FALSE(Item(kCrops)->learning);
  EXPECT_FALSE(Research().learningData());
  // Records of unknown ids, and an empty push, change nothing.
  events.clear();
  Push({});
  Research().SC_LearnScienceResult(New<SC_LearnScienceResult>(
      SC_LearnScienceResult{.ScienceData = New<ScienceData>(ScienceData{.ScienceId = 9999, .Level = 2})}));
  EXPECT_EQ(events, "");
}

TEST_F(ResearchJourney, APrerequisiteListBeginsWithTheTechnologyAndJoinsOnlyTheAlternativesAfterIt) {
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  // The prerequisite lines of the detail window open on that technology, in the order shown.
  const auto lines = [&](int id) {
    window->OpenDetailView(id);
    Frame(3);
    std::vector<std::string> shown;
    const auto detail = UIManager::Instance().FindWindow<ScienceResearhWindow>();
    if (detail) {
      for (const auto& row : detail->data.scrollInfo->items) {
        if (row && row->node->ActiveInHierarchy() && row->itemData &&
            row->itemData->type == ScienceScrollItemData::Type::PreCondition) {
          shown.push_back(row->data.descriptionLbl->PlainText());
        }
      }
      Tap("ScienceResearhWindow/mainRoot/header/close");
      Frame(2);
    }
    return shown;
  };
  using Lines = std::vector<std::string>;
  // One alternative; two and three of which none is met; all of two.
  EXPECT_EQ(lines(kBlades), Lines{"Drill Yard Discipline at level 1"});
  constexpr int kVolleysAndLancers = 2007, kFieldMedicine = 2008;
  EXPECT_EQ(lines(kVolleysAndLancers), (Lines{"Lancer Drills at level 1", "and Archer Volleys at level 1"}));
  Item(kVolleysAndLancers)->conditionLevel.dics[kFieldMedicine] = 2;
  EXPECT_EQ(lines(kVolleysAndLancers),
            (Lines{"Lancer Drills at level 1", "and Archer Volleys at level 1", "and Field Medicine at level 2"}));
  EXPECT_EQ(lines(kMarches), (Lines{"Requires Tempered Blades at level 1", "Requires Layered Armour at level 1"}));
}

TEST_F(ResearchJourney, AHalfLineIsLitOnceAPrerequisiteIsResearchedAndItsDependantIsOpen) {
  const auto node = Node::Create("line");
  const auto line = node->Add<ScienceLine>();
  EXPECT_TRUE(line->IsGray());
  line->fromList[kDrill] = Item(kDrill);
  line->toList[kBlades] = Item(kBlades);
  EXPECT_TRUE(line->IsGray());
  Push({{.ScienceId = kDrill, .Level = 1}});
  EXPECT_FALSE(line->IsGray());
  // Shared with a path whose dependant is still shut, it stays lit while one of its dependants is open.
  line->fromList[kCrops] = Item(kCrops);
  line->toList[kQuarry] = Item(kQuarry);
  EXPECT_FALSE(line->IsGray());
  line->toList.erase(kBlades);
  EXPECT_TRUE(line->IsGray());
  // A researched dependant lights it even when it is no longer open.
  Push({{.ScienceId = kQuarry, .Level = 3}});
  EXPECT_FALSE(line->IsGray());
  line->Reset();
  EXPECT_TRUE(line->IsGray());
  node->Destroy();
}

TEST_F(ResearchJourney, TheCollegeOpensTheTreeWhoseNodeIsResearchedAndFinishedForFree) {
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->type, ScienceType::Army);
  EXPECT_TRUE(Shows("Drill Yard Discipline"));
  EXPECT_TRUE(Shows("0/3"));
  // Wider than the view: the right hint shows, the left one not.
  EXPECT_TRUE(window->data.rightBtn->ActiveSelf());
  EXPECT_FALSE(window->data.leftBtn->ActiveSelf());
  Picture("ScienceWindow");
  // The hints follow the scroll: along the tree the left one shows; back near the start, it goes.
  const Vec2 at = window->data.scroll->NormalizedPosition();
  window->data.scroll->SetNormalizedPosition({0.5f, at.y});
  Frame(2);
  EXPECT_TRUE(window->data.leftBtn->ActiveSelf());
  window->data.scroll->SetNormalizedPosition({0.05f, at.y});
  Frame(2);
  EXPECT_FALSE(window->data.leftBtn->ActiveSelf());

  // Another tab, kept while the window is hidden and shown again.
  Tap("ScienceWindow/body/tabs/develop");
  Frame(2);
  EXPECT_EQ(window->type, ScienceType::Develop);
  EXPECT_TRUE(Shows("Crop Rotation"));
  Picture("ScienceWindowDevelop");
  window->HideWindow();
  Frame(1);
  window->RestoreWindow();
  Frame(2);
  EXPECT_EQ(window->type, ScienceType::Develop);
  EXPECT_TRUE(Shows("Quarrying"));
  Tap("ScienceWindow/body/tabs/army");
  Frame(2);

  Tap(window->blockManager->GetObjByData(Item(kDrill))->Find("card"));
  Frame(3);
  auto start = UIManager::Instance().FindWindow<ScienceResearhWindow>();
  ASSERT_TRUE(start);
  EXPECT_TRUE(Shows("Infantry attack"));
  EXPECT_TRUE(Shows("00:01:30")) << AllTexts();
  Picture("ScienceResearhWindow");

  Tap("ScienceResearhWindow/research");
  Frame(3);
  ASSERT_EQ(server->Received<CS_LearnScience>().size(), 1u);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 1);
  EXPECT_TRUE(Shows("The research of Drill Yard Discipline has begun."));
  auto running = UIManager::Instance().FindWindow<ScienceResearhingWindow>();
  ASSERT_TRUE(running);
  EXPECT_TRUE(Item(kDrill)->learning);
  Advance(30s);
  EXPECT_EQ(running->data.researchLbl->Value(), "Researching");
  EXPECT_NEAR(running->data.slider->FillAmount(), 1 / 3.0f, 0.02f);
  Picture("ScienceResearhingWindow");

  // Closed, the node shows its research; with enough free time it offers the free finish.
  Tap("ScienceResearhingWindow/mainRoot/header/close");
  Frame(2);
  auto buffs = New<SC_Additives>();
  buffs->All.push_back(New<Additive>(Additive{.Type = 4, .Value = 300}));
  server->CurrentPlayer().State<SC_Additives>() = *buffs;
  server->Push(*buffs);
  Frame(2);
  // The tree is built again on every change of the research data.
  Push({});
  server->Push(SC_CollegeInfo{});
  Research().DataChange.Raise();
  Advance(1s);
  const auto node = window->blockManager->GetObjByData(Item(kDrill))->Get<ScienceItem>();
  ASSERT_TRUE(node->isFreeBtnShow);
  EXPECT_TRUE(node->data.effectObj->ActiveSelf());
  Picture("ScienceWindowResearching");
  Tap(node->data.freeSpeedUpBtn->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_ScienceSpeedup>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ScienceSpeedup>().back()->ItemId, 0);
  Advance(2s);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_FALSE(Item(kDrill)->learning);
  // What it opened is lit now.
  EXPECT_TRUE(Research().GetActivity(kBlades));
  EXPECT_EQ(window->blockManager->GetObjByData(Item(kDrill))->Find("card/level")->Get<Text>()->Value(), "1/3");
}

TEST_F(ResearchJourney, ARefusalSaysSoAndACancelGivesTheResourcesBack) {
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  // Locked: the server refuses, and nothing changes.
  window->OpenDetailView(kBlades);
  Frame(3);
  Tap("ScienceResearhWindow/research");
  Frame(3);
  EXPECT_TRUE(Shows("Tempered Blades cannot be researched yet."));
  Advance(2s);
  EXPECT_FALSE(Item(kBlades)->learning);
  EXPECT_EQ(Logged("The sandbox refuses CS_LearnScience:"), 0) << "the stand-in's gate refused what a tap sent";
  Tap("ScienceResearhWindow/mainRoot/header/close");
  Frame(2);

  const int64_t food = server->CurrentPlayer().Count(13);
  window->OpenDetailView(kDrill);
  Frame(3);
  Tap("ScienceResearhWindow/research");
  Frame(3);
  EXPECT_LT(server->CurrentPlayer().Count(13), food);
  Advance(2s);
  // The speed-up window shows the research under way.
  Tap("ScienceResearhingWindow/speedUp");
  Frame(3);
  const auto speedUp = UIManager::Instance().FindWindow<SpeedUpWindow>();
  ASSERT_TRUE(speedUp);
  EXPECT_TRUE(speedUp->isScienceLevelUp);
  EXPECT_TRUE(Shows("Drill Yard Discipline"));
  Picture("SpeedUpWindowResearch");
  speedUp->OnClose();
  Frame(2);
  Tap("ScienceResearhingWindow/cancel");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 3);
  EXPECT_TRUE(Shows("The research of Drill Yard Discipline was cancelled."));
  EXPECT_FALSE(Item(kDrill)->learning);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food);
  Advance(2s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());

  // Finishing at once asks for the gold first.
  window->OpenDetailView(kDrill);
  Frame(3);
  Tap("ScienceResearhWindow/now");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 2);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_TRUE(Shows("Drill Yard Discipline has been researched."));
}

// The research window keeps its buttons on a technology whose next level the college's level still locks: a tap is
// sent, and the stand-in answers it with a refusal of its rule, never one of its gate, taking nothing.
TEST_F(ResearchJourney, ResearchTappedOnALevelTheCollegeStillLocksIsAnsweredWithItsTipAndTakesNothing) {
  server->RunCommand("science 2001 1");
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  ASSERT_EQ(Item(kDrill)->level(), 1);
  const std::string refusal = "The sandbox refuses CS_LearnScience:";
  const int refused = Logged(refusal);
  const int sent = server->ReceivedCount("CS_LearnScience");
  const int64_t food = server->CurrentPlayer().Count(13);
  for (const std::string_view button : {"research", "now"}) {
    SCOPED_TRACE(button);
    window->OpenDetailView(kDrill);
    Frame(3);
    Tap(fmt::format("ScienceResearhWindow/{}", button));
    Frame(2);
    if (button == "now") {
      Tap("MsgWindow/ConfirmBtn");
      Frame(2);
    }
    EXPECT_TRUE(Shows("Drill Yard Discipline cannot be researched yet."));
    Advance(2s);
    Tap("ScienceResearhWindow/mainRoot/header/close");
    Frame(2);
  }
  EXPECT_EQ(server->ReceivedCount("CS_LearnScience"), sent + 2);
  EXPECT_EQ(Logged(refusal), refused) << "the stand-in's gate refused what a tap sent";
  EXPECT_EQ(server->CurrentPlayer().Count(13), food);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_FALSE(Item(kDrill)->learning);
}

// "Finish now" whose answer comes only after its wait gave up: the server finished the research and took its gold, and
// the tree shows the level and what it opened as it would opened afresh.
TEST_F(ResearchJourney, AFinishNowAnsweredAfterItsWaitGaveUpStillShowsTheResearchDone) {
  server->RunCommand("grant 10:500");
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  const int64_t gold = server->CurrentPlayer().Count(10);
  EXPECT_EQ(window->blockManager->GetObjByData(Item(kDrill))->Find("card/level")->Get<Text>()->Value(), "0/3");
  window->OpenDetailView(kDrill);
  Frame(3);
  Tap("ScienceResearhWindow/now");
  Frame(2);
  server->SetMood(sandbox::GameServer::Mood::Late, 7s);
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Advance(6s);  // the wait gives up after 5 s
  ASSERT_EQ(server->Received<CS_LearnScience>().size(), 0u);
  EXPECT_EQ(Item(kDrill)->level(), 0);
  Advance(3s);  // the answer comes
  ASSERT_EQ(server->Received<CS_LearnScience>().size(), 1u);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 2);
  EXPECT_LT(server->CurrentPlayer().Count(10), gold);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_TRUE(Research().GetActivity(kBlades));
  const auto tree = UIManager::Instance().FindWindow<ScienceWindow>();
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->blockManager->GetObjByData(Item(kDrill))->Find("card/level")->Get<Text>()->Value(), "1/3");
  tree->OpenDetailView(kBlades);
  Frame(3);
  EXPECT_FALSE(Shows("Tempered Blades cannot be researched yet.")) << AllTexts();
}

TEST_F(ResearchJourney, AMissingResourceLeadsToItsTopUpForTheLevelsCost) {
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  server->RunCommand("set 13 100");
  Frame(2);
  window->OpenDetailView(kDrill);
  Frame(3);
  EXPECT_TRUE(Shows("Food  100/800")) << AllTexts();
  Tap("ScienceResearhWindow/need(Clone)/go");
  Frame(3);
  const auto supply = UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  ASSERT_TRUE(supply);
  EXPECT_EQ(supply->res->resType, ItemResType::Food);
  EXPECT_EQ(supply->AimNumber, 800);
  EXPECT_TRUE(supply->CloseAction);
  Picture("ScienceResearhWindowTopUp");
  Tap("GameResourceSupllyWindow/close");
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<GameResourceSupllyWindow>());
  EXPECT_TRUE(IsShown("ScienceResearhWindow"));
  EXPECT_EQ(window->type, ScienceType::Army);
}

TEST_F(ResearchJourney, GoldInTheSpeedUpWindowFinishesTheResearch) {
  const Ref<SpeedUpWindow> speedUp = DrillUnderWayInTheSpeedUp();
  ASSERT_TRUE(speedUp);
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap(speedUp->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
  Frame(4);
  ASSERT_EQ(server->Received<CS_ScienceSpeedup>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ScienceSpeedup>().back()->ItemId, 10);
  EXPECT_LT(server->CurrentPlayer().Count(10), gold);
  Advance(1s);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_TRUE(Shows("Drill Yard Discipline has been researched."));
  // The research opens a feature of the HUD, whose notice comes over everything; the finished windows go with it.
  DismissNotices();
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
  EXPECT_FALSE(UIManager::Instance().FindWindow<SpeedUpWindow>());
}

// Over a real line the research's end comes as the server's push some frames after the gold's answer, which still
// left a moment to run: the speed-up window's own count-down ends first. The end is never told twice.
TEST_F(ResearchJourney, ResearchFinishedWithGoldWhileItsEndIsStillOnTheWayIsNeverToldTwice) {
  const Ref<SpeedUpWindow> speedUp = DrillUnderWayInTheSpeedUp();
  ASSERT_TRUE(speedUp);
  constexpr std::string_view kDone = "Drill Yard Discipline has been researched.";
  int most = 0;
  const auto play = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      int shown = 0;
      for (const Ref<Text>& label : engine::Scenes::FindAll<Text>()) shown += label->PlainText() == kDone ? 1 : 0;
      most = std::max(most, shown);
    }
  };
  server->Answer<CS_ScienceSpeedup>(SC_ScienceSpeedup{.Result = 2, .NeedTime = Now() + 300, .ScienceId = kDrill});
  Tap(speedUp->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
  play(5);
  server->Push(SC_LearnScienceResult{.ScienceData = New<ScienceData>(ScienceData{.ScienceId = kDrill, .Level = 1})});
  play(60);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_LE(most, 1);
}

// The end of a research finished with gold comes twice, as the speed-up window's completion and as the server's push,
// and a first level can open a feature whose notice comes up in the same moment. Each end is told once: with the
// notice over the tree, and on the next level, which opens nothing.
TEST_F(ResearchJourney, EachResearchFinishedWithGoldIsToldOnceWithOrWithoutAFeaturesNotice) {
  ASSERT_TRUE(OpenFromTheCollege());
  for (const auto& [id, toast, notice] : {std::tuple{kDrill, "Drill Yard Discipline has been researched.", true},
                                          std::tuple{kBlades, "Tempered Blades has been researched.", false}}) {
    SCOPED_TRACE(toast);
    const auto speedUp = OpenTheSpeedUpOfANewResearch(id);
    ASSERT_TRUE(speedUp);
    Toasts toasts{.text = toast};
    Tap(speedUp->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
    Watch(toasts, 15);
    if (notice) Picture("ResearchDoneUnderTheFeaturesNotice");
    Watch(toasts, 90);
    EXPECT_EQ(Item(id)->level(), 1);
    EXPECT_EQ(toasts.appearances, 1);
    EXPECT_EQ(toasts.most, 1);
    EXPECT_EQ(IsShown("UnlockBtnWindow"), notice);
    DismissNotices();
    EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
    EXPECT_FALSE(UIManager::Instance().FindWindow<SpeedUpWindow>());
  }
}

// The other order, as it comes over a slow line: the speed-up window's own count-down ends, and the window under it
// comes back, before the server's push of the end arrives. The end is told once all the same.
TEST_F(ResearchJourney, ResearchWhoseCountDownEndsBeforeItsPushIsToldOnce) {
  ASSERT_TRUE(OpenFromTheCollege());
  const auto speedUp = OpenTheSpeedUpOfANewResearch(kDrill);
  ASSERT_TRUE(speedUp);
  Toasts toasts{.text = "Drill Yard Discipline has been researched."};
  server->Answer<CS_ScienceSpeedup>(SC_ScienceSpeedup{.Result = 2, .NeedTime = Now() + 500, .ScienceId = kDrill});
  Tap(speedUp->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
  Watch(toasts, 60);
  ASSERT_FALSE(IsShown("SpeedUpWindow"));
  server->Push(SC_LearnScienceResult{.ScienceData = New<ScienceData>(ScienceData{.ScienceId = kDrill, .Level = 1})});
  Watch(toasts, 60);
  EXPECT_EQ(Item(kDrill)->level(), 1);
  EXPECT_EQ(toasts.appearances, 1);
  EXPECT_EQ(toasts.most, 1);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
}

TEST_F(ResearchJourney, TheTreesReturnButtonUnderAnOpenDetailClosesBothAndTheTreeOpensAgain) {
  auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  Tap(window->blockManager->GetObjByData(Item(kDrill))->Find("card"));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<ScienceResearhWindow>());
  // The detail has no mask: the tree's own return button still takes the tap.
  ASSERT_TRUE(CanTap(window->data.returnBtn->node));
  Tap(window->data.returnBtn->node);
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhWindow>());
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceWindow>());
  EXPECT_FALSE(IsShown("ScienceWindow"));
  // Closed for good, not left finished under the detail: the college opens it afresh.
  window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Drill Yard Discipline"));
  Tap(window->data.returnBtn->node);
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceWindow>());
}

TEST_F(ResearchJourney, TheCollegeShowsTheResearchUnderWayAndItsTipLeadsToIt) {
  const auto researchQueueBusy = [] {
    const auto slots = GameDocument::Instance()->FuncQueueManager->GetQueuesByType(QueueType::QtScience);
    return !slots.empty() && FuncQueueManager::IsUseing(*slots.front());
  };
  ASSERT_TRUE(Await(Research().LearnScienceAsync(kDrill, 1)));
  EnterCity();
  Frame(3);
  EXPECT_TRUE(researchQueueBusy());
  const auto college = CitySceneManager::Instance()->GetCityBuildBase(kCollege);
  EXPECT_EQ(college->state, CityBuildBaseState::Workinging);
  EXPECT_GE(college->behavior_Working->DataSource(), 80);  // of the 90 s, less the HUD's opening
  Picture("MyCityResearching");
  Tap("tip_106/speedUpButton");
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<ScienceWindow>());
  const auto running = UIManager::Instance().FindWindow<ScienceResearhingWindow>();
  ASSERT_TRUE(running);
  EXPECT_EQ(running->scienceData, Item(kDrill));
  // Its end puts the college back to idle.
  Advance(91s);
  Frame(3);
  EXPECT_EQ(college->state, CityBuildBaseState::Idling);
  EXPECT_EQ(college->behavior_Working->DataSource(), 0);
  EXPECT_FALSE(researchQueueBusy());
}

TEST_F(ResearchJourney, OpenedOnATechnologyAtTheFarEndTheTreeScrollsToIt) {
  server->RunCommand("science 2007 1");
  server->RunCommand("grant 13:10000");
  server->RunCommand("grant 14:10000");
  server->RunCommand("grant 16:10000");
  constexpr int kLastArmy = 2008;  // the widest column of the army tree
  ASSERT_TRUE(Await(Research().LearnScienceAsync(kLastArmy, 1)));
  EnterCity();
  Frame(3);
  Tap("tip_106/speedUpButton");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<ScienceWindow>();
  ASSERT_TRUE(window);
  EXPECT_NEAR(window->data.scroll->NormalizedPosition().x, 0.95f, 0.01f);
  EXPECT_FALSE(window->data.rightBtn->ActiveSelf());
  EXPECT_TRUE(window->data.leftBtn->ActiveSelf());
  ASSERT_TRUE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
  EXPECT_EQ(UIManager::Instance().FindWindow<ScienceResearhingWindow>()->scienceData, Item(kLastArmy));
}

TEST_F(ResearchJourney, TheSpeedUpMenuTellsItsCompletionOnceTheResearchIsDone) {
  ASSERT_TRUE(Await(Research().LearnScienceAsync(kDrill, 1)));
  List<bool> told;
  ScienceSpeedUpMenu menu(Item(kDrill), Callback<void(bool)>(kNoOwner, [&](bool done) { told.push_back(done); }));
  EXPECT_FLOAT_EQ(menu.TotalTime(), 90);
  EXPECT_EQ(menu.ProductNum(), "0/3");
  EXPECT_EQ(menu.FuncitonID(), 5);

  // Ten minutes still ahead: not done, and the completion stays. The change is told twice, by reply and by push.
  int changes = 0;
  Research().OnScienceSpeedUpChange.Add(kNoOwner, [&] { ++changes; });
  server->Answer<CS_ScienceSpeedup>(SC_ScienceSpeedup{.Result = 2, .NeedTime = Now() + 600'000, .ScienceId = kDrill});
  EXPECT_TRUE(Await(menu.SpeedUp(111, 1)));
  Frame(2);
  EXPECT_EQ(told, (List<bool>{false}));
  EXPECT_EQ(changes, 2);
  EXPECT_GE(menu.RemainingTime(), 599);

  // Five seconds past: done, told once.
  server->Answer<CS_ScienceSpeedup>(SC_ScienceSpeedup{.Result = 2, .NeedTime = Now() - 5'000, .ScienceId = kDrill});
  EXPECT_TRUE(Await(menu.SpeedUp(111, 1)));
  EXPECT_EQ(told, (List<bool>{false, true}));
  menu.TimeOverCallBack();
  EXPECT_EQ(told.Count(), 2);
  EXPECT_EQ(menu.RemainingTime(), 0);
  EXPECT_EQ(menu.SpeedUpNeedGold(), 0);

  // Refused: false, and nothing is told.
  server->Answer<CS_ScienceSpeedup>(SC_ScienceSpeedup{.Result = 0});
  EXPECT_FALSE(Await(menu.SpeedUp(111, 1)));
  EXPECT_EQ(told.Count(), 2);
}

// The two panels as views inside a research window, built here on their own node: no window shows them.
constexpr std::string_view kLearnView = R"(
<Column name="learnView" component="ResearchView">
  <ResearchTopPanel name="top" bind="data.topInfo"/>
  <Text name="max" bind="data.maxLbl" text="@62107"/>
  <ResearchNeeds name="needs" bind="data.scrollInfo" height="244"/>
  <Row name="bottom" bind="data.bottomObj">
    <Text name="time" bind="data.normalNumLbl"/>
    <Text name="gold" bind="data.specialNumLbl"/>
    <Button name="research" bind="data.reseasrchBtn" text="@62106"/>
    <Button name="now" bind="data.researchImmediatelyBtn" text="@62105"/>
    <Button name="close" bind="data.closeBtn" text="@62110"/>
  </Row>
</Column>)";

constexpr std::string_view kResearchingView = R"(
<Column name="researchingView" component="ResearchingView">
  <ResearchTopPanel name="top" bind="data.topInfo"/>
  <ResearchNeeds name="needs" bind="data.scrollInfo" height="232"/>
  <Text name="state" bind="data.researchLbl"/>
  <Text name="time" bind="data.time"/>
  <Bar name="bar" fillBind="data.slider"/>
  <Button name="cancel" bind="data.cancleBtn" text="@62110"/>
  <Button name="speedUp" bind="data.speedBtn" text="@62109"/>
  <Button name="close" bind="data.closeBtn" text="@62110"/>
</Column>)";

TEST_F(ResearchJourney, TheLearnViewLearnsThroughItsHostAndSaysWhatTheServerRefused) {
  const auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  // The panels' parts come with the detail windows.
  window->OpenDetailView(kBlades);
  Frame(3);
  Tap("ScienceResearhWindow/mainRoot/header/close");
  Frame(2);
  const auto view = engine::InstantiateXml(kLearnView, window->node)->Get<ResearchView>();
  ASSERT_TRUE(view);
  view->window = window;

  // Locked: the server refuses, and the host opens nothing.
  view->SetData(Item(kBlades));
  view->data.reseasrchBtn->onClick.Raise();
  Frame(3);
  EXPECT_TRUE(Shows("Tempered Blades cannot be researched yet."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
  Advance(3s);

  // The price counts the time and the raw shortfall, and is written as a plain number.
  server->RunCommand("set 13 100");
  Frame(2);
  view->SetData(Item(kDrill));
  EXPECT_TRUE(view->initComplete);
  EXPECT_EQ(view->data.normalNumLbl->Value(), "00:01:30");
  EXPECT_GT(view->goldPrice, 0);
  EXPECT_EQ(view->data.specialNumLbl->Value(), Format("{0}", static_cast<int64_t>(view->goldPrice)));
  const float shortPrice = view->goldPrice;
  server->RunCommand("set 13 100000");
  Frame(2);
  EXPECT_LT(view->goldPrice, shortPrice) << "the price follows the resources held";

  // Learn at once asks with the view's own question, then refills the view on the next level.
  view->SetData(Item(kCrops));
  view->data.researchImmediatelyBtn->onClick.Raise();
  Frame(2);
  EXPECT_TRUE(Shows(FormatText(research::kAskBuyInView, static_cast<int64_t>(view->goldPrice), "Crop Rotation")))
      << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 2);
  EXPECT_EQ(Item(kCrops)->level(), 1);
  EXPECT_EQ(view->scienceData->level(), 1);
  EXPECT_TRUE(Shows("The research order for Crop Rotation went through."));
  Advance(3s);

  // A start goes through the host, which shows the research under way.
  view->SetData(Item(kDrill));
  view->data.reseasrchBtn->onClick.Raise();
  Frame(3);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 1);
  EXPECT_TRUE(Item(kDrill)->learning);
  EXPECT_TRUE(UIManager::Instance().FindWindow<ScienceResearhingWindow>());
  EXPECT_TRUE(Shows("The research order for Drill Yard Discipline went through."));

  // Closing hides the view alone; shown again, it fills itself from the item it holds.
  view->data.closeBtn->onClick.Raise();
  EXPECT_FALSE(view->node->ActiveSelf());
  EXPECT_TRUE(window->node->ActiveSelf());
  view->data.specialNumLbl->SetText("");
  view->node->SetActive(true);
  EXPECT_FALSE(view->data.specialNumLbl->Value().empty());
}

TEST_F(ResearchJourney, TheResearchingViewCountsDownAndHandsTheEndedResearchBackToItsHost) {
  const auto window = OpenFromTheCollege();
  ASSERT_TRUE(window);
  window->OpenDetailView(kDrill);
  Frame(3);
  Tap("ScienceResearhWindow/research");
  Frame(3);
  Tap("ScienceResearhingWindow/mainRoot/header/close");
  Advance(3s);
  ASSERT_TRUE(Item(kDrill)->learning);

  const auto view = engine::InstantiateXml(kResearchingView, window->node)->Get<ResearchingView>();
  ASSERT_TRUE(view);
  view->window = window;
  EXPECT_EQ(ResearchingView::ResearchCompleteLbl, "Research complete");

  // Past its end already: complete at once, and speeding up or cancelling is refused.
  const auto underWay = Item(kDrill);
  const auto overdue = New<ScienceBlockData>(underWay->scienceDefine, underWay->level(), true, Now() - 1000);
  view->SetData(overdue);
  Frame(2);
  EXPECT_TRUE(view->isComplete);
  EXPECT_EQ(view->data.researchLbl->Value(), "Research complete");
  EXPECT_FLOAT_EQ(view->data.slider->FillAmount(), 1);
  EXPECT_FALSE(view->data.time->node->ActiveSelf());
  for (const auto& button : {view->data.speedBtn, view->data.cancleBtn}) {
    button->onClick.Raise();
    Frame(2);
    EXPECT_TRUE(Shows("This research is already complete.")) << AllTexts();
    EXPECT_FALSE(IsShown("MsgWindow"));
    EXPECT_FALSE(UIManager::Instance().FindWindow<SpeedUpWindow>());
  }

  // Under way: the count-down runs; a cancel hands the item back to the host's learn window.
  view->SetData(Item(kDrill));
  Advance(30s);
  EXPECT_FALSE(view->isComplete);
  EXPECT_EQ(view->data.researchLbl->Value(), "Researching");
  // Started three seconds before the view was given it.
  EXPECT_NEAR(view->data.slider->FillAmount(), 33 / 90.0f, 0.02f);
  view->data.cancleBtn->onClick.Raise();
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_LearnScience>().back()->Mode, 3);
  EXPECT_FALSE(Item(kDrill)->learning);
  EXPECT_TRUE(Shows("The research of Drill Yard Discipline was cancelled."));
  const auto learn = UIManager::Instance().FindWindow<ScienceResearhWindow>();
  ASSERT_TRUE(learn);
  EXPECT_EQ(learn->scienceData->Id, kDrill);

  // Hidden, it forgets its item.
  view->node->SetActive(false);
  EXPECT_FALSE(view->scienceData);
}

}  // namespace
}  // namespace game
