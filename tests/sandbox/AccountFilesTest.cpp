// What the stand-in writes of its accounts survives a disk that fills up: a save that fails keeps the account in
// memory, to be written again at the next save or the stop, the file is never left half-written for the next start to
// read, and the stand-in says which files it could not keep.

#include <gtest/gtest.h>

#include <thread>

#include "config/shop/Market.h"
#include "engine/core/Error.h"
#include "engine/io/Files.h"
#include "network/SendMessageExtension.h"
#include "protocol/guild/Membership.h"
#include "protocol/shop/Market.h"
#include "protocol/social/Mail.h"
#include "sandbox/rules/GuildFund.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

namespace Files = game::Files;

constexpr int kGold = 10;
constexpr int kBought = 1, kListed = 2, kNotOpen = -2;
constexpr std::string_view kCouldNotSave = "The sandbox could not save";
constexpr std::string_view kStopsWithout = "The sandbox stops with files it could not write";

// A disk that can be full. A write to it then puts down the first half of its text and fails, as a write cut short by
// a full disk leaves it.
struct FillingDisk {
  static constexpr int kStaysFull = 1'000'000;
  int fullFor = 0;  // writes to refuse from now on
  int refused = 0;

  GameServer::Disk Disk() {
    return {.write =
                [this](const std::string& path, std::string_view text) {
                  if (fullFor == 0) return Files::WriteAllText(path, text);
                  --fullFor;
                  ++refused;
                  Files::WriteAllText(path, text.substr(0, text.size() / 2));
                  throw game::IoError(fmt::format("Could not write \"{}\": No space left on device", path));
                },
            .move = [](const std::string& from, const std::string& to) { Files::Move(from, to); }};
  }
};

class AccountFilesTest : public test::SandboxTest {
 protected:
  AccountFilesTest() {
    Start();
    // The city's market opens with the hall's third level.
    server->RunCommand("buildlv 1001 3");
    server->RunCommand("grant 10:1000,12:100000");
    NextSave();
    AllowError(std::string(kCouldNotSave));
  }

  void Start() {
    server.reset();
    server.emplace(GameServer::Options{.accountsFolder = (Folder() / "accounts").string(), .disk = disk.Disk()});
    server->AutoRoleName = "Ann";
    EXPECT_TRUE(LogIn().IsSuccess());
    Frame(3);
  }

  // The server saves what changed once a second.
  void NextSave() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Frame();
  }

  // What the market window offers first that Ann may buy, bought as its buy button sends it.
  struct Purchase {
    int item = 0;
    int currency = 0;
    int64_t before = 0;  // Ann's currency before it
    int64_t price = 0;
  };
  Purchase Buy() {
    const auto market = Ask<SC_NewMarketInfo>(CS_NewMarketInfo{.MarketType = MarketType::MktpGrocery});
    EXPECT_TRUE(market && market->Result == kListed && market->MarketData) << "the market is open";
    if (!market || !market->MarketData) return {};
    for (const auto& goods : market->MarketData->GoodsData) {
      const auto row = FindRow(&MarketGoodsDefine::Index, goods->Index);
      if (!row || goods->GoodsNum == 0 || goods->GoodsNum == kNotOpen) continue;
      const Goods price(row->Price);
      if (price.size() != 1 || Me().Count(price.front().item) < price.front().count) continue;
      const int currency = price.front().item;
      Purchase purchase{
          .item = row->Id, .currency = currency, .before = Me().Count(currency), .price = price.front().count};
      const auto bought = Ask<SC_BuyGoods>(
          CS_BuyGoods{.MarketType = MarketType::MktpGrocery, .Pos = goods->Position, .Index = goods->Index, .Num = 1});
      EXPECT_TRUE(bought && bought->Result == kBought);
      EXPECT_EQ(Me().Count(currency), purchase.before - purchase.price);
      return purchase;
    }
    ADD_FAILURE() << "the market lists goods that Ann can pay for";
    return {};
  }

  Player& Me() { return server->CurrentPlayer(); }
  std::string File() const { return server->AccountFile("../ann"); }
  // The lord as the account's file keeps him: what the next start reads.
  Player OnDisk() const { return Player(SavedValue::FromJson(Files::ReadAllText(File()))); }

  FillingDisk disk;
};

