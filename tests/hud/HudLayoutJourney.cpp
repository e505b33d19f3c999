// With every feature of a grown lord unlocked, the HUD's buttons keep to the screen's edges: in the city's opening view
// no button lies over a name of the town's buildings, and on the world map none lies over the middle of the view,
// where the own city stands.

#include <functional>
#include <optional>

#include <fmt/format.h>

#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "config/city/Buildings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "support/journey/BuildingSpot.h"
#include "support/journey/LabelsClear.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/views/WorldMapItem.h"

namespace game {
namespace {

struct Drawn {
  std::string path;
  Rect rect;
};

class HudLayoutJourney : public test::MapJourney {
 protected:
  /// A lord of a level at which every button of the HUD stands.
  void GrowTheLord() {
    server->RunCommand("grant 17:200000");
    ASSERT_TRUE(RunUntil([&] { return IsShown("PlayerLevelUpWindow/ok"); }, 5s));
    Advance(2s);
    Tap("PlayerLevelUpWindow/ok");
    Advance(6s);
    DismissUnlockNotices();
    Frame(3);
  }

  /// What each shown button of the heads-up windows draws: a round button with its caption, or a bar's or a panel's
  /// own button; and, unless left out, the work queues' panel whole.
  List<Drawn> HudButtons(bool withQueues = true) const {
    List<Drawn> buttons;
    const auto add = [&](const Ref<Node>& part) {
      if (const std::optional<Rect> drawn = SafeArea::DrawnRect(part); drawn && drawn->width > 0 && drawn->height > 0)
        buttons.push_back({part->Path(), *drawn});
    };
    for (const std::string_view window : {"MainCityWindow", "WorldMapUIWindow"}) {
      const Ref<Node> root = TryFind(window);
      if (!root) continue;
      for (const Ref<engine::Button>& button : root->GetAllInChildren<engine::Button>()) {
        if (!button->node->ActiveInHierarchy()) continue;
        // A round button's column holds its caption too.
        const Ref<Node> parent = button->node->Parent();
        add(parent && parent->Name() == "button" ? parent : button->node);
      }
    }
    const Ref<Node> queues = Find("MainCityWindow/queuePanel");
    std::erase_if(buttons, [&](const Drawn& button) { return !withQueues && button.path.starts_with(queues->Path()); });
    if (withQueues) buttons.push_back({queues->Path(), CanvasSpace::ScreenRect(queues)});
    return buttons;
  }

  static std::string Where(const Rect& rect) {
    return fmt::format("{:.0f}..{:.0f} x {:.0f}..{:.0f}", rect.x, rect.Max().x, rect.y, rect.Max().y);
  }

