#pragma once

#include "network/ServerConnector.h"

// Requests of windows and views. A reply that comes after `component` was destroyed is not handed over: the request
// then ends as a time-out.
namespace game {
inline namespace SendMessageExtension {

Callback<bool()> WhileAlive(Owner component);

// For a message that was just sent through `processor`.
template <class T>
Task<MessageAwaitRequest<T>> WithAwaiter(MessageProcessor& processor, bool continueWhenException, Owner component) {
  return processor.WithAwaiter<T>(continueWhenException, WhileAlive(component));
}

template <class T>
Task<MessageAwaitRequest<T>> SendWithAwaiter(Owner component, MessageView message, bool continueWhenException = true) {
  return WithAwaiter<T>(ServerConnector::SendToGameSvr(message), continueWhenException, component);
}

}  // namespace SendMessageExtension

// Sends a request that the server answers with SC_OperState, and tells whether it answered with success.
Task<bool> SendOperation(MessageView request);
// The same for a claim: the server may pay it after the wait gave up, so its time-out does not end it as refused; its
// answer, should it come late, carries the caller on as one in time would, once, and nothing else of that id does. It
// ends false once that answer can no longer come (the line lost, the claim asked again).
Task<bool> SendClaim(MessageView request);

}  // namespace game
