#include <functional>
#include <thread>

#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/tasks/PressContext.h"
#include "network/SendMessageExtension.h"
#include "network/connection/NetworkFlowWatcher.h"
#include "network/transport/IPersistentSolution.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Language.h"
#include "protocol/app/Session.h"
#include "protocol/events/Lottery.h"
#include "protocol/wire/WireFormat.h"
#include "protocol/worldmap/Teams.h"
#include "support/NetworkTest.h"

namespace game {
namespace {

// Carries bare packets and never leaves the process.
struct RecordingTransport : INetworkSolution {
  Bytes CreateRawPacket(int&, int packageLength) const override { return Bytes(packageLength); }
  bool Send(Bytes frame) override {
    sent.push_back(std::move(frame));
    return true;
  }
  std::string ToString() const override { return "wire"; }
  int ReceivingLink() const override { return link; }
  bool IsCurrentLink(int asked) const override { return asked == link; }

  std::vector<Bytes> sent;
  int link = 0;  // A new one for each connection.
};

class MessageProcessorTest : public test::NetworkTest {
 protected:
  MessageProcessorTest() {
    processor_->AddCheckNetState({kNoOwner, [this] { return verified_; }});
    processor_->AddWaitingCallback({kNoOwner, [this](bool on) { story_ += on ? "mask " : "unmask "; }});
    processor_->AddTimeoutCallback({kNoOwner, [this] { story_ += "tip "; }});
  }

  void Receive(const Bytes& packet) { transport_->OnPacketDataReceived[0](packet); }
  void ReceiveReply() { Receive({0x03, 0xF1, 0x10, 1}); }

  Task<> Request(bool continueWhenException = true, Callback<bool()> check = {}) {
    const auto reply =
        co_await processor_->Send(CS_ShareGame{}).WithAwaiter<SC_OperState>(continueWhenException, check);
    story_ += reply.IsSuccess() ? fmt::format("state{} ", reply.Result->State) : "[" + reply.ToString() + "] ";
  }

  // A claim whose reply is the SC_OperState for its own request.
  // An SC_OperState of success for the request of that id, as it comes on the wire.
  static Bytes AnswerTo(int16_t request) {
    Bytes packet{0x03, 0xF1, 0x08};
    for (auto value = static_cast<uint32_t>(request);; value >>= 7) {
      if (value < 0x80) {
        packet.push_back(static_cast<uint8_t>(value));
        break;
      }
      packet.push_back(static_cast<uint8_t>((value & 0x7F) | 0x80));
    }
    packet.insert(packet.end(), {0x10, 1});
    return packet;
  }

  Task<> Claim() {
    ReplyMatch answers{kNoOwner, [](const IMessage& message) {
                         const auto state = message.As<SC_OperState>();
                         return state && state->MsgId == CS_ShareGame::kMsgId;
                       }};
    const auto reply =
        co_await processor_->Send(CS_ShareGame{}).WithAwaiter<SC_OperState>(false, {}, std::move(answers));
    story_ += reply.IsSuccess() ? fmt::format("claimed{} ", reply.Result->State) : "[failed] ";
  }

  // An operation, as SendOperation sends it, that says how its caller went on.
  Task<> Operate(std::string name, bool another = false) {
    MessageProcessor& sent = another ? processor_->Send(CS_TeamInfo{}) : processor_->Send(CS_ShareGame{});
    const bool done = co_await OperationSucceeded(sent);
    outcomes_ += name + (done ? ":done " : ":refused ");
  }

  // A save and the step that waits on its verdict.
  Task<> SaveThenMarch() {
    const auto saved = co_await processor_->Send(CS_ShareGame{}).WithAwaiter<SC_OperState>(true);
    if (!saved.IsSuccess()) {
      story_ += "not marched ";
      co_return;
    }
    processor_->Send(CS_TeamInfo{});
    story_ += "marched ";
  }

  // Asks once more when its request fails.
  Task<> RequestAgainOnFailure() {
    const auto reply = co_await processor_->Send(CS_ShareGame{}).WithAwaiter<SC_OperState>(true);
    story_ += reply.IsSuccess() ? fmt::format("state{} ", reply.Result->State) : "[" + reply.ToString() + "] ";
    if (!reply.IsSuccess()) co_await Request();
  }

