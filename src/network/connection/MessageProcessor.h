#pragma once

#include <map>
#include <set>

#include "network/connection/MessageAwaitRequest.h"
#include "protocol/MessageDispatcher.h"

namespace engine {
class PressClaim;
}  // namespace engine

namespace game {

class INetworkSolution;
class Timer;

// Whether a message of a request's reply id is that request's own reply.
using ReplyMatch = Callback<bool(const IMessage&)>;

// A flow that a failure would end, waiting for a reply given up on.
struct LateWait {
  int16_t msgId = 0;
  int16_t sendMsgId = 0;
  Callback<bool()> stillWanted;
  ReplyMatch answers;  // none: any message of `msgId` that comes while it is given up on
  TaskSource<IMessage> outcome;
  Ref<Timer> bound;          // ends it, should no reply have come by then
  bool overTheLine = false;  // held over a lost line until the new session has read again what is open
};

// A request whose reply has not come yet.
class MessagePromise {
 public:
  int16_t SendMsgId = 0;
  int16_t ExpectedMsgId = 0;

  bool CanResole() const;

 private:
  friend class MessageProcessor;

  Callback<bool()> resolveCheck_;
  ReplyMatch answers_;
  TaskSource<IMessage> outcome_;
  Ref<Timer> timeout_;
  uint64_t serial_ = 0;            // 0 for a reply that the waiting state leaves out
  uint64_t sent_ = 0;              // which send it answers, counted from the first
  Ptr<engine::PressClaim> claim_;  // the press that sent it waits with it
};

// Sends messages over one transport, hands what arrives to the dispatchers, and then to the request that awaits it.
// Replies are matched by id alone, so a newer request for the same reply supersedes the older one; requests that name
// their own reply among the messages of its id wait side by side, and each supersedes only one of its own kind.
//
// A request sent while a button's press is at work holds that button until it ends. One that is awaited ends with its
// wait: its reply, its refusal, its time-out, the line's loss. One that nothing awaits ends with the first message
// that the server sends after it and that answers no request sent before it (the server answers a lord's requests in
// turn, so that is its answer, its refusal or the push its action makes), with an SC_OperState for its id, with the
// answer to a request sent after it, or with the time-out an awaited one would have.
class MessageProcessor : public Object {
 public:
  static constexpr std::string_view TimeoutStr = "MsgTimeout";
  static constexpr std::string_view LateWaitStr = "LateReplyWait";

  MessageProcessor(Ptr<INetworkSolution> networkSolution, Ptr<MessageDispatcher> sharedMsgDispatcher);
  ~MessageProcessor() override;

  // Whether the server sends `expectedMsgId` only as its answer to requests of `sentMsgId`'s kind: the reply named
  // after the request, and not one that it also sends unasked. A flow that awaits such a reply names it by default.
  static bool IsItsOwnReply(int16_t sentMsgId, int16_t expectedMsgId);

  // Gets the messages whose ids only the patch module knows.
  static Callback<void(int16_t, IMessage)>& OnHotFixMessageReceived();
  // Told of each request that goes out while a window reads again what it shows, with the window's name. A re-read
  // asks for data only: a request that changes what the server holds (a mark, a claim, a step of the tutorial) is a
  // fault of that window, which only the server can tell apart from a question.
  static Callback<void(std::string_view window, int16_t msgId)>& OnSentWhileReadingAgain();

  // The check added last decides whether a safe-mode send goes out.
  MessageProcessor& AddCheckNetState(Callback<bool()> check);
  MessageProcessor& AddTimeoutCallback(Callback<void(const MessagePromise&)> callback);
  // Told when the first request starts waiting and when the last one ends.
  void AddWaitingCallback(Callback<void(bool)> callback);
  // Told of a reply that came after its request had timed out, once it has gone to the dispatchers like any other
  // message: what shows the data it answers may have to be read again, as nobody awaited it.
  void AddLateReplyCallback(Callback<void(int16_t)> callback);
  // Told of a request that did not go out because the line was down: nothing reached the server.
  void AddSendFailedCallback(Callback<void(int16_t)> callback);
  // Names of MsgIdEnum values to leave out of the log and the waiting state. One unknown name blocks none.
  void SetMessageBlocked(const List<std::string>& names);
  // "14023:14006=true,...": for those pairs of sent and expected id, overrules `continueWhenException`.
  void LoadMsgAwaitExceptionOverride(std::string_view text);

