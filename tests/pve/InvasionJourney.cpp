#include "army/window/DrillGroundWindow.h"
#include "assets/AC_Characters.h"
#include "assets/AC_UI.h"
#include "common/animate/ProgressiveUpdater.h"
#include "config/events/Invasion.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIFog.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/events/Invasion.h"
#include "protocol/heroes/Heroes.h"
#include "pve/invasion/EnemyHeroItem.h"
#include "pve/invasion/EnemyMapWindow.h"
#include "pve/invasion/ForeignMnager.h"
#include "pve/invasion/ForeignPanels.h"
#include "pve/invasion/ForeignWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

class InvasionJourney : public test::SandboxClientTest {
 protected:
  static ForeignMnager& Foreign() { return *GameDocument::Instance()->ForeignMnager; }

  static Ptr<WKLandInfo> Land(int32_t id, int32_t state, int32_t answer) {
    return New<WKLandInfo>(WKLandInfo{.State = state, .LandId = id, .Answer = answer});
  }
};

TEST_F(InvasionJourney, TheEnemyMapIsIndexedAndAReconnectLoadsItsLands) {
  LogIn();
  EXPECT_EQ(Foreign().pointDatas.size(), 5u);
  EXPECT_FLOAT_EQ(Foreign().pointDatas.at({1, 4})->x, 180.f);
  // A new role has no counter-attack running; the command left one for the next log-in.
  server->RunCommand("running invasion 1");
  LogOut();
  EXPECT_FALSE(Foreign().needReconnect);
  LogIn();
  EXPECT_TRUE(Foreign().needReconnect);
  EXPECT_TRUE(Foreign().InForeignReattack());
  EXPECT_EQ(Foreign().wdID, 1);
  ASSERT_EQ(Foreign().landDatas.size(), 5u);
  EXPECT_EQ(Foreign().landDatas.at(3)->pointData()->id, 3);

  server->Push(SC_WKFGins{.EndTime = 1,
                          .Energy = 9,
                          .CurrLandId = 1,
                          .Lands = {Land(1, 1, -1), Land(2, 0, 0), Land(3, 0, -1), Land(4, 1, -1)}});
  Frame(2);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(1)), ForeignCityType::Self);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(2)), ForeignCityType::Searched);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(3)), ForeignCityType::UnSearch);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(4)), ForeignCityType::Searched);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(5)), ForeignCityType::UnSearch);  // no state yet

  // A land that the map lacks moves the army but is reported.
  ExpectError("land 77 is not on the loaded map");
  server->Push(SC_WKFGLand{.CurrLandId = 2, .Land = Land(77, 1, 0)});
  Frame(2);
  EXPECT_EQ(Foreign().currentLandID, 2);
  EXPECT_FALSE(Foreign().landDatas.contains(77));
}

TEST_F(InvasionJourney, RecordsGroupByTimeAndQuittingClearsThemOnlyOnSuccess) {
  LogIn();
  int recordChanges = 0, quits = 0;
  Foreign().OnRecordChange.Add(kNoOwner, [&] { ++recordChanges; });
  Foreign().OnWKQuit.Add(kNoOwner, [&] { ++quits; });
  server->Push(SC_WKFGRecord{.Id = 1, .Time = 500, .Parm = {"a"}});
  server->Push(SC_WKFGRecord{.Id = 2, .Time = 500});
  server->Push(SC_WKFGRecord{.Id = 3, .Time = 900});
  server->Push(SC_WKFGStopTime{.Time = 1234});
  Frame(2);
  ASSERT_EQ(Foreign().records.size(), 2u);
  EXPECT_EQ(Foreign().records[0]->datas.size(), 2u);
  EXPECT_EQ(Foreign().records[0]->datas[0].Parm, List<std::string>{"a"});
  EXPECT_EQ(recordChanges, 3);
  ASSERT_TRUE(Foreign().stopTime);

  server->Push(SC_WKInsQuit{});
  Frame(2);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(Foreign().stopTime);
  EXPECT_EQ(Foreign().records.size(), 2u);

  server->Refuse<CS_WKInsQuit>();
  EXPECT_FALSE(Await(Foreign().Quit()));
  EXPECT_EQ(Foreign().records.size(), 2u);
  server->Answer<CS_WKInsQuit>(SC_OperState{.MsgId = CS_WKInsQuit::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Foreign().Quit()));
  EXPECT_TRUE(Foreign().records.empty());

  // The panel is told of before the request returns it.
  Ptr<SC_WKMainPanel> heard;
  Foreign().OnPanelChange.Add(kNoOwner, [&](const Ptr<SC_WKMainPanel>& panel) { heard = panel; });
  const auto panel = Await(Foreign().GetPanel());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Stage, 1);
  EXPECT_EQ(heard, panel);

  // Starting the counter-attack loads the lands even when refused.
  server->Refuse<CS_WKFG>();
  EXPECT_FALSE(Await(Foreign().StartFG(1, 2)));
  EXPECT_EQ(Foreign().wdID, 1);
  EXPECT_EQ(Foreign().landDatas.size(), 5u);
  // Unanswered, the move waits past its time-out for its own answer; the line's loss ends it, and nothing moved.
  server->Withhold<CS_WKFGMove>();
  const Task<bool> moving = Foreign().FGMove(3);
  RunUntil([] { return !ServerConnector::GameSvrMsgSender().IsWaiting(); }, 20s);
  Advance(2s);
  EXPECT_TRUE(moving.IsPending());
  ServerConnector::Close();
  EXPECT_FALSE(Await(moving));
  EXPECT_EQ(Foreign().currentLandID, 0);
}

