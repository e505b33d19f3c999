// On the world map the HUD keeps its place against what the map draws: the objects' labels show only clear of it, and
// where the menu of a tapped tile would meet one of the map window's parts, that part steps aside.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "protocol/worldmap/View.h"
#include "support/journey/LabelsClear.h"
#include "support/journey/MapJourney.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class MapHudLayoutJourney : public test::MapJourney {
 protected:
  static Ref<WorldMapMenuUI> Panel() { return WorldMapControl::Instance().MapMenuUI(); }
  static Ref<WorldMapRangeUI> Range() { return WorldMapUIWindow::Instance()->RangeUI(); }

  /// Signed in, past the HUD's notices, and on the map around the own city.
  bool OntoTheMap() {
    return MapJourney::OntoTheMap() &&
           RunUntil(
               [] { return WorldMapUIWindow::Instance() && WorldMapStage::Instance()->GetMapItem(Own().X, Own().Y); },
               10s);
  }

  /// Each label that shows lies clear of what the HUD and the map window draw, read from their parts and not from the
  /// safe area that places the labels (the left column, the work queues with the auto builder, the bars and the map's
  /// own tools), and of the other labels.
  void ExpectClear(std::string_view view) {
    for (const std::string& fault : test::LabelsInTheWay()) ADD_FAILURE() << view << ": " << fault;
    // The way home stands in the middle of the view, in the labels' own layer.
    List<Rect> hud;
    const Vec2 screen(Screen::Size());
    for (const Ref<Node>& layer : {Find("MainCityWindow"), Find("WorldMapUIWindow"), Range()->node}) {
      for (const Ref<Graphic>& part : layer->GetAllInChildren<Graphic>()) {
        const Rect at = CanvasSpace::ScreenRect(part->node);
        if (part->Enabled() && part->node->ActiveInHierarchy() && at.width > 0 && at.height > 0 &&
            at.width < screen.x && at.height < screen.y)
          hud.push_back(at);
      }
    }
    int shown = 0;
    List<std::pair<Ref<WorldMapItemUI>, Rect>> placed;
    for (const Ref<Node>& label : WorldMapDynamicUI::Instance()->root->Children()) {
      if (!label->ActiveInHierarchy() || !label->Find("stack")->ActiveSelf()) continue;
      ++shown;
      // Nor over another label: in the lower left corner the raiders' name and health lay over an iron mine's name.
      const Ref<WorldMapItemUI> item = label->Get<WorldMapItemUI>();
      const Rect drawn = item->ScreenRect();
      for (const auto& [other, at] : placed) {
        EXPECT_FALSE(at.Overlaps(drawn)) << view << ": " << item->ui.name->Value() << " over "
                                         << other->ui.name->Value() << " at " << drawn.x << "," << drawn.y;
      }
      placed.emplace_back(item, drawn);
      for (const Ref<Graphic>& part : label->GetAllInChildren<Graphic>()) {
        const Rect at = CanvasSpace::ScreenRect(part->node);
        for (const Rect& control : hud) {
          EXPECT_FALSE(control.Overlaps(at)) << view << ": " << part->node->Path() << " at " << at.x << "," << at.y;
        }
      }
      // The letters too, which a long name spilled past its plate and under the columns.
      for (const Ref<Text>& words : label->GetAllInChildren<Text>()) {
        const std::optional<Rect> letters = test::WordsOnScreen(words);
        if (!words->node->ActiveInHierarchy() || !letters) continue;
        EXPECT_TRUE(test::Within(*letters, drawn)) << view << ": " << words->PlainText() << " spills out of its label";
      }
    }
    EXPECT_GT(shown, 3) << view;
  }

  /// Ground with nothing on it and no label over it: a tap there opens the menu of an empty tile.
  static bool OpenGround(Vec2 point) {
    const Ref<WorldMapStage> stage = WorldMapStage::Instance();
    if (WorldMapDynamicUI::Instance()->ItemAt(point)) return false;
    const Ref<WorldMapItem> tile = stage->TileViewAt(stage->GroundPoint(point));
    if (!tile || !tile->data) return false;
    const WorldMapIndex at = tile->data->Index();
    const Ref<WorldMapItem> object =
        stage->ObjectViewAt(at.x + WorldMapTool::mapConfine, at.y + WorldMapTool::mapConfine);
    return object && object->data && !object->data->dynamicData &&
           (!object->data->staticData || object->data->staticData->logicState >= 0);
  }
};

