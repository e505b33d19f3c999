/*
 * Tests the layer between the raw configuration tables and their users: look-ups by key, the bake
 * that builds the indexes, the records parsed out of text cells, and the texts made from rows. A
 * test sets rows, and the first look-up that needs an index loads the tables and bakes them. Later
 * look-ups read the finished indexes. Since rows are handed out by pointer, several tests compare
 * identity rather than content. Missing data is mostly logged, so the collected warnings and
 * errors are part of the expected result.
 */
#include <gmock/gmock.h>

#include "ConfigFixture.h"
#include "common/containers/OrderedMap.h"
#include "config/All.h"
#include "config/records/ArmyStruct.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/records/HeroRelation.h"
#include "config/records/RankFightObj.h"
#include "config/store/CsvTexts.h"
#include "config/store/Dictionaries.h"
#include "config/store/RowTexts.h"
#include "protocol/heroes/Heroes.h"

namespace game {
namespace {

using LookUpTest = ConfigFixture;
using BakeTest = ConfigFixture;
using RecordTest = ConfigFixture;
using RowTextTest = ConfigFixture;

TEST_F(LookUpTest, FindsRowsByTheirKeyColumns) {
  SetRows<MapSearchDefine>({{.Rank = 1, .Type = 13}});
  SetRows<PropertyDefine>({{.Id = 501}});
  // The two names differ only in case and must stay separate keys.
  SetRows<PlayerShowDefine>({{.Id = 1, .AvatarName = "Role01"}, {.Id = 2, .AvatarName = "role01"}});
  // Rows 5,3 and 3,5 would collide if the order of the key's parts were lost.
  SetRows<GangScienceLvDefine>({{.Id = 5, .Lv = 3}, {.Id = 3, .Lv = 5}, {.Id = 5, .Lv = 4}});
  SetRows<WokouJXDefine>({{.Id = 1, .FuncType = 2, .Kind = 3}, {.Id = 1, .FuncType = 2, .Kind = 3}});

  EXPECT_EQ(ToMapSearchDefine(13)->Rank, 1);
  EXPECT_EQ(ToPropertyDefine(proto::propKey::Loyalty)->Id, 501);
  EXPECT_EQ(ToPlayerShow("role01")->Id, 2);
  EXPECT_EQ(ToGangScienceLvDefine(5, 3), TableLoader::Config().GangScienceLv()[0]);
  // Both rows have the same key. The first one wins, and unlike in other indexes the repeat is
  // neither an error nor a warning.
  EXPECT_EQ(ToWokouJXDefine(1, 2, 3), TableLoader::Config().WokouJX()[0]);
  EXPECT_EQ(warnings, Lines{});
}

TEST_F(LookUpTest, AMissingKeyGivesNoneAndSaysWhich) {
  EXPECT_FALSE(ToCellDefine(7));  // Also the first access, so it has to bake.
  EXPECT_FALSE(ToItemQuatityDefine(7));
  EXPECT_FALSE(ToEquipGemDefine(7));
  EXPECT_FALSE(ToItemMakeDefine(7));
  EXPECT_FALSE(IsItemExsists(7));
  // The whole list is compared, so each look-up must log exactly one line. The fixture's valid
  // settings matter here, because a bake with faulty ones would add errors.
  EXPECT_EQ(errors, (Lines{"BuildingCell中找不到level为7的数据", "找不到品质为7图标的背景图片",
                           "equipGm table is not correct ,can not find the line where grade ==7",
                           "找不到索引为7的打造装备", "道具id：7不存在！"}));

  EXPECT_FALSE(ToHeroDefine(7));
  EXPECT_FALSE(ToPlayerShowDefine("x"));
  EXPECT_FALSE(ToWaidiFGMapDefine(1, 2));
  EXPECT_FALSE(GetArmyStructById(7));
  EXPECT_FALSE(GetSkillDefineByGroupIdAndLv(7, 1));
  // These look-ups share a general message at warning level, naming the table and the key; a key
  // of two parts is printed as a pair.
  EXPECT_EQ(warnings, (Lines{"在HeroDefine字典里找不到Key:7", "在PlayerShowDefine字典里找不到Key:x",
                             "在WokouFGMapDefine字典里找不到Key:(1, 2)", "在ArmyDefine字典里找不到Key:7",
                             "找不到技能:groupId =7   skillLevel = 1"}));
}

TEST_F(LookUpTest, GroupsAndWholeIndexesKeepFileOrder) {
  SetRows<DropGroupDefine>({{.TeamId = 7, .Items = "a"}, {.TeamId = 5}, {.TeamId = 7, .Items = "b"}});
  SetRows<GangScienceDefine>({{.Id = 9}, {.Id = 2}, {.Id = 4}});
  SetRows<HeroJiBanDefine>({{.ID = 8, .NameId = 1}, {.ID = 3}, {.ID = 8, .NameId = 2}});
  SetRows<WokouJXDefine>(
      {{.Id = 1, .FuncType = 2, .Kind = 3, .OperMin = 10}, {.Id = 1, .FuncType = 2, .Kind = 3, .OperMin = 20}});
  // These two accessors return the index as it stands and do not bake. The look-up of group 7
  // below is what fills them.
  EXPECT_FALSE(GetDropGroupDic());
  EXPECT_FALSE(JiBanDatasLists());

  const auto& drops = *ToDropGroupDefine(7);
  ASSERT_EQ(drops.Count(), 2);
  EXPECT_EQ(drops[0]->Items + drops[1]->Items, "ab");
  EXPECT_FALSE(ToDropGroupDefine(6));
  // Keys stand in order of first appearance: 7 comes before 5, and its later row joins the
  // existing group.
  EXPECT_EQ(GetDropGroupDic()->Keys(), (List<int>{7, 5}));
  EXPECT_EQ(GangScienceDic()->Keys(), (List<int>{9, 2, 4}));
  // Three rows give two bonds, as the repeated ID 8 is dropped and its first row kept.
  ASSERT_EQ(JiBanDatasLists()->Count(), 2);
  EXPECT_EQ(JiBanDatasLists()->front()->define->NameId, 1);
  EXPECT_EQ(ToWokouJXDefine(1, 2, 3)->OperMin, 10);
}

TEST_F(LookUpTest, TheFirstSkillOfALevelWins) {
  SetRows<SkillConifgDefine>({{.Id = 1, .Groupid = 4, .Skilllevel = 2}, {.Id = 2, .Groupid = 4, .Skilllevel = 2}});
  EXPECT_EQ(GetSkillDefineByGroupIdAndLv(4, 2)->Id, 1);
  EXPECT_FALSE(GetSkillDefineByGroupIdAndLv(4, 3));
  // The error names the row that was passed over, not the one in use.
  EXPECT_EQ(errors, Lines{"存在相同等级的技能:id:2"});
}

TEST_F(LookUpTest, ScansTakeTheFirstMatch) {
  SetRows<FomationDefine>({{.Id = 1, .Buildlv = 1, .Needsold = {1}},
                           {.Id = 2, .Buildlv = 1, .Needsold = {2, 1}},
                           {.Id = 3, .Buildlv = 1, .Needsold = {1, 2}},
                           {.Id = 4, .Buildlv = 2, .Needsold = {1, 1}}});
  SetRows<EquipQHDefine>(
      {{.Pos = 1, .Lvevl = 9, .Qual = 3}, {.Pos = 1, .Lvevl = 4, .Qual = 3}, {.Pos = 2, .Lvevl = 20, .Qual = 3}});

  // A row matches when it has as many values as the request and each of them occurs there, in any
  // order. Row 1 is too short, so row 2 with 2, 1 is the first match.
  EXPECT_EQ(ToFormationDefine(1, {1, 2})->Id, 2);
  // The values 1, 1 both occur in the request 1, 2 and the counts agree, so this row matches
  // although it has no 2.
  EXPECT_EQ(ToFormationDefine(2, {1, 2})->Id, 4);
  EXPECT_FALSE(ToFormationDefine(1, {1, 3}));
  // Level 20 belongs to another position and does not count. A quality without rows gives 0
  // instead of an error.
  EXPECT_EQ(FindEquipQHMaxLevelByQuality(3, 1), 9);
  EXPECT_EQ(FindEquipQHMaxLevelByQuality(5, 1), 0);
  EXPECT_EQ(ToEquipQhDefineByLevel(4, 1), TableLoader::Config().EquipQH()[1]);
  EXPECT_FALSE(ToEquipQhDefineByLevel(4, 2));
}

TEST_F(LookUpTest, GetValueWorksOnAnyMap) {
  const HeroDefine hero;
  RowDic<HeroDefine> heroes;
  // A null entry does not block its key: the second call puts the row in its place.
  AddValue(heroes, 1, nullptr);
  AddValue(heroes, 1, &hero);
  EXPECT_EQ(GetValue(heroes, 1).Get(), &hero);
  // The third argument silences the warning, so only key 3 is logged.
  EXPECT_FALSE(GetValue(heroes, 2, true));
  EXPECT_FALSE(GetValue(heroes, 3));
  EXPECT_EQ(warnings, Lines{"在HeroDefine字典里找不到Key:3"});
}

// The bake stops at the fault. What it built before stays in use, and a look-up of anything after it bakes again.
TEST_F(BakeTest, StopsOnARepeatedKeyOrAMalformedCell) {
  // Each case has a fault, a look-up served by a step before it and one served by a step after it.
  // Together the pairs pin down the order of the bake's steps, so moving a step can break a case
  // whose tables did not change.
  const struct {
    std::function<void()> fault;
    std::function<void()> builtBefore, notBuilt;
  } cases[] = {
      {[&] { SetRows<HeroDefine>({{.Id = 1}, {.Id = 1}}); }, [] { ToMasterSkillConfig(1); }, [] { ToHeroDefine(1); }},
      {[&] { SetRows<ScienceDefine>({{.Id = 1}, {.Id = 1}}); }, [] { ToSoldierDefine(1); }, [] { ToQuestsDefine(1); }},
      // Nothing looks rows up by this index, yet its repeated key stops the bake all the same.
      {[&] { SetRows<RankDefine>({{.RankId = 1}, {.RankId = 1}}); }, [] { ToForceFlagDefine(1); },
       [] { ToMapCityDefine(1); }},
      {[&] { SetRows<GangScienceLvDefine>({{.Id = 1, .Lv = 2}, {.Id = 1, .Lv = 2}}); }, [] { ToGangScienceDefine(1); },
       [] { ToBuildingFunctionDefine(1); }},
      {[&] { SetRows<RankFightDefine>({{.Rewards = "10#5;"}}); }, [] { ToDropItemDefine(1); },
       [] { ToRankFightObjDefine(1); }},
      {[&] { SetRows<RankFightDefine>({{.Rewards = "10"}}); }, [] { ToTaskDefine(1); }, [] { ToJiBanData(1); }},
      {[&] { SetSettings("3,,5", "", ""); }, [] { ToEquipGemDefine(1); }, [] { ToHeroExpDefine(1); }},
      {[&] { SetSettings("", "", ""); }, [] { GetEquipOnly(); }, [] { IsDispatchResBuildPos(1); }},
  };
  // A copy with valid settings, restored before each case so that only one fault is present at a
  // time.
  const TableFiles sound = files;
  for (const auto& [fault, builtBefore, notBuilt] : cases) {
    SCOPED_TRACE(&fault - &cases[0].fault);
    // Drops what the previous case baked. The function that supplies the bytes has to be set again
    // afterwards.
    RunResets();
    TableLoader::SetBytesDicFunc([this] { return files; });
    files = sound;
    fault();
    EXPECT_THROW(Bake(), Error);
    // Finding no row under the key is only logged; what counts here is whether the look-up throws.
    EXPECT_NO_THROW(builtBefore());
    EXPECT_THROW(notBuilt(), Error);
    // The month card values are read after all the steps tested here, so none of these bakes gets
    // to them.
    EXPECT_EQ(LowMonthCardDailyGold(), 0);
  }
}

TEST_F(BakeTest, AfterAFailedBakeTheStepsItDidNotTakeKeepTheirFormerRows) {
  SetRows<RmbShopDefine>({{.Id = 1, .Region = 1}});
  SetRows<HeroExpDefine>({{.Lv = 1, .BaseExp = 100}});
  Bake();
  SetRows<RmbShopDefine>({{.Id = 1, .Region = 2}});
  SetRows<HeroExpDefine>({{.Lv = 1, .BaseExp = 200}});
  SetRows<HeroDefine>({{.Id = 1}, {.Id = 1}});
  // Loading replaces the tables but not the indexes, which change only as the bake reaches them.
  TableLoader::Load();
  EXPECT_THROW(Bake(), KeyError);

  // The shop index is built before the repeated hero key stops the bake and has the new row. The
  // experience index comes later, so it still serves the old one, which must therefore outlive the
  // reload.
  EXPECT_EQ(ToRmbShopDefine(1)->Region, 2);
  EXPECT_EQ(ToHeroExpDefine(1)->BaseExp, 100);
  EXPECT_EQ(LowMonthCardDailyGold(), 1);
}

TEST_F(BakeTest, ReadsTheGlobalSettings) {
  SetSettings("3, 5,+12", "10:2.5,12:3.5,10:9", "10:300");
  // Reading a month card value does not start a bake, so it is 0 until the look-up below has
  // caused one.
  EXPECT_EQ(LowMonthCardDailyGold(), 0);
  EXPECT_TRUE(IsDispatchResBuildPos(12));
  EXPECT_FALSE(IsDispatchResBuildPos(4));

  // Entry 10 is the gold and 12 the coin. 2.5 becomes 2 and 3.5 becomes 4, as ties go to the even
  // number, and the later 10:9 is ignored.
  EXPECT_EQ(LowMonthCardDailyGold(), 2);
  EXPECT_EQ(LowMonthCardDailyCoin(), 4);
  EXPECT_EQ(AdvanceMonthCardDailyGold(), 300);
  // Without an entry 12 the coin stays 0 and an error quotes the setting, yet the gold already
  // read is kept.
  EXPECT_EQ(AdvanceMonthCardDailyCoin(), 0);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "解析高级月卡信息报错:10:300");
}

TEST_F(BakeTest, ASecondBakeLeavesEverythingHeldValid) {
  SetRows<DropItemDefine>({{.GropId = 1}});
  SetRows<CityBtnUnlockDefine>({{.Id = 1, .Con = "2:5"}});
  SetRows<HeroJiBanDefine>({{.ID = 1, .Hero = "1:101"}});
  SetRows<RankFightDefine>({{.Ranktype = 1, .Rewards = "10#5", .Index = 3}});
  // Everything fetched here is held across the second bake, which must neither free nor empty it.
  const auto drops = ToDropItemDefine(1);
  const auto unlock = ToCityBtnUnlockData(1);
  const auto race = ToRankFightObjDefine(1);
  const auto bonds = JiBanDatasLists();

  Bake();
  // A bake without a new load works on the same tables, so old and new groups point to the same
  // row.
  EXPECT_EQ(drops->front(), ToDropItemDefine(1)->front());
  EXPECT_EQ(unlock->AndCon.Conditions[0][1], "5");
  EXPECT_EQ(race->GetMaxIndex(), 3);
  EXPECT_EQ(bonds->front()->allHeroIdLists, List<int>{101});
  EXPECT_EQ(JiBanDatasLists(), bonds);
}

TEST_F(RecordTest, UnlockConditionsKeepEmptyClauses) {
  const CityBtnUnlockDefine row{.ChapterCon = "1002:3", .Con = "2:10|", .Go = "6:601"};
  const CityBtnUnlockData data(&row);
  using Clauses = List<List<std::string>>;
  // The text after the last bar is a clause too, holding one empty string. A cell that was never
  // filled likewise gives one such clause, not an empty list.
  EXPECT_EQ(data.AndCon.Conditions, (Clauses{{"2", "10"}, {""}}));
  EXPECT_EQ(data.OrCon.Conditions, (Clauses{{""}}));
  EXPECT_EQ(data.ChapterCon->y, 3);
  EXPECT_TRUE(data.HasGuideStep());

  const CityBtnUnlockDefine plain{.ChapterCon = " ", .Go = "66:1"};
  EXPECT_FALSE(CityBtnUnlockData(&plain).HasChapterCon());
  // 66:1 starts with the same digit as 6:601 but is no guide step, so the whole number before the
  // colon decides.
  EXPECT_FALSE(CityBtnUnlockData(&plain).HasGuideStep());
}

TEST_F(RecordTest, ABondHoldsWhenBothSidesAreComplete) {
  const auto holds = [](std::string heroes, const List<int>& own, const List<int>& target) {
    const HeroJiBanDefine row{.Hero = heroes};
    return HeroRelation(&row).RelationExisit(own, target);
  };
  // The number before the colon is the side: 1 for one's own heroes, 2 for the target's. Further
  // heroes do no harm, but each listed one must be on its own side, so 201 among one's own does
  // not help.
  EXPECT_TRUE(holds("1:101,1:102,2:201", {101, 102, 7}, {201}));
  EXPECT_FALSE(holds("1:101,1:102,2:201", {101}, {201}));
  EXPECT_FALSE(holds("1:101,2:201", {101, 201}, {}));
  EXPECT_TRUE(holds("1:101", {101}, {}));
  // A hero listed twice cannot be satisfied, even if the own list holds it twice. A bond without
  // heroes never holds.
  EXPECT_FALSE(holds("1:101,1:101", {101, 101}, {}));
  EXPECT_FALSE(holds("", {101}, {201}));
}

TEST_F(RecordTest, APlaceGetsTheRewardsOfItsBracket) {
  // Index is the last place of a bracket, and the rows are out of order on purpose. Sorted, type 2
  // has place 1, places 2 to 3 and places 4 to 10.
  SetRows<RankFightDefine>({{.Ranktype = 2, .Rewards = "10#1", .Index = 10},
                            {.Ranktype = 2, .Rewards = "10#100", .Index = 1},
                            {.Ranktype = 5, .Rewards = "10#7", .Index = 2},
                            {.Ranktype = 2, .Rewards = "10#30;12#9", .Index = 3}});
  const auto race = ToRankFightObjDefine(2);
  // Place 2 falls in the bracket ending at 3, whose second reward is 12#9.
  EXPECT_EQ(race->GetReward(2)[1].y, 9);
  EXPECT_EQ(race->GetReward(10)[0].y, 1);
  // Places beyond the last bracket or below 1 get an empty list, not the nearest bracket.
  EXPECT_TRUE(race->GetReward(11).empty());
  EXPECT_TRUE(race->GetReward(0).empty());
  EXPECT_EQ(race->GetMaxIndex(), 10);
}

TEST_F(RecordTest, AnArmysPowerComesFromItsFilledSlots) {
  // Slot 1 has an ability but no type or position, so only slot 2 counts as filled.
  SetRows<ArmyDefine>({{.Id = 1, .HeroAble1 = 9, .HeroType2 = 4, .HeroAble2 = 6, .Pos2 = 2003}});
  SetRows<ArmyHeroAbleDefine>({{.AbleId = 6, .Props = "1:100,2:10"}});
  // The first row of a type wins; with the second one the power would be far lower.
  SetRows<ArmyHeroTypeDefine>({{.Type = 4, .PropsRate = "1:5000,3:20000"}, {.Type = 4, .PropsRate = "1:1"}});
  SetRows<PropertyDefine>({{.Id = 1, .CombatRatio = 2}, {.Id = 2, .CombatRatio = 0.5f}, {.Id = 3, .CombatRatio = 9}});

  const auto army = GetArmyStructById(1);
  ASSERT_EQ(army->Heros.Count(), 1);
  EXPECT_EQ(army->Heros[0].pos, 2003);
  // Rates are in ten-thousandths. Property 1 gives 100 * 0.5 * 2 = 100, property 2 has no rate and
  // gives 10 * 0.5 = 5, and property 3 has a rate but no base value, so it adds nothing.
  EXPECT_FLOAT_EQ(army->GetPower(), 105);
  // The army is built once and then shared, so both look-ups return the same object.
  EXPECT_EQ(GetArmyStructById(1), army);
}

TEST_F(RowTextTest, NamesKindsAndItems) {
  // The source echoes the text id, so the expected strings show which id was asked for.
  SetTextSource([](int id) { return "#" + std::to_string(id); });
  EXPECT_EQ(ToSoldierTypeStr(2) + ToSoldierTypeStr(3) + ToSoldierTypeStr(0), "#10417#10416#10412");
  EXPECT_EQ(ToHeroTypeStr(4) + ToHeroTypeStr(5) + ToHeroLeixingStr(2), "#10411#10412#10414");

  SetRows<ItemQuatityDefine>({{.Level = 3, .Code = "7ccf5a"}});
  SetRows<ItemDefine>({{.Id = 1, .NameId = 77, .Grade = 3}, {.Id = 2, .Grade = 4}});
  EXPECT_EQ(ItemNameWithColor(ToItemDefine(1)), "<color=#7ccf5a>#77</color>");
  // Grade 4 has no quality row and hence no colour. The result is empty rather than an uncoloured
  // name, and an error names the item.
  EXPECT_EQ(ItemNameWithColor(ToItemDefine(2)), "");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1], "ItemNameWithColor:: 颜色格式字符串错误 itemId:2");
}

