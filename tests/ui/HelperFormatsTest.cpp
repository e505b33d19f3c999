/*
 * Checks the helpers that turn amounts, times, items, bonuses, heroes and armies into text or
 * derived values, by calling them with fixed inputs and comparing the results. The fixture adds
 * nothing to ClientTest, but the tests lean on the client behind it: the current language decides
 * units and words, and the config tables supply the rows behind the ids. Facts about the player
 * are passed in where a helper accepts them, as with unlock conditions and armies. Elsewhere the
 * bag counts as empty, so costs fall short.
 */
#include "config/army/Armies.h"
#include "config/events/Activities.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/text/Text.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "support/journey/ClientTest.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Unlocks.h"
#include "ui/items/CurveControler.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

using namespace UIUtils;

class HelperFormatsTest : public test::ClientTest {};

TEST_F(HelperFormatsTest, AmountsAreCutInTheUnitsOfTheLanguage) {
  struct Case {
    LanguageType language;
    double amount;
    std::string shown;
  };
  // Amounts are cut to one decimal, not rounded: 19,999 in Korean is 1.9999 units of 10,000 and
  // shows as 1.9만, and in English it is 19.999 thousands and shows as 19.9K. A zero decimal is
  // dropped, as in 1만. Just below the first unit the number stays plain, so 9,999.99 gives 9999.9.
  // The sign does not affect the choice of unit.
  const Case cases[] = {
      {LanguageType::Ko, 19'999, "1.9만"},
      {LanguageType::Ko, 9'999.99, "9999.9"},
      {LanguageType::Ko, 10'000, "1만"},
      {LanguageType::Ko, 234'567'890, "2.3억"},
      {LanguageType::Ko, -15'000, "-1.5만"},
      {LanguageType::Ch, 0.05, "0"},
      {LanguageType::En, 19'999, "19.9K"},
      {LanguageType::En, 1'500, "1.5K"},
      {LanguageType::Jp, 1'999, "1.9K"},
      {LanguageType::En, 1'000'000, "1M"},
      {LanguageType::En, -2'500, "-2.5K"},
      {LanguageType::En, 3'200'000'000'000, "3.2T"},
      {LanguageType::Zh, 120'000'000'000'000, "120兆"},
  };
  for (const Case& c : cases) {
    // The units come from the current language, so it has to be set before the amount is
    // formatted.
    Speak(c.language);
    EXPECT_EQ(ResourceFormat(c.amount), c.shown) << c.amount;
  }
  // Cuts towards zero. Rounding down would give -1.3.
  EXPECT_DOUBLE_EQ(NumberDot(-1.25), -1.2);
}

TEST_F(HelperFormatsTest, NumbersInChineseWords) {
  // A run of empty places is read as a single 零: 1,001 skips two places and 100,000,005 skips a
  // whole group of four, yet both have just one. Trailing zeros are not read, as in 2,000. A
  // leading ten drops its 一 (15 is 十五), but a ten after higher digits keeps it (1,010 ends in 一十).
  const std::pair<int, std::string_view> cases[] = {
      {0, "零"},
      {10, "十"},
      {15, "十五"},
      {105, "一百零五"},
      {1'010, "一千零一十"},
      {2'000, "二千"},
      {1'001, "一千零一"},
      {10'000, "一万"},
      {10'500, "一万零五百"},
      {20'000'000, "二千万"},
      {100'000'005, "一亿零五"},
      {-12, "负十二"},
  };
  for (const auto& [value, words] : cases) EXPECT_EQ(NumToChinese(value), words) << value;
  // 10,000 is one past the range of this helper, which covers a single group of four digits.
  EXPECT_EQ(ToChineseWithinTenThousand(10'000), "");
}

TEST_F(HelperFormatsTest, DurationsInWordsAndAsAClock) {
  EXPECT_EQ(ToTimespanFormatStrInShort(3'725, false), "01:02:05");
  // 90,061 seconds are one day, one hour, one minute and one second. Past a day the flag decides
  // whether the seconds are shown: false leaves them out, true keeps them.
  EXPECT_EQ(ToTimespanFormatStrInShort(90'061, false), "1d 01:01");
  // Exactly one day keeps its seconds even with the flag false, unlike the longer time above.
  EXPECT_EQ(ToTimespanFormatStrInShort(86'400, false), "1d 00:00:00");
  EXPECT_EQ(ToTimespanFormatStrInShort(90'061, true), "1d 01:01:01");
  // With true, the zero parts after the largest unit are written out. With false they are left
  // out, and 60 seconds end in a space that callers joining texts will see.
  EXPECT_EQ(ToTimespanFormatStr(3'600, true), "1h 0m 0s");
  EXPECT_EQ(ToTimespanFormatStr(45, false), "45s");
  EXPECT_EQ(ToTimespanFormatStr(60, false), "1m ");
  EXPECT_EQ(ConvertTimeToShowTime(59), "Just now");
  EXPECT_EQ(ConvertTimeToShowTime(60), "1 min ago");
  // 2,592,000 seconds are 30 days, which is where months begin.
  EXPECT_EQ(ConvertTimeToShowTime(2'592'000), "1 mo ago");
  // This variant takes milliseconds: 7,200,000 of them are 7,200 seconds, or two hours.
  EXPECT_EQ(ConvertMilliTimeToShowTime(7'200'000), "2 h ago");
}

TEST_F(HelperFormatsTest, TextUtilities) {
  // Bold and size tags go, in either letter case, and their contents stay. Colour tags are kept.
  EXPECT_EQ(AnalysisRichText("<B>a</b><size=30>b</size><color=red>c</color>"), "ab<color=red>c</color>");
  // A space becomes +, so a real + has to be escaped as %2B to stay distinct. Letters outside
  // ASCII pass through unencoded.
  EXPECT_EQ(FormatHttpGetParam("a b&c=d?#%+é"), "a+b%26c%3Dd%3F%23%25%2Bé");
  EXPECT_EQ(ToInt(" -42 "), -42);
  // Trailing letters spoil the whole number instead of yielding 4. The result 0 therefore cannot
  // be told from a real zero.
  EXPECT_EQ(ToInt("4x"), 0);
  WarningPosInfo pos{.X = 0, .Y = 5};
  // A zero in one coordinate is still a place. With both at zero, or with no position at all, the
  // text shows question marks.
  EXPECT_EQ(GetPositionWithUnderLine(&pos, false), "(0,5)");
  pos.Y = 0;
  EXPECT_EQ(GetPositionWithUnderLine(&pos, true),
            "(???,???"
            ")");
  EXPECT_EQ(GetPositionWithUnderLine(nullptr, false),
            "(???,???"
            ")");
  EXPECT_EQ(GetPositionWithUnderLine(12, 34, true), "{a href=()}(12,34){/a}");
}

TEST_F(HelperFormatsTest, CountsCostsAndDrops) {
  Speak(LanguageType::En);
  // Nothing is owned until the bag is known, so every need falls short.
  EXPECT_EQ(GetItemNumStringByConfigId(10, 987'654'321), "987654321");
  EXPECT_EQ(GetItemNumStringByConfigId(13, 25'000), "25K");
  EXPECT_EQ(GetItemNumHaveAndNeedString(20'000, 13), "<color=red>0</color>/20K");
  EXPECT_EQ(GetItemNumNeedString(5, 13, false), "<color=#ff0000>5</color>");
  EXPECT_EQ(GetItemCostMes(5001003, 3), std::make_tuple(false, 0, 60));
  // A need of zero counts as met even with an empty bag.
  EXPECT_EQ(GetItemCostMes(13, 0), std::make_tuple(true, 0, 0));
  EXPECT_EQ(GetItemNumByConfigId(GangFundId), 0);

  const auto fixed = ToFixedDropItemsList(9001);
  ASSERT_EQ(fixed.Count(), 3);
  // In these pairs x is the item id and y the count.
  EXPECT_EQ(fixed[2].x, 14);
  EXPECT_EQ(fixed[2].y, 1'500);
  EXPECT_EQ(ToRandomDropItemsList(9001).Count(), 2);
  EXPECT_TRUE(ToFixedDropItemsList(9002).empty());

  const auto ways = ToItemDescAndPath(ToItemDefine(3001001)->GetPath);
  ASSERT_EQ(ways.Count(), 2);
  EXPECT_EQ(ways[0].first, "Look in your bag");
  // The second half is a jump in text form, with commas between the kind, the window and its
  // parameters.
  EXPECT_EQ(ways[0].second, "1,BackPackWindow");
  EXPECT_EQ(ways[1].second, "1,ItemMarketWindow,1,2,11");
  EXPECT_TRUE(ToItemDescAndPath("  ").empty());

  // Unknown first, then by weight, grade and id.
  List<IntPair> rewards{{13, 1}, {10, 1}, {16, 1}, {99999, 1}, {2200102, 1}, {14, 1}};
  AllowError("99999");
  SortReward(&rewards);
  List<int> order;
  for (const IntPair& reward : rewards) order.push_back(reward.x);
  EXPECT_THAT(order, testing::ElementsAre(99999, 10, 13, 14, 2200102, 16));
}

TEST_F(HelperFormatsTest, BonusRowsAndSkillFormulas) {
  EXPECT_EQ(GetAdditiveDes(*ToAdditiveDefine(9101)), "Gathering speed +15%");
  EXPECT_EQ(GetAdditiveDes(*ToAdditiveDefine(9102)), "Upkeep -1500");
  EXPECT_EQ(GetAdditiveDes(*ToAdditiveDefine(9103)), "Troop capacity +60");
  // The same row reads well as a whole description but throws when its value alone is asked for. A
  // caller cannot conclude from one that the other works.
  EXPECT_THROW(GetAdditiveValueDes(*ToAdditiveDefine(9103)), FormatError);
  // The formula in braces is in prefix form: 2 times 10.25 is 20.5, shown as 21. The negative case
  // below gives -21, so halves round away from zero, unlike the cut in ResourceFormat.
  EXPECT_EQ(RenderSkillLisp("Deal {(* sh 2)} damage", 10.25f, 0, 0), "Deal 21 damage");
  EXPECT_EQ(RenderSkillLisp("Deal {(* sh -2)} and {(+ zl nl)}", 10.25f, 3, 4), "Deal -21 and 7");
  EXPECT_EQ(RenderSkillLisp("No formula", 1, 2, 3), "No formula");
  // The figures agree with 3,600 / (1 + 0.2 + 0.3), the last bonus being given in ten-thousandths.
  EXPECT_EQ(ToTimeWithBonuses(3'600, 0.2f, 3'000), 2'400);
  // The two resource-field slots take their building's bonus as a flat step, not a share of the value.
  EXPECT_EQ(ToBuffAndBuildBuffValue(100, 1, 111, true), 101);
  EXPECT_EQ(ToBuffAndBuildBuffValue(100, 1, 112, true), 101);
  EXPECT_EQ(ToBuffAndBuildBuffValue(100, 1, 113, true), 100);
  EXPECT_EQ(GetHeroPropById(propKey::Intellect, 102, true), 130);
  // The sample's worth of a second is 0.035 gold: an hour is 126 gold, and any time left costs a whole gold at least.
  EXPECT_EQ(GetValueByTimeToResOrMoney(3'600, 10), 126);
  EXPECT_EQ(GetValueByTimeToResOrMoney(10, 10), 1);
  // An item that cannot be priced by time throws instead of returning 0, which would read as free.
  EXPECT_THROW(GetValueByTimeToResOrMoney(10, 21), ArgumentError);
}

TEST_F(HelperFormatsTest, UnlockConditions) {
  UnlockFacts facts{.playerLevel = 15, .gangId = 0, .chapterId = 4};
  std::string text;
  // A condition is a kind and a value joined by a colon. The level has to be at least the value,
  // so 15 passes and 14 fails.
  EXPECT_TRUE(AnalysisUnlockLevel("1:15", &text, facts));
  EXPECT_EQ(text, "Reach lord level 15. ");
  facts.playerLevel = 14;
  EXPECT_FALSE(AnalysisUnlockLevel("1:15", &text, facts));
  EXPECT_FALSE(AnalysisUnlockLevel("1:15", &text, {}));
  // A value that is not a number counts as met, like the unknown kinds and malformed texts in the
  // loop below. A slip in the config therefore opens a feature rather than locking it.
  EXPECT_TRUE(AnalysisUnlockLevel("1:x", &text, facts));
  // Being in chapter 4 does not yet meet "3:4". A chapter of -1 does, so it is not compared as a
  // small number.
  EXPECT_FALSE(AnalysisUnlockLevel("3:4", &text, facts));
  EXPECT_TRUE(AnalysisUnlockLevel("3:4", &text, {.chapterId = -1}));
  for (const char* always : {"0:10", "abc", "x:5", ""})
    EXPECT_TRUE(AnalysisUnlockLevel(always, &text, facts)) << always;

  ActivityDefine activity;
  activity.Unlock = {"1:10", "2:0"};
  activity.OrUnlock = {""};
  facts.playerLevel = 5;
  EXPECT_FALSE(AnalysisAllUnlockLevel(activity, &text, facts));
  // The text gathers both conditions instead of stopping at the first that fails.
  EXPECT_EQ(text, "Reach lord level 10. Join a guild. ");
  activity.OrUnlock = {};
  EXPECT_TRUE(AnalysisAllUnlockLevel(activity, &text, facts));
  EXPECT_EQ(text, "Reach lord level 10. Join a guild. ");
}

TEST_F(HelperFormatsTest, TheCurveDriverRunsOnceWrapsAndBounces) {
  // Shared by the three drivers, which hold its address, so it must outlive them. The count of
  // ends is never reset: reading 1 at the bottom also shows that the bouncing and wrapping drivers
  // did not report an end.
  struct Seen : ICurveControlerFunction {
    List<float> xs;
    int ends = 0;
    void GetYbyX(float x) override { xs.push_back(x); }
    void OnOnceLoopEnd() override { ++ends; }
  } seen;
  CurveControler bounce({&seen}, CurveControler::LoopMods::LoopBack, 0, std::numbers::pi_v<float>);
  for (int i = 0; i < 10; ++i) bounce.Update(0.3f);
  // Ten steps reach 3.0, still below pi. The eleventh reaches 3.3, and the overshoot is reflected:
  // 2 * pi - 3.3 is about 2.98, now moving left.
  bounce.Update(0.3f);
  EXPECT_NEAR(bounce.X(), 2.98f, 0.01f);
  EXPECT_FALSE(bounce.IsToRight());

  CurveControler wrap({&seen}, CurveControler::LoopMods::LoopBackToStart, 0, 1);
  for (int i = 0; i < 3; ++i) wrap.Update(0.3f);
  // The fourth step reaches 1.2 and wraps to 0.2, keeping the overshoot instead of restarting at
  // 0.
  wrap.Update(0.3f);
  EXPECT_NEAR(wrap.X(), 0.2f, 1e-5f);

  seen.xs.clear();
  CurveControler once({&seen}, CurveControler::LoopMods::Once, 0, 1);
  once.Update(0.95f);
  // 0.95 + 0.1 passes the end, but the listener receives exactly 1, so a curve finishes on its
  // final value.
  once.Update(0.1f);
  EXPECT_EQ(seen.xs.back(), 1.f);
  EXPECT_EQ(seen.ends, 1);
  EXPECT_TRUE(once.IsLoopEnd);
  EXPECT_THROW(CurveControler({}, CurveControler::LoopMods::Once, 1, 1), ArgumentError);
}

TEST_F(HelperFormatsTest, TheStringMapRemembersWhatItDoesNotKnow) {
  EXPECT_EQ(StringP::P("test"), "Test");
  EXPECT_EQ(StringP::P("Same as ever"), "Same as ever");
  EXPECT_EQ(StringP::P("unknown"), "unknown");
  EXPECT_EQ(StringP::Ins().Get("unknown"), "unknown");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using namespace UIUtils;

TEST_F(HelperFormatsTest, BondsHoldWhenTheirHeroesServeTogether) {
  const auto [bonds, traits] = GetTeamBuffStr({101, 102, 103});
  EXPECT_THAT(bonds, testing::ElementsAre(
                         "Sworn Brothers: Strength <color=#7ccf5a>+50</color> Intellect <color=#7ccf5a>+10%</color>"));
  EXPECT_THAT(traits,
              testing::ElementsAre("Vanguard[2]: the whole army gains Strength <color=#7ccf5a>+30</color>"
                                   " (<color=#ff5a46>Hal Fenwick</color>, <color=#ff7a66>Edwin Thorne</color>)"));
  // Heroes 101 and 103 are linked by a grudge, as the next lines show, but that link applies
  // between opposing armies and gives no bond within one team.
  EXPECT_TRUE(GetTeamBuffStr({101, 103}).first.empty());

  EXPECT_EQ(GetSelfHeroRelationByArmyHeroIds({101}, {103}).Count(), 1);
  EXPECT_EQ(GetHeroRelationDesc({101}, {103}).front(), "Old Grudge: Strength <color=#e2574c>-20</color>");
  EXPECT_EQ(GetAllHeroRelationByHeroID(101).Count(), 2);
  EXPECT_EQ(GetBadHeroRelationByHeroID(103).Count(), 1);
  EXPECT_EQ(GetGoodHeroRelationByHeroID(103).Count(), 0);

  // Two traits are found among these heroes but one is in force, so a list meant to show active
  // effects needs the valid variant.
  EXPECT_EQ(GetValidTeXinByArmyIDs({101, 102}).Count(), 1);
  EXPECT_EQ(GetTeXinByArmyIDs({101, 102}).Count(), 2);
  EXPECT_EQ(GetTeXinHeroNames({101, 102, 103}, 1), "Hal Fenwick, Edwin Thorne");
  EXPECT_EQ(GetStringByEffect("3:12", "00FF00"), "Troops <color=#00FF00>12%</color>");
  // An unknown effect kind gives a readable text instead of an error.
  EXPECT_EQ(GetStringByEffect("99:12", "00FF00"), "No effect");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using namespace UIUtils;

TEST_F(HelperFormatsTest, AnArmyKeepsOnlyTheTroopsAndHeroesThatExist) {
  const auto group = [](int hero, int soldier, int count) {
    return New<GroupInfo>(GroupInfo{.HeroId = hero, .SoldId = soldier, .SoldNum = count});
  };
  // Stands in for the player's data: hero 9 does not exist, other heroes lead up to 400 troops,
  // and 500 soldiers of kind 91002 are available and none of other kinds.
  const ArmyFacts facts{
      .heroTroops = [](int hero) { return hero == 9 ? std::nullopt : std::optional<int>(400); },
      .activeSoldiers = [](int soldier) { return soldier == 91002 ? 500 : 0; },
  };
  // An unknown kind becomes the first kind of the troops' table, whichever feature's rows come first.
  const int firstKind = TableLoader::Config().Soldier().at(0)->Id;
  ExpectError(std::to_string(firstKind));
  // Groups draw on the shared stock in order. Hero 1 takes 400 of the 500, hero 9's group is
  // removed without using up its 50, and hero 2 asks for 400 but gets the 100 left. Hero 3's
  // unknown kind is replaced by one with no stock, so that group stays with 0 troops.
  const auto army = CheckArmy(New<ArmyInfoOne>(ArmyInfoOne{.ArmyInfo = {group(1, 91002, 400), group(9, 91002, 50),
                                                                        group(2, 91002, 400), group(3, 777, 20)}}),
                              facts);
  ASSERT_EQ(army->ArmyInfo.Count(), 3);
  EXPECT_EQ(army->ArmyInfo[0]->SoldNum, 400);
  EXPECT_EQ(army->ArmyInfo[1]->HeroId, 2);
  EXPECT_EQ(army->ArmyInfo[1]->SoldNum, 100);
  EXPECT_EQ(army->ArmyInfo[2]->SoldId, firstKind);
  EXPECT_EQ(army->ArmyInfo[2]->SoldNum, 0);

  EXPECT_EQ(GetSoldPowerOne({91001, 91002, 91003}, false), 3);
  EXPECT_EQ(GetSoldPowerOne({91001, 91002, 91003}, true), 5);
  EXPECT_EQ(GetSoldierTypeByLandId(104), armType::Qiangbing);
  // Lands 104 and 1 give the same troop type, so a land cannot be recovered from its type.
  EXPECT_EQ(GetSoldierTypeByLandId(1), armType::Qiangbing);
  EXPECT_EQ(GetLandIdBySoldierType(armType::Gongbing), 105);
  EXPECT_EQ(GetBuildTypeByArmType(armType::Hero), 10021);
  // A band starts at its round number: 99 is still a handful, 100 already hundreds.
  EXPECT_EQ(GetSoldierCountDecs(99), "A handful");
  EXPECT_EQ(GetSoldierCountDecs(100), "Hundreds");
  EXPECT_EQ(GetSoldierCountDecs(100'000), "A great host");
}

}  // namespace
}  // namespace game
