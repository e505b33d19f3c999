#pragma once

#include "common/Prelude.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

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