TEST_F(InvasionJourney, ADamagedEnemyMapFileIsLoggedAndWhatCanBeReadIsKept) {
  LogIn();
  ExpectError("famousData is not a JSON object");
  Foreign().AddEnemyMapData("{ not json");
  EXPECT_TRUE(Foreign().enemyData->maps.empty());

  ExpectError("map 1 has point 2 twice");
  ExpectError("map key \"x\" is not a number");
  Foreign().pointDatas.clear();
  Foreign().AddEnemyMapData(R"({"maps": {
      "1": {"id": 1, "mapName": "A", "points": [{"id": 1, "x": 1}, {"id": 2, "x": 2}, {"id": 2, "x": 3}]},
      "x": {"id": 9, "points": []},
      "2": {"id": 2, "points": [{"id": 1, "camp": 3, "x": 4, "y": 5}]}}})");
  EXPECT_EQ(Foreign().enemyData->maps.size(), 2u);
  EXPECT_EQ(Foreign().pointDatas.size(), 3u);
  EXPECT_FLOAT_EQ(Foreign().pointDatas.at({1, 2})->x, 2.f);  // the first stays
  EXPECT_EQ(Foreign().pointDatas.at({2, 1})->camp, Camp::Enemy);
}

// ---- The event's window

class ForeignWindowJourney : public test::SignedInOverCityTest {
 protected:
  static ForeignMnager& Foreign() { return *GameDocument::Instance()->ForeignMnager; }
  Ref<ForeignWindow> Open() {
    UIManager::Instance().OpenWindowByStrAndParam("ForeignWindow", {}, kFullScreen);
    Frame(4);
    Advance(1s);
    return UIManager::Instance().FindWindow<ForeignWindow>();
  }
  template <class Page>
  static Ref<Page> PageOf(const ForeignWindow& window, int stage) {
    return window.partSelect->node->Child(stage)->Get<Page>();
  }
  static bool OnlyPage(const ForeignWindow& window, int stage) {
    for (int i = 0; i < 5; ++i) {
      if (window.partSelect->node->Child(i)->ActiveSelf() != (i == stage)) return false;
    }
    return true;
  }
};

TEST_F(ForeignWindowJourney, DonatingResourcesRaisesTheWallAndTheHonour) {
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  EXPECT_TRUE(OnlyPage(*window, 1));
  const Ref<ForeignFirstStage> page = PageOf<ForeignFirstStage>(*window, 1);
  EXPECT_EQ(page->leftPanel->nameTxt->Value(), "Raiders of the Salt Coast");
  EXPECT_TRUE(page->leftPanel->titleTxt->Value().contains("Fortify the Wall"));
  EXPECT_EQ(page->wallSlider->defenceTotal->Value(), "/20000");
  EXPECT_EQ(page->wallSlider->levelGrid->ItemUsed.size(), 5u);
  Picture("ForeignWindow");

  // Nothing chosen: told so, and nothing goes out.
  Tap(page->resPanel->submitBtn->node);
  Frame(2);
  EXPECT_TRUE(Shows("Choose something to donate first."));
  EXPECT_TRUE(server->Received<CS_WKjx>().empty());

  // Two steps of food: 2 × 2 honour and 2 × 5 defence, previewed before they are sent.
  ASSERT_GE(page->resPanel->lists.size(), 1u);
  const Ref<ForeignItemBase> food = page->resPanel->lists[0];
  ASSERT_GE(server->CurrentPlayer().Count(13), 2000);
  Tap(food->input->addBtn->node);
  Tap(food->input->addBtn->node);
  Frame(2);
  EXPECT_EQ(food->currentNum(), 2000);
  EXPECT_EQ(page->honorAddTxt->Value(), "+4");
  EXPECT_EQ(page->wallSlider->defenceAdd->Value(), "+10");
  const int64_t foodBefore = server->CurrentPlayer().Count(13);
  Tap(page->resPanel->submitBtn->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_WKjx>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WKjx>().back()->JxType, 1);
  EXPECT_EQ(server->CurrentPlayer().Count(13), foodBefore - 2000);
  // The pushed panel refills the page: the wall stands higher and the choice is reset.
  EXPECT_EQ(page->wallSlider->defenceNum->Value(), "10");
  EXPECT_EQ(page->HonorTxt->Value(), "4");
  EXPECT_EQ(page->resPanel->lists[0]->currentNum(), 0);

  // Typed amounts land on whole steps and never past what is owned, whatever is typed.
  const Ref<ForeignItemBase> row = page->resPanel->lists[0];
  const int step = row->define->OperMin;
  const int owned = static_cast<int>(server->CurrentPlayer().Count(row->itemId));
  for (const auto& [typed, expected] : List<std::pair<std::string, int>>{
           {std::to_string(step * 2 - 1), step}, {"-1e30", 0}, {"nan", 0}, {"1e30", owned / step * step}}) {
    row->input->Input(typed);
    EXPECT_EQ(row->currentNum(), expected) << typed;
  }
  Advance(2s);  // the refusal's tip fades
  Picture("ForeignWindowResources");
}