  /// Each name that shows stands where it is drawn clear of every button and its caption, by as much as two names
  /// keep between them, and clear of the other names, the previews and an open ring.
  void ExpectNamesClearOfTheButtons(std::string_view view) const {
    for (const std::string& fault : test::LabelsInTheWay()) ADD_FAILURE() << view << ": " << fault;
    const List<Drawn> buttons = HudButtons();
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (!label->node->ActiveInHierarchy()) continue;
      const Rect plate = label->PlateScreenRect();
      const float gap = plate.height / 5 - 1;
      const Rect room{plate.x - gap, plate.y - gap, plate.width + 2 * gap, plate.height + 2 * gap};
      for (const auto& [path, rect] : buttons) {
        EXPECT_FALSE(rect.Overlaps(room)) << view << ": " << label->nameText->Value() << " at " << Where(plate)
                                          << " by " << path << " at " << Where(rect);
      }
    }
  }
};

// Today's layout put the left column's twelve buttons over the infirmary and the watchtower, the packs over the
// barracks and the right column over the pike yard, at every shape: their names stepped aside or hid.
TEST_F(HudLayoutJourney, NoButtonLiesOverANameOfTheTownInTheOpeningView) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  GrowTheLord();
  const auto pan = Find("MainCamera")->Get<CameraTranslation>();
  const List<Drawn> buttons = HudButtons();
  ASSERT_GE(buttons.size(), 30u);
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  int names = 0;
  for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
    const Vec3 at = label->cityBuildBase->node->Position();
    if (at.x < pan->townMin.x || at.x > pan->townMax.x || at.y < pan->townMin.y || at.y > pan->townMax.y) continue;
    SCOPED_TRACE(label->nameText->Value());
    ++names;
    ASSERT_TRUE(label->IsShown());
    EXPECT_TRUE(label->node->ActiveInHierarchy()) << "hidden under the HUD";
    // Where the name stands by its building, before any step aside from the HUD or a neighbour.
    Rect plate = label->PlateScreenRect();
    plate.x -= label->Clearance().x;
    plate.y -= label->Clearance().y;
    EXPECT_TRUE(plate.x >= 0 && plate.y >= 0 && plate.Max().x <= screen.width && plate.Max().y <= screen.height)
        << Where(plate);
    for (const auto& [path, rect] : buttons) EXPECT_FALSE(rect.Overlaps(plate)) << path << " at " << Where(rect);
  }
  // Every building within the walls: the town hall, the back row under the top bar, the gates at the bottom.
  EXPECT_GE(names, 18);
  // Beyond the walls too: at 20:9 the cottage's name sat on the wishing well's caption.
  ExpectNamesClearOfTheButtons("opening");
  Picture("MainCityWindowTownClear");

  // The opening view widens no further than the names need, and where the room allows, the back row's roofs lie clear
  // of the top row too. At 16:9 the back row's roofs stand under the top row: their buildings would have to be drawn
  // at two thirds of the scene's size to fit between the top row and the bottom bar.
  struct Shape {
    Vec2Int size;
    float drawnAtLeast;  // of the scene's widest view
    bool roofsClear;
  };
  constexpr float kSceneWidest = 4.4f;
  constexpr Shape kShapes[] = {{{1280, 720}, 0.76f, false}, {{2400, 1080}, 0.85f, true}, {{1024, 768}, 0.68f, true}};
  const auto lens = Find("MainCamera")->Get<Camera>();
  for (const Shape& shape : kShapes) {
    if (shape.size != Vec2Int(Screen::Width(), Screen::Height())) continue;
    EXPECT_GE(kSceneWidest / lens->orthographicSize, shape.drawnAtLeast);
    if (!shape.roofsClear) continue;
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      const std::string name = label->nameText->Value();
      if (name != "Academy" && name != "Drill Ground") continue;
      const Ref<Node> building = label->cityBuildBase->node;
      const Rect bounds = building->Get<SpriteRenderer>()->LocalBounds();
      const Vec3 scale = building->WorldScale(), at = building->Position();
      const Vec2 low(lens->WorldToScreenPoint(at + Vec3(bounds.Min() * Vec2(scale), 0)));
      const Vec2 high(lens->WorldToScreenPoint(at + Vec3(bounds.Max() * Vec2(scale), 0)));
      const Rect picture{low.x, low.y, high.x - low.x, high.y - low.y};
      // What the picture draws, not its clear margins, under a button of the top row.
      const Ref<SpriteRenderer> drawn = building->Get<SpriteRenderer>();
      for (const auto& [path, rect] : buttons) {
        if (path.find("/Paid/") == std::string::npos || !rect.Overlaps(picture)) continue;
        const Rect both = rect.Intersection(picture);
        int covered = 0;
        for (float y = both.y; y < both.Max().y; y += 3) {
          for (float x = both.x; x < both.Max().x; x += 3)
            covered += drawn->IsOpaqueAt(lens->ScreenPointToRay({x, y}).origin, 0.5f) ? 1 : 0;
        }
        EXPECT_EQ(covered, 0) << name << " under " << path << " at " << Where(rect);
      }
    }
  }

  // The player's pinch runs from the opening view inward, and back out to it.
  const float opening = lens->orthographicSize;
  EXPECT_EQ(opening, Find("MainCamera")->Get<CameraPinchZoom>()->MaxOrthographicSize);
  const Rect free = SafeArea::FreeRect();
  Pinch(free.Center(), 60, 1000);
  Advance(1s);
  EXPECT_LT(lens->orthographicSize, opening);
  Wheel(free.Center(), -40);
  Advance(1s);
  EXPECT_FLOAT_EQ(lens->orthographicSize, opening);
}

