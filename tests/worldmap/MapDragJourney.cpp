#include <gtest/gtest.h>

#include "common/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/ui/Migrate.h"
#include "worldmap/ui/WorldMapSearchWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {

// What a window on the map finds when it closes as the map is left.
class ClosingProbe : public Component {
  REFLECTED;

 public:
  // The first closing seen; the window may be gone by the time it is read.
  struct Seen {
    bool closed = false, mapThere = false, backgroundTakesDrags = false;
  };
  static Seen seen;

 protected:
  void OnDisable() override {
    if (seen.closed) return;
    seen = {true, static_cast<bool>(WorldMapControl::Instance().MapManager()),
            UICanvasRoot::Instance()->BackgroundDrag->node->ActiveSelf()};
  }
};
COMPONENT(ClosingProbe, Component);
ClosingProbe::Seen ClosingProbe::seen;

namespace {

class MapDragJourney : public test::MapJourney {
 protected:
  static WorldMapManager& Map() { return *WorldMapStage::Instance()->Manager(); }
  static Vec2 Middle() { return Vec2(Screen::Size()) / 2.f; }
  static Ref<BackgroundDrag> Receiver() { return UICanvasRoot::Instance()->BackgroundDrag; }
  static bool MenuIsOpen() {
    const Ref<WorldMapMenuUI> menu = WorldMapControl::Instance().MapMenuUI();
    return menu && menu->GetMenuState();
  }
  /// How far, in scene units along x, a gesture took the camera once it has settled.
  float Travel(const std::function<void()>& gesture) {
    const float before = Map().CameraPosition().x;
    gesture();
    Advance(3s);
    return Map().CameraPosition().x - before;
  }
};

TEST_F(MapDragJourney, OnlyTheMapTakesBackgroundDragsAndAThrowGlidesOnPastTheFinger) {
  ASSERT_TRUE(OntoTheMap());
  ASSERT_TRUE(Receiver()->node->ActiveInHierarchy());
  EXPECT_TRUE(Map()._listener->IsRunning());
  EXPECT_FALSE(AudioManager::GetAudioListener()->IsRunning());

  // A finger that rests before it lifts keeps the ground under it; the same move released at speed throws on.
  const float dragged = Travel([&] { Drag(Middle() + Vec2(150, 0), Vec2(-300, 0)); });
  EXPECT_GT(dragged, 0) << "the map follows the finger to the left";
  const float thrown = Travel([&] { Flick(Middle() + Vec2(150, 0), Vec2(-300, 0)); });
  EXPECT_GT(thrown, 2 * dragged);
  EXPECT_EQ(Map()._grid->centrePoint, Map().GetCurrentIndex(true));

  // A wheel over the map zooms it; over a window it is the window's alone.
  const float view = Map().fieldOfView;
  Wheel(Middle() + Vec2(150, 0), 3);
  Advance(1s);
  EXPECT_NE(Map().fieldOfView, view);
  const float zoomed = Map().fieldOfView;
  Tap("WorldMapUIWindow/tools/search/icon");
  ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
  Wheel("WorldMapSearchWindow/search", -3);
  Wheel(Vec2(20, 20), -3);  // its mask
  Advance(1s);
  EXPECT_EQ(Map().fieldOfView, zoomed);
  UIManager::Instance().FinishWindow<WorldMapSearchWindow>();
  Frame(2);

  // Back in the city nothing takes the background and the shared listener hears again. The map's windows close
  // while the map is still there, after the background has stopped taking drags.
  ClosingProbe::seen = {};
  UIManager::Instance().FindWindow("MainCityWindow")->node->Add<ClosingProbe>();
  // Right after the throw the first tap does not always take the player back (at 1280x720 it does not, at 2400x1080
  // it does); a second goes only while the map is still up and no scene is loading.
  Tap("WorldMapUIWindow/backCity/icon");
  Frame(3);
  if (!IsShown("SceneLoading/cover") && WorldMapStage::Instance()) Tap("WorldMapUIWindow/backCity/icon");
  ASSERT_TRUE(RunUntil([] { return !WorldMapStage::Instance(); }, 10s));
  EXPECT_FALSE(Receiver()->node->ActiveInHierarchy());
  EXPECT_TRUE(AudioManager::GetAudioListener()->IsRunning());
  EXPECT_TRUE(ClosingProbe::seen.closed);
  EXPECT_TRUE(ClosingProbe::seen.mapThere);
  EXPECT_FALSE(ClosingProbe::seen.backgroundTakesDrags);
}

TEST_F(MapDragJourney, ATapThatSlidesSelectsNothingAndTheRelocationMarkerHoldsItsOwnDrag) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex home(Own().X, Own().Y, false);
  TapTile(home);
  ASSERT_TRUE(MenuIsOpen());
  TapTile(home);
  ASSERT_FALSE(MenuIsOpen());
  // Four pixels between press and release is too far for a tap, though not yet a drag.
  const Vec2 city(
      Lens()->WorldToScreenPoint(WorldMapStage::Instance()
                                     ->ViewAt(home.x + WorldMapTool::mapConfine, home.y + WorldMapTool::mapConfine)
                                     ->node->Position()));
  Press(city);
  MoveTo(city + Vec2(4, 0));
  Release();
  Frame(3);
  EXPECT_FALSE(MenuIsOpen());

