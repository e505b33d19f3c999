#pragma once

#include "network/ServerConnector.h"

// Requests of windows and views. A reply that comes after `component` was destroyed is not handed over: the request
// then ends as a time-out.
namespace game {
inline namespace SendMessageExtension {

Callback<bool()> WhileAlive(Owner component);

// For a message that was just sent through `processor`.
// `answers` names the request's own reply, which is then awaited past the time-out (MessageProcessor::WithAwaiter).
template <class T>
Task<MessageAwaitRequest<T>> WithAwaiter(MessageProcessor& processor, bool continueWhenException, Owner component,
                                         ReplyMatch answers = {}) {
  return processor.WithAwaiter<T>(continueWhenException, WhileAlive(component), std::move(answers));
}

template <class T>
Task<MessageAwaitRequest<T>> SendWithAwaiter(Owner component, MessageView message, bool continueWhenException = true,
                                             ReplyMatch answers = {}) {
  return WithAwaiter<T>(ServerConnector::SendToGameSvr(message), continueWhenException, component, std::move(answers));
}

}  // namespace SendMessageExtension

// Sends a request that the server answers with SC_OperState, and tells whether it answered with success. Only the
// SC_OperState of this request's id answers it. The server may have done what was asked after the wait gave up, so
// the time-out does not end it as refused: its answer, should it come late, carries the caller on as one in time
// would, once. It ends false once that answer can no longer come (the line lost, the same request sent again, or the
// late wait's bound past the time-out, for a request that the server refused by silence).
Task<bool> SendOperation(MessageView request);
// The same, telling a refusal from an answer that the lost line took.
Task<RequestEnd> SendOperationEnd(MessageView request);

// The SC_OperState of the request just sent through `processor`.
ReplyMatch AnswersLastSent(const MessageProcessor& processor);
// Any message of the awaited id: for a reply that the server sends only to answer requests of this one kind, so
// that whatever of that id comes after a time-out is the answer given up on.
ReplyMatch AnyOfItsId();
// A reply that carries `T` and passes `test`.
template <class T, class Test>
ReplyMatch Answering(Test test) {
  return {kNoOwner, [test = std::move(test)](const IMessage& message) {
            const auto reply = message.As<T>();
            return reply && test(*reply);
          }};
}

}  // namespace game
