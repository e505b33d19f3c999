/*
 * Sends messages through the framing and back. FrameOf builds each frame, the test joins them into
 * one stream and feeds it in small pieces to a TCPSocketBuffer, and the buffer's callback parses
 * each packet. What comes out must match what went in by order, class and bytes.
 */
#include <gtest/gtest.h>

#include "network/connection/ProtobufMessageExtension.h"
#include "network/transport/TCPSocketBuffer.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/wire/MessageWriter.h"

namespace proto {
namespace {

using engine::New;

// The whole length (counting itself), the id and the body.
Bytes FrameOf(MessageView message) {
  const MessageWriter body(message);
  const int size = 4 + game::ProtobufMessageExtension::HeaderLength + body.Size();
  Bytes frame(size);
  // Highest byte first: a size of 300 gives 0, 0, 1, 44.
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
  game::ProtobufMessageExtension::WriteMessage(std::span(frame).subspan(4), MessageHub::MsgTypeToId(message), body);
  return frame;
}

TEST(Frames, CarryTheLogInAndThePlayer) {
  MessageHub::Init();
  // Time and the player's Id do not fit in 32 bits, X is negative, and the empty Currency has to
  // arrive as a record, not as null.
  const IMessage sent[] = {
      New<CS_Login>(CS_Login{.LoginType = 2, .UserId = "ann", .Token = "t0k3n", .Language = 1, .Fcmtoken = "f"}),
      New<SC_Login>(SC_Login{.RetCode = LoginRetcodeEnum{3}, .Time = 1'700'000'000'000}),
      New<CS_CreateRole>(CS_CreateRole{.Name = "Anna of Aldmoor", .Avatar = "Role01"}),
      New<SC_PlayerBaseInfo>(SC_PlayerBaseInfo{
          .PlayerData = New<PlayerData>(PlayerData{.Id = 9'000'000'001, .Name = "Anna", .X = -3, .GangId = 0}),
          .Currency = New<Currency>(),
          .Resource = New<ResourceInfo>(
              ResourceInfo{.ResData = {New<ResourceData>(ResourceData{.ResType = ItemResType::Food, .Num = 500})}})}),
      New<SC_OperState>(SC_OperState{.MsgId = 1011, .State = 1}),
  };
  Bytes stream;
  for (const IMessage& message : sent) std::ranges::copy(FrameOf(message), std::back_inserter(stream));

  std::vector<IMessage> received;
  game::TCPSocketBuffer buffer("test", [&](ByteView packet) {
    received.push_back(game::ProtobufMessageExtension::ReadMessage(packet).message);
  });
  for (size_t at = 0; at < stream.size(); at += 7) {  // Frames arrive cut anywhere.
    const size_t count = std::min<size_t>(7, stream.size() - at);
    // The bytes must be in the free space before OnReceived reports how many there are.
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), count, buffer.FreeSpace().begin());
    buffer.OnReceived(count);
  }

  // Stops the test on a wrong count, because the lines below index both lists.
  ASSERT_EQ(received.size(), std::size(sent));
  for (size_t i = 0; i < received.size(); ++i) {
    // Compares addresses: both messages must refer to the same type object, not to an equal one.
    EXPECT_EQ(&received[i].Type(), &sent[i].Type());
    EXPECT_EQ(received[i].ToByteArray(), sent[i].ToByteArray()) << sent[i].Type().name;
  }
  const auto player = received[3].As<SC_PlayerBaseInfo>();
  EXPECT_TRUE(player->Currency);
  EXPECT_EQ(player->Resource->ResData[0]->Num, 500);
  EXPECT_EQ(received[0].As<CS_Login>()->Token, "t0k3n");
}

}  // namespace
}  // namespace proto