  // While the marker is up the map selects nothing, and a drag on the marker holds the camera and the marker and
  // reddens the ground under the finger.
  const Ref<Migrate> migrate = UIManager::Instance().OpenWindowReturnWin<Migrate>({});
  ASSERT_TRUE(migrate);
  migrate->Init(Migrate::MigrateType::City);
  Frame(2);
  EXPECT_FALSE(Receiver()->useClick);
  Tap(city + Vec2(0, -Screen::Size().y / 4.f));
  EXPECT_FALSE(MenuIsOpen());
  Picture("MigrateMarker");
  ExpectError("migrate drag at");
  const Vec3 camera = Map().CameraPosition();
  const Vec3 marker = Find("Migrate/marker")->Position();
  const Vec2 from = CenterOf("Migrate/marker/handle");
  const Vec2 to = from + Vec2(-Screen::Size().x / 5.f, Screen::Size().y / 6.f);
  Press(from);
  MoveTo(from + (to - from) / 2.f);
  MoveTo(to);
  EXPECT_TRUE(migrate->isDrag);
  Picture("MigrateMarkerDragged");
  Release();
  Frame(2);
  EXPECT_FALSE(migrate->isDrag);
  EXPECT_EQ(Map().CameraPosition(), camera);
  EXPECT_EQ(Find("Migrate/marker")->Position(), marker);
  EXPECT_EQ(Find("Migrate/marker/handle")->LocalScale(), Vec3(1.4f));
  const Ref<WorldMapItem> reddened = WorldMapStage::Instance()->TileViewAt(WorldMapStage::Instance()->GroundPoint(to));
  ASSERT_TRUE(reddened);
  EXPECT_EQ(reddened->_baseLayer->color, Migrate::kDragTint);

  // Closed, the map takes taps again; a view that goes back to the pool comes out with its own colour.
  Tap("Migrate/buttons/cancel");
  Frame(2);
  EXPECT_TRUE(Receiver()->useClick);
  WorldMapControl::Instance().GotoTarget(home.x + 60, home.y);
  Frame(3);
  for (const Ref<Node>& view : WorldMapStage::Instance()->itemRoot->Children()) {
    const Ref<WorldMapItem> item = view->Get<WorldMapItem>();
    if (item && item->node->ActiveInHierarchy()) EXPECT_NE(item->_baseLayer->color, Migrate::kDragTint);
  }
}

}  // namespace
}  // namespace game