// Back from the world map the city is built again, its names made anew from their template: each is placed clear of
// the HUD at its own measure, though the camera comes back to the very view it left and nothing else moves.
TEST_F(HudLayoutJourney, BackFromTheMapTheNamesStandClearOfTheHudAgain) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ExpectNamesClearOfTheButtons("opening");
  for (int trip = 1; trip <= 2; ++trip) {
    Tap("MainCityWindow/world/button/icon");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(WorldMapControl::Instance().GetMyCityItem()); }, 10s));
    Advance(2s);
    ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
    Tap("WorldMapUIWindow/backCity/icon");
    ASSERT_TRUE(RunUntil([&] { return InTheCity(); }, 10s));
    Advance(2s);
    ExpectNamesClearOfTheButtons(fmt::format("back from the map {}", trip));
  }
  Picture("MainCityWindowNamesBackFromTheMap");
}

// Panned and pinched about the town, a name that a button of the HUD or its caption would cover steps aside or hides,
// in every view the player stops at, for a lord fresh from the tutorial and for a grown one whose HUD has every button:
// the paid row's captions at the top right stand over the stables', the barracks' and the cottage's names.
TEST_F(HudLayoutJourney, PannedAboutTheTownNoNameShowsUnderAButton) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  int views = 0, shownNames = 0;
  const auto expectClear = [&](std::string_view view) {
    ++views;
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic)
      shownNames += label->node->ActiveInHierarchy() ? 1 : 0;
    ExpectNamesClearOfTheButtons(view);
  };
  // Right, down, left, up and back, a seventh of the free area's width or a sixth of its height at a time.
  const auto panAbout = [&](std::string_view lord) {
    const Rect free = SafeArea::FreeRect();
    const Vec2 step(free.width / 7, free.height / 6);
    for (const Vec2& direction : {Vec2(1, 0), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0), Vec2(-1, 0), Vec2(-1, 0),
                                  Vec2(0, 1), Vec2(0, 1), Vec2(1, 0), Vec2(1, -1)}) {
      Drag(free.Center(), direction * step);
      Advance(1s);
      Frame(2);
      expectClear(fmt::format("{} after a drag by {:.0f},{:.0f}", lord, direction.x * step.x, direction.y * step.y));
    }
  };
  expectClear("fresh lord, opening");
  panAbout("fresh lord");
  Picture("MainCityWindowNamesClearPannedFresh");
  GrowTheLord();
  expectClear("grown lord");
  panAbout("grown lord");
  Picture("MainCityWindowNamesClearPanned");
  Pinch(SafeArea::FreeRect().Center(), 60, 1000);
  Advance(1s);
  Frame(2);
  expectClear("pinched in");
  panAbout("grown lord, pinched in");
  Picture("MainCityWindowNamesClearPannedNear");
  EXPECT_EQ(views, 33);
  EXPECT_GT(shownNames, 150);
}

