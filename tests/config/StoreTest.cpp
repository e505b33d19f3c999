/*
 * Checks the look-ups listed in Indexes.inc and the wire form of the settings table. Tests plant
 * rows with SetRows, look them up and read the warnings the fixture gathered. Each include expands
 * the list by what BY_NUMBER, BY_TEXT, BY_PAIR and GROUPED mean at that point, so one pass plants
 * the rows and a second queries them.
 */
#include "ConfigFixture.h"
#include "common/containers/OrderedMap.h"
#include "config/All.h"

namespace game {
namespace {

using StoreTest = ConfigFixture;

// Every index of Indexes.inc, from its own line: a row is found by the key column, and a missing key is named.
TEST_F(StoreTest, EveryLookUpFindsItsRowByItsKeyColumnAndNamesAMissingKey) {
// The wanted row 7 stands second, so a look-up that merely returned the first row would fail.
#define BY_NUMBER(index, Table, Column, LookUp) SetRows<Table##Define>({{.Column = 8}, {.Column = 7}});
// Only the case differs between the stored "Seven" and the missing "seven", so text keys must
// match exactly.
#define BY_TEXT(index, Table, Column, LookUp) SetRows<Table##Define>({{.Column = "eight"}, {.Column = "Seven"}});
#define BY_PAIR(index, Table, First, Second, LookUp) \
  SetRows<Table##Define>({{.First = 8, .Second = 8}, {.First = 7, .Second = 8}});
#define GROUPED(index, Table, Column, LookUp)
#include "config/store/Indexes.inc"

  Lines expected;
  int checked = 0;
#define EXPECT_LOOK_UP(Table, LookUp, Found, Missing, Shown)            \
  ++checked;                                                            \
  EXPECT_EQ(LookUp Found, TableLoader::Config().Table()[1]) << #LookUp; \
  EXPECT_FALSE(LookUp Missing) << #LookUp;                              \
  expected.push_back("在" #Table "Define字典里找不到Key:" Shown);
#define BY_NUMBER(index, Table, Column, LookUp) EXPECT_LOOK_UP(Table, LookUp, (7), (9), "9")
#define BY_TEXT(index, Table, Column, LookUp) EXPECT_LOOK_UP(Table, LookUp, ("Seven"), ("seven"), "seven")
#define BY_PAIR(index, Table, First, Second, LookUp) EXPECT_LOOK_UP(Table, LookUp, (7, 8), (8, 7), "(8, 7)")
#define GROUPED(index, Table, Column, LookUp)
#include "config/store/Indexes.inc"
#undef EXPECT_LOOK_UP

  // Guards against an include that expands to nothing; a new single-row index in Indexes.inc
  // raises this number.
  EXPECT_EQ(checked, 105);
  EXPECT_EQ(warnings, expected);
  EXPECT_EQ(errors, Lines{});
}

TEST_F(StoreTest, EveryGroupedLookUpGivesItsRowsInFileOrder) {
// Key 7 stands at positions 0 and 2 around an 8, so the group must gather rows that are not
// neighbours and keep their order.
#define GROUPED(index, Table, Column, LookUp) SetRows<Table##Define>({{.Column = 7}, {.Column = 8}, {.Column = 7}});
#include "config/store/Indexes.inc"
  SetRows<EquipOnlyDefine>({{.Id = 7}, {.Id = 8}, {.Id = 7}});
  // These three have a unique index too.
  SetRows<GodsWarDefine>({{.Id = 1, .Chapter = 7}, {.Id = 2, .Chapter = 8}, {.Id = 3, .Chapter = 7}});
  // Id repeats to form the group, while the pairs (7, 1), (8, 1) and (7, 2) stay distinct.
  SetRows<WokouFGMapDefine>({{.Id = 7, .LandId = 1}, {.Id = 8, .LandId = 1}, {.Id = 7, .LandId = 2}});
  SetRows<HeroTeXinDefine>({{.ID = 1, .Texin = 7}, {.ID = 2, .Texin = 8}, {.ID = 3, .Texin = 7}});

  const auto expectGroup = [](auto group, auto rows, std::string_view lookUp) {
    ASSERT_TRUE(group) << lookUp;
    ASSERT_EQ(group->Count(), 2) << lookUp;
    EXPECT_EQ((*group)[0], rows[0]) << lookUp;
    EXPECT_EQ((*group)[1], rows[2]) << lookUp;
  };
#define GROUPED(index, Table, Column, LookUp)                     \
  expectGroup(LookUp(7), TableLoader::Config().Table(), #LookUp); \
  EXPECT_FALSE(LookUp(9)) << #LookUp;
#include "config/store/Indexes.inc"
  expectGroup(GetEquipOnly()->Find(7), TableLoader::Config().EquipOnly(), "GetEquipOnly");
  // One warning for the missing key 9 of each GROUPED line; EquipOnly is asked only for 7 and adds
  // none.
  EXPECT_EQ(warnings.size(), 8u);
  EXPECT_EQ(warnings.front(), "在WokouFGMapDefine字典里找不到Key:9");
}

TEST_F(StoreTest, ScansBeforeTheBakeRunItFirst) {
  SetRows<ForceFlagDefine>({{.Id = 1, .Type = 2}, {.Id = 2, .Type = 3}, {.Id = 3, .Type = 2}});
  const auto flags = ToForceFlagDefineList(2);
  ASSERT_EQ(flags.Count(), 2);
  EXPECT_EQ(flags[1]->Id, 3);
  EXPECT_TRUE(HonorDefineDic());

  RunResets();
  // Set after the resets and before the look-up below, which has to load and bake again by itself.
  TableLoader::SetBytesDicFunc([this] { return files; });
  SetRows<FomationDefine>({{.Id = 4, .Buildlv = 1, .Needsold = {1, 1}}});
  EXPECT_EQ(ToFormationDefine(1, {1, 2})->Id, 4);
}

TEST_F(StoreTest, TheGlobalSettingsHaveTheirColumnsInOrder) {
  const auto& fields = GlobalConfigDefine::kMessageType.fields;
  ASSERT_EQ(fields.size(), 228u);
  std::map<proto::FieldKind, int> kinds;
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].number, i + 1);
    EXPECT_FALSE(fields[i].repeated) << fields[i].name;
    ++kinds[fields[i].kind];
  }
  using Kind = proto::FieldKind;
  EXPECT_EQ(kinds, (std::map<Kind, int>{{Kind::Int32, 133}, {Kind::Int64, 9}, {Kind::Float, 8}, {Kind::String, 78}}));
  EXPECT_STREQ(fields[0].name, "LeaderToTroops");
  EXPECT_STREQ(fields[140].name, "DispatchResBuildPos");
  EXPECT_STREQ(fields[227].name, "GuanChangeParam1");

