/*
 * Runs one step of a guide chain as a coroutine: Excute keeps the shared mask, event layer and
 * press listener, waits the row's interval, picks an operation by the row's type, takes the
 * highlight down and then waits for the row's global event, if it names one. Steps that point at
 * something find their target, measure it into origin and poll frame by frame until a press
 * arrives, the group becomes invalid or Stop changes the flags that the loops test. Callbacks such
 * as OnClick and GlobalEventAndswered only record what happened; the loops act on it in a later
 * frame. The overlay is shared between chains, so the step asks the controller about its group's
 * run before raising or lowering most of it.
 */
#include "guide/steps/GuideStep.h"

#include "army/window/DrillGroundWindow.h"
#include "city/hud/MainCityWindow.h"
#include "city/queues/QueueContent.h"
#include "city/ui/CityCameraMoves.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guide/Guide.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "guide/controller/GuideController.h"
#include "guide/controller/GuideGroup.h"
#include "guide/controller/GuideUpdate.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/utils/GuideUtils.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/GuideLogs.h"

namespace game {
namespace {

// A group of this type is not ended by its stop condition, see IsInvalid.
constexpr int32_t kMainChain = 1;
// Values of the row's Event: 1 catches the press on the event layer and replays it on the target,
// 2 ends the step at the next press reported by the press listener.
constexpr int32_t kEventLayer = 1, kNextPress = 2;
constexpr int32_t kRectangle = 1, kCircle = 2;
// The press area is larger than the drawn hole: the first two factors widen a rectangle across and
// up and down, the third widens a circle's radius.
constexpr float kAcrossFactor = 1.3f, kUpDownFactor = 2.f, kRadiusFactor = 1.5f;
// What Stop leaves in a running timed wait: 2^31 seconds, so that it ends at its next test.
constexpr float kStopped = 2147483648.f;
// Type 36 also gives up the layer but is not listed, because its case in Operate ends and restarts
// the layer itself.
constexpr int32_t kOwnInput[] = {2, 6, 8, 9, 21, 100, 101};

Ref<Node> RootCanvasNode() {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  return root ? root->node : nullptr;
}

}  // namespace

GuideStep::GuideStep(Maybe<const GuideStepDefine> row) : define(row) {}

// The row holds milliseconds, so 1500 gives 1.5 seconds; a step without a row does not wait.
float GuideStep::Interval() const { return define ? static_cast<float>(define->Interval) / 1000 : 0; }

std::string GuideStep::Named() const {
  return define ? fmt::format("Guide Step 【{0}】 ID:【{1}】 Type;【{2}】", define->Desc, define->Id, define->Type)
                : "";
}

int32_t GuideStep::TargetNumber() const { return ParseInt(define->TargetPath); }

// Splits a target such as "3:12:5" into 3, 12 and 5, in the order written.
List<int32_t> GuideStep::GetParamNum(const GuideStepDefine& row) {
  List<int32_t> numbers;
  for (const std::string_view part : Split(row.TargetPath, ':')) numbers.push_back(ParseInt(part));
  return numbers;
}

// Returns false only when there is no group, before anything is stored; a missing row throws. The
// operation's own result is not used, so a step whose operation returned false still clears the
// mask and waits for its global event.
Task<bool> GuideStep::Excute(Ref<GuideMask> stepMask, Ref<GuideEvent> stepEvent, Ref<GuideOnPointDown> stepPointDown,
                             GuideGroup* stepGroup) {
  if (!stepGroup) co_return false;
  if (!define) throw Error("The guide step has no row");
  const int32_t type = define->Type;
  mask = stepMask;
  guideEvent = stepEvent;
  group = stepGroup;
  guidePointDown = stepPointDown;
  // This comes before the interval, so a step with Event 1 already holds the layer during that
  // wait, and any other step has taken down a layer left standing.
  StartGuideEvent();
  if (Interval() > 0) co_await WaitSeconds(Interval(), this);
  UIUtils::GuideLog(Named() + " start!");
  co_await RunOperation(type);
  // When the group's run no longer owns the overlay, the mask may be showing another chain's
  // highlight, so it is left alone.
  if (mask && ChainOwnsTheOverlay()) {
    if (mask->node->ActiveSelf()) mask->ResetMask();
    mask->DoEnd();
  }
  co_await WaitForGlobalEvent();
  UIUtils::GuideLog(Named() + " End  DDDDD!");
  co_await SpecialEvent();
  co_return true;
}

Task<bool> GuideStep::RunOperation(int32_t type) {
  // The dialogs, battles and introduction scenes take the player's input themselves.
  const bool aside = std::ranges::find(kOwnInput, type) != std::end(kOwnInput);
  if (aside) EndGuideEvent();
  const bool done = co_await Operate(type);
  // StartGuideEvent tests the chain again, so the layer does not come back if the chain stopped
  // running during the dialog or battle.
  if (aside) StartGuideEvent();
  co_return done;
}

// Each case finishes when its operation does; a type without a case goes to HotFixStep.
Task<bool> GuideStep::Operate(int32_t type) {
  switch (type) {
    case 1: co_return co_await Click();
    case 2: co_return co_await Dialog();
    case 36: {
      // The slides take the input; the main-city mask keeps the HUD from it around them.
      EndGuideEvent();
      SetMainCityWindowMask(true);
      const bool done = co_await OpenPPTWindow();
      SetMainCityWindowMask(true);
      StartGuideEvent();
      co_return done;
    }
    case 3: co_return co_await CloseWindow();
    case 4: co_return co_await MoveCamera();
    case 5: co_return co_await GetObj();
    case 6: co_return co_await ToBattle();
    case 100: co_return co_await ToBattleFirst();
    case 101: co_return co_await ToBattleResource();
    case 7: co_return co_await ToScence();
    case 8: co_return co_await ToGuideScene_1();
    case 9: co_return co_await ToGuideScene_2();
    case 10: co_return co_await WaitTime();
    case 11: co_return co_await CloseDrillWindowRayCaster();
    case 12: co_return co_await OpenBuildOperBtn();
    case 13: co_return co_await GetOperBtnObj();
    case 14: co_return co_await GetGuideQuestBtn();
    case 15: co_return co_await GetQueueItemBtn();
    case 16: co_return co_await ToMapMonster();
    case 17: co_return co_await GetScienceItemBtn();
    case 18: co_return co_await GetCurrentSignIn();
    case 19: co_return co_await GetActiveItem();
    case 20: co_return co_await GetBestEscortItem();
    case 21: co_return co_await ToGuideScene_3();
    case 22: co_return co_await MoveCameraToSpace();
    case 23: co_return co_await GetCitySpaceItem();
    case 24: co_return co_await GetCityLockItem();
    case 25: co_return co_await GetBlackManGoodItem();
    case 26: co_return co_await UnLockCitySpace();
    case 27: co_return co_await UnLockMianCityBtn();
    case 28: co_return co_await GetHeroItem();
    case 29: co_return co_await GetEquipItem();
    case 30: co_return co_await GetLevelUpBtn();
    case 31: co_return co_await GetGodsWarChapter();
    case 32: co_return co_await UIUtils::MoveCameraToCanGatherBuild();
    case 33: co_return co_await GetCanGatherBuild();
    case 34: co_return co_await GetBreakThrougItem();
    case 35: co_return co_await MoveToBuildAndOpenBtn();
    case 37: co_return co_await GetCanMagixEquipItem();
    case 38: co_return co_await GetCanStrengthEquipItem();
    case 39: co_return co_await GetCanGemEquipItem();
    case 40: co_return co_await SetSceneObjectActive();
    case 41: co_return co_await MoveCameraToSpeedUp();
    case 42: co_return co_await GotHeroAnimation();
    case 102: co_return co_await GetBuildMonster();
    case 103: co_return co_await OpenFirstCharge();
    case 104: co_return co_await ShowWarning();
    case 105: co_return co_await UnlockGuideBuild();
    case 106: co_return co_await OpenMainCityBtns();
    default: co_return co_await HotFixStep();
  }
}

// Completes at once, so a row of an unlisted type passes on to the end of Excute without an
// operation.
Task<bool> GuideStep::HotFixStep() { co_return true; }

// Works in both directions: with Event 1 it raises the layer if the chain runs, with another value
// it takes the layer down.
void GuideStep::StartGuideEvent() {
  if (!guideEvent) return;
  if (define && define->Event == kEventLayer) {
    if (ChainRuns()) guideEvent->DoStart();
  } else {
    EndGuideEvent();
  }
}

void GuideStep::EndGuideEvent() {
  if (guideEvent && ChainOwnsTheOverlay()) guideEvent->DoEnd();
}

void GuideStep::EndMask() {
  if (!mask || !ChainOwnsTheOverlay()) return;
  mask->ResetMask();
  mask->DoEnd();
}

// Raising something on the overlay asks this, while taking it down mostly asks
// ChainOwnsTheOverlay. The two are separate so that a chain that has stopped running but still
// owns the overlay can clear it.
bool GuideStep::ChainRuns() const { return group && GuideController::Runs(group->run); }

bool GuideStep::ChainOwnsTheOverlay() const { return group && GuideController::Owns(group->run); }

// The waits ask this each frame to learn whether to give up. Without a group the answer is true.
// The stop condition counts only for groups that are not the main chain, while the group's stop
// flag and invalid condition count for both.
bool GuideStep::IsInvalid() const {
  if (!group || !ChainRuns()) return true;
  if (group->define && group->define->Type != kMainChain && group->IsStopConTrue()) return true;
  return group->stop || group->IsInvalidConTrue();
}

// Ends the step from outside without cancelling its coroutines: it changes the values their loops
// test, and each loop leaves by itself at its next test. A new polling loop needs a flag that is
// set here too, or Stop cannot end it.
void GuideStep::Stop() {
  if (guideEvent) guideEvent->OnClickAction.clear();
  if (mask) {
    mask->ResetMask();
    mask->DoEnd();
  }
  if (define && define->Type == 2) {
    // An error from the cancelling is only logged, because the flags below must still be set for
    // the waits to end.
    try {
      CancleDialog();
    } catch (const std::exception& error) {
      UIUtils::GuideLogError(std::string("新手引导对话取消：") + error.what());
    }
  }
  duration = kStopped;
  waitClick = false;
  waitEvent = true;
  isInBattle = false;
}

void GuideStep::ShowMainCityMask(bool show) { SetMainCityWindowMask(show); }
void GuideStep::SetCityWindowMask(bool enable) { SetMainCityWindowMask(enable); }

// Raising the HUD's mask needs a running chain, lowering it only one that owns the overlay.
// Nothing happens while the main city window is not found.
void GuideStep::SetMainCityWindowMask(bool enable) {
  if (enable ? !ChainRuns() : !ChainOwnsTheOverlay()) return;
  if (const auto hud = UIManager::Instance().FindWindow<MainCityWindow>()) hud->ShowEventMask(enable);
}

// ---- Clicks

void GuideStep::ClearTarget() {
  targetObj = nullptr;
  pointData.reset();
  // Nothing is pointed at while the target is looked for: the layer would hold every press of a player whose window
  // hides it, for as long as it stays hidden.
  EndGuideEvent();
}

// Called once a frame with its own last result. An empty value equals neither true nor false, so
// the first call draws or clears in either case. After that, true followed by true redraws only if
// the target moved, and true followed by false takes the highlight down once. The layer is touched
// only with withLayer, since the wait for any press listens through guidePointDown instead.
bool GuideStep::FollowTarget(std::optional<bool> shown, bool withLayer) {
  // The HUD raises its mask by itself whenever it is shown again (a window over it closed, the line came back) while
  // the tutorial is not over; a step that points holds it down for as long as it points, or the mask would hide the
  // target for good and take every press of the HUD and the town.
  if (ChainOwnsTheOverlay()) {
    if (const auto hud = UIManager::Instance().FindWindow<MainCityWindow>(); hud && hud->EventMaskShown())
      hud->ShowEventMask(false);
  }
  const bool reachable = GuideUtils::CanTakeThePress(targetObj);
  // The target is measured again each frame: a window lays its rows out in the frames after it opens, and a bar moves
  // its buttons as others grow in, so the hole, the finger and the press's test follow it into place.
  const bool moved = GuideUtils::FollowFinger(targetObj, sceneTarget, origin);
  if (shown == reachable) {
    if (reachable && moved) DrawMask();
    return reachable;
  }
  if (reachable) {
    DrawMask();
    if (withLayer && guideEvent && ChainRuns()) guideEvent->DoStart();
  } else {
    if (withLayer) EndGuideEvent();
    EndMask();
  }
  return reachable;
}

// Looks up the path under the root canvas again each frame, because the window that holds the
// target may open later or still be inactive. It returns true once the press wait is over, even if
// that wait was given up.
Task<bool> GuideStep::Click() {
  ClearTarget();
  // Must be set before the loop, which runs only while it is true; Stop clears it to end the
  // search.
  waitClick = true;
  while (waitClick && (!targetObj || !targetObj->ActiveInHierarchy())) {
    if (const Ref<Node> root = RootCanvasNode()) targetObj = root->Find(define->TargetPath);
    co_await NextFrame(this);
    if (IsInvalid()) co_return false;
  }
  // Stop can end the search before a target was found.
  if (!targetObj) co_return false;
  // The delay is in milliseconds and comes before the measuring, so origin is taken from where the
  // target stands after it.
  if (define->WaitDrawMask > 0) co_await WaitForDuration(static_cast<float>(define->WaitDrawMask) / 1000);
  sceneTarget = false;
  origin = CaculateOrigin(targetObj);
  co_await WaitForClick();
  co_return true;
}

// With an Event other than 1 or 2 it returns at once and nothing is drawn.
Task<bool> GuideStep::WaitForClick() {
  if (define && define->Event == kEventLayer) co_return co_await WaitForEventClick();
  if (define && define->Event == kNextPress) co_return co_await WaitForPointDown();
  co_return false;
}

// OnClick stores a press that hits the target's area in pointData, which ends the loop, and the
// press is then replayed on the target. The caller must have set waitClick, and pointData must be
// empty on entry: ClearTarget empties it, and a press left in it would skip the loop and be
// replayed at once.
Task<bool> GuideStep::WaitForEventClick() {
  SetMainCityWindowMask(false);
  if (!group) co_return false;
  // The same listener value is used to add and to remove, so both must name the same object and
  // method.
  const GuideEvent::Listener listener{this, &GuideStep::OnClick};
  if (guideEvent && ChainRuns()) guideEvent->AddClick(listener);
  std::optional<bool> shown;
  while (!pointData && group && waitClick) {
    if (IsInvalid()) {
      UIUtils::GuideLog(Named() + " Invalid !!!!");
      if (guideEvent) guideEvent->RemoveClick(listener);
      EndGuideEvent();
      EndMask();
      co_return false;
    }
    // The layer and the finger stand only while the target can take the press, and come back with it.
    shown = FollowTarget(shown, true);
    co_await NextFrame(this);
  }
  waitClick = false;
  if (guideEvent) guideEvent->RemoveClick(listener);
  // After Stop the loop ends with no stored press, and the target is not clicked.
  if (targetObj && pointData) {
    ReplayClick();
    co_return true;
  }
  UIUtils::GuideLog(
      fmt::format("事件没有传递出去 targetObj is null:{0}  ;  pointData is null:{1}", !targetObj, !pointData));
  co_return false;
}

// The layer took the real press, so the target gets it here. A node with a Button has its onClick
// raised directly; another node is sent a Click event with the stored press.
void GuideStep::ReplayClick() {
  PointerEvent event = *pointData;
  if (const Ref<Button> button = targetObj->Get<Button>()) {
    UIUtils::GuideLog(fmt::format("{}", button->onClick.Count()));
    button->onClick.Raise();
    UIUtils::GuideLog("Button onclick invoke");
  } else {
    Pointers::Send(targetObj, PointerAction::Click, event);
    UIUtils::GuideLog(fmt::format("点击事件 targetObj:{0}  ;  pointData:({1},{2})", targetObj->Name(), event.position.x,
                                  event.position.y));
  }
  // The click comes first; down and up follow it.
  Pointers::Send(targetObj, PointerAction::Down, event);
  Pointers::Send(targetObj, PointerAction::Up, event);
}

// A press outside the area leaves pointData empty, so the wait goes on. The position is converted
// first because origin is in canvas units.
void GuideStep::OnClick(PointerEvent& point) {
  if (define && IsPointInBtn(origin, GuideUtils::ScreenToCanvasPos(point.position), *define)) pointData = point;
}

// Anything but exactly two numbers in the row counts as no offset.
Vec2 GuideStep::Offset() const {
  if (!define || define->OffsetPos.size() != 2) return Vec2(0);
  return {define->OffsetPos[0], define->OffsetPos[1]};
}

// The offset is added as in DrawMask, so the area stays centred on the drawn hole. For example,
// center (200, 300), offset (10, 0) and Size 100 by 50 give c = (210, 300), and presses count from
// x 145 to 275 (50 * 1.3 = 65 each way) and y 250 to 350 (25 * 2 = 50 each way).
bool GuideStep::IsPointInBtn(Vec2 center, Vec2 canvasPoint, const GuideStepDefine& row) {
  const Vec2 offset = row.OffsetPos.size() == 2 ? Vec2(row.OffsetPos[0], row.OffsetPos[1]) : Vec2(0);
  const Vec2 c = center + offset;
  if (row.ShapeType == kRectangle) {
    return std::abs(canvasPoint.x - c.x) <= static_cast<float>(row.Size.at(0)) * 0.5f * kAcrossFactor &&
           std::abs(canvasPoint.y - c.y) <= static_cast<float>(row.Size.at(1)) * 0.5f * kUpDownFactor;
  }
  // Taken for any shape other than a rectangle: a Radius of 40 accepts presses up to 60 from the
  // centre.
  return glm::distance(canvasPoint, c) <= static_cast<float>(row.Radius) * kRadiusFactor;
}

// A press anywhere will do: it is neither tested against the target nor replayed on it. The caller
// must have set waitClick, or the loop ends at once.
Task<bool> GuideStep::WaitForPointDown() {
  SetMainCityWindowMask(false);
  if (!group) co_return false;
  // Cleared before listening, so a press left over from an earlier wait does not end this one.
  isPointDown = false;
  if (guidePointDown && ChainRuns()) guidePointDown->SetClick({this, &GuideStep::OnPointDown});
  std::optional<bool> shown;
  while (!isPointDown && group && waitClick) {
    shown = FollowTarget(shown, false);
    if (IsInvalid()) {
      UIUtils::GuideLog(Named() + " Invalid !!!!");
      if (guidePointDown && ChainOwnsTheOverlay()) guidePointDown->StopClick();
      EndMask();
      isPointDown = true;
      co_return false;
    }
    co_await NextFrame(this);
  }
  isPointDown = true;
  waitClick = false;
  if (guidePointDown && ChainOwnsTheOverlay()) guidePointDown->StopClick();
  co_return true;
}

void GuideStep::OnPointDown() { isPointDown = true; }

// A null temp keeps the target found earlier; with neither there is nothing to point at and the
// result is false.
Task<bool> GuideStep::WaitForClickObj(Ref<Node> temp) {
  if (temp) targetObj = temp;
  if (!targetObj) co_return false;
  // Scrolling moves the target, so it has to come before origin is measured.
  GuideUtils::BringIntoView(targetObj);
  sceneTarget = false;
  origin = CaculateOrigin(targetObj);
  waitClick = true;
  co_await WaitForClick();
  co_return true;
}

Task<bool> GuideStep::WaitForSceneObj(Ref<Node> obj) {
  if (!obj) co_return false;
  targetObj = obj;
  // Makes FollowTarget measure the node as a scene object, as the next line does, instead of as
  // part of the canvas.
  sceneTarget = true;
  origin = FromWorldToCanvas(obj);
  UIUtils::GuideLog(fmt::format("Origin:({}, {})", origin.x, origin.y));
  waitClick = true;
  co_await WaitForClick();
  co_return true;
}

// The row's Mask chooses what is shown: 0 ends the mask, 1 draws with onlyTrail true, other values
// with it false. The hole has the row's exact size, without the factors used by IsPointInBtn.
void GuideStep::DrawMask() {
  if (!define || !mask || !ChainRuns()) return;
  if (define->Mask == 0) {
    mask->DoEnd();
    return;
  }
  mask->DoStart();
  const Vec2 center = origin + Offset();
  const bool onlyTrail = define->Mask == 1;
  if (define->ShapeType == kRectangle) {
    mask->DrawRectangle(center, static_cast<float>(define->Size.at(0)), static_cast<float>(define->Size.at(1)),
                        onlyTrail);
  } else if (define->ShapeType == kCircle) {
    mask->DrawCircle(center, static_cast<float>(define->Radius), onlyTrail);
  }
}

Vec2 GuideStep::CaculateOrigin(Ref<Node> obj) { return GuideUtils::FingerOrigin(std::move(obj), false); }

Vec2 GuideStep::FromWorldToCanvas(Ref<Node> obj) { return GuideUtils::FingerOrigin(std::move(obj), true); }

// ---- Timed waits

Task<bool> GuideStep::WaitForDuration(float time) {
  // The elapsed time is a member so that Stop can overwrite it and end the wait. It adds up
  // unscaled frame time, so a changed time scale does not stretch the wait. A time of zero or less
  // returns without waiting a frame.
  duration = 0;
  while (duration < time) {
    if (IsInvalid()) co_return false;
    duration += Time::UnscaledDelta();
    co_await NextFrame(this);
  }
  co_return true;
}

// The target text holds milliseconds: "1500" waits 1.5 seconds, and text that is not a number
// waits not at all.
Task<bool> GuideStep::WaitTime() {
  if (!group) co_return false;
  const int32_t milliseconds = TryParseInt(define->TargetPath).value_or(0);
  co_return co_await WaitForDuration(static_cast<float>(milliseconds) / 1000);
}

// ---- Global events

Task<bool> GuideStep::WaitForGlobalEvent() {
  if (!define || define->WaitEvent.empty()) co_return true;
  const std::string waiting = fmt::format("{} 【{}】", Named(), define->WaitEvent);
  UIUtils::GuideLog(waiting + " Wait for global event!");
  // The press, if any, is done and the highlight is gone: the player waits with the screen free. The event may never
  // come (a request that the game refused to send, or that the server turned down), and the event layer would then
  // take every press for good.
  EndGuideEvent();
  if (ChainRuns()) GlobalEventDispatcher::OnGlobalEvent().Set({this, &GuideStep::GlobalEventAndswered});
  // GlobalEventAndswered or Stop sets waitEvent. A group that becomes invalid also ends the wait,
  // and the result is true in that case as well.
  while (!waitEvent && define) {
    co_await NextFrame(this);
    if (IsInvalid()) {
      UIUtils::GuideLog(waiting + " Wait for global 【Invalid】!");
      if (guideEvent && ChainOwnsTheOverlay()) guideEvent->OnClickAction.clear();
      EndMask();
      co_return true;
    }
  }
  UIUtils::GuideLog(waiting + " Wait for global event【End】!");
  co_return true;
}

// Called for global events of any type; only one that matches the row's WaitEvent ends the wait,
// others leave it running.
void GuideStep::GlobalEventAndswered(GlobalEventType globalEventType, const GlobalEventArg& o) {
  if (!define) {
    waitEvent = true;
    return;
  }
  // WaitEvent is a type, optionally followed by a value, as in "7:1001". The type is first read as
  // a name; if that gives None, a number above 0 is taken as the type's number.
  const List<std::string> parts = Split(define->WaitEvent, ':');
  const std::string typeText = parts.empty() ? std::string() : parts[0];
  GlobalEventType wanted = ParseGlobalEventType(typeText);
  if (wanted == GlobalEventType::None) {
    if (const auto number = TryParseInt(typeText); number && *number > 0)
      wanted = static_cast<GlobalEventType>(*number);
  }
  if (wanted == GlobalEventType::None || wanted != globalEventType) return;
  if (parts.size() > 1) {
    // The value is compared as text and only a 32-bit integer argument has one: 1001 matches
    // "1001" but not "01001", and an event with another kind of argument never matches a row that
    // asks for a value.
    const std::string value = std::holds_alternative<int32_t>(o) ? std::to_string(std::get<int32_t>(o)) : "";
    if (value.empty() || value != parts[1]) {
      UIUtils::GuideLog(fmt::format("{} 【{}】 【{} parameter not match!】", Named(), define->WaitEvent, value));
      return;
    }
  }
  waitEvent = true;
}

// ---- Dialogs and closing

Task<bool> GuideStep::Dialog() {
  // The row's Duration is in milliseconds: 2500 is passed on as 2.5 seconds, and anything below 1
  // as 0.
  if (!define) co_return false;
  const int32_t dialogId = ParseInt(define->TargetPath);
  const float autoClose = define->Duration >= 1 ? static_cast<float>(define->Duration) / 1000 : 0;
  // While the dialog plays, a group that is no longer needed cancels it.
  GuideUpdate::Instance()->StartUpdate(group, {this, &GuideStep::CancleDialog});
  try {
    co_await UIUtils::ShowDialog(dialogId, autoClose);
  } catch (const std::exception& error) {
    // The watch on the group has to end on this path too, or it would go on after the dialog
    // failed and could still call CancleDialog.
    GuideUpdate::Instance()->StopUpdate();
    Log::Warning("The guide's dialog {} could not be shown: {}", dialogId, error.what());
    co_return false;
  }
  GuideUpdate::Instance()->StopUpdate();
  co_return true;
}

void GuideStep::CancleDialog() { UIUtils::CancelDialog(); }

// A window that is not open counts as closed: the step still waits one frame and returns true.
Task<bool> GuideStep::CloseWindow() {
  if (!define) co_return false;
  if (const Ref<WindowBase> window = UIManager::Instance().FindWindow(define->TargetPath)) {
    // For this window the HUD's queue list is hidden first, if the HUD and the list are there.
    if (define->TargetPath == "GuideQuestWindow") {
      const auto hud = UIManager::Instance().FindWindow<MainCityWindow>();
      if (const Ref<QueueContent> queues = hud ? hud->node->GetInChildren<QueueContent>() : nullptr)
        queues->HideQueueContent();
    }
    window->FinishWindow();
  }
  co_await NextFrame(this);
  co_return true;
}

// Looks for the drill window one frame later and turns off its army ray caster; the step completes
// even when either is absent.
Task<bool> GuideStep::CloseDrillWindowRayCaster() {
  co_await NextFrame(this);
  const auto drill = UIManager::Instance().FindWindow<DrillGroundWindow>();
  if (drill && drill->armyRayCaster) drill->armyRayCaster->SetEnabled(false);
  co_return true;
}

}  // namespace game