// Today's layout put the left column, the navigation map and the map's tools into the middle half of the view around
// the own city.
TEST_F(HudLayoutJourney, NoButtonLiesOverTheMiddleOfTheMap) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  GrowTheLord();
  const Ref<Node> queues = Find("MainCityWindow/queuePanel");
  const Vec2 inTheCity = queues->AnchoredPosition();
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(WorldMapControl::Instance().GetMyCityItem()); }, 10s));
  Advance(2s);
  Frame(3);
  const Ref<WorldMapItem> city = WorldMapControl::Instance().GetMyCityItem();
  const Vec2 at(Lens()->WorldToScreenPoint(city->node->Position()));
  const Vec2 screen(Screen::Size());
  // The map opens on the own city's tile, in the middle of the view.
  EXPECT_NEAR(at.x, screen.x / 2, 1);
  EXPECT_NEAR(at.y, screen.y / 2, 1);
  const Rect middle{at.x - screen.x / 4, at.y - screen.y / 4, screen.x / 2, screen.y / 2};
  // The work queues' panel, as wide as its tabs, still reaches into the lower left corner of the middle on a screen
  // wider than 4:3; the buttons are what must stay clear.
  const List<Drawn> buttons = HudButtons(Screen::Height() * 4 >= Screen::Width() * 3);
  ASSERT_GE(buttons.size(), 25u);
  for (const auto& [path, rect] : buttons) EXPECT_FALSE(rect.Overlaps(middle)) << path << " at " << Where(rect);
  const Rect navigation = CanvasSpace::ScreenRect(Find("WorldMapUIWindow/navigation/panel"));
  EXPECT_FALSE(navigation.Overlaps(middle)) << Where(navigation);
  // Nor does one button lie on another: the right rail ends above the way back to the city at its foot.
  const List<Drawn> round = HudButtons(false);
  const auto isButton = [](const Drawn& drawn) {
    return drawn.path.ends_with("/button") || drawn.path.ends_with("/icon");
  };
  for (size_t i = 0; i < round.size(); ++i) {
    for (size_t j = i + 1; j < round.size(); ++j) {
      if (!isButton(round[i]) || !isButton(round[j])) continue;
      if (round[i].path.starts_with(round[j].path) || round[j].path.starts_with(round[i].path)) continue;
      EXPECT_FALSE(round[i].rect.Overlaps(round[j].rect)) << round[i].path << " over " << round[j].path;
    }
  }
  Picture("WorldMapUIWindowMiddleClear");
  for (const std::string& fault : test::LabelsInTheWay()) ADD_FAILURE() << "on the map: " << fault;

  // The queues open and fold over the map as over the city, and the building tab shows its hired builder either way;
  // back in the city they stand where they stood.
  const bool open = IsShown("MainCityWindow/queuePanel/rows");
  Tap("MainCityWindow/queuePanel/tabs/open");
  Frame(2);
  EXPECT_NE(IsShown("MainCityWindow/queuePanel/rows"), open);
  EXPECT_TRUE(IsShown("MainCityWindow/queuePanel/builder"));
  Tap("MainCityWindow/queuePanel/tabs/build");
  Frame(2);
  EXPECT_TRUE(IsShown("MainCityWindow/queuePanel/rows"));
  EXPECT_TRUE(IsShown("MainCityWindow/queuePanel/builder"));
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
  Tap("WorldMapUIWindow/backCity/icon");
  ASSERT_TRUE(RunUntil([&] { return InTheCity(); }, 10s));
  Frame(3);
  EXPECT_EQ(queues->AnchoredPosition(), inTheCity);
  EXPECT_TRUE(IsShown("MainCityWindow/queuePanel/builder"));
}

