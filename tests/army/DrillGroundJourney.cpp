#include <algorithm>
#include <map>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/DrillGroundOfCity.h"
#include "army/formation/EffectChangeAnimation.h"
#include "army/formation/FormationBuffList.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "army/window/GeneralEdit.h"
#include "city/buildings/CityBuildBase.h"
#include "city/queues/FuncQueueManager.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/wall/WallManager.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/guide/Guide.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guide/steps/GuideStep.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Reports.h"
#include "support/journey/LineDrop.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/Sliders.h"

namespace game {
namespace {

constexpr int kFirstHero = 10027, kSwordsmen = 1001, kBladeCamp = 103;

class DrillGroundJourney : public CityJourney {
 protected:
  // How much colour a button's picture keeps: 0 where it is greyed.
  static float Saturation(const Ref<Node>& button) {
    const Ref<Material> material = button->Get<Graphic>()->GetMaterial();
    return material ? material->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) : 1.f;
  }

  DrillGroundJourney() {
    LogIn();
    EnterCity();
  }

  static DrillGroundManager& Army() { return *GameDocument::Instance()->DrillGroundManager; }

  Ref<DrillGroundWindow> OpenDrillGround() {
    Tap("MainCityWindow/Bottom/army");
    Frame(3);
    return WaitForTheYard();
  }

  // The screen is up at once; its yard follows behind the waiting indicator, a few frames later.
  Ref<DrillGroundWindow> WaitForTheYard() {
    const auto window = UIManager::Instance().FindWindow<DrillGroundWindow>();
    for (int i = 0; window && !window->sceneLoaded && i < 10; ++i) Frame();
    return window;
  }

  // The shown hero rows, top first.
  static List<Ref<DrillGroundListItem>> Rows(const DrillGroundWindow& window) {
    List<Ref<DrillGroundListItem>> rows;
    for (const auto& child : window._genList->Root->Children()) {
      const auto row = child->Get<DrillGroundListItem>();
      if (row && child->ActiveSelf()) rows.push_back(row);
    }
    std::ranges::sort(rows, [](const auto& a, const auto& b) {
      return a->node->AnchoredPosition().y > b->node->AnchoredPosition().y;
    });
    return rows;
  }

  static Ref<Node> Card(const DrillGroundWindow& window, int heroId) {
    for (const auto& child : window._formation->_cards->Children()) {
      const auto card = child->Get<DrillGroundGeneralItem>();
      if (card && child->ActiveSelf() && card->heroData && card->heroData->Id() == heroId) return child;
    }
    return {};
  }

  static List<std::pair<int, int>> Groups() {
    List<std::pair<int, int>> groups;
    for (const auto& group : Army().GetSelectTeam()->GetTeamData()->ArmyInfo)
      groups.push_back({group->HeroId, group->Pos});
    return groups;
  }

  static int Pool(int soldierId) {
    for (const auto& entry : Army().soldiers) {
      if (entry->soldierId == soldierId) return entry->num;
    }
    return 0;
  }

  Ref<Node> Slot(const DrillGroundWindow& window, int pos) { return window._grid->Find(fmt::format("slot{}", pos)); }

  // Plays the bonus lines out, frame by frame: each keeps clear of every card's plate and of the rows around the
  // field, and of the other lines.
  void ExpectTheLinesClear(const DrillGroundWindow& window) {
    const auto& display = *window._formation;
    List<Rect> taken;
    for (const auto& child : display._cards->Children()) {
      const auto card = child->Get<DrillGroundGeneralItem>();
      if (card && child->ActiveSelf()) taken.push_back(CanvasSpace::ScreenRect(card->_info));
    }
    for (const Ref<Node>& row :
         {display._toggleGroup, display._power->node->Parent()->Parent(), window.node->FindDeep("bar")}) {
      taken.push_back(CanvasSpace::ScreenRect(row));
    }
    int shown = 0;
    for (int frame = 0; frame < 300 && display._effectAnimation->IsPlaying(); ++frame) {
      Frame();
      List<Rect> lines;
      for (const auto& line : display._effectAnimation->effects) {
        if (!line->node->ActiveInHierarchy() || line->node->LocalScale().x < 0.05f) continue;
        ++shown;
        const Rect at = CanvasSpace::ScreenRect(line->node);
        for (const Rect& other : taken) EXPECT_FALSE(at.Overlaps(other)) << line->desc->PlainText() << " at " << frame;
        for (const Rect& other : lines) EXPECT_FALSE(at.Overlaps(other)) << line->desc->PlainText() << " at " << frame;
        lines.push_back(at);
      }
    }
    EXPECT_GT(shown, 0);
    EXPECT_FALSE(display._effectAnimation->IsPlaying());
  }
  // The line drops; while it is down `meanwhile` changes what the server holds; then it comes back and settles.
  void DropTheLine(const std::function<void(sandbox::Player&)>& meanwhile) {
    ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server, {.beforeItComesBack = [&] {
      if (meanwhile) meanwhile(server->CurrentPlayer());
    }}));
    Advance(3s);
  }
  // The drill ground opened afresh as the city's army button opens it, on the army chosen.
  std::function<void()> DrillGroundOn(std::string team) {
    return [this, team] {
      Tap("MainCityWindow/Bottom/army");
      Frame(3);
      if (const auto window = WaitForTheYard(); window && team != "team1") {
        Tap(window->_formation->_toggleGroup->Find(team));
        Frame(2);
      }
    };
  }
};

TEST_F(DrillGroundJourney, AHeroDraggedOntoTheFieldJoinsTheArmyAndTheSaveReachesTheServer) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Drill Ground"));
  // The HUD's army button hides the city's HUD and lays no mask under the screen.
  EXPECT_FALSE(window->maskLayer);
  EXPECT_FALSE(IsShown("MainCityWindow"));
  // Every row reads whole: the hero's name, class and state.
  EXPECT_THAT(CutTexts("DrillGroundWindow"), testing::IsEmpty());
  EXPECT_THAT(BrokenWords("DrillGroundWindow"), testing::IsEmpty());
  Picture("DrillGroundWindow");
  // The first army stands ready with its first hero; its card sits on its block and its row leads the list.
  ASSERT_TRUE(Card(*window, kFirstHero));
  auto rows = Rows(*window);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0]->hero->Id(), kFirstHero);
  EXPECT_EQ(rows[0]->_status->Value(), "In an army");
  // A row reads its hero's name, then the level with its mark; the hero's card on the yard, the bare level, marked.
  const int level = rows[0]->hero->dynamicData()->Level;
  EXPECT_EQ(rows[0]->_name->Value(),
            fmt::format("{} <size=16>{}\u00a0Lv.</size>", rows[0]->hero->NameWithColor(), level));
  EXPECT_EQ(Card(*window, kFirstHero)->Get<DrillGroundGeneralItem>()->_generalInfo[1]->Value(), std::to_string(level));
  // Each row wears its hero's grade, loyalty and state: the strip behind the state differs by state.
  for (const auto& row : rows) {
    const int grade = row->hero->staticData()->Grade;
    EXPECT_EQ(row->heroIconBg->GetSprite(), UIUtils::GetItemIconBgByQuatity(grade, UIUtils::ItemIconType::Hero));
    EXPECT_EQ(row->loyalSlider->GetValue(), static_cast<float>(row->hero->GetCurrAttrVal(static_cast<propKey>(501))));
    EXPECT_EQ(row->loyalSlider->slider->MaxValue(), static_cast<float>(Hero::MaxLoyal()));
  }
  // The loyalty bar only shows the figure: a finger dragged along it to either end leaves bar and label as they were.
  {
    const auto& row = *rows[0];
    const float loyalty = row.loyalSlider->GetValue();
    const std::string label = row.loyalValue->Value();
    const Ref<Node> bar = row.loyalSlider->slider->node;
    const float half = CanvasSpace::ScreenRect(bar).Size().x / 2;
    for (const float along : {-half, half}) {
      Drag(bar, {along, 0});
      Frame(2);
      EXPECT_EQ(row.loyalSlider->GetValue(), loyalty) << "dragged by " << along;
      EXPECT_EQ(row.loyalValue->Value(), label);
    }
    EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}}));
  }
  ASSERT_TRUE(rows[0]->_statusBg->GetSprite() && rows[1]->_statusBg->GetSprite());
  EXPECT_EQ(rows[0]->_statusBg->GetSprite()->name, "ZhuangtaiBG03");
  EXPECT_EQ(rows[1]->_statusBg->GetSprite()->name, "ZhuangtaiBG01");

  const int second = rows[1]->hero->Id();
  DragTo(rows[1]->node->Find("icon"), Slot(*window, 1006));
  Frame(2);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}, {second, 1006}}));
  ASSERT_TRUE(Card(*window, second));
  // Until the army is saved the row reads the hero's state on the server; its edit button says it stands here.
  EXPECT_EQ(Rows(*window)[1]->_status->Value(), "Idle");
  EXPECT_TRUE(Rows(*window)[1]->_edit->ActiveSelf());

  // A hero let go on a cell of a card's block other than the one the card stands on does not take the card's place.
  // (The card covers its block on the screen and takes such drops itself: the cell below hears one only from code.)
  ASSERT_GE(Rows(*window).size(), 3u);
  {
    ExpectError("No room for");
    PointerEvent drop;
    drop.dragged = Rows(*window)[2]->node;
    drop.position = Vec2(Slot(*window, 3004)->Position());
    Slot(*window, 3004)->Get<DropImage>()->OnDrop(drop);
    Frame(2);
    const auto groups = Groups();
    EXPECT_EQ(std::ranges::count(groups, std::make_pair(kFirstHero, 2003)), 1) << "the card stands on 2003";
    EXPECT_EQ(groups.size(), 2u);
  }
  Advance(3s);

  // A hero already in the army is refused where it is dropped.
  DragTo(Rows(*window)[0]->node->Find("icon"), Slot(*window, 4000));
  Frame();
  EXPECT_TRUE(Shows("This hero already stands in this army.")) << AllTexts();
  EXPECT_EQ(Groups().size(), 2u);
  Advance(3s);

  Tap(window->_confirmName->node->Parent());
  Frame(3);
  const auto saves = server->Received<CS_ArmyConf>();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]->TeamId, 1);
  EXPECT_EQ(saves[0]->ArmyConf.size(), 2u);
  EXPECT_TRUE(Shows("The army has been saved.")) << AllTexts();
  Picture("DrillGroundWindowSaved");
  EXPECT_FALSE(Army().GetSelectTeam()->CheckFormationChange());
  EXPECT_TRUE(IsShown("DrillGroundWindow"));
}

