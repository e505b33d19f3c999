#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "army/window/DrillGroundWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "common/text/Format.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailWindow.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapFavoriteManager.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/menu/WorldMapMenuOperation.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/ui/MonsterDetail.h"
#include "worldmap/ui/WorldMapSearchWindow.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class MapMenuJourney : public test::MapJourney {
 protected:
  // Army 1 marches on the tile with gold enough to finish it, and its speed-up window opens from the queue's row, as
  // a player opens it. Nothing when any step does not come.
  Ref<ArmySpeedUpWindow> SpeedUpAMarchTo(const WorldMapIndex& point) {
    server->RunCommand("set 10 5000");
    ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = point.x,
                                                 .Posy = point.y,
                                                 .SceneType = 13,
                                                 .ArmyId = 1,
                                                 .GotoType = static_cast<int>(GotoType::GotoAtt)});
    const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
    if (!RunUntil([&] { return !lines->datas.empty(); }, 5s)) return {};
    Tap("MainCityWindow/queuePanel/tabs/army");
    const std::string slot = "MainCityWindow/queuePanel/rows/21";
    if (!RunUntil([&] { return IsShown(slot + "/btn_speedUp"); }, 5s)) return {};
    Tap(slot + "/btn_speedUp");
    if (!RunUntil([&] { return IsShown("ArmySpeedUpWindow"); }, 5s)) return {};
    return UIManager::Instance().FindWindow<ArmySpeedUpWindow>();
  }

  static Ptr<SC_ViewMoveOne> RecordAt(const WorldMapIndex& tile) {
    return WorldMapStage::Instance()
        ->Manager()
        ->Data(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine)
        ->dynamicData;
  }

  static Ref<WorldMapMenuUI> Panel() { return WorldMapControl::Instance().MapMenuUI(); }
  /// No label that shows lies under the open menu's buttons and bubbles: they slide clear or draw nothing.
  static void ExpectLabelsClearOfTheMenu(std::string_view view) {
    List<Rect> menu;
    for (const Ref<Graphic>& part : Panel()->node->GetAllInChildren<Graphic>()) {
      if (part->Enabled() && part->node->ActiveInHierarchy() && part->node != Panel()->_menuBg)
        menu.push_back(CanvasSpace::ScreenRect(part->node));
    }
    ASSERT_FALSE(menu.empty()) << view;
    for (const Ref<Node>& label : WorldMapDynamicUI::Instance()->root->Children()) {
      if (!label->ActiveInHierarchy() || !label->Find("stack")->ActiveSelf()) continue;
      for (const Ref<Graphic>& part : label->GetAllInChildren<Graphic>()) {
        const Rect at = CanvasSpace::ScreenRect(part->node);
        for (const Rect& button : menu)
          EXPECT_FALSE(button.Overlaps(at)) << view << ": " << part->node->Path() << " at " << at.x << "," << at.y;
      }
    }
  }
  /// The first shown node of that name under `root`.
  static Ref<Node> ActiveNamed(const Ref<Node>& root, std::string_view name) {
    for (const Ref<Node>& child : root->Children()) {
      if (!child->ActiveInHierarchy()) continue;
      if (child->Name() == name) return child;
      if (const Ref<Node> found = ActiveNamed(child, name)) return found;
    }
    return {};
  }
};

TEST_F(MapMenuJourney, ATappedCampShowsItsRaidersAndALordsCityItsMenuThatASecondTapCloses) {
  ASSERT_TRUE(OntoTheMap());
  TapTile(Nearest(12, 1));
  ASSERT_TRUE(IsShown("MonsterDetail"));
  EXPECT_TRUE(Shows("First-defeat rewards"));
  EXPECT_TRUE(CanTap("MonsterDetail/buttons/attack/march"));
  // The band stands on the window's stage as a figure of its kind.
  const Ref<MonsterDetail> band = UIManager::Instance().FindWindow<MonsterDetail>();
  ASSERT_TRUE(band && band->define && !band->define->ModelName.empty());
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(band->ui.render->CurrGo()); }, 5s));
  EXPECT_TRUE(band->ui.render->node->ActiveInHierarchy());
  EXPECT_TRUE(band->ui.render->CurrGo()->Name().starts_with(band->define->ModelName));
  Picture("MonsterDetail");
  // A reply on the map's edge row or column is no find: the tip, and the details stay.
  server->Answer<CS_Search>(SC_Search{.X = 0, .Y = 40});
  Tap("MonsterDetail/buttons/attack/search");
  RunUntil([&] { return !server->Received<CS_Search>().empty(); }, 5s);
  Frame(5);
  EXPECT_TRUE(Shows("Nothing of that kind was found nearby."));
  EXPECT_TRUE(IsShown("MonsterDetail"));
  server->Restore<CS_Search>();
  Advance(3s);
  Tap("MonsterDetail/buttons/attack/search");
  RunUntil([&] { return server->Received<CS_Search>().size() == 2u; }, 5s);
  Frame(5);
  EXPECT_EQ(server->Received<CS_Search>().back()->Level, 1);
  EXPECT_FALSE(IsShown("MonsterDetail")) << "the search takes the map to the camp found";

  // A lord's city opens the menu of its operations over it; a second tap closes it.
  const WorldMapIndex lord = Nearest(10);
  TapTile(lord);
  ASSERT_TRUE(Panel() && Panel()->GetMenuState());
  EXPECT_TRUE(Shows(lord.ToPosString()));
  EXPECT_TRUE(Shows("Scout"));
  EXPECT_TRUE(Shows("Lord"));
  // Four buttons on an arc: the outer ones further out and higher, none lowered.
  const float shrink = std::pow(0.95f, 4.f), w = Panel()->width;
  for (int t = 0; t < 4; ++t) {
    const float x = (w * static_cast<float>(t) - w * 1.5f) * shrink;
    EXPECT_EQ(Panel()->menuItems[static_cast<size_t>(t)]->node->LocalPosition(), Vec3(x, std::abs(x / 3.2f) - 75, 0))
        << t;
  }
  EXPECT_FALSE(Panel()->menuItems[4]->node->ActiveSelf());
  for (int t = 0; t < 4; ++t) {
    const Ref<Image> icon = Panel()->menuItems[static_cast<size_t>(t)]->icon;
    EXPECT_EQ(icon->node->Size(), icon->NativeSize()) << "an icon at its picture's own size";
  }
  ExpectLabelsClearOfTheMenu("over a lord");
  Picture("SelectMenuOverALord");
  TapTile(lord);
  EXPECT_FALSE(Panel()->GetMenuState());
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());

  // A band above the levels beaten names the level to beat first, in the name its kind goes by on the map.
  TapTile(Nearest(12, 3));
  ASSERT_TRUE(IsShown("MonsterDetail"));
  const auto detail = UIManager::Instance().FindWindow<MonsterDetail>();
  ASSERT_TRUE(detail && detail->define);
  EXPECT_TRUE(Shows(fmt::format("Beat a level 1 {} first.", ToLanguage(detail->define->NameId)))) << AllTexts();
  // The details opened again stand this band on the stage, not an empty one.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(detail->ui.render->CurrGo()); }, 5s));
  EXPECT_TRUE(detail->ui.render->node->ActiveInHierarchy());
  EXPECT_TRUE(detail->ui.render->CurrGo()->Name().starts_with(detail->define->ModelName));
  EXPECT_TRUE(detail->ui.render->CurrGo()->ActiveInHierarchy());
  Picture("MonsterDetailAgain");
}

