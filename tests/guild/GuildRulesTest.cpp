/*
 * Checks the rules behind the guild windows by calling their static functions on records built by
 * hand: sorting, searching, form checks, bar fills, time counts and text lookups. Plain TEST cases
 * need no client; those on GuildLogTest log in first, because they read texts and tables. The
 * tests share no state, and each table of cases names the input in its failure message.
 */
#include <limits>

#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "guild/help/GangHelpWindow.h"
#include "guild/history/GangHistoryWindow.h"
#include "guild/home/GangWindow.h"
#include "guild/join/GangJoinWindow.h"
#include "guild/members/GangApplyView.h"
#include "guild/members/GangMemberWindow.h"
#include "guild/science/GangScienceWindow.h"
#include "protocol/app/Language.h"
#include "protocol/guild/Records.h"
#include "protocol/heroes/Heroes.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// Fills just the fields that the order and the search by name look at; the short name stays empty
// until a test sets it.
Ptr<GangBaseSideInfo> Guild(std::string name, int32_t level, int64_t power, int32_t members, int32_t places) {
  return New<GangBaseSideInfo>(GangBaseSideInfo{
      .Level = level, .Name = std::move(name), .AllPower = power, .UnitCurr = members, .UnitMax = places});
}

// Reduces the guilds to their names, so that a wrong order reads plainly in a failure.
List<std::string> Names(const List<Ptr<GangBaseSideInfo>>& guilds) {
  List<std::string> names;
  for (const auto& guild : guilds) names.push_back(guild->Name);
  return names;
}

/// Texts and tables need a client that has logged in.
class GuildLogTest : public test::SandboxClientTest {};

TEST(GuildJoinList, OpenGuildsComeFirstByLevelAndPowerAndFullOnesKeepTheirOrder) {
  // An over-full guild counts as full, and the full ones stay as they came.
  List<Ptr<GangBaseSideInfo>> guilds = {Guild("overfull", 9, 9, 52, 50), Guild("low", 1, 500, 3, 30),
                                        Guild("full", 8, 9, 30, 30), Guild("strong", 3, 900, 3, 30),
                                        Guild("weak", 3, 100, 3, 30)};
  // Level decides before power: "low" has 500 power against 100 for "weak", yet follows it, being
  // of level 1 against 3. The full guilds come last, although their levels, 9 and 8, are the
  // highest.
  GangJoinView::SortGuilds(guilds);
  EXPECT_EQ(Names(guilds), (List<std::string>{"strong", "weak", "low", "overfull", "full"}));
}

TEST(GuildJoinList, SearchMatchesTheNameOrTheShortNameAndAnEmptyTextKeepsAll) {
  List<Ptr<GangBaseSideInfo>> guilds = {Guild("Iron Wardens", 1, 1, 1, 2), Guild("Northwatch", 1, 1, 1, 2)};
  guilds[1]->NameSimple = "NTW";
  // Either name may match, and a part of it is enough: "NTW" is found in the short name alone,
  // "Ward" inside "Iron Wardens".
  EXPECT_EQ(Names(GangJoinView::Filter(guilds, "NTW")), (List<std::string>{"Northwatch"}));
  EXPECT_EQ(Names(GangJoinView::Filter(guilds, "Ward")), (List<std::string>{"Iron Wardens"}));
  EXPECT_TRUE(GangJoinView::Filter(guilds, "ward").empty());  // case counts
  EXPECT_EQ(GangJoinView::Filter(guilds, "").size(), 2u);
}

