/*
 * Checks how the watchtower's manager holds attack warnings by id: adding, replacing, ordering and
 * releasing them, and telling its listeners. The first test goes through server commands; the
 * others hand messages straight to the manager's handlers or call its helpers, which gives them
 * full control of ids and order. Choosing a current enemy fills teamDatas from the warning held
 * under that id. The last test covers the timed alert, which is a shared instance of its own.
 */
#include "city/watchtower/WarningTowerManager.h"
#include "protocol/city/Warnings.h"
#include "tests/troops/TroopsJourney.h"

namespace game {
namespace {

class WarningTowerJourney : public TroopsJourney {
 protected:
  static WarningTowerManager& Tower() { return *GameDocument::Instance()->WarningTowerManager; }
};

TEST_F(WarningTowerJourney, AnAttackIsHeldUntilItsReleaseAndFlaggedAsNewOnce) {
  int changes = 0, alerts = 0;
  Tower().updateData.Add(kNoOwner, [&] { ++changes; });
  Tower().FirstWarningAction.Add(kNoOwner, [&] { ++alerts; });
  EXPECT_FALSE(Tower().NeedWarning());
  server->RunCommand("attack 3");
  Frame(2);
  ASSERT_TRUE(Tower().NeedWarning());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(alerts, 1);
  // Reading the flag clears it: the first call returns true, the second false. Code that needs the
  // answer twice must keep it.
  EXPECT_TRUE(Tower().IsFirstWarning());
  EXPECT_FALSE(Tower().IsFirstWarning());

  const auto warning = Tower().dataList().front();
  Tower().SetCurrentEnemyID(warning->warningInfo->Id);
  // One row for each of the three heroes of "attack 3".
  EXPECT_EQ(Tower().teamDatas.Count(), 3);
  // An id that is not held empties the rows; those of the previous enemy do not stay behind.
  Tower().SetCurrentEnemyID(12345);
  EXPECT_TRUE(Tower().teamDatas.empty());

  // Asking twice: the second is refused by the server and changes nothing.
  const auto first = Await(Tower().AskForHelp(warning->warningInfo->Id));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Result, 1);
  EXPECT_EQ(Await(Tower().AskForHelp(warning->warningInfo->Id))->Result, 0);

