#include <gtest/gtest.h>

#include <algorithm>

#include "config/worldmap/CityPlacement.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Gate.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/tips/TipsMsg.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapFavoriteManager.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/Migrate.h"
#include "worldmap/ui/MiniMapWindow.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class MapActionsJourney : public test::MapJourney {
 protected:
  static WorldMapManager& Map() { return *WorldMapStage::Instance()->Manager(); }
  static bool Free(int x, int y) {
    return Map().CheckDataLogic({x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine});
  }
  /// The button of the menu's slot that reads `label`.
  Ref<Node> MenuButton(std::string_view label) {
    const Ref<WorldMapMenuUI> panel = WorldMapControl::Instance().MapMenuUI();
    for (const Ref<Text>& text : panel->node->GetAllInChildren<Text>()) {
      if (text->node->ActiveInHierarchy() && text->Value() == label) return text->node->Parent()->Find("button");
    }
    return {};
  }
  /// The view brought to (`fx`, `fy`), and the first lord's city within six tiles of it; (-1, -1) when none stands
  /// there.
  WorldMapIndex LordCityNear(int fx, int fy) {
    WorldMapControl::Instance().GotoTarget(fx, fy);
    Frame(10);
    for (int x = fx - 6; x <= fx + 6; ++x) {
      for (int y = fy - 6; y <= fy + 6; ++y) {
        const Ptr<MapItemData> tile = Map().Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
        if (tile && tile->dynamicData && tile->dynamicData->SceneType == 10) return WorldMapIndex(x, y, false);
      }
    }
    return WorldMapIndex(-1, -1, false);
  }

  /// Far from (`fx`, `fy`), the bookmarks list the lord's city by its name and place, and Go leads back to it.
  void FromAfarTheBookmarkLeadsTo(const WorldMapIndex& lord, const std::string& name, int fx, int fy,
                                  std::string_view picture = {}) {
    WorldMapControl::Instance().GotoTarget(fx - 30, fy + 30);
    Frame(3);
    Tap("WorldMapUIWindow/tools/favorites/icon");
    ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapFavoriteWindow"); }, 3s));
    Frame(3);
    EXPECT_TRUE(Shows(name));
    EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(lord.x, lord.y)));
    EXPECT_FALSE(Shows("Wilderness"));
    if (!picture.empty()) Picture(picture);
    Tap("WorldMapFavoriteWindow/go");
    Frame(3);
    EXPECT_EQ(Map().GetCurrentIndex(false), lord);
  }
};

