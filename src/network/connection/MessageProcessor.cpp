#include "network/connection/MessageProcessor.h"

#include "common/flow/MainThreadSynchronizer.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/core/Blocks.h"
#include "engine/io/Clock.h"
#include "engine/tasks/PressContext.h"
#include "network/connection/GameNetworkSetting.h"
#include "network/connection/NetworkFlowWatcher.h"
#include "network/connection/ProtobufMessageExtension.h"
#include "network/transport/IPersistentSolution.h"
#include "network/transport/NetworkErrors.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/MessageHub.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"
#include "protocol/wire/MessageWriter.h"

namespace game {
namespace {

constexpr std::chrono::milliseconds kSlowDispatch{101};
constexpr int kGivenUpKept = 32;
// How long past its time-out a flow waits for the reply given up on. A request that the server refuses by silence,
// or answers with a message other than the one awaited, would otherwise hold its flow until the line goes.
constexpr float kLateWaitBound = 15;

bool IsLogOn() { return NetworkLogger::NeedToLog()(); }

void EndClaim(const Ptr<engine::PressClaim>& claim) {
  if (claim) claim->End();
}

// A late wait that has ended, by its reply or otherwise, needs its bound no longer.
bool Ended(const Ptr<LateWait>& wait) {
  if (wait->bound) wait->bound->Kill();
  return true;
}

// Replies named after a request that the server also sends unasked: a panel pushed as it changes, a word to another
// lord. Whatever of these comes after a time-out may be someone else's, so none carries a flow on by its id alone.
constexpr MsgIdEnum kAlsoSentUnasked[] = {
    MsgIdEnum::ScCityCallBattle,  MsgIdEnum::ScGangApplyList,   MsgIdEnum::ScGangCar,
    MsgIdEnum::ScGodsEndWait,     MsgIdEnum::ScGodsWarAddRound, MsgIdEnum::ScGodsWarAuto,
    MsgIdEnum::ScGodsWarJindu,    MsgIdEnum::ScLinkPackPanel,   MsgIdEnum::ScMassList,
    MsgIdEnum::ScNoticeHuangGong, MsgIdEnum::ScReadyJoinBattle, MsgIdEnum::ScStartGangCar,
    MsgIdEnum::ScTeamInfo,        MsgIdEnum::ScWkinsQuit,       MsgIdEnum::ScWarningInfo,
    MsgIdEnum::ScMassInfo,        MsgIdEnum::ScGangMain,
};

// Any message of the awaited id: the request's own reply, as the server sends it for nothing else.
ReplyMatch AnyOfTheId() {
  return {kNoOwner, [](const IMessage&) { return true; }};
}

// The SC_OperState that names the request of `sent` as the operation it answers, or one that names none, which
// answers by its id alone as ever.
ReplyMatch TheOperationOf(int16_t sent) {
  return {kNoOwner, [sent](const IMessage& message) {
            const auto state = message.As<SC_OperState>();
            return state && (state->MsgId == sent || state->MsgId == 0);
          }};
}

bool IsTimeout(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Timeout&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool MessageProcessor::IsItsOwnReply(int16_t sentMsgId, int16_t expectedMsgId) {
  const auto sent = MessageHub::Find(sentMsgId);
  const auto reply = MessageHub::Find(expectedMsgId);
  if (!sent || !reply || !sent->type || !reply->type || sent->fromServer || !reply->fromServer) return false;
  if (std::ranges::any_of(kAlsoSentUnasked, [&](MsgIdEnum id) { return std::to_underlying(id) == expectedMsgId; })) {
    return false;
  }
  // "CS_DialDraw" is answered by "SC_DialDraw": the same name past the side's prefix.
  const std::string_view asked = sent->type->name;
  const std::string_view told = reply->type->name;
  return asked.size() > 3 && asked.starts_with("CS_") && told.starts_with("SC_") && asked.substr(3) == told.substr(3);
}

// A check whose owner is gone answers false; only one that was never given passes.
bool MessagePromise::CanResole() const { return resolveCheck_.OwnerLife() == Life{} || resolveCheck_(); }

MessageProcessor::MessageProcessor(Ptr<INetworkSolution> networkSolution, Ptr<MessageDispatcher> sharedMsgDispatcher)
    : SharedMsgDispatcher(std::move(sharedMsgDispatcher)), networkSolution_(std::move(networkSolution)) {
  // The transport calls this while it delivers, so it is there to be asked which connection the packet came on.
  networkSolution_->OnPacketDataReceived.push_back(
      [self = Ref<MessageProcessor>(this), transport = networkSolution_.Get()](ByteView packet) {
        OnPacketReceived(self, transport->ReceivingLink(), packet);
      });
}

MessageProcessor::~MessageProcessor() = default;

Callback<void(int16_t, IMessage)>& MessageProcessor::OnHotFixMessageReceived() {
  static Resettable<Callback<void(int16_t, IMessage)>> hook;
  return *hook;
}

Callback<void(std::string_view, int16_t)>& MessageProcessor::OnSentWhileReadingAgain() {
  static Resettable<Callback<void(std::string_view, int16_t)>> hook;
  return *hook;
}

MessageProcessor& MessageProcessor::AddCheckNetState(Callback<bool()> check) {
  checkNetState_ = std::move(check);
  return *this;
}

MessageProcessor& MessageProcessor::AddTimeoutCallback(Callback<void(const MessagePromise&)> callback) {
  onMsgTimeout_.Add(std::move(callback));
  return *this;
}

void MessageProcessor::AddWaitingCallback(Callback<void(bool)> callback) { onWaitingState_.Add(std::move(callback)); }

void MessageProcessor::AddLateReplyCallback(Callback<void(int16_t)> callback) { onLateReply_.Add(std::move(callback)); }

void MessageProcessor::AddSendFailedCallback(Callback<void(int16_t)> callback) {
  onSendFailed_.Add(std::move(callback));
}

void MessageProcessor::SetMessageBlocked(const List<std::string>& names) {
  std::set<int16_t> ids;
  for (const std::string& name : names) {
    const auto id = ParseEnumName<MsgIdEnum>(name);
    if (!id) return Log::Error("SetMessageBlocked Error :: " + Join(", ", names));
    ids.insert(std::to_underlying(*id));
  }
  blockedLogMsgId_.merge(ids);
}

void MessageProcessor::LoadMsgAwaitExceptionOverride(std::string_view text) {
  if (text.empty()) return;
  for (const std::string& piece : Split(text, ',')) {
    const List<std::string> parts = Split(piece, '=');
    const std::optional<bool> resumes = parts.HasIndex(1) ? TryParseBool(parts[1]) : std::nullopt;
    if (!resumes || !msgAwaitExceptionOverride_.emplace(parts[0], *resumes).second) {
      return Log::Error("Load msg await exception override info failed -> {}", text);
    }
  }
}

MessageProcessor& MessageProcessor::Send(MessageView message, bool safeMode) {
  return Send(MessageHub::MsgTypeToId(message), message, safeMode);
}

MessageProcessor& MessageProcessor::Send(int16_t msgId, MessageView message, bool safeMode) {
  const MessageWriter body(message);
  int offset = 0;
  Bytes frame = networkSolution_->CreateRawPacket(offset, ProtobufMessageExtension::HeaderLength + body.Size());
  ProtobufMessageExtension::WriteMessage(std::span(frame).subspan(offset), msgId, body);
  const int size = static_cast<int>(frame.size());

  const bool allowed = msgId >= 0 && (!safeMode || checkNetState_());
  LastSendMsgId = msgId;
  LastSendState = allowed && networkSolution_->Send(std::move(frame));
  if (IsLogOn()) LastSendState ? LogSend(msgId, message, size) : LogSendFail(msgId);
  if (msgId >= 0 && !blockedLogMsgId_.contains(msgId)) {
    if (LastSendState) sentSinceLastWord_ = true;
    if (!LastSendState) onSendFailed_.Raise(msgId);
  }
  const uint64_t sent = ++sends_;
  if (msgId >= 0) engine::PressHold::Sending();
  // What was never sent is never answered: it holds nothing.
  if (!LastSendState) return *this;
  if (const auto& window = engine::PressContext::Now().readingAgain) {
    Log::Info("{} reads again and sends {}", *window, message.Type().name);
    OnSentWhileReadingAgain()(*window, msgId);
  }
  if (Ptr<engine::PressClaim> claim = engine::PressHold::Claim(std::string(message.Type().name))) {
    const float seconds = GameNetworkSetting::Value().GetMsgTimeout();
    Ptr<Timer> timeout = Timer::DelayAction(seconds, {this, [this, sent] { EndUnawaitedBefore(sent + 1); }});
    unawaited_.push_back({.sent = sent, .msgId = msgId, .claim = std::move(claim), .timeout = std::move(timeout)});
  }
  return *this;
}

Task<MessageAwaitRequest<>> MessageProcessor::WithAwaiter(int16_t expectedMsgId, bool continueWhenException,
                                                          Callback<bool()> resolveCheck, ReplyMatch answers) {
  MessageAwaitRequest<> request{.SendMsgId = LastSendMsgId, .ExpectedMsgId = expectedMsgId};
  // A reply that only ever answers this kind of request is its own: it may come late and still carry on the flow of
  // the request that a button's press holds, as an answer in time would, so that its window shows what the server
  // did. What that press's flows keep up across the wait (a cover, a greyed button, a busy mark:
  // engine::HeldWhileWaiting) lets go at the time-out, so the player may act meanwhile. Only a request sent over a
  // signed line is carried on so: the sign itself, pressed at the sign-in, ends at its time-out as the line's every
  // connect does, since what would wait for its late answer (a session lost before it, read again once it is signed)
  // waits for it in turn, and the line would stay connecting with its waiting mask up.
  const bool heldByAPress = !unawaited_.empty() && unawaited_.back().sent == sends_ && unawaited_.back().claim;
  const bool overASignedLine = !checkNetState_ || checkNetState_();
  if (!answers && heldByAPress && overASignedLine && IsItsOwnReply(request.SendMsgId, expectedMsgId)) {
    answers = AnyOfTheId();
  }
  // An SC_OperState answers many kinds of request, yet it names the one it answers: a pressed flow that awaits it
  // (whose next step may wait on it, as a march waits on its army's save) is carried on by that one, late or not,
  // even once the press's window has closed (a picker closes as it hands its choice on).
  const bool pressed = heldByAPress || static_cast<bool>(engine::PressContext::Now().control);
  if (!answers && pressed && overASignedLine && expectedMsgId == SC_OperState::kMsgId) {
    answers = TheOperationOf(request.SendMsgId);
  }
  const Callback<bool()> stillWanted = resolveCheck;
  try {
    request.Result = co_await WithPromise(expectedMsgId, std::move(resolveCheck), answers);
  } catch (const Error&) {
    request.Exception = std::current_exception();
  }
  request.IsComplete = true;

  if (request.Exception) {
    const auto entry = msgAwaitExceptionOverride_.find(request.OverrideId());
    const bool carriesOn = entry != msgAwaitExceptionOverride_.end() ? entry->second : continueWhenException;
    const bool namesItsReply = static_cast<bool>(answers);
    // A flow that a failure ends, or one that names its reply, does nothing at its time-out: the server may still
    // have done what was asked (a claim paid), and its late reply then carries the flow on to show it, as a reply in
    // time would have. One that names its reply hears of the failure once that reply can no longer come.
    // The time-out is the pressing feature's either way: what its flows keep up across the wait (a cover, a busy
    // mark) lets go, as the press's hold did, while the flow may still wait for the late answer.
    const bool timedOut = IsTimeout(request.Exception);
    if (timedOut) engine::HeldWhileWaiting::WaitGaveUp();
    if (timedOut && (!carriesOn || namesItsReply)) {
      try {
        request.Result = co_await LateReply(expectedMsgId, request.SendMsgId, stillWanted, answers);
        request.Exception = nullptr;
        co_return request;
      } catch (const Error&) {
        request.Exception = std::current_exception();
      }
    }
    if (!carriesOn) co_await Never();
  }
  co_return request;
}

Task<IMessage> MessageProcessor::WithPromise(int16_t expectedMsgId, Callback<bool()> resolveCheck, ReplyMatch answers) {
  const bool sent = LastSendState;
  // One a request: it lives in the reused blocks, as the heartbeat's do every few seconds.
  const Ptr<MessagePromise> promise = std::allocate_shared<MessagePromise>(blocks::Allocator<MessagePromise>());
  promise->SendMsgId = LastSendMsgId;
  promise->ExpectedMsgId = expectedMsgId;
  promise->resolveCheck_ = std::move(resolveCheck);
  promise->answers_ = std::move(answers);
  promise->outcome_ = TaskSource<IMessage>(this);
  promise->sent_ = sends_;
  // The send just before is awaited here: its hold ends with this wait.
  if (!unawaited_.empty() && unawaited_.back().sent == sends_) {
    if (unawaited_.back().timeout) unawaited_.back().timeout->Kill();
    promise->claim_ = std::move(unawaited_.back().claim);
    unawaited_.pop_back();
  }
  if (!blockedLogMsgId_.contains(expectedMsgId)) promise->serial_ = ++requestsMade_;
  const float seconds = GameNetworkSetting::Value().GetMsgTimeout();
  promise->timeout_ =
      Timer::DelayAction(seconds, {this, [this, promise, seconds] { MessageTimeout(promise, seconds); }})
          ->SetName(std::string(TimeoutStr));

  // The older request's caller resumes inside Fail and may send again, so the list is put right before that.
  const Ptr<MessagePromise> older = TakeSuperseded(*promise);
  givenUp_.Remove(expectedMsgId);  // a reply that comes now answers this request
  EndLateWaits(expectedMsgId, "superseded", promise->SendMsgId);
  pendingToResolve_.push_back(promise);
  UpdateWaitingState();
  if (older) Fail(older, std::make_exception_ptr(OperationOverride("")));
  if (!sent) {
    Fail(promise, std::make_exception_ptr(IoError(MessageHub::MsgIdToString(promise->SendMsgId) + " send failed!")));
  }
  return promise->outcome_.GetTask();
}

void MessageProcessor::MessageDispatch(int16_t msgId, const IMessage& message) {
  EndUnawaited(msgId, message);
  if (MessageHub::IsNativeMsgId(msgId)) {
    Guard("A message handler", [&] { PrivateMsgDispatcher.Invoke(msgId, message); });
    if (SharedMsgDispatcher) Guard("A shared message handler", [&] { SharedMsgDispatcher->Invoke(msgId, message); });
  } else {
    OnHotFixMessageReceived()(msgId, message);
  }
  EndRefused(msgId, message);
  ProcessPromise(msgId, message);
  EndHeldOverTheLine(false);
}

// An SC_OperState for a request that names its reply and awaits another message is that request's refusal: no other
// reply comes, in time or late.
void MessageProcessor::EndRefused(int16_t msgId, const IMessage& message) {
  if (msgId != SC_OperState::kMsgId) return;
  const auto verdict = message.As<SC_OperState>();
  if (!verdict || verdict->State == 1) return;
  const auto refused = [&](int16_t expected, int16_t sent, const ReplyMatch& answers) {
    return expected != SC_OperState::kMsgId && sent == verdict->MsgId && static_cast<bool>(answers);
  };
  List<Ptr<MessagePromise>> ended;
  for (const Ptr<MessagePromise>& promise : pendingToResolve_) {
    if (refused(promise->ExpectedMsgId, promise->SendMsgId, promise->answers_)) ended.push_back(promise);
  }
  for (const Ptr<MessagePromise>& promise : ended) Fail(promise, std::make_exception_ptr(OperationOverride("refused")));
  List<Ptr<LateWait>> endedLate;
  std::erase_if(lateWaits_, [&](const Ptr<LateWait>& wait) {
    if (!refused(wait->msgId, wait->sendMsgId, wait->answers)) return false;
    endedLate.push_back(wait);
    return Ended(wait);
  });
  for (const Ptr<LateWait>& wait : endedLate)
    wait->outcome.Reject(std::make_exception_ptr(OperationOverride("refused")));
}

void MessageProcessor::EndLateReplies(std::string_view why) {
  givenUp_.clear();
  holdingOverTheLine_ = readAgain_ = false;
  if (heldBound_) heldBound_->Kill();
  EndLateWaits(0, why);
}

void MessageProcessor::HoldOverTheLine(std::string_view why) {
  givenUp_.clear();
  holdingOverTheLine_ = true;
  readAgain_ = false;
  heldUpTo_ = sends_;
  if (heldBound_) heldBound_->Kill();
  List<Ptr<LateWait>> ended;
  std::erase_if(lateWaits_, [&](const Ptr<LateWait>& wait) {
    if (wait->answers) {
      if (wait->bound) wait->bound->Kill();
      wait->overTheLine = true;
      return false;
    }
    ended.push_back(wait);
    return Ended(wait);
  });
  for (const Ptr<LateWait>& wait : ended)
    wait->outcome.Reject(std::make_exception_ptr(OperationOverride(std::string(why))));
}

void MessageProcessor::EndHeldOnceReadAgain() {
  if (!holdingOverTheLine_) return;
  readAgain_ = true;
  // Should a question of the re-read go unanswered, its time-out and the late bound end the hold.
  const float seconds = GameNetworkSetting::Value().GetMsgTimeout() + kLateWaitBound;
  heldBound_ =
      Timer::DelayAction(seconds, {this, [this] { EndHeldOverTheLine(true); }})->SetName(std::string(LateWaitStr));
  EndHeldOverTheLine(false);
}

void MessageProcessor::EndHeldOverTheLine(bool now) {
  if (!holdingOverTheLine_ || !readAgain_) return;
  // The re-read's questions are those sent since the line went; what was sent before it is what is held.
  const bool asking = std::ranges::any_of(pendingToResolve_, [&](const Ptr<MessagePromise>& promise) {
    return promise->sent_ > heldUpTo_ && !blockedLogMsgId_.contains(promise->ExpectedMsgId);
  });
  if (asking && !now) return;
  holdingOverTheLine_ = readAgain_ = false;
  if (heldBound_) heldBound_->Kill();
  const auto lost = [](int16_t sendMsgId) {
    return std::make_exception_ptr(
        LineLost(MessageHub::MsgIdToString(sendMsgId) + ": the line went before its answer"));
  };
  List<Ptr<LateWait>> ended;
  std::erase_if(lateWaits_, [&](const Ptr<LateWait>& wait) {
    if (!wait->overTheLine) return false;
    ended.push_back(wait);
    return Ended(wait);
  });
  List<Ptr<MessagePromise>> unanswered;
  for (const Ptr<MessagePromise>& promise : pendingToResolve_) {
    if (promise->answers_ && promise->sent_ <= heldUpTo_) unanswered.push_back(promise);
  }
  for (const Ptr<LateWait>& wait : ended) wait->outcome.Reject(lost(wait->sendMsgId));
  for (const Ptr<MessagePromise>& promise : unanswered) Fail(promise, lost(promise->SendMsgId));
}

void MessageProcessor::AbandonPending(std::string_view why) {
  // A caller that resumes may send again: its request joins the list afresh and is not ended here.
  const List<Ptr<MessagePromise>> abandoned = std::exchange(pendingToResolve_, {});
  EndLateReplies(why);
  UpdateWaitingState();
  EndUnawaitedBefore(sends_ + 1);
  for (const Ptr<MessagePromise>& promise : abandoned) {
    if (promise->timeout_) promise->timeout_->Kill();
    EndClaim(promise->claim_);
    if (!promise->outcome_.IsPending()) continue;
    promise->outcome_.Reject(
        std::make_exception_ptr(IoError(fmt::format("{} {}", MessageHub::MsgIdToString(promise->SendMsgId), why))));
  }
}

// On the I/O thread, where `self` may be copied but not used. What a connection delivered after the client had
// closed it, such as a sign-in's late answer and the role behind it, is dropped: it belongs to no session.
void MessageProcessor::OnPacketReceived(Ref<MessageProcessor> self, int link, ByteView packet) {
  auto received = ProtobufMessageExtension::ReadMessage(packet);
  if (!received.message) return;
  MainThreadSynchronizer::Dispatch(
      [self, link, received = std::move(received), length = static_cast<int>(packet.size())] {
        if (self && self->networkSolution_->IsCurrentLink(link)) {
          self->OnMessageReceived(received.msgId, received.message, length);
        }
      });
}

void MessageProcessor::OnMessageReceived(int16_t msgId, const IMessage& message, int length) {
  sentSinceLastWord_ = false;
  if (!IsLogOn()) return MessageDispatch(msgId, message);

  LogReceive(msgId, message, length);
  const auto start = Clock::Steady();
  MessageDispatch(msgId, message);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Steady() - start);
  if (took >= kSlowDispatch && !blockedLogMsgId_.contains(msgId)) {
    NetworkLogger::Log("yellow", "MsgTime", fmt::format("{} -> {}ms", MessageHub::MsgIdToString(msgId), took.count()));
  }
}

Ptr<MessagePromise> MessageProcessor::TakeSuperseded(const MessagePromise& newer) {
  const bool named = static_cast<bool>(newer.answers_);
  auto promise = pendingToResolve_.Find([&](const auto& entry) {
    return entry->ExpectedMsgId == newer.ExpectedMsgId &&
           (!named || !entry->answers_ || entry->SendMsgId == newer.SendMsgId);
  });
  if (promise) pendingToResolve_.Remove(promise);
  return promise;
}

void MessageProcessor::ProcessPromise(int16_t msgId, const IMessage& message) {
  // A request that names its reply is not answered by another request's reply or a push of the same id.
  const auto ownReply = [&](const ReplyMatch& answers) {
    bool answered = !answers;
    if (!answered && message) Guard("A reply's match", [&] { answered = answers(message); });
    return answered;
  };
  Ptr<MessagePromise> promise = pendingToResolve_.Find(
      [&](const auto& entry) { return entry->ExpectedMsgId == msgId && ownReply(entry->answers_); });
  if (promise) pendingToResolve_.Remove(promise);
  if (!promise) {
    // The dispatchers have had it; those who show what it answers are told that it came.
    const bool givenUp = givenUp_.Remove(msgId);
    const List<Ptr<LateWait>> resumed = TakeLateWaits(msgId, message, givenUp);
    if (givenUp || !resumed.empty()) {
      onLateReply_.Raise(msgId);
      ResumeLate(resumed, message);
    }
    return;
  }
  // Answered, whether or not the one who waited is still there to take it.
  EndClaim(promise->claim_);
  Guard("A resolve check", [&] {
    if (!message || !promise->CanResole()) return;
    if (promise->timeout_) promise->timeout_->Kill();
    promise->outcome_.Resolve(message);
  });
  UpdateWaitingState();
}

void MessageProcessor::MessageTimeout(const Ptr<MessagePromise>& promise, float seconds) {
  if (!promise->outcome_.IsPending()) return;
  const auto failure = std::make_exception_ptr(
      Timeout(Format("Send {0} Expect respond {1} timeout({2}s){3}", MessageHub::MsgIdToString(promise->SendMsgId),
                     MessageHub::MsgIdToString(promise->ExpectedMsgId), seconds, networkSolution_->ToString())));
  pendingToResolve_.Remove(promise);
  if (!blockedLogMsgId_.contains(promise->ExpectedMsgId)) {
    givenUp_.push_back(promise->ExpectedMsgId);
    if (givenUp_.Count() > kGivenUpKept) {
      const int16_t oldest = givenUp_[0];
      givenUp_.RemoveAt(0);
      if (!givenUp_.Contains(oldest)) EndLateWaits(oldest, "given up for good", 0);
    }
  }
  UpdateWaitingState();
  if (promise->claim_) engine::HeldWhileWaiting::RequestGaveUp(promise->claim_->Press());
  EndClaim(promise->claim_);
  Log::Warning(FailureText(failure));
  onMsgTimeout_.Raise(*promise);
  promise->outcome_.Reject(failure);
}

Task<IMessage> MessageProcessor::LateReply(int16_t expectedMsgId, int16_t sendMsgId, Callback<bool()> stillWanted,
                                           ReplyMatch answers) {
  const auto wait = New<LateWait>(LateWait{.msgId = expectedMsgId,
                                           .sendMsgId = sendMsgId,
                                           .stillWanted = std::move(stillWanted),
                                           .answers = std::move(answers),
                                           .outcome = TaskSource<IMessage>(this)});
  Task<IMessage> reply = wait->outcome.GetTask();
  // A reply left out of the waiting state is never kept as given up on, and none comes once the line has gone:
  // nothing will resume the flow.
  const bool lineStands = !checkNetState_ || checkNetState_();
  if (holdingOverTheLine_ && wait->answers) {
    // Its answer may come with the new session; the hold's end ends it otherwise.
    wait->overTheLine = true;
    lateWaits_.push_back(wait);
  } else if (givenUp_.Contains(expectedMsgId) && lineStands) {
    lateWaits_.push_back(wait);
    wait->bound = Timer::DelayAction(kLateWaitBound, {this, [this, wait] { EndLateWait(wait, "no late reply"); }})
                      ->SetName(std::string(LateWaitStr));
    // Those that name their reply outlive the list of ids given up on; the oldest beyond it end.
    if (std::cmp_greater(lateWaits_.size(), kGivenUpKept)) {
      const Ptr<LateWait> oldest = lateWaits_.front();
      lateWaits_.erase(lateWaits_.begin());
      Ended(oldest);
      oldest->outcome.Reject(std::make_exception_ptr(OperationOverride("given up for good")));
    }
  } else {
    wait->outcome.Reject(std::make_exception_ptr(OperationOverride("no late reply kept")));
  }
  return reply;
}

List<Ptr<LateWait>> MessageProcessor::TakeLateWaits(int16_t msgId, const IMessage& message, bool givenUp) {
  List<Ptr<LateWait>> taken;
  std::erase_if(lateWaits_, [&](const Ptr<LateWait>& wait) {
    if (wait->msgId != msgId) return false;
    bool answered = false;
    if (!wait->answers) {
      answered = givenUp;
    } else if (message) {
      Guard("A reply's match", [&] { answered = wait->answers(message); });
    }
    if (answered) taken.push_back(wait);
    return answered && Ended(wait);
  });
  return taken;
}

// After the dispatchers, as the flow would have been resumed by a reply in time; one whose window has gone ends.
void MessageProcessor::ResumeLate(const List<Ptr<LateWait>>& waits, const IMessage& message) {
  for (const Ptr<LateWait>& wait : waits) {
    Guard("A late reply's flow", [&] {
      if (message && (wait->stillWanted.OwnerLife() == Life{} || wait->stillWanted())) {
        wait->outcome.Resolve(message);
      } else {
        wait->outcome.Reject(std::make_exception_ptr(OperationOverride("its window has gone")));
      }
    });
  }
}

void MessageProcessor::EndLateWait(const Ptr<LateWait>& wait, std::string_view why) {
  if (std::erase(lateWaits_, wait) == 0) return;
  wait->outcome.Reject(std::make_exception_ptr(OperationOverride(std::string(why))));
}

void MessageProcessor::EndLateWaits(int16_t msgId, std::string_view why, int16_t sendMsgId) {
  List<Ptr<LateWait>> ended;
  std::erase_if(lateWaits_, [&](const Ptr<LateWait>& wait) {
    if (msgId != 0 && wait->msgId != msgId) return false;
    if (wait->answers && sendMsgId >= 0 && wait->sendMsgId != sendMsgId) return false;
    ended.push_back(wait);
    return Ended(wait);
  });
  for (const Ptr<LateWait>& wait : ended)
    wait->outcome.Reject(std::make_exception_ptr(OperationOverride(std::string(why))));
}

void MessageProcessor::Fail(const Ptr<MessagePromise>& promise, std::exception_ptr failure) {
  if (promise->timeout_) promise->timeout_->Kill();
  pendingToResolve_.Remove(promise);
  UpdateWaitingState();
  EndClaim(promise->claim_);
  promise->outcome_.Reject(std::move(failure));
}

void MessageProcessor::UpdateWaitingState() {
  const bool waiting = std::ranges::any_of(
      pendingToResolve_, [&](const auto& entry) { return !blockedLogMsgId_.contains(entry->ExpectedMsgId); });
  if (std::exchange(isWaiting_, waiting) != waiting) onWaitingState_.Raise(waiting);
}

void MessageProcessor::EndUnawaited(int16_t msgId, const IMessage& message) {
  if (unawaited_.empty()) return;
  if (msgId == SC_OperState::kMsgId) {
    if (const auto verdict = message.As<SC_OperState>()) {
      const auto refused =
          std::ranges::find_if(unawaited_, [&](const Unawaited& entry) { return entry.msgId == verdict->MsgId; });
      if (refused != unawaited_.end()) EndUnawaitedBefore(refused->sent + 1);
      if (unawaited_.empty()) return;
    }
  }
  // The answer to a request tells that the server is done with those sent before it; any other message is the
  // answer of the oldest one, or comes after it.
  const auto awaiting = pendingToResolve_.Find([&](const auto& entry) { return entry->ExpectedMsgId == msgId; });
  EndUnawaitedBefore(awaiting ? awaiting->sent_ : unawaited_.front().sent + 1);
}

void MessageProcessor::EndUnawaitedBefore(uint64_t sent) {
  List<Unawaited> ended;
  while (!unawaited_.empty() && unawaited_.front().sent < sent) {
    ended.push_back(std::move(unawaited_.front()));
    unawaited_.erase(unawaited_.begin());
  }
  for (Unawaited& entry : ended) {
    if (entry.timeout) entry.timeout->Kill();
    EndClaim(entry.claim);
  }
}

void MessageProcessor::LogSend(int16_t msgId, MessageView message, int size) const {
  NetworkFlowWatcher::OnTurnSend(msgId, size);
  if (blockedLogMsgId_.contains(msgId)) return;
  NetworkLogger::Log("green", "LogSend",
                     fmt::format("Send:{}({}) to {} {} bytes\n {}", MessageHub::MsgIdToString(msgId), msgId,
                                 networkSolution_->Tag, size, MessageHub::NetworkMsgToString(message)));
}

void MessageProcessor::LogSendFail(int16_t msgId) const {
  if (blockedLogMsgId_.contains(msgId)) return;
  Log::Warning("{} Send Failed! {}({})", networkSolution_->Tag, MessageHub::MsgIdToString(msgId), msgId);
}

void MessageProcessor::LogReceive(int16_t msgId, MessageView message, int length) const {
  NetworkFlowWatcher::OnTurnRecv(msgId, length);
  if (blockedLogMsgId_.contains(msgId)) return;
  NetworkLogger::Log(
      "green", "LogReceive",
      fmt::format("from {} received:{}({}) {} bytes\n {}", networkSolution_->Tag, MessageHub::MsgIdToString(msgId),
                  msgId, length, MessageHub::NetworkMsgToString(message)));
}

}  // namespace game