// The work queues open upward over the left rail. Half a button above the open panel, and the rest of it and its
// neighbours seen through the panel's glass, read as a fault: the rail's buttons that the open panel reaches are put
// away whole while it is open, and come back as it folds. The rail keeps its shape, so that over the map the
// navigation map beside it keeps its place; there the open panel stops below it.
TEST_F(HudLayoutJourney, TheOpenQueuesCutNoButtonAndMoveNothing) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  GrowTheLord();
  const Ref<Node> queues = Find("MainCityWindow/queuePanel");
  // A button is seen unless a group above it has put it away.
  const auto seen = [](Ref<Node> at) {
    for (; at; at = at->Parent()) {
      if (const Ref<CanvasGroup> group = at->Get<CanvasGroup>(); group && group->Alpha() == 0) return false;
    }
    return true;
  };
  const auto expectNoButtonCut = [&] {
    const Rect panel = CanvasSpace::ScreenRect(queues);
    int covered = 0;
    for (const auto& [path, rect] : HudButtons(false)) {
      if (path.find("MainCityWindow") == std::string::npos || path.find("/Bottom/") != std::string::npos) continue;
      if (!rect.Overlaps(panel)) continue;
      ++covered;
      std::string relative = path.substr(path.find("MainCityWindow"));
      relative.erase(relative.find("(Clone)"), 7);
      EXPECT_FALSE(seen(Find(relative))) << path << " at " << Where(rect) << " under the panel at " << Where(panel);
    }
    return covered;
  };
  const auto rail = [&] { return CanvasSpace::ScreenRect(Find("MainCityWindow/LeftObg")); };
  const Rect railFolded = rail();
  Picture("QueuesFoldedInTheCity");
  Tap("MainCityWindow/queuePanel/tabs/build");
  Frame(3);
  ASSERT_TRUE(IsShown("MainCityWindow/queuePanel/rows"));
  // At every shape the open panel reaches the rail's lower buttons.
  EXPECT_GE(expectNoButtonCut(), 2);
  EXPECT_EQ(rail(), railFolded) << Where(railFolded) << " to " << Where(rail());
  Picture("QueuesOpenInTheCity");
  Tap("MainCityWindow/queuePanel/tabs/open");
  Frame(3);
  for (const Ref<Node>& button : Find("MainCityWindow/LeftObg")->Children())
    EXPECT_TRUE(seen(button)) << button->Name();

  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(WorldMapControl::Instance().GetMyCityItem()); }, 10s));
  Advance(2s);
  Frame(3);
  const auto navigation = [&] { return CanvasSpace::ScreenRect(Find("WorldMapUIWindow/navigation/panel")); };
  const Rect folded = navigation();
  Picture("QueuesFoldedOnTheMap");
  Tap("MainCityWindow/queuePanel/tabs/build");
  Frame(3);
  ASSERT_TRUE(IsShown("MainCityWindow/queuePanel/rows"));
  EXPECT_EQ(navigation(), folded) << Where(folded) << " to " << Where(navigation());
  EXPECT_FALSE(navigation().Overlaps(CanvasSpace::ScreenRect(queues)));
  expectNoButtonCut();
  Picture("QueuesOpenOnTheMap");
}

// A lord past the tutorial sees, beside the right rail, the next features that his level will open: greyed, each with
// its lock, clear of the HUD's buttons and of the town's names. A tap on one says what opens it; the features' own
// buttons stay out of the HUD until then, and the map shows no previews.
TEST_F(HudLayoutJourney, TheNextFeaturesStandGreyedBesideTheRailAndSayWhatOpensThem) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  Frame(3);
  const Ref<Node> strip = Find("MainCityWindow/besideRail/btnLockParent");
  ASSERT_TRUE(strip->ActiveInHierarchy());
  const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
  for (const Ref<Node>& feature : {hud->OverviewObj, hud->AutoToolObj}) {
    for (const Ref<engine::Button>& button : feature->GetAllInChildren<engine::Button>())
      EXPECT_FALSE(button->node->ActiveInHierarchy()) << button->node->Path();
  }
  List<Drawn> buttons = HudButtons();
  std::erase_if(buttons, [&](const Drawn& button) { return button.path.starts_with(strip->Path()); });
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  struct Preview {
    std::string_view name, opens;
  };
  constexpr Preview kNext[] = {{"Overview", "Reach lord level 5"}, {"Steward", "Reach lord level 8"}};
  List<Ref<MainCityBtnLock>> shown;
  for (const Ref<Node>& child : strip->Children()) {
    if (child->ActiveInHierarchy()) shown.push_back(child->Get<MainCityBtnLock>());
  }
  ASSERT_EQ(shown.size(), std::size(kNext));
  for (size_t i = 0; i < shown.size(); ++i) {
    const Ref<MainCityBtnLock> preview = shown[i];
    SCOPED_TRACE(kNext[i].name);
    EXPECT_EQ(preview->data.name->Value(), kNext[i].name);
    EXPECT_LT(preview->data.icon->GetColor().a, 1.f) << "greyed";
    const Rect at = CanvasSpace::ScreenRect(preview->node);
    EXPECT_EQ(screen.Intersection(at), at) << Where(at);
    for (const auto& [path, rect] : buttons) EXPECT_FALSE(rect.Overlaps(at)) << path << " at " << Where(rect);
    Advance(3s);  // the last tip has gone
    ASSERT_TRUE(CanTap(preview->node)) << WhyNotTappable(preview->node);
    Tap(preview->node);
    Frame(2);
    EXPECT_TRUE(Shows(kNext[i].opens)) << AllTexts();
  }
  ExpectNamesClearOfTheButtons("with the previews");
  Picture("TheNextFeaturesBesideTheRail");

  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(WorldMapControl::Instance().GetMyCityItem()); }, 10s));
  Advance(2s);
  EXPECT_FALSE(strip->ActiveInHierarchy()) << "no previews on the map";
}