TEST_F(ForeignWindowJourney, HeroesFillTheWallUpToItsLimitAndSoldiersFollowTheirLevel) {
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  const Ref<ForeignFirstStage> page = PageOf<ForeignFirstStage>(*window, 1);
  Tap(page->donateSelect->node->Child(2));
  Frame(3);
  EXPECT_EQ(page->currentType, 3);
  ASSERT_TRUE(page->heroPanel->node->ActiveInHierarchy());
  // The first free hero is chosen in advance.
  ASSERT_EQ(page->heroPanel->currentHero.size(), 1u);
  const int first = page->heroPanel->currentHero[0]->Id();
  Picture("ForeignWindowHeroes");
  Tap(page->heroPanel->submitBtn->node);
  Frame(4);
  ASSERT_EQ(server->Received<CS_WKjx>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WKjx>().back()->Data.at(0)->Id, first);
  // The defending hero comes first and cannot be chosen again; the count reads one of three.
  const auto rows = page->heroPanel->gridCount->ItemUsed;
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Get<ForeignHeroItem>()->hero->Id(), first);
  EXPECT_TRUE(rows[0]->Get<ForeignHeroItem>()->select->ActiveSelf());
  EXPECT_TRUE(page->heroPanel->currentCount->Value().starts_with("1"));
  // The next free hero is chosen in advance again; a second fits, and with the wall full a choice is refused.
  EXPECT_EQ(page->heroPanel->currentHero.size(), 1u);
  Tap(rows[2]->Get<ForeignHeroItem>()->toggle->node);
  Frame(2);
  EXPECT_EQ(page->heroPanel->currentHero.size(), 2u);
  auto full = New<SC_WKMainPanel>(*page->foreignData);
  full->StageHP = New<StageDataHP>(StageDataHP{.HeroNum = 3});
  server->Push(*full);
  Frame(3);
  EXPECT_TRUE(page->heroPanel->currentHero.empty());
  Tap(rows[1]->Get<ForeignHeroItem>()->toggle->node);
  Frame(2);
  EXPECT_TRUE(Shows("The wall holds no more heroes."));
  EXPECT_FALSE(rows[1]->Get<ForeignHeroItem>()->toggle->IsOn());
  EXPECT_TRUE(page->heroPanel->currentHero.empty());

  // Soldiers: one row per idle kind, gaining by the kind's level.
  Tap(page->donateSelect->node->Child(1));
  Frame(3);
  EXPECT_EQ(page->currentType, 2);
  EXPECT_TRUE(page->soldierPanel->node->ActiveInHierarchy());
  Advance(2s);  // the heroes' refusal tip fades
  Picture("ForeignWindowSoldiers");
}

// A hero sent to the wall keeps its watch for the time its record gives, and is idle again at its end, on both sides.
TEST_F(ForeignWindowJourney, AHeroSentToTheWallIsIdleAgainWhenItsWatchEnds) {
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  const Ref<ForeignFirstStage> page = PageOf<ForeignFirstStage>(*window, 1);
  Tap(page->donateSelect->node->Child(2));
  Frame(3);
  ASSERT_EQ(page->heroPanel->currentHero.size(), 1u);
  const int hero = page->heroPanel->currentHero[0]->Id();
  Tap(page->heroPanel->submitBtn->node);
  Frame(4);
  const auto onServer = [&] {
    return server->CurrentPlayer().State<SC_HerosInfo>().Props.Find([&](const auto& h) { return h->HeroId == hero; });
  };
  const auto shown = [&] { return GameDocument::Instance()->HeroTrainManager->GetHeroById(hero); };
  ASSERT_TRUE(onServer() && shown());
  ASSERT_EQ(onServer()->State, HeroState::Waididef);
  EXPECT_EQ(shown()->dynamicData()->State, HeroState::Waididef);
  const int64_t ends = onServer()->StateTimeEnd;
  ASSERT_GT(ends, sandbox::Now());

  engine::Clock::Advance(std::chrono::milliseconds(ends - sandbox::Now() - 1000));
  Frame(3);
  EXPECT_EQ(onServer()->State, HeroState::Waididef) << "still on watch a second before its end";
  Advance(2s);
  EXPECT_EQ(onServer()->State, HeroState::Idle);
  EXPECT_EQ(shown()->dynamicData()->State, HeroState::Idle) << "the roster shows it free";
}