// The objects' labels lie in a layer under every window: each one that shows lies clear of the HUD's bars and columns,
// of the map window's own parts and of the other labels, slid a little or, where no short slide clears them, drawing
// nothing, wherever the player drags the map.
TEST_F(MapHudLayoutJourney, TheObjectsLabelsShowOnlyClearOfTheHud) {
  ASSERT_TRUE(OntoTheMap());
  Frame(3);
  ExpectClear("home");
  Picture("WorldMapLabelsClearOfTheHud");
  const Vec2 middle = Vec2(Screen::Size()) / 2.f;
  for (const Vec2& offset : {Vec2(-300, 0), Vec2(0, 200), Vec2(260, -140)}) {
    Drag(middle - offset / 2.f, offset);
    Advance(2s);
    Frame(3);
    ExpectClear("dragged");
  }
  // Far from home, a label dragged under the way back steps aside from it as from the HUD.
  WorldMapControl::Instance().GotoTarget(Own().X + 12, Own().Y);
  Advance(2s);
  Frame(3);
  ASSERT_TRUE(Range()->node->ActiveInHierarchy());
  const Rect home = CanvasSpace::ScreenRect(Range()->node->Find("home"));
  std::optional<Vec2> nearest;
  for (const Ref<Node>& label : WorldMapDynamicUI::Instance()->root->Children()) {
    if (!label->ActiveInHierarchy() || !label->Find("stack")->ActiveSelf()) continue;
    const Vec2 at = CanvasSpace::ScreenRect(label->Find("stack/plate")).Center();
    if (!home.Overlaps(CanvasSpace::ScreenRect(label->Find("stack/plate"))) &&
        (!nearest || glm::distance(at, home.Center()) < glm::distance(*nearest, home.Center())))
      nearest = at;
  }
  ASSERT_TRUE(nearest);
  Drag(*nearest, home.Center() - *nearest);
  Advance(2s);
  Frame(3);
  ASSERT_TRUE(Range()->node->ActiveInHierarchy());
  ExpectClear("under the way home");
  Picture("WorldMapLabelClearOfTheWayHome");
}

// A name that grows while the view stands still, as a lord's city takes a guild's long name, is placed again: it
// steps aside or draws nothing, as it would after a drag.
TEST_F(MapHudLayoutJourney, ALabelThatGrowsInAStillViewKeepsClearOfTheHud) {
  ASSERT_TRUE(OntoTheMap());
  Frame(3);
  ExpectClear("home");
  int renamed = 0;
  for (const Ref<Node>& label : WorldMapDynamicUI::Instance()->root->Children()) {
    if (!label->ActiveInHierarchy()) continue;
    const Ref<WorldMapItemUI> item = label->Get<WorldMapItemUI>();
    if (!item->dyData || !item->dyData->Player) continue;
    auto longer = New<SC_ViewMoveOne>(*item->dyData);
    longer->Name += " of the Long Windswept Marches beyond the Northern Greymere Fells";
    server->Push(*longer);
    ++renamed;
  }
  ASSERT_GT(renamed, 0);
  Frame(5);
  ExpectClear("renamed");
  Picture("WorldMapLongNamesClearOfTheHud");
}