// The menu's share button posts the place to the guild's chat, after asking; without a guild it says what is missing.
TEST_F(MapMenuJourney, APlaceIsSharedWithTheGuildOnceThePlayerSaysYes) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex lord = Nearest(10);
  TapTile(lord);
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap(ActiveNamed(Panel()->node, "share"));
  Frame(2);
  EXPECT_TRUE(Shows("Join a guild to share a place with it."));
  EXPECT_FALSE(IsShown("MsgWindow"));
  // A bookmark's share says the same.
  const auto shareTheBookmark = [&] {
    GameDocument::Instance()->WorldMapFavoriteManager->ListData().clear();
    GameDocument::Instance()->WorldMapFavoriteManager->AddFavorite(*WorldMapStage::Instance()->Manager()->Data(
        lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine));
    UIManager::Instance().OpenWindowByStrAndParam("WorldMapFavoriteWindow", {}, kPopUp);
    Frame(3);
    Tap("WorldMapFavoriteWindow/share");
    Frame(2);
  };
  shareTheBookmark();
  EXPECT_TRUE(RunUntil([&] { return Shows("Join a guild to share a place with it."); }, 2s)) << AllTexts();
  EXPECT_FALSE(IsShown("MsgWindow"));
  UIManager::Instance().FindWindow("WorldMapFavoriteWindow")->FinishWindow();
  Frame(2);

  const auto founded = GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oakhold", "OAK", "Steady hands.");
  ASSERT_TRUE(RunUntil([&] { return !founded.IsPending(); }, 5s));
  ASSERT_TRUE(founded.Result());
  Advance(3s);
  if (!Panel()->GetMenuState()) TapTile(lord);
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap(ActiveNamed(Panel()->node, "share"));
  Frame(2);
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_TRUE(Shows("Share this place with your guild?"));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_PlayerChat>().empty(); }, 5s));
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Chanel, ChatChanel::GangChanel);
  EXPECT_NE(server->Received<CS_PlayerChat>().back()->Msg.find(fmt::format("{},{}", lord.x, lord.y)),
            std::string::npos);
  shareTheBookmark();
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_TRUE(Shows("Share this place with your guild?"));
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_TRUE(RunUntil([&] { return server->Received<CS_PlayerChat>().size() == 2; }, 5s));
}

// Wherever the tapped tile lies, at every screen shape, the menu slides into the area the HUD leaves free: each of its
// buttons can be tapped, and the camera does not move for it.
TEST_F(MapMenuJourney, EveryMenuButtonCanBeTappedNearEachEdgeAndCorner) {
  ASSERT_TRUE(OntoTheMap());
  for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(2400, 1080), Vec2Int(1024, 768)}) {
    Screen::SetSize(size.x, size.y);
    Frame(3);
    const Vec2 screen = Screen::Size();
    int opened = 0;
    for (const float u : {0.03f, 0.25f, 0.5f, 0.75f, 0.97f}) {
      for (const float v : {0.03f, 0.25f, 0.5f, 0.75f, 0.97f}) {
        if (u == 0.5f && v == 0.5f) continue;
        // By an edge, a corner or between the HUD's controls.
        const Vec2 point(screen.x * u, screen.y * v);
        WorldMapControl::Instance().SetOldSelectItem({});
        Frame(2);
        // Where a control stands there is no tile to tap; the catcher that hands drags to the map spans the screen.
        if (const PointerHit hit = Pointers::Raycast(point);
            hit.isInterface && hit.node && CanvasSpace::ScreenRect(hit.node).width < screen.x - 1)
          continue;
        const Vec3 camera = Lens()->node->Position();
        Tap(point);
        Advance(1s);
        Frame(3);
        // A camp or a boss opens its own window instead.
        bool window = false;
        for (const std::string_view other : {"MonsterDetail", "BossgardInfoWindow", "OfficialPartyWindow"}) {
          if (!IsShown(other)) continue;
          window = true;
          Tap(fmt::format("{}/mainRoot/header/close", other));
          Frame(5);
          ASSERT_FALSE(IsShown(other)) << other;
        }
        if (window) continue;
        if (!Panel()->GetMenuState()) continue;
        ++opened;
        const std::string where = fmt::format("{}x{} at ({}, {})", size.x, size.y, point.x, point.y);
        EXPECT_EQ(Lens()->node->Position(), camera) << where;
        for (const Ref<Node>& part : Panel()->node->Children()) {
          for (const std::string_view name : {"share", "favourite"}) {
            if (part->Name() == name && part->ActiveSelf())
              EXPECT_TRUE(CanTap(part)) << where << " " << WhyNotTappable(part);
          }
        }
        for (const Ref<WorldMapMenuItem>& slot : Panel()->menuItems) {
          if (!slot->node->ActiveSelf()) continue;
          const Ref<Node> button = slot->node->Find("button");
          EXPECT_TRUE(CanTap(button)) << where << " " << slot->node->Name() << ": " << WhyNotTappable(button);
        }
        if (u == 0.5f && v == 0.03f) Picture(fmt::format("SelectMenuByTheBottomBar{}x{}", size.x, size.y));
        if (u == 0.25f && v == 0.75f) Picture(fmt::format("SelectMenuByTheLeftColumn{}x{}", size.x, size.y));
      }
    }
    EXPECT_GE(opened, 4) << size.x << "x" << size.y;
  }
}

