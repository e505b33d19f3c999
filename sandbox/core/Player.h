#pragma once

#include <map>
#include <optional>

#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Events.h"
#include "sandbox/core/Goods.h"

namespace sandbox {

// A feature's daily state, with the day that it belongs to.
template <class T>
struct DayOf {
  int64_t day = 0;
  T state;
  SAVED(day, state);
};

class Player;
// Each kind of Player::Daily state, so that the day's turn starts all of a lord's anew at once.
std::vector<void (*)(Player&)>& DailyKinds();
template <class T>
extern const bool kDailyKind;

// One account's role. Rules just edit it: once a rule ends, whatever changed in the player's record, resources and
// stacks is pushed, then what the rule sent, and the account is saved soon after.
class Player {
 public:
  explicit Player(SavedValue saved = {});
  ~Player();

  // A feature's own state, made on first use: a struct with SAVED and a name of its own, or any generated message.
  template <class T>
  T& State() {
    return *static_cast<T*>(StateOf(kStateType<T>));
  }

  // Whether the feature's state was ever made, without making it.
  template <class T>
  bool Has() const {
    return HasState(kStateType<T>);
  }

  // A feature's daily limits: as State, but made with its initial values for the day of Today(). The day's turn
  // (NewDay, at midnight online or at the return of a lord away) starts every one the lord has anew before anything
  // reads them, so a read of them writes nothing; one first made today starts with today.
  template <class T>
  T& Daily() {
    (void)kDailyKind<T>;
    StartDayOf<T>();
    return State<DayOf<T>>().state;
  }
  // Starts the state anew once its day has gone; the day's turn calls it for every kind the lord has.
  template <class T>
  void StartDayOf() {
    DayOf<T>& kept = State<DayOf<T>>();
    // A job that runs late reads an earlier day, and must not wipe the limits of the day already begun.
    if (kept.day != Today() && !(kept.day > Today() && RunningLate())) kept = {.day = Today()};
  }

  PlayerData& Data();
  // The record, only looked at: looking is no change, so it marks nothing to push or save, as the save's own index of
  // the lords and a look-up among them must not.
  const PlayerData& LookAtData();
  ResourceInfo& Resources();
  // Amount, capacity and production of food, wood, stone or iron.
  ResourceData& Resource(int item);

  // Of any item, resource or point. What heroes wear does not count.
  int64_t Count(int item);
  bool CanAfford(const Goods& price);
  // All or nothing. A negative count is refused.
  [[nodiscard]] bool Charge(const Goods& price);
  [[nodiscard]] bool Charge(int item, int64_t count);
  void Grant(const Goods& goods);
  void Grant(int item, int64_t count);
  // Every row of the drop group with that id: its fixed items, and one roll of the random group that it names (by
  // weight, in a count from the least to the most, with Roll). Gives what was granted, in the group's order.
  Goods GrantDrop(int dropId);
  // One roll of a random drop group; none when it has no members.
  std::optional<Amount> RollGroup(int groupId);
  // Items bought at their gold price in the item table, rounded up. An unknown item or a count below 1 is refused.
  [[nodiscard]] bool BuyWithGold(int item, int64_t count);

  // The bag, and what heroes wear. A stack whose count reaches 0 is removed.
  List<Ptr<SC_ItemAddUpdate>>& Stacks();
  Ptr<SC_ItemAddUpdate> FindStack(int64_t id);
  [[nodiscard]] bool TakeFromStack(int64_t id, int count);

  // Encodes the message as it is now.
  void Send(MessageView message);

  // At `moment`, or at the next log-in if the player is away then, calls the job's Rules::OnTimer with `key`; however
  // late it runs, Now() reads `moment` inside it, so a job that starts the next stage from Now() chains its stages end
  // to end. Starting the same job and key again moves the timer.
  void StartTimer(std::string_view job, int64_t key, int64_t moment);
  void CancelTimer(std::string_view job, int64_t key);

  // Calls the event's listeners before it returns.
  template <class Event>
  void Raise(const Event& event) {
    RaiseUntyped(&kEventTag<Event>, &event);
  }
  void Did(Deed::Kind kind, int subject = 0, int64_t amount = 1);

  // Unique within the account.
  int64_t NewId();
  // From `lowest` to `highest`, both included. Every new account rolls the same sequence, so tests are repeatable.
  int Roll(int lowest, int highest);

  // As given at the last log-in: a LanguageType value.
  int Language = 0;

 private:
  friend class GameServer;
  struct Role;

  struct PushedStack {
    Bytes withoutCount;
    int count = 0;
  };
  // The player as it was, to be put back when a change cannot be kept.
  struct Kept {
    SavedValue saved;
    size_t outbox = 0;
    bool touched = false;
  };

  void* StateOf(const StateType& type);
  bool HasState(const StateType& type) const;
  Role& OwnRole();
  void RaiseUntyped(const void* tag, const void* event);

  int32_t* Counter(int item);
  void AddExperience(int64_t count);
  void AddToBag(int item, int64_t count);

  // For the server.
  // Runs the jobs that are due, earliest first; those of job `kept` stay due.
  void RunDueTimers(std::string_view kept = {});
  // The jobs that are due, then each feature's Rules::OnUpkeep: what the lord's requests find is what the clock made.
  void KeepUp();
  // Drops what is unsent and sends the player's record and stacks in full.
  void Greet();
  // The frames to send: the changes since the last call, then what Send queued.
  std::vector<Bytes> TakeFrames();
  void PushBaseInfo();
  void PushStacks();
  SavedValue Save() const;
  Kept Keep() const;
  // Back as it was kept: what changed since is undone, and what was queued to send since is dropped.
  void Restore(Kept kept);

  SavedStates parts_;
  bool touched_ = false;  // Since the last TakeFrames.
  std::vector<Bytes> outbox_;
  Bytes pushedParts_[3];
  std::map<int64_t, PushedStack> pushedStacks_;
};

template <class T>
const bool kDailyKind = (DailyKinds().push_back(+[](Player& player) {
  if (player.Has<DayOf<T>>()) player.StartDayOf<T>();
}),
                         true);

}  // namespace sandbox
