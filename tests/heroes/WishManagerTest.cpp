/*
 * Checks the wish manager without opening a window: the draw history stored per account, the
 * choice of a tier by luck, the badge, and the requests for wishes, awards and the shop. State
 * reaches the manager either as a reply that the test awaits or as a push, which is given two
 * frames to arrive. GameDocument::Init plays the part of a new log-in, so the manager is fetched
 * from the document again after it.
 */
#include "config/events/WishPool.h"
#include "engine/io/Preferences.h"
#include "heroes/RosterTest.h"
#include "heroes/recruit/WishManager.h"
#include "login/LoginManager.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/events/WishPool.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

// Numbers the items upwards from firstItem, so that an item id tells which draw and which place it
// came from: Draw(29, 1000) gives 1000 to 1028.
List<Ptr<WishPoolRollItem>> Draw(int count, int firstItem) {
  List<Ptr<WishPoolRollItem>> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(New<WishPoolRollItem>(WishPoolRollItem{.Item = firstItem + i, .Num = 1, .Luck = i}));
  }
  return items;
}

class WishManagerTest : public test::RosterTest {
 protected:
  WishManagerTest() {
    // Set before the log-in, because the history's key starts with this id.
    ProtobufLocalDoc::SetDocID("ann");
    LogIn();
  }
  static WishManager& Wish() { return *Document().WishManager; }
};

TEST_F(WishManagerTest, TheHistoryKeepsTheNewestThirtyPerAccount) {
  auto& wish = Wish();
  // Stored histories are found under the account, the server and the name, run together.
  EXPECT_EQ(wish.WishRecordsKey(), "ann" + LoginManager::ChosenServerIndex() + "WishRecords");
  wish.SetRecords({});
  EXPECT_FALSE(wish.records);  // an empty draw reads nothing
  EXPECT_FALSE(Preferences::HasKey(wish.WishRecordsKey()));

  wish.SetRecords(Draw(29, 1000));
  wish.SetRecords(Draw(10, 2000));
  // 29 and 10 draws make 39, so the nine oldest, 1000 to 1008, drop out and 1009 becomes the
  // first. The list runs from oldest to newest.
  ASSERT_EQ(wish.records->records.size(), 30u);
  EXPECT_EQ(wish.records->records.front().itemId, 1009);
  EXPECT_EQ(wish.records->records.back().itemId, 2009);

  // A new log-in reads it back; another account has none.
  GameDocument::Init();
  Document().WishManager->GetRecords();
  EXPECT_EQ(Document().WishManager->records->records.size(), 30u);
  // Twenty of the first batch survive, 1009 to 1028, at indexes 0 to 19; index 20 is therefore the
  // first of the second batch.
  EXPECT_EQ(Document().WishManager->records->records[20].itemId, 2000);
  ProtobufLocalDoc::SetDocID("bob");
  GameDocument::Init();
  Document().WishManager->GetRecords();
  EXPECT_TRUE(Document().WishManager->records->records.empty());

  // Text that is not a history counts as none.
  Preferences::SetString(Document().WishManager->WishRecordsKey(), "{\"records\": 5}");
  GameDocument::Init();
  Document().WishManager->GetRecords();
  EXPECT_TRUE(Document().WishManager->records->records.empty());
}

TEST_F(WishManagerTest, TheTierIsTheHighestThresholdNotAboveTheLuck) {
  // Luck 25 lies between the thresholds 20 and 30 and takes the lower one, while 30 already counts
  // for its own tier. Below the lowest threshold, 0, there is no tier: the lookup returns null and
  // logs it.
  EXPECT_EQ(Wish().GetWishPoolItemDefine(25)->Luck, 20);
  EXPECT_EQ(Wish().GetWishPoolItemDefine(30)->Luck, 30);
  EXPECT_EQ(Wish().GetWishPoolItemDefine(0)->Luck, 0);
  EXPECT_FALSE(Wish().GetWishPoolItemDefine(-1));
  EXPECT_EQ(Logged("define is null!  luck;0"), 1);
}