// Whatever opens over the town or the map (the ring of a building's actions, the previews of the next features, the
// map's buttons), no name or label lies on another, under a shown control, or, where it stepped aside, on another
// building's picture, at 16:9, 20:9 and 4:3: with the market's ring open at 20:9 the pike yard's name stepped aside
// from the right column onto the archery range's tent.
TEST_F(HudLayoutJourney, NoLabelLiesOnAnotherOrUnderAControlWhateverOpens) {
  constexpr Vec2Int kShapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};
  const auto expectClear = [&](std::string_view view) {
    for (const std::string& fault : test::LabelsInTheWay())
      ADD_FAILURE() << Screen::Width() << "x" << Screen::Height() << ", " << view << ": " << fault;
  };
  const auto atEachShape = [&](std::string_view view, const std::function<void()>& then) {
    for (const Vec2Int& shape : kShapes) {
      Screen::SetSize(shape.x, shape.y);
      Advance(1s);
      Frame(3);
      expectClear(view);
      if (then) then();
    }
  };
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  Frame(3);
  ASSERT_TRUE(IsShown("MainCityWindow/besideRail/btnLockParent"));
  atEachShape("with the previews",
              [&] { Picture(fmt::format("TownWithThePreviews{}x{}", Screen::Width(), Screen::Height())); });
  GrowTheLord();
  server->RunCommand("buildlv 0 5");
  Advance(3s);
  const auto overlay = MyCityUIInterface::Instance();
  const Ref<TipButtonMenu> ring = overlay->tipMenu;
  int rings = 0;
  atEachShape("grown lord", [&] {
    for (const auto& [land, label] : overlay->BuildeTextDic) {
      const Ref<CityBuildBase> building = label->cityBuildBase;
      if (!building || !building->cityBuilding || !label->node->ActiveInHierarchy()) continue;
      const auto& functions = building->cityBuilding->StaticData()->Function;
      if (functions.Count() == 1 && functions[0] == 0) continue;  // opens its window at once
      const test::Spot spot = test::SpotOnBuilding(building, CenterOf(building->node));
      if (!CanTap(spot)) continue;
      Tap(spot);
      Advance(2s);
      Frame(2);
      if (!ring->node->ActiveSelf() || ring->targetBuild != building) continue;
      ++rings;
      expectClear(fmt::format("the ring of \"{}\" open", label->nameText->Value()));
      if (label->nameText->Value() == "Market")
        Picture(fmt::format("TheMarketsRing{}x{}", Screen::Width(), Screen::Height()));
    }
    overlay->HideTipMenu();
    Frame(2);
  });
  EXPECT_GT(rings, 30);

  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(WorldMapControl::Instance().GetMyCityItem()); }, 10s));
  Advance(2s);
  atEachShape("the map", [&] {
    Picture(fmt::format("TheMapsLabels{}x{}", Screen::Width(), Screen::Height()));
    const Vec2 middle = Vec2(Screen::Size()) / 2.f;
    for (const Vec2& offset : {Vec2(-300, 0), Vec2(0, 200), Vec2(260, -140), Vec2(40, -60)}) {
      Drag(middle - offset / 2.f, offset);
      Advance(2s);
      Frame(3);
      expectClear(fmt::format("the map dragged by {:.0f},{:.0f}", offset.x, offset.y));
    }
  });
}

}  // namespace
}  // namespace game
