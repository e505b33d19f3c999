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
// would, once. It ends false once that answer can no longer come (the same request sent again, or the late wait's
// bound past the time-out, for a request that the server refused by silence).
// When the lost line took its answer, the server may well have done it: the player is told that (kLineTookTheAnswer)
// and the caller's flow ends there, never resuming as refused or as done; the new session's re-read shows what the
// server holds. So false always means a refusal.
Task<bool> SendOperation(MessageView request);
// The same, telling a refusal from an answer that the lost line took, for a caller that reads the re-read's state
// itself and tells the player what it found.
Task<RequestEnd> SendOperationEnd(MessageView request);
// The two for a request that was just sent through `sent`.
Task<bool> OperationSucceeded(MessageProcessor& sent);
Task<RequestEnd> OperationEnd(MessageProcessor& sent);
// Tells the player that the lost line took a request's answer; requests that the same line took are told once.
void TellLineTookIt();
// Shows what `TellLineTookIt` tells; set by the screen's canvas.
Callback<void(TextId text)>& LineTookItTeller();

// A wait that names its reply, for a caller that tells a failure on any end but its reply: an end that the lost line
// took is told as that (TellLineTookIt), and the caller's flow ends there, as SendOperation's does.
template <class T>
Task<MessageAwaitRequest<T>> ToldIfTheLineTookIt(Task<MessageAwaitRequest<T>> request) {
  MessageAwaitRequest<T> reply = co_await request;
  if (reply.LineTookIt()) {
    TellLineTookIt();
    co_await Never();
  }
  co_return reply;
}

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
