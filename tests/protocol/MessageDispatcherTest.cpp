/*
 * Checks which handlers a MessageDispatcher calls, in what order and with what argument. Handlers
 * of a Listener append a letter or the message text to a shared string, Raise clears that string
 * and sends one message, and the tests compare the result. They also cover changes made during a
 * call, failures, and adding or removing whole dispatchers.
 */
#include "protocol/MessageDispatcher.h"

#include <gtest/gtest.h>

#include "FullEncoding.h"
#include "protocol/MessageHub.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"

namespace proto {
namespace {

using engine::kNoOwner;
using engine::New;
using engine::Ptr;

struct Listener : engine::Object {
  explicit Listener(std::string& log) : calls(log) {}

  // Takes a pointer, so it is also called, with null, when the message has another class.
  void Keep(Ptr<SC_Tips> tips) { calls += tips ? "k" : "-"; }
  void Read(const SC_Tips& tips) { calls += tips.TipsContent; }
  void Notice() { calls += "n"; }

  std::string& calls;
};

class MessageDispatcherTest : public testing::Test {
 protected:
  // If a handler throws, nothing is returned, and the tests read calls_ instead.
  std::string Raise(const IMessage& message = New<SC_Tips>(SC_Tips{.TipsContent = "r"})) {
    calls_.clear();
    dispatcher_.Invoke(SC_Tips::kMsgId, message);
    return calls_;
  }

  // Declared before listener_, which keeps a reference to it.
  std::string calls_;
  Ptr<Listener> listener_ = New<Listener>(calls_);
  MessageDispatcher dispatcher_;
};

TEST_F(MessageDispatcherTest, CallsInOrderAndRemovesTheLastEqualHandler) {
  dispatcher_.On<SC_Tips>(listener_, &Listener::Keep);
  dispatcher_.On<SC_Tips>(listener_, &Listener::Read);
  dispatcher_.On<SC_Tips>(listener_, &Listener::Keep);
  dispatcher_.On<SC_Tips>(listener_, &Listener::Notice);
  EXPECT_EQ(Raise(), "krkn");
  dispatcher_.Off<SC_Tips>(listener_, &Listener::Keep);
  EXPECT_EQ(Raise(), "krn");
  // Drops the last reference to the listener: the dispatcher does not keep it alive, and its
  // handlers fall silent.
  listener_ = nullptr;
  EXPECT_EQ(Raise(), "");
}

TEST_F(MessageDispatcherTest, HandlesMessagesWithoutTheRightClass) {
  dispatcher_.On<SC_Tips>(listener_, &Listener::Keep);
  dispatcher_.On<SC_Tips>(listener_, &Listener::Read);
  // Keep gets null, while Read, which needs a real object, is skipped.
  EXPECT_EQ(Raise(New<SC_Ping>()), "-");
  EXPECT_EQ(Raise(nullptr), "-");
  dispatcher_.Off<SC_Tips>(listener_, &Listener::Read);
  dispatcher_.On(MsgIdEnum::ScLogout, {listener_, &Listener::Notice});
  // calls_ is not cleared here, so the "-" is left from the last Raise and the three ids add just
  // one "n".
  for (const int16_t id : {1004, 1003, 22002}) dispatcher_.Invoke(id, nullptr);
  EXPECT_EQ(calls_, "-n");
  EXPECT_THROW(dispatcher_.On<CS_Ping>(listener_, &Listener::Notice), engine::ArgumentError);
}

// The famous-city war has no screen; its frames must still pass.
TEST_F(MessageDispatcherTest, PassesMessagesThatNobodyHandles) {
  MessageHub::Init();
  int pushes = 0;
  for (int16_t id = 14200; id <= 14216; ++id) {
    const auto entry = MessageHub::Find(id);
    if (!entry || !entry->fromServer) continue;
    const IMessage message = MessageHub::CreateMessage(id);
    message.MergeFrom(FullEncoding(message.Type()));
    EXPECT_NO_THROW(dispatcher_.Invoke(id, message)) << message.Type().name;
    ++pushes;
  }
  // Guards against a loop that skips all ids and so proves nothing.
  EXPECT_EQ(pushes, 10);
}

TEST_F(MessageDispatcherTest, ChangesCountFromTheNextMessageAndAFailureEndsOnlyThisOne) {
  bool fail = false;
  dispatcher_.On<SC_Tips>(kNoOwner, [&] {
    if (fail) throw engine::StateError("broken");
    dispatcher_.Off<SC_Tips>(listener_, &Listener::Keep);
    dispatcher_.On<SC_Tips>(listener_, &Listener::Notice);
  });
  dispatcher_.On<SC_Tips>(listener_, &Listener::Keep);
  // Keep still runs although the first handler has just removed it, and the new Notice waits for
  // the next message.
  EXPECT_EQ(Raise(), "k");
  fail = true;
  EXPECT_THROW(Raise(), engine::StateError);
  EXPECT_EQ(calls_, "");
  fail = false;
  // Notice, added in the first round, runs once. The one added in this round does not count yet,
  // and removing the absent Keep does nothing.
  EXPECT_EQ(Raise(), "n");
}

TEST_F(MessageDispatcherTest, MergesCopiesAndUnmergesUnbrokenRuns) {
  MessageDispatcher a, b;
  a.On<SC_Tips>(listener_, &Listener::Keep);
  a.On<SC_Tips>(listener_, &Listener::Read);
  b.On<SC_Tips>(listener_, &Listener::Notice);
  ((dispatcher_ += a) += b) += a;
  EXPECT_EQ(Raise(), "krnkr");
  // Removes the last run of Keep, Read and leaves the first one in place.
  dispatcher_ -= a;
  EXPECT_EQ(Raise(), "krn");

  b.On<SC_Tips>(listener_, &Listener::Read);
  // b is now Notice, Read. The dispatcher holds both, but not in a row in that order, so nothing
  // is removed.
  dispatcher_ -= b;
  EXPECT_EQ(Raise(), "krn");
}

}  // namespace
}  // namespace proto