TEST_F(ForeignWindowJourney, TheLaterStagesShowTheirNewsScoreAndCounterAttack) {
  server->RunCommand("invasion stage 2");
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  EXPECT_TRUE(OnlyPage(*window, 2));
  const Ref<ForeignSecondStage> second = PageOf<ForeignSecondStage>(*window, 2);
  EXPECT_EQ(second->scoreTxt->Value(), "180");
  EXPECT_EQ(second->recordGrid->ItemUsed.size(), 3u);
  EXPECT_TRUE(Shows("Bertram sent 2000 food to the wall."));
  EXPECT_TRUE(second->timeTxt->Value().contains("raider bands attack; they break off in")) << second->timeTxt->Value();
  Picture("ForeignWindowDefence");
  Tap(window->node->FindDeep("stage2", false)->FindDeep("score", false));
  Frame(4);
  Advance(1s);
  const Ref<ForeignScoreRewardWindow> score = UIManager::Instance().FindWindow<ForeignScoreRewardWindow>();
  ASSERT_TRUE(score);
  EXPECT_EQ(score->data.currentScore->Value(), "180");
  EXPECT_EQ(score->rewards.size(), 4u);
  EXPECT_TRUE(score->data.scorll->vertical);
  // Each tier's rule is spaced, even where the item's name begins with a number.
  const auto rule = [&](size_t i) {
    return score->data.itemGrid->ItemUsed.at(i)->Get<ForeignScoreRewardItem>()->data.score->Value();
  };
  EXPECT_EQ(rule(0), "100 pts = 5-Minute Speed-Up ×2");
  EXPECT_EQ(rule(2), "50 pts = Army Bread ×5");
  // Each tier's item name, wider than its icon, stays inside the tier's card, clear of its rim.
  for (const Ref<Node>& tier : score->data.itemGrid->ItemUsed) {
    const Ref<ItemShowView> item = tier->Get<ForeignScoreRewardItem>()->data.itemShow;
    const Rect card = CanvasSpace::ScreenRect(tier);
    const Rect name = CanvasSpace::ScreenRect(item->GetItemNameText()->node);
    const float rim = 4.f * CanvasSpace::ScreenRect(item->node).width / 96.f;
    const Rect inner = Rect::FromMinMax(card.Min() + Vec2{rim, rim}, card.Max() - Vec2{rim, rim});
    EXPECT_TRUE(inner.Contains(name.Min()) && inner.Contains(name.Max()))
        << "card " << card.x << "," << card.y << " " << card.width << "x" << card.height << ", name " << name.x << ","
        << name.y << " " << name.width << "x" << name.height;
  }
  Picture("ForeignScoreRewardWindow");
  score->FinishWindow();
  Frame(4);

  // A panel pushed in another stage turns the window to that stage's page.
  server->RunCommand("invasion stage 3");
  Frame(4);
  EXPECT_TRUE(OnlyPage(*window, 3));
  const Ref<ForeignThirdStage> third = PageOf<ForeignThirdStage>(*window, 3);
  EXPECT_TRUE(third->contentTxt->Value().starts_with("Raider wave arrives in")) << third->contentTxt->Value();
  Picture("ForeignWindowWaves");

  server->RunCommand("invasion stage 4");
  window->GetServerData();
  Frame(4);
  const Ref<ForeignFourthStage> fourth = PageOf<ForeignFourthStage>(*window, 4);
  // The counter-attack's first energy over its most, as the invasion's row has them.
  EXPECT_EQ(fourth->actionNum->Value(), "20/30");
  EXPECT_FLOAT_EQ(fourth->sliderImg->FillAmount(), 20.f / 30);
  EXPECT_EQ(fourth->title->Value(), "Strike back at the Raiders of the Salt Coast");
  EXPECT_EQ(fourth->title->Value(), FormatText(TextId{11110}, "Raiders of the Salt Coast"));
  Picture("ForeignWindowCounterAttack");
  // An item's row previews the energy that it brings, and that is what comes.
  server->RunCommand("grant 101:2");
  Frame(3);
  window->GetServerData();
  Frame(4);
  const auto gift = fourth->itemPanel->lists.Find([](const auto& row) { return row && row->itemId == 101; });
  ASSERT_TRUE(gift);
  Tap(gift->input->addBtn->node);
  Frame(2);
  const int32_t previewed = gift->currentHonor();
  EXPECT_GT(previewed, 0);
  EXPECT_EQ(fourth->actionAdd->Value(), Format("+{0}", previewed));
  Tap(fourth->itemPanel->submitBtn->node);
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(101), 1);
  EXPECT_EQ(fourth->actionNum->Value(), Format("{0}/30", 20 + previewed));
  Picture("ForeignWindowCounterAttackGift");
  server->RunCommand("invasion fg 0");
  Frame(4);
  EXPECT_TRUE(fourth->reattackBtn->button->node->Get<ButtonEffect>());
  EXPECT_EQ(fourth->itemPanel->btnSelect->index, 2);
}

// The go button leads to the wall's tile; an invasion whose row names no wall says so and goes nowhere.
TEST_F(ForeignWindowJourney, AWallWithoutAPlaceOnTheMapIsToldAtTheGoButton) {
  server->RunCommand("invasion stage 2");
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  const Ref<ForeignSecondStage> second = PageOf<ForeignSecondStage>(*window, 2);
  ASSERT_TRUE(second->foreignData);
  const Ref<Node> go = window->node->FindDeep("stage2", false)->FindDeep("go", false);
  Tap(go);
  Frame(2);
  EXPECT_FALSE(Shows("The wall has no place on the map."));
  second->foreignData->WaidiId = 404;
  Tap(go);
  Frame(2);
  EXPECT_TRUE(Shows("The wall has no place on the map.")) << AllTexts();
  EXPECT_TRUE(UIManager::Instance().FindWindow<ForeignWindow>());
}

