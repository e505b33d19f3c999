/*
 * Places the tutorial's finger and starts the chapter quests' quick guides. Points go from world
 * to screen through the camera that sees them, and from screen to the root canvas through
 * ScreenToCanvasPos, where the position helpers all end. FollowFinger repeats that measurement
 * against the last origin, while BringIntoView and CanTakeThePress see to it that the target shows
 * and can be pressed. The quick guides ask the quest manager for the current chapter quest that
 * matches a building or window and run its first entry.
 */
#include "guide/utils/GuideUtils.h"

#include "common/text/Strings.h"
#include "config/player/Quests.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/input/Pointers.h"
#include "engine/input/PressReach.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "events/quests/QuestsManager.h"
#include "guide/overlay/GuideOverlay.h"
#include "network/GameDocument.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/QuickOpen.h"

namespace game {
namespace {

// Kinds of quick-open entry, the first ':' part of its text. They are compared as strings, so "07"
// would not match "7".
constexpr std::string_view kAtBuilding = "7", kAtWindow = "8";

Ref<Node> CanvasNode() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  const Ref<Canvas> canvas = root ? root->GetCanvas() : nullptr;
  return canvas ? canvas->node : nullptr;
}

Maybe<const QuestsDefine> CurrentChapterGuide(std::string_view type, std::string_view data) {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ref<QuestsManager> quests = document ? document->QuestsManager : nullptr;
  return quests ? quests->GetCurrentChapterByGuideInfo(type, data) : nullptr;
}

}  // namespace

Vec2 GuideUtils::ScreenToCanvasPos(Vec3 world) { return ScreenToCanvasPos(Vec2(world)); }

// The argument is a screen point, whatever its name says. A result of (0, 0) may mean a missing
// canvas as well as its pivot.
Vec2 GuideUtils::ScreenToCanvasPos(Vec2 world) {
  const Ref<Node> canvas = CanvasNode();
  if (!canvas) return {};
  return CanvasSpace::ScreenToLocal(canvas, world).value_or(Vec2());
}

Vec2 GuideUtils::WordToCanvasPos(Vec3 world) {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  const Ref<Camera> camera = root ? root->UICamera : nullptr;
  // Without a UI camera the world x and y are taken as screen coordinates directly.
  return ScreenToCanvasPos(camera ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world));
}

// The target must not be null. Corners run from bottom left over top left and top right to bottom
// right, so index 3 gives the width: edges at 100 and 300 put the centre at 200.
Vec2 GuideUtils::GetCenterInCanvas(Ref<Node> target) {
  const auto corners = target->WorldCorners();
  const Vec3& bottomLeft = corners[0];
  const Vec3& topLeft = corners[1];
  const Vec3& bottomRight = corners[3];
  return WordToCanvasPos(Vec3(bottomLeft.x + (bottomRight.x - bottomLeft.x) / 2,
                              bottomLeft.y + (topLeft.y - bottomLeft.y) / 2, bottomLeft.z));
}

// The cases go from the most specific: a position asked for in the scene, an element under the UI
// root, an object without a canvas, and last a control on a canvas of the scene. Each needs its
// own way to the screen, so their order matters.
Vec2 GuideUtils::FingerOrigin(Ref<Node> target, bool seenInScene) {
  if (!target) return Vec2(0);
  if (seenInScene) {
    const Ref<Camera> camera = Camera::Main();
    return camera ? ScreenToCanvasPos(camera->WorldToScreenPoint(target->Position())) : Vec2(0);
  }
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  if (!root || !root->node || target->IsUnder(root->node)) return GetCenterInCanvas(target);
  // An object of the scene itself, outside any canvas: the middle of its rectangle, seen through the main camera.
  if (!Canvas::Of(target)) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return Vec2(0);
    return ScreenToCanvasPos(camera->WorldToScreenPoint(target->ToWorld(Vec3(target->LocalRect().Center(), 0))));
  }
  // A control of a canvas in the scene, such as a building's ring, is seen through that scene's camera.
  return ScreenToCanvasPos(CanvasSpace::LocalToScreen(target, target->LocalRect().Center()));
}

