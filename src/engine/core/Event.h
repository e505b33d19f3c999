#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

/// What an action named in a template is called with: the literal written there, else the event's first argument.
struct ActionArgument {
  const std::string* literal = nullptr;
  const void* value = nullptr;
  const std::type_info* type = nullptr;
};

/// A handler that a template attached. It is copied with its node, and `Clear` leaves it alone.
struct AuthoredHandler {
  Ref<Object> receiver;
  void (*call)(Object&, const ActionArgument&) = nullptr;
  std::shared_ptr<const std::string> literal;
};

/// The untyped part of an `Event`.
class EventBase {
 public:
  /// Drops the handlers that code added.
  void Clear();
  /// Drops every handler of this receiver or owner that code added.
  void RemoveAll(Owner owner);
  /// The live handlers that code added.
  int Count() const;
  bool HasHandlers() const;

  std::vector<AuthoredHandler> Authored() const;
  void SetAuthored(std::vector<AuthoredHandler> handlers);

  void AddUntyped(const CallbackBase& handler);
  void RemoveUntyped(const CallbackBase& handler);
  bool Contains(const CallbackBase& handler) const;
  void RaiseUntyped(void (*call)(const CallbackBase&, void*), void* context, ActionArgument first, bool guarded) const;

 private:
  struct Handlers;
  Handlers& Edit();

  std::shared_ptr<Handlers> handlers_;
};

/// Handlers run in the order added, over a snapshot, and are dropped with their receiver or owner.
template <class... Args>
class Event : public EventBase {
 public:
  using Handler = Callback<void(Args...)>;

  /// `Add(this, &Window::Refresh)` or `Add(this, [this] { ... })`. The result can be given to `Remove`.
  template <class Receiver, class Target>
  Handler Add(const Receiver& receiver, Target target) {
    return Add(Handler(receiver, std::move(target)));
  }
  Handler Add(Handler handler) {
    AddUntyped(handler);
    return handler;
  }

  /// Removes the last equal handler, if any.
  template <class Receiver, class Method>
  void Remove(const Receiver& receiver, Method method) {
    RemoveUntyped(Handler(receiver, method));
  }
  void Remove(const Handler& handler) { RemoveUntyped(handler); }

  /// A failing handler is logged and the others still run.
  void Raise(Args... args) const { Run(true, args...); }
  /// A failing handler ends the raise, and the caller gets its error.
  void RaiseUnguarded(Args... args) const { Run(false, args...); }

 private:
  void Run(bool guarded, Args&... args) const {
    auto call = [&](const CallbackBase& handler) { Handler::Call(handler, args...); };
    RaiseUntyped([](const CallbackBase& handler, void* context) { (*static_cast<decltype(call)*>(context))(handler); },
                 &call, First(args...), guarded);
  }

  static ActionArgument First() { return {}; }
  template <class T, class... Rest>
  static ActionArgument First(const T& first, const Rest&...) {
    return {.value = &first, .type = &typeid(const T*)};
  }
};

}  // namespace engine