TEST(ForeignPanels, GainsAndTiersFollowTheirRules) {
  EXPECT_EQ(ForeignItemBase::Gain(200, 100, 5), 10);
  EXPECT_EQ(ForeignItemBase::Gain(299, 100, 3), 6);
  EXPECT_EQ(ForeignItemBase::Gain(500, 0, 3), 0);
  EXPECT_FLOAT_EQ(ForeignWallSlider::Fill(5, 0), 0.f);
  EXPECT_FLOAT_EQ(ForeignWallSlider::Fill(5, 10), 0.5f);
  const auto tiers = ForeignScoreRewardWindow::ParseTiers("1001:5:100:20,1002:1:10,1003::5:100:20");
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers[0], (List<int32_t>{1001, 5, 100, 20}));
  EXPECT_EQ(tiers[1], (List<int32_t>{1003, 5, 100, 20}));
}

// ---- The counter-attack

class CounterAttackJourney : public ForeignWindowJourney {
 protected:
  /// From stage 4's button through the question and the army picker onto the enemy map.
  Ref<EnemyMapWindow> StrikeBack() {
    server->RunCommand("invasion stage 4");
    const Ref<ForeignWindow> window = Open();
    if (!window) return {};
    Tap(PageOf<ForeignFourthStage>(*window, 4)->reattackBtn->node);
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(3);
    const Ref<DrillGroundWindow> picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    if (!picker) return {};
    Tap(picker->_confirmName->node->Parent());
    Frame(6);
    Advance(1s);
    return UIManager::Instance().FindWindow<EnemyMapWindow>();
  }
  static Ref<EnemyCityItem> Land(EnemyMapWindow& map, int id) {
    const auto found = map.lists.Find(id);
    return found ? *found : Ref<EnemyCityItem>();
  }
  static int Look(const EnemyCityItem& land) { return land.data.selectGroup->index; }
};