  // A draw of the wheel, whose reply answers nothing else, and a team's read, whose reply is also pushed; each keeps a
  // busy state of its press across its wait.
  Task<> Spin() {
    const engine::HeldWhileWaiting busy({[this] { story_ += "free "; }});
    const auto reply = co_await processor_->Send(CS_DialDraw{.Type = 1}).WithAwaiter<SC_DialDraw>(true);
    story_ += reply.IsSuccess() ? fmt::format("won{} ", reply.Result->Idx.at(0)->Idx) : "[failed] ";
  }
  // The same draw where the press keeps nothing up across its wait.
  Task<> SpinKeepingNothing() {
    const auto reply = co_await processor_->Send(CS_DialDraw{.Type = 1}).WithAwaiter<SC_DialDraw>(true);
    story_ += reply.IsSuccess() ? fmt::format("won{} ", reply.Result->Idx.at(0)->Idx) : "[failed] ";
  }
  Task<> AskTeams() {
    const engine::HeldWhileWaiting busy({[this] { story_ += "free "; }});
    const auto reply = co_await processor_->Send(CS_TeamInfo{}).WithAwaiter<SC_TeamInfo>(true);
    story_ += reply.IsSuccess() ? "team " : "[failed] ";
  }
  // Starts the flow as a press of a button would: what it sets going is that press's.
  Task<> Pressed(const std::function<Task<>()>& flow) {
    const engine::PressScope press({.control = pressed_, .press = ++presses_});
    return flow();
  }

  std::string TakeStory() { return std::exchange(story_, {}); }
  std::string TakeOutcomes() { return std::exchange(outcomes_, {}); }

  bool verified_ = true;
  Ref<Button> pressed_ = Node::Create("draw")->Add<Button>();
  uint64_t presses_ = 1000;
  std::string story_;
  std::string outcomes_;
  Ptr<RecordingTransport> transport_ = New<RecordingTransport>();
  Ptr<MessageProcessor> processor_ = New<MessageProcessor>(transport_, New<MessageDispatcher>());
};

constexpr const char* kTimedOut = "[Timeout: Send CS_ShareGame Expect respond SC_OperState timeout(5s)wire] ";

TEST_F(MessageProcessorTest, AReplyReachesHandlersThenTheCallerEvenIfOneFails) {
  processor_->SharedMsgDispatcher->On<SC_OperState>(kNoOwner, [this] { story_ += "shared "; });
  processor_->PrivateMsgDispatcher.On<SC_OperState>(kNoOwner, [this] {
    story_ += "manager ";
    throw StateError("broken handler");
  });
  ExpectError("broken handler");
  Request();
  EXPECT_EQ(transport_->sent, (std::vector<Bytes>{{0x04, 0x02}}));
  ReceiveReply();
  Advance(6s);
  EXPECT_EQ(story_, "mask manager shared state1 unmask ");
}

TEST_F(MessageProcessorTest, AFailedRequestResumesWithItsReason) {
  Request();
  Time::SetScale(0);
  Advance(10s);
  EXPECT_EQ(TakeStory(), "mask ");
  Time::SetScale(1);
  Advance(5.2s);
  ReceiveReply();
  EXPECT_EQ(TakeStory(), std::string("unmask tip ") + kTimedOut);

  Request();
  Request();
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "mask [OperationOverride: ] state1 unmask ");

  verified_ = false;
  Request();
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask [Error: CS_ShareGame send failed!] ");
  EXPECT_EQ(transport_->sent.size(), 3u);
}

// A reply that comes after its wait gave up still reaches the handlers, and those who show what it answers are told,
// once; a reply that nobody asked for tells nobody. A request that cannot go out says so, and sends nothing.
TEST_F(MessageProcessorTest, ALateReplyIsHandledAndToldOnceAndAnUnsentRequestSaysSo) {
  processor_->SharedMsgDispatcher->On<SC_OperState>(kNoOwner, [this] { story_ += "shared "; });
  processor_->AddLateReplyCallback({kNoOwner, [this](int16_t id) { story_ += fmt::format("late{} ", id); }});
  processor_->AddSendFailedCallback({kNoOwner, [this](int16_t id) { story_ += fmt::format("unsent{} ", id); }});
  Request();
  Advance(6s);
  EXPECT_EQ(TakeStory(), std::string("mask unmask tip ") + kTimedOut);
  ReceiveReply();
  EXPECT_EQ(TakeStory(), fmt::format("shared late{} ", SC_OperState::kMsgId));
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "shared ");