TEST_F(WishManagerTest, TheBadgeFollowsThePushedState) {
  int changes = 0;
  Wish().OnWishPanelChange.Add(kNoOwner, [&] { ++changes; });
  // The log-in brought the pool's state: the day's free wish is ready.
  EXPECT_TRUE(Wish().WishPoolBadge());
  // One hour ahead, in milliseconds, of the client's own estimate of the server's clock.
  const int64_t later = ServerConnector::GameSvrTime().ClientTimeMillisecond() + 3'600'000;
  server->Push(SC_WishPoolInfo{.FreeTime = later});
  Frame(2);
  // The listener was added after the log-in, so only this push is counted.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(Wish().WishPoolBadge());
  // The free wish is still an hour away, so only the waiting award can light the badge here. The
  // next push turns this round, with a free wish and no award.
  server->Push(SC_WishPoolInfo{.FreeTime = later, .Total = {New<WishPoolTotal>(WishPoolTotal{.Id = 1, .State = 1})}});
  Frame(2);
  EXPECT_TRUE(Wish().WishPoolBadge());
  server->Push(SC_WishPoolInfo{.FreeTime = 0});
  Frame(2);
  EXPECT_TRUE(Wish().WishPoolBadge());
  EXPECT_TRUE(Document().RedPointManager->GetRedPointEnable(RedPointTypeUtils::WishPool));
}

TEST_F(WishManagerTest, WishesThroughTheSandbox) {
  auto& wish = Wish();
  const auto state = Await(wish.GetWishPanel());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Luck, 0);
  EXPECT_TRUE(wish.WishPoolBadge());  // the day's free wish

  // Argument 0 asks for a single wish and 1 for ten.
  const auto one = Await(wish.WishPoolRoll(0));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Result, 1);
  ASSERT_EQ(one->Item.size(), 1u);
  wish.SetRecords(one->Item);
  Frame(2);
  EXPECT_EQ(wish.wishData->Luck, 1);  // the pushed state
  EXPECT_FALSE(wish.WishPoolBadge());

  const auto ten = Await(wish.WishPoolRoll(1));
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->Item.size(), 10u);
  // This is the eleventh wish and carries luck 10: a result's luck counts the wishes made before
  // it.
  EXPECT_EQ(ten->Item.back()->Luck, 10);  // luck 10 reaches the second tier
  Frame(2);
  EXPECT_TRUE(wish.WishPoolBadge());  // eleven wishes: the first reward waits
  EXPECT_TRUE(Await(wish.GetWishTimesAwawrd(1)));
  EXPECT_FALSE(Await(wish.GetWishTimesAwawrd(1)));
  EXPECT_FALSE(Await(wish.GetWishTimesAwawrd(2)));

  const auto shop = Await(wish.WishPoolShop());
  ASSERT_TRUE(shop);
  // Offer 3 stands at index 2. Two single purchases take its Time from 3 to 1; the refused one for
  // two takes nothing.
  EXPECT_EQ(shop->Shop[2]->Time, 3);
  // The shop's button buys one at a time.
  EXPECT_TRUE(Await(wish.BuyItem(3, 1)));
  EXPECT_TRUE(Await(wish.BuyItem(3, 1)));
  EXPECT_FALSE(Await(wish.BuyItem(3, 2)));
  Frame(2);
  EXPECT_EQ(wish.wishShop->Shop[2]->Time, 1);
}

TEST_F(WishManagerTest, AFailedRequestForThePoolForgetsTheState) {
  server->Push(SC_WishPoolInfo{.Luck = 12});
  Frame(2);
  ASSERT_TRUE(Wish().wishData);
  server->Withhold<CS_WishPoolInfo>();
  AllowError("");  // the time-out is logged
  // Not awaited yet, since the request stays unanswered until the clock is moved past its
  // time-out.
  const auto asking = Wish().GetWishPanel();
  Advance(30s);
  EXPECT_FALSE(Await(asking));
  EXPECT_FALSE(Wish().wishData);
  EXPECT_FALSE(Wish().WishPoolBadge());

  server->Refuse<CS_WishPoolBuy>();
  EXPECT_FALSE(Await(Wish().BuyItem(3, 1)));
}

}  // namespace
}  // namespace game
