/*
 * Drives the smithy's manager against the sandbox server, without opening its window, and
 * separately checks how a gem's data string is read. The job tests grant goods by server command,
 * run frames so that pushes and windows arrive, then compare the manager's job with the item
 * counts. A job passes from start through speed-up to collection, and stays with the manager until
 * it is collected.
 */
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"

namespace game {
namespace {

constexpr int kSwordRecipe = 101, kHelmRecipe = 102, kIronSword = 3101001, kTimber = 104;

class BlackSmithJourney : public test::SignedInOverCityTest {
 protected:
  // The UIManager is a global instance, so a message box left open by one test could otherwise
  // outlast its fixture.
  ~BlackSmithJourney() override { UIManager::Instance().FinishAllWindow(); }

  static BlackSmithManager& Smithy() { return *GameDocument::Instance()->BlackSmithManager; }
};

TEST_F(BlackSmithJourney, AJobIsQueuedCountsDownFromItsPushIsSpedUpForGoldAndCollected) {
  server->RunCommand("grant 104:5,10:1000");
  Frame(2);
  EXPECT_FALSE(Smithy().GetInMakeItemMakeData());  // the log-in push: nothing in the making

  ASSERT_TRUE(Await(Smithy().MakeEquip(kSwordRecipe, false)));
  Frame(2);
  const ItemMakeEntity* job = Smithy().GetInMakeItemMakeData();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->ItemMakeData->Index, kSwordRecipe);
  // Five were granted and the sword takes two, which leaves three.
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kTimber), 3);
  // Counted from when the push arrived, a frame or two ago.
  const int32_t left = BlackSmithManager::GetNeedTimeSecond(*job);
  EXPECT_GE(left, 89);
  EXPECT_LE(left, 90);
  Advance(30s);
  EXPECT_EQ(BlackSmithManager::GetNeedTimeSecond(*job), left - 30);

  // One job at a time: a second start is refused with its tip.
  EXPECT_FALSE(Await(Smithy().MakeEquip(kHelmRecipe, false)));
  Frame(2);
  EXPECT_TRUE(Shows("That did not go through. Please try again."));

  // 0.035 worth a second, and a gold is worth 1: 2.135, rounded up.
  EXPECT_EQ(BlackSmithManager::SpeedUpPrice(61), 3);
  const int gold = UIUtils::GetItemNumByConfigId(10);
  // About a minute is left. Anything from 58 to 85 seconds costs 3 gold (58 gives 2.03, 85 gives
  // 2.975), so the few frames before the tap do not move the price.
  const int price = BlackSmithManager::SpeedUpPrice(BlackSmithManager::GetNeedTimeSecond(*job));
  // Empty until the callback runs, which tells an answer of false from no answer at all.
  std::optional<bool> sped;
  Smithy().SpeedUp(*job, [&](bool done) { sped = done; });
  Frame(3);
  EXPECT_TRUE(Shows("Spend " + std::to_string(price) + " gold to finish the making now?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_TRUE(sped.has_value());
  EXPECT_TRUE(*sped);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold - price);
  job = Smithy().GetInMakeItemMakeData();
  ASSERT_TRUE(job);
  EXPECT_LE(BlackSmithManager::GetNeedTimeSecond(*job), 0);

  // Copied out first, because once the piece is collected the manager has no job to read it from.
  const int64_t id = job->ItemMakeData->GenerateId;
  ServerConnector::SendToGameSvr(CS_GetMakeItem{.GenerateId = id});
  Frame(3);
  EXPECT_FALSE(Smithy().GetInMakeItemMakeData());
  EXPECT_TRUE(GameDocument::Instance()->ItemManager->GetItemBaseByModelID(kIronSword));
}

TEST_F(BlackSmithJourney, ASpeedUpBeyondTheGoldHeldShowsItsTipAndSendsNothing) {
  server->RunCommand("grant 104:2");
  Frame(2);
  ASSERT_TRUE(Await(Smithy().MakeEquip(kSwordRecipe, false)));
  Frame(2);
  const auto* job = Smithy().GetInMakeItemMakeData();
  ASSERT_TRUE(job);
  // Lowered only after the job has started: nearly 90 seconds are left, which cost 4 gold against
  // the 2 held.
  server->RunCommand("set 10 2");
  Frame(2);
  bool called = false;
  Smithy().SpeedUp(*job, [&](bool) { called = true; });
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("Not enough gold."));
  EXPECT_TRUE(server->Received<CS_ItemMakeSpeed>().empty());
  // A shortfall leaves the callback uncalled; it does not report false.
  EXPECT_FALSE(called);
}

TEST_F(BlackSmithJourney, GemCellsReadTheirPositionsAndAttributesOrFailWhole) {
  struct Case {
    std::string data;
    bool read;
    List<int32_t> positions;
    size_t attributes;
  };
  AllowError("gem 1401001");
  // Positions stand before the '#', attributes after it as key:value pairs. A bad entry among
  // several positions, or a missing '#', fails the whole cell, even where the other half is good.
  const List<Case> cases = {
      {"1,2#5:10", true, {1, 2}, 1}, {"#5:10,6:3", true, {}, 2},
      {"ring#5:10", true, {}, 1},  // one word that is no number: no positions, no failure
      {"1,x#5:10", false, {}, 0},    {"1,2", false, {}, 0},
  };
  for (const Case& c : cases) {
    ItemDefine gem;
    gem.Id = 1401001;
    gem.Data = c.data;
    const auto entity = BlackSmithManager::GetGemEntity(gem);
    ASSERT_EQ(entity.has_value(), c.read) << c.data;
    if (!entity) continue;
    EXPECT_EQ(entity->PosList, c.positions) << c.data;
    EXPECT_EQ(entity->AttrList.size(), c.attributes) << c.data;
  }
  // With two attributes, 5:10 and 6:3, the name and number come from the first alone.
  ItemDefine two;
  two.Data = "1#5:10,6:3";
  const auto first = BlackSmithManager::GetAttrNameAndNumberOfGem(BlackSmithManager::GetGemEntity(two));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->first, "Leadership");
  EXPECT_EQ(first->second, 10);
}

}  // namespace
}  // namespace game