// A hero pulled out sideways is carried out of the list, which stays where it was even where the way out runs down
// over it; a drag that sets off upwards or downwards scrolls the list and carries no hero.
TEST_F(DrillGroundJourney, AHeroPulledOutSidewaysLeavesTheListWhereItWas) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const auto rows = Rows(*window);
  ASSERT_GE(rows.size(), 3u);
  const int second = rows[1]->hero->Id();
  const auto rowsAt = [&] {
    List<float> at;
    for (const auto& row : Rows(*window)) at.push_back(CanvasSpace::ScreenRect(row->node).y);
    return at;
  };
  const List<float> before = rowsAt();
  const Rect from = CanvasSpace::ScreenRect(rows[1]->node->FindDeep("name"));
  const Vec2 start = from.Center();
  const Vec2 letGo = CenterOf(Slot(*window, 1006));
  Press(start);
  MoveTo(start + Vec2{from.width / 4, -4});
  // Down over the list, then out onto the field.
  MoveTo(start + Vec2{from.width / 3, -from.height * 2});
  Frame(3);
  EXPECT_EQ(rowsAt(), before) << "the list scrolled under the hero";
  MoveTo(letGo);
  Frame(2);
  Release();
  Frame(10);
  EXPECT_EQ(rowsAt(), before);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}, {second, 1006}}));

  // Straight up from a row: the list moves, no hero is carried, and letting go on the field adds none.
  Press(CanvasSpace::ScreenRect(Rows(*window)[2]->node->FindDeep("name")).Center());
  MoveTo(CanvasSpace::ScreenRect(Rows(*window)[2]->node->FindDeep("name")).Center() + Vec2{0, 40});
  MoveTo(CanvasSpace::ScreenRect(Rows(*window)[2]->node->FindDeep("name")).Center() + Vec2{0, 60});
  EXPECT_FALSE(Rows(*window)[2]->node->Get<DragImage>()->dragedObj);
  MoveTo(CenterOf(Slot(*window, 4006)));
  Release();
  Frame(10);
  EXPECT_EQ(Groups().size(), 2u);
}

TEST_F(DrillGroundJourney, EachGroupStandsAsItsHerosFigureOnTheYardWhichComesAndGoesWithTheScreen) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->sceneLoaded);
  EXPECT_TRUE(Scenes::ByName("buzhenBG4"));
  EXPECT_FALSE(UICanvasRoot::Instance()->WaitingView->IsWaiting() & static_cast<int>(WaitingView::WaitType::Buzhen));
  EXPECT_FALSE(UICanvasRoot::Instance()->FrontUI->ActiveSelf());
  EXPECT_FALSE(UICanvasRoot::Instance()->BackgroundUI->ActiveSelf());
  ASSERT_TRUE(window->armyRayCaster);
  EXPECT_TRUE(window->armyRayCaster->Enabled());
  // Its camera draws straight on the screen, at any screen shape, so the pointer is measured in screen points.
  ASSERT_FALSE(window->armyRayCaster->EventCamera()->targetTexture);
  EXPECT_FLOAT_EQ(window->armyRayCaster->screenScaleX, 1.f);
  EXPECT_FLOAT_EQ(window->armyRayCaster->screenScaleY, 1.f);

  const auto card = Card(*window, kFirstHero)->Get<DrillGroundGeneralItem>();
  ASSERT_TRUE(card->imageCam);
  EXPECT_EQ(card->_leader->Core().TargetModelName(), "Hero10027_low");
  EXPECT_EQ(card->_model->Layer(), 9);
  EXPECT_EQ(card->_generalInfo[0]->Value(), card->heroData->Name());
  // Under the name, the level reads as the hero views write it: "Lv." before the number, never "1 Lv.".
  const Ref<Node> mark = card->_generalInfo[1]->node->Parent()->Find("mark");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->Get<Text>()->Value(), "Lv.");
  EXPECT_LT(CanvasSpace::ScreenRect(mark).x, CanvasSpace::ScreenRect(card->_generalInfo[1]->node).x);
  Picture("DrillGroundPlates");
  // The figure stands inside its block, and the plate over its head.
  const Rect block = CanvasSpace::ScreenRect(card->node);
  const Vec3 foot = card->imageCam->WorldToScreenPoint(card->_model->Position());
  EXPECT_TRUE(block.Contains({foot.x, foot.y})) << foot.x << "," << foot.y;
  const Rect plate = CanvasSpace::ScreenRect(card->_info);
  EXPECT_NEAR(plate.Center().x, foot.x, block.width / 4);
  EXPECT_GT(plate.y, foot.y);

  // One soldier figure for each hundred begun, as many as the card holds.
  const auto shown = [&] {
    return std::ranges::count_if(card->_soldiers, [](const auto& figure) { return figure->node->ActiveSelf(); });
  };
  for (const auto& [count, figures] : List<std::pair<int, int>>{{0, 0}, {100, 1}, {150, 2}, {1000, 3}}) {
    card->SetSoldier(kSwordsmen, count);
    EXPECT_EQ(shown(), figures) << count;
    EXPECT_EQ(card->_generalInfo[2]->Value(), std::to_string(count));
  }
  EXPECT_EQ(card->_soldiers[0]->Core().TargetModelName(), "Soldier1_low");

  // Covered by the unit editor, the yard takes no taps.
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(IsShown("GeneralEdit"));
  EXPECT_FALSE(window->armyRayCaster->Enabled());
  UIManager::Instance().FindWindow<GeneralEdit>()->FinishWindow();
  Frame(2);

  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(Scenes::ByName("buzhenBG4"));
  EXPECT_TRUE(UICanvasRoot::Instance()->FrontUI->ActiveSelf());
  EXPECT_TRUE(UICanvasRoot::Instance()->BackgroundUI->ActiveSelf());
  // Each showing loads the yard once more.
  const auto again = OpenDrillGround();
  ASSERT_TRUE(again && again->sceneLoaded);
  EXPECT_TRUE(Scenes::ByName("buzhenBG4"));
}

// The yard's camera lives in the yard's own scene, not under the window: the tutorial's step reaches it through the
// window.
TEST_F(DrillGroundJourney, TheTutorialsStepStopsTheYardTakingTaps) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window && window->armyRayCaster);
  ASSERT_TRUE(window->armyRayCaster->Enabled());
  const GuideStepDefine row{.Id = 1, .Type = 11};
  const auto step = New<GuideStep>(Maybe<const GuideStepDefine>(&row));
  const auto done = step->CloseDrillWindowRayCaster();
  Frame(2);
  EXPECT_FALSE(window->armyRayCaster->Enabled());
}

TEST_F(DrillGroundJourney, AnArmyThatTheServerPushesIsRedrawnOnTheOpenScreen) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int second = Rows(*window)[1]->hero->Id();
  ASSERT_FALSE(Card(*window, second));
  // The first army comes back with a second hero in it, as another device might have saved it.
  const Ptr<ArmyInfoOne> pushed = Army().GetSelectTeam()->GetTeamData()->Clone();
  ASSERT_EQ(pushed->ArmyInfo.size(), 1u);
  const Ptr<GroupInfo> group = pushed->ArmyInfo[0]->Clone();
  group->HeroId = second;
  group->Pos = 4008;
  pushed->ArmyInfo.push_back(group);
  server->Push(SC_ArmyInfoOne{.ArmyInfoOne = pushed});
  Frame(3);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}, {second, 4008}}));
  EXPECT_TRUE(Card(*window, second));
  EXPECT_TRUE(IsShown("DrillGroundWindow"));
}

// Pushed with another hero in place of the first, the army keeps the first one's card as a hidden spare ahead of the
// new one: the screen shows what a fresh one shows, one card.
TEST_F(DrillGroundJourney, AnArmyPushedWithAnotherHeroShowsItsCardAsAFreshScreenDoes) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int second = Rows(*window)[1]->hero->Id();
  const Ptr<ArmyInfoOne> pushed = Army().GetSelectTeam()->GetTeamData()->Clone();
  ASSERT_EQ(pushed->ArmyInfo.size(), 1u);
  pushed->ArmyInfo[0] = pushed->ArmyInfo[0]->Clone();
  pushed->ArmyInfo[0]->HeroId = second;
  server->Push(SC_ArmyInfoOne{.ArmyInfoOne = pushed});
  Frame(3);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{second, 2003}}));
  EXPECT_TRUE(Card(*window, second));
  EXPECT_FALSE(Card(*window, kFirstHero));
}

// A hero in the army who gains levels while the screen is open (a battle's experience, the stand-in's command): his
// card and row read the new level and the army's power follows, as a fresh screen shows them.
TEST_F(DrillGroundJourney, AHeroWhoGainsLevelsWhileTheScreenIsOpenShowsThemOnHisCardAndInThePower) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  ASSERT_TRUE(Card(*window, kFirstHero));
  const auto level = [&] { return Card(*window, kFirstHero)->Get<DrillGroundGeneralItem>()->_generalInfo[1]->Value(); };
  const auto roster = GameDocument::Instance()->HeroTrainManager;
  const std::string before = window->_formation->_power->Value();
  ASSERT_EQ(level(), std::to_string(roster->GetHeroById(kFirstHero)->dynamicData()->Level));
  server->RunCommand(fmt::format("herogrow {} 12", kFirstHero));
  Frame(3);
  EXPECT_EQ(roster->GetHeroById(kFirstHero)->dynamicData()->Level, 12);
  EXPECT_EQ(level(), "12");
  EXPECT_NE(Rows(*window)[0]->_name->Value().find("12"), std::string::npos) << Rows(*window)[0]->_name->Value();
  EXPECT_EQ(window->_formation->_power->Value(), Army().GetSelectTeam()->ActualPower());
  EXPECT_NE(window->_formation->_power->Value(), before);
  Picture("DrillGroundAHeroLevelled");
  // The check at the end compares the screen with a fresh one.
}

