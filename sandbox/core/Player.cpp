/*
 * Keeps one lord's saved parts, runs his timers and works out which frames to send him. Rules edit
 * the parts directly; TakeFrames later compares them with copies of what was last pushed and sends
 * only the differences. Handing out a part sets touched_, and TakeFrames clears it. Timers stay
 * sorted by moment, which StartTimer ensures and RunDueTimers relies on.
 */
#include "sandbox/core/Player.h"

#include <span>

#include "protocol/wire/MessageWriter.h"
#include "sandbox/core/GamePort.h"
#include "sandbox/core/Role.h"
#include "sandbox/core/RuleBook.h"

namespace sandbox {

Player::Player(SavedValue saved) { parts_.Load(std::move(saved)); }

Player::~Player() = default;

// Filled while the kDailyKind variables are initialised; a function-local static exists by its
// first call, whatever the order of initialisation between files.
std::vector<void (*)(Player&)>& DailyKinds() {
  static std::vector<void (*)(Player&)> kinds;
  return kinds;
}

bool Player::HasState(const StateType& type) const { return parts_.Has(type); }

void* Player::StateOf(const StateType& type) {
  touched_ = true;
  return parts_.Get(type, "sandbox");
}

SavedValue Player::Save() const { return parts_.Save(); }

// Only the outbox's length is kept, as frames are added at its end; Restore cuts it back to that
// length.
Player::Kept Player::Keep() const { return {.saved = Save(), .outbox = outbox_.size(), .touched = touched_}; }

void Player::Restore(Kept kept) {
  parts_.Load(std::move(kept.saved));
  // The smaller size, since an outbox emptied in between must not grow back with blank frames.
  outbox_.resize(std::min(outbox_.size(), kept.outbox));
  touched_ = kept.touched;
}

Player::Role& Player::OwnRole() { return State<Role>(); }

PlayerData& Player::Data() { return OwnRole().data; }

const PlayerData& Player::LookAtData() {
  const bool touched = touched_;
  const PlayerData& data = Data();
  touched_ = touched;
  return data;
}

int64_t Player::NewId() { return ++OwnRole().lastId; }

int Player::Roll(int lowest, int highest) {
  if (highest < lowest) throw ArgumentError("There is nothing to roll.");
  uint32_t& dice = OwnRole().dice;
  // The product is taken in 64 bits because it can exceed 32. From a dice of 1 the next is 48271,
  // and Roll(1, 6) gives 1 + 48271 % 6 = 2.
  dice = static_cast<uint32_t>(uint64_t{dice} * 48271 % 2147483647);
  return static_cast<int>(lowest + dice % (int64_t{highest} - lowest + 1));
}

void Player::RaiseUntyped(const void* tag, const void* event) {
  const auto& listeners = RuleBook::Instance().listeners;
  for (auto [listener, end] = listeners.equal_range(tag); listener != end; ++listener) listener->second(*this, event);
}

void Player::Did(Deed::Kind kind, int subject, int64_t amount) { Raise(Deed{kind, subject, amount}); }

void Player::StartTimer(std::string_view job, int64_t key, int64_t moment) {
  if (!RuleBook::Instance().jobs.contains(job)) throw KeyError(fmt::format("No sandbox rule ends the job {}", job));
  CancelTimer(job, key);
  auto& timers = OwnRole().timers;
  // Goes after timers of the same moment, so those run in the order they were started.
  timers.insert(std::ranges::upper_bound(timers, moment, {}, &Role::Timer::moment), {std::string(job), key, moment});
}

void Player::CancelTimer(std::string_view job, int64_t key) {
  OwnRole().timers.RemoveWhere([&](const Role::Timer& timer) { return timer.job == job && timer.key == key; });
}

void Player::KeepUp() {
  RunDueTimers();
  for (const Rules::Step step : RuleBook::Instance().upkeepSteps) step(*this);
}

void Player::RunDueTimers(std::string_view kept) {
  // Looking is no change; and a job that keeps restarting itself in the past must not hang the server.
  const bool touched = touched_;
  auto& timers = OwnRole().timers;
  touched_ = touched;
  // Searches from the front on every pass, since a job may add or cancel timers. With moments 5, 7
  // and 12, Now() at 10 and the first one's job kept, it returns 1.
  const auto next = [&]() -> int {
    for (int at = 0; at < static_cast<int>(timers.size()) && timers[at].moment <= Now(); ++at) {
      if (kept.empty() || timers[at].job != kept) return at;
    }
    return -1;
  };
  for (int budget = 10'000, at = 0; budget > 0 && (at = next()) >= 0; --budget) {
    // Copied and removed before the job runs, so the job can start the same job and key again
    // without losing the new timer.
    const Role::Timer due = timers[at];
    OwnRole().timers.RemoveAt(at);
    const auto& jobs = RuleBook::Instance().jobs;
    if (const auto job = jobs.find(due.job); job != jobs.end()) {
      // At the moment it was due, however late it runs, so that the next stage starts where this one ends.
      const DueMoment at(due.moment);
      Guard("The sandbox job " + due.job, [&] { job->second(*this, due.key); });
    }
  }
}

void Player::Send(MessageView message) {
  touched_ = true;
  outbox_.push_back(MakeFrame(message));
}

void Player::Greet() {
  for (Bytes& part : pushedParts_) part.clear();
  // Records the stacks as pushed and drops empty ones; its frames are then thrown away, because
  // the full lists below replace them.
  PushStacks();
  outbox_.clear();
  PushBaseInfo();
  Send(SC_ItemBagInfo{.Bags = Stacks().Where([](const auto& stack) { return stack->HeroId == 0; })});
  Send(SC_ItemBodyHero{.Body = Stacks().Where([](const auto& stack) { return stack->HeroId != 0; })});
}

std::vector<Bytes> Player::TakeFrames() {
  for (const Rules::Step step : RuleBook::Instance().pushSteps) step(*this);
  // Queued messages are set aside so that the changes go first: a message naming a new stack
  // reaches the client after the stack.
  std::vector<Bytes> sent = std::exchange(outbox_, {});
  PushBaseInfo();
  PushStacks();
  std::ranges::move(sent, std::back_inserter(outbox_));
  // Cleared last, because the pushes above go through OwnRole and Send, which set it.
  touched_ = false;
  return std::exchange(outbox_, {});
}

void Player::PushBaseInfo() {
  // Each push asks this of every part, so a part is encoded into a buffer kept for it and copied only when it changed.
  // The extra byte keeps a part that is all defaults apart from one that was never pushed.
  auto ifChanged = []<class T>(const T& part, Bytes& pushed) -> Ptr<T> {
    thread_local Bytes encoded;
    const proto::MessageWriter writer{proto::MessageView(part)};
    encoded.resize(static_cast<size_t>(writer.Size()) + 1);
    writer.Fill(std::span(encoded).first(encoded.size() - 1));
    encoded.back() = 0;
    if (encoded == pushed) return nullptr;
    pushed = encoded;
    return New<T>(part);
  };
  Role& role = OwnRole();
  // Copper is kept as a coin; a resource entry that tells its production carries the same amount.
  for (const auto& entry : role.resources.ResData) {
    if (entry->ResType == ItemResType::Copper) entry->Num = role.currency.Copper;
  }
  const SC_PlayerBaseInfo info{.PlayerData = ifChanged(role.data, pushedParts_[0]),
                               .Currency = ifChanged(role.currency, pushedParts_[1]),
                               .Resource = ifChanged(role.resources, pushedParts_[2])};
  if (info.PlayerData || info.Currency || info.Resource) Send(info);
}

void Player::PushStacks() {
  Stacks().RemoveWhere([](const auto& stack) { return stack->Count <= 0; });
  std::map<int64_t, PushedStack> before = std::exchange(pushedStacks_, {});
  for (const Ptr<SC_ItemAddUpdate>& stack : Stacks()) {
    SC_ItemAddUpdate uncounted = *stack;
    uncounted.Count = 0;
    // Encoded with a count of 0, so a stack that went from 5 to 3 compares equal and costs only an
    // SC_ItemUpdateNum.
    const PushedStack& now = pushedStacks_[stack->Id] = {uncounted.ToByteArray(), stack->Count};
    const auto old = before.extract(stack->Id);
    if (!old || old.mapped().withoutCount != now.withoutCount) {
      Send(stack);
    } else if (old.mapped().count != now.count) {
      Send(SC_ItemUpdateNum{.ItemId = stack->Id, .Num = now.count});
    }
  }
  // The loop extracted each stack still held, so what is left has gone, including those removed
  // above at a count of 0.
  for (const auto& [id, gone] : before) Send(SC_ItemDelete{.ItemId = id});
}

}  // namespace sandbox
