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

}  // namespace game