// The map's menus and its search read the tables of the start that shows them: three starts of the client in one
// process, each onto the map, each with a camp's details, a lord's menu and the search's tabs.
TEST_F(MapMenuJourney, EachOfThreeStartsInOneProcessReadsTheMapsTablesAgain) {
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(fmt::format("start {}", start));
    if (start == 1) {
      ASSERT_TRUE(OntoTheMap());
    } else {
      StartAgain();
      ASSERT_TRUE(RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 20s)) << AllTexts();
      Tap("MsgWindow/ConfirmBtn");
      ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow") && CanTap("ServerWindow/startBtn"); }, 10s))
          << AllTexts();
      Tap("ServerWindow/startBtn");
      ASSERT_TRUE(RunUntil([&] { return InTheCity(); }, 20s)) << AllTexts();
      DismissUnlockNotices();
      ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/world/button/icon"); }, 10s)) << AllTexts();
      Tap("MainCityWindow/world/button/icon");
      ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s))
          << AllTexts();
      Advance(2s);
    }
    TapTile(Nearest(12, 1));
    ASSERT_TRUE(IsShown("MonsterDetail"));
    EXPECT_TRUE(Shows("First-defeat rewards"));
    UIManager::Instance().FinishWindow<MonsterDetail>();
    Frame(3);
    const WorldMapIndex lord = Nearest(10, 0, 0);
    TapTile(lord);
    ASSERT_TRUE(Panel()->GetMenuState());
    EXPECT_TRUE(IsShown("SelectMenu(Clone)/slot1/button"));
    TapTile(lord);  // a second tap closes it
    Tap("WorldMapUIWindow/tools/search/icon");
    ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
    Tap("WorldMapSearchWindow/tabs/cities");
    Frame(2);
    EXPECT_TRUE(CanTap("WorldMapSearchWindow/search"));
    UIManager::Instance().FinishWindow<WorldMapSearchWindow>();
    Frame(3);
  }
}

TEST_F(MapMenuJourney, ALordsCardAndAScoutingPartyThatIsSpedUpAndCalledBack) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 13:5000,12:5000,2002002:3");
  const WorldMapIndex lord = Nearest(10, 0, 0);
  const Ptr<SC_ViewMoveOne> record = RecordAt(lord);

  // While a lord is shielded scouting stops at the tip, and nothing is asked.
  SC_ViewMoveOne shielded = *record;
  shielded.ProState = 1;
  WorldMapControl::Instance().GotoTarget(lord.x, lord.y);
  Advance(1s);
  server->Push(shielded);
  Frame(3);
  TapTile(lord);
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap("SelectMenu(Clone)/slot1/button");
  Frame(5);
  EXPECT_TRUE(server->Received<CS_SpyOn>().empty());
  EXPECT_TRUE(Shows("That lord is under protection and cannot be targeted."));
  // A change pushed for the selected tile closes its menu.
  server->Push(*record);
  Frame(3);
  EXPECT_FALSE(Panel()->GetMenuState());
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());

  TapTile(lord);
  ASSERT_TRUE(Panel()->GetMenuState());

  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("WorldMapPlayerInfoWindow"); }, 5s);
  EXPECT_EQ(server->Received<CS_CheckPlayerInfo>().back()->Id, record->Id);
  EXPECT_TRUE(Shows(record->Name));
  Picture("WorldMapPlayerInfoWindow");
  Tap("WorldMapPlayerInfoWindow/block");
  Frame(5);
  EXPECT_TRUE(Shows("Unblock"));
  Tap("WorldMapPlayerInfoWindow/close");
  Frame(3);

  // The card leaves the menu open for the next operation.
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("WorldMapScoutWindow"); }, 5s);
  EXPECT_TRUE(TextOf("WorldMapScoutWindow/costs/food/amount").starts_with("500/"));
  Picture("WorldMapScoutWindow");
  // A refused ride leaves the window up for another try.
  server->Refuse<CS_SpyOnEnter>();
  Tap("WorldMapScoutWindow/confirm");
  Frame(5);
  ASSERT_EQ(server->Received<CS_SpyOnEnter>().size(), 1u);
  EXPECT_TRUE(IsShown("WorldMapScoutWindow"));
  server->Restore<CS_SpyOnEnter>();
  Advance(3s);
  Tap("WorldMapScoutWindow/confirm");
  RunUntil([&] { return !IsShown("WorldMapScoutWindow"); }, 5s);
  EXPECT_TRUE(Shows("Your scouts are on their way."));

  // The party rides out on a line of its own; its figure opens the march's menu.
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  RunUntil([&] { return !lines->datas.empty(); }, 5s);
  const Ref<ArmyItinerary> line = lines->Lines().front();
  // Most of the way out, so that the way home is long enough to hurry.
  Advance(20s);
  Tap(Vec2(Lens()->WorldToScreenPoint(line->FigurePosition())));
  Frame(3);
  ASSERT_TRUE(Panel()->GetMenuState());
  EXPECT_TRUE(Shows(Own().Name));
  ExpectLabelsClearOfTheMenu("over a march");
  Picture("SelectMenuOverAMarch");

  // Called back, the party turns home from where it got to.
  Tap("SelectMenu(Clone)/slot1/button");
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s);
  Frame(3);
  EXPECT_EQ(lines->datas.front()->State, static_cast<int>(ArmyState::GoBack));

  // On its way home a banner hurries it in: the window closes as the march ends, and its line goes.
  Frame(3);
  Tap(Vec2(Lens()->WorldToScreenPoint(line->FigurePosition())));
  Frame(3);
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  ASSERT_TRUE(IsShown("ArmySpeedUpWindow"));
  EXPECT_TRUE(Shows("Returning"));
  Picture("ArmySpeedUpWindow");
  // Refused, the banner is kept, the window stays and says so.
  server->Refuse<CS_ArmySpeedUp>();
  Tap(ActiveNamed(Find("ArmySpeedUpWindow"), "use"));
  RunUntil([&] { return !server->Received<CS_ArmySpeedUp>().empty(); }, 5s);
  Frame(3);
  EXPECT_TRUE(Shows("The march could not be sped up."));
  EXPECT_TRUE(IsShown("ArmySpeedUpWindow"));
  EXPECT_EQ(server->CurrentPlayer().Count(2002002), 3);
  server->Restore<CS_ArmySpeedUp>();
  Advance(1s);
  Tap(ActiveNamed(Find("ArmySpeedUpWindow"), "use"));
  RunUntil([&] { return server->Received<CS_ArmySpeedUp>().size() == 2u; }, 5s);
  EXPECT_EQ(server->Received<CS_ArmySpeedUp>().back()->ItemId, 2002002);
  RunUntil([&] { return !IsShown("ArmySpeedUpWindow") && lines->datas.empty(); }, 5s);
}