  // A newer request takes the reply as its own: it is no late one.
  Request();
  Advance(6s);
  TakeStory();
  Request();
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "mask shared state1 unmask ");

  verified_ = false;
  const size_t sent = transport_->sent.size();
  Request();
  EXPECT_EQ(TakeStory(), fmt::format("unsent{} mask unmask [Error: CS_ShareGame send failed!] ", CS_ShareGame::kMsgId));
  EXPECT_EQ(transport_->sent.size(), sent);
}

// A flow that a failure ends does nothing at its time-out and is carried on by its reply when it comes late, after the
// handlers, once; it ends without resuming when its window has gone, a newer request takes the reply, or the line ends.
TEST_F(MessageProcessorTest, AFlowThatAFailureEndsIsCarriedOnByItsLateReply) {
  processor_->SharedMsgDispatcher->On<SC_OperState>(kNoOwner, [this] { story_ += "shared "; });
  processor_->AddLateReplyCallback({kNoOwner, [this](int16_t) { story_ += "late "; }});
  const int flows = engine::detail::Flow::Count();
  Task<> late = Request(false);
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  EXPECT_FALSE(late.IsDone());
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "shared late state1 ");
  EXPECT_TRUE(late.IsDone());
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "shared ");

  struct Case {
    const char* name;
    std::function<void()> after;
    std::string story;
  };
  auto window = New<Object>();
  const Case cases[] = {
      {"its window gone",
       [&] {
         window = nullptr;
         ReceiveReply();
       },
       "shared late "},
      {"a newer request",
       [&] {
         Request();
         ReceiveReply();
       },
       "mask shared state1 unmask "},
      {"the line ended",
       [&] {
         processor_->AbandonPending("lost");
         ReceiveReply();
       },
       "shared "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = New<Object>();
    Task<> flow = Request(false, WhileAlive(window));
    Advance(6s);
    TakeStory();
    c.after();
    EXPECT_EQ(TakeStory(), c.story);
    EXPECT_TRUE(flow.IsAbandoned());
  }
  EXPECT_EQ(engine::detail::Flow::Count(), flows);
}

// A request that names its reply among those of its id is carried on late by that reply alone: another request's
// answer or a push of the same id, and a newer request of another kind, leave it waiting; a newer one of its kind ends
// it.
TEST_F(MessageProcessorTest, ALateFlowThatNamesItsReplyIsCarriedOnOnlyByIt) {
  processor_->SharedMsgDispatcher->On<SC_OperState>(kNoOwner, [this] { story_ += "shared "; });
  Task<> late = Claim();
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  Receive(AnswerTo(CS_GetRandomName::kMsgId));
  EXPECT_EQ(TakeStory(), "shared ");
  processor_->Send(CS_GetRandomName{}).WithAwaiter<SC_OperState>();
  Receive(AnswerTo(CS_GetRandomName::kMsgId));
  EXPECT_EQ(TakeStory(), "mask shared unmask ");
  EXPECT_FALSE(late.IsDone());
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "shared claimed1 ");
  EXPECT_TRUE(late.IsDone());
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "shared ");

  Task<> ended = Claim();
  Advance(6s);
  TakeStory();
  Task<> again = Claim();
  EXPECT_TRUE(ended.IsAbandoned());
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "mask shared claimed1 unmask ");
}