// Hidden under a full screen while the hero gains levels, the drill ground shows them once it is uncovered.
TEST_F(DrillGroundJourney, AHeroWhoGainsLevelsWhileAFullScreenCoversItShowsThemOnceUncovered) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen)->Show("Royal Decree", "Rest.");
  Frame(2);
  ASSERT_FALSE(window->_formation->node->ActiveInHierarchy());
  server->RunCommand(fmt::format("herogrow {} 12", kFirstHero));
  Frame(3);
  Tap("MessageBoxWindow/close");
  Frame(3);
  WaitForTheYard();
  EXPECT_EQ(Card(*window, kFirstHero)->Get<DrillGroundGeneralItem>()->_generalInfo[1]->Value(), "12");
  EXPECT_EQ(window->_formation->_power->Value(), Army().GetSelectTeam()->ActualPower());
}

TEST_F(DrillGroundJourney, ACardMovesSwapsAndGoesHomeAndClosingUndoesWhatWasNotSaved) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int poolBefore = Pool(kSwordsmen);
  const int second = Rows(*window)[1]->hero->Id();
  DragTo(Rows(*window)[1]->node->Find("icon"), Slot(*window, 3));
  Frame(2);
  ASSERT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}, {second, 3}}));

  // Moved over the field, a card takes the free block under the pointer.
  DragTo(Card(*window, kFirstHero), Slot(*window, 4008));
  Frame(2);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 4008}, {second, 3}}));
  // Dropped on another card, the two swap: the card has moved along the way, and the other takes its last block.
  DragTo(Card(*window, second), Card(*window, kFirstHero));
  Frame(2);
  const auto swapped = Groups();
  ASSERT_EQ(swapped.size(), 2u);
  EXPECT_EQ(swapped[1], std::pair(second, 4008));
  EXPECT_NE(swapped[0].second, 4008);
  EXPECT_NE(swapped[0].second, 3);
  Picture("DrillGroundWindowMoved");

  // Let go over the hero list, the card goes home and gives its soldiers back.
  DragTo(Card(*window, kFirstHero), Rows(*window)[2]->node);
  Frame(2);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{second, 4008}}));
  EXPECT_EQ(Pool(kSwordsmen), poolBefore + 500);
  EXPECT_FALSE(Card(*window, kFirstHero));

  // Closed by the back button: nothing was saved, so the army and the pool are as the server holds them.
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
  EXPECT_TRUE(server->Received<CS_ArmyConf>().empty());
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}}));
  EXPECT_EQ(Pool(kSwordsmen), poolBefore);
}

TEST_F(DrillGroundJourney, TheMixOfSoldierTypesEarnsItsFormationBonusAndAChangeFliesUpOnce) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Frame(2);
  const auto& display = *window->_formation;
  const auto& animation = *display._effectAnimation;
  // Blades alone earn the drill ground's first bonus at its level; opening the army plays no change.
  EXPECT_EQ(display.effectId, 11);
  ASSERT_FALSE(display._formationBuffs->itemList.empty());
  EXPECT_EQ(display._formationBuffs->itemList[0]->data.name, "Blade line");
  EXPECT_TRUE(animation.effects.empty());
  EXPECT_EQ(display._weight->Value(), std::to_string(Army().GetSelectTeam()->SpaceSize()));

  // A tap on a bonus opens its effect, growing from nothing; a second tap puts it away.
  const auto bonus = display._formationBuffs->itemList[0];
  const Ref<Node> hint = bonus->ui.hint->node;
  Tap(bonus->node);
  Frame();
  ASSERT_TRUE(hint->ActiveInHierarchy());
  EXPECT_EQ(bonus->ui.hint->Value(), bonus->data.effect);
  EXPECT_LT(hint->LocalScale().x, 0.9f);
  Advance(1s);
  EXPECT_FLOAT_EQ(hint->LocalScale().x, 1.f);
  Picture("DrillGroundBonusHint");
  Tap(bonus->node);
  Frame();
  EXPECT_FALSE(hint->ActiveSelf());

  // Spearmen beside the blades make a shield wall: the change flies up, and laying the army out again plays nothing.
  const auto second = Rows(*window)[1]->hero;
  DragTo(Rows(*window)[1]->node->Find("icon"), Slot(*window, 6));
  Frame(2);
  Army().GetSelectTeam()->Edit(*second, 2001, 100);
  Army().UpdateFormationShow();
  Frame();
  EXPECT_EQ(display.effectId, 12);
  EXPECT_FALSE(animation.effects.empty());
  EXPECT_EQ(display._formationBuffs->itemList[0]->data.name, "Shield wall");
  Picture("DrillGroundFormationBonus");
  ExpectTheLinesClear(*window);
  Advance(1s);
  ASSERT_TRUE(animation.effects.empty());
  window->RefreshTeam();
  Frame();
  EXPECT_TRUE(animation.effects.empty());

  // Without a bonus the list holds the heroes' traits only.
  Army().GetSelectTeam()->Edit(*second, 4001, 100);
  Army().UpdateFormationShow();
  Frame();
  EXPECT_EQ(display.effectId, -1);
  for (const auto& row : display._formationBuffs->itemList) {
    if (row->node->ActiveSelf()) EXPECT_NE(row->data.type, FormationBuffData::BuffType::Formation);
  }
}

TEST_F(DrillGroundJourney, ArmiesPastWhatThePlayerMayFieldShowTheirLocks) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  auto& display = *window->_formation;
  ASSERT_EQ(display._locks.size(), 5u);
  display.RefreshLockState(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(display._locks[static_cast<size_t>(i)]->ActiveSelf(), i >= 3) << i;
  // A lock is a mark: the army behind it can still be looked at.
  Tap(display._toggleGroup->Find("team4"));
  Frame(3);
  EXPECT_EQ(Army().CurTeamIndex, 3);
  // Shown again (a screen had covered it), the panel's mark stays on the army it shows.
  display.node->SetActive(false);
  Frame();
  display.node->SetActive(true);
  Frame(3);
  EXPECT_EQ(display.curSelectToggle, 3);
  EXPECT_TRUE(display._toggleGroup->Find("team4/mark")->ActiveSelf());
  EXPECT_FALSE(display._toggleGroup->Find("team1/mark")->ActiveSelf());
  // A position code is row × 1000 + column; its cell is row × 10 + column.
  EXPECT_EQ(display.Slot(2003)->Name(), "slot2003");
  EXPECT_EQ(display.Slot(0)->Name(), "slot0");
  ExpectError("a group at 5009 stands outside the formation grid");
  EXPECT_FALSE(display.Slot(5009));
  display.SetFormationTag(-1);
  EXPECT_EQ(display.curSelectToggle, 0);
  // The help names what an army of the kind in use is for.
  Tap(window->node->FindDeep("help"));
  Frame(2);
  EXPECT_TRUE(Shows("Arrange up to five groups on the field.")) << AllTexts();
}

// The way on after a defeat opens the screen by its name: it shows what the army button opens, set up in full, and
// opened so again on an open screen it shows the same again.
TEST_F(DrillGroundJourney, OpenedByItsNameItShowsWhatTheArmyButtonOpens) {
  const auto byButton = OpenDrillGround();
  ASSERT_TRUE(byButton);
  const auto heroes = Rows(*byButton).size();
  ASSERT_GE(heroes, 2u);
  byButton->FinishWindow();
  Frame(2);
  ASSERT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    UIUtils::QuestsQuickOpen(Split(TableLoader::GlobalConfig().GameFailGoto2, ','));
    Frame(3);
    const auto byName = WaitForTheYard();
    ASSERT_TRUE(byName);
    EXPECT_TRUE(byName->sceneLoaded);
    EXPECT_TRUE(Shows("Drill Ground")) << AllTexts();
    EXPECT_TRUE(Shows("Save Army")) << AllTexts();
    EXPECT_EQ(Rows(*byName).size(), heroes);
    EXPECT_THAT(CutTexts("DrillGroundWindow"), testing::IsEmpty());
  }
}

TEST_F(DrillGroundJourney, TheDrillGroundInTheCityOpensTheSoldiersPromotion) {
  const auto building = CitySceneManager::Instance()->GetCityBuildBase(126);
  ASSERT_TRUE(building);
  EXPECT_TRUE(building->node->Get<DrillGroundOfCity>());
  const Vec3 at = building->node->Position();
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(2);
  Tap(building->node);
  Advance(1s);
  Picture("DrillGroundRing");
  // Without the update's army guide its entry does nothing.
  Tap("tipMenu/slot2");
  Frame(2);
  EXPECT_FALSE(IsShown("SoldierUpgradeWindow"));
  Advance(3s);
  Tap(building->node);
  Advance(1s);
  Tap("tipMenu/slot3");
  Advance(1s);
  EXPECT_TRUE(IsShown("SoldierUpgradeWindow"));
}

TEST_F(DrillGroundJourney, AnyCloseOtherThanAConfirmUndoesTheEdits) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int poolBefore = Pool(kSwordsmen);
  DragTo(Card(*window, kFirstHero), Rows(*window)[1]->node);
  Frame(2);
  ASSERT_TRUE(Groups().empty());
  // A battle's start closes every window at once.
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  EXPECT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 2003}}));
  EXPECT_EQ(Pool(kSwordsmen), poolBefore);
}