// Bought while the disk is full: the save fails and the file keeps the last save whole, beside a half-written new
// one that nothing reads; once there is room the next save, or else the stop, keeps the purchase with its price. A
// stop tries again a while, for a disk that has room again a moment later.
TEST_F(AccountFilesTest, APurchaseWhoseSaveFailedIsKeptByTheNextSaveOrTheStopOnceThereIsRoom) {
  enum class Room { BeforeTheNextSave, BeforeTheStop, WhileTheStopTriesAgain };
  for (const Room room : {Room::BeforeTheNextSave, Room::BeforeTheStop, Room::WhileTheStopTriesAgain}) {
    SCOPED_TRACE(testing::Message() << "room " << static_cast<int>(room));
    disk.fullFor = FillingDisk::kStaysFull;
    const auto said = [&] { return Logged("The sandbox could not save the account ../ann"); };
    const int saidBefore = said(), savedBefore = Logged("The sandbox saved the account ../ann again");
    const Purchase purchase = Buy();
    ASSERT_NE(purchase.item, 0);
    const int64_t held = Me().Count(purchase.item);
    const int refused = disk.refused;
    NextSave();
    NextSave();
    EXPECT_GE(disk.refused, refused + 2) << "each save tries again";
    EXPECT_EQ(said(), saidBefore + 1) << "said once, while it goes on failing";
    EXPECT_TRUE(Files::Exists(File() + ".new")) << "the half-written file lies beside the account's";
    EXPECT_EQ(OnDisk().Count(purchase.currency), purchase.before) << "the account's file as last saved, whole";
    // A look-up among the saved accounts reads the index of their files, of which the half-written one is none.
    game::ServerConnector::SendToGameSvr(CS_MailSend{
        .Title = "Hello", .Content = "Anyone there?", .MailType = MailType::Message, .PlayerNames = {"Nobody"}});
    Frame(3);

    disk.fullFor = room == Room::WhileTheStopTriesAgain ? 3 : 0;
    if (room == Room::BeforeTheNextSave) {
      NextSave();
      EXPECT_EQ(OnDisk().Count(purchase.currency), purchase.before - purchase.price);
    }
    Start();
    EXPECT_EQ(Logged("The sandbox saved the account ../ann again"), savedBefore + 1);
    EXPECT_EQ(Me().Count(purchase.currency), purchase.before - purchase.price) << "the price, taken once";
    EXPECT_EQ(Me().Count(purchase.item), held) << "and what it bought";
    EXPECT_EQ(Logged(kStopsWithout), 0);
  }
}

// A stop while the disk stays full says which accounts it could not keep; the next start reads the last save whole,
// the purchase and its price both undone, and saves again.
TEST_F(AccountFilesTest, AStopWhileTheDiskStaysFullSaysWhatItLosesAndTheNextStartReadsTheLastSave) {
  disk.fullFor = FillingDisk::kStaysFull;
  const Purchase purchase = Buy();
  ASSERT_NE(purchase.item, 0);
  const int64_t held = Me().Count(purchase.item) - 1;
  AllowError(std::string(kStopsWithout));
  server.reset();
  EXPECT_EQ(Logged(kStopsWithout), 1);
  EXPECT_TRUE(std::ranges::any_of(LastLogged(5), [](const std::string& line) {
    return line.contains(kStopsWithout) && line.contains("the account ../ann") && line.contains("No space left");
  }));

  disk.fullFor = 0;
  Start();
  EXPECT_EQ(Me().Count(purchase.currency), purchase.before);
  EXPECT_EQ(Me().Count(purchase.item), held);
  const int64_t gold = Me().Count(kGold);
  server->RunCommand("grant 10:7");
  NextSave();
  EXPECT_EQ(OnDisk().Count(kGold), gold + 7);
}

// What two accounts share (the guild that one of them founds) is written again after a save that failed, and not only
// when it next changes.
TEST_F(AccountFilesTest, AGuildFoundedWhileTheDiskIsFullIsKeptOnceThereIsRoom) {
  disk.fullFor = FillingDisk::kStaysFull;
  server->AutoRoleName = "Bob2";
  Player& bob = server->SignInAway("bob");
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  const int64_t keep = bob.Data().GangId;
  ASSERT_GT(keep, 0);
  NextSave();
  EXPECT_GE(Logged("The sandbox could not save what the accounts share"), 1);

  disk.fullFor = 0;
  NextSave();
  Start();
  Player& founder = server->SignInAway("bob");
  EXPECT_EQ(founder.Data().GangId, keep);
  const auto& members = GuildMembers(founder).Units;
  EXPECT_TRUE(std::ranges::any_of(members, [](const auto& unit) { return unit->Name == "Bob2"; }))
      << "the guild's record, shared, names its founder";
}

}  // namespace
}  // namespace sandbox
