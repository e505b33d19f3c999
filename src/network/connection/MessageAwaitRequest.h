#pragma once

#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

// Told for a request whose answer the lost line took (`LineTookIt`): the windows show what the server holds.
inline constexpr TextId kLineTookTheAnswer{10424};

// How a request that acts ended: done, refused, or unknown, since the line went before its answer and the new session
// did not bring it.
enum class RequestEnd { Done, Refused, LineTookIt };

template <class T = void>
struct MessageAwaitRequest;

// How a request ended: with its reply, or with the failure that took the reply's place.
template <>
struct MessageAwaitRequest<void> {
  IMessage Result;
  std::exception_ptr Exception;
  int SendMsgId = 0;
  int ExpectedMsgId = 0;
  bool IsComplete = false;

  bool IsSuccess() const;
  // Whether it ended with the line's loss, its outcome unknown (LineLost): the player is told that, not a refusal.
  bool LineTookIt() const;
  // Its key in the await-override table: "<sent id>:<expected id>".
  std::string OverrideId() const;
  std::string ToString() const;
};

template <class T>
struct MessageAwaitRequest : MessageAwaitRequest<> {
  MessageAwaitRequest() = default;
  explicit MessageAwaitRequest(const MessageAwaitRequest<>& host)
      : MessageAwaitRequest<>(host), Result(host.Result.As<T>()) {}

  // None unless the request succeeded.
  Ptr<T> Result;
};

namespace network_detail {

template <class T>
Task<MessageAwaitRequest<T>> TypedRequest(Task<MessageAwaitRequest<>> request) {
  co_return MessageAwaitRequest<T>(co_await request);
}

}  // namespace network_detail
}  // namespace game