TEST_F(DrillGroundJourney, OneKeyDeploysByClassRefillsAndDisbands) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  Tap(window->_onekeyOperation->Find("deploy"));
  Frame(2);
  // The first hero stands in the first army; the other warrior and the two rangers join, each with soldiers.
  const auto& groups = Army().GetSelectTeam()->GetTeamData()->ArmyInfo;
  ASSERT_EQ(groups.size(), 3u);
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto& group = *groups[i];
    const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(group.HeroId);
    ASSERT_TRUE(hero);
    const bool ranger = hero->staticData()->Leixing == 2;
    EXPECT_EQ(ranger, group.Pos < 3000 && (group.HeroId == 10054 || group.HeroId == 10086)) << group.ToString();
    if (!ranger) EXPECT_GT(group.Pos, 1999) << group.ToString();
    EXPECT_GT(group.SoldNum, 0);
    EXPECT_EQ(ToSoldierDefine(group.SoldId)->Type == 3, ranger) << group.ToString();
    for (size_t j = 0; j < i; ++j) {
      const int a = groups[j]->Pos, b = group.Pos;
      EXPECT_FALSE(std::abs(a / 1000 - b / 1000) < 2 && std::abs(a % 1000 - b % 1000) < 2) << a << " " << b;
    }
  }
  // Each unit's plate reads whole and stays clear of the others'.
  EXPECT_THAT(CutTexts("DrillGroundWindow"), testing::IsEmpty());
  {
    List<Rect> plates;
    for (const auto& child : window->_formation->_cards->Children()) {
      if (child->Get<DrillGroundGeneralItem>() && child->ActiveSelf()) {
        plates.push_back(CanvasSpace::ScreenRect(child->Get<DrillGroundGeneralItem>()->_info));
      }
    }
    ASSERT_EQ(plates.Count(), 3);
    for (int i = 0; i < plates.Count(); ++i) {
      for (int j = 0; j < i; ++j) EXPECT_FALSE(plates[i].Overlaps(plates[j])) << i << " " << j;
    }
  }
  Picture("DrillGroundWindowDeployed");
  // Until the army is saved its new heroes stand idle on the server, and their rows say so; once it is saved, they
  // read as in an army, as the screen opened afresh reads them.
  const auto stateOf = [&](int hero) {
    for (const auto& row : Rows(*window)) {
      if (row->hero->Id() == hero) return row->_status->Value();
    }
    return std::string("not listed");
  };
  List<int> joined;
  for (const auto& group : groups) {
    if (group->HeroId != kFirstHero) joined.push_back(group->HeroId);
  }
  ASSERT_FALSE(joined.empty());
  for (const int hero : joined) EXPECT_EQ(stateOf(hero), "Idle") << hero;
  Tap(window->_confirmName->node->Parent());
  Frame(3);
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  Advance(3s);
  for (const int hero : joined) EXPECT_EQ(stateOf(hero), "In an army") << hero;

  // The first army's hero leads fewer than he may: a refill tops him up from the idle soldiers.
  Tap(window->_formation->_toggleGroup->Find("team1"));
  Frame(2);
  const int idle = Pool(kSwordsmen);
  const int troop = GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero)->dynamicData()->Troop;
  Tap(window->_onekeyOperation->Find("supply"));
  Frame(3);
  EXPECT_EQ(server->Received<CS_AutoAddSold>().size(), 1u);
  EXPECT_EQ(Army().GetSelectTeam()->GetTeamData()->ArmyInfo[0]->SoldNum, troop);
  EXPECT_EQ(Pool(kSwordsmen), idle - (troop - 500));

  Tap(window->_onekeyOperation->Find("dissolve"));
  Frame(3);
  EXPECT_TRUE(Shows("The army has been disbanded.")) << AllTexts();
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 2u);
  EXPECT_FALSE(Army().GetSelectTeam()->IsNotEmpty());
  EXPECT_EQ(Pool(kSwordsmen), idle + 500);
}

// A tip draws over everything in the window, the units' plates on the field included: where its letters cross a plate,
// away from the plate's own words, they lighten the plate's dark glass as much as their strength at that moment
// allows. Seen late in its fade, a tip over a plate reads no less than beside it.
TEST_F(DrillGroundJourney, ATipDrawsOverTheUnitsPlatesOnTheField) {
  constexpr int kSecondWarrior = 10072;
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  List<Ref<DrillGroundGeneralItem>> cards;
  Bitmap before;
  // The army is disbanded and deployed again, four heroes strong, and one of them moves to the bottom-left block,
  // under the tips' way up; the field is pictured as it stands before a tip comes.
  const auto deployFour = [&] {
    Tap(window->_onekeyOperation->Find("dissolve"));
    Frame(3);
    Advance(3s);
    Tap(window->_onekeyOperation->Find("deploy"));
    Frame(3);
    ASSERT_EQ(Groups().Count(), 4) << AllTexts();
    DragTo(Card(*window, kSecondWarrior), Slot(*window, 5000));
    Frame(3);
    ASSERT_TRUE(std::ranges::any_of(Groups(), [&](const auto& group) {
      return group == std::pair(kSecondWarrior, 4000);
    })) << testing::PrintToString(Groups());
    cards.clear();
    for (const auto& child : window->_formation->_cards->Children()) {
      if (const auto card = child->Get<DrillGroundGeneralItem>(); card && child->ActiveSelf()) cards.push_back(card);
    }
    ASSERT_EQ(cards.Count(), 4);
    before = Rendering::Capture(true);
  };

  // Plays the tip out, frame by frame, and finds each of its letters that lies on a plate's glass clear of the plate's
  // words: there the tip's letter must show over what the plate drew before the tip came.
  const auto playOverThePlates = [&](std::string_view words, std::string_view picture) {
    int crossed = 0, seen = 0;
    for (float read = 0; read < UIUtils::TipsShowTime + UIUtils::TipsFadeTime; read += 1 / 30.f) {
      Advance(std::chrono::milliseconds(33));
      Ref<Text> tip;
      for (const Ref<Node>& copy : UICanvasRoot::Instance()->TipsMsg->node->Children()) {
        const Ref<Node> content = copy->ActiveSelf() ? copy->Find("Content") : nullptr;
        if (content && content->Get<Text>()->Value() == words) tip = content->Get<Text>();
      }
      if (!tip) continue;
      ++seen;
      const float strength = tip->GetColor().a;
      if (strength < 0.25f) continue;
      const Bitmap now = Rendering::Capture(true);
      for (const auto& card : cards) {
        Rect glass = CanvasSpace::ScreenRect(card->_info);
        glass = {glass.x + 4, glass.y + 4, glass.width - 8, glass.height - 8};
        for (const GlyphQuad& glyph : tip->CharacterQuads()) {
          if (glyph.rect.width <= 0 || glyph.rect.height <= 0) continue;
          const Rect letter = Rect::FromMinMax(CanvasSpace::LocalToScreen(tip->node, glyph.rect.Min()),
                                               CanvasSpace::LocalToScreen(tip->node, glyph.rect.Max()));
          if (glass.Intersection(letter) != letter) continue;
          // Only the plate's dark glass counts, where its own words do not already light it.
          int dark = 0, lightened = 0;
          for (int y = static_cast<int>(letter.y); y < static_cast<int>(letter.Max().y); ++y) {
            for (int x = static_cast<int>(letter.x); x < static_cast<int>(letter.Max().x); ++x) {
              const Color32 was = before.At(x, y), is = now.At(x, y);
              if (was.r + was.g + was.b > 3 * 70) continue;
              ++dark;
              lightened = std::max(lightened, (is.r + is.g + is.b - was.r - was.g - was.b) / 3);
            }
          }
          if (dark < 6) continue;
          // The first moment that a letter crosses a plate is the picture's.
          if (++crossed == 1 && std::getenv("PICTURE_DIR"))
            now.SavePng(fmt::format("{}/{}.png", std::getenv("PICTURE_DIR"), picture));
          EXPECT_GT(lightened, 40 * strength)
              << "\"" << words << "\" under " << card->heroData->Name() << "'s plate at " << read << " s";
        }
      }
    }
    EXPECT_GT(seen, 0) << "\"" << words << "\" never showed";
    EXPECT_GT(crossed, 0) << "\"" << words << "\" crossed no plate";
  };

  deployFour();
  if (HasFatalFailure()) return;
  Tap(window->_confirmName->node->Parent());
  Frame();
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 2u);
  playOverThePlates("The army has been saved.", "DrillGroundWindowTipOverThePlates");
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");

  // A refill right after an edit saves the army first, with the same tip, then tops the units up.
  deployFour();
  if (HasFatalFailure()) return;
  Tap(window->_onekeyOperation->Find("supply"));
  Frame();
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 4u);
  playOverThePlates("The army has been saved.", "DrillGroundWindowTipOverThePlatesRefill");
  EXPECT_EQ(server->Received<CS_AutoAddSold>().size(), 1u);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

class UnitEditorJourney : public DrillGroundJourney {
 protected:
  Ref<GeneralEdit> Editor() { return UIManager::Instance().FindWindow<GeneralEdit>(); }
  /// The first hero's editor opened from his card, and one soldier fewer picked for him.
  void PickOneFewerForTheFirstHero(const DrillGroundWindow& window) {
    Tap(Card(window, kFirstHero));
    Frame(2);
    ASSERT_TRUE(Editor());
    Tap(SoldierRows(*Editor())[0]->node->Find("pick/minus"));
  }
  static List<Ref<DrillGroundSoldierListItem>> SoldierRows(const GeneralEdit& editor) {
    List<Ref<DrillGroundSoldierListItem>> rows;
    for (const auto& child : editor._soldierList->Root->Children()) {
      const auto row = child->Get<DrillGroundSoldierListItem>();
      if (row && child->ActiveSelf()) rows.push_back(row);
    }
    return rows;
  }
  // The unit editor opened afresh from the hero's card on the drill ground under it.
  std::function<void()> EditorOf(int heroId) {
    return [this, heroId] {
      if (const auto window = UIManager::Instance().FindWindow<DrillGroundWindow>()) Tap(Card(*window, heroId));
      Frame(2);
    };
  }
  static Ptr<GroupInfo> GroupOf(int heroId) {
    return Army().GetSelectTeam()->GetTeamData()->ArmyInfo.Find(
        [&](const auto& group) { return group->HeroId == heroId; });
  }
};