// With its tile or march gone, as after a reload, an operation has nothing to act on: it sends and opens nothing and
// logs no error. The land's description, entering the own city or the ruins, the city's looks and its signature need
// no target.
TEST_F(MapMenuJourney, AnOperationWhoseTileOrMarchHasGoneSendsAndOpensNothing) {
  ASSERT_TRUE(OntoTheMap());
  WorldMapControl::Instance().SetOldSelectItem({});
  ASSERT_FALSE(WorldMapControl::Instance().SelectArmy);
  WorldMapMenuOperation& operations = WorldMapMenuOperation::Instance();
  const std::set<int> kNeedNoTarget{3, 13, 23, 25, 26, 27};
  const int windows = UIManager::Instance().WindowCount();
  const auto sent = [&] {
    return server->Received<CS_GotoBattle>().size() + server->Received<CS_SpyOn>().size() +
           server->Received<CS_ArmyRecall>().size() + server->Received<CS_CheckPlayerInfo>().size() +
           server->Received<CS_ArmySpeedUp>().size();
  };
  const size_t before = sent();
  for (int operation = 0; operation < WorldMapMenuOperation::kOperationCount; ++operation) {
    if (kNeedNoTarget.contains(operation)) continue;
    (operations.*operations.dicOperation[static_cast<size_t>(operation)])();
    Frame(3);
    EXPECT_EQ(UIManager::Instance().WindowCount(), windows) << "operation " << operation;
    EXPECT_EQ(sent(), before) << "operation " << operation;
  }
  EXPECT_TRUE(IsShown("WorldMapUIWindow"));
}

// The menu open over the lord's own city offers that city's operations; when the city moves away, the old place holds
// nothing of his, and the menu closes with it instead of offering them over open land.
TEST_F(MapMenuJourney, TheMenuOverTheLordsCityClosesWhenTheCityMovesAway) {
  ASSERT_TRUE(OntoTheMap());
  sandbox::Player& me = server->CurrentPlayer();
  const WorldMapIndex home(me.Data().X, me.Data().Y, false);
  TapTile(home);
  ASSERT_TRUE(Panel() && Panel()->GetMenuState());
  ASSERT_TRUE(RecordAt(home) && RecordAt(home)->Id == me.Data().Id);
  Picture("MenuOverTheLordsCity");
  // A view read again with the city where it stood changes nothing under the menu.
  const Ptr<SC_ViewMoveOne> read = RecordAt(home);
  WorldMapManager::SendView()(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = home.x, .Posy = home.y});
  ASSERT_TRUE(RunUntil([&] { return RecordAt(home) && RecordAt(home) != read; }, 5s)) << "the view came again";
  Frame(3);
  EXPECT_TRUE(Panel()->GetMenuState()) << "the same city in a view read again keeps its menu";

  server->RunCommand("grant 10:100000");
  const std::pair<int, int> to = test::OpenPlaceForACity(home.x, home.y);
  ASSERT_GE(to.first, 0);
  const Task<> moving = WorldMapControl::Instance().SendMigrate(to);
  ASSERT_TRUE(RunUntil([&] { return std::pair(me.Data().X, me.Data().Y) == to || !moving.IsPending(); }, 5s));
  ASSERT_EQ(std::pair(me.Data().X, me.Data().Y), to) << "the server took the city's move";
  ASSERT_TRUE(RunUntil([&] { return !RecordAt(home) || RecordAt(home)->Id != me.Data().Id; }, 5s))
      << "the old place no longer shows the city";
  Frame(2);
  EXPECT_FALSE(Panel()->GetMenuState()) << "no city's menu over the place it left";
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());
  Picture("TheLordsCityMovedFromUnderTheMenu");
}