TEST_F(CounterAttackJourney, TheArmyFightsForEachLandUpToTheFortressAndItsSpoils) {
  server->RunCommand("invasion stage 4");
  const Ref<ForeignWindow> window = Open();
  ASSERT_TRUE(window);
  Tap(PageOf<ForeignFourthStage>(*window, 4)->reattackBtn->node);
  Frame(3);
  // The question names the energy that the map then starts with.
  EXPECT_TRUE(Shows("Lead the counter-attack with 20 action points?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  const Ref<DrillGroundWindow> picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_confirmName->node->Parent());
  Frame(6);
  Advance(1s);
  const Ref<EnemyMapWindow> map = UIManager::Instance().FindWindow<EnemyMapWindow>();
  ASSERT_TRUE(map);
  ASSERT_EQ(server->Received<CS_WKFG>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WKFG>().back()->ArmyId, 1);
  ASSERT_EQ(map->lists.size(), 5u);
  // The army stands on the first land; the second is in sight, the rest under the fog.
  EXPECT_EQ(Look(*Land(*map, 1)), 1);
  EXPECT_EQ(Look(*Land(*map, 2)), 4);
  EXPECT_EQ(Look(*Land(*map, 3)), 2);
  EXPECT_EQ(map->lastSelectItem, Land(*map, 1));
  EXPECT_EQ(Land(*map, 1)->data.NameTxt->Value(), "Ann");
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 20");
  EXPECT_FALSE(map->data.time->Value().empty());
  EXPECT_LT(map->data.uiFog->Density(std::get<0>(EnemyMapWindow::FogZone({-620, -380}, {2000, 1800})),
                                     std::get<1>(EnemyMapWindow::FogZone({-620, -380}, {2000, 1800}))),
            0.01f);
  Picture("EnemyMapWindow");

  // The map opens on the army's land, as far as the map reaches, at its own size; the wheel scrolls it.
  const Ref<ScrollRect> view = map->data.scrollRect;
  const auto offCentre = [&](int land) {
    return CenterOf(Land(*map, land)->data.cityImg->node) - CenterOf(view->node);
  };
  EXPECT_LT(std::abs(offCentre(1).y), 2.f);
  EXPECT_TRUE(std::abs(offCentre(1).x) < 2.f || view->NormalizedPosition().x == 0.f) << offCentre(1).x;
  const Vec2 opened = map->data.contentRect->AnchoredPosition();
  Wheel(CenterOf(view->node), -2);
  Frame(2);
  EXPECT_EQ(map->data.contentRect->LocalScale(), Vec3(1));
  EXPECT_NE(map->data.contentRect->AnchoredPosition(), opened);
  Wheel(CenterOf(view->node), 2);
  Frame(2);
  // A drag stops where it is let go.
  Flick(CenterOf(view->node), {-200, 0});
  const Vec2 letGo = map->data.contentRect->AnchoredPosition();
  Frame(10);
  EXPECT_EQ(map->data.contentRect->AnchoredPosition(), letGo);

  // The army's own land shows no ring; another land shows the move button beside it, and a second tap takes it away.
  Tap(Land(*map, 1)->data.cityBtn->node);
  Frame(2);
  EXPECT_FALSE(map->data.btns->node->ActiveSelf());
  Tap(Land(*map, 2)->data.cityBtn->node);
  Frame(2);
  ASSERT_TRUE(map->data.btns->node->ActiveSelf());
  {
    // Level with the land and just to its right, not out between it and the next.
    const Vec2 offset = CenterOf(map->data.btns->btns[0]) - CenterOf(Land(*map, 2)->data.cityImg->node);
    EXPECT_LT(std::abs(offset.y), 30.f);
    EXPECT_GT(offset.x, 0.f);
    for (const int other : {1, 3, 4, 5}) {
      EXPECT_LT(glm::length(offset),
                glm::length(CenterOf(map->data.btns->btns[0]) - CenterOf(Land(*map, other)->data.cityImg->node)))
          << other;
    }
  }
  Tap(Land(*map, 2)->data.cityBtn->node);
  Frame(2);
  EXPECT_FALSE(map->data.btns->node->ActiveSelf());
  Tap(Land(*map, 2)->data.cityBtn->node);
  Frame(2);
  Tap(map->data.btns->btns[0]);
  Frame(2);
  // The march takes five seconds before the move is asked for; a second move meanwhile is refused. The army marches
  // over the lands.
  EXPECT_TRUE(map->isLine);
  map->OnMove();
  Frame(2);
  EXPECT_TRUE(Shows("Your army is already on the march."));
  Advance(2.5s);
  EXPECT_TRUE(server->Received<CS_WKFGMove>().empty());
  EXPECT_GT(map->data.mapLine->node->Parent()->SiblingIndex(), map->data.cityParent->SiblingIndex());
  Picture("EnemyMapWindowMarch");
  const int64_t food = server->CurrentPlayer().Count(13);
  Advance(3s);
  Frame(4);
  ASSERT_EQ(server->Received<CS_WKFGMove>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WKFGMove>().back()->LandId, 2);
  EXPECT_FALSE(map->isLine);
  EXPECT_EQ(map->lastSelectItem, Land(*map, 2));
  // The view moves on to the land the army took.
  Advance(1s);
  EXPECT_LT(glm::length(offCentre(2)), 2.f);
  // The army beat the raiders of the village: it stands there now, the camp shows it no more, the move and the fight
  // cost their energy, the spoils came home and the news tell of it; then the village burns.
  EXPECT_EQ(Look(*Land(*map, 2)), 1);
  EXPECT_EQ(Look(*Land(*map, 1)), 4);
  EXPECT_EQ(Land(*map, 1)->data.NameTxt->Value(), "Landing Camp");
  EXPECT_EQ(Look(*Land(*map, 3)), 4);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 17");
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 5000);
  EXPECT_TRUE(Shows("Ann's army drove the raiders out of the burnt village and carried off 5,000 food.")) << AllTexts();
  EXPECT_EQ(Land(*map, 2)->data.effect->pools.size(), 1u);  // the fight
  Advance(4.5s);
  EXPECT_EQ(Land(*map, 2)->data.cityImg->GetSprite()->name, "PveLandBurnt");

  const auto march = [&](int land) {
    // A land already chosen keeps its ring; a second tap would take it away.
    if (map->currentSelectItem != Land(*map, land) || !map->data.btns->node->ActiveSelf()) {
      Tap(Land(*map, land)->data.cityBtn->node);
      Frame(2);
    }
    Tap(map->data.btns->btns[0]);
    Advance(5.5s);
    Frame(4);
    EXPECT_EQ(server->Received<CS_WKFGMove>().back()->LandId, land);
  };
  // The ford's ambush is broken, but holds the army back for a while.
  march(3);
  EXPECT_TRUE(Shows("Ann's army broke the ambush at the ford and took 5,000 wood.")) << AllTexts();
  ASSERT_TRUE(Foreign().stopTime);
  EXPECT_FALSE(ForeignRound::CanMove());
  Tap(Land(*map, 4)->data.cityBtn->node);
  Frame(2);
  Tap(map->data.btns->btns[0]);
  Frame(2);
  EXPECT_TRUE(Shows("The army is regrouping and cannot move yet."));
  EXPECT_FALSE(map->isLine);
  Picture("EnemyMapWindowAmbush");
  Advance(8s);
  // The shrine has news of its own.
  march(4);
  EXPECT_TRUE(Shows("Ann's army cut down the shrine's guard and found 30 gold among its offerings.")) << AllTexts();
  EXPECT_FALSE(Shows("Raiders ambushed Ann's army at the ford."));
  Picture("EnemyMapWindowShrine");
  const int64_t gold = server->CurrentPlayer().Count(10);
  Advance(4s);
  // The fortress falls: its own picture, its spoils, and the end of the counter-attack.
  march(5);
  EXPECT_TRUE(Shows("Ann's army stormed the raiders' fortress and carried off 300 gold and 20,000 food!"))
      << AllTexts();
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 300);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 8");
  EXPECT_TRUE(Shows("The counter-attack is over: the raiders' fortress has fallen."));
  Advance(3s);
  EXPECT_EQ(Land(*map, 5)->data.cityImg->GetSprite()->name, "PveLandFortressTaken");
  Picture("EnemyMapWindowFortress");
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_FALSE(UIManager::Instance().FindWindow<EnemyMapWindow>());
  // Back on the stage's page, the action points left are the energy the army brought back.
  Frame(4);
  EXPECT_EQ(PageOf<ForeignFourthStage>(*window, 4)->actionNum->Value(), "8/30");
}