// A group on each corner block of the field: its figures and its plate stand inside the field at every screen shape,
// the last column's as the first's.
TEST_F(UnitEditorJourney, TheUnitsOnTheFieldsCornersStayInsideTheField) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  const List<std::pair<int, int>> corners{{9, 8}, {5009, 4008}, {5000, 4000}};
  List<int> placed;
  for (const auto& [cell, block] : corners) {
    const auto rows = Rows(*window);
    const auto row = std::ranges::find_if(rows, [&](const auto& r) {
      return r->hero->dynamicData()->State == HeroState::Idle &&
             std::ranges::find(placed, r->hero->Id()) == placed.end();
    });
    ASSERT_NE(row, rows.end());
    const int hero = (*row)->hero->Id();
    DragTo((*row)->node->Find("icon"), Slot(*window, cell));
    Frame(3);
    const auto groups = Groups();
    ASSERT_NE(std::ranges::find(groups, std::pair{hero, block}), groups.end()) << hero << " at " << block;
    placed.push_back(hero);
  }
  // Each takes the soldiers of the first kind offered, so that his soldiers stand beside him.
  for (const int hero : placed) {
    Tap(Card(*window, hero));
    Frame(2);
    ASSERT_TRUE(Editor());
    Tap(SoldierRows(*Editor())[0]->node->Find("head"));
    Frame();
    Tap("GeneralEdit/mainRoot/footer/save");
    Frame(2);
  }
  Frame(3);
  Picture("DrillGroundWindowCorners");
  const Rect field = CanvasSpace::ScreenRect(window->_grid);
  const auto inside = [&](Vec2 point) {
    return point.x >= field.x - 0.5f && point.x <= field.x + field.width + 0.5f && point.y >= field.y - 0.5f &&
           point.y <= field.y + field.height + 0.5f;
  };
  for (const int hero : placed) {
    const auto card = Card(*window, hero)->Get<DrillGroundGeneralItem>();
    ASSERT_TRUE(card->_model->ActiveInHierarchy()) << hero;
    const Rect block = CanvasSpace::ScreenRect(card->node);
    EXPECT_TRUE(inside(block.Min()) && inside(block.Max())) << hero;
    // Each figure, at the foot and at the shoulders, inside the field; the leader inside his block.
    List<Ref<Node>> figures{card->_leader->node};
    for (const auto& soldier : card->_soldiers) {
      if (soldier->node->ActiveInHierarchy()) figures.push_back(soldier->node);
    }
    EXPECT_GT(figures.size(), 1u) << hero;
    for (const auto& figure : figures) {
      for (const float height : {0.f, 0.6f}) {
        const Vec3 at = card->imageCam->WorldToScreenPoint(figure->Position() + Vec3{0, height, 0});
        EXPECT_TRUE(inside({at.x, at.y})) << hero << " " << figure->Name() << " at " << at.x << "," << at.y
                                          << " past the field " << field.x << ".." << field.x + field.width;
      }
    }
    const Vec3 foot = card->imageCam->WorldToScreenPoint(card->_leader->node->Position());
    EXPECT_TRUE(block.Contains({foot.x, foot.y})) << hero << " " << foot.x << "," << foot.y;
    const Rect plate = CanvasSpace::ScreenRect(card->_info);
    EXPECT_TRUE(inside(plate.Min()) && inside(plate.Max()))
        << hero << " plate " << plate.x << ".." << plate.x + plate.width << " past the field " << field.x << ".."
        << field.x + field.width;
  }
}

TEST_F(UnitEditorJourney, ATappedUnitOpensOnItsSoldiersAndSavingTakesTheChosenCountFromThePool) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  auto editor = Editor();
  ASSERT_TRUE(editor);
  // While the editor is open the group's soldiers are back in the pool, and its own kind is chosen with its count.
  EXPECT_EQ(Pool(kSwordsmen), pool + 500);
  auto rows = SoldierRows(*editor);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->selected);
  EXPECT_EQ(rows[0]->seleteCount, 500);
  // The hero stands on the editor's stage, and its choices are laid out a frame after it opened.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(editor->_renderTextureTool->CurrGo()); }, 5s));
  EXPECT_TRUE(editor->_renderTextureTool->CurrGo()->Name().starts_with(editor->hero->staticData()->Model));
  EXPECT_TRUE(editor->layout->Enabled());
  EXPECT_EQ(editor->_troop->Value(), fmt::format("Troops 500/{}", editor->hero->dynamicData()->Troop));
  EXPECT_EQ(editor->_info->Value(), fmt::format("{}  <b><size=16>{}\u00a0Lv.</size></b>", editor->hero->NameWithColor(),
                                                editor->hero->dynamicData()->Level));
  // The row's most and its slider run to the whole pool, whatever the hero leads; its icon wears its grade.
  EXPECT_EQ(rows[0]->ui.maxCount->Value(), fmt::format("/{}", Pool(kSwordsmen)));
  EXPECT_EQ(rows[0]->ui.slider->MaxValue(), static_cast<float>(Pool(kSwordsmen)));
  EXPECT_EQ(rows[0]->ui.iconBg->GetSprite(),
            UIUtils::GetItemIconBgByQuatity(ToSoldierDefine(kSwordsmen)->Quality, UIUtils::ItemIconType::Sold));
  Picture("GeneralEdit");
  Tap(rows[0]->node->Find("pick/minus"));
  Frame();
  EXPECT_EQ(editor->_troop->Value(), fmt::format("Troops 499/{}", editor->hero->dynamicData()->Troop));
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_FALSE(Editor());
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 499);
  EXPECT_EQ(Pool(kSwordsmen), pool + 1);

  // A hero without soldiers opens on the first type with nothing chosen; choosing a kind offers all it may lead.
  const int second = Rows(*window)[1]->hero->Id();
  DragTo(Rows(*window)[1]->node->Find("icon"), Slot(*window, 6));
  Frame(2);
  // The row of a hero in the army opens the editor as its card does; other rows have no such button.
  EXPECT_FALSE(Rows(*window)[2]->_edit->ActiveSelf());
  Tap(Rows(*window)[1]->_edit);
  Frame(2);
  editor = Editor();
  ASSERT_TRUE(editor);
  rows = SoldierRows(*editor);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0]->selected);
  EXPECT_EQ(rows[0]->_notSelected->LocalPosition(), Vec3(0, -40, 0));
  Picture("GeneralEditNotChosen");
  Tap(rows[0]->node->Find("head"));
  Frame();
  const int troop = editor->hero->dynamicData()->Troop;
  EXPECT_EQ(rows[0]->seleteCount, std::min(troop, pool + 1));
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_EQ(GroupOf(second)->SoldId, kSwordsmen);
  EXPECT_EQ(GroupOf(second)->SoldNum, std::min(troop, pool + 1));
  EXPECT_EQ(Pool(kSwordsmen), pool + 1 - std::min(troop, pool + 1));
}

// A level gained while the editor is open: its line and what the hero leads read the new level, the count chosen
// stays, and the save takes it from the pool once.
TEST_F(UnitEditorJourney, AHeroWhoGainsLevelsWhileHisEditorIsOpenShowsThemAndTheEditGoesOn) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  const auto editor = Editor();
  ASSERT_TRUE(editor);
  Tap(SoldierRows(*editor)[0]->node->Find("pick/minus"));
  Frame();
  const int troopBefore = editor->hero->dynamicData()->Troop;
  server->RunCommand(fmt::format("herogrow {} 12", kFirstHero));
  Frame(3);
  const auto& roster = *GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero)->dynamicData();
  ASSERT_EQ(roster.Level, 12);
  EXPECT_NE(roster.Troop, troopBefore);
  EXPECT_EQ(editor->_info->Value(),
            fmt::format("{}  <b><size=16>12\u00a0Lv.</size></b>", editor->hero->NameWithColor()));
  EXPECT_EQ(editor->_troop->Value(), fmt::format("Troops 499/{}", roster.Troop));
  EXPECT_EQ(SoldierRows(*editor)[0]->seleteCount, 499);
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_FALSE(Editor());
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 499);
  EXPECT_EQ(Pool(kSwordsmen), pool + 1);
  EXPECT_EQ(Card(*window, kFirstHero)->Get<DrillGroundGeneralItem>()->_generalInfo[1]->Value(), "12");
}

TEST_F(UnitEditorJourney, ACountTypedIntoTheRowIsTakenUpToWhatTheRowMayGiveAndTheRowShowsTheSoldiersTraits) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  const auto editor = Editor();
  ASSERT_TRUE(editor);
  const auto row = SoldierRows(*editor)[0];
  const int troop = editor->hero->dynamicData()->Troop;
  EXPECT_EQ(row->_input->Text(), "500");
  // Swordsmen carry the shield trait alone.
  ASSERT_TRUE(row->SoldierTypes[0]->ActiveSelf());
  EXPECT_FALSE(row->SoldierTypes[1]->ActiveSelf());
  EXPECT_EQ(row->SoldierTypes[0]->Child(0)->Get<Text>()->Value(), "Shield");

  const auto typed = [&](std::string_view text) {
    Type(row->_input->node, text);
    Frame();
  };
  typed("120");
  EXPECT_EQ(row->seleteCount, 120);
  EXPECT_EQ(row->ui.slider->Value(), 120.f);
  EXPECT_EQ(editor->_troop->Value(), fmt::format("Troops 120/{}", troop));
  row->_input->SetText("");
  Frame();
  EXPECT_EQ(row->seleteCount, 0) << "an emptied input reads 0";
  typed("99999999999");
  EXPECT_EQ(row->seleteCount, row->maxCount);
  EXPECT_EQ(row->_input->Text(), std::to_string(row->maxCount));
  typed("42");
  Picture("GeneralEditTyped");
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 42);
}

