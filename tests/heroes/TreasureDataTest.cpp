/*
 * Checks how the config rows of weapons, items and recipes become the weapon data that the hero
 * and forge screens read. The fixture writes small tables, some cells broken on purpose, and bakes
 * them before a test asks for anything. Look-ups then go by weapon and star, by item or by hero,
 * and the collected errors are compared as strictly as the results. Since results are kept in
 * statics, the last test resets them and loads other tables.
 */
#include <gmock/gmock.h>

#include "config/ConfigFixture.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "heroes/treasure/TreasureMakeWindow.h"

namespace game {
namespace {

using testing::ElementsAre;

class TreasureDataTest : public ConfigFixture {
 protected:
  TreasureDataTest() {
    // Weapon 7 has two stars and weapon 8 one. Hero 6 stands in the first rows of both, and hero
    // 99 only in a second-star row. Attribute 6 is repeated, and "40:x" is a price that cannot be
    // parsed.
    SetRows<EquipOnlyDefine>({
        {.Id = 7,
         .Star = 1,
         .Qual = 3,
         .Heros = "5,6",
         .BasePropMin = "6:10.9,7:4,6:12",
         .BasePropMax = "6:20,7:8",
         .Consume = "40:1",
         .StarProp = " ",
         .UpStarConsume = "40:x"},
        {.Id = 7, .Star = 2, .Qual = 4, .Heros = "99", .Consume = "", .StarProp = "71,72"},
        {.Id = 8, .Star = 1, .Qual = 3, .Heros = "6,9"},
    });
    // Data holds the weapon's id and the item of its next star, 0 when there is none. Grade is
    // matched with a star's Qual: 701 fits star 1 and 702 star 2, while 703's grade 9 fits
    // neither. Tests address these rows by position, so their order matters.
    SetRows<ItemDefine>({
        {.Id = 701, .Grade = 3, .Kind = 23, .Data = "7,702"},
        {.Id = 702, .Grade = 4, .Kind = 23, .Data = "7,0"},
        {.Id = 703, .Grade = 9, .Kind = 23, .Data = "7,0"},
        {.Id = 704, .Grade = 3, .Kind = 23, .Data = "7"},
        {.Id = 705, .Grade = 3, .Kind = 1, .Data = "junk"},
    });
    SetRows<PropertyDefine>({{.Id = 6, .NameId = 11006}, {.Id = 7, .NameId = 64654}});
    // Only the recipe with RightNow 1 is expected in the forge's list.
    SetRows<ItemMakeDefine>({{.Id = 1, .ItemId = 701, .RightNow = 1}, {.Id = 2, .ItemId = 702, .RightNow = 0}});
    // As the start-up does before any screen.
    Bake();
  }
};

TEST_F(TreasureDataTest, AStarIsReadOnceAndItsValuesComeFromItsRow) {
  const auto first = Hero2treasureView::GetData(7, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(Hero2treasureView::GetData(7, 1), first);
  // A repeated attribute keeps its last value; values are cut to whole numbers.
  EXPECT_EQ(first->MinProps().Keys(), (List<int>{6, 7}));
  EXPECT_EQ(first->MinProps().at(6), 12);
  EXPECT_EQ(first->MaxProps().at(7), 8);
  EXPECT_TRUE(first->GetAddProps().empty());
  EXPECT_EQ(first->GetMaxStarData(), Hero2treasureView::GetData(7, 2));
  EXPECT_THAT(first->GetMaxStarData()->GetAddProps(), ElementsAre(71, 72));
  // "40:1" is read as one entry with key 40, and the empty cell of star 2 gives an empty list
  // without an error.
  ASSERT_EQ(first->CosumeItems().Count(), 1);
  EXPECT_EQ(first->CosumeItems()[0].key, 40);
  EXPECT_TRUE(Hero2treasureView::GetData(7, 2)->CosumeItems().empty());
  // An unreadable price costs nothing and says where it is.
  EXPECT_TRUE(first->StarUpCosumeItems().empty());
  EXPECT_THAT(errors, ElementsAre("EquipOnly表的id=7  star=1 数据配置错误:无法解析字符串:40:x"));
  errors.clear();

  // The item of the star's quality; an item whose data names no next star is skipped, said three times.
  EXPECT_EQ(first->ItemDefine(), TableLoader::Config().Item()[0]);
  EXPECT_EQ(Hero2treasureView::GetData(7, 2)->ItemDefine(), TableLoader::Config().Item()[1]);
  // Item 705's data is just as unreadable but goes unreported here, as its Kind is not 23. The
  // three lines appear once although two stars were looked up.
  EXPECT_THAT(errors, ElementsAre("the data of the item which id=704 is wrong(data == 7)",
                                  "id = 704 的神器的data字段配置有问题", "invalid data: \"7\""));
  errors.clear();
  EXPECT_FALSE(Hero2treasureView::GetData(8, 1)->ItemDefine());
  EXPECT_FALSE(Hero2treasureView::GetData(8, 1)->ItemDefine());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(Hero2treasureView::GetData(7, 3));
  EXPECT_EQ(errors.back(), "找不到id=7 star = 3 的equipOnly");
}

TEST_F(TreasureDataTest, AnItemRowStandsForTheStarOfItsQualityOrElseForTheFirst) {
  const auto& items = TableLoader::Config().Item();
  // Each case is a position in the item table and the star expected. Position 2 is item 703, which
  // falls back to star 1 and is the one case that logs an error.
  const struct {
    int item;
    int star;
  } cases[] = {{0, 1}, {1, 2}, {2, 1}};
  for (const auto& [item, star] : cases) {
    const auto entry = Hero2treasureView::GetData(*items[item]);
    ASSERT_TRUE(entry) << item;
    EXPECT_EQ(entry->def->Star, star) << items[item]->Id;
  }
  EXPECT_THAT(errors, ElementsAre("找不到id=703的的道具对应的专属装备数据"));
  const auto parsed = Hero2treasureView::GetTreasureDataOfItem(*items[0]);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->nextStarItemId, 702);
  // A bad data cell is not remembered: each call says so again.
  EXPECT_FALSE(Hero2treasureView::GetTreasureDataOfItem(*items[4]));
  EXPECT_FALSE(Hero2treasureView::GetTreasureDataOfItem(*items[4]));
  EXPECT_EQ(std::ranges::count(errors, "the data of the item which id=705 is wrong(data == junk)"), 2);
}

TEST_F(TreasureDataTest, AHeroBelongsToTheFirstWeaponThatNamesHim) {
  EXPECT_EQ(Hero2treasureView::GetDelfaultTreasureOfHero(5), 7);
  EXPECT_EQ(Hero2treasureView::GetDelfaultTreasureOfHero(6), 7);
  EXPECT_EQ(Hero2treasureView::GetDelfaultTreasureOfHero(9), 8);
  // Only a weapon's first row names heroes.
  EXPECT_EQ(Hero2treasureView::GetDelfaultTreasureOfHero(99), -1);
  // Weapon 8 names hero 6 as well: weapon 7 keeps him, the clash is logged, and weapon 8's own
  // list still contains him.
  EXPECT_THAT(errors, ElementsAre("有一个武将有多个专属道具:heroid:6", "id=99的武将找不到专属道具"));
  EXPECT_THAT(Hero2treasureView::GetHeroListOfTreasure(8), ElementsAre(6, 9));
  EXPECT_TRUE(Hero2treasureView::GetHeroListOfTreasure(3).empty());
  // Being named in a weapon's row does not mean that the hero wears a copy.
  EXPECT_FALSE(Hero2treasureView::GetTreasureOnHero(5));
}

TEST_F(TreasureDataTest, TheRunLongCachesGoWithTheStatics) {
  EXPECT_EQ(TreasureMakeWindow::GetToMakeList().Keys(), (List<int>{1}));
  EXPECT_THAT(TreasureMakeWindow::GetToMakeList().at(1)->heros, ElementsAre(5, 6));
  EXPECT_EQ(Hero2treasureView::GetData(7, 1)->MinProps().at(6), 12);

  // The reads above must come first, as they fill the caches that the reset has to empty.
  // Afterwards the same look-ups must follow the new rows: recipe 3 instead of 1, and 30 instead
  // of 12 for attribute 6.
  RunResets();
  TableLoader::SetBytesDicFunc([this] { return files; });
  SetRows<ItemMakeDefine>({{.Id = 3, .ItemId = 701, .RightNow = 1}});
  SetRows<EquipOnlyDefine>({{.Id = 7, .Star = 1, .Qual = 3, .Heros = "4", .BasePropMin = "6:30"}});
  Bake();
  EXPECT_EQ(TreasureMakeWindow::GetToMakeList().Keys(), (List<int>{3}));
  EXPECT_EQ(Hero2treasureView::GetData(7, 1)->MinProps().at(6), 30);
  EXPECT_EQ(Hero2treasureView::GetDelfaultTreasureOfHero(4), 7);
}

}  // namespace
}  // namespace game
