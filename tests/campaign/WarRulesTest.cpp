// The campaign's rules that read its tables and the war state, against the sample content.

#include <gmock/gmock.h>

#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/map/WarMapData.h"
#include "campaign/war/WarBtnManager.h"
#include "campaign/war/WarBuffIconManager.h"
#include "engine/scene/Node.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// Logs in through the sandbox client, since the campaign's tables and the manager that holds the
// war state are reached through the game document.
class WarRulesTest : public test::SandboxClientTest {
 protected:
  static GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

  // The areas share one hero setup and differ in id, cell, side and death mark, so a differing
  // result comes from one of those four. Left out, `die` is 0, which stands for a living area.
  static Ptr<GodsWarArea> Area(int32_t id, int32_t x, int32_t y, int32_t side, int32_t die = 0) {
    return New<GodsWarArea>(
        GodsWarArea{.Id = id,
                    .CurrPoint = New<GodsWarPoint>(GodsWarPoint{.X = x, .Y = y}),
                    .ArmyType = side,
                    .IsDie = die,
                    .Hero = New<GodsWarHero>(GodsWarHero{.HeroId = 10027, .MoveDis = 3, .ViewDis = 2})});
  }
};

TEST_F(WarRulesTest, TheSampleMapIsReadAtStartUpAndBadDataLeavesNoMaps) {
  LogIn();
  ASSERT_TRUE(War().mapDictionary);
  ASSERT_TRUE(War().mapDictionary->Maps.contains(1));
  EXPECT_EQ(War().mapDictionary->Maps.at(1)->Terrains.size(), 449u);
  EXPECT_EQ(War().mapDictionary->Maps.at(1)->MapName, "godswar_map_1");

  // The error is announced before the load that raises it. Afterwards the dictionary object still
  // exists, but map 1 read at start-up is gone from it too: a failed load does not keep the old
  // maps.
  ExpectError("GodsWarMapData is not a JSON object");
  War().LoadMapData("{ broken");
  EXPECT_TRUE(War().mapDictionary->Maps.empty());
}

TEST_F(WarRulesTest, CellsAreMarkedByTheirLiveAreasAndOnlyEnemiesCanBeStruck) {
  LogIn();
  WarDataManager data;
  data.SetCurrentMap(1);
  // Areas 2 and 3 are put on the same cell on purpose, side 5 first and side 8 second, to show
  // which of them marks it.
  server->Push(
      SC_GodsWarAreas{.Gwas = {Area(1, 48, 64, 6), Area(2, 50, 66, 5), Area(3, 50, 66, 8), Area(4, 47, 65, 5)}});
  Frame(2);
  // The marks on the terrains are brought up to date by this call, made after the frames that take
  // in the pushed areas. The same order is kept after the second push.
  data.UpdateAreaDataToMap();
  EXPECT_EQ(data.GetTerrain(Location{48, 64})->ArmyType, 6);
  EXPECT_EQ(data.GetTerrain(Location{50, 66})->ArmyType, 8);  // the later of two on one cell
  EXPECT_EQ(GodsWarUtil::GetHeroViewDistance(data.GetTerrain(Location{48, 64})), 3);
  EXPECT_EQ(GodsWarUtil::GetHeroViewDistance(data.GetTerrain(Location{40, 60})), 0);

  // Of the three cells, the first holds side 6, the player's own army, and the last holds no area.
  // That leaves the cell at x 47, held by side 5.
  const auto targets = data.GetCanAttackList(
      {data.GetTerrain(Location{48, 64}), data.GetTerrain(Location{47, 65}), data.GetTerrain(Location{40, 60})});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0]->x, 47);

  // The push carries area 4 alone, now dead. Its cell must fall back to side 0, not keep the 5 of
  // the earlier update, and so stops being a target.
  server->Push(SC_GodsWarAreas{.Gwas = {Area(4, 47, 65, 5, 1)}});
  Frame(2);
  data.UpdateAreaDataToMap();
  EXPECT_EQ(data.GetTerrain(Location{47, 65})->ArmyType, 0);
  EXPECT_TRUE(data.GetCanAttackList({data.GetTerrain(Location{47, 65})}).empty());
}