// A count lowered in the unit editor and not yet saved: Refill saves the army first, then tops it up.
TEST_F(UnitEditorJourney, RefillAfterAnUnsavedEditSavesItThenTopsTheHeroUp) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int idle = GameDocument::Instance()
                       ->SoldierManager->GetIdleSoldier()
                       .Find([](const auto& soldier) { return soldier->soldierId == kSwordsmen; })
                       ->num;
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(Editor());
  const int troop = Editor()->hero->dynamicData()->Troop;
  Type(SoldierRows(*Editor())[0]->_input->node, "300");
  Frame();
  EXPECT_EQ(Editor()->_troop->Value(), fmt::format("Troops 300/{}", troop));
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  ASSERT_EQ(GroupOf(kFirstHero)->SoldNum, 300);

  Tap(window->_onekeyOperation->Find("supply"));
  Frame(4);
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ArmyConf>()[0]->ArmyConf[0]->SoldNum, 300);
  ASSERT_EQ(server->Received<CS_AutoAddSold>().size(), 1u);
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, troop);
  EXPECT_EQ(Pool(kSwordsmen), idle + 500 - troop);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Editor()->_troop->Value(), fmt::format("Troops {}/{}", troop, troop));
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

// The first army came home from a battle with fewer soldiers than its hero leads. Refill in the army editor tops him
// up from the idle swordsmen, his kind, as many as are idle: the card and the pool say what the server did.
TEST_F(UnitEditorJourney, RefillAfterABattleTopsTheHeroUpFromTheIdleSoldiersOfHisKind) {
  auto& lord = server->CurrentPlayer();
  const auto army = lord.State<SC_ArmyInfo>().ArmyAll[0];
  auto& idle = lord.State<SC_SoldInfo>().SoldInfo;
  const auto idleOf = [&](int soldierId) {
    const auto stack = idle.Find([&](const auto& bean) { return bean->SoldId == soldierId; });
    return stack ? stack->SoldNum : 0;
  };
  const int troop = GameDocument::Instance()->HeroTrainManager->GetHeroById(kFirstHero)->dynamicData()->Troop;
  ASSERT_GT(troop, 300);
  std::map<int, int64_t> goods;
  for (const int item : {1, 2, 11, 12, 13, 14, 15}) goods[item] = lord.Count(item);

  struct Case {
    const char* what;
    int idleSwordsmen;
    int after;
  };
  for (const auto& [what, idleSwordsmen, after] :
       {Case{"enough of his kind", 1500, troop}, Case{"fewer than he lacks", 100, 400}}) {
    SCOPED_TRACE(what);
    sandbox::TakeCasualties(lord, army, {{.wounded = army->ArmyInfo[0]->SoldNum - 300}});
    if (const auto stack = idle.Find([](const auto& bean) { return bean->SoldId == kSwordsmen; })) {
      stack->SoldNum = idleSwordsmen;
    }
    lord.Send(lord.State<SC_SoldInfo>());
    Frame(3);
    const int pikemen = idleOf(2001);
    const auto window = OpenDrillGround();
    ASSERT_TRUE(window);
    const auto card = [&] {
      for (const auto& child : window->_formation->_cards->Children()) {
        const auto item = child->Get<DrillGroundGeneralItem>();
        if (item && child->ActiveSelf() && item->heroData && item->heroData->Id() == kFirstHero) return item;
      }
      return Ref<DrillGroundGeneralItem>();
    };
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->_generalInfo[2]->Value(), "300");
    EXPECT_EQ(Pool(kSwordsmen), idleSwordsmen);

    Tap(window->_onekeyOperation->Find("supply"));
    Frame(3);
    ASSERT_EQ(Army().GetSelectTeam()->GetTeamData()->ArmyInfo.size(), 1u);
    EXPECT_EQ(Army().GetSelectTeam()->GetTeamData()->ArmyInfo[0]->SoldNum, after);
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->_generalInfo[2]->Value(), std::to_string(after));
    EXPECT_EQ(Pool(kSwordsmen), idleSwordsmen - (after - 300));
    EXPECT_EQ(idleOf(kSwordsmen), idleSwordsmen - (after - 300));
    EXPECT_EQ(idleOf(2001), pikemen) << "no other kind is taken";
    EXPECT_EQ(army->ArmyInfo[0]->SoldNum, after);
    EXPECT_TRUE(server->Received<CS_ArmyConf>().empty()) << "nothing was changed to save first";
    // The unit editor says what there was: the hero's count, and all the swordsmen that he may lead now.
    Tap(Card(*window, kFirstHero));
    Frame(2);
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->_troop->Value(), fmt::format("Troops {}/{}", after, troop));
    const auto rows = SoldierRows(*Editor());
    const auto swordsmen = std::ranges::find_if(rows, [](const auto& row) { return row->selected; });
    ASSERT_NE(swordsmen, rows.end());
    EXPECT_EQ((*swordsmen)->ui.maxCount->Value(), fmt::format("/{}", idleSwordsmen + 300));
    Picture(idleSwordsmen < troop - 300 ? "GeneralEditRefillShort" : "GeneralEditRefilled");
    Tap("GeneralEdit/mainRoot/footer/cancel");
    Frame(2);
    Picture(idleSwordsmen < troop - 300 ? "DrillGroundWindowRefillShort" : "DrillGroundWindowRefilled");
    EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
    // Leaving asks nothing: the refill was the server's, and the army stands as saved.
    Tap("DrillGroundWindow/mainRoot/header/close");
    Frame(3);
    EXPECT_FALSE(Shows("Leave this army? Your changes will be lost.")) << AllTexts();
    EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  }
  for (const auto& [item, count] : goods) EXPECT_EQ(lord.Count(item), count) << "item " << item;
}

TEST_F(UnitEditorJourney, CancelOrAnyOtherCloseLeavesTheGroupAndThePoolAsTheyWere) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  PickOneFewerForTheFirstHero(*window);
  if (HasFatalFailure()) return;
  Tap("GeneralEdit/mainRoot/footer/cancel");
  Frame(2);
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 500);
  EXPECT_EQ(Pool(kSwordsmen), pool);

  // A battle's start closes both at once: the editor first, then the drill ground; nothing counts twice.
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(Editor());
  UIManager::Instance().FinishAllWindow();
  Frame(2);
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 500);
  EXPECT_EQ(Pool(kSwordsmen), pool);
}

// The open windows read what they show again while the editor is open (an answer came after its wait gave up, or a
// day turned): the edit goes on, and its save takes the chosen count from the pool once, as with no re-read.
TEST_F(UnitEditorJourney, AnEditReadAgainGoesOnAndIsSavedOnce) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  PickOneFewerForTheFirstHero(*window);
  if (HasFatalFailure()) return;
  Frame();
  const std::string troop = fmt::format("Troops 499/{}", Editor()->hero->dynamicData()->Troop);
  ASSERT_EQ(Editor()->_troop->Value(), troop);

  UIManager::Instance().ReadAgain();
  Frame(3);
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Pool(kSwordsmen), pool + 500) << "the group's soldiers stay in the pool while the edit goes on";
  EXPECT_EQ(Editor()->_troop->Value(), troop);
  EXPECT_EQ(SoldierRows(*Editor())[0]->seleteCount, 499);
  Picture("GeneralEditReadAgain");

  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_FALSE(Editor());
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 499);
  EXPECT_EQ(Pool(kSwordsmen), pool + 1) << "the save takes the chosen count once";
}

// A batch finishes training while the drill ground and a unit's editor are open: its soldiers are offered at once,
// the unsaved edits stay, the count chosen stays, and the army saved holds what was asked.
TEST_F(UnitEditorJourney, SoldiersTrainedWhileTheScreenIsOpenJoinThePoolAndTheEditsStay) {
  server->RunCommand("grant 13:50000,14:50000,15:50000,16:50000");
  Frame(2);
  Ref<SoldierCampWindow> camp;
  UIManager::Instance().OpenWindow<SoldierCampWindow>(
      [&](Ref<SoldierCampWindow> opened) {
        camp = opened;
        opened->Set(kBladeCamp, 1, true, -1, nullptr, 0);
      },
      {});
  Frame(3);
  ASSERT_TRUE(camp);
  Tap("SoldierCampWindow/order/idle/train");
  Frame(2);
  ASSERT_EQ(server->Received<CS_Training>().size(), 1u);
  const int trained = server->Received<CS_Training>().back()->Produce;
  ASSERT_GT(trained, 0);
  camp->FinishWindow();
  Frame(2);

  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  // An unsaved edit: the first hero leads one soldier fewer; then his editor is open again.
  PickOneFewerForTheFirstHero(*window);
  if (HasFatalFailure()) return;
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  ASSERT_EQ(Pool(kSwordsmen), pool + 1);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(Editor());
  ASSERT_EQ(SoldierRows(*Editor())[0]->seleteCount, 499);

  Advance(17min);
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Pool(kSwordsmen), pool + 500 + trained);
  const auto rows = SoldierRows(*Editor());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->ui.maxCount->Value(), fmt::format("/{}", pool + 500 + trained));
  EXPECT_TRUE(rows[0]->selected);
  EXPECT_EQ(rows[0]->seleteCount, 499);
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 499);
  Picture("GeneralEditTrainedMeanwhile");
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  EXPECT_EQ(Pool(kSwordsmen), pool + 1 + trained);

  Tap(window->_confirmName->node->Parent());
  Frame(3);
  const auto saved = server->Received<CS_ArmyConf>();
  ASSERT_FALSE(saved.empty());
  const auto group =
      saved.back()->ArmyConf.Find([](const Ptr<GroupInfo>& each) { return each && each->HeroId == kFirstHero; });
  ASSERT_TRUE(group);
  EXPECT_EQ(group->SoldId, kSwordsmen);
  EXPECT_EQ(group->SoldNum, 499);
  int64_t idle = 0;
  for (const auto& bean : server->CurrentPlayer().State<SC_SoldInfo>().SoldInfo) {
    if (bean && bean->SoldId == kSwordsmen) idle += bean->SoldNum;
  }
  EXPECT_EQ(idle, pool + 1 + trained);
  EXPECT_EQ(Pool(kSwordsmen), pool + 1 + trained);
}