TEST(GuildFounding, NameMarksCountUtf16Units) {
  struct Case {
    std::string_view text;
    int name, shortName;
  };
  // The name's mark is 0 for no text and turns from 1 to 2 between 7 and 8 units. The short name's
  // mark is 1 for a single unit and 0 for the other lengths tried. The emoji is one character but
  // two UTF-16 units, so its short mark is 0, while 橡, a single unit, gets 1.
  for (const auto& [text, name, shortName] : {Case{"", 0, 0}, Case{"O", 1, 1}, Case{"Oakhold", 1, 0},
                                              Case{"Oakholds", 2, 0}, Case{"橡", 1, 1}, Case{"😀", 1, 0}}) {
    EXPECT_EQ(CreateGangView::NameMark(text), name) << text;
    EXPECT_EQ(CreateGangView::ShortNameMark(text), shortName) << text;
  }
  // One unit for the letter and a surrogate pair for the emoji.
  EXPECT_EQ(CreateGangView::Utf16Length("a😀"), 3);
}

TEST(GuildJoinSettings, TheFirstFaultOfTheFormIsTold) {
  struct Case {
    std::string_view power, level, notice;
    std::optional<int> refusal;
  };
  const std::string twenty(20, 'x'), twentyOne(21, 'x');
  // The first case is wrong in its power and has an empty notice as well, and the power is what is
  // told. " +5 " passes as a number, spaces and sign included, so that case fails on its level.
  // 9999999999 does not fit 32 bits and is refused like a text that is no number. A notice may
  // have 20 letters, not 21.
  for (const auto& [power, level, notice, refusal] :
       {Case{"abc", "-1", "", 11426}, Case{"5", "x", "", 11428}, Case{"-5", "1", "hi", 11430},
        Case{" +5 ", "-1", "hi", 11434}, Case{"5", "1", "", 11437}, Case{"5", "1", twentyOne, 11439},
        Case{"5", "1", twenty, std::nullopt}, Case{"9999999999", "1", "hi", 11426}}) {
    const std::optional<TextId> got = GangApplySettingView::Refusal(power, level, notice);
    // Unwrapped to a plain number, so that an expected absence compares as well and a failure
    // prints the id.
    EXPECT_EQ(got ? std::optional<int>(got->value) : std::nullopt, refusal) << power << " " << level << " " << notice;
  }
}

TEST(GuildJoinSettings, TypingANoticeCountsUtf16UnitsAndRefusesLineBreaks) {
  struct Case {
    std::string notice;
    std::optional<int> said;
  };
  std::string tenFaces;
  for (int i = 0; i < 10; ++i) tenFaces += "😀";
  // Ten faces are 20 UTF-16 units and just fit, though they take 40 bytes in UTF-8; one more
  // letter makes 21. A line break gets the same text as an excess of length, however short the
  // notice is.
  for (const auto& [notice, said] :
       {Case{"", 11424}, Case{std::string(20, 'x'), std::nullopt}, Case{std::string(21, 'x'), 11425},
        Case{tenFaces, std::nullopt}, Case{tenFaces + "x", 11425}, Case{"two\nlines", 11425},
        Case{"橡木堡的盟约", std::nullopt}}) {
    const std::optional<TextId> got = GangApplySettingView::NoticeTyped(notice);
    EXPECT_EQ(got ? std::optional<int>(got->value) : std::nullopt, said) << notice;
  }
}

TEST(GuildMembers, SortsByEachColumnEitherWay) {
  const auto member = [](std::string name, int32_t honour, int32_t power, int64_t seen, int32_t duty) {
    return New<GangUnitMsg>(
        GangUnitMsg{.Name = std::move(name), .WeekHonor = honour, .Power = power, .LastTime = seen, .Duty = duty});
  };
  List<Ptr<GangUnitMsg>> members = {member("Cai", 5, 300, 30, 8), member("Ann", 9, 100, 10, 1),
                                    member("Bors", 1, 200, 20, 2)};
  // Writes the order as initials, so "BCA" stands for Bors, Cai, Ann.
  const auto order = [&] {
    std::string names;
    for (const auto& m : members) names += m->Name.substr(0, 1);
    return names;
  };
  struct Case {
    int column, forward;
    std::string_view expected;
  };
  // A forward of 1 sorts upwards and 2 downwards: in column 2 the honours 1, 5 and 9 give Bors,
  // Cai, Ann. The list is sorted in place, so each case starts from the order that the case before
  // it left.
  for (const auto& [column, forward, expected] : {Case{1, 1, "ABC"}, Case{1, 2, "CBA"}, Case{2, 1, "BCA"},
                                                  Case{4, 2, "CBA"}, Case{5, 1, "ABC"}, Case{6, 1, "ABC"}}) {
    GangMemberMainView::SortMembers(members, column, forward);
    EXPECT_EQ(order(), expected) << column << " " << forward;
  }
  // The given name is left out and the others are joined in the list's present order, which the
  // last case left as Ann, Bors, Cai.
  EXPECT_EQ(GangMemberMainView::MailNames(members, "Bors"), "Ann;Cai");
}