// Compares with the origin last reported, not with the previous frame, so a slow slide still adds
// up: at 0.3 a frame the first call returns false and the second, 0.6 away, moves the origin.
bool GuideUtils::FollowFinger(Ref<Node> target, bool seenInScene, Vec2& origin) {
  // Less than this, in the root canvas, is the same place: nothing is drawn again for a rounding.
  constexpr float kSlack = 0.5f;
  if (!target) return false;
  const Vec2 now = FingerOrigin(std::move(target), seenInScene);
  if (glm::distance(now, origin) <= kSlack) return false;
  origin = now;
  return true;
}

void GuideUtils::BringIntoView(Ref<Node> target) {
  if (!target) return;
  // Climbs all the way up rather than stopping at the first scroll area, so lists within lists are
  // each scrolled, the innermost first.
  for (Ref<Node> above = target->Parent(); above; above = above->Parent()) {
    const Ref<ScrollRect> scroll = above->Get<ScrollRect>();
    // An element outside the area's content would not move with it, so that area is passed over.
    if (!scroll || !scroll->IsRunning() || !scroll->content || !target->IsUnder(scroll->content)) continue;
    // The entry is the content's child that holds the element; one larger than the view, as a whole tree, shows only
    // the element.
    Ref<Node> entry = target;
    while (entry->Parent() && entry->Parent() != scroll->content) entry = entry->Parent();
    const Ref<Node> view = scroll->viewport ? scroll->viewport : scroll->node;
    // Both width and height must fit: a 400 by 900 entry in a 400 by 600 view scrolls to the
    // element alone.
    const bool fits = glm::all(glm::lessThanEqual(entry->Size(), view->Size()));
    scroll->ScrollIntoView(fits ? entry : target);
  }
}

bool GuideUtils::CanTakeThePress(Ref<Node> target) {
  // While pointer input is switched off no press can arrive, so the target counts as out of reach.
  if (!target || !target->ActiveInHierarchy() || !Pointers::IsEnabled()) return false;
  // The tutorial's own overlay hands its presses on through the hole.
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  const Ref<Node> overlay[] = {root && root->GuideView ? root->GuideView->node : nullptr};
  if (Canvas::Of(target)) return PressReach::PlaceOn(target, overlay).has_value();
  const Ref<Camera> camera = Camera::Main();
  return camera && PressReach::ComesTo(Vec2(camera->WorldToScreenPoint(target->Position())), target, overlay);
}

void GuideUtils::OpenChapterQuickGuide(const List<std::string>& data) {
  if (data.empty() || data[0].empty()) return;
  UIUtils::QuestsQuickOpen(Split(data[0], ':'));
}

// Adds the step as the last part: "a:b" with step "3" is run as a, b, 3.
void GuideUtils::OpenChapterQuickGuideWithStepId(const List<std::string>& data, std::string_view stepId) {
  if (data.empty() || data[0].empty()) return;
  List<std::string> parts = Split(data[0], ':');
  parts.emplace_back(stepId);
  UIUtils::QuestsQuickOpen(std::move(parts));
}

// Returns the parts with the kind itself at index 0, so an entry's own data starts at index 1.
std::optional<List<std::string>> GuideUtils::GetGuideDataByType(const QuestsDefine& define, std::string_view type) {
  for (const std::string& entry : define.QuickOpen) {
    if (entry.empty()) continue;
    List<std::string> parts = Split(entry, ':');
    if (parts[0] == type) return parts;
  }
  return std::nullopt;
}

void GuideUtils::CheckChapterGuideWithBuild(int32_t buildingType) {
  if (const auto quest = CurrentChapterGuide(kAtBuilding, std::to_string(buildingType))) {
    OpenChapterQuickGuide(quest->QuickOpen);
  }
}

// The step comes from the window's entry, but the entry run is the first: with "1:5" and
// "8:Bag:3", opening Bag runs 1, 5, 3. An entry without a third part runs the first one unchanged.
void GuideUtils::CheckCHapterGuideWithWindow(std::string_view winName) {
  const auto quest = CurrentChapterGuide(kAtWindow, winName);
  if (!quest) return;
  const auto entry = GetGuideDataByType(*quest, kAtWindow);
  if (entry && entry->size() > 2) {
    OpenChapterQuickGuideWithStepId(quest->QuickOpen, (*entry)[2]);
  } else {
    OpenChapterQuickGuide(quest->QuickOpen);
  }
}

}  // namespace game