  EXPECT_EQ(GlobalConfigDefine{}.ToByteArray(), Bytes{});
  // Field 228 as a varint has the tag 228 * 8 + 0 = 1824 = 14 * 128 + 32, written as 32 + 128 =
  // 160, then 14.
  EXPECT_EQ(GlobalConfigDefine{.GuanChangeParam1 = 5}.ToByteArray(), (Bytes{160, 14, 5}));
  EXPECT_EQ(GlobalConfigDefine{.CreateGang = "1:2"}.ToByteArray(), (Bytes{130, 1, 3, 49, 58, 50}));
  EXPECT_EQ(GlobalConfigDefine{.LeaderToTroops = 1.5f}.ToByteArray(), (Bytes{13, 0, 0, 192, 63}));
  const Bytes power = GlobalConfigDefine{.RankPlayerPower = 3'000'000'000}.ToByteArray();
  // 3,000,000,000 exceeds the int32 maximum of 2,147,483,647, so the column must stay 64 bits wide
  // both in writing and in parsing.
  EXPECT_EQ(power, (Bytes{184, 2, 128, 188, 193, 150, 11}));
  EXPECT_EQ(GlobalConfigDefine::Parser.ParseFrom(power)->RankPlayerPower, 3'000'000'000);
}

}  // namespace
}  // namespace game