// A lost fight leaves the army where it stood and the land to be fought for again.
TEST_F(CounterAttackJourney, ALostFightThrowsTheArmyBack) {
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  // A lone, leaderless band cannot take the village.
  auto& armies = server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll;
  ASSERT_FALSE(armies.empty());
  for (const auto& army : armies) {
    army->ArmyInfo = {New<GroupInfo>(GroupInfo{.Pos = 1, .HeroId = 0, .SoldId = 1001, .SoldNum = 1})};
  }
  Tap(Land(*map, 2)->data.cityBtn->node);
  Frame(2);
  Tap(map->data.btns->btns[0]);
  Advance(5.5s);
  Frame(4);
  EXPECT_EQ(map->lastSelectItem, Land(*map, 1));
  EXPECT_EQ(Foreign().currentLandID, 1);
  EXPECT_EQ(Look(*Land(*map, 1)), 1);
  EXPECT_EQ(Look(*Land(*map, 2)), 4);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 15");
  EXPECT_TRUE(Shows("The raiders in the burnt village threw back Ann's army.")) << AllTexts();
  EXPECT_FALSE(map->isLine);
  // The next march fights again.
  Tap(Land(*map, 1)->data.cityBtn->node);
  Frame(2);
  Tap(Land(*map, 2)->data.cityBtn->node);
  Frame(2);
  Tap(map->data.btns->btns[0]);
  Advance(5.5s);
  Frame(4);
  EXPECT_EQ(server->Received<CS_WKFGMove>().size(), 2u);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 10");
}

// The land the army stands on is named after the lord as he wrote his name: a tag in it reads as its letters.
TEST_F(CounterAttackJourney, TheArmysLandBearsTheLordsNameAsWritten) {
  constexpr std::string_view kMarked = "<b>x</b>[ff0000]y<size=40>z";
  GameDocument::Instance()->PlayerManager->mPlayerData->Name = std::string(kMarked);
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  const Ref<engine::Text> name = Land(*map, 1)->data.NameTxt;
  EXPECT_EQ(name->Value(), kMarked);
  EXPECT_EQ(name->PlainText(), kMarked);
  EXPECT_FALSE(name->RichText());
}

TEST_F(CounterAttackJourney, TheRecordsFoldInAndOutOverTheirOpening) {
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  server->Push(SC_WKFGRecord{.Id = 30200, .Time = 500, .Parm = {"Ann"}});
  Frame(2);
  const EnemyRecordView& records = *map->data.recordView;
  const Ref<ProgressiveUpdater> opening = records.data.updater;
  ASSERT_TRUE(opening);
  EXPECT_FLOAT_EQ(opening->Progress(), 1);
  Picture("EnemyMapWindowRecords");

  // Folded, the panel's opening runs back rather than the list vanishing at once, and the arrow turns.
  Tap(records.data.toggle->node);
  Frame(2);
  EXPECT_GT(opening->Progress(), 0);
  EXPECT_LT(opening->Progress(), 1);
  EXPECT_TRUE(records.data.listContent->ActiveInHierarchy());
  Advance(1s);
  EXPECT_FLOAT_EQ(opening->Progress(), 0);
  EXPECT_FLOAT_EQ(records.data.listContent->LocalScale().y, 0);
  EXPECT_FLOAT_EQ(records.data.arraw->LocalScale().x, 1);
  Picture("EnemyMapWindowRecordsFolded");

  Tap(records.data.toggle->node);
  Frame(2);
  EXPECT_LT(opening->Progress(), 1);
  Advance(1s);
  EXPECT_FLOAT_EQ(opening->Progress(), 1);
  EXPECT_FLOAT_EQ(records.data.listContent->LocalScale().y, 1);
  EXPECT_FLOAT_EQ(records.data.arraw->LocalScale().x, -1);
}

TEST_F(CounterAttackJourney, TheServerEndsTheCounterAttackWhenTheEnergyIsSpent) {
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  // A pushed end names what ran out: the energy first, even when the time is also over.
  server->Push(SC_WKFGins{.EndTime = 1, .Energy = -3, .CurrLandId = 1});
  Frame(3);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 0");
  server->Push(SC_WKFGRecord{.Id = 30200, .Time = 500, .Parm = {"Ann"}});
  Frame(2);
  const auto records = Foreign().records;
  const int lands = Foreign().landDatas.Count();
  ASSERT_FALSE(records.empty());
  ASSERT_GT(lands, 0);
  server->Push(SC_WKInsQuit{});
  Frame(4);
  EXPECT_TRUE(Shows("The counter-attack is over: your army's energy is spent."));
  // Unlike a quit of the player's own, a pushed end keeps the records and the lands.
  EXPECT_EQ(Foreign().records, records);
  EXPECT_EQ(Foreign().landDatas.Count(), lands);
  Picture("EnemyMapWindowEnded");
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_FALSE(UIManager::Instance().FindWindow<EnemyMapWindow>());
  // A quit pushed before the city reopens the instance keeps it from reopening.
  server->Push(SC_WKRepeat{.InsId = 1});
  server->Push(SC_WKInsQuit{});
  Frame(3);
  EXPECT_FALSE(Foreign().needReconnect);
}

