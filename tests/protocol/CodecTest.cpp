/*
 * Checks the wire format from both sides: records are written and compared with literal bytes,
 * literal bytes are parsed and compared with records, and malformed bytes must fail with a known
 * reason. Probe, a record described by hand, and Nested, which chains it to a chosen depth, supply
 * most of the input. Later tests cover text repair, base64, the log form and the reuse of records.
 * MessagePool is one shared instance, so tests that look at reuse clear it first.
 */
#include <gtest/gtest.h>

#include <thread>

#include "config/app/Global.h"
#include "protocol/app/Language.h"
#include "protocol/app/Session.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/ConfDefine.h"
#include "protocol/wire/Dumper.h"
#include "protocol/wire/MessagePool.h"
#include "protocol/worldmap/View.h"

namespace proto {
namespace {

using engine::New;
using engine::Ptr;

// Only engine::Error becomes text; another exception passes through and fails the test.
std::string FailureOf(auto action) {
  try {
    action();
  } catch (const engine::Error& error) {
    return error.what();
  }
  return "no failure";
}

// A record that contains itself and every kind of packed list, which no single message of the game does.
struct Probe : GeneratedMessage {
  Ptr<Probe> Child;
  RepeatedField<int32_t> Numbers;
  RepeatedField<float> Floats;
  RepeatedField<LanguageType> Languages;
  bool Flag{};