// Defending a fortress marches to the tile as it was when the garrison came: the object may leave it meanwhile.
TEST_F(MapMenuJourney, AGarrisonsJoinMarchesToTheTileAsItWasWhenTheGarrisonCame) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex lord = Nearest(10);
  TapTile(lord);
  ASSERT_TRUE(Panel() && Panel()->GetMenuState());
  const SC_ViewMoveOne record = *RecordAt(lord);
  WorldMapMenuOperation& operations = WorldMapMenuOperation::Instance();
  (operations.*operations.dicOperation[24])();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangFlagTeamWindow"); }, 5s));
  Frame(3);
  WorldMapStage::Instance()
      ->Manager()
      ->Data(lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine)
      ->ClearDynamicData();
  Tap("GangFlagTeamWindow/mainRoot/footer/join");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s));
  const CS_GotoBattle& sent = *server->Received<CS_GotoBattle>().back();
  EXPECT_EQ(sent.Posx, lord.x);
  EXPECT_EQ(sent.Posy, lord.y);
  EXPECT_EQ(sent.SceneType, record.SceneTypeSub);
  EXPECT_EQ(sent.Id, record.Id);
  EXPECT_EQ(sent.GotoType, static_cast<int32_t>(GotoType::GotoDef));
}

// Beyond the playable square the painted ground takes no tap and opens no menu; the tile inside the edge does.
TEST_F(MapMenuJourney, TheGroundBeyondTheBorderTakesNoTap) {
  ASSERT_TRUE(OntoTheMap());
  WorldMapControl::Instance().GotoTarget(2, 2);
  Frame(3);
  const int edge = WorldMapTool::mapConfine;
  const auto tapView = [&](int x, int y) {
    const Ref<WorldMapItem> view = WorldMapStage::Instance()->ViewAt(x, y);
    ASSERT_TRUE(view && view->data && view->data->staticData);
    Tap(Vec2(Lens()->WorldToScreenPoint(view->node->Position())));
    Frame(3);
  };
  // Just beyond the border, below and left of the middle of the view, where the HUD leaves the map open at every
  // screen shape (straight left of the middle it stands under the left rail).
  ASSERT_LT(WorldMapStage::Instance()->ViewAt(edge - 1, edge + 2)->data->staticData->logicState, 0);
  tapView(edge - 1, edge + 2);
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());
  EXPECT_FALSE(Panel() && Panel()->GetMenuState());
  tapView(edge + 2, edge + 2);
  EXPECT_TRUE(WorldMapControl::Instance().OldSelectItem());
}

TEST_F(MapMenuJourney, ARecallAskedBeforeTheLinesChangeCallsBackTheMarchTapped) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = Nearest(12);
  server->RunCommand(fmt::format("march {} {} 1", camp.x, camp.y));
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  RunUntil([&] { return !lines->datas.empty(); }, 5s);
  Advance(3s);
  const Ref<ArmyItinerary> line = lines->Lines().front();
  Tap(Vec2(Lens()->WorldToScreenPoint(line->FigurePosition())));
  Frame(3);
  ASSERT_TRUE(Panel()->GetMenuState());
  Tap("SelectMenu(Clone)/slot1/button");
  ASSERT_TRUE(IsShown("MsgWindow"));

  // While the question is open the view's marches change, and the pooled line now shows a stranger's.
  SC_PushArmy others;
  others.Armys = {New<SC_PushArmyOne>(
      SC_PushArmyOne{.ArmyId = 9, .RoleId = 42, .Endx = camp.x, .Endy = camp.y, .AllTime = 60000, .State = 1})};
  server->Push(others);
  Frame(3);
  ASSERT_EQ(line->armyData->ArmyId, 9);
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_ArmyRecall>().back()->ArmyId, 1);
}

