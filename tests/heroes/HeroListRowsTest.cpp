/*
 * Checks the data behind the hero list: the sort score, the entries for owned heroes and for
 * fragments, and the names of hero types and states. An entry holds either a hero or an item with
 * its optional bag stack, and its ids and counts follow from which of these is set. The heroes and
 * stacks come from the logged-in client's document, so the fixture logs in first.
 */
#include "assets/AC_UI.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/RosterTest.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroListRows.h"
#include "items/ItemManager.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class HeroListRowsTest : public test::RosterTest {
 protected:
  HeroListRowsTest() { LogIn(); }
  static Ptr<Hero> HeroOf(int id) { return Document().HeroTrainManager->GetHeroById(id); }
};

TEST_F(HeroListRowsTest, TheSortScoreWeighsLevelGradeAndPower) {
  const Hero2ListViewData aldric{.IsHero = true, .Hero = HeroOf(10027)};  // grade 5
  const Hero2ListViewData cedric{.IsHero = true, .Hero = HeroOf(10072)};  // grade 4
  const std::map<SortToggleEnum, int> byGrade{
      {SortToggleEnum::Level, 10}, {SortToggleEnum::Grade, 100}, {SortToggleEnum::fight, 50}};
  // Both at level 1: the grade and the power decide.
  EXPECT_GE(Hero2ListViewData::ComparerNum(aldric, cedric, byGrade, {}), 100);
  // Swapping the operands turns the sign, and a hero compared with itself gives 0, as a consistent
  // sort order needs.
  EXPECT_LT(Hero2ListViewData::ComparerNum(cedric, aldric, byGrade, {}), 0);
  EXPECT_EQ(Hero2ListViewData::ComparerNum(aldric, aldric, byGrade, {}), 0);
  EXPECT_EQ(aldric.Id(), 10027);
  EXPECT_EQ(aldric.HeroId(), 10027);
}

TEST_F(HeroListRowsTest, AFragmentEntryCountsItsBagStack) {
  constexpr int kShards = 4000101;  // hero 101's
  // The stack's own id, 9001, differs from its model id; the entry below finds it by the model id.
  server->Push(SC_ItemAddUpdate{.Id = 9001, .ModelId = kShards, .Count = 12});
  Frame(2);
  const Hero2ListViewData owned{.Item = ToItemDefine(kShards),
                                .ItemBase = Document().ItemManager->GetItemBaseByModelID(kShards)};
  // Without a bag stack the count is 0, while the hero id, 101, still comes from the item's
  // definition.
  const Hero2ListViewData none{.Item = ToItemDefine(kShards)};
  EXPECT_EQ(owned.FragNum(), 12);
  EXPECT_EQ(none.FragNum(), 0);
  EXPECT_EQ(none.HeroId(), 101);
  EXPECT_EQ(none.Id(), kShards);
}

TEST_F(HeroListRowsTest, TypesAndStatesHaveTheirNames) {
  EXPECT_EQ(HeroTypeData::GetHeroType(2).HeroTypeName, "General");
  const auto warlock = HeroTypeData::GetHeroType(3);
  EXPECT_EQ(warlock.heroType, HeroType::Warlock);
  EXPECT_EQ(warlock.HeroTypeName, "");

  const auto profile = AC_UI::GetAssetFromUI<HeroStateAndObjectsToShowProfile>("HeroStateNames");
  ASSERT_TRUE(profile);
  // Walks the states by number, so each value from 0 to DispatchCitywar needs a profile entry. A
  // state added after DispatchCitywar is not covered until this bound moves.
  for (int state = 0; state <= static_cast<int>(HeroState::DispatchCitywar); ++state) {
    const auto entry = profile->Find(static_cast<HeroState>(state));
    ASSERT_TRUE(entry) << state;
    EXPECT_FALSE(ToLanguage(entry->StateNameId).empty());
  }
  EXPECT_EQ(ToLanguage(profile->Find(HeroState::Ransom)->StateNameId), "Held for ransom");
}

}  // namespace
}  // namespace game