  using GeneratedClass = Probe;
  // The field table needs this object's address for Child, and the object is built from the table,
  // so it is declared here and defined after it.
  static const MessageType kMessageType;
};

// Number 5 stays unused, so that the tests can send it as an unknown field. Each kind must match
// the member at its offset.
const FieldCodec kProbeFields[] = {
    {.name = "Child",
     .number = 1,
     .offset = offsetof(Probe, Child),
     .kind = FieldKind::Message,
     .message = &Probe::kMessageType,
     .record = &kRecordSlot<Probe>},
    {.name = "Numbers", .number = 2, .offset = offsetof(Probe, Numbers), .kind = FieldKind::Int32, .repeated = true},
    {.name = "Floats", .number = 3, .offset = offsetof(Probe, Floats), .kind = FieldKind::Float, .repeated = true},
    {.name = "Languages",
     .number = 4,
     .offset = offsetof(Probe, Languages),
     .kind = FieldKind::Enum,
     .repeated = true,
     .enumeration = &EnumTypeOf(LanguageType{}),
     .enums = &kEnumList<LanguageType>},
    {.name = "Flag", .number = 6, .offset = offsetof(Probe, Flag), .kind = FieldKind::Bool},
};
const MessageType Probe::kMessageType = Describe<Probe>("test", "Probe", -1, kProbeFields);

// Counts the records below the root: 0 gives no bytes, 1 gives 0A 00, 2 gives 0A 02 0A 00.
Bytes Nested(int levels) {
  Probe root;
  for (Probe* last = &root; levels-- > 0; last = last->Child.Get()) last->Child = New<Probe>();
  return root.ToByteArray();
}

// A single field at its default is left out, and so is -0.f, which equals zero. List items and
// nested records are written even when empty. A State of -1 takes ten bytes because it is
// sign-extended to 64 bits. A tag is number * 8 + wire type: 160, 14 is 32 + 14 * 128 = 1824,
// which is field 228 as a varint.
TEST(Codec, WritesExactBytes) {
  using tables::GlobalConfigDefine;
  const auto text = ByteString::CopyFromUtf8;
  const std::pair<Bytes, Bytes> cases[] = {
      {SC_OperState{}.ToByteArray(), {}},
      {SC_OperState{.State = -1}.ToByteArray(), {0x10, 255, 255, 255, 255, 255, 255, 255, 255, 255, 1}},
      {LanguageInfo{.Id = 10, .Content = {text("a"), text("b")}}.ToByteArray(), {8, 10, 0x12, 1, 'a', 0x12, 1, 'b'}},
      {LanguageInfo{.Content = {text(""), text("b")}}.ToByteArray(), {0x12, 0, 0x12, 1, 'b'}},
      {GlobalConfigDefine{.GuanChangeParam1 = 5}.ToByteArray(), {160, 14, 5}},
      {GlobalConfigDefine{.CreateGang = "1:2"}.ToByteArray(), {130, 1, 3, 49, 58, 50}},
      {GlobalConfigDefine{.LeaderToTroops = 1.5f}.ToByteArray(), {13, 0, 0, 192, 63}},
      {GlobalConfigDefine{.LeaderToTroops = -0.f}.ToByteArray(), {}},
      {GlobalConfigDefine{.RankPlayerPower = 3'000'000'000}.ToByteArray(), {184, 2, 128, 188, 193, 150, 11}},
      {Probe{.Child = New<Probe>()}.ToByteArray(), {0x0A, 0}},
      {Probe{.Numbers = {0, 300}, .Flag = true}.ToByteArray(), {0x12, 3, 0, 0xAC, 2, 0x30, 1}},
      {tables::ConfDefine<GlobalConfigDefine>{.Rows = {New<GlobalConfigDefine>()}}.ToByteArray(), {0x0A, 0}},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(Codec, ReadsEveryFormOfAField) {
  const std::pair<Bytes, Probe> cases[] = {
      {{0x12, 2, 1, 2}, {.Numbers = {1, 2}}},
      {{0x10, 1, 0x12, 0, 0x10, 2, 0x12, 1, 3}, {.Numbers = {1, 2, 3}}},
      {{0x10, 0x85, 0x80, 0x80, 0x80, 0x10}, {.Numbers = {5}}},  // Only the low 32 bits count.
      {{0x1D, 0, 0, 192, 63, 0x1A, 4, 0, 0, 0, 64}, {.Floats = {1.5f, 2.f}}},
      {{0x22, 2, 4, 99}, {.Languages = {LanguageType::Ko, LanguageType{99}}}},
      {{0x30, 2}, {.Flag = true}},
      {{0x0A, 2, 0x30, 1, 0x0A, 0}, {.Child = New<Probe>()}},  // A second record replaces the first.
      // Unknown fields of each wire type, and a known field with the wrong one.
      {{0x28, 1, 0x39, 1, 2, 3, 4, 5, 6, 7, 8, 0x3A, 1, 0, 0x3B, 0x10, 9, 0x3C, 0x3D, 1, 2, 3, 4, 0x32, 1, 1, 0x10, 7},
       {.Numbers = {7}}},
  };
  for (const auto& [bytes, expected] : cases) {
    // Starts with values in its fields, since MergeFrom has to replace the old contents: anything
    // left over would show in the comparison.
    Probe used{.Child = New<Probe>(), .Numbers = {9}, .Floats = {9}, .Languages = {LanguageType::Jp}, .Flag = true};
    used.MergeFrom(bytes);
    EXPECT_EQ(used.ToString(), expected.ToString());
  }
}

// In 0A 01 30 01 the child's single byte is a tag, so the value lies beyond the child's end
// although the input goes on. As a length, FF FF FF FF 0F is -1 in 32 bits. Children and groups
// both count against the nesting limit: 64 levels below the root pass, 65 fail.
TEST(Codec, NamesWhatIsWrongWithTheInput) {
  const std::pair<Bytes, std::string> cases[] = {
      {{0}, "invalid tag (zero)"},
      {{0x10}, "ended unexpectedly"},
      {{0x1D, 0, 0}, "ended unexpectedly"},
      {{0x0A, 5, 0x30, 1}, "ended unexpectedly"},
      {{0x0A, 1, 0x30, 1}, "ended unexpectedly"},
      {{0x1A, 3, 0, 0, 0, 0}, "ended unexpectedly"},
      {{0x3A, 255, 255, 255, 255, 7}, "ended unexpectedly"},
      {{0x3B, 0x10, 1}, "ended unexpectedly"},
      {{0x0A, 255, 255, 255, 255, 15}, "negative size"},
      {{0x10, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 1}, "malformed varint"},
      {{0x3C}, "start-group was missing"},
      {{0x3B, 0x44}, "Started with field 7; ended with field 8"},
      {{0x3E}, "invalid wire type"},
      {Nested(65), "too many levels"},
      {Bytes(100'000, 0x3B), "too many levels"},
      {Nested(64), "no failure"},
  };
  for (const auto& [bytes, reason] : cases) {
    const std::string failure = FailureOf([&] { New<Probe>()->MergeFrom(bytes); });
    EXPECT_TRUE(failure.contains(reason)) << failure << " lacks " << reason;
  }
}

TEST(Codec, StreamsRefuseMisuse) {
  const Bytes bytes = {0x08, 1};
  CodedInputStream input(bytes);
  EXPECT_THROW(input.SkipLastField(), engine::StateError);
  // A tag that does not match stays unread, so the next call still finds 08. After that 08 is the
  // last tag read, and the end-of-stream check throws.
  EXPECT_FALSE(input.MaybeConsumeTag(0x10));
  EXPECT_TRUE(input.MaybeConsumeTag(0x08));
  EXPECT_THROW(input.CheckReadEndOfStreamTag(), InvalidProtocolBufferException);

  Bytes buffer(3);
  CodedOutputStream output(buffer);
  // 300 takes two of the three bytes. The one left over is too small for another 300, or for "a"
  // with its length byte.
  output.WriteInt32(300);
  EXPECT_THROW(output.CheckNoSpaceLeft(), engine::StateError);
  EXPECT_THROW(output.WriteInt32(300), engine::IoError);
  EXPECT_THROW(output.WriteString("a"), engine::IoError);
  EXPECT_THROW(SC_ViewMove{.Infos = {nullptr}}.ToByteArray(), engine::ArgumentError);
}

// A cut-off but valid start such as E2 82 becomes one U+FFFD. C0 can never start a character and
// ED cannot be followed by A0, so there each byte is replaced by itself.
TEST(Codec, ReplacesInvalidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\u00E9\uD55C\U0001F600", "a\u00E9\uD55C\U0001F600"},
      {"a\xFFz", "a\uFFFDz"},
      {"\xE2\x82", "\uFFFD"},
      {"\xC0\x80", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& [sent, read] : cases) EXPECT_EQ(SC_Tips{.TipsContent = sent}.Clone()->TipsContent, read);
}

TEST(ByteString, DecodesBase64) {
  EXPECT_EQ(ByteString::FromBase64(""), ByteString::Empty);
  EXPECT_EQ(ByteString::FromBase64("TWFuTQ==").ToStringUtf8(), "ManM");
  EXPECT_EQ(ByteString::FromBase64("/+8=").ToByteArray(), (Bytes{0xFF, 0xEF}));
  // In turn: missing padding, too few bits for a byte, data after the padding, and a character
  // outside the alphabet.
  for (const char* bad : {"TWF", "T===", "TQ==TQ==", "TW*u"})
    EXPECT_THROW(ByteString::FromBase64(bad), engine::FormatError);
}

TEST(Dumper, ShowsEveryFieldButTheSecrets) {
  EXPECT_EQ(Dumper::DumpAsString(SC_OperState{.MsgId = 5, .State = 1}, "got "),
            "got <SC_OperState>{MsgId:5, State:1, }");
  // An enum value without a name prints as its number, and a list closes without a comma.
  EXPECT_EQ((Probe{.Floats = {0.5f}, .Languages = {LanguageType::En, LanguageType{9}}}.ToString()),
            "<Probe>{Child:null,Numbers:[]Floats:[0.5, ]Languages:[En, 9, ]Flag:False, }");
  // The credentials and the device's push token are tokens that no log shows.
  const std::string login =
      CS_Login{.UserId = "ann", .Token = "hush", .ClientSecret = "hush", .Fcmtoken = "hush"}.ToString();
  EXPECT_TRUE(login.contains("UserId:\"ann\", "));
  // The three secrets hold the same word, so one search covers them.
  EXPECT_FALSE(login.contains("hush"));
}

TEST(MessagePool, ReusesOnlyWhatNobodyHolds) {
  MessagePool::Instance().Clear();
  auto object = [](int id) { return New<SC_ViewMoveOne>(SC_ViewMoveOne{.Id = id, .Name = "old"}); };
  SC_ViewMove view{.Infos = {object(1), object(2)}};
  const Ptr<SC_ViewMoveOne> kept = view.Infos[0];
  // A plain pointer does not count as a holder. It is just compared, never dereferenced.
  const SC_ViewMoveOne* released = view.Infos[1].Get();
  const Ptr<ViewNpc> keptInsideReleased = view.Infos[1]->Npc = New<ViewNpc>(ViewNpc{.ShopType = 3});

  const SC_ViewMove next{.Infos = {New<SC_ViewMoveOne>(SC_ViewMoveOne{.Id = 7, .Npc = New<ViewNpc>()}), object(8)}};
  // The first old record is still held by kept, so the new first item must land in the second one.
  // The Npc inside that one is held too, so the new Npc needs a different record.
  view.MergeFromOtherMsg(next);
  EXPECT_EQ(view.ToString(), next.ToString());
  EXPECT_EQ(view.Infos[0].Get(), released);
  EXPECT_EQ(kept->Id, 1);
  EXPECT_EQ(keptInsideReleased->ShopType, 3);
}

// A nested record read again takes its own given-back record from the pool: the pool has no limit, so a record made
// new at every parse would pile up there for good when nothing else asks for its class.
TEST(MessagePool, ANestedRecordReadAgainTakesBackTheOneItGaveBack) {
  MessagePool::Instance().Clear();
  const Bytes bytes = Nested(1);
  Probe probe;
  for (int i = 0; i < 100; ++i) probe.MergeFrom(bytes);
  EXPECT_EQ(probe.ToByteArray(), bytes);
  // TryFetch takes records out, so the loop empties the pool while counting. The probe still holds
  // its child, so none may be idle.
  int idle = 0;
  while (MessagePool::Instance().TryFetch(Probe::kMessageType)) ++idle;
  EXPECT_EQ(idle, 0);
}

TEST(MessagePool, ServesTwoThreadsAtOnce) {
  const Bytes bytes = Nested(8);
  auto parse = [&] {
    Probe probe;
    for (int i = 0; i < 500; ++i) probe.MergeFrom(bytes);
    EXPECT_EQ(probe.ToByteArray(), bytes);
  };
  // Joined at the end of the scope, before parse and bytes, which were declared earlier, are
  // destroyed.
  const std::jthread other(parse);
  parse();
}

}  // namespace
}  // namespace proto