// A flow that waits past its time-out for a reply that never comes (a request refused by silence, or answered with
// another message than the one awaited) ends at the late wait's bound, so that nothing waits on it for ever; a reply
// after that still reaches the handlers.
TEST_F(MessageProcessorTest, AWaitPastItsTimeOutEndsAtItsBoundWhenNoReplyComes) {
  processor_->SharedMsgDispatcher->On<SC_OperState>(kNoOwner, [this] { story_ += "shared "; });
  MessageProcessor& sent = processor_->Send(CS_ShareGame{});
  const auto operation = sent.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(sent));
  Advance(19s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  EXPECT_FALSE(operation.IsDone()) << "its answer may still come late";
  Advance(2s);
  ASSERT_TRUE(operation.IsDone()) << "still waiting past its time-out and the bound";
  EXPECT_FALSE(operation.Result().IsSuccess());
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "shared ");

  Task<> ended = Request(false);
  Advance(19s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  EXPECT_FALSE(ended.IsDone());
  Advance(2s);
  EXPECT_TRUE(ended.IsAbandoned());
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "shared ");
}

// A request that names its reply may have been done when the line went, its answer lost with it: its flow is held over
// the line, given up on or not and past the late bound, until the new session has read again what is open. A reply
// that the re-read brings and that answers it carries it on; otherwise it ends, once the re-read is answered, as the
// line's (LineTookIt), never as a refusal. A late wait that names no reply ends with the line, as before.
TEST_F(MessageProcessorTest, ARequestThatNamesItsReplyIsHeldOverALostLineUntilTheReadAgainIsAnswered) {
  struct Case {
    const char* name;
    test::Seconds sentBefore, down;
    bool reReadBringsIt;
  };
  const Case cases[] = {
      {"given up before the line went, answered by the re-read", 7s, 30s, true},
      {"given up before the line went, not answered", 7s, 30s, false},
      {"given up while the line was down, answered", 1s, 30s, true},
      {"still in time when the session came back, not answered", 1s, 2s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verified_ = true;
    MessageProcessor& sent = processor_->Send(CS_ShareGame{});
    const auto operation = sent.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(sent));
    Task<MessageAwaitRequest<SC_OperState>> unnamed;
    Advance(c.sentBefore);
    // A wait of another kind, which a failure ends, and which the line ends.
    if (c.sentBefore > 5s) unnamed = processor_->Send(CS_GetRandomName{}).WithAwaiter<SC_OperState>(false);
    verified_ = false;
    processor_->HoldOverTheLine("the line went");
    Advance(c.down);
    EXPECT_FALSE(operation.IsDone()) << "ended while the line was down";
    if (c.sentBefore > 5s) EXPECT_TRUE(unnamed.IsAbandoned()) << "a wait that names no reply outlived the line";

    verified_ = true;
    MessageProcessor& asked = processor_->Send(CS_GetRandomName{});
    const auto reRead = asked.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(asked));
    processor_->EndHeldOnceReadAgain();
    EXPECT_FALSE(operation.IsDone()) << "ended before the re-read was answered";
    if (c.reReadBringsIt) Receive(AnswerTo(CS_ShareGame::kMsgId));
    Receive(AnswerTo(CS_GetRandomName::kMsgId));
    ASSERT_TRUE(reRead.IsDone());
    ASSERT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Result().IsSuccess(), c.reReadBringsIt) << operation.Result().ToString();
    EXPECT_EQ(operation.Result().LineTookIt(), !c.reReadBringsIt) << operation.Result().ToString();
    TakeStory();
  }
}

// An operation whose answer the lost line took is told as that, once for all that the line took, and its caller's flow
// ends there: it runs neither the branch of a refusal (whose tip would send the player to pay again for what may be
// done) nor that of a success. A refusal and a success carry the caller on as they are.
TEST_F(MessageProcessorTest, AnOperationThatTheLostLineTookIsToldAsThatAndNeverAsARefusal) {
  int told = 0;
  LineTookItTeller() = {pressed_, [&told](TextId text) {
                          EXPECT_EQ(text, kLineTookTheAnswer);
                          ++told;
                        }};
  Operate("refused");
  Advance(1s);
  EXPECT_EQ(TakeOutcomes(), "");
  // An SC_OperState for this request's id, with a state other than success.
  Bytes refusal = AnswerTo(CS_ShareGame::kMsgId);
  refusal.back() = 2;
  Receive(refusal);
  EXPECT_EQ(TakeOutcomes(), "refused:refused ");
  Operate("done");
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeOutcomes(), "done:done ");
  EXPECT_EQ(told, 0);

  // Two that one lost line took, and one of another line later: each caller stops, the player is told once a line.
  for (int line = 0; line < 2; ++line) {
    Operate("taken");
    if (line == 0) Operate("taken too", true);
    processor_->HoldOverTheLine("the line went");
    Advance(30s);
    MessageProcessor& asked = processor_->Send(CS_GetRandomName{});
    const auto reRead = asked.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(asked));
    processor_->EndHeldOnceReadAgain();
    Receive(AnswerTo(CS_GetRandomName::kMsgId));
    ASSERT_TRUE(reRead.IsDone());
    Advance(1s);
    EXPECT_EQ(TakeOutcomes(), "") << "a caller went on as refused or as done";
    EXPECT_EQ(told, line + 1);
    Advance(30s);
  }
  LineTookItTeller() = {};
}

