/*
 * Checks how the hub turns message ids into messages and names, and what it logs when it cannot.
 * The fixture starts the hub and collects log lines in a vector, so a test can compare the
 * warnings word for word. One test walks the whole id enum and counts the outcomes; the other asks
 * for unknown ids first without hooks, then with them.
 */
#include "protocol/MessageHub.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Language.h"
#include "protocol/app/Session.h"

namespace proto {
namespace {

class MessageHubTest : public testing::Test {
 protected:
  MessageHubTest() { MessageHub::Init(); }
  ~MessageHubTest() override {
    // The resets run while the handler still appends to log_, and the previous handler must be
    // back before log_ is destroyed.
    engine::RunResets();
    engine::Log::SetHandler(previous_);
  }

  std::vector<std::string> log_;
  // Declared after log_, so the vector exists before the handler that fills it, and lines logged
  // by Init are caught too.
  engine::Log::Handler previous_ =
      engine::Log::SetHandler([this](auto, std::string_view line) { log_.emplace_back(line); });
};

TEST_F(MessageHubTest, EveryIdMakesItsClass) {
  int typed = 0, untyped = 0, hotFix = 0, events = 0, requests = 0, replies = 0;
  for (const auto& [number, name] : EnumTypeOf(MsgIdEnum{}).values) {
    const auto id = static_cast<int16_t>(number);
    if (!MessageHub::IsNativeMsgId(id)) {
      ++hotFix;
      continue;
    }
    // Counted before the check for a class, so ids that make no message count here as well.
    events += MessageHub::Find(id)->fromServer;
    const IMessage message = MessageHub::CreateMessage(id);
    ++(message ? typed : untyped);
    if (!message) continue;
    EXPECT_EQ(MessageHub::MsgTypeToId(message), id) << name;
    requests += message.Type().name.starts_with("CS_");
    replies += message.Type().name.starts_with("SC_");
  }
  EXPECT_EQ((std::array{typed, untyped, hotFix, events}), (std::array{717, 9, 49, 331}));
  EXPECT_EQ((std::array{requests, replies}), (std::array{390, 326}));  // And InnerStopGame, which is neither.
  EXPECT_EQ(MessageHub::MsgIdToString(1002), "SC_Login");
  EXPECT_EQ(ParseEnumName<MsgIdEnum>("ScGmmsg"), MsgIdEnum{99});
  EXPECT_TRUE(log_.empty());
}

TEST_F(MessageHubTest, AsksTheHooksAndThenWarns) {
  EXPECT_FALSE(MessageHub::CreateMessage(22001));
  EXPECT_EQ(MessageHub::MsgTypeToId<LanguageInfo>(), -1);

  MessageHub::HotFixCreateMessage = [](int16_t) { return engine::New<LanguageInfo>(); };
  MessageHub::HotFixMsgIdToString = [](int16_t id) { return id == 22001 ? "Patched" : ""; };
  MessageHub::HotFixMsgToString = [](MessageView) { return "dump"; };
  EXPECT_TRUE(MessageHub::CreateMessage(22001).As<LanguageInfo>());
  // The hook would build a message for this id too, so the empty result shows that it was not
  // asked.
  EXPECT_FALSE(MessageHub::CreateMessage(1004));
  EXPECT_EQ(MessageHub::MsgIdToString(22001), "Patched");
  EXPECT_EQ(MessageHub::MsgIdToString(22002), "");
  EXPECT_EQ(MessageHub::NetworkMsgToString(LanguageInfo{}), "dump");
  EXPECT_EQ(log_, (std::vector<std::string>{"CreateMessage unknown msgId:22001",
                                            "MsgTypeToId unknown message type:proto.LanguageInfo",
                                            "MsgIdToString unknown msgId:22002"}));
}

}  // namespace
}  // namespace proto
