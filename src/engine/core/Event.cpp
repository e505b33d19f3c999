#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

bool CallbackBase::operator==(const CallbackBase& other) const {
  return life_ == other.life_ && target_ == other.target_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
}

void CallbackBase::SetClosure(void* closure, void (*destroy)(void*)) { closure_.reset(closure, destroy); }

// Shared with raises in progress and copied on write, so a snapshot costs nothing.
struct EventBase::Handlers {
  std::vector<AuthoredHandler> authored;
  std::vector<CallbackBase> added;
};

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
  if (handlers_) Edit().added.clear();
}

void EventBase::RemoveAll(Owner owner) {
  if (!handlers_) return;
  std::erase_if(Edit().added, [&](const CallbackBase& handler) { return handler.OwnerLife() == owner.Lifetime(); });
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
  if (handlers_ || !handlers.empty()) Edit().authored = std::move(handlers);
}

void EventBase::AddUntyped(const CallbackBase& handler) {
  if (handler) Edit().added.push_back(handler);
}

void EventBase::RemoveUntyped(const CallbackBase& handler) {
  if (!handlers_) return;
  auto& added = Edit().added;
  const auto last = std::find(added.rbegin(), added.rend(), handler);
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
    first.literal = handler.literal.get();
    if (handler.receiver) run([&] { handler.call(*handler.receiver, first); });
  }
  for (const CallbackBase& handler : snapshot->added) run([&] { call(handler, context); });
}

}  // namespace engine
