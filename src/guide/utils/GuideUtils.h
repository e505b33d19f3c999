#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace engine {
class Node;
}

namespace game {

/// Positions in the root canvas's own coordinates, which masks, fingers and hit tests share; and the chapter quests'
/// quick guides, which start when the player opens the window or taps the building that a quest names.
namespace GuideUtils {

/// Relative to the root canvas's pivot; (0, 0) where the point misses the canvas.
Vec2 ScreenToCanvasPos(Vec3 world);
Vec2 ScreenToCanvasPos(Vec2 world);
/// A UI element's world position, in the root canvas's coordinates.
Vec2 WordToCanvasPos(Vec3 world);
/// The centre of the element's corners, axis by axis.
Vec2 GetCenterInCanvas(Ref<Node> target);
/// Where a finger's target lies now: a control's middle, seen through the scene's camera when its canvas is the
/// scene's, or an object of the scene itself through the main camera; or, `seenInScene`, the object's position through
/// the main camera.
Vec2 FingerOrigin(Ref<Node> target, bool seenInScene);
/// Measures a finger's target again, as every finger does each frame while it points: a window lays its rows out in
/// the frames after it opens, a page slides in, a bar moves its buttons as others grow in. True, with `origin` moved
/// there, when the target lies elsewhere than `origin`: the finger, its hole and the test of a press on the target are
/// then drawn again where it lies.
bool FollowFinger(Ref<Node> target, bool seenInScene, Vec2& origin);
/// Scrolls each scroll area that holds the element so that the whole entry it lies in shows: the finger never points
/// past a list's edge, where a tap would miss it, and the mask it draws keeps the player from scrolling there.
void BringIntoView(Ref<Node> target);
/// A press would reach the element, were the tutorial's own overlay not there: it is shown, and at its middle or a part
/// of it that sticks out no window or other element lies over it (a scene object: no element of the interface at its
/// position). The rule is `engine::PressReach`'s, which the tests' taps use too.
bool CanTakeThePress(Ref<Node> target);

/// Runs the first quick-open entry of a quest. Nothing for an empty one.
void OpenChapterQuickGuide(const List<std::string>& data);
void OpenChapterQuickGuideWithStepId(const List<std::string>& data, std::string_view stepId);
/// The ':' parts of the first entry of that kind; none when no entry is of it.
std::optional<List<std::string>> GetGuideDataByType(const QuestsDefine& define, std::string_view type);
/// When a building's menu is shown for a newly chosen building.
void CheckChapterGuideWithBuild(int32_t buildingType);
/// When a window was opened or came back to the top.
void CheckCHapterGuideWithWindow(std::string_view winName);

}  // namespace GuideUtils
}  // namespace game