TEST_F(CounterAttackJourney, ALandWithoutAPlaceOnTheMapOrAnEndWithoutARecordFailsNothing) {
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  // A land that the map has no item for still refreshes the energy.
  server->Push(SC_WKFGins{.EndTime = 1,
                          .Energy = 7,
                          .CurrLandId = 1,
                          .Lands = {New<WKLandInfo>(WKLandInfo{.State = 0, .LandId = 9, .Answer = -1})}});
  server->Push(SC_WKFGLand{.CurrLandId = 1, .Land = New<WKLandInfo>(WKLandInfo{.State = 1, .LandId = 9, .Answer = 0})});
  Frame(3);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 7");
  EXPECT_FALSE(map->lists.Find(9));
  // Ended before the counter-attack's record came: neither energy nor time is blamed.
  Foreign().ReInfos = nullptr;
  server->Push(SC_WKInsQuit{});
  Frame(4);
  EXPECT_TRUE(Shows("The counter-attack is over: the raiders' fortress has fallen."));
}

TEST_F(CounterAttackJourney, ALandsCharacterEffectGoesBackToThePoolWhenItEnds) {
  const Ref<EnemyMapWindow> map = StrikeBack();
  ASSERT_TRUE(map);
  const auto land = map->lists.Find(1);
  ASSERT_TRUE(land);
  (*land)->PlayEffect("PveRaider");
  Frame(3);
  const Ref<Node> effect = (*land)->effectObj;
  ASSERT_TRUE(effect);
  (*land)->HideEffect();
  (*land)->HideEffect();
  Frame(2);
  EXPECT_TRUE(effect) << "kept for the next use, not destroyed";
  EXPECT_FALSE((*land)->effectObj);
  const Ref<Node> again = AC_Characters::GetAssetFromCharacters<Node>("PveRaider");
  EXPECT_EQ(again.Get(), effect.Get()) << "the pool hands the same copy out again";
  if (again) again->Destroy();
}

TEST_F(CounterAttackJourney, NoticesFromTheServerOpenTheirWindow) {
  server->Push(SC_GMmsg{.Info = "The raiders' fleet has been sighted off the Salt Coast."});
  Frame(4);
  Advance(1s);
  const Ref<EnemyConsoleWindow> notice = UIManager::Instance().FindWindow<EnemyConsoleWindow>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->txt->Value(), "The raiders' fleet has been sighted off the Salt Coast.");
  Picture("EnemyConsoleWindow");
}

TEST(EnemyMap, FogZonesAndScripts) {
  const auto [x, y, size] = EnemyMapWindow::FogZone({-500, 450}, {2000, 1800});
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  EXPECT_FLOAT_EQ(size, 0.333f);
  WokouFGEventDefine row;
  row.Biaoxian1 = "a";
  row.Biaoxian3 = "c";
  EXPECT_EQ(EnemyMapEventEffect::ScriptOf(row, 0), "a");
  EXPECT_EQ(EnemyMapEventEffect::ScriptOf(row, 2), "c");
  EXPECT_EQ(EnemyMapEventEffect::ScriptOf(row, 3), "");
}

TEST_F(ForeignWindowJourney, AnEventTimeThatIsNoNumberEndsTheLandsPresentationAtThatAction) {
  const Ref<Node> land = Node::Create("land", UICanvasRoot::Instance()->FrontUI);
  const Ref<EnemyMapEventEffect> effect = land->Add<EnemyMapEventEffect>();
  Frame(2);
  // Untimed effects stay until hidden, so each one that ran is still there to count.
  ExpectError("has a time that is no number");
  effect->PlayScript("1:NumInputSlider|1:NumInputSlider,1:NumInputSlider:soon,1:NumInputSlider|1:NumInputSlider");
  Frame(3);
  EXPECT_EQ(effect->pools.size(), 2u);
  effect->PlayScript("1:NumInputSlider,1:NumInputSlider|1:NumInputSlider:0.5,1:NumInputSlider");
  Frame(2);
  EXPECT_EQ(effect->pools.size(), 6u);
  Advance(1s);
  EXPECT_EQ(effect->pools.size(), 5u);
  effect->HideEffect();
  EXPECT_TRUE(effect->pools.empty());
}

TEST_F(ForeignWindowJourney, ASliderRowShowsItsAmountsShortAndTellsOfEachChange) {
  const Ref<Node> row = Node::Create("row", UICanvasRoot::Instance()->FrontUI);
  const Ref<EnemySliderItem> item = row->Add<EnemySliderItem>();
  const auto label = [&](const char* name) { return Node::Create(name, row)->Add<Text>(); };
  item->data.currentTxt = label("current");
  item->data.maxTxt = label("max");
  item->data.itemName = label("name");
  item->data.icon = Node::Create("icon", row)->Add<Image>();
  item->data.numSlider = AC_UI::GetAssetFromUI<Node>("NumInputSlider", row)->Get<NumInputSlider>();
  Frame(2);
  std::string seen;
  item->ShowData(1500, 250000, "Grain", nullptr, {kNoOwner, [&] { seen = item->data.currentTxt->Value(); }});
  Frame(2);
  EXPECT_EQ(item->data.maxTxt->Value(), "250K");
  EXPECT_EQ(item->data.itemName->Value(), "Grain");
  item->OnDataChanged(12000);
  EXPECT_EQ(item->currentNum, 12000);
  EXPECT_EQ(seen, "12K");  // the text changed before the action ran
}

}  // namespace
}  // namespace game
