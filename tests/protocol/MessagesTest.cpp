/*
 * Compares messages with hand-written bytes in both directions and checks how records are kept,
 * copied, replaced and refused. Short cases spell out the wire bytes in hex, while the wide ones
 * take a FullEncoding of a type, parse it and expect the same bytes back. Helpers walk a message
 * through its field table, so the same code serves every message type. Damaged input is made by
 * cutting off the last byte or raising a length, and must throw.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "FullEncoding.h"
#include "config/app/Global.h"
#include "config/events/Activities.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/player/Talents.h"
#include "config/worldmap/Map.h"
#include "protocol/All.h"
#include "protocol/MessageHub.h"
#include "protocol/wire/ConfDefine.h"
#include "protocol/wire/WireFormat.h"

// What a round trip cannot show: that the schemas agree with the server's bytes, and how particular messages are used.
namespace proto {
namespace {

using engine::New;

// Reads hex numbers separated by blanks until the stream fails, so an empty text gives no bytes,
// which stands for a message with nothing set. Each number is cut to one byte, so the digits must
// come in pairs.
Bytes Hex(const std::string& text) {
  std::istringstream input(text);
  Bytes bytes;
  for (int value = 0; input >> std::hex >> value;) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

void ExpectBytes(MessageView message, const std::string& hex) {
  EXPECT_EQ(message.ToByteArray(), Hex(hex)) << message.Type().name;
}

// The records of a message's fields, present or not, in field order.
std::vector<MessageView> RecordsOf(MessageView message) {
  std::vector<MessageView> records;
  for (const FieldCodec& field : message.Type().fields) {
    // Only record fields are visited; numbers, strings and bytes are passed over. An absent record
    // still yields a view, one with a null address, so callers that want present records must
    // check Address().
    if (field.kind != FieldKind::Message) continue;
    ForEachValue(field, message.Address(), [&](const auto& value) {
      // The callback is compiled for other value types as well, and the constexpr test keeps
      // push_back out of those.
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, MessageView>) records.push_back(value);
    });
  }
  return records;
}

void CollectRecords(MessageView message, std::set<const void*>& records) {
  for (const MessageView record : RecordsOf(message)) {
    // A null address ends the walk, and an address already in the set is not entered again, so a
    // record reached twice is walked once. The message passed in at the top is not itself added.
    if (record.Address() && records.insert(record.Address()).second) CollectRecords(record, records);
  }
}

// A length-delimited field.
Bytes Delimited(int number, ByteView body) {
  // The buffer must have its full size before the stream writes into it: the tag, the length and
  // the body. A body of 3 bytes in field 2 takes 1 + 1 + 3 = 5 bytes.
  Bytes bytes(CodedOutputStream::ComputeRawVarint32Size(MakeTag(number, WireType::LengthDelimited)) +
              CodedOutputStream::ComputeBytesSize(body));
  CodedOutputStream output(bytes);
  output.WriteTag(number, WireType::LengthDelimited);
  output.WriteBytes(body);
  return bytes;
}

// A tag is the field number times 8 plus the wire type, and numbers are written seven bits at a
// time, lowest first. So 58 is field 11 as a varint (11 * 8 + 0 = 88), and AC 02 is 44 + 2 * 128 =
// 300.
TEST(Messages, EncodeAsTheServerExpects) {
  constexpr int64_t kTime = 1'700'000'000'000;
  ExpectBytes(Currency{.Gold = 5, .Copper = 300}, "58 05 68 AC 02");
  ExpectBytes(SC_PlayerPower{.Power = 1000}, "40 E8 07");
  // From field 16 on, the tag no longer fits in seven bits: 16 * 8 = 128 becomes 80 01.
  ExpectBytes(PlayerData{.FreeAvatar = 1}, "80 01 01");
  ExpectBytes(PlayerData{.TiggerVisitType = 3}, "C8 01 03");
  ExpectBytes(ResourceData{.ResType = ItemResType::Food, .Consume = 2}, "08 0D 38 02");
  ExpectBytes(CS_FunctionUnlock{.Ids = {4}}, "0A 01 04");
  // A zero inside a list is written, because dropping it would change the count; a single field at
  // zero is left out.
  ExpectBytes(CS_getRedPointState{.RedPointType = {0}}, "0A 01 00");
  ExpectBytes(MailInfo{.Eid = 1, .State = 1}, "40 01 48 01");
  ExpectBytes(CS_MailDelete{.MailIds = {1, 300}}, "0A 03 01 AC 02");
  ExpectBytes(CS_MailSave{.MailId = {7}, .Option = 1}, "0A 01 07 10 01");
  ExpectBytes(CS_PlayerChat{.Chanel = ChatChanel::GangChanel, .Link = true}, "10 02 18 01");
  ExpectBytes(SC_GmCommand{.Ret = "ok"}, "12 02 6F 6B");
  const ByteString a = ByteString::CopyFromUtf8("a");
  // Byte strings in a list cannot be packed: each has its own tag and length, and an empty one
  // remains as 12 00.
  ExpectBytes(LanguageInfo{.Id = 10, .Content = {a, {}, a}}, "08 0A 12 01 61 12 00 12 01 61");
  // A record that is set but empty still writes its tag and a zero length, which tells it apart
  // from a null one.
  ExpectBytes(SpecialMail{.FightMailCity = New<FightMailInfo>()}, "32 00");
  ExpectBytes(SpecialMail{.ZhenchaCity = New<SpecialMailZhCCity>()}, "3A 00");

  ExpectBytes(CS_BuildGangHelp{.Postion = 7}, "08 07");
  ExpectBytes(CS_BuildingUpgrade{.Id = 5, .Mode = 1}, "08 05 10 01");
  ExpectBytes(ArmyQueueData{.MassId = 1}, "80 01 01");
  // An enum value without a name is written as its plain number, 99 as 63.
  ExpectBytes(BuildingData{.State = {BuildingState::BdstUpgrade, BuildingState{99}}}, "22 02 02 63");
  ExpectBytes(SC_Training{.BuildingData = New<BuildingData>(), .TrainData = nullptr}, "12 00");
  ExpectBytes(SC_TrainingResult{.TrainData = New<TrainingCampData>()}, "0A 00");

  // A negative number is extended to 64 bits before it is written, so -1 takes ten bytes. Parms is
  // field 17, hence the tag 8A 01 (17 * 8 + 2 = 138).
  ExpectBytes(SC_ViewMoveOne{.X = -1, .Parms = "a"}, "28 FF FF FF FF FF FF FF FF FF 01 8A 01 01 61");
  // The first id is 2 to the 32nd, which a 32-bit field would lose: four groups of zero bits, then
  // 10 hex shifted left by 28.
  ExpectBytes(CS_StartYiJi{.SpriteId = 4294967296, .TargetId = 1, .ArmyId = 2, .Y = 510},
              "08 80 80 80 80 10 10 01 18 02 28 FE 03");

  ExpectBytes(CS_RefreshYiJi{.Type = 2, .TargetId = 3}, "08 02 10 03");

  ExpectBytes(CS_TickRequest{.TickOrders = {3, 7}}, "0A 02 03 07");
  ExpectBytes(CS_QuestsAward{.Ids = {1001}}, "0A 02 E9 07");
  ExpectBytes(CS_GangJlxz{.QuestId = 7, .HeroId = 12}, "08 07 18 0C");
  // Minus zero equals zero in a comparison and is left out like it, so only the empty vector
  // record remains.
  ExpectBytes(MovingSpeedEvent{.Speed = New<ActorVector>(ActorVector{.X = -0.0f})}, "12 00");
  ExpectBytes(GodsWarMove{.MovePath = {New<GodsWarPoint>()}}, "42 00");
  ExpectBytes(SC_GodsWarAuto{.IsAuto = 1, .InsTime = 2}, "10 01 18 02");
  ExpectBytes(GodsWarRepot{.Round = kTime}, "10 80 D0 95 FF BC 31");

  // The same goods id twice stays twice: 1A 04 holds two copies of E9 07 (105 + 7 * 128 = 1001).
  ExpectBytes(SC_GetRmbShopInfo{.GoodsInfo = {New<GoodsLimitStruct>(GoodsLimitStruct{.Id = 1001, .BuyNum = 2})},
                                .MonthCardsOverTime = {kTime},
                                .BoughtGoods = {1001, 1001}},
              "0A 05 08 E9 07 10 02 12 06 80 D0 95 FF BC 31 1A 04 E9 07 E9 07");
  ExpectBytes(RmbShopClientCacheItem{.LabelId = 3, .ShopItemId = 1001, .TimeStampInSec = 1'700'000'000},
              "08 03 10 E9 07 18 80 E2 CF AA 06");
  // A float has wire type 5 and four bytes, lowest first: 10.5 is 41280000 hex, written 00 00 28
  // 41.
  ExpectBytes(SC_OpenFirstPayPannel{.RewardIndex = 2, .Rmb = 10.5f}, "08 02 15 00 00 28 41");
  ExpectBytes(SC_GetTotalChargePanel{.Num = 648}, "0D 00 00 22 44");
  // This time is above the largest signed 32-bit number, 2,147,483,647, so the field must be 64
  // bits wide.
  ExpectBytes(SC_FreshMonthCardInfo{.Open = 1, .Time = 2'592'000'000}, "08 01 18 80 90 FB D3 09");
  ExpectBytes(SC_GetFundPanel{.Time = 86'400, .Buy = true}, "08 80 A3 05 10 01");
  ExpectBytes(SC_SeasonTargetPanel{.Level = 5, .Exp = 120, .WeekId = 2, .EndTime = kTime},
              "08 05 10 78 40 02 48 80 D0 95 FF BC 31");
  ExpectBytes(SeasonTargetInfo{.Level = 3, .State = 1}, "08 03 18 01");
  ExpectBytes(SeasonTargetWeek{.Week = 2, .State = 1, .Total = 10, .Cur = 7}, "08 02 10 01 18 0A 20 07");
  ExpectBytes(TotalDayRwInfo{.NeedDay = 7, .State = 2}, "08 07 10 02");
  ExpectBytes(CS_RollCard{.Type = 2, .Ten = 1}, "08 02 10 01");
  ExpectBytes(CS_TaskActivityAward{.Id = 5, .TaskId = 7}, "08 05 18 07");
  ExpectBytes(CS_ZeroPackReward{.Id = 4, .Pos = 2}, "08 04 10 02");
  ExpectBytes(CS_SeasonTargetReward{.Id = 300, .Week = 2, .TaskId = 15}, "08 AC 02 10 02 18 0F");
  ExpectBytes(SC_OpenPvpPanel{.NextPvpTime = kTime}, "30 80 D0 95 FF BC 31");

  ExpectBytes(tables::HeroDefine{.Attskill = {1, 300}}, "B2 01 03 01 AC 02");
  ExpectBytes(tables::ConfDefine<tables::HeroExpDefine>{.Rows = {New<tables::HeroExpDefine>(tables::HeroExpDefine{
                                                            .Lv = 1, .BaseExp = 100, .ParmB = 50})}},
              "0A 06 08 01 10 64 18 32");
  ExpectBytes(tables::RoleEventDefine{.RankScore = kTime}, "20 80 D0 95 FF BC 31");
  // High field numbers in the table: B8 02 is 312, field 39, and A0 0E is 1824, field 228. Both
  // tags take two bytes.
  ExpectBytes(
      tables::GlobalConfigDefine{.LeaderToTroops = 1.5f, .RankPlayerPower = 3'000'000'000, .GuanChangeParam1 = 5},
      "0D 00 00 C0 3F B8 02 80 BC C1 96 0B A0 0E 05");
}

TEST(Messages, AnEmptyPartOfThePlayerIsPresent) {
  const auto info = SC_PlayerBaseInfo::Parser.ParseFrom(Hex("12 00"));
  EXPECT_TRUE(info->Currency);
  EXPECT_FALSE(info->PlayerData);
  EXPECT_FALSE(info->Resource);
}

// Usual protobuf parsers merge a single record that arrives twice. Here the second one wins whole:
// the first sets Gold to 5, the second only Copper to 7, and Gold reads 0 again.
TEST(Messages, ARecordSentTwiceIsReplaced) {
  const auto info = SC_PlayerBaseInfo::Parser.ParseFrom(Hex("12 02 58 05 12 02 68 07"));
  EXPECT_EQ(info->Currency->Gold, 0);
  EXPECT_EQ(info->Currency->Copper, 7);
}

TEST(Messages, AMailCarriesItsReportAsBytes) {
  const SpecialMail report{.Type = 1, .Bezhencha = New<SpecialMailBeiZhencha>(SpecialMailBeiZhencha{.TarName = "王"})};
  const auto mail = MailInfo{.Special = ByteString::CopyFrom(report.ToByteArray())}.Clone();
  EXPECT_EQ(SpecialMail::Parser.ParseFrom(mail->Special)->Bezhencha->TarName, "王");

  // The name comes last in the report, so without its final byte the lengths written before it
  // reach past the end of the input.
  Bytes cutOff = mail->Special.ToByteArray();
  cutOff.pop_back();
  EXPECT_THROW(SpecialMail::Parser.ParseFrom(cutOff), InvalidProtocolBufferException);
}

TEST(Messages, ABuildingOutlivesItsMessageAndIsNeverReused) {
  auto city = SC_TerritoryInfo::Parser.ParseFrom(Hex("0A 04 08 65 18 03"));
  // Holds a reference of its own to building 101 at level 3. The merge that follows must make a
  // new object for building 102 instead of refilling this one, and dropping the message must not
  // free it.
  const auto kept = city->BuildingData[0];
  city->MergeFrom(Hex("0A 02 08 66"));
  city = nullptr;
  kept->Level += 1;
  EXPECT_EQ(kept->Id, 101);
  EXPECT_EQ(kept->Level, 4);
}

TEST(Messages, ADeepCopyKeepsEveryFieldAndSharesNothing) {
  // The type_identity argument only carries the type T, so the check can be called for several
  // message classes without building one for the call.
  auto check = []<class T>(std::type_identity<T>) {
    SCOPED_TRACE(T::kMessageType.name);
    const Bytes full = FullEncoding(T::kMessageType);
    T original;
    original.MergeFrom(full);
    const auto copy = original.Clone();
    EXPECT_EQ(copy->ToByteArray(), full);

    std::set<const void*> mine, theirs;
    CollectRecords(original, mine);
    CollectRecords(*copy, theirs);
    // Without this, a message with no records would pass the next check with nothing compared.
    // That check then asks that no record address of the copy appears in the original.
    EXPECT_FALSE(mine.empty());
    EXPECT_TRUE(std::ranges::none_of(theirs, [&](const void* record) { return mine.contains(record); }));
  };
  check(std::type_identity<SC_ItemAddUpdate>{});
  check(std::type_identity<HeroInfoOne>{});
  check(std::type_identity<ArmyInfoOne>{});
}

TEST(Messages, AMailCarriesEachKindOfReport) {
  int kinds = 0;
  for (const FieldCodec& field : SpecialMail::kMessageType.fields) {
    if (field.kind != FieldKind::Message) continue;
    SCOPED_TRACE(field.name);
    ++kinds;
    // Field 1 names the kind of report and is one less than the number of the field that carries
    // it: the record in field 6 goes with 08 05. A record cannot be in field 1, so the kind is
    // never zero and is written back, as the byte comparison needs.
    Bytes report = {0x08, static_cast<uint8_t>(field.number - 1)};
    std::ranges::copy(Delimited(field.number, FullEncoding(*field.message)), std::back_inserter(report));

    const auto mail = MailInfo::Parser.ParseFrom(MailInfo{.Special = ByteString::CopyFrom(report)}.ToByteArray());
    const auto special = SpecialMail::Parser.ParseFrom(mail->Special);
    EXPECT_EQ(special->ToByteArray(), report);
    // RecordsOf also lists the absent reports as null views, so only views with an address are
    // counted, and exactly the one sent must be there.
    EXPECT_EQ(std::ranges::count_if(RecordsOf(*special), [](MessageView record) { return record.Address(); }), 1);

    report.pop_back();
    EXPECT_THROW(SpecialMail::Parser.ParseFrom(report), InvalidProtocolBufferException);
  }
  // The loop would pass without checking a thing if no record fields were found; the count rules
  // that out, and must change when a kind of report is added or removed.
  EXPECT_EQ(kinds, 10);
}

TEST(Messages, ReadWhatTheServerSends) {
  // The inner length 0B covers the id (2 bytes) and four contents (2 + 3 + 2 + 2). Empty contents
  // must keep their places, or "a" would not be at index 1.
  const auto table = LanguageTable::Parser.ParseFrom(Hex("0A 0B 08 07 12 00 12 01 61 12 00 12 00"));
  ASSERT_EQ(table->Infos.Count(), 1);
  EXPECT_EQ(table->Infos[0]->Content.Count(), 4);
  EXPECT_EQ(table->Infos[0]->Content[1].ToStringUtf8(), "a");
  EXPECT_TRUE(table->Infos[0]->Content[3].IsEmpty());

  // A list may come one value at a time (tag 20), packed (tag 22), or as a mix. The values are
  // joined in the order they arrive: 2, 99, 1, 5.
  const auto building = BuildingData::Parser.ParseFrom(Hex("20 02 20 63 22 02 01 05"));
  EXPECT_EQ(building->State, (RepeatedField<BuildingState>{BuildingState::BdstUpgrade, BuildingState{99},
                                                           BuildingState{1}, BuildingState{5}}));
  EXPECT_EQ(ArmyQueueData::Parser.ParseFrom(Hex("80 01 07"))->MassId, 7);
  // Power is field 8, so field 1 is unknown here: it is skipped without an error.
  EXPECT_EQ(SC_PlayerPower::Parser.ParseFrom(Hex("08 05"))->Power, 0);
  // Unknown fields are not kept either: 10 05 is gone when the message is written again.
  EXPECT_EQ(SeasonTargetInfo::Parser.ParseFrom(Hex("08 03 10 05 18 01"))->ToByteArray(), Hex("08 03 18 01"));
  EXPECT_EQ(CS_TickRequest::Parser.ParseFrom(Hex("08 03 08 07"))->TickOrders, (RepeatedField<int32_t>{3, 7}));
  EXPECT_EQ(CS_MailDelete::Parser.ParseFrom(Hex("08 01 08 AC 02"))->MailIds, (RepeatedField<int64_t>{1, 300}));

  // Map objects and marches come alone or in lists; the last fields of a map object take two-byte tags.
  const SC_ViewMoveOne object{.X = -20, .Y = -3, .Castle = New<ViewGangCastle>(), .Parms = "p"};
  const SC_ViewMove view{.Infos = {New<SC_ViewMoveOne>(object)}};
  EXPECT_EQ(SC_ViewMove::Parser.ParseFrom(view.ToByteArray())->Infos[0]->ToByteArray(), object.ToByteArray());
  EXPECT_EQ(MessageHub::CreateMessage(4016).Type().name, "SC_ViewMoveOne");
  // Castle is field 16 and empty, so it appears as 82 01 00; both negative coordinates take ten
  // bytes.
  ExpectBytes(object, "28 EC FF FF FF FF FF FF FF FF 01 30 FD FF FF FF FF FF FF FF FF 01 82 01 00 8A 01 01 70");
  ExpectBytes(ViewPlayer{.Texiao = New<TeXiaoData>(), .Chenghao = 3}, "92 01 00 98 01 03");
  const SC_PushArmyOne march{.Startx = -1, .Endy = -5, .TroopType = 2};
  EXPECT_EQ(SC_PushArmy::Parser.ParseFrom(SC_PushArmy{.Armys = {New<SC_PushArmyOne>(march)}}.ToByteArray())
                ->Armys[0]
                ->ToByteArray(),
            march.ToByteArray());
  EXPECT_EQ(MessageHub::CreateMessage(4017).Type().name, "SC_PushArmyOne");

  // Both lists mix the two forms: 5 comes alone and 6 packed, then 1001 alone, 1002 packed and
  // 1003 alone.
  const auto shop = SC_GetRmbShopInfo::Parser.ParseFrom(Hex("10 05 12 01 06 18 E9 07 1A 02 EA 07 18 EB 07"));
  EXPECT_EQ(shop->MonthCardsOverTime, (RepeatedField<int64_t>{5, 6}));
  EXPECT_EQ(shop->BoughtGoods, (RepeatedField<int32_t>{1001, 1002, 1003}));
  for (const MessageView message :
       {MessageView(SC_OpenFirstPayPannel{.RewardIndex = -1, .Rmb = 0.99f}),
        MessageView(SC_GetTotalChargePanel{
            .Num = 6.48f, .Rewards = {New<TotalChargeRewardInfo>(TotalChargeRewardInfo{.Id = 2, .State = -1})}})}) {
    const IMessage copy = ParseMessage(message.Type(), message.ToByteArray());
    EXPECT_EQ(copy.View().ToString(), message.ToString());
  }
}

TEST(Messages, IdsThatNoPartDescribesHaveEmptyClasses) {
  const std::pair<int16_t, std::string_view> cases[] = {
      {4069, "CS_PlayerGivePos"}, {19006, "CS_EventScorePannel"}, {26508, "SC_NoticeHuangGong"}};
  for (const auto& [id, name] : cases) {
    // The id still gives a message with the right name, only one whose field table is empty.
    const IMessage message = MessageHub::CreateMessage(id);
    EXPECT_EQ(message.Type().name, name);
    EXPECT_TRUE(message.Type().fields.empty()) << name;
  }
  EXPECT_EQ(SC_GodsWarInfo::kMsgId, 15253);
}

TEST(Messages, BattleFilesReadBareAndRefuseDamage) {
  const Bytes file = FullEncoding(BattleRecord::kMessageType);
  const auto record = BattleRecord::Parser.ParseFrom(file);
  ASSERT_FALSE(record->Ticks.empty());
  ASSERT_FALSE(record->Ticks[0]->TickEvents.empty());
  // The size counts the twelve record fields, set or not; the check after it makes sure that each
  // one was really read.
  const std::vector<MessageView> events = RecordsOf(*record->Ticks[0]->TickEvents[0]);
  EXPECT_EQ(events.size(), 12);
  EXPECT_TRUE(std::ranges::all_of(events, [](MessageView event) { return event.Address(); }));
  EXPECT_EQ(record->ToByteArray(), file);

  // A zero vector is an empty record, which is not the same as none.
  EXPECT_TRUE(MovingSpeedEvent::Parser.ParseFrom(Hex("12 00"))->Speed);
  EXPECT_FALSE(MovingSpeedEvent::Parser.ParseFrom(Hex(""))->Speed);

  for (const MessageType* type : {&BattleStandingMap::kMessageType, &BakedStandPositionMaps::kMessageType}) {
    SCOPED_TRACE(type->name);
    Bytes bytes = FullEncoding(*type);
    EXPECT_EQ(ParseMessage(*type, bytes).ToByteArray(), bytes);
    // Byte 0 is the tag and byte 1 the length, which holds only while the first field has a
    // one-byte tag and a short first record.
    bytes[1] += 1;  // The first record claims a byte more than it has.
    EXPECT_THROW(ParseMessage(*type, bytes), InvalidProtocolBufferException);
  }
}

TEST(Messages, TableRowsReadTheirColumnsInEveryForm) {
  // A second position replaces the first, and a merge forgets what the row held.
  auto city = tables::MapCityDefine::Parser.ParseFrom(Hex("08 01 2A 02 08 05 2A 02 10 06"));
  EXPECT_EQ(city->Position->X, 0);
  EXPECT_EQ(city->Position->Y, 6);
  // These bytes name only field 9, so the id and the position fall back to unset, where a usual
  // protobuf merge would keep them.
  city->MergeFrom(Hex("48 03"));
  EXPECT_EQ(city->Id, 0);
  EXPECT_FALSE(city->Position);
  EXPECT_EQ(city->Armys, (RepeatedField<int32_t>{3}));

  // Floats come packed, one at a time, or both.
  const auto skill = tables::SkillConifgDefine::Parser.ParseFrom(Hex("3A 04 00 00 C0 3F 3D 00 00 20 40"));
  EXPECT_EQ(skill->Rangeparam, (RepeatedField<float>{1.5f, 2.5f}));
  ExpectBytes(*skill, "3A 08 00 00 C0 3F 00 00 20 40");

  const auto row = tables::TalentLevelDefine::Parser.ParseFrom(Hex("08 01 32 00 32 01 61"));
  EXPECT_EQ(row->PreTalent, (RepeatedField<std::string>{"", "a"}));
  // The copy must own its list: changing its first string leaves the row's string empty.
  tables::TalentLevelDefine copy = *row;
  copy.PreTalent[0] = "b";
  copy.Level = 9;
  EXPECT_EQ(row->PreTalent[0], "");
  EXPECT_EQ(row->Level, 0);
}

TEST(Messages, ADerivedRecordEncodesAsItsBase) {
  struct RankedPlayer : MobaiInfo {
    int place = 3;
  };
  RankedPlayer player;
  // The merge takes the base type and fills only the base's fields, so place keeps its 3. The
  // encoding follows the base's field table and does not contain place.
  player.MergeFromOtherMsg(MobaiInfo{.Id = 7});
  ExpectBytes(player, "08 07");
  EXPECT_EQ(player.place, 3);
}

TEST(Messages, AFullWorldMapKeepsItsDefaultCellsInPlace) {
  constexpr int kCells = 552 * 552;
  Bytes file;
  // Starts at 1 to leave room for the last cell: 304,703 empty cells and one with terrain 5 make
  // 552 * 552 = 304,704. If empty cells were dropped on reading or writing, the later ones would
  // move to other indexes.
  for (int i = 1; i < kCells; ++i) file.insert(file.end(), {0x0A, 0x00});
  file.insert(file.end(), {0x0A, 0x02, 0x08, 0x05});

  const auto map = WorldMapData::Parser.ParseFrom(file);
  ASSERT_EQ(map->TerrainLayer.Count(), kCells);
  EXPECT_EQ(map->TerrainLayer.back()->TerrainLayer1, 5);
  // Compares with == inside EXPECT_TRUE, so a failure does not print the roughly 600,000 bytes.
  EXPECT_TRUE(map->ToByteArray() == file);
}

}  // namespace
}  // namespace proto