// A reply named after its request, which the server sends for nothing else, is that request's own: a flow that a press
// set going and that awaits it is told of the time-out (the tip, and what it keeps up across the wait lets go), but is
// carried on by the reply when it comes late, once. A reply that the server also sends unasked, one named after
// another request, or one that no press asked for, carries nothing on late.
TEST_F(MessageProcessorTest, AReplyOnlyEverSentAsItsRequestsAnswerCarriesAPressedFlowOnLate) {
  EXPECT_TRUE(MessageProcessor::IsItsOwnReply(CS_DialDraw::kMsgId, SC_DialDraw::kMsgId));
  EXPECT_FALSE(MessageProcessor::IsItsOwnReply(SC_DialDraw::kMsgId, CS_DialDraw::kMsgId));
  EXPECT_FALSE(MessageProcessor::IsItsOwnReply(CS_DialPanel::kMsgId, SC_DialDraw::kMsgId));
  EXPECT_FALSE(MessageProcessor::IsItsOwnReply(CS_ShareGame::kMsgId, SC_OperState::kMsgId));
  EXPECT_FALSE(MessageProcessor::IsItsOwnReply(CS_TeamInfo::kMsgId, SC_TeamInfo::kMsgId)) << "pushed as teams change";

  // The wire form of a message, as the server would send it.
  const auto onTheWire = [](MessageView message) {
    const auto wire = New<RecordingTransport>();
    MessageProcessor(wire, nullptr).Send(message, false);
    return wire->sent.back();
  };
  const Bytes draw = onTheWire(SC_DialDraw{.Idx = {New<DialAward>(DialAward{.Idx = 3, .ItemNum = 5})}});
  const Bytes team = onTheWire(SC_TeamInfo{});
  Task<> drawn = Pressed([this] { return Spin(); });
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip free ");
  EXPECT_FALSE(drawn.IsDone()) << "still carried on by its answer";
  Receive(draw);
  EXPECT_EQ(TakeStory(), "won3 ") << "what the flow kept up does not come back, nor go twice";
  Receive(draw);
  EXPECT_EQ(TakeStory(), "") << "once";

  // Given up on for good: the line's loss, or the late wait's bound.
  Task<> lost = Pressed([this] { return Spin(); });
  Advance(6s);
  TakeStory();
  processor_->EndLateReplies("lost");
  EXPECT_EQ(TakeStory(), "[failed] ");
  Task<> unanswered = Pressed([this] { return Spin(); });
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip free ");
  Advance(16s);
  EXPECT_EQ(TakeStory(), "[failed] ");
  Receive(draw);
  EXPECT_EQ(TakeStory(), "");

  // A press keeping nothing up across its wait is carried on by its late answer all the same.
  Task<> bare = Pressed([this] { return SpinKeepingNothing(); });
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  EXPECT_FALSE(bare.IsDone());
  Receive(draw);
  EXPECT_EQ(TakeStory(), "won3 ");

  Task<> pushed = Pressed([this] { return AskTeams(); });
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip free [failed] ") << "ends at its time-out, as a push may come meanwhile";
  Receive(team);
  EXPECT_EQ(TakeStory(), "");

  // A draw that no press asked for ends at its time-out; what it keeps up stands until it ends.
  Task<> read = Spin();
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip [failed] ");
  Receive(draw);
  EXPECT_EQ(TakeStory(), "");
}