TEST_F(WarRulesTest, TextsByTerrainAndSideAndTheBuffsDescription) {
  LogIn();
  struct Case {
    int32_t terrain, text;
  };
  // Terrains 3 and 4 share a text. 0 and 9 lie outside 1 to 6 and get 11524, the text that an
  // unknown army type gets below as well.
  for (const Case c : {Case{1, 11540}, Case{2, 11542}, Case{3, 11519}, Case{4, 11519}, Case{5, 11543}, Case{6, 11544},
                       Case{0, 11524}, Case{9, 11524}}) {
    EXPECT_EQ(GodsWarUtil::GetDescByTerrainType(c.terrain), LanguageManager::ToLanguage(c.text)) << c.terrain;
  }
  EXPECT_EQ(GodsWarUtil::GetDescByArmyType(6), "Your army");
  EXPECT_EQ(GodsWarUtil::GetDescByArmyType(42), LanguageManager::ToLanguage(11524));
  EXPECT_EQ(GodsWarUtil::SoldIdToSoldTypeIcon(0), "TB0056_IconDao05");

  // The value's sign picks the wording: 5 is written with its plus, -3 keeps its minus, and 0
  // gives a sentence without a number. An id without a description, such as 77, gives an empty
  // string.
  EXPECT_EQ(WarPopWindow::Describe(1001, 5), "The drums lift the army's attack by +5.");
  EXPECT_EQ(WarPopWindow::Describe(1001, -3), "The drums lift the army's attack by -3.");
  EXPECT_EQ(WarPopWindow::Describe(1001, 0), "The drums lift the army's spirit.");
  EXPECT_EQ(WarPopWindow::Describe(1002, 5), "A banner flies over the army.");  // a format without a place
  EXPECT_EQ(WarPopWindow::Describe(77, 5), "");
  EXPECT_TRUE(GodsWarManager::IsBuffStopAction(1501));
  EXPECT_FALSE(GodsWarManager::IsBuffStopAction(1001));
}

// An order's energy is its own plus the march's when it comes after a march; an order that gives energy needs none.
TEST_F(WarRulesTest, AnOrderIsGreyWithoutTheEnergyForItAndForTheMarchBeforeIt) {
  LogIn();
  const Ref<WarBtnItem> button = Node::Create("Button")->Add<WarBtnItem>();
  struct Case {
    int32_t oper, energy;
    bool move, enough;
  };
  // Order 3 takes 3 energy and a march 2, so after a march 4 is too little and 5 is just enough.
  // Order 6 passes with 0.
  for (const Case c :
       {Case{3, 3, false, true}, Case{3, 2, false, false}, Case{3, 4, true, false}, Case{3, 5, true, true},
        Case{1, 2, false, true}, Case{1, 1, false, false}, Case{6, 0, false, true}}) {
    button->SetOperId(c.oper);
    button->SetBtnState(c.energy, true, c.move);
    EXPECT_EQ(button->energyEnaugh, c.enough) << c.oper << " with " << c.energy << (c.move ? " after a march" : "");
  }
  // Refused, the tip names both orders and what they need together.
  button->SetOperId(3);
  button->SetBtnState(4, true, true);
  const std::string tip = button->RefusalTip();
  EXPECT_NE(tip.find("march"), std::string::npos) << tip;
  EXPECT_NE(tip.find("attack"), std::string::npos) << tip;
  // The angle brackets are part of the search, so that the sum 3 + 2 is found as a whole number
  // between tags and not as a digit of another one.
  EXPECT_NE(tip.find(">5<"), std::string::npos) << tip;
  // The energy is still one short of 5, yet the tip is now text 11559: a false second argument
  // goes ahead of the lack of energy.
  button->SetBtnState(4, false, true);
  EXPECT_EQ(button->RefusalTip(), LanguageManager::ToLanguage(11559));
  // Resting at night outside the night: the tip names the order, and a press raises nothing.
  button->SetOperId(5);
  button->SetBtnState(0, true, false);
  EXPECT_THAT(button->RefusalTip(), testing::HasSubstr("rest at night"));
  EXPECT_THAT(button->RefusalTip(), testing::HasSubstr("cannot be ordered in the"));
  int pressed = 0;
  button->onClick.Add(kNoOwner, [&] { ++pressed; });
  button->BtnClick();
  EXPECT_EQ(pressed, 0);
  button->SetOperId(3);
  // The same button and listener now count a press, which shows that the refusal held back the
  // earlier one and not a missing listener.
  button->SetBtnState(3, true, false);
  button->BtnClick();
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace game