// An empty tile beside a mine, Relocate: half the marker is red, and Confirm asks with the writ and its gold. Used,
// the server refuses: the refusal stays long enough to read, the city stays, no gold goes, and no tile that the marker
// was dragged over stays red. On free land the same steps move the city for the gold that the question named; a
// player with neither writ nor gold is told why.
TEST_F(MapActionsJourney, ARelocationMovesTheCityForWhatItNamedOrSaysWhyNotAndLeavesNothingBehind) {
  ASSERT_TRUE(OntoTheMap());
  constexpr int kGold = 10;
  const auto footprint = [](int x, int y) { return Free(x, y) + Free(x, y + 1) + Free(x + 1, y) + Free(x + 1, y + 1); };
  const auto find = [&](int freeCells, int from) {
    for (int d = from; d < 14; ++d) {
      for (int x = Own().X - d; x <= Own().X + d; ++x) {
        for (int y = Own().Y - d; y <= Own().Y + d; ++y) {
          if (Free(x, y) && footprint(x, y) == freeCells) return WorldMapIndex(x, y, false);
        }
      }
    }
    return WorldMapIndex(-1, -1, false);
  };
  const auto relocateFrom = [&](const WorldMapIndex& tile) {
    TapTile(tile);
    const Ref<Node> relocate = MenuButton("Relocate");
    ASSERT_TRUE(relocate);
    Tap(relocate);
    Frame(3);
    ASSERT_TRUE(IsShown("Migrate"));
  };
  const auto use = [&] {
    ASSERT_TRUE(RunUntil([&] { return CanTap("Migrate/buttons/confirm"); }, 5s))
        << WhyNotTappable("Migrate/buttons/confirm");
    Tap("Migrate/buttons/confirm");
    Frame(3);
    ASSERT_TRUE(IsShown("UseItemHint"));
    EXPECT_TRUE(Shows("Relocation Writ, or its price in gold when you have none?"));
    EXPECT_TRUE(Shows("500"));
    ASSERT_TRUE(RunUntil([&] { return CanTap("UseItemHint/confirm"); }, 5s)) << WhyNotTappable("UseItemHint/confirm");
    Tap("UseItemHint/confirm");
  };

  const WorldMapIndex beside = find(2, 2);
  ASSERT_GE(beside.x, 0);
  const WorldMapIndex home(Own().X, Own().Y, false);
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  relocateFrom(beside);
  const Ref<Migrate> migrate = UIManager::Instance().FindWindow<Migrate>();
  EXPECT_TRUE(migrate->checkOk);
  Picture("RelocateHalfTaken");
  ExpectError("migrate drag at");
  const Vec2 handle = CenterOf("Migrate/marker/handle");
  Drag(handle, Vec2(40, 30));
  Frame(2);
  use();
  // Shown for 0.6 s and faded over 1.2 s: a second after the tap they still read, the reason and the refusal.
  Advance(1s);
  EXPECT_TRUE(Shows("That place is taken: a city needs four tiles of free land and a clear tile all around them."));
  EXPECT_TRUE(Shows("The city has not moved."));
  Picture("RelocateRefused");
  EXPECT_EQ(WorldMapIndex(Own().X, Own().Y, false), home);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold);
  for (const Ref<Node>& view : WorldMapStage::Instance()->itemRoot->Children()) {
    const Ref<WorldMapItem> item = view->Get<WorldMapItem>();
    if (item && item->node->ActiveInHierarchy()) EXPECT_NE(item->_baseLayer->color, Migrate::kDragTint);
  }

  // Free land with nothing around it: the city moves and the gold named goes.
  const auto [openX, openY] = test::OpenPlaceForACity(Own().X, Own().Y);
  const WorldMapIndex open(openX, openY, false);
  ASSERT_GE(open.x, 0);
  relocateFrom(open);
  use();
  EXPECT_TRUE(RunUntil([&] { return Shows("Your city has moved."); }, 5s));
  EXPECT_TRUE(RunUntil([&] { return Own().X == open.x && Own().Y == open.y; }, 5s));
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 500);

  // Neither writ nor gold: the server says so, and the city stays.
  server->RunCommand("set 10 0");
  Frame(2);
  const auto [againX, againY] = test::OpenPlaceForACity(Own().X, Own().Y);
  const WorldMapIndex again(againX, againY, false);
  ASSERT_GE(again.x, 0);
  relocateFrom(again);
  use();
  EXPECT_TRUE(RunUntil([&] { return Shows("You have no Relocation Writ, and not enough gold for one."); }, 3s));
  EXPECT_FALSE(Shows("That place is taken")) << "the reason is told once, and truly";
  EXPECT_EQ(WorldMapIndex(Own().X, Own().Y, false), open);
}

