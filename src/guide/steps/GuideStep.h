#pragma once

#include <optional>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/input/PointerEvent.h"
#include "guide/events/GlobalEventDispatcher.h"

namespace game {

class GuideEvent;
class GuideGroup;
class GuideMask;
class GuideOnPointDown;

/// One step of a guide group: points at a control and waits for its tap, plays a dialog, moves the camera, starts a
/// scripted battle, unlocks a feature... as its row's type says, then waits for the row's global event.
class GuideStep : public Object {
 public:
  explicit GuideStep(Maybe<const GuideStepDefine> define);

  /// Seconds before the operation runs.
  float Interval() const;
  /// False only without a group. `group` runs the step and is kept alive by its own run until the step ends.
  Task<bool> Excute(Ref<GuideMask> stepMask, Ref<GuideEvent> stepEvent, Ref<GuideOnPointDown> stepPointDown,
                    GuideGroup* stepGroup);
  void StartGuideEvent();
  void EndGuideEvent();
  /// The running step must give up: no group, its chain's stop, its group stopped or no longer needed.
  bool IsInvalid() const;
  /// Its chain runs: neither stopped nor followed by a newer chain. Only then does the step raise anything of the
  /// overlay, the HUD's mask or the listeners that they share with every chain.
  bool ChainRuns() const;
  /// No newer chain has started since its own: only then does the step take down what the overlay and the HUD's mask
  /// show, which would otherwise be the newer chain's.
  bool ChainOwnsTheOverlay() const;
  /// Ends every wait of the running step at its next frame.
  void Stop();
  /// A type without an operation of its own.
  Task<bool> HotFixStep();
  /// The target path's ':' parts as numbers; a part that is not one throws.
  static List<int32_t> GetParamNum(const GuideStepDefine& row);

  /// The HUD's tutorial mask: raised only while this step's chain runs, taken down only while no newer chain has
  /// started, whose mask it would be.
  void ShowMainCityMask(bool show);
  void SetMainCityWindowMask(bool enable);
  void SetCityWindowMask(bool enable);

  // ---- Waits and clicks
  Task<bool> Click();
  Task<bool> WaitForClick();
  Task<bool> WaitForEventClick();
  Task<bool> WaitForPointDown();
  Task<bool> WaitForClickObj(Ref<Node> temp);
  void OnClick(PointerEvent& point);
  /// The press lands in the hole, widened 1.3 times across and twice up and down, or 1.5 times its radius.
  static bool IsPointInBtn(Vec2 center, Vec2 canvasPoint, const GuideStepDefine& row);
  void OnPointDown();
  void DrawMask();
  static Vec2 CaculateOrigin(Ref<Node> obj);
  static Vec2 FromWorldToCanvas(Ref<Node> obj);
  Task<bool> WaitForDuration(float time);
  Task<bool> WaitTime();
  Task<bool> WaitForGlobalEvent();
  void GlobalEventAndswered(GlobalEventType globalEventType, const GlobalEventArg& o);
  Task<bool> Dialog();
  void CancleDialog();
  Task<bool> CloseWindow();
  Task<bool> CloseDrillWindowRayCaster();

  // ---- Finders
  Task<bool> GetObj();
  Task<bool> GetScienceItemBtn();
  Task<bool> GetEquipItem();
  Task<bool> GetCanMagixEquipItem();
  Task<bool> GetCanStrengthEquipItem();
  Task<bool> GetCanGemEquipItem();
  Task<bool> GetOperBtnObj();
  Task<bool> GetGuideQuestBtn();
  Task<bool> GetQueueItemBtn();
  Task<bool> GetActiveItem();
  Task<bool> GetCurrentSignIn();
  Task<bool> GetBestEscortItem();
  Task<bool> GetLevelUpBtn();
  Task<bool> GetGodsWarChapter();
  Task<bool> GetBlackManGoodItem();
  Task<bool> GetCitySpaceItem();
  Task<bool> GetCityLockItem();
  Task<bool> GetHeroItem();
  Task<bool> GetCanGatherBuild();
  Task<bool> GetBreakThrougItem();
  Task<bool> GetBuildMonster();