  MessageProcessor& Send(MessageView message, bool safeMode = true);
  MessageProcessor& Send(int16_t msgId, MessageView message, bool safeMode = true);

  // Each of these waits for the reply to the Send just before it. A reply that fails `resolveCheck` is not handed
  // over, and the request ends as a time-out.

  // A failure is carried in the result. Without `continueWhenException` it ends the awaiting flow instead; after a
  // time-out, only once the reply can no longer come (a newer request for it, the line's loss, the late wait's bound
  // past the time-out, for a request refused by silence), since a reply that comes late resumes the flow as one in
  // time would.
  //
  // `answers` names the reply to this very request among messages of its id that also answer others or are pushed
  // (an SC_OperState for its operation, a quest in the state a claim leaves): only such a message resumes the flow
  // late, whatever came of that id meanwhile, and only a newer request of the same kind supersedes it. Its time-out
  // does not end it: the flow hears of the failure only once that reply can no longer come, and an SC_OperState
  // refusing its request ends it when it awaits another message. Without it, a reply that is only ever the answer to
  // the request just sent (IsItsOwnReply) is named so, by any message of its id, for a request that a button's press
  // holds: its flow carries on when that reply comes after the time-out. So is an SC_OperState awaited for such a
  // request, by the operation it names: a flow of several steps goes on from the one whose answer came late.
  //
  // At a time-out, what the pressing flows keep up across their waits lets go (engine::HeldWhileWaiting), whether
  // the flow then fails or waits on for the late answer: no feature keeps a busy state past it.
  Task<MessageAwaitRequest<>> WithAwaiter(int16_t expectedMsgId, bool continueWhenException = true,
                                          Callback<bool()> resolveCheck = {}, ReplyMatch answers = {});
  template <class T>
  Task<MessageAwaitRequest<T>> WithAwaiter(bool continueWhenException = true, Callback<bool()> resolveCheck = {},
                                           ReplyMatch answers = {}) {
    return network_detail::TypedRequest<T>(
        WithAwaiter(T::kMsgId, continueWhenException, std::move(resolveCheck), std::move(answers)));
  }

  // A failure is thrown: a Timeout, an OperationOverride, or an IoError when the send failed.
  Task<IMessage> WithPromise(int16_t expectedMsgId, Callback<bool()> resolveCheck = {}, ReplyMatch answers = {});
  template <class T>
  Task<Ptr<T>> WithPromise(Callback<bool()> resolveCheck = {}) {
    co_return (co_await WithPromise(T::kMsgId, std::move(resolveCheck))).template As<T>();
  }

  // Treats a message as just received.
  void MessageDispatch(int16_t msgId, const IMessage& message);
  // Ends every request still waiting with an IoError that names it and `why`, as a failed send does: at once, with no
  // time-out callback. For a session that ends while its time-outs cannot run, such as in a game stopped for a tip.
  void AbandonPending(std::string_view why);
  // Ends what waits for replies given up on, once they can no longer come; what is still in time keeps waiting.
  void EndLateReplies(std::string_view why);
  // The line went. A request that names its reply may have been done and its answer lost with the line: its flow is
  // held over the line, given up on or not, until the new session has read again what is open, whose replies may be
  // that answer (a quest in the state a claim leaves). Other late waits end with `why`.
  void HoldOverTheLine(std::string_view why);
  // The new session has asked again for what is open: once those questions are answered, the flows held over the
  // line that no reply carried on end with LineLost.
  void EndHeldOnceReadAgain();