// The marker draws every tile that the server judges a move by: the city's four and the ring around them. Over each
// place near the city it is all clear exactly where the stand-in's gate takes the move there. Beside a lord's city,
// with its four tiles free, the ring shows red and the move is refused with that reason, for nothing. A drag on the
// marker reddens only the tile under the finger.
TEST_F(MapActionsJourney, TheRelocationMarkerDrawsTheRingThatTheServerKeepsClear) {
  ASSERT_TRUE(OntoTheMap());
  constexpr int kGold = 10;
  const sandbox::Gate* gate = sandbox::GateOf(CS_Migrate::kMsgId);
  ASSERT_TRUE(gate);
  // Four tiles of free land whose ring another lord's city reaches.
  WorldMapIndex beside(-1, -1, false);
  for (int d = 1; d < 12 && beside.x < 0; ++d) {
    for (int x = Own().X - d; x <= Own().X + d && beside.x < 0; ++x) {
      for (int y = Own().Y - d; y <= Own().Y + d && beside.x < 0; ++y) {
        if (std::max(std::abs(x - Own().X), std::abs(y - Own().Y)) < 3) continue;
        if (test::CityFootprintOpen(x, y) && !test::CityRingOpen(x, y)) beside = WorldMapIndex(x, y, false);
      }
    }
  }
  ASSERT_GE(beside.x, 0);
  TapTile(beside);
  const Ref<Node> relocate = MenuButton("Relocate");
  ASSERT_TRUE(relocate);
  Tap(relocate);
  Frame(3);
  const Ref<Migrate> migrate = UIManager::Instance().FindWindow<Migrate>();
  ASSERT_TRUE(migrate);
  ASSERT_EQ(Map().GetCurrentIndex(false), beside);
  ASSERT_EQ(migrate->ui.cityRing.Count(), game::placement::kRingTiles);
  for (const Ref<Image>& cell : migrate->ui.cityPoints) EXPECT_EQ(cell->GetColor(), Migrate::kFree);
  const auto redRing = [&] {
    return std::ranges::count_if(migrate->ui.cityRing,
                                 [](const Ref<Image>& cell) { return cell->GetColor() == Migrate::kTaken; });
  };
  EXPECT_GT(redRing(), 0) << "the lord's city in the ring is drawn";
  EXPECT_FALSE(migrate->placeFits);
  Picture("RelocateRingTaken");

  // Only the tile under the finger is red while the marker is dragged; the tiles it passed show their own ground.
  ExpectError("migrate drag at");
  const Vec2 handle = CenterOf("Migrate/marker/handle");
  const auto tinted = [] {
    int count = 0;
    for (const Ref<Node>& view : WorldMapStage::Instance()->itemRoot->Children()) {
      const Ref<WorldMapItem> item = view->Get<WorldMapItem>();
      if (item && item->node->ActiveInHierarchy() && item->_baseLayer->color == Migrate::kDragTint) ++count;
    }
    return count;
  };
  Press(handle);
  for (const Vec2& step : {Vec2(60, 0), Vec2(120, 40), Vec2(180, 80), Vec2(240, 120)}) {
    MoveTo(handle + step);
    EXPECT_EQ(tinted(), 1) << "after a move of " << step.x << "," << step.y;
  }
  const Ref<WorldMapItem> under =
      WorldMapStage::Instance()->TileViewAt(WorldMapStage::Instance()->GroundPoint(handle + Vec2(240, 120)));
  ASSERT_TRUE(under);
  EXPECT_EQ(under->_baseLayer->color, Migrate::kDragTint);
  Picture("RelocateDragged");
  Release();
  Frame(2);

  // Place by place around the lord's city and around open land, the marker says what the server will say.
  int clear = 0, refused = 0;
  const auto [openX, openY] = test::OpenPlaceForACity(Own().X, Own().Y);
  ASSERT_GE(openX, 0);
  for (const auto& [fromX, fromY] : {std::pair{beside.x, beside.y}, std::pair{openX, openY}}) {
    for (int dx = -2; dx <= 2; ++dx) {
      for (int dy = -2; dy <= 2; ++dy) {
        WorldMapControl::Instance().GotoTarget(fromX + dx, fromY + dy);
        Frame(2);
        const WorldMapIndex at = Map().GetCurrentIndex(false);
        const bool takes =
            static_cast<bool>(gate->Check(server->CurrentPlayer(), CS_Migrate{.Posx = at.x, .Posy = at.y}));
        EXPECT_EQ(migrate->placeFits, takes) << "at " << at.x << "," << at.y;
        const bool drawnClear =
            std::ranges::none_of(migrate->ui.cityPoints,
                                 [](const Ref<Image>& c) { return c->GetColor() == Migrate::kTaken; }) &&
            std::ranges::none_of(migrate->ui.cityRing,
                                 [](const Ref<Image>& c) { return c->GetColor() == Migrate::kTaken; });
        EXPECT_EQ(drawnClear, takes) << "at " << at.x << "," << at.y;
        ++(takes ? clear : refused);
      }
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(refused, 0);

  // Back beside the lord: Confirm is taken (the server has the last word), which refuses for the reason drawn.
  WorldMapControl::Instance().GotoTarget(beside.x, beside.y);
  Frame(3);
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  const WorldMapIndex home(Own().X, Own().Y, false);
  Tap("Migrate/buttons/confirm");
  Frame(3);
  ASSERT_TRUE(RunUntil([&] { return CanTap("UseItemHint/confirm"); }, 5s)) << WhyNotTappable("UseItemHint/confirm");
  Tap("UseItemHint/confirm");
  Advance(1s);
  EXPECT_TRUE(Shows("That place is taken: a city needs four tiles of free land and a clear tile all around them."));
  EXPECT_EQ(WorldMapIndex(Own().X, Own().Y, false), home);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold);
}

// A lord without a guild taps a camp, Rally, and Start: the refusal reads, fully or nearly so, for well over a
// second, and is gone within the tip's two.
TEST_F(MapActionsJourney, ARallyStartedWithoutAGuildIsRefusedLongEnoughToRead) {
  ASSERT_TRUE(OntoTheMap());
  // The nearest camp that a rally can take.
  WorldMapIndex camp(-1, -1, false);
  for (int d = 1; d < 15 && camp.x < 0; ++d) {
    for (int x = Own().X - d; x <= Own().X + d && camp.x < 0; ++x) {
      for (int y = Own().Y - d; y <= Own().Y + d; ++y) {
        const Ptr<MapItemData> tile = Map().Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
        if (tile && tile->MapType() == 地图对象类型::野怪_可集结) {
          camp = WorldMapIndex(x, y, false);
          break;
        }
      }
    }
  }
  TapTile(camp);
  const Ref<Node> rally = MenuButton("Rally");
  ASSERT_TRUE(rally);
  Tap(rally);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  Tap("MassWindow/mainRoot/footer/start");
  constexpr std::string_view kRefusal = "Join a guild before you open a rally.";
  const auto opacity = [&]() -> float {
    for (const Ref<Text>& text : UICanvasRoot::Instance()->TipsMsg->node->GetAllInChildren<Text>()) {
      if (text->node->ActiveInHierarchy() && text->Value() == kRefusal) return text->GetColor().a;
    }
    return 0;
  };
  Advance(300ms);
  EXPECT_FLOAT_EQ(opacity(), 1);
  Advance(900ms);
  EXPECT_GT(opacity(), 0.8f) << "1.2 s after the tap";
  Picture("RallyRefusedWithoutAGuild");
  Advance(1s);
  EXPECT_EQ(opacity(), 0);
}

// A lord's city far from home, tapped where it stands, and the menu's bookmark: the list keeps that city's tile and
// its lord's name, and Go leads back to it.
TEST_F(MapActionsJourney, ABookmarkKeepsTheTileAndTheNameThatWereTapped) {
  ASSERT_TRUE(OntoTheMap());
  const int fx = Own().X + 94, fy = Own().Y - 90;
  const WorldMapIndex lord = LordCityNear(fx, fy);
  ASSERT_GE(lord.x, 0);
  const std::string name =
      Map().Data(lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine)->dynamicData->Name;
  const Ref<WorldMapItem> view =
      WorldMapStage::Instance()->ViewAt(lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine);
  Tap(Vec2(Lens()->WorldToScreenPoint(view->node->Position())) + Vec2(0, -20));
  Frame(3);
  Tap("SelectMenu(Clone)/favourite");
  EXPECT_TRUE(RunUntil([&] { return Shows("Bookmark added."); }, 2s));
  FromAfarTheBookmarkLeadsTo(lord, name, fx, fy, "WorldMapFavoriteWindow");
}

// The views of the map are pooled: a zoom with the tapped city's menu open hands the tapped view to another tile. The
// bookmark taken then keeps the city that was tapped and its lord's name, the menu stays by that city, and Go leads
// back to it.
TEST_F(MapActionsJourney, ABookmarkTakenAfterAZoomKeepsTheTappedCity) {
  ASSERT_TRUE(OntoTheMap());
  const int fx = Own().X + 94, fy = Own().Y - 90;
  const WorldMapIndex lord = LordCityNear(fx, fy);
  ASSERT_GE(lord.x, 0);
  const std::string name =
      Map().Data(lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine)->dynamicData->Name;
  const auto cityOnScreen = [&] {
    const Ref<WorldMapItem> view =
        WorldMapStage::Instance()->ViewAt(lord.x + WorldMapTool::mapConfine, lord.y + WorldMapTool::mapConfine);
    return view ? Vec2(Lens()->WorldToScreenPoint(view->node->Position())) : Vec2(-1);
  };
  // Tapped off the middle, right of it and clear of the map's tools and the HUD's rail, whose captions take a tap as
  // their buttons do, as a player taps what catches the eye.
  WorldMapControl::Instance().GotoTarget(lord.x - 1, lord.y - 2);
  Frame(10);
  Tap(cityOnScreen() + Vec2(0, -20));
  Frame(3);
  ASSERT_TRUE(IsShown("SelectMenu(Clone)/favourite"));
  for (const float notches : {2.f, -2.f}) {
    Wheel(Vec2(640, 360), notches);
    Advance(2s);
  }
  ASSERT_TRUE(IsShown("SelectMenu(Clone)/favourite"));
  // The menu's buttons stand around the tapped city, not around the tile that its view shows now.
  const Ref<WorldMapItem> shown = WorldMapControl::Instance().OldSelectItem();
  ASSERT_TRUE(shown && shown->data);
  EXPECT_EQ(shown->data->Index(), lord);
  Picture("MapMenuAfterAZoom");
  Tap("SelectMenu(Clone)/favourite");
  EXPECT_TRUE(RunUntil([&] { return Shows("Bookmark added."); }, 2s));
  FromAfarTheBookmarkLeadsTo(lord, name, fx, fy);
}

// The world overview from the map's HUD: the own city has its mark where it stands, and the great cities' switch
// shows who holds each great city and names the county towns, and takes both away again.
TEST_F(MapActionsJourney, TheWorldOverviewMarksTheOwnCityAndItsGreatCitiesSwitchShowsTheHolders) {
  ASSERT_TRUE(OntoTheMap());
  Tap("WorldMapUIWindow/tools/miniMap/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MiniMapWindow"); }, 3s));
  Frame(3);
  EXPECT_TRUE(IsShown("MiniMapWindow/frame/map/me"));
  EXPECT_TRUE(Shows("My city"));
  EXPECT_EQ(Vec2(Find("MiniMapWindow/frame/map/me")->LocalPosition()), MiniMapPos::GetMiniPos(Own().X, Own().Y));
  EXPECT_FALSE(Shows("Held by no guild"));
  EXPECT_FALSE(IsShown("MiniMapWindow/frame/map/cities/west/label"));

  Tap("MiniMapWindow/switches/cities");
  Frame(3);
  EXPECT_TRUE(Shows("Held by no guild"));
  EXPECT_TRUE(IsShown("MiniMapWindow/frame/map/cities/capital/holder"));
  EXPECT_TRUE(IsShown("MiniMapWindow/frame/map/cities/west/label"));
  Picture("MiniMapWindowGreatCities");
  Tap("MiniMapWindow/switches/cities");
  Frame(3);
  EXPECT_FALSE(Shows("Held by no guild"));
  EXPECT_FALSE(IsShown("MiniMapWindow/frame/map/cities/west/label"));
}