  // ---- Scenes, battles and the camera
  Task<bool> ToBattle();
  Task<bool> ToBattleFirst();
  Task<bool> ToBattleResource();
  Task<bool> ToScence();
  Task<bool> ToGuideScene_1();
  Task<bool> ToGuideScene_2();
  Task<bool> ToGuideScene_3();
  Task<bool> GuideMapToWorld();
  Task<bool> MoveCamera();
  Task<bool> MoveCameraToSpace();
  Task<bool> OpenBuildOperBtn();
  Task<bool> MoveToBuildAndOpenBtn();
  Task<bool> MoveCameraToSpeedUp();
  /// Where a camera step took the city's camera: `moved` once there; `answer` when the move was the step's whole
  /// answer.
  struct CityCameraMove {
    bool moved = false;
    std::optional<bool> answer;
  };
  Task<CityCameraMove> MoveCityCamera(List<int32_t> numbers);
  Task<bool> ToMapMonster();

  // ---- Unlocks, rewards and presentations
  Task<bool> UnLockCitySpace();
  Task<bool> UnLockMianCityBtn();
  Task<bool> OpenMainCityBtns();
  Task<bool> SetSceneObjectActive();
  Task<bool> OpenPPTWindow();
  Task<bool> GotHeroAnimation();
  Task<> GuideDialog(int id, float waitTime);
  Task<> GetHero(int heroId);
  Task<bool> OpenFirstCharge();
  Task<bool> ShowWarning();
  Task<bool> UnlockGuideBuild();
  Task<bool> SpecialEvent();

  Maybe<const GuideStepDefine> define;
  bool waitClick = false;
  bool waitEvent = false;
  Ref<GuideMask> mask;
  Ref<GuideEvent> guideEvent;
  Ref<GuideOnPointDown> guidePointDown;
  GuideGroup* group = nullptr;
  bool isInBattle = false;
  float duration = 0;
  Ref<Node> targetObj;
  std::optional<PointerEvent> pointData;
  Vec2 origin{0};
  bool isPointDown = false;
  /// The target is an object of the scene, seen through the main camera, and not a control.
  bool sceneTarget = false;

 private:
  Task<bool> RunOperation(int32_t type);
  Task<bool> Operate(int32_t type);
  /// Starts a scripted battle with its leave callback and waits until the player has left it.
  Task<bool> PlayGuideScene(int scene);
  Task<bool> PlayBattle(std::function<void(std::function<void()>)> start);
  /// Looks again every 0.2 s until the lookup finds something; none once the step is no longer valid.
  Task<Ref<Node>> PollFor(Callback<Ref<Node>()> lookup);
  /// Polls a window's control every 0.2 s while the step stays valid.
  Task<bool> WaitForControl(Callback<Ref<Node>()> lookup);
  /// A scene object: its projected position is the hole's centre.
  Task<bool> WaitForSceneObj(Ref<Node> obj);
  /// Looks the control up once, after the step has cleared its last target, and waits for its press; false when the
  /// step has lost its group or definition.
  Task<bool> ClickFound(Callback<Ref<Node>()> lookup);
  /// The same for a scene object.
  Task<bool> PointAtFound(Callback<Ref<Node>()> lookup);
  void ClearTarget();
  /// Takes the highlight down, while the chain owns it.
  void EndMask();
  /// Shows the highlight, and the event layer when `withLayer`, while the target can take a press, and takes them
  /// down while it cannot; `shown` is what stands now (none at first, whatever an earlier part of the step left), and
  /// the result what stands after.
  bool FollowTarget(std::optional<bool> shown, bool withLayer);
  int32_t TargetNumber() const;
  std::string Named() const;
  void ReplayClick();
  Vec2 Offset() const;
};

}  // namespace game