  // Whether a request went out since the last message came: one that a line lost now may have taken with it.
  bool SentSinceLastWord() const { return sentSinceLastWord_; }
  // Whether a request that the waiting state counts still awaits its reply.
  bool IsWaiting() const { return isWaiting_; }

  bool LastSendState = false;
  int16_t LastSendMsgId = 0;
  MessageDispatcher PrivateMsgDispatcher;
  Ptr<MessageDispatcher> SharedMsgDispatcher;

 private:
  static void OnPacketReceived(Ref<MessageProcessor> self, int link, ByteView packet);
  void OnMessageReceived(int16_t msgId, const IMessage& message, int length);

  // The pending request that `newer` supersedes, taken from the list.
  Ptr<MessagePromise> TakeSuperseded(const MessagePromise& newer);
  void ProcessPromise(int16_t msgId, const IMessage& message);
  void MessageTimeout(const Ptr<MessagePromise>& promise, float seconds);
  // The reply given up on, should it still come and `stillWanted` still hold; a failure once it cannot.
  Task<IMessage> LateReply(int16_t expectedMsgId, int16_t sendMsgId, Callback<bool()> stillWanted, ReplyMatch answers);
  // Takes the flows that the message carries on: those that name their reply and this is it, and with `givenUp` those
  // that wait for any reply of its id.
  List<Ptr<LateWait>> TakeLateWaits(int16_t msgId, const IMessage& message, bool givenUp);
  void ResumeLate(const List<Ptr<LateWait>>& waits, const IMessage& message);
  void EndRefused(int16_t msgId, const IMessage& message);
  // Ends the flows that wait for that late reply, or for any with 0. With a sent id, those that name their reply end
  // only for a newer request of that kind; without, only with the line.
  void EndLateWaits(int16_t msgId, std::string_view why, int16_t sendMsgId = -1);
  // Ends one flow that waits for a late reply, unless something ended it first.
  void EndLateWait(const Ptr<LateWait>& wait, std::string_view why);
  // Ends the flows held over the line, if the re-read they wait for has been answered (or `now`).
  void EndHeldOverTheLine(bool now);
  void Fail(const Ptr<MessagePromise>& promise, std::exception_ptr failure);
  void UpdateWaitingState();
  // The unawaited requests that the message ends, before it is handed over: what its handlers send is newer.
  void EndUnawaited(int16_t msgId, const IMessage& message);
  void EndUnawaitedBefore(uint64_t sent);

  void LogSend(int16_t msgId, MessageView message, int size) const;
  void LogSendFail(int16_t msgId) const;
  void LogReceive(int16_t msgId, MessageView message, int length) const;

  Ptr<INetworkSolution> networkSolution_;
  Callback<bool()> checkNetState_;
  Event<const MessagePromise&> onMsgTimeout_;
  Event<bool> onWaitingState_;
  Event<int16_t> onLateReply_;
  Event<int16_t> onSendFailed_;
  bool isWaiting_ = false;
  bool sentSinceLastWord_ = false;
  uint64_t requestsMade_ = 0;
  uint64_t sends_ = 0;
  // Requests that hold a press and that no wait has taken, oldest first.
  struct Unawaited {
    uint64_t sent = 0;
    int16_t msgId = 0;
    Ptr<engine::PressClaim> claim;
    Ptr<Timer> timeout;
  };
  List<Unawaited> unawaited_;
  List<Ptr<MessagePromise>> pendingToResolve_;  // One for each expected id, or several that name their replies.
  List<int16_t> givenUp_;                       // The replies of the latest requests that timed out, oldest first.
  List<Ptr<LateWait>> lateWaits_;               // Flows that a failure would end, waiting for a reply given up on.
  // While the line is lost and until the new session's re-read is answered: the flows of requests sent up to
  // `heldUpTo_` that name their reply are held over it.
  bool holdingOverTheLine_ = false;
  bool readAgain_ = false;
  uint64_t heldUpTo_ = 0;
  Ref<Timer> heldBound_;
  std::set<int16_t> blockedLogMsgId_;
  std::map<std::string, bool> msgAwaitExceptionOverride_;
};

}  // namespace game
