/*
 * Turns a sent request into one awaited outcome. OperationEnd waits for SC_OperState and sorts the
 * reply into Done, Refused or LineTookIt; the bool forms go through it and map the first two onto
 * true and false. The time of the last lost-line notice is shared, so requests that end together
 * tell the player once.
 */
#include "network/SendMessageExtension.h"

#include "engine/core/Reset.h"
#include "engine/io/Clock.h"
#include "protocol/app/Session.h"

namespace game {
namespace {

Task<RequestEnd> EndOf(Task<MessageAwaitRequest<SC_OperState>> request) {
  const auto reply = co_await request;
  // Tested first, because the line below knows only Done and Refused and would have to report a
  // taken answer as one of them.
  if (reply.LineTookIt()) co_return RequestEnd::LineTookIt;
  co_return reply.IsSuccess() && reply.Result->State == 1 ? RequestEnd::Done : RequestEnd::Refused;
}

// Requests that one lost line took end together, once the re-read is answered: one word tells them all.
constexpr int64_t kLineTookItToldFor = 1'800;

Resettable<std::optional<int64_t>> lineTookItToldAt;

Task<bool> Succeeded(Task<RequestEnd> end) {
  const RequestEnd ended = co_await end;
  if (ended == RequestEnd::LineTookIt) {
    TellLineTookIt();
    co_return co_await Never<bool>();
  }
  co_return ended == RequestEnd::Done;
}

}  // namespace

Callback<bool()> SendMessageExtension::WhileAlive(Owner component) {
  return {kNoOwner, [life = component.Lifetime()] { return life.Alive(); }};
}

ReplyMatch AnswersLastSent(const MessageProcessor& processor) {
  // The id is copied when the matcher is built, so a later send through the same processor does
  // not change which reply is accepted.
  return {kNoOwner, [sent = processor.LastSendMsgId](const IMessage& message) {
            const auto state = message.As<SC_OperState>();
            return state && state->MsgId == sent;
          }};
}

ReplyMatch AnyOfItsId() {
  return {kNoOwner, [](const IMessage&) { return true; }};
}

Task<bool> SendOperation(MessageView request) { return OperationSucceeded(ServerConnector::SendToGameSvr(request)); }

Task<RequestEnd> SendOperationEnd(MessageView request) { return OperationEnd(ServerConnector::SendToGameSvr(request)); }

Task<bool> OperationSucceeded(MessageProcessor& sent) { return Succeeded(OperationEnd(sent)); }

Task<RequestEnd> OperationEnd(MessageProcessor& sent) {
  return EndOf(sent.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(sent)));
}

void TellLineTookIt() {
  const int64_t now = Clock::UnixMilliseconds();
  // Told at 10'000, a call at 11'799 stays silent and one at 11'800 tells again. A clock set back
  // below 10'000 tells too, instead of muting the notice until it catches up.
  if (lineTookItToldAt->has_value() && now >= **lineTookItToldAt && now - **lineTookItToldAt < kLineTookItToldFor)
    return;
  *lineTookItToldAt = now;
  if (LineTookItTeller()) LineTookItTeller()(kLineTookTheAnswer);
}

Callback<void(TextId text)>& LineTookItTeller() {
  static Resettable<Callback<void(TextId)>> teller;
  return *teller;
}

}  // namespace game