  // A release of an unknown id raises nothing; the real one empties the tower.
  Tower().SC_WarningRelease(New<SC_WarningRelease>(SC_WarningRelease{.Id = 777}));
  // Still 1, so choosing an enemy and asking for help did not raise updateData either.
  EXPECT_EQ(changes, 1);
  server->RunCommand("retreat " + std::to_string(warning->warningInfo->Id));
  Frame(2);
  EXPECT_FALSE(Tower().NeedWarning());
  // One change for the attack and one for the retreat.
  EXPECT_EQ(changes, 2);
}

TEST_F(WarningTowerJourney, AWarningAfterARemovalTakesTheFreedPlaceAndAReplacedOneKeepsItsOwn) {
  // Only the id and the number of heroes are filled in, which is all that order and replacement
  // need.
  const auto warn = [](int64_t id, int32_t heroes) {
    Tower().SC_WaringInfoListener(
        New<SC_WarningInfo>(SC_WarningInfo{.WarningInfo = New<WarningInfo>(WarningInfo{.HeroNum = heroes, .Id = id})}));
  };
  const auto order = [] {
    List<int64_t> ids;
    for (const auto& data : Tower().dataList()) ids.push_back(data->warningInfo->Id);
    return ids;
  };
  warn(1, 1);
  warn(2, 1);
  warn(3, 1);
  // The order of these releases matters: 2 frees the second place first, then 1 frees the first
  // place. Warning 3 stays in the third.
  Tower().SC_WarningRelease(New<SC_WarningRelease>(SC_WarningRelease{.Id = 2}));
  Tower().SC_WarningRelease(New<SC_WarningRelease>(SC_WarningRelease{.Id = 1}));
  EXPECT_EQ(order(), (List<int64_t>{3}));
  // The place freed last is taken first.
  warn(4, 1);
  EXPECT_EQ(order(), (List<int64_t>{4, 3}));
  // The second place, freed earlier, is the next one taken, so 5 lands between 4 and 3.
  warn(5, 1);
  EXPECT_EQ(order(), (List<int64_t>{4, 5, 3}));
  // No freed place is left, so 6 goes to the end.
  warn(6, 1);
  // Id 3 is already held: its data is replaced where it stands, with no fifth entry and no move.
  warn(3, 7);
  EXPECT_EQ(order(), (List<int64_t>{4, 5, 3, 6}));
  EXPECT_EQ(Tower().GetDataByID(3)->warningInfo->HeroNum, 7);
}

TEST_F(WarningTowerJourney, TheFullTowerListAddsAndUpdatesButRemovesNothing) {
  const auto tower = [](int64_t id, int32_t heroes) {
    return New<TowerInfo>(TowerInfo{.WarningInfo = New<WarningInfo>(WarningInfo{.HeroNum = heroes, .Id = id})});
  };
  const auto ids = [] {
    List<int64_t> held;
    for (const auto& data : Tower().dataList()) held.push_back(data->warningInfo->Id);
    return held;
  };
  int changes = 0;
  Tower().updateData.Add(kNoOwner, [&] { ++changes; });
  Tower().SC_TowerInfoListener(New<SC_TowerInfo>(SC_TowerInfo{.TowerInfo = {tower(1, 1), tower(2, 1)}}));
  EXPECT_EQ(ids(), (List<int64_t>{1, 2}));
  // A list without warning 1 leaves it held; 2 takes its new values, 3 is added.
  Tower().SC_TowerInfoListener(New<SC_TowerInfo>(SC_TowerInfo{.TowerInfo = {tower(2, 5), tower(3, 1), nullptr}}));
  EXPECT_EQ(ids(), (List<int64_t>{1, 2, 3}));
  EXPECT_EQ(Tower().GetDataByID(2)->warningInfo->HeroNum, 5);
  // An empty list clears nothing: a warning has to be released by its id.
  Tower().SC_TowerInfoListener(New<SC_TowerInfo>(SC_TowerInfo{}));
  EXPECT_EQ(ids(), (List<int64_t>{1, 2, 3}));
  EXPECT_TRUE(Tower().NeedWarning());
  // Three in all, although the lists carried four warnings between them (1 and 2, then 2 and 3):
  // the event is not raised once per entry.
  EXPECT_EQ(changes, 3);
}

TEST_F(WarningTowerJourney, PlaceholderRowsAndUnrevealedDetails) {
  auto info = New<WarningInfo>(WarningInfo{.HeroNum = 2, .Id = 5});
  Tower().SC_WaringInfoListener(New<SC_WarningInfo>(SC_WarningInfo{.WarningInfo = info}));
  Tower().SetCurrentEnemyID(5);
  // The message gives a number of heroes but no groups, so two placeholder rows stand in, and the
  // first is marked as a hero's.
  ASSERT_EQ(Tower().teamDatas.Count(), 2);
  EXPECT_TRUE(Tower().teamDatas[0].hero);
  EXPECT_EQ(WarningTowerManager::GetInt(0), "???");
  // Zero and negative numbers both read as unknown; 1 is the smallest number shown as itself.
  EXPECT_EQ(WarningTowerManager::GetInt(-5), "???");
  EXPECT_EQ(WarningTowerManager::GetInt(1), "1");
  EXPECT_EQ(WarningTowerManager::GetString(""), "???");
  // A group with nothing filled in counts as empty, just like a missing one would for display.
  EXPECT_TRUE(WarningTowerManager::IsNullOrEmpty(New<WarningGroupInfo>()));
}

TEST_F(WarningTowerJourney, TheAlertRunsItsTimeOrStopsWithoutItsCompletion) {
  const auto alert = WarningTowerMsg::Instance();
  int completed = 0;
  alert->Show(5, Action(kNoOwner, [&] { ++completed; }));
  Advance(2s);
  // Hidden at 2 s of 5. The 5 s that follow go past the planned end, so a completion left pending
  // would show up in the count.
  alert->Hide();
  Advance(5s);
  EXPECT_EQ(completed, 0);
  alert->Show(5, Action(kNoOwner, [&] { ++completed; }));
  Advance(2s);
  // Replaces the running alert and its time. After 1 s of the new 1.5 s it still runs; after 2 s
  // it has stopped.
  alert->Show(1.5f, Action(kNoOwner, [&] { ++completed; }));
  Advance(1s);
  EXPECT_TRUE(alert->isStart);
  Advance(1s);
  EXPECT_FALSE(alert->isStart);
  // Only the second alert's completion ran: being replaced does not complete the first.
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace game
