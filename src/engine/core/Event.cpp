/*
 * Keeps an event's handlers in a shared list and raises them. Changes go through Edit, which
 * makes, clones and prunes the list, while a raise holds the list it started with, so handlers may
 * add, remove or destroy the event meanwhile. Authored handlers run before added ones. Each list
 * also enters itself in a process-wide set, from which LiveEventHandlers counts.
 */
#include "engine/core/Event.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/core/EventStats.h"

namespace engine {

// A lambda's target is its closure, which copies share; a plain function has no target and is told
// apart by the pointer bytes in method_. That array starts zeroed, so bytes a pointer does not
// fill compare equal.
bool CallbackBase::operator==(const CallbackBase& other) const {
  return life_ == other.life_ && target_ == other.target_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
}

void CallbackBase::SetClosure(void* closure, void (*destroy)(void*)) {
  // The allocator serves only the shared count; destroy frees the closure itself.
  closure_.reset(closure, destroy, blocks::Allocator<void>());
}

namespace {

// Every event's list of added handlers, so that leaks can be counted.
struct Registry {
  std::mutex mutex;
  std::unordered_set<const std::vector<CallbackBase>*> lists;
};
Registry& Lists() {
  // Never deleted, so that events in statics can still take their lists out while the process
  // ends.
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

int LiveEventHandlers() {
  Registry& registry = Lists();
  const std::scoped_lock lock(registry.mutex);
  ptrdiff_t count = 0;
  // A list cloned during a raise counts beside the one being walked: adding a fourth handler from
  // inside a raise of three gives 7.
  for (const std::vector<CallbackBase>* list : registry.lists)
    count += std::ranges::count_if(*list, &CallbackBase::operator bool);
  return static_cast<int>(count);
}

// Shared with raises in progress and copied on write, so a snapshot costs nothing.
struct EventBase::Handlers {
  Handlers() { Register(); }
  // The set holds the address of `added`, so a copy has to enter its own.
  Handlers(const Handlers& other) : authored(other.authored), added(other.added) { Register(); }
  Handlers& operator=(const Handlers&) = delete;
  ~Handlers() {
    Registry& registry = Lists();
    const std::scoped_lock lock(registry.mutex);
    registry.lists.erase(&added);
  }

  std::vector<AuthoredHandler> authored;
  std::vector<CallbackBase> added;

 private:
  void Register() {
    Registry& registry = Lists();
    const std::scoped_lock lock(registry.mutex);
    registry.lists.insert(&added);
  }
};

// Gives a list that nothing else holds. A use count above 1 means a raise or a copied event shares
// the old one, which then stays as it is. Dead handlers are dropped here, at the next edit, not
// when their receiver dies.
EventBase::Handlers& EventBase::Edit() {
  if (!handlers_) {
    handlers_ = std::make_shared<Handlers>();
  } else if (handlers_.use_count() > 1) {
    handlers_ = std::make_shared<Handlers>(*handlers_);
  }
  std::erase_if(handlers_->added, [](const CallbackBase& handler) { return !handler; });
  return *handlers_;
}

void EventBase::Clear() {
  if (!handlers_) return;
  Handlers& handlers = Edit();
  handlers.added.clear();
}

void EventBase::RemoveAll(Owner owner) {
  if (!handlers_) return;
  Handlers& handlers = Edit();
  std::erase_if(handlers.added, [&](const CallbackBase& handler) { return handler.OwnerLife() == owner.Lifetime(); });
}

int EventBase::Count() const {
  if (!handlers_) return 0;
  return static_cast<int>(std::ranges::count_if(handlers_->added, &CallbackBase::operator bool));
}

bool EventBase::HasHandlers() const { return handlers_ && (!handlers_->authored.empty() || Count() > 0); }

std::vector<AuthoredHandler> EventBase::Authored() const {
  return handlers_ ? handlers_->authored : std::vector<AuthoredHandler>();
}

void EventBase::SetAuthored(std::vector<AuthoredHandler> handlers) {
  // Clearing an event that has no list yet need not allocate one.
  if (handlers_ || !handlers.empty()) Edit().authored = std::move(handlers);
}

void EventBase::AddUntyped(const CallbackBase& handler) {
  if (!handler) return;
  Handlers& handlers = Edit();
  handlers.added.push_back(handler);
}

void EventBase::RemoveUntyped(const CallbackBase& handler) {
  if (!handlers_) return;
  Handlers& handlers = Edit();
  auto& added = handlers.added;
  const auto last = std::find(added.rbegin(), added.rend(), handler);
  // The base of a reverse iterator lies one past its item. In [A, B, A], removing A stops at index
  // 2, where last.base() is 3 and std::next(last).base() is 2.
  if (last != added.rend()) added.erase(std::next(last).base());
}

bool EventBase::Contains(const CallbackBase& handler) const {
  return handlers_ && std::ranges::find(handlers_->added, handler) != handlers_->added.end();
}

void EventBase::RaiseUntyped(void (*call)(const CallbackBase&, void*), void* context, ActionArgument first,
                             bool guarded) const {
  // A handler may destroy this event: only the snapshot is used from here on.
  const std::shared_ptr<const Handlers> snapshot = handlers_;
  if (!snapshot) return;
  const auto run = [guarded](const auto& action) {
    if (guarded) {
      Guard("event handler", action);
    } else {
      action();
    }
  };
  for (const AuthoredHandler& handler : snapshot->authored) {
    // Set anew for each handler, null included, so that no literal carries over to the next.
    first.literal = handler.literal.get();
    // Checked right before the call, as an earlier handler may have destroyed the receiver. Added
    // handlers make the same check in Callback::Call.
    if (handler.receiver) run([&] { handler.call(*handler.receiver, first); });
  }
  for (const CallbackBase& handler : snapshot->added) run([&] { call(handler, context); });
}

}  // namespace engine
