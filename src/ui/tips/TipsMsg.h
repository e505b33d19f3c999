#pragma once

#include <deque>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Curve;
class Text;
class CanvasScaler;
}  // namespace engine

namespace game {

class ItemShowView;
class Timer;

/// The queue of a tip component and the ring of copies of its tip that they play on, one after another: each tip
/// starts when the gap that the one before it asked for is over. `TTips` gives its gap with `Gap()`.
template <class TTips>
class TipQueue {
 public:
  /// Hidden copies of `prototype` under `parent`; none when either is missing.
  void MakeCopies(Ref<Node> prototype, Ref<Node> parent, int count);
  void Push(TTips tips);
  /// Drops what waits and hides every tip still shown.
  void Stop();
  /// A frame's step: when the gap is over, calls `play(copy, tips, play)` with the next waiting tip, the next copy and
  /// the number of that copy's playing.
  template <class Play>
  void Step(const Play& play);
  /// The copy still shows the tip of that playing.
  bool StillPlays(const Ref<Node>& copy, int play) const;
  bool Running() const { return running_; }
  int Waiting() const { return static_cast<int>(waiting_.size()); }
  /// The waiting tip that `match` picks, or null.
  template <class Match>
  TTips* FindWaiting(const Match& match) {
    const auto found = std::ranges::find_if(waiting_, match);
    return found == waiting_.end() ? nullptr : &*found;
  }

 private:
  List<Ref<Node>> copies_;
  List<int> plays_;
  std::deque<TTips> waiting_;
  int current_ = 0;
  bool running_ = false;
  float countDown_ = 0;
};

/// The floating text tip: each line shows at one point, stays, then fades while it drifts upwards.
class TipsMsg : public Component {
  REFLECTED;

  struct Tips {
    std::string tipsContent;
    float durationTime = 0;
    float fadeOutTime = 0;
    /// What raised it, when it may be raised again while it is up; empty for a tip of its own.
    std::string reason;
    /// Tips overlap: the next starts two thirds of the way through this one's stay.
    float Gap() const { return durationTime / 1.5f; }
  };

  static constexpr Vec3 StartPoint{0, -160, 0};
  static constexpr int kTipObjects = 10;
  /// While it fades a tip rises by a step every so often.
  static constexpr float kDriftStep = 1 / 25.f, kDriftEvery = 0.02f;

  /// One tip; its child "Content" carries the words.
  Ref<Node> _msgItem;
  Ref<Node> _msgList;

  void Show(std::string tipsContent, float durationTime, float fadeOutTime);
  /// A tip that its source raises again and again (a field's check at each keystroke): while the tip of that reason
  /// waits or is up, asking again renews it, with the new words and its whole stay ahead, rather than adding another.
  void ShowFor(std::string reason, std::string tipsContent, float durationTime, float fadeOutTime);
  /// Drops what waits and hides every tip still shown.
  void Stop();
  bool IsRunning() const { return _queue.Running(); }
  int Waiting() const { return _queue.Waiting(); }

 private:
  void OnCreate() override;
  void OnLateUpdate() override;
  Task<> Play(Ref<Node> tip, Tips tips, int play);
  void MakeRoomAbove(Ref<Node> tip) const;
  void KeepClearOfButtons(Ref<Node> tip, float fadeOutTime) const;
  /// A window that opens with a tip, or grows as it opens, moves its words and buttons under a tip already placed:
  /// the tips that have not begun to rise are placed again, from where they stand, whenever anything on the interface
  /// has moved.
  void KeepShownTipsClear();

  TipQueue<Tips> _queue;
  struct Shown {
    Ref<Node> tip;
    int play = 0;
    float fadeOutTime = 0;
  };
  List<Shown> shown_;
  /// The tips up that have a reason, from their start to the end of their fade.
  struct Reasoned {
    Ref<Node> tip;
    int play = 0;
    std::string reason;
    /// The end of its stay: a renewal moves it on.
    double stayUntil = 0;
    bool fading = false;
  };
  List<Reasoned> reasoned_;
  /// The canvases' work when the tips up were last placed.
  int64_t placedInvalidations_ = -1, placedRebuilds_ = -1;
};

/// The item tip of a queue: an icon and its count.
class TipsItem : public Component {
  REFLECTED;

  Ref<ItemShowView> item;

  void ShowData(int id, int count);
};

/// Items just received, one after another. Windows that show rewards of their own pause it.
class TipsItemMsg : public Component {
  REFLECTED;

  struct Tips {
    int id = 0;
    int count = 0;
    /// Until the next tip starts.
    float durationTime = 0;
    /// How long this one stays.
    float lastTime = 0;
    float Gap() const { return durationTime; }
  };

  static constexpr int maxCount = 9;
  static constexpr int maxPoolCount = 10;

  Ref<Node> _msgItem;
  Ref<Node> _msgList;

  /// Dropped while paused, and when ten already wait.
  void Show(int id, int count, float durationTime, float fadeOutTime);
  void ShowAndIgnorePause(int id, int count, float durationTime, float fadeOutTime);
  void Pause(bool ClearBefore);
  void Resume();
  void Stop();
  bool IsRunning() const { return _queue.Running(); }
  bool CanAccept() const { return canAccpect; }
  int Waiting() const { return _queue.Waiting(); }

 private:
  void OnCreate() override;
  void OnLateUpdate() override;
  void Add(Tips tips);
  Task<> Play(Ref<Node> tip, Tips tips, int play);

  TipQueue<Tips> _queue;
  bool canAccpect = true;
};

/// The marquee: one line at a time scrolls from right to left. A long queue scrolls faster.
class ScrollTips : public Component {
  REFLECTED;

  enum class State { Normal, Fast };

  Ref<Text> Txt;
  float ScrollSpeed = 200;
  Ref<CanvasScaler> CanvasScaler;
  /// The speed factor over the distance travelled, in screen widths.
  Curve SpeedCurve;
  float FastSpeed = 3;

  void Show(std::string tipsContent, bool isFirst);
  void AddTask(std::string tipsContent, bool isFirst);
  void TaskDone();
  float GetSpeed() const;
  State CurState() const { return state_; }
  int Waiting() const { return static_cast<int>(Tasks.size()); }

 private:
  Task<> Do();
  float ReferenceWidth() const;

  std::deque<std::string> Tasks;
  State state_ = State::Normal;
  bool running_ = false;
};

/// Shows a tip-table text on a fixed label.
class TipsWithID : public Component {
  REFLECTED;

  int TipsID = 0;
  Ref<Text> tipsTxt;

 private:
  void OnFirstFrame() override;
};

}  // namespace game