// The line drops while a unit is edited on an army that is not saved yet, and comes back: the server tells the armies
// again as they were, so the screen keeps the cards and the edit goes on, as a fresh copy of each shows them, and the
// confirm saves the army with the soldiers the pool gave, once.
TEST_F(UnitEditorJourney, AnEditUnderWayOnAnUnsavedArmyOutlastsADroppedLine) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  Tap(window->_onekeyOperation->Find("deploy"));
  Frame(2);
  const auto deployed = Groups();
  ASSERT_EQ(deployed.size(), 3u);
  const int edited = deployed[0].first;
  const int pool = Pool(GroupOf(edited)->SoldId);
  Tap(Card(*window, edited));
  Frame(2);
  ASSERT_TRUE(Editor());
  const std::string troop = Editor()->_troop->Value();
  ASSERT_NE(troop, fmt::format("Troops 0/{}", Editor()->hero->dynamicData()->Troop));

  DropTheLine({});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Editor()->_troop->Value(), troop);
  EXPECT_EQ(Pool(GroupOf(edited)->SoldId), pool + GroupOf(edited)->SoldNum);
  EXPECT_EQ(TopAgainstAfresh(EditorOf(edited)), "");
  Picture("GeneralEditAfterTheLine");

  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  ASSERT_FALSE(Editor());
  EXPECT_EQ(Groups(), deployed);
  for (const auto& [hero, pos] : deployed) EXPECT_TRUE(Card(*window, hero)) << hero;
  Tap(window->_confirmName->node->Parent());
  Frame(3);
  const auto saves = server->Received<CS_ArmyConf>();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]->ArmyConf.size(), 3u);
  Advance(3s);
  EXPECT_EQ(TopAgainstAfresh(DrillGroundOn("team2")), "");
}

// While the line is down the server's first army changes (another device took 200 of its soldiers home): once the
// line is back the screen and the unit editor open on that army show the server's army, as fresh copies do, and the
// pool holds the 200; the edit goes on from the server's group and its save takes from the pool once.
TEST_F(UnitEditorJourney, AnArmyTheServerChangedWhileTheLineWasDownShowsInTheOpenEditor) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  PickOneFewerForTheFirstHero(*window);
  if (HasFatalFailure()) return;
  Frame();
  const int troop = Editor()->hero->dynamicData()->Troop;
  ASSERT_EQ(Editor()->_troop->Value(), fmt::format("Troops 499/{}", troop));

  DropTheLine([](sandbox::Player& lord) {
    lord.State<SC_ArmyInfo>().ArmyAll[0]->ArmyInfo[0]->SoldNum = 300;
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInfo) {
      if (bean->SoldId == kSwordsmen) bean->SoldNum += 200;
    }
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Editor());
  EXPECT_EQ(Editor()->_troop->Value(), fmt::format("Troops 300/{}", troop));
  EXPECT_EQ(SoldierRows(*Editor())[0]->seleteCount, 300);
  EXPECT_EQ(Pool(kSwordsmen), pool + 500) << "the pool's own 200 more, and the group's 300 while it is edited";
  EXPECT_EQ(TopAgainstAfresh(EditorOf(kFirstHero)), "");

  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  ASSERT_FALSE(Editor());
  EXPECT_EQ(GroupOf(kFirstHero)->SoldNum, 300);
  EXPECT_EQ(Pool(kSwordsmen), pool + 200);
  EXPECT_EQ(TopAgainstAfresh(DrillGroundOn("team1")), "");
}

// A hero whom the server's army no longer holds has nothing left to edit: the editor closes and the screen shows the
// army without him, as a fresh one does; nothing counts twice in the pool.
TEST_F(UnitEditorJourney, AHeroTheServersArmyNoLongerHoldsClosesHisEditor) {
  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int pool = Pool(kSwordsmen);
  Tap(Card(*window, kFirstHero));
  Frame(2);
  ASSERT_TRUE(Editor());

  DropTheLine([](sandbox::Player& lord) {
    lord.State<SC_ArmyInfo>().ArmyAll[0]->ArmyInfo.clear();
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInfo) {
      if (bean->SoldId == kSwordsmen) bean->SoldNum += 500;
    }
  });
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(Groups().empty());
  EXPECT_FALSE(Card(*window, kFirstHero));
  EXPECT_EQ(Pool(kSwordsmen), pool + 500);
  EXPECT_EQ(TopAgainstAfresh(DrillGroundOn("team1")), "");
}

TEST_F(DrillGroundJourney, TheWallGarrisonIsEditedOnTheDrillGroundWithTheWallsSwitchesBesideIt) {
  // As the rally building's garrison button asks.
  GameDocument::Instance()->WallManager->Send_RequestWallArmy(2, {});
  Frame(3);
  const auto window = WaitForTheYard();
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsShown("WallArmyWindow"));
  EXPECT_EQ(window->_title->Value(), "Wall Garrison");
  EXPECT_EQ(Army().GetSelectTeam()->GetTeamId(), 11);
  // The hero of the first army is busy; the first idle one stands at the top.
  const auto rows = Rows(*window);
  EXPECT_EQ(rows.back()->hero->Id(), kFirstHero);
  const int guard = rows[0]->hero->Id();
  DragTo(rows[0]->node->Find("icon"), Slot(*window, 4));
  Frame(2);
  // The switches stand clear of the field: a card in its middle still takes a tap.
  const int second = Rows(*window)[1]->hero->Id();
  DragTo(Rows(*window)[1]->node->Find("icon"), Slot(*window, 2004));
  Frame(2);
  ASSERT_TRUE(Card(*window, second));
  EXPECT_TRUE(CanTap(Card(*window, second))) << WhyNotTappable(Card(*window, second));
  EXPECT_TRUE(CanTap("WallArmyWindow/autoSoldier/on"));
  Picture("DrillGroundWindowGarrison");
  // Another garrison answer while the editor is open opens nothing and keeps the unsaved cards.
  GameDocument::Instance()->WallManager->Send_RequestWallArmy(2, {});
  Frame(5);
  EXPECT_EQ(UIManager::Instance().FindWindow<DrillGroundWindow>(), window);
  EXPECT_TRUE(Card(*window, second));
  EXPECT_TRUE(Card(*window, guard));
  Tap(window->_confirmName->node->Parent());
  Frame(3);
  const auto saves = server->Received<CS_WallArmyConf>();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]->TeamId, 11);
  const auto garrison = Army().GetTeams(TeamType::Garrison)[0]->GetTeamData();
  ASSERT_EQ(garrison->ArmyInfo.size(), 2u) << AllTexts() << saves[0]->ToString();
  EXPECT_EQ(garrison->ArmyInfo[0]->HeroId, guard);
  // The answer is the one team, so the editor stays as it is.
  EXPECT_EQ(UIManager::Instance().FindWindow<DrillGroundWindow>(), window);

  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
  EXPECT_FALSE(IsShown("WallArmyWindow"));
}

class ArmyPickerJourney : public DrillGroundJourney {
 protected:
  Ref<DrillGroundWindow> OpenPicker(std::string label = "出 征") {
    const auto window =
        DrillGroundWindow::OpenPicker({kNoOwner,
                                       [this](int armyId) {
                                         picked.push_back(armyId);
                                         savesWhenPicked = static_cast<int>(server->Received<CS_ArmyConf>().size());
                                         savedWhenPicked = !Army().GetSelectTeam()->CheckFormationChange();
                                       }},
                                      std::move(label), true, true);
    Frame(3);
    return window;
  }
  void Confirm(const DrillGroundWindow& window) {
    Tap(window._confirmName->node->Parent());
    Frame(3);
  }
  void ExpectTip(std::string_view text) {
    EXPECT_TRUE(Shows(text)) << text << "\n" << AllTexts();
    Advance(3s);
  }

  List<int> picked;
  int savesWhenPicked = -1;
  bool savedWhenPicked = false;
};

TEST_F(ArmyPickerJourney, RefusesAnEmptyArmyOrOneWithoutSoldiersAndHandsOverAReadyOne) {
  const auto window = OpenPicker();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->_confirmName->Value(), "March");
  Picture("DrillGroundWindowPicker");

  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  Confirm(*window);
  ExpectTip("This army has no heroes yet.");
  DragTo(Rows(*window)[0]->node->Find("icon"), Slot(*window, 2004));
  Frame(2);
  ASSERT_EQ(Groups().size(), 1u);
  Confirm(*window);
  ExpectTip("Every hero needs soldiers before the army can march.");
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(IsShown("DrillGroundWindow"));

  // Back to the first army, which stands ready: the edits of the second are dropped on the way, after a question.
  Tap(window->_formation->_toggleGroup->Find("team1"));
  Frame(2);
  EXPECT_TRUE(Shows("Leave this army? Your changes will be lost.")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  Confirm(*window);
  EXPECT_EQ(picked, List<int>{1});
  EXPECT_TRUE(server->Received<CS_ArmyConf>().empty());
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
}