TEST_F(MapMenuJourney, AMenuLiftedOffTheBarsBelowKeepsItsFiguresOnItsButtonsAndOffTheCity) {
  ASSERT_TRUE(OntoTheMap());
  const auto onScreen = [](const WorldMapIndex& tile) {
    const Ref<WorldMapItem> view =
        WorldMapStage::Instance()->ViewAt(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
    return view ? Vec2(Lens()->WorldToScreenPoint(view->node->Position())) : Vec2(-1);
  };
  const auto positionLine = [this] { return CanvasSpace::ScreenRect(Find("SelectMenu(Clone)/position")); };
  // In the middle of the view the menu stands as it is drawn: its figures so far above the point.
  const WorldMapIndex point = Nearest(13);
  TapTile(point);
  ASSERT_TRUE(Panel()->GetMenuState());
  const float drawnAbove = positionLine().y - onScreen(point).y;
  Tap(onScreen(point));
  Frame(3);
  ASSERT_FALSE(Panel()->GetMenuState());

  // Dragged down to the bars at the foot of the screen, its buttons are lifted over it.
  // Just clear of them, in the middle of the screen's width.
  Vec2 low(Screen::Width() / 2.f, Screen::Height() / 2.f);
  for (; low.y > 0; low.y -= 4) {
    const PointerHit hit = Pointers::Raycast(low);
    if (hit.isInterface && CanvasSpace::ScreenRect(hit.node).width < Screen::Width() - 1) break;
  }
  low.y += 20;
  Drag(onScreen(point), low - onScreen(point));
  Advance(2s);
  const Vec2 tile = onScreen(point);
  Tap(tile);
  Frame(3);
  ASSERT_TRUE(Panel()->GetMenuState());
  float buttonsTop = -INFINITY;
  for (const Ref<WorldMapMenuItem>& slot : Panel()->menuItems) {
    if (slot->node->ActiveSelf()) buttonsTop = std::max(buttonsTop, CanvasSpace::ScreenRect(slot->node).Max().y);
  }
  ASSERT_GT(buttonsTop, tile.y) << "the buttons were lifted over the point";
  // The figures sit where they are drawn or on the lifted buttons, not as high again over the tiles beyond.
  const Rect position = positionLine();
  const Rect resource = CanvasSpace::ScreenRect(Find("SelectMenu(Clone)/resource"));
  EXPECT_LT(position.y - tile.y, std::max(drawnAbove, buttonsTop - tile.y + position.height / 2));
  EXPECT_GT(resource.y, position.Max().y - 1) << "what the point holds stands above its position";
  // The share and favourite buttons stand beside the figures, on no lord's city.
  const Ref<WorldMapItem> city =
      WorldMapStage::Instance()->ViewAt(Own().X + WorldMapTool::mapConfine, Own().Y + WorldMapTool::mapConfine);
  ASSERT_TRUE(city);
  const Vec2 cityAt(Lens()->WorldToScreenPoint(city->node->Position() + Vec3(1, 0, 0)));
  for (const std::string_view button : {"share", "favourite"}) {
    const Rect at = CanvasSpace::ScreenRect(Find(fmt::format("SelectMenu(Clone)/{}", button)));
    EXPECT_FALSE(at.Contains(cityAt)) << button;
    EXPECT_LT(std::abs(at.Center().y - position.Center().y), 1.f) << button;
  }
  Picture("MapMenuLifted");
}

TEST_F(MapMenuJourney, AnArmyGatheringCountsUpItsLoadAndIsCalledHome) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex point = Nearest(13);
  server->RunCommand(fmt::format("march {} {} 1", point.x, point.y));  // the first team, with its hero and soldiers
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  RunUntil([&] { return !lines->datas.empty(); }, 5s);
  // The army's queue row says where it is in its work: on its way, then at work with a recall in place of a speed-up.
  Tap("MainCityWindow/queuePanel/tabs/army");
  const std::string slot = "MainCityWindow/queuePanel/rows/21";
  ASSERT_TRUE(RunUntil([&] { return IsShown(slot + "/workTxt"); }, 5s));
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Going to gather");
  EXPECT_EQ(TextOf(slot + "/btn_speedUp"), "Speed up");
  // Out at its pace; once there the line hides and the point shows the player's army at work.
  RunUntil([&] { return RecordAt(point)->Gather && RecordAt(point)->Gather->ArmyId == 1; }, 120s);
  EXPECT_FALSE(lines->Lines().front()->node->ActiveSelf());
  Frame(3);
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Gathering");
  EXPECT_TRUE(IsShown(slot + "/btn_zhaohui")) << AllTexts();
  Picture("GatheringQueueRow");
  Tap("MainCityWindow/queuePanel/tabs/open");

  TapTile(point);
  ASSERT_TRUE(Panel()->GetMenuState());
  EXPECT_TRUE(Shows("Recall"));
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("GatherDetail"); }, 5s);
  const auto count = [&](std::string_view path) { return std::stoi(TextOf(path)); };
  const int before = count("GatherDetail/current"), reserves = count("GatherDetail/reserves/value");
  Advance(10s);
  const int after = count("GatherDetail/current");
  EXPECT_GT(after, before) << "the load rises as the army works";
  EXPECT_EQ(count("GatherDetail/reserves/value") + after, reserves + before) << "and comes off the reserves";
  // At the speed that the window shows: so much an hour.
  const std::string speed = TextOf("GatherDetail/speed/value");
  ASSERT_TRUE(speed.ends_with("/hour")) << speed;
  EXPECT_NEAR(after - before, std::stoi(speed) * 10 / 3600.0, 2) << speed;
  Picture("GatherDetail");
  Tap("GatherDetail/recall");
  RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_ArmyRecall>().back()->ArmyId, 1);
  EXPECT_FALSE(IsShown("GatherDetail"));
  RunUntil([&] { return lines->datas.front()->State == static_cast<int>(ArmyState::GoBack); }, 5s);

  // Home with its load: the report names the point that was gathered at, not the city, and the soldiers that went.
  ASSERT_TRUE(RunUntil([&] { return lines->datas.empty(); }, 180s));
  const auto team =
      server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll.Find([](const auto& army) { return army->TeamId == 1; });
  ASSERT_TRUE(team && !team->ArmyInfo.empty());
  WorldMapControl::Instance().MapManager()->GotoTargetPosition(point.x + 6, point.y + 6);
  Frame(3);
  Tap("MainCityWindow/LeftObg/mail/button/icon");
  Frame(3);
  Tap(fmt::format("MailWindow/tabs/tab{}", static_cast<int>(ClientMailType::REPORT)));
  Frame(2);
  const auto mail = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(mail);
  const auto row = std::ranges::find_if(mail->loopList->items, [](const auto& item) {
    return item && item->node->ActiveInHierarchy() && item->title->Value() == "Gathering done";
  });
  ASSERT_NE(row, mail->loopList->items.end());
  Tap((*row)->openBtn->node);  // the newest comes first
  Frame(3);
  const std::string report = "MailWindow/page/box/reading/views/CollectWindow/body/content";
  EXPECT_EQ(TextOf(report + "/point/position/cord"), fmt::format("({} , {})", point.x, point.y));
  EXPECT_EQ(TextOf(report + "/army/groups/group(Clone)/count"), std::to_string(team->ArmyInfo[0]->SoldNum));
  Picture("GatheringDoneReport");

  // Its place takes the player there: the windows close down to the map's own, centred on the point.
  const std::string there = WorldMapIndex::ToPosString(point.x, point.y);
  EXPECT_NE(WorldMapUIWindow::Instance()->_position->Value(), there);
  Tap(report + "/point/position");
  Frame(5);
  EXPECT_FALSE(IsShown("MailWindow"));
  EXPECT_EQ(WorldMapUIWindow::Instance()->_position->Value(), there);
}

