/*
 * Checks the rules that decide whether an unlock id is open, and the texts that describe them. The
 * fixture supplies a small table of rows and logs in to a sandbox server, and the tests then ask
 * the unlock helpers about those rows. Answers depend on the row's condition strings, on what the
 * server has recorded or pushed, and on the closed-test settings, which are shared state that a
 * test must put back.
 */
#include <gmock/gmock.h>

#include "app/AppSettings.h"
#include "config/city/Buildings.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoaderExtension.h"
#include "events/quests/QuestsManager.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Quests.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

namespace U = UIBtnUnlockUtils;

constexpr int kByServer = 1, kByProgress = 2, kTrailingBar = 3, kOrOnly = 4, kBlank = 5, kChapter = 6, kPatched = 7,
              kDescribed = 8;

class UnlockRulesJourney : public test::SandboxClientTest {
 protected:
  // The rows are in place before LogIn, so the whole session runs against this table and each test
  // can refer to a row by its constant.
  UnlockRulesJourney() {
    UseRows<CityBtnUnlockDefine>("CityBtnUnlock", {
                                                      {.Id = kByServer, .Con = "5:0", .ConServer = 1},
                                                      {.Id = kByProgress, .Con = "5:20000|5:20100"},
                                                      {.Id = kTrailingBar, .Con = "5:20000|"},
                                                      {.Id = kOrOnly, .OrCon = "5:20000"},
                                                      {.Id = kBlank, .ChapterCon = "  "},
                                                      {.Id = kChapter, .ChapterCon = "1003:1", .Con = "5:1"},
                                                      {.Id = kPatched, .Con = "9:1|5:1", .OrCon = "9:1"},
                                                      {.Id = kDescribed, .ChapterCon = "1002:1", .Con = "5:1|1:1002"},
                                                  });
    LogIn();
  }
};

TEST_F(UnlockRulesJourney, ConditionListsDecideAndTheServerDecidesAlone) {
  struct Case {
    int id;
    bool unlocked;
  };
  // Only the first element names Case, which fixes the list's type for the bare braces after it.
  // kTrailingBar differs from a plain "5:20000" only by its final bar, yet stays locked: the empty
  // part after the bar is not ignored. kBlank shows that a row with nothing but spaces is locked
  // too.
  for (const auto& [id, unlocked] : {Case{kByServer, false},
                                     {kByProgress, true},
                                     {kTrailingBar, false},
                                     {kOrOnly, true},
                                     {kBlank, false},
                                     {kChapter, true},
                                     {kPatched, false}}) {
    EXPECT_EQ(U::IsUnlockId(id), unlocked) << id;
  }
  // An id without a row counts as locked.
  EXPECT_FALSE(U::IsUnlockId(404));

  // Once the server has it, conditions do not matter.
  EXPECT_TRUE(Await(U::SetUnlockIdToServer(kByServer)));
  EXPECT_TRUE(U::IsUnlockId(kByServer));
}

// A watched row plays its story dialog through the same door as a table row; one without a dialog ends at once and
// opens nothing.
TEST_F(UnlockRulesJourney, AWatchedRowWithoutADialogEndsAtOnce) {
  // No frame runs between the call and the check, so the task must already have ended when it is
  // returned.
  EXPECT_FALSE(U::OpenDialogWindow(CityBtnUnlockData(ToCityBtnUnlockDefine(kByServer))).IsPending());
}

TEST_F(UnlockRulesJourney, AChapterConditionHoldsInItsStateOrOnceTheQuestIsDone) {
  const auto push = [&](QuestsState state) {
    server->Push(SC_QuestsOne{.QuestsId = 1003, .State = static_cast<int32_t>(state), .Level = 1, .MaxVal = 1});
    // The pushed quest has to reach the client before the row is asked about.
    Frame(2);
    return U::IsUnlockId(kChapter);
  };
  // The row is open right after login, so this first push also proves that pushed states take
  // effect.
  EXPECT_FALSE(push(QuestsState::Unreceived));
  EXPECT_TRUE(push(QuestsState::Unfinished));
  EXPECT_TRUE(push(QuestsState::Finished));
  EXPECT_TRUE(push(QuestsState::Delivered));
}

TEST_F(UnlockRulesJourney, TheClosedTestLocksListedFeaturesButNotTheirConditions) {
  AppSettings::Value()->KoreanCbt = true;
  // This row's conditions hold, so the lock alone can turn the answer to false.
  AppSettings::Value()->CbtLockMaincityBtnId = {kByProgress};
  const CityBtnUnlockDefine& row = *ToCityBtnUnlockDefine(kByProgress);
  EXPECT_FALSE(U::IsUnlockId(kByProgress));
  EXPECT_FALSE(U::IsCommonCondition(row));
  EXPECT_TRUE(U::IsCommonUnlock(row));
  // The checks above are EXPECTs, which carry on after a failure, so this reset is still reached.
  AppSettings::Value()->KoreanCbt = false;
  AppSettings::Value()->CbtLockMaincityBtnId.clear();
}

TEST_F(UnlockRulesJourney, TheDescriptionNamesTheChapterThenTheConditionsThatHaveText) {
  EXPECT_EQ(U::GetDesc(kDescribed),
            "Complete chapter 1: <color=#C3362FFF>Train 20 soldiers of any kind.</color>; and Complete chapter 1: "
            "<color=#C3362FFF>Train 20 soldiers of any kind.</color>");
  // Neither condition of this row has text, which gives the same empty string as an unknown id.
  EXPECT_EQ(U::GetDesc(kByProgress), "");
  EXPECT_EQ(U::GetDesc(404), "");
  // A stage of a difficulty that has no name is told by its number rather than read past the names.
  EXPECT_THAT(U::GetBreakThroughDesc(9004), testing::HasSubstr("<color=#C3362FFF>9</color>"));
  EXPECT_THAT(U::GetBreakThroughDesc(9004), testing::HasSubstr("<color=#C3362FFF>4</color>"));
}

}  // namespace
}  // namespace game