// The march's picker is the drill ground opened for a choice: a level gained while it is open shows there too.
TEST_F(ArmyPickerJourney, AHeroWhoGainsLevelsWhileThePickerIsOpenShowsThemAndTheArmyIsHandedOver) {
  const auto picker = OpenPicker();
  ASSERT_TRUE(picker);
  WaitForTheYard();
  server->RunCommand(fmt::format("herogrow {} 12", kFirstHero));
  Frame(3);
  EXPECT_EQ(Card(*picker, kFirstHero)->Get<DrillGroundGeneralItem>()->_generalInfo[1]->Value(), "12");
  EXPECT_EQ(picker->_formation->_power->Value(), Army().GetSelectTeam()->ActualPower());
  Confirm(*picker);
  EXPECT_EQ(picked, List<int>{1});
}
TEST_F(ArmyPickerJourney, AnArmyAwayOnATaskIsNotHandedOver) {
  ASSERT_TRUE(MarchOnTheNearestRaiders(1));
  ASSERT_TRUE(RunUntil([] { return !GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1); }, 5s));
  const auto window = OpenPicker();
  ASSERT_TRUE(window);
  Frame(3);
  // The notice has a line of its own, where the editing hint stands for an army at home, off the field where the
  // cards and their names stand, and lies over no other word.
  const Ref<Text> away = window->_formation->_armyStateHint->Get<Text>();
  ASSERT_TRUE(away && away->node->ActiveInHierarchy());
  EXPECT_EQ(away->PlainText(), "This army is away.");
  const std::optional<Rect> notice = test::WordsOnScreen(away);
  ASSERT_TRUE(notice);
  const Ref<Node> field = window->_formation->_formationPos.at(0)->Parent()->Parent();
  EXPECT_FALSE(CanvasSpace::ScreenRect(field).Overlaps(*notice)) << "the notice lies on the field";
  for (const Ref<Text>& label : window->node->GetAllInChildren<Text>()) {
    if (label == away || !label->node->ActiveInHierarchy()) continue;
    const std::optional<Rect> words = test::WordsOnScreen(label);
    EXPECT_FALSE(words && words->Overlaps(*notice)) << label->node->Path() << " \"" << label->PlainText() << "\"";
  }
  ASSERT_TRUE(window->_formation->_editHint);
  EXPECT_FALSE(window->_formation->_editHint->ActiveInHierarchy());
  Picture("DrillGroundWindowArmyAway");
  Confirm(*window);
  ExpectTip("This army is away on a task.");
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(IsShown("DrillGroundWindow"));

  // What would change the army is greyed, and a tap on it changes nothing on the field: the army keeps its groups,
  // its power and its heroes, and leaving it asks nothing. Disband says the army is away and sends nothing; Refill
  // asks the server, which refuses an army away in the window's own words, and the pool stays as it was.
  const Ref<Node> bar = window->_onekeyOperation->Parent();
  const auto saturation = [&](std::string_view path) { return Saturation(bar->Find(path)); };
  for (const std::string_view button : {"onekey/dissolve", "onekey/deploy", "onekey/supply", "confirm"}) {
    EXPECT_EQ(saturation(button), 0) << button;
  }
  const auto groups = Groups();
  const std::string power = window->_formation->_power->Value();
  ASSERT_FALSE(groups.empty());
  const int pool = Pool(kSwordsmen);
  Tap(bar->Find("onekey/dissolve"));
  Frame(2);
  ExpectTip("This army is away on a task.");
  Tap(bar->Find("onekey/supply"));
  Frame(3);
  Picture("DrillGroundWindowRefillAway");
  ExpectTip("This army is away on a task.");
  ASSERT_EQ(server->Received<CS_AutoAddSold>().size(), 1u);
  EXPECT_EQ(server->Received<CS_AutoAddSold>().back()->ArmyId, 1);
  EXPECT_EQ(Pool(kSwordsmen), pool);
  Tap(bar->Find("onekey/deploy"));
  Frame(2);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(window->_formation->_power->Value(), power);
  EXPECT_EQ(Pool(kSwordsmen), pool);
  EXPECT_TRUE(server->Received<CS_ArmyConf>().empty());
  Picture("DrillGroundWindowArmyAwayRefused");
  // Back at home the hint returns in its place, and the buttons their colour.
  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  EXPECT_FALSE(Shows("Leave this army? Your changes will be lost.")) << AllTexts();
  EXPECT_FALSE(away->node->ActiveInHierarchy());
  EXPECT_TRUE(window->_formation->_editHint->ActiveInHierarchy());
  EXPECT_EQ(saturation("onekey/dissolve"), 1);
}

TEST_F(DrillGroundJourney, SaveArmyOnAnArmyOutGatheringIsGreyedSaysItIsAwayAndSendsNothing) {
  // The first army goes out to gather at the nearest resource point, as the map's menu sends it.
  const auto& me = *GameDocument::Instance()->PlayerManager->mPlayerData;
  bool sent = false;
  for (int x = me.X - 12; x <= me.X + 12 && !sent; ++x) {
    for (int y = me.Y - 12; y <= me.Y + 12 && !sent; ++y) {
      const auto object = sandbox::ObjectAt(server->CurrentPlayer(), x, y);
      if (!object || object->SceneType != sandbox::kResourceScene || !object->Gather || object->Gather->PlayerId != 0)
        continue;
      const auto row = sandbox::FindRow(&ResourcesModelDefine::Id, object->ModelId);
      if (row && row->Condition > me.Guanzhi) continue;
      server->RunCommand(fmt::format("march {} {} 1", x, y));
      sent = true;
    }
  }
  ASSERT_TRUE(sent) << "no free resource point near the city";
  ASSERT_TRUE(RunUntil([] { return !GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1); }, 5s));

  const auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  Tap(window->_formation->_toggleGroup->Find("team1"));
  Frame(2);
  EXPECT_EQ(window->_confirmName->Value(), "Save Army");
  EXPECT_EQ(window->_formation->_armyStateHint->Get<Text>()->PlainText(), "This army is away.");
  // Save Army is greyed beside the one-key buttons, each with the same tip when tapped.
  const Ref<Node> bar = window->_onekeyOperation->Parent();
  const auto saturation = [&](std::string_view path) { return Saturation(bar->Find(path)); };
  for (const std::string_view button : {"onekey/dissolve", "onekey/deploy", "onekey/supply", "confirm"}) {
    EXPECT_EQ(saturation(button), 0) << button;
  }
  Picture("DrillGroundWindowSaveArmyAway");

  const auto groups = Groups();
  const std::string power = window->_formation->_power->Value();
  const int pool = Pool(kSwordsmen);
  ASSERT_FALSE(groups.empty());
  const std::string refusal = "The sandbox refuses CS_ArmyConf:";
  const int refusals = Logged(refusal);
  Tap(window->_confirmName->node->Parent());
  Frame(2);
  EXPECT_TRUE(Shows("This army is away on a task.")) << AllTexts();
  Picture("DrillGroundWindowSaveArmyAwayTip");
  Advance(3s);
  EXPECT_TRUE(server->Received<CS_ArmyConf>().empty());
  EXPECT_EQ(Logged(refusal), refusals) << "the stand-in refused a save that the window sent";
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(window->_formation->_power->Value(), power);
  EXPECT_EQ(Pool(kSwordsmen), pool);
  EXPECT_FALSE(GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1)) << "the army came home during the check";
  EXPECT_TRUE(IsShown("DrillGroundWindow"));
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");

  // An army at home saves as before, and its Save Army has its colour.
  Tap(window->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  EXPECT_EQ(saturation("confirm"), 1);
  Tap(window->_confirmName->node->Parent());
  Frame(3);
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ArmyConf>().back()->TeamId, 2);
  EXPECT_EQ(Logged(refusal), refusals);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

TEST_F(ArmyPickerJourney, AChangedArmyIsSavedBeforeItIsHandedOverAndClosingHandsOverNothing) {
  auto window = OpenPicker("Attack");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->_confirmName->Value(), "Attack");
  DragTo(Card(*window, kFirstHero), Slot(*window, 8));
  Frame(2);
  ASSERT_EQ(Groups(), (List<std::pair<int, int>>{{kFirstHero, 8}}));
  Confirm(*window);
  ASSERT_EQ(picked, List<int>{1});
  // The caller heard of the army only once the server had taken the save.
  EXPECT_EQ(savesWhenPicked, 1);
  EXPECT_TRUE(savedWhenPicked);

  window = OpenPicker();
  ASSERT_TRUE(window);
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_EQ(picked, List<int>{1});

  // A change that the server refuses to save is not handed over: the caller would march the army it still holds.
  window = OpenPicker();
  ASSERT_TRUE(window);
  DragTo(Card(*window, kFirstHero), Slot(*window, 2004));
  Frame(2);
  server->Refuse<CS_ArmyConf>();
  Confirm(*window);
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 2u);
  EXPECT_EQ(picked, List<int>{1});
  server->Restore<CS_ArmyConf>();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A change whose save the server never takes is no part of the army: the picker's save answered only after its time-out
// and lost with the line, or a change left on a screen that closed while a full screen covered it. The drill
// ground opened next shows the army as the server holds it, as a fresh screen does.
TEST_F(ArmyPickerJourney, AChangeThatWasNeverSavedIsNotWhatTheNextDrillGroundShows) {
  // The first army holds a second group on the server.
  auto window = OpenDrillGround();
  ASSERT_TRUE(window);
  const int second = Rows(*window)[1]->hero->Id();
  DragTo(Rows(*window)[1]->node->Find("icon"), Slot(*window, 1006));
  Frame(2);
  Tap(window->_confirmName->node->Parent());
  Frame(3);
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  const auto held = Groups();
  ASSERT_EQ(held.size(), 2u);
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(2);

  // The picker leaves the second group out; its save is answered late, past its time-out, and the line goes with it.
  window = OpenPicker();
  ASSERT_TRUE(window);
  DragTo(Card(*window, second), Rows(*window)[1]->node);
  Frame(2);
  ASSERT_EQ(Groups().size(), 1u);
  server->SetMood(sandbox::GameServer::Mood::Late, 12s);
  Confirm(*window);
  Advance(7s);
  EXPECT_TRUE(picked.empty());
  server->SetMood(sandbox::GameServer::Mood::Normal);
  DropTheLine({});
  if (HasFatalFailure()) return;
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 1u) << "the save went with the line";
  EXPECT_EQ(Groups(), held) << "the army is the one the server holds";

  window = OpenDrillGround();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Card(*window, second));
  EXPECT_EQ(TopAgainstAfresh(DrillGroundOn("team1")), "");

  // The same change left on the drill ground as a full screen covers it, and the drill ground closed under it.
  window = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(window);
  DragTo(Card(*window, second), Rows(*window)[1]->node);
  Frame(2);
  ASSERT_EQ(Groups().size(), 1u);
  UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen)->Show("Royal Decree", "Rest.");
  Frame(2);
  UIManager::Instance().FinishWindow<DrillGroundWindow>();
  Frame(2);
  Tap("MessageBoxWindow/close");
  Frame(3);
  window = OpenDrillGround();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Card(*window, second));
  EXPECT_EQ(TopAgainstAfresh(DrillGroundOn("team1")), "");
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
}

}  // namespace
}  // namespace game
