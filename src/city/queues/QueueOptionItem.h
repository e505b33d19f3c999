#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace tables {
struct QueueItemConfigDefine;
}

namespace game {

class FuncQueueManager;
class FunctionQueue;

/// One row of the queue panel: a slot shown locked (with help to unlock it), empty (with a jump to where it is used)
/// or busy (its work, the time left and one action). A timed slot also counts down its validity and, once that has
/// run out, offers to activate it again. Actions that act on the city or the map enter that scene first.
class QueueOptionItem : public Component {
  REFLECTED;

 public:
  /// What a busy row's one button does, from the state table.
  enum class RowAction { None = 0, Recall = 1, Find = 2, SpeedUp = 3, FindMass = 4 };

  Ref<Node> go_lock, go_idle, go_work;
  Ref<Node> go_lockBtn, idleJumpBtn;
  Ref<Node> btn_zhaohui, btn_find, btn_speedUp;
  Ref<Image> funcImg;
  Ref<Slider> mSlider;
  Ref<Text> timeTxt, lockTxt, idleTxt, workTxt, speedUpText;
  Ref<Node> commonShowObj, tempShowObj, tempFlagObj;
  Ref<Node> activityBtn;
  Ref<Text> activityTime;

  Ptr<FunctionQueue> data;
  int32_t currTime = 0;
  bool showCountDown = false;
  QueueType upgradQueueType{};
  /// The busy item's row of the state table; none for a state the table lacks.
  Maybe<const QueueItemConfigDefine> define;

  void Set(Ptr<FunctionQueue> slot);
  void Refresh();
  void SetLock();
  void SetIdle();
  void SetWork();
  /// Seconds left of the busy item; moves the progress bar where the job is known.
  float GetTime();
  /// Asks where the row's army marches and takes the map there; none when the server does not say.
  Task<Ptr<SC_GotoWorldArmy>> Send_GotoWorldArmy();
  /// The map to where the row's march has got to.
  void GotoWorldMap();
  bool GetActivityStatus() const;
  /// An upgrade row answers to its building's type as well as to its land; id 0 matches any busy row of the kind.
  bool IsEqualId(int type, int id) const;

  Task<> SpeedUpClick();
  Task<> OpentionClick();
  Task<> LockBtnClick();
  Task<> IdleJumpBtnClick();
  Task<> OnClick_ActivityTemp();
  void ToSoldierCampWindow();

  static FuncQueueManager& manager();

 protected:
  void OnLateUpdate() override;

 private:
  void CountDown();
  void ShowActivity();

  int32_t shownTime_ = -1;
};

}  // namespace game