// A pressed flow of two steps, whose second waits on the first's SC_OperState: that verdict names its request, so it
// carries the flow on when it comes past the time-out, and a verdict on another request does not. The same flow that
// no press started ends at its time-out, as before.
TEST_F(MessageProcessorTest, AnOperationsLateVerdictCarriesOnThePressedFlowThatWaitsOnIt) {
  const auto saveThenMarch = [this] { return SaveThenMarch(); };
  Task<> pressed = Pressed(saveThenMarch);
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip ");
  EXPECT_FALSE(pressed.IsDone());
  Receive(AnswerTo(CS_GetRandomName::kMsgId));
  EXPECT_EQ(TakeStory(), "") << "a verdict on another request";
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "marched ");
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  EXPECT_EQ(TakeStory(), "") << "once";

  // No verdict by the late wait's bound: the flow hears of it, and says the rest was not done.
  Task<> unanswered = Pressed(saveThenMarch);
  Advance(6s);
  TakeStory();
  Advance(16s);
  EXPECT_EQ(TakeStory(), "not marched ");

  Task<> unpressed = SaveThenMarch();
  Advance(6s);
  EXPECT_EQ(TakeStory(), "mask unmask tip not marched ");
}

// Requests that name their replies wait side by side: each is answered by its own, in whatever order they come, and
// only a newer one of the same kind supersedes one.
TEST_F(MessageProcessorTest, RequestsThatNameTheirRepliesWaitSideBySide) {
  const auto named = [this](auto request) {
    MessageProcessor& sent = processor_->Send(request);
    return sent.WithAwaiter<SC_OperState>(true, {}, AnswersLastSent(sent));
  };
  const auto share = named(CS_ShareGame{});
  const auto name = named(CS_GetRandomName{});
  Receive(AnswerTo(CS_GetRandomName::kMsgId));
  ASSERT_TRUE(name.IsDone());
  EXPECT_TRUE(name.Result().IsSuccess());
  EXPECT_FALSE(share.IsDone());
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  ASSERT_TRUE(share.IsDone());
  EXPECT_TRUE(share.Result().IsSuccess());

  const auto first = named(CS_ShareGame{});
  const auto second = named(CS_ShareGame{});
  ASSERT_TRUE(first.IsDone());
  EXPECT_FALSE(first.Result().IsSuccess()) << "superseded by its own kind";
  Receive(AnswerTo(CS_ShareGame::kMsgId));
  ASSERT_TRUE(second.IsDone());
  EXPECT_TRUE(second.Result().IsSuccess());
}

// The newer request is waiting before the older one's caller hears that it was superseded, so a caller that asks
// again at once supersedes the newer one in turn: one request per reply id waits, and the reply answers it.
TEST_F(MessageProcessorTest, ASupersededCallerThatAsksAgainAtOnceIsTheOneAnswered) {
  RequestAgainOnFailure();
  Request();
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "mask [OperationOverride: ] [OperationOverride: ] state1 unmask ");
  Advance(6s);
  EXPECT_EQ(TakeStory(), "");
}

// A reply that a connection had delivered before the client closed it, and that waited for the next frame, is dropped
// with the connection; what arrives over the next connection is dispatched.
TEST_F(MessageProcessorTest, WhatAClosedConnectionDeliveredIsDropped) {
  processor_->PrivateMsgDispatcher.On<SC_OperState>(kNoOwner, [this] { story_ += "manager "; });
  const auto fromTheWire = [this] { std::thread([this] { ReceiveReply(); }).join(); };
  Request();
  fromTheWire();
  ++transport_->link;
  FrameLoop::RunPosted();
  EXPECT_EQ(TakeStory(), "mask ");
  fromTheWire();
  FrameLoop::RunPosted();
  EXPECT_EQ(TakeStory(), "manager state1 unmask ");
}

