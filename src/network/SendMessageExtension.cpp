#include "network/SendMessageExtension.h"

#include "protocol/app/Session.h"

namespace game {
namespace {

Task<bool> Succeeded(Task<MessageAwaitRequest<SC_OperState>> request) {
  const auto reply = co_await request;
  co_return reply.IsSuccess() && reply.Result->State == 1;
}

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

Task<bool> SendOperation(MessageView request) {
  MessageProcessor& processor = ServerConnector::SendToGameSvr(request);
  return Succeeded(processor.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(processor)));
}

}  // namespace game
