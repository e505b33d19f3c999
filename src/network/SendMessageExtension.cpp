#include "network/SendMessageExtension.h"

#include "protocol/app/Session.h"

namespace game {
namespace {

Task<RequestEnd> EndOf(Task<MessageAwaitRequest<SC_OperState>> request) {
  const auto reply = co_await request;
  if (reply.LineTookIt()) co_return RequestEnd::LineTookIt;
  co_return reply.IsSuccess() && reply.Result->State == 1 ? RequestEnd::Done : RequestEnd::Refused;
}

Task<bool> Succeeded(Task<RequestEnd> end) { co_return co_await end == RequestEnd::Done; }

}  // namespace

Callback<bool()> SendMessageExtension::WhileAlive(Owner component) {
  return {kNoOwner, [life = component.Lifetime()] { return life.Alive(); }};
}

ReplyMatch AnswersLastSent(const MessageProcessor& processor) {
  return {kNoOwner, [sent = processor.LastSendMsgId](const IMessage& message) {
            const auto state = message.As<SC_OperState>();
            return state && state->MsgId == sent;
          }};
}

ReplyMatch AnyOfItsId() {
  return {kNoOwner, [](const IMessage&) { return true; }};
}

Task<bool> SendOperation(MessageView request) { return Succeeded(SendOperationEnd(request)); }

Task<RequestEnd> SendOperationEnd(MessageView request) {
  MessageProcessor& processor = ServerConnector::SendToGameSvr(request);
  return EndOf(processor.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(processor)));
}

}  // namespace game