// The overview's switches start as its template sets them at every opening, however they were left; the guild's
// members with no other lord's city on the map leave their layer empty, and nothing is said.
TEST_F(MapActionsJourney, TheWorldOverviewsSwitchesStartAsItsTemplateSetsThemAndNoMembersLeaveAnEmptyLayer) {
  ASSERT_TRUE(OntoTheMap());
  const auto open = [&] {
    Tap("WorldMapUIWindow/tools/miniMap/icon");
    ASSERT_TRUE(RunUntil([&] { return IsShown("MiniMapWindow"); }, 3s));
    Frame(3);
  };
  const auto isOn = [&](std::string_view name) {
    return Find(fmt::format("MiniMapWindow/switches/{}", name))->Get<Toggle>()->IsOn();
  };
  const Ref<TipsMsg> tips = UICanvasRoot::Instance()->TipsMsg;
  const auto tipShown = [&] {
    return tips->IsRunning() ||
           std::ranges::any_of(tips->node->Children(), [](const Ref<Node>& tip) { return tip->ActiveSelf(); });
  };
  open();
  Tap("MiniMapWindow/switches/resource");
  const auto asked = server->Received<CS_WorldGangInfo>().size();
  Tap("MiniMapWindow/switches/members");
  ASSERT_TRUE(RunUntil([&] { return server->Received<CS_WorldGangInfo>().size() > asked; }, 3s));
  Frame(5);
  EXPECT_TRUE(IsShown("MiniMapWindow/frame/map/resource"));
  EXPECT_TRUE(IsShown("MiniMapWindow/frame/map/member"));
  EXPECT_FALSE(std::ranges::any_of(Find("MiniMapWindow/frame/map/member/members")->Children(),
                                   [](const Ref<Node>& mark) { return mark->ActiveSelf(); }));
  EXPECT_FALSE(tipShown());
  Picture("MiniMapWindowSwitches");
  UIManager::Instance().FindWindow<MiniMapWindow>()->OnClick_Back();
  Advance(3s);
  ASSERT_FALSE(IsShown("MiniMapWindow"));

  open();
  EXPECT_FALSE(isOn("resource") || isOn("cities") || isOn("members"));
  EXPECT_FALSE(IsShown("MiniMapWindow/frame/map/resource"));
  EXPECT_FALSE(IsShown("MiniMapWindow/frame/map/member"));
  EXPECT_FALSE(tipShown());
}

}  // namespace
}  // namespace game
