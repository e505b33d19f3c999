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

Task<bool> SendOperation(MessageView request) {
  return Succeeded(ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>());
}

Task<bool> SendClaim(MessageView request) {
  MessageProcessor& processor = ServerConnector::SendToGameSvr(request);
  const int16_t sent = processor.LastSendMsgId;
  ReplyMatch answers{kNoOwner, [sent](const IMessage& message) {
                       const auto state = message.As<SC_OperState>();
                       return state && state->MsgId == sent;
                     }};
  return Succeeded(processor.WithAwaiter<SC_OperState>(true, {}, std::move(answers)));
}

}  // namespace game