TEST(GuildMembers, NamesSortInTheOrderOfTheLanguageNotOfTheirBytes) {
  List<Ptr<GangUnitMsg>> members;
  for (const char* name : {"Zed", "émile", "Eve", "adam"})
    members.push_back(New<GangUnitMsg>(GangUnitMsg{.Name = name}));
  GangMemberMainView::SortMembers(members, 1, 1);
  List<std::string> names;
  for (const auto& member : members) names.push_back(member->Name);
  // By bytes the order would be Eve, Zed, adam, émile, as capitals come before small letters and é
  // lies beyond ASCII. In the language's order case and accent give way to the letter, so émile
  // stands before Eve, m coming before v.
  EXPECT_EQ(names, (List<std::string>{"adam", "émile", "Eve", "Zed"}));
  EXPECT_EQ(GangMemberMainView::CultureOf(LanguageType::Ko), "ko");
}

TEST(GuildMembers, ALongAbsenceIsHeldAtTheLargestCount) {
  // Milliseconds are cut to whole seconds, not rounded: 61,999 gives 61.
  EXPECT_EQ(GangMemberListItem::SecondsSince(0, 61'999), 61);
  EXPECT_EQ(GangMemberListItem::SecondsSince(0, 2'147'483'647'999), 2'147'483'647);
  // One millisecond more than the case above makes 2,147,483,648 seconds, one too many for an int,
  // so the count is held at the largest.
  EXPECT_EQ(GangMemberListItem::SecondsSince(0, 2'147'483'648'000), std::numeric_limits<int>::max());
  EXPECT_EQ(GangMemberListItem::SecondsSince(0, 9'000'000'000'000'000), std::numeric_limits<int>::max());
}

TEST_F(GuildLogTest, TheRightsTableReadsItsFlagsAndShortFlagsGrantNothing) {
  LogIn();
  // Each right carries one flag for each duty, in the order of the rows. "11x" grants right 1 to
  // the first two duties, "1" grants right 2 to the first alone, and "011" grants right 3 to the
  // last two. Read by row, that gives {1, 2}, {1, 3} and {3}, the rights being numbered from 1.
  const auto [rows, rights] = GangDutyInfoItem::Parse("90111|90112|90113", "90121:11x|90122:1|90123:011");
  ASSERT_EQ(rows.Count(), 3);
  ASSERT_EQ(rights.Count(), 3);
  EXPECT_EQ(rows[0].name, "Leader");
  EXPECT_EQ(rights[0], "Accept applicants");
  EXPECT_EQ(rows[0].count, 3);
  EXPECT_EQ(rows[0].dutys, (List<int32_t>{1, 2}));
  EXPECT_EQ(rows[1].dutys, (List<int32_t>{1, 3}));
  EXPECT_EQ(rows[2].dutys, (List<int32_t>{3}));
}

TEST(GuildBars, AZeroWholeDrawsAnEmptyBarAndNothingOverflows) {
  // A whole of 0 must not be divided by. Here it draws an empty bar, while ExpFill below draws a
  // full one; in both, shares outside 0 to 1 are held at the nearer end.
  EXPECT_EQ(GangHelpWindow::Fill(3, 0), 0.0f);
  EXPECT_EQ(GangHelpWindow::Fill(700, 500), 1.0f);
  EXPECT_EQ(GangHelpWindow::Fill(-1, 5), 0.0f);
  EXPECT_FLOAT_EQ(GangHelpWindow::Fill(1, 4), 0.25f);
  EXPECT_EQ(GangMainView::ExpFill(5, 0), 1.0f);  // the top level is full
  EXPECT_EQ(GangMainView::ExpFill(-20, 100), 0.0f);
  EXPECT_EQ(GangMainView::ExpFill(300, 100), 1.0f);
}

TEST(GuildScience, AResearchFarAwayDoesNotWrap) {
  const int64_t now = 1'700'000'000'000;
  // Thirty days are 2,592,000,000 milliseconds, more than an int holds, so the product is made in
  // 64 bits from its first factor on.
  const int64_t in30Days = now + int64_t{30} * 24 * 3600 * 1000;
  EXPECT_EQ(GangScienceListItem::Remaining(in30Days, now), int64_t{30} * 24 * 3600 * 1000);
  // A time already past stays negative and is not raised to 0.
  EXPECT_LT(GangScienceListItem::Remaining(now - 1, now), 0);
}

TEST_F(GuildLogTest, TheFoundingAndLevelTextsAreTheGuildsAndTheHeroesNameTheirAttributesElsewhere) {
  LogIn();
  struct Case {
    int id;
    std::string_view text;
  };
  for (const auto& [id, text] :
       {Case{11501, "Write a notice of at most {0} letters."}, Case{11502, "Highest level"},
        Case{11503, "The leader has left no notice yet."}, Case{11504, "This level has no next step."},
        Case{11505, "The guild needs more experience to rise."}}) {
    EXPECT_EQ(ToLanguage(id), text) << id;
  }
  // The attribute's name is reached through the id in its property row, so it does not depend on
  // the ids checked above.
  const auto loyalty = TableLoaderExtension::ToPropertyDefine(propKey::Loyalty);
  ASSERT_TRUE(loyalty);
  EXPECT_EQ(ToLanguage(loyalty->NameId), "Loyalty");
}

TEST_F(GuildLogTest, CategoriesComeFromTheTipRowsAndArgumentsAreDrawnAsWritten) {
  LogIn();
  const auto line = [](int32_t id, List<std::string> arguments) {
    return New<GangHistory>(GangHistory{.Id = id, .Parm = std::move(arguments)});
  };
  // Of these four lines the first category takes two and the second one; the last, whose id has no
  // tip row, appears in neither.
  const List<Ptr<GangHistory>> log = {line(20301, {"Ann"}), line(22007, {"3"}), line(20304, {"Bors"}),
                                      line(424242, {})};
  EXPECT_EQ(GangHistoryWindow::OfCategory(log, "0").size(), 2u);
  EXPECT_EQ(GangHistoryWindow::OfCategory(log, "deeds").size(), 2u);  // not a number: the first category
  EXPECT_EQ(GangHistoryWindow::OfCategory(log, "1").size(), 1u);

  // Arguments beyond those that the text asks for are ignored.
  EXPECT_EQ(GangHistoryListItem::Describe(*line(20301, {"Ann", "unused"})), "Ann joined the guild.");
  // A player's name may look like markup, so its tag must not come through as one.
  EXPECT_EQ(GangHistoryListItem::Describe(*line(20301, {"<b>Ann</b>"})).find("<b>"), std::string::npos);
  AllowError("");  // a text whose arguments are missing is logged and shown bare
  EXPECT_EQ(GangHistoryListItem::Describe(*line(20306, {"Ann"})), "{0} was given a new duty by {1}.");
}

}  // namespace
}  // namespace game