// The menu lies under the heads-up window, whose parts give way to it wherever the two would meet.
TEST_F(MapHudLayoutJourney, TheHudStepsAsideForAMenuItWouldCover) {
  ASSERT_TRUE(OntoTheMap());
  const Ref<Node> navigation = Find("WorldMapUIWindow/navigation");
  const Ref<Node> tools = Find("WorldMapUIWindow/tools");
  ASSERT_TRUE(navigation && navigation->ActiveSelf() && tools && tools->ActiveSelf());
  const auto meets = [&](const Ref<Node>& hud) {
    for (const Ref<Node>& part : Panel()->node->Children()) {
      if (!part->ActiveSelf()) continue;
      const Rect at = CanvasSpace::ScreenRect(part);
      for (const Ref<Node>& piece : hud->Children())
        if (CanvasSpace::ScreenRect(piece).Overlaps(at)) return true;
    }
    return false;
  };
  const auto closeMenu = [&] {
    // The tap lands on the tile itself, never on a button that slid over it.
    const Vec2 tile(Lens()->WorldToScreenPoint(WorldMapControl::Instance().OldSelectItem()->node->Position()));
    const PointerHit hit = Pointers::Raycast(tile);
    EXPECT_FALSE(hit.node && hit.node->IsUnder(Panel()->node)) << hit.node->Path();
    Tap(tile);
    Frame(3);
    EXPECT_FALSE(Panel()->GetMenuState());
  };
  // The tile under the navigation map's lower edge: its menu rises into the map's place.
  const Rect map = CanvasSpace::ScreenRect(Find("WorldMapUIWindow/navigation/panel"));
  const Vec2 under(map.Center().x, map.y - 30);
  Tap(under);
  Frame(3);
  ASSERT_TRUE(Panel()->GetMenuState());
  ASSERT_TRUE(meets(navigation));
  EXPECT_FALSE(navigation->ActiveSelf());
  Picture("SelectMenuUnderTheNavigationMap");
  // Closed by a second tap on its tile, the menu gives the place back.
  closeMenu();
  EXPECT_TRUE(navigation->ActiveSelf());

  // A tap that opens a menu, from the first of the points that land on open ground (a border tile, a label or an
  // object may stand at a point: a band of raiders opens its own window over the map, which would take the taps after).
  const auto openMenuAtOneOf = [&](const List<Vec2>& points) {
    for (const Vec2& point : points) {
      if (!WhyNotTappable(point).empty() || !OpenGround(point)) continue;
      Tap(point);
      Frame(3);
      if (Panel()->GetMenuState()) return true;
    }
    return false;
  };
  // A tile just left of the column of the map's tools: its buttons reach into the column, which makes way.
  const Rect column = CanvasSpace::ScreenRect(tools);
  const Vec2 left(column.x, column.Center().y);
  ASSERT_TRUE(openMenuAtOneOf({left - Vec2(40, 0), left - Vec2(80, 0), left - Vec2(40, 60), left - Vec2(40, -60),
                               left - Vec2(120, 0), left - Vec2(80, 100), left - Vec2(80, -100)}));
  ASSERT_TRUE(meets(tools));
  EXPECT_FALSE(tools->ActiveSelf());
  EXPECT_EQ(navigation->ActiveSelf(), !meets(navigation));
  Picture("SelectMenuOverTheMapTools");
  closeMenu();
  EXPECT_TRUE(tools->ActiveSelf());

  // Elsewhere each part stays, unless the menu reaches it.
  const Vec2 across(static_cast<float>(Screen::Width()) / 2 + 120, static_cast<float>(Screen::Height()) / 2);
  List<Vec2> elsewhere;
  for (const float dx : {0.f, 80.f, 160.f}) {
    for (const float dy : {0.f, 80.f, -80.f, 40.f, -40.f}) elsewhere.push_back(across + Vec2(dx, dy));
  }
  ASSERT_TRUE(openMenuAtOneOf(elsewhere));
  EXPECT_EQ(navigation->ActiveSelf(), !meets(navigation));
  EXPECT_EQ(tools->ActiveSelf(), !meets(tools));
}

// The chapter's window opened from its bar over the map dims all that lies behind it, as every window does: the map,
// its labels and the HUD lie under the window's shade, which covers the screen; closed, the map's HUD is back.
TEST_F(MapHudLayoutJourney, TheChapterOpenedOverTheMapShadesTheMapItsLabelsAndTheHud) {
  ASSERT_TRUE(OntoTheMap());
  Frame(3);
  ASSERT_TRUE(CanTap("MainCityWindow/Bottom/guideQuest")) << WhyNotTappable("MainCityWindow/Bottom/guideQuest");
  Tap("MainCityWindow/Bottom/guideQuest");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GuideQuestWindow"); }, 5s));
  Frame(3);
  const Ref<WindowBase> chapter = UIManager::Instance().FindWindow("GuideQuestWindow");
  const Ref<Node> shade = chapter->maskLayer;
  ASSERT_TRUE(shade && shade->ActiveInHierarchy());
  EXPECT_EQ(shade->Parent(), chapter->node);
  EXPECT_EQ(shade->SiblingIndex(), 0) << "drawn first, under the window's own panel";
  const Ref<Image> dark = shade->Get<Image>();
  ASSERT_TRUE(dark);
  EXPECT_GE(dark->GetColor().a, 0.5f);
  const Rect covered = CanvasSpace::ScreenRect(shade);
  constexpr float kPixel = 0.5f;
  EXPECT_TRUE(covered.x <= kPixel && covered.y <= kPixel &&
              covered.Max().x >= static_cast<float>(Screen::Width()) - kPixel &&
              covered.Max().y >= static_cast<float>(Screen::Height()) - kPixel)
      << covered.x << "," << covered.y << " " << covered.width << "x" << covered.height;
  // What the map draws over its scene, the map's window and the HUD all come before the chapter's window.
  const int order = chapter->canvas->SortingOrder();
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  List<Ref<Node>> behind{root->FrontUI, root->BackgroundUI};
  for (const std::string_view hud : {"WorldMapUIWindow", "MainCityWindow"}) {
    if (const Ref<WindowBase> window = UIManager::Instance().FindWindow(hud)) behind.push_back(window->node);
  }
  EXPECT_EQ(behind.size(), 4u);
  for (const Ref<Node>& layer : behind) {
    for (const Ref<Canvas>& canvas : layer->GetAllInChildren<Canvas>())
      EXPECT_LT(canvas->SortingOrder(), order) << canvas->node->Path();
  }
  Picture("TheChapterOverTheMap");

  Tap("GuideQuestWindow/panel/mainRoot/header/close");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GuideQuestWindow"); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
}

}  // namespace
}  // namespace game