TEST_F(RowTextTest, BonusValuesRoundDown) {
  SetRows<AdditiveDefine>(
      {{.Id = 1, .Value = 1599, .ValueFormat = "{0}%", .Format = 100}, {.Id = 2, .ValueFormat = "+{0}"}});
  // 1599 / 100 is 15.99, cut to 15. Passing false skips the division, so 1500 stays as it is.
  EXPECT_EQ(ToAdditiveValueString(1), "15%");
  EXPECT_EQ(ToAdditiveValueString(1, 1500, false), "1500%");
  // -0.05 goes down to -1, not toward zero.
  EXPECT_EQ(ToAdditiveValueString(1, -5, true), "-1%");
  // This row sets no divisor, so the value is used undivided.
  EXPECT_EQ(ToAdditiveValueString(2, 40, true), "+40");
  // An unknown id gives an empty text when a value is passed and 0 when none is, and only one of
  // the two calls logs it.
  EXPECT_EQ(ToAdditiveValueString(3, 40, true), "");
  EXPECT_EQ(ToAdditiveValueString(3), "0");
  EXPECT_EQ(errors, Lines{"ID:3 没有 Additive Define！"});
}

TEST_F(RowTextTest, ABattleTypeWithoutASceneIsNamedInTheError) {
  SetRows<BattleScenesDefine>({{.BattleType = 1, .SceneName = "Plain"}});
  EXPECT_EQ(BattleSceneName(1), "Plain");
  // Unlike the look-ups that log and return nothing, this one throws.
  EXPECT_THAT([] { BattleSceneName(42); }, testing::ThrowsMessage<KeyError>(testing::HasSubstr("42")));
}

TEST_F(RowTextTest, CsvTextsSkipFaultyLines) {
  const CsvTexts texts("id,text\na,first\r\nb,second,more\nbroken\na,again\n");
  // Lines are split at the line feed alone, so a carriage return stays in the text. Columns after
  // the second are ignored.
  EXPECT_EQ(texts.Get("a"), "first\r");
  EXPECT_EQ(texts.Get("b"), "second");
  // The first line is a header and not an entry, so its id is not found and the message text is
  // returned instead.
  EXPECT_EQ(texts.Get("id"), "id = id的消息找不到!");
  // Lines are counted from 1 with the header included. The final line feed leaves an empty sixth
  // line, which is reported as faulty too.
  EXPECT_EQ(errors, (Lines{"csv config error in line 4", "duplicate ID in line 5 : a", "csv config error in line 6"}));
}

}  // namespace
}  // namespace game