TEST_F(MessageProcessorTest, AbandonedRequestsEndAtOnceWhileTimeStandsStill) {
  Request();
  processor_->Send(CS_Ping{}).WithAwaiter<SC_Ping>();
  Time::SetScale(0);
  Advance(10s);
  processor_->AbandonPending("given up");
  EXPECT_EQ(TakeStory(), "mask unmask [Error: CS_ShareGame given up] ");
  Time::SetScale(1);
  Advance(10s);
  ReceiveReply();
  Request();
  ReceiveReply();
  EXPECT_EQ(TakeStory(), "mask state1 unmask ");
}

// A request sent while a button's press is handled holds the button until it ends: an awaited one with its wait; one
// that nothing awaits with the server's next message that answers no earlier request, with a refusal of its id, with
// the loss of the line or with its time-out.
TEST_F(MessageProcessorTest, ARequestHoldsThePressThatSentItUntilItEnds) {
  const Ref<Button> button = Node::Create("buy")->Add<Button>();
  uint64_t presses = 0;
  const auto send = [&](auto request) {
    const PressScope press({.control = button, .press = ++presses});
    processor_->Send(request);
  };
  const auto held = [&] { return PressHold::Holds(*button); };
  const auto settled = [&] {
    Advance(1s);
    return !held();
  };
  const Bytes ping{0x04, 0x4D}, refusal{0x03, 0xF1, 0x08, 0x82, 0x08};

  {
    const PressScope press({.control = button, .press = ++presses});
    Request();
  }
  EXPECT_TRUE(held());
  ReceiveReply();
  EXPECT_TRUE(held()) << "a moment after the answer";
  EXPECT_TRUE(settled());

  send(CS_ShareGame{});
  ASSERT_TRUE(held());
  Receive(ping);
  EXPECT_TRUE(settled()) << "the next message answers it";

  send(CS_ShareGame{});
  Receive(refusal);
  EXPECT_TRUE(settled()) << "refused";

  // The answer to a request sent before it is not its answer.
  Request();
  send(CS_Ping{});
  ReceiveReply();
  Advance(1s);
  EXPECT_TRUE(held());
  Receive(ping);
  EXPECT_TRUE(settled());

  send(CS_ShareGame{});
  Advance(4s);
  EXPECT_TRUE(held());
  Advance(1.5s);
  EXPECT_TRUE(settled()) << "timed out";

  send(CS_ShareGame{});
  processor_->AbandonPending("given up");
  EXPECT_TRUE(settled()) << "the line lost";

  // What a lost line kept from going holds nothing, and counts as the press's request all the same.
  verified_ = false;
  const uint64_t before = button->claimsMade;
  {
    const PressScope press({.control = button, .press = ++presses});
    processor_->Send(CS_ShareGame{}, true);
  }
  EXPECT_FALSE(processor_->LastSendState);
  EXPECT_FALSE(held());
  EXPECT_EQ(button->claimsMade, before + 1);
  verified_ = true;

  // Outside a press nothing is held, and nothing broke the rule meanwhile.
  processor_->Send(CS_ShareGame{});
  EXPECT_FALSE(held());
  EXPECT_EQ(PressHold::TakeBreaches(), std::vector<std::string>{});
}

TEST_F(MessageProcessorTest, TheOverrideTableDecidesWhetherAFailureResumes) {
  verified_ = false;
  const int flows = engine::detail::Flow::Count();
  EXPECT_TRUE(Request(false).IsAbandoned());
  EXPECT_EQ(engine::detail::Flow::Count(), flows);

  ExpectError("Load msg await exception override info failed -> 1026:1009=TRUE,1100:1101=false,oops,1:2=true");
  processor_->LoadMsgAwaitExceptionOverride("1026:1009=TRUE,1100:1101=false,oops,1:2=true");
  EXPECT_TRUE(Request(false).IsDone());
  EXPECT_TRUE(processor_->Send(CS_Ping{}).WithAwaiter<SC_Ping>(true).IsAbandoned());
}

TEST_F(MessageProcessorTest, ADestroyedWindowTimesOutWithoutHarmingANewerRequest) {
  auto window = New<Object>();
  Request(true, WhileAlive(window));
  window = nullptr;
  ReceiveReply();
  Advance(3s);
  Request();
  Advance(3s);
  ReceiveReply();
  EXPECT_EQ(story_, std::string("mask unmask mask tip ") + kTimedOut + "state1 unmask ");
}

