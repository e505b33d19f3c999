/*
 * Runs coroutines on a single thread: a flow joins one global list when its frame is built, puts
 * itself on the waiter list of the outcome it awaits, and is resumed when that settles or
 * destroyed when that is abandoned. Both happen inline, so resolving a source can run a long chain
 * of other flows before it returns. Abandoning travels the same way, because a destroyed flow
 * abandons its own outcome in turn.
 */
#include "engine/tasks/Task.h"

#include "engine/core/Log.h"
#include "engine/tasks/Promise.h"

namespace engine {
namespace detail {
namespace {

Flow* latestFlow = nullptr;
int flowCount = 0;

}  // namespace

Outcome::~Outcome() {
  if (error && !observed_) Log::Write(LogLevel::Exception, "task: " + Describe(error));
}

void Outcome::Settle() {
  stage = Stage::Settled;
  // The list is taken out first, since a resumed flow runs arbitrary code. An earlier waiter may
  // end a later one, which its `life` then reveals.
  for (const Waiter& waiter : std::exchange(waiters_, {})) {
    if (waiter.life.Alive()) waiter.flow->Resume();
  }
}

void Outcome::Abandon() {
  if (stage != Stage::Pending) return;
  stage = Stage::Abandoned;
  for (const Waiter& waiter : std::exchange(waiters_, {})) {
    if (waiter.life.Alive()) waiter.flow->Drop();
  }
}

void Outcome::Await(Flow& flow) {
  if (stage == Stage::Abandoned) return flow.Drop();
  waiters_.push_back({&flow, flow.Lifetime()});
}

void Outcome::RethrowIfFailed() {
  // Set even without an error: what counts is that somebody asked. `IsFailed` does not set it, so
  // a failure that is merely tested for is still logged.
  observed_ = true;
  if (error) std::rethrow_exception(error);
}

void Outcome::OnOwnerDestroyed() { Abandon(); }

Flow::Flow(Outcome* outcome, const Object* receiver)
    : outcome_(outcome, std::default_delete<Outcome>(), blocks::Allocator<Outcome>()),
      life_(Life::Begin()),
      press_(PressContext::Now()),
      previous_(latestFlow) {
  if (receiver) keepAlive_ = receiver->weak_from_this().lock();
  // Nothing can keep a receiver on the stack or in a member, so its flows end with it.
  receiver_ = receiver && !keepAlive_ ? receiver->Lifetime() : Life::Endless();
  if (previous_) previous_->next_ = this;
  latestFlow = this;
  ++flowCount;
}

Flow::~Flow() {
  life_.End();
  if (previous_) previous_->next_ = next_;
  (next_ ? next_->previous_ : latestFlow) = previous_;
  --flowCount;
  // Does nothing after a normal end, because `final_suspend` has settled the outcome by then.
  outcome_->Abandon();
}

std::suspend_never Flow::final_suspend() noexcept {
  // The waiters run while this frame still exists; not suspending afterwards is what frees it.
  outcome_->Settle();
  return {};
}

void Flow::unhandled_exception() noexcept { outcome_->error = std::current_exception(); }

void Flow::Resume() {
  if (!receiver_.Alive()) return Drop();
  // The frame may end inside, so the press is copied out first.
  const PressScope press(press_);
  handle_.resume();
}

void Flow::Drop() {
  // Destroying its locals may abandon the very task it waits for.
  life_.End();
  std::coroutine_handle<>(handle_).destroy();
}

int Flow::Count() { return flowCount; }

void Flow::DropAll() {
  while (latestFlow) latestFlow->Drop();
}

bool TaskBase::IsDone() const { return !outcome_ || outcome_->stage == Outcome::Stage::Settled; }
bool TaskBase::IsFailed() const { return outcome_ && IsDone() && outcome_->error; }
bool TaskBase::IsPending() const { return outcome_ && outcome_->stage == Outcome::Stage::Pending; }
bool TaskBase::IsAbandoned() const { return outcome_ && outcome_->stage == Outcome::Stage::Abandoned; }

void TaskBase::Check() const {
  if (!IsDone()) throw StateError("the task has not finished");
  if (outcome_) outcome_->RethrowIfFailed();
}

void SourceBase::Open(Outcome* outcome, Owner owner) {
  outcome_.reset(outcome, std::default_delete<Outcome>(), blocks::Allocator<Outcome>());
  // Only sources hold this, so the last copy to go abandons the task; tasks share just `outcome_`.
  // The deleter's own share keeps the outcome alive until then.
  producers_ =
      std::shared_ptr<void>(outcome, [shared = outcome_](void*) { shared->Abandon(); }, blocks::Allocator<void>());
  if (!owner.Lifetime().Alive()) {
    outcome_->Abandon();
  } else if (owner.Get()) {
    owner.Get()->AddDependent(outcome_);
  }
}

bool SourceBase::IsPending() const { return outcome_ && outcome_->stage == Outcome::Stage::Pending; }

// A resumed or dropped flow may overwrite this source, hence the copies.
void SourceBase::Settle() const { auto(outcome_)->Settle(); }

void SourceBase::Abandon() const {
  if (outcome_) auto(outcome_)->Abandon();
}

bool SourceBase::Reject(std::exception_ptr error) const {
  if (!IsPending()) return false;
  outcome_->error = std::move(error);
  Settle();
  return true;
}

}  // namespace detail

Task<> All(List<Task<>> tasks) {
  for (const Task<>& task : tasks) co_await task;
}

}  // namespace engine