// Finishing a march with gold: the speed-up window's price falls with the time left, and the tap takes what its gold
// row said at that moment.
// An iron mine is gathered from the office of Reeve on. Below it, the mine's Gather says which office it asks for and
// sends nothing; a Reeve's Gather opens the march window, whose march goes to the mine.
TEST_F(MapMenuJourney, AnIronMinesGatherNamesTheOfficeItNeedsAndOpensTheMarchWindowForAReeve) {
  constexpr int32_t kIronMine = 1304;  // needs office 2, the Reeve
  ASSERT_TRUE(OntoTheMap());
  WorldMapIndex mine(-1, -1, false);
  int nearest = 1 << 20;
  const WorldMapManager& map = *WorldMapStage::Instance()->Manager();
  for (int x = Own().X - 14; x <= Own().X + 14; ++x) {
    for (int y = Own().Y - 14; y <= Own().Y + 14; ++y) {
      const Ptr<MapItemData> tile = map.Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
      const int distance = std::abs(x - Own().X) + std::abs(y - Own().Y);
      if (tile && tile->dynamicData && tile->dynamicData->ModelId == kIronMine && distance < nearest) {
        nearest = distance;
        mine = WorldMapIndex(x, y, false);
      }
    }
  }
  ASSERT_GE(mine.x, 0) << "an iron mine in view of the city";
  ASSERT_LT(Own().Guanzhi, 2);
  const auto gather = [&] {
    TapTile(mine);
    EXPECT_TRUE(RunUntil([] { return Panel()->GetMenuState(); }, 5s));
    Ref<Node> button;
    for (const Ref<WorldMapMenuItem>& item : Panel()->menuItems) {
      if (item && item->node->ActiveInHierarchy() && item->name->Value() == "Gather") button = item->button->node;
    }
    EXPECT_TRUE(button) << "the mine's menu offers Gather";
    if (!button) return;
    Advance(1s);  // as a player reads the menu: the second menu opens where Gather was pressed before
    EXPECT_TRUE(CanTap(button)) << WhyNotTappable(button);
    Tap(button);
    Frame(3);
  };

  gather();
  EXPECT_TRUE(Shows("Your office must be Reeve to gather here.")) << AllTexts();
  EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  Picture("IronMineAsksForAReeve");
  Advance(3s);  // the tip goes
  EXPECT_TRUE(server->Received<CS_GotoBattle>().empty());

  server->RunCommand("rank 2");
  ASSERT_TRUE(RunUntil([] { return Own().Guanzhi == 2; }, 5s));
  WorldMapControl::Instance().SetOldSelectItem({});
  Frame(3);
  gather();
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Picture("IronMineMarchWindow");
  Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s));
  const Ptr<CS_GotoBattle> march = server->Received<CS_GotoBattle>().back();
  EXPECT_EQ(std::pair(march->Posx, march->Posy), std::pair(mine.x, mine.y));
  EXPECT_EQ(march->GotoType, static_cast<int32_t>(GotoType::GotoAtt));
}

TEST_F(MapMenuJourney, AMarchFinishedWithGoldTakesThePriceOnItsButton) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex point = Nearest(13);
  const Ref<ArmySpeedUpWindow> window = SpeedUpAMarchTo(point);
  ASSERT_TRUE(window);
  const auto row = [&] {
    return std::stoll(window->node->FindDeep("SpeedUpOption10")->FindDeep("speedUpGold")->Get<Text>()->Value());
  };
  const int64_t first = row();
  Advance(3s);
  const int64_t shown = row();
  EXPECT_LT(shown, first);
  EXPECT_EQ(shown, std::stoll(window->speedUpCostNum->Value()));
  Picture("ArmySpeedUpWindowGold");
  const int64_t before = server->CurrentPlayer().Count(10);
  Tap(window->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_ArmySpeedUp>().empty(); }, 5s));
  Frame(3);
  EXPECT_EQ(server->Received<CS_ArmySpeedUp>().back()->ItemId, 10);
  EXPECT_EQ(before - server->CurrentPlayer().Count(10), shown);
  EXPECT_TRUE(RunUntil([&] { return RecordAt(point)->Gather && RecordAt(point)->Gather->ArmyId == 1; }, 5s))
      << "the army is there at once";
}

// Near its end a march takes no speed-up: the window offers none (every way of spending greys and takes no tap),
// nothing is sent or spent, and it closes as the march arrives.
TEST_F(MapMenuJourney, AMarchTooNearItsEndToSpeedUpOffersNothingAndTheWindowClosesAsItArrives) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex point = Nearest(13);
  const Ref<ArmySpeedUpWindow> window = SpeedUpAMarchTo(point);
  ASSERT_TRUE(window);
  const auto offers = [&] {
    List<Ref<Button>> shown;
    for (const Ref<Button>& button : window->uGUIListView->node->GetAllInChildren<Button>()) {
      if (button->node->ActiveInHierarchy() && button->node->Path().contains("/actions/")) shown.push_back(button);
    }
    return shown;
  };
  List<Ref<Button>> live;
  for (const Ref<Button>& button : offers()) {
    if (CanTap(button->node)) live.push_back(button);
  }
  ASSERT_GE(live.size(), 2u) << "gold and an item in view";
  const int left = window->speedUpMenu->RemainingTime();
  ASSERT_GT(left, ArmySpeedUpMenu::kLeastSeconds + 2);
  Advance(std::chrono::seconds(left - ArmySpeedUpMenu::kLeastSeconds + 4));
  Frame(3);
  ASSERT_TRUE(IsShown("ArmySpeedUpWindow"));
  ASSERT_LT(window->speedUpMenu->RemainingTime(), ArmySpeedUpMenu::kLeastSeconds);
  Picture("ArmySpeedUpWindowTooLate");
  const int64_t gold = server->CurrentPlayer().Count(10), items = server->CurrentPlayer().Count(2002002);
  for (const Ref<Button>& button : live) {
    EXPECT_FALSE(CanTap(button->node)) << button->node->Path() << " offered at " << window->speedUpMenu->RemainingTime()
                                       << " s";
  }
  EXPECT_TRUE(server->Received<CS_ArmySpeedUp>().empty());
  EXPECT_TRUE(RunUntil([&] { return !IsShown("ArmySpeedUpWindow"); }, 10s)) << "it closes as the march arrives";
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold);
  EXPECT_EQ(server->CurrentPlayer().Count(2002002), items);
  EXPECT_TRUE(server->Received<CS_ArmySpeedUp>().empty());
}