TEST_F(MessageProcessorTest, IdsOutsideTheTableGoToThePatchModuleOrNowhere) {
  MessageHub::Init();
  EXPECT_FALSE(processor_->Send(LanguageInfo{}).LastSendState);
  EXPECT_TRUE(transport_->sent.empty());

  const auto request = processor_->Send(22001, LanguageInfo{}).WithAwaiter(22002);
  const Bytes reply = {0x55, 0xF2, 8, 7};
  Receive(reply);
  EXPECT_EQ(Logged("CreateMessage unknown msgId:22002"), 1);
  EXPECT_TRUE(request.IsPending());

  MessageHub::HotFixCreateMessage = [](int16_t) { return New<LanguageInfo>(); };
  MessageProcessor::OnHotFixMessageReceived() = {kNoOwner, [this] { story_ += "patch "; }};
  Receive(reply);
  EXPECT_EQ(request.Result().Result.As<LanguageInfo>()->Id, 7);
  EXPECT_EQ(story_, "mask patch unmask ");
}

// The transport closes the connection when its packet handler fails.
TEST_F(MessageProcessorTest, AMalformedBodyFailsInThePacketHandler) {
  const auto request = processor_->Send(CS_ShareGame{}).WithAwaiter<SC_OperState>();
  EXPECT_THROW(Receive({0x03, 0xF1, 0x10}), InvalidProtocolBufferException);
  Frame();
  EXPECT_TRUE(request.IsPending());
}

TEST_F(MessageProcessorTest, BlockedIdsAndSecretsStayOutOfTheLog) {
  NetworkLogger::NeedToLog() = [] { return true; };
  // One misspelt name and the list blocks none, the well-spelt names included.
  ExpectError("SetMessageBlocked Error :: CsPing, scping");
  processor_->SetMessageBlocked({"CsPing", "scping"});
  processor_->Send(CS_Ping{});
  const int pingsLogged = Logged("CS_Ping");
  EXPECT_GE(pingsLogged, 1);
  processor_->SetMessageBlocked({"CsPing", "ScPing"});
  processor_->Send(CS_Ping{}).WithAwaiter<SC_Ping>();
  processor_->Send(CS_Login{.Token = "hush", .ClientSecret = "hush"});
  ReceiveReply();
  EXPECT_EQ(story_, "");
  EXPECT_EQ(Logged("Send:CS_Login(1001)"), 1);
  EXPECT_EQ(Logged("received:SC_OperState(1009) 4 bytes\n <SC_OperState>{MsgId:0, State:1, }"), 1);
  EXPECT_EQ(Logged("hush"), 0);
  EXPECT_EQ(Logged("CS_Ping"), pingsLogged);
}

TEST_F(MessageProcessorTest, TheFlowWatcherMetersEachHalfSecond) {
  NetworkFlowWatcher::OnTurnSend(1, 999);
  NetworkFlowWatcher::Init();
  for (int i = 0; i < 21; ++i) NetworkFlowWatcher::OnTurnSend(7, 100);
  NetworkFlowWatcher::OnTurnSend(8, 900);
  const FlowWathResult& result = NetworkFlowWatcher::Instance()->CurFlowWatchResult;
  Advance(0.7s);
  EXPECT_THAT(result.ToString(), testing::StartsWith("↑ 5.9 KB"));
  EXPECT_EQ(Logged("id:7count: 21"), 1);
  // The console shows the result every frame, and every showing warns again.
  result.ToString();
  EXPECT_EQ(Logged("id:7count: 21"), 2);
  Advance(0.5s);
  EXPECT_EQ(result.MostFrequentMsgId, -1);
  EXPECT_EQ(result.TotalSend, 3000);

  // The totals since the start pass what 32 bits hold and stay right.
  for (int turn = 0; turn < 3; ++turn) {
    NetworkFlowWatcher::OnTurnSend(9, 1'000'000'000);
    Advance(0.5s);
  }
  EXPECT_EQ(result.TotalSend, 3'000'003'000);
}

}  // namespace
}  // namespace game
