// What the stand-in's smith does with a piece of equipment, played with the player's own requests: the goods before
// and after, on the server and as the client's bag holds them.

#include <gmock/gmock.h>

#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/SendMessageExtension.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

constexpr int kIronSword = 3101001, kDragonBlade = 3001002, kRuby = 1401001, kCutRuby = 1401002;
constexpr int kSocketStone = 106, kWhetstone = 104, kCopper = 12;

class EquipmentRulesTest : public test::SandboxClientTest {
 public:
  EquipmentRulesTest() {
    LogIn();
    server->RunCommand(fmt::format("grant {}:1,{}:2,{}:1,{}:10,{}:10,{}:20000", kIronSword, kRuby, kCutRuby,
                                   kSocketStone, kWhetstone, kCopper));
    Frame(2);
  }

  sandbox::Player& Me() { return server->CurrentPlayer(); }
  int64_t StackOf(int model) {
    const auto stack = Me().Stacks().Find([&](const auto& each) { return each->ModelId == model; });
    return stack ? stack->Id : 0;
  }
  bool Operate(MessageView request) {
    const bool done = Await(SendOperation(request));
    Frame(2);
    return done;
  }
  // The count of a bag item as the client's bag holds it.
  int Held(int model) {
    int count = 0;
    for (const auto& [id, item] : GameDocument::Instance()->ItemManager->backPack.items) {
      if (item->ModelID() == model) count += item->ItemNumer();
    }
    return count;
  }
  // A sword with both its sockets open and a gem of each kind set in them.
  int64_t SocketedSword() {
    const int64_t sword = StackOf(kIronSword);
    EXPECT_TRUE(Operate(CS_EquipGemHole{.ItemId = sword, .Pos = 1}));
    EXPECT_TRUE(Operate(CS_EquipGemHole{.ItemId = sword, .Pos = 2}));
    EXPECT_TRUE(Operate(CS_EquipGem{.ItemId = sword, .Pos = 1, .ItemIdGem = StackOf(kRuby)}));
    EXPECT_TRUE(Operate(CS_EquipGem{.ItemId = sword, .Pos = 2, .ItemIdGem = StackOf(kCutRuby)}));
    EXPECT_EQ(Held(kRuby), 1);
    EXPECT_EQ(Held(kCutRuby), 0);
    return sword;
  }
};

TEST_F(EquipmentRulesTest, TakingApartOrRecyclingAPieceGivesItsGemsBackToTheBag) {
  const struct {
    const char* way;
    std::function<bool(EquipmentRulesTest&, int64_t)> send;
    int yield;  // the item that the piece itself yields
  } ways[] = {
      {"taken apart",
       [](EquipmentRulesTest& test, int64_t id) { return test.Operate(CS_ItemCut{.ItemId = id, .Type = 1}); }, kCopper},
      {"recycled", [](EquipmentRulesTest& test, int64_t id) { return test.Operate(CS_EquipRecovery{.ItemId = id}); },
       kCopper},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    if (StackOf(kIronSword) == 0) server->RunCommand(fmt::format("grant {}:1", kIronSword));
    server->RunCommand(fmt::format("set {} 2", kRuby));
    server->RunCommand(fmt::format("set {} 1", kCutRuby));
    Frame(2);
    const int64_t sword = SocketedSword();
    const int64_t yieldBefore = Me().Count(way.yield);
    ASSERT_TRUE(way.send(*this, sword));
    EXPECT_EQ(Me().FindStack(sword), nullptr);
    EXPECT_EQ(Me().Count(kRuby), 2);
    EXPECT_EQ(Me().Count(kCutRuby), 1);
    EXPECT_EQ(Held(kRuby), 2);
    EXPECT_EQ(Held(kCutRuby), 1);
    EXPECT_GT(Me().Count(way.yield), yieldBefore);
  }
}

TEST_F(EquipmentRulesTest, LevellingIntoAHigherGradeMakesThePieceTheOneItsDataNames) {
  const int64_t sword = StackOf(kIronSword);
  const int64_t whetstones = Me().Count(kWhetstone), copper = Me().Count(kCopper);
  // Level 1 to 2 stays in its grade; 2 to 3 reaches the table's grade 5, the Dragon Blade of the sword's data cell.
  ASSERT_TRUE(Operate(CS_EquipUpLv{.ItemId = sword, .IsQuick = 1}));
  EXPECT_EQ(Me().FindStack(sword)->ModelId, kIronSword);
  ASSERT_TRUE(Operate(CS_EquipUpLv{.ItemId = sword, .IsQuick = 1}));
  const auto piece = Me().FindStack(sword);
  ASSERT_TRUE(piece && piece->Equip);
  EXPECT_EQ(piece->ModelId, kDragonBlade);
  EXPECT_EQ(piece->Equip->Level, 3);
  const auto shown = GameDocument::Instance()->ItemManager->GetItemBaseByID(sword);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ModelID(), kDragonBlade);
  EXPECT_EQ(Held(kIronSword), 0);
  // Each step cost its own level's row, and the last level has none to go on to.
  EXPECT_EQ(Me().Count(kWhetstone), whetstones - 2 - 3);
  EXPECT_EQ(Me().Count(kCopper), copper - 500 - 1000);
  EXPECT_FALSE(Operate(CS_EquipUpLv{.ItemId = sword, .IsQuick = 1}));
  EXPECT_EQ(Me().Count(kWhetstone), whetstones - 5);
}

}  // namespace
}  // namespace game
