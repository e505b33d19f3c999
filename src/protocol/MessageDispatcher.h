#pragma once

#include "engine/core/Callback.h"
#include "protocol/wire/GeneratedMessage.h"

namespace proto {

enum class MsgIdEnum : int16_t;

// One event for each server message. Main thread only.
//
//     d.On<SC_GangMain>(this, &GangManager::OnGangMain);
//     d.On<SC_GangMain>(this, [this](const SC_GangMain& message) { ... });
//
// A handler takes `Ptr<T>` (which it may keep), `const T&` or nothing, may be a coroutine, and goes with its receiver.
class MessageDispatcher {
 public:
  class Handler {
   public:
    // `receiver` may be kNoOwner for a lambda or a free function.
    template <class T, class Receiver, class Target>
    static Handler For(const Receiver& receiver, Target target) {
      if constexpr (TakesPtr<T, Target>()) {
        using Typed = engine::Callback<void(const engine::Ptr<T>&)>;
        return {T::kMsgId, Typed(receiver, std::move(target)),
                [](const engine::CallbackBase& callback, const IMessage& message) {
                  Typed::Call(callback, message.As<T>());
                }};
      } else {
        using Typed = engine::Callback<void(T&)>;
        return {T::kMsgId, Typed(receiver, std::move(target)),
                [](const engine::CallbackBase& callback, const IMessage& message) {
                  // A handler that reads the message by reference has no form for none: it is passed over.
                  if (const engine::Ptr<T> typed = message.As<T>()) Typed::Call(callback, *typed);
                }};
      }
    }
    static Handler For(MsgIdEnum id, const engine::Callback<void(IMessage)>& callback);

   private:
    friend MessageDispatcher;
    using Call = void (*)(const engine::CallbackBase&, const IMessage&);

    Handler(int16_t id, const engine::CallbackBase& callback, Call call);

    template <class T, class Target>
    static constexpr bool TakesPtr() {
      if constexpr (std::is_member_function_pointer_v<Target>) {
        return []<class Method, class Class>(Method Class::*) {
          return std::is_invocable_v<Target, Class*, const engine::Ptr<T>&>;
        }(Target{});
      } else {
        return std::is_invocable_v<Target&, const engine::Ptr<T>&>;
      }
    }

    int16_t id_;
    engine::CallbackBase callback_;
    Call call_;
  };

  MessageDispatcher();
  MessageDispatcher(const MessageDispatcher&) = delete;
  MessageDispatcher& operator=(const MessageDispatcher&) = delete;
  ~MessageDispatcher();

  // Appends a handler. The result can be given to Off, which is the only way to name a lambda again.
  template <class T, class Receiver, class Target>
  Handler On(const Receiver& receiver, Target target) {
    return On(Handler::For<T>(receiver, std::move(target)));
  }
  // By id, which also reaches the five server messages that have no class.
  Handler On(MsgIdEnum id, const engine::Callback<void(IMessage)>& callback);
  // Throws if the id is not a server message.
  Handler On(const Handler& handler);

  // Removes the last equal handler, if any.
  template <class T, class Receiver, class Target>
  void Off(const Receiver& receiver, Target target) {
    Off(Handler::For<T>(receiver, std::move(target)));
  }
  void Off(const Handler& handler);

  // Calls the handlers that the id has at this moment. A failing handler ends the call and the caller gets its error.
  // A message of the wrong class, or none, reaches them as none; a handler taking `const T&` is then not called.
  void Invoke(int16_t msgId, const IMessage& message) const;
  int HandlerCount(int16_t msgId) const;

  // Appends the handlers that `other` has now; later changes to `other` are not followed.
  MessageDispatcher& operator+=(const MessageDispatcher& other);
  // Takes them out again where they still stand together.
  MessageDispatcher& operator-=(const MessageDispatcher& other);

 private:
  struct Events;

  void Append(int16_t id, std::span<const Handler> handlers);
  void RemoveLastRun(int16_t id, std::span<const Handler> handlers);
  std::vector<Handler> LiveHandlers(int16_t id) const;

  std::unique_ptr<Events> events_;
};

}  // namespace proto