TEST_F(MapMenuJourney, TheRecallWindowAsksForAHornAndGreysOutWithoutOne) {
  ASSERT_TRUE(OntoTheMap());
  const auto window = UIManager::Instance().OpenWindowReturnWin<WorldMapRecallWindow>(kPopUp);
  ASSERT_TRUE(window);
  window->Show(3);
  Frame(3);
  EXPECT_TRUE(Shows("Owned: 2")) << "a new lord has two horns";
  Picture("WorldMapRecallWindow");
  Tap("WorldMapRecallWindow/confirm");
  RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_ArmyRecall>().back()->ArmyId, 3);
  EXPECT_FALSE(IsShown("WorldMapRecallWindow"));

  server->RunCommand("set 2002001 0");
  Frame(3);
  const auto empty = UIManager::Instance().OpenWindowReturnWin<WorldMapRecallWindow>(kPopUp);
  empty->Show(3);
  Frame(3);
  EXPECT_TRUE(Shows("Owned: 0"));
  EXPECT_FALSE(CanTap("WorldMapRecallWindow/confirm"));
}

// What a player taps is what is drawn there: a label names its object whatever tile lies under it, an object larger
// than a city is tapped on any of its tiles, and while a menu is open the way home keeps out of its way.
TEST_F(MapMenuJourney, ALabelOrAnyTileOfABossSelectsItsObjectAndAnOpenMenuPutsTheWayHomeAway) {
  ASSERT_TRUE(OntoTheMap());
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  // A point of a monster's label over a tile that is not the monster's.
  const WorldMapIndex camp = Nearest(12, 1);
  WorldMapControl::Instance().GotoTarget(camp.x, camp.y);
  Frame(3);
  const Ref<WorldMapItem> monster = stage->ViewAt(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(monster && monster->itemUI);
  const Rect label = monster->itemUI->ScreenRect();
  std::optional<Vec2> beside;
  for (float u = 0.05f; u < 1 && !beside; u += 0.05f) {
    for (float v = 0.1f; v < 1 && !beside; v += 0.2f) {
      const Vec2 at(label.x + label.width * u, label.y + label.height * v);
      const Ref<WorldMapItem> tile = stage->TileViewAt(stage->GroundPoint(at));
      if (tile && tile->data && stage->ObjectViewAt(tile->data->Index().x, tile->data->Index().y) != monster)
        beside = at;
    }
  }
  ASSERT_TRUE(beside) << "the label lies wholly over its own tile";
  ASSERT_EQ(WhyNotTappable(*beside), "");
  Tap(*beside);
  Frame(3);
  EXPECT_EQ(WorldMapControl::Instance().OldSelectItem(), monster);
  EXPECT_TRUE(IsShown("MonsterDetail")) << "the label's monster, not the land under it";
  Tap("MonsterDetail/mainRoot/header/close");
  Frame(3);

  // A world boss covers three tiles a side: its far corner is the boss too.
  const WorldMapIndex boss = Nearest(19, 0, -1, 15);
  ASSERT_GE(boss.x, 0);
  TapTile(WorldMapIndex(boss.x + 2, boss.y + 2, false));
  EXPECT_TRUE(RunUntil([&] { return IsShown("BossgardInfoWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_BossInfo>().size(), 1u);
  Tap("BossgardInfoWindow/mainRoot/header/close");
  Frame(3);

  // Far from home the way back shows, but not over an open menu.
  const Ref<WorldMapRangeUI> range = WorldMapUIWindow::Instance()->RangeUI();
  WorldMapControl::Instance().GotoTarget(Own().X + 12, Own().Y);
  Frame(3);
  std::optional<WorldMapIndex> open;
  for (int dx = 0; dx < 6 && !open; ++dx) {
    for (int dy = -3; dy <= 3 && !open; ++dy) {
      const int x = Own().X + 12 + dx + WorldMapTool::mapConfine, y = Own().Y + dy + WorldMapTool::mapConfine;
      const Ref<WorldMapItem> tile = stage->ObjectViewAt(x, y);
      if (tile && tile == stage->ViewAt(x, y) && tile->data && !tile->data->dynamicData)
        open = WorldMapIndex(x - WorldMapTool::mapConfine, y - WorldMapTool::mapConfine, false);
    }
  }
  ASSERT_TRUE(open);
  TapTile(*open);
  ASSERT_TRUE(Panel()->GetMenuState());
  EXPECT_FALSE(range->node->ActiveInHierarchy()) << "the way home stands over the menu";
  Picture("SelectMenuFarFromHome");
  TapTile(*open);
  ASSERT_FALSE(Panel()->GetMenuState());
  EXPECT_TRUE(range->node->ActiveInHierarchy());
}

// The second tap of a double tap that closes a dialog lands where its button was: on the map, which it leaves alone for
// that moment, as a button that came there would wait; a tap a moment later opens the tile's menu as ever.
TEST_F(MapMenuJourney, ADoubleTapThatClosesADialogLeavesTheMapBelowIt) {
  Screen::SetSize(1024, 768);  // where the notice's button stands over open ground, not over the map's own buttons
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 17:300");
  ASSERT_TRUE(RunUntil([&] { return IsShown("PlayerLevelUpWindow/ok"); }, 5s));
  Advance(2s);
  const Vec2 spot = CenterOf("PlayerLevelUpWindow/ok");
  QuickTaps("PlayerLevelUpWindow/ok", {70ms});
  Frame(5);
  EXPECT_FALSE(IsShown("PlayerLevelUpWindow"));
  EXPECT_FALSE(Panel()->GetMenuState());
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());

  Advance(1s);
  Tap(spot);
  Frame(5);
  EXPECT_TRUE(Panel()->GetMenuState());
}

}  // namespace
}  // namespace game
