// What belongs to a guild stays with that guild, and what belongs to the lord goes with him: the requests a player's
// windows send, played against the stand-in, with the goods and the lists before and after.

#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Files.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/CityContest.h"
#include "sandbox/core/Saved.h"
#include "sandbox/rules/GuildFund.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/escort/EscortManager.h"

namespace game {
namespace {

constexpr int32_t kDeputy = 2, kElder = 3, kMember = 8;
constexpr int kGold = 10, kFood = 13, kFund = 21, kHonour = 23, kGuildExperience = 29;
constexpr int32_t kFundShopFood = 1001;  // 20000 food and wood for 200 of the fund
constexpr int64_t kAdmitsAtOnce = 101;
constexpr int32_t kNorthSeat = 2;  // pledged for while the contest is young

class GuildBelongingsTest : public test::SandboxClientTest {
 protected:
  GuildBelongingsTest() {
    LogIn();
    server->RunCommand("grant 10:1000,13:100000");
  }

  static GangManager& Guild() { return *GameDocument::Instance()->GangManager; }
  static CityBetManager& Contest() { return *GameDocument::Instance()->CityBetManager; }
  sandbox::Player& Me() { return server->CurrentPlayer(); }

  void Found() {
    ASSERT_TRUE(Await(Guild().CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                         "Oak Shield", "OAK", "All welcome.")));
    Frame(2);
  }

  // Leaves the guild as the members window lets him: its leader first hands the lead to a mate from the member card.
  void LeaveTheGuild() {
    if (Guild().mainData && Guild().mainData->Duty == 1) {
      ASSERT_TRUE(Await(Guild().GetMemberList()));
      int64_t mate = 0;
      for (const auto& [id, member] : Guild().memberList) {
        if (id != Me().Data().Id) mate = id;
      }
      ASSERT_TRUE(Await(Guild().LeaveGang(mate, "")));
    }
    ASSERT_TRUE(Await(Guild().GangQuit()));
  }

  // A stand-in's guild joined, whose leader makes the lord a deputy, whom the fortress window lets build.
  void JoinAsADeputy() {
    ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
    server->RunCommand("duty 2");
    Frame(2);
  }

  // The fund as the treasury shows it, which is what the stand-in's guild holds.
  int64_t TreasuryFund() {
    EXPECT_TRUE(Await(Guild().GetGangHouse()));
    int64_t shown = -1;
    if (Guild().gangHouseData) {
      for (const auto& res : Guild().gangHouseData->Stone) {
        if (res->ItemId == kFund) shown = res->ItemNum;
      }
    }
    EXPECT_EQ(shown, sandbox::GuildFund(Me()));
    return shown;
  }

  void Restart() {
    LogOut();
    server.reset();
  }
  void StartAgain() {
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    LogIn();
  }

  // The members as the member list shows them now.
  List<Ptr<GangUnitMsg>> Members() {
    EXPECT_TRUE(Await(Guild().GetMemberList()));
    List<Ptr<GangUnitMsg>> units;
    for (const auto& [id, unit] : Guild().memberList) units.push_back(unit);
    return units;
  }
  Ptr<GangUnitMsg> Member(const std::string& name) {
    for (const auto& unit : Members()) {
      if (unit->Name == name) return unit;
    }
    ADD_FAILURE() << "no member " << name;
    return New<GangUnitMsg>();
  }
};

// A duty takes as many holders as its row has places: a deputy beyond them is refused and keeps the duty held before,
// and a place set free by a change of duty can be filled again. Only a duty that appoints gives one, to a lower rank.
TEST_F(GuildBelongingsTest, ADutyTakesNoMoreHoldersThanItsPlacesAndOnlyAnAppointerGivesIt) {
  Found();
  ASSERT_EQ(ToGangDutyDefine(kDeputy)->Num, 2);
  ASSERT_EQ(Member("Aldric Vane")->Duty, kDeputy) << "one of the founding members came as a deputy";
  const int64_t cedric = Member("Cedric Marsh")->PlayerId, dara = Member("Dara Quill")->PlayerId;

  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kDeputy)));
  EXPECT_EQ(Member("Cedric Marsh")->Duty, kDeputy);
  EXPECT_FALSE(Await(Guild().GangSetDuty(dara, kDeputy))) << "a third deputy";
  Frame(2);
  EXPECT_TRUE(Shows("Every place of that duty is taken.")) << "the refusal says why";
  EXPECT_EQ(Member("Dara Quill")->Duty, kMember);
  int deputies = 0;
  for (const auto& unit : Members()) deputies += unit->Duty == kDeputy ? 1 : 0;
  EXPECT_EQ(deputies, 2);

  // Giving a holder the duty again is no new holder; a deputy made a member frees the place.
  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kDeputy)));
  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kMember)));
  EXPECT_TRUE(Await(Guild().GangSetDuty(dara, kDeputy)));
  EXPECT_EQ(Member("Dara Quill")->Duty, kDeputy);

  // A plain member appoints nobody, and nobody appoints above his own rank.
  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  const int64_t mate = Member("Cedric Marsh")->PlayerId;
  const int32_t before = Member("Cedric Marsh")->Duty;
  EXPECT_FALSE(Await(Guild().GangSetDuty(mate, kMember == before ? kDeputy : kMember)));
  EXPECT_EQ(Member("Cedric Marsh")->Duty, before);
  EXPECT_FALSE(Await(Guild().GangSetDuty(Me().Data().Id, kDeputy))) << "nor himself";
}

// The stand-ins hold only the duties their guild's level opens: a new guild's and a young guild's Elders (open from
// level 3) serve as members, while an older guild keeps its Elder.
TEST_F(GuildBelongingsTest, StandInsHoldOnlyTheDutiesTheirGuildsLevelOpens) {
  const auto heldOpenDuties = [&](int32_t level) {
    bool elder = false;
    for (const auto& unit : Members()) {
      EXPECT_LE(ToGangDutyDefine(unit->Duty)->OpenLv, level) << unit->Name << " holds duty " << unit->Duty;
      elder = elder || unit->Duty == kElder;
    }
    return elder;
  };
  Found();
  ASSERT_EQ(Guild().mainData->Gang->Level, 1);
  ASSERT_EQ(ToGangDutyDefine(kElder)->OpenLv, 3);
  EXPECT_FALSE(heldOpenDuties(1));
  EXPECT_EQ(Member("Brenna Holt")->Duty, kMember);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  const int32_t level = Guild().mainData->Gang->Level;
  ASSERT_GE(level, 3);
  EXPECT_TRUE(heldOpenDuties(level)) << "a guild of level " << level << " has its Elder";
}

// The fund is the guild's purse and the honour the lord's: a member who leaves leaves the fund with the guild, and
// finds it there again when he comes back; what the fund pays for is taken from the guild that he serves, and the
// fund shop's log is that guild's.
TEST_F(GuildBelongingsTest, TheFundStaysWithItsGuildAndTheHonourWithTheLord) {
  const auto purchases = [&] {
    const auto log = Await(Guild().GetShoppingRecord());
    return log ? log->Info.size() : size_t{99};
  };
  Found();
  server->RunCommand("grant 21:1500,23:40");
  EXPECT_EQ(TreasuryFund(), 1500);
  EXPECT_EQ(Me().Count(kFund), 0) << "none of it is the lord's";
  const int64_t honour = Me().Count(kHonour);
  ASSERT_TRUE(Await(Guild().BuyGangFund(kFundShopFood)));
  EXPECT_EQ(TreasuryFund(), 1300);
  EXPECT_EQ(purchases(), 1u);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  EXPECT_EQ(TreasuryFund(), 0) << "the next guild's treasury lists none of the last one's purse";
  EXPECT_EQ(purchases(), 0u) << "nor its log the last one's purchases";
  EXPECT_EQ(Me().Count(kHonour), honour);

  server->RunCommand("grant 21:300");
  const int64_t food = Me().Count(kFood);
  ASSERT_TRUE(Await(Guild().BuyGangFund(kFundShopFood)));
  EXPECT_EQ(TreasuryFund(), 100);
  EXPECT_EQ(Me().Count(kFood), food + 20000);
  EXPECT_FALSE(Await(Guild().BuyGangFund(kFundShopFood))) << "100 is less than the goods' 200";
  EXPECT_EQ(TreasuryFund(), 100);
  EXPECT_EQ(Me().Count(kFood), food + 20000);

  // The guild's experience, given, is the guild's as well.
  const int32_t experience = Await(Guild().GangMain())->CurrExp;
  server->RunCommand("grant 29:250");
  EXPECT_EQ(Await(Guild().GangMain())->CurrExp, experience + 250);
  EXPECT_EQ(Me().Count(kGuildExperience), 0);

  // Back in the same guild after a while away, its purse is as it was left.
  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  EXPECT_EQ(sandbox::GuildFund(Me()), 0);
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  EXPECT_EQ(TreasuryFund(), 100);
  EXPECT_EQ(purchases(), 1u);
  EXPECT_EQ(Me().Count(kHonour), honour);
}

// An older account kept the fund among the lord's own points: it loads, and the fund moves to the guild that he
// serves, or, without one, to the next guild that he joins; nothing of it is lost and none stays the lord's.
TEST_F(GuildBelongingsTest, AnOlderAccountsFundHeldAsTheLordsMovesToHisGuild) {
  const std::string path = Folder() / "accounts/ann.json";
  // The file as an older stand-in wrote it, the fund among the lord's points.
  const auto holdAsTheLords = [&](int64_t fund) {
    sandbox::SavedValue saved = sandbox::SavedValue::FromJson(engine::Files::ReadAllText(path));
    for (auto& slot : saved.children) {
      if (slot.name != "Role") continue;
      for (auto& field : slot.children) {
        if (field.name != "otherPoints") continue;
        sandbox::SavedValue& entry = field.Add();
        entry.Add().text = std::to_string(kFund);
        entry.Add().text = std::to_string(fund);
      }
    }
    engine::Files::WriteAllText(path, saved.ToJson());
  };
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  server->RunCommand("grant 21:1");  // the lord has points on file
  Restart();
  holdAsTheLords(900);
  StartAgain();
  EXPECT_EQ(TreasuryFund(), 901);
  EXPECT_EQ(Me().Count(kFund), 0);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  Restart();
  holdAsTheLords(400);
  StartAgain();
  EXPECT_EQ(Me().Count(kFund), 0);
  Found();
  EXPECT_EQ(TreasuryFund(), 400) << "a fund that no guild held waits for the next one";
}

// A beast called is the guild's: the next guild's beasts' window shows it callable, with no ranking and no records
// of strikes that guild never dealt, and the guild that called it still has it out, with its ranking, on coming back.
TEST_F(GuildBelongingsTest, ABeastCalledAndItsRankingBelongToTheGuildThatCalledIt) {
  constexpr int32_t kTroll = 5001;
  const auto troll = [&]() -> Ptr<GangBossInfoMsg> {
    const auto beasts = Await(Guild().GetGangBoss());
    if (!beasts) return New<GangBossInfoMsg>();
    for (const auto& beast : beasts->Info) {
      if (beast->ModelId == kTroll) return beast;
    }
    return New<GangBossInfoMsg>();
  };
  const auto records = [&] {
    Guild().BossRecordList.clear();
    EXPECT_TRUE(Await(Guild().GetBossRecord(0)));
    return Guild().BossRecordList.size();
  };
  ASSERT_NO_FATAL_FAILURE(JoinAsADeputy());
  ASSERT_TRUE(Await(Guild().CreateCastle(Me().Data().X + 4, Me().Data().Y + 4, 0)));
  server->RunCommand("grant 21:500");
  ASSERT_TRUE(Await(Guild().CallBoss(kTroll)));
  Frame(2);
  const auto called = troll();
  EXPECT_EQ(called->CanCall, 0);
  const size_t ranked = called->Ranks.size(), lines = records();
  EXPECT_GT(ranked, 0u);
  EXPECT_GT(lines, 0u);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  Found();
  const auto fresh = troll();
  EXPECT_EQ(fresh->CanCall, 1) << "the new guild has called nothing";
  EXPECT_TRUE(fresh->Ranks.empty());
  EXPECT_EQ(fresh->HpCurr, fresh->HpMax);
  EXPECT_EQ(records(), 0u);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  const auto again = troll();
  EXPECT_EQ(again->CanCall, 0);
  EXPECT_EQ(again->BossId, called->BossId);
  EXPECT_EQ(again->Ranks.size(), ranked);
  EXPECT_EQ(records(), lines);
}

// An older account kept one set of beasts for the lord: it loads as the beasts of the guild that he serves, the call
// for which the fund was paid still out, with its ranking and its records.
TEST_F(GuildBelongingsTest, AnOlderAccountsBeastsLoadAsHisGuilds) {
  constexpr int32_t kTroll = 5001;
  ASSERT_NO_FATAL_FAILURE(JoinAsADeputy());
  ASSERT_TRUE(Await(Guild().CreateCastle(Me().Data().X + 4, Me().Data().Y + 4, 0)));
  server->RunCommand("grant 21:500");
  ASSERT_TRUE(Await(Guild().CallBoss(kTroll)));
  Frame(2);
  const auto troll = [&](const Ptr<SC_GangBossInfo>& beasts) {
    Ptr<GangBossInfoMsg> found = New<GangBossInfoMsg>();
    for (const auto& beast : beasts ? beasts->Info : List<Ptr<GangBossInfoMsg>>{}) {
      if (beast->ModelId == kTroll) found = beast;
    }
    return found;
  };
  const auto called = troll(Await(Guild().GetGangBoss()));
  ASSERT_EQ(called->CanCall, 0);
  Restart();

  // The file as an older stand-in wrote it: the list, the records' lines and the calls paid, the lord's own.
  const std::string path = Folder() / "accounts/ann.json";
  sandbox::SavedValue saved = sandbox::SavedValue::FromJson(engine::Files::ReadAllText(path));
  sandbox::SavedValue list, records{.name = "BeastRecords"};
  std::erase_if(saved.children, [&](const sandbox::SavedValue& slot) {
    if (slot.name != "BeastsOfGuilds") return false;
    const sandbox::SavedValue& beasts = slot.children.at(0).children.at(0).children.at(1);
    list = *beasts.Find("list");
    list.name = "SC_GangBossInfo";
    records.children = {*beasts.Find("lines"), sandbox::SavedValue{.name = "seeded", .text = "1"},
                        *beasts.Find("paid")};
    return true;
  });
  ASSERT_FALSE(list.text.empty());
  saved.children.push_back(list);
  saved.children.push_back(records);
  engine::Files::WriteAllText(path, saved.ToJson());
  StartAgain();

  const auto loaded = troll(Await(Guild().GetGangBoss()));
  EXPECT_EQ(loaded->CanCall, 0);
  EXPECT_EQ(loaded->BossId, called->BossId);
  EXPECT_EQ(loaded->Ranks.size(), called->Ranks.size());
  Guild().BossRecordList.clear();
  EXPECT_TRUE(Await(Guild().GetBossRecord(0)));
  EXPECT_FALSE(Guild().BossRecordList.empty());
}

// The caravans waiting are the guild's: one formed in a guild left, with the lord at its head, is not the next
// guild's, whose list shows its own; back in the first guild, the lord still leads the one he formed.
TEST_F(GuildBelongingsTest, ACaravanFormedStaysWithItsGuild) {
  Ptr<SC_GangCarNum> cars;
  ServerConnector::MsgDispatcher().On<SC_GangCarNum>(kNoOwner, [&](const Ptr<SC_GangCarNum>& list) { cars = list; });
  const auto yard = [&] {
    cars = nullptr;
    EXPECT_TRUE(Await(GameDocument::Instance()->EscortManager->Send_RequestGangData()));
    Frame(2);
    return cars ? cars : New<SC_GangCarNum>();
  };
  Found();
  server->RunCommand("grant 21:1000");
  const size_t waiting = yard()->Info.size();
  Await(GameDocument::Instance()->EscortManager->Send_CreateCar());
  const auto formed = yard();
  ASSERT_EQ(formed->Info.size(), waiting + 1);
  ASSERT_NE(formed->JoinCar, 0);
  EXPECT_EQ(sandbox::GuildFund(Me()), 0);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  const auto next = yard();
  EXPECT_EQ(next->JoinCar, 0) << "the lord rides in none of this guild's caravans";
  EXPECT_FALSE(next->Info.empty()) << "its stand-ins' own caravan waits";
  for (const auto& car : next->Info) EXPECT_NE(car->Id, formed->JoinCar);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  Found();
  EXPECT_EQ(yard()->JoinCar, 0) << "a new founding is a new guild";
}

// The pledge records name the guild that pledged, as the pledge list beside them does; a pledge stays with that guild
// when the lord leaves it, and the next guild has pledged nothing.
TEST_F(GuildBelongingsTest, APledgeIsTheGuildsInTheRecordsAndStaysWithIt) {
  Found();
  const int64_t gold = Me().Count(kGold);
  ASSERT_TRUE(Await(Contest().CityView(kNorthSeat, 500)));
  EXPECT_EQ(Me().Count(kGold), gold - 500);
  const auto names = [](const auto& entries) {
    List<std::string> names;
    for (const auto& entry : entries) names.push_back(entry->GangName);
    return names;
  };
  const auto contest = Await(Contest().CityViewInfo(kNorthSeat));
  const auto records = Await(Contest().CityViewRecord(kNorthSeat));
  ASSERT_TRUE(contest && records);
  EXPECT_TRUE(names(contest->Gangs).Contains("Oak Shield"));
  EXPECT_TRUE(names(records->Jilu).Contains("Oak Shield"));
  EXPECT_FALSE(names(records->Jilu).Contains(Me().Data().Name));
  // Looked at later, the record keeps the time of the pledge.
  const int64_t pledgedAt = records->Jilu.back()->Time;
  Advance(std::chrono::minutes(5));
  EXPECT_EQ(Await(Contest().CityViewRecord(kNorthSeat))->Jilu.back()->Time, pledgedAt);

  ASSERT_NO_FATAL_FAILURE(LeaveTheGuild());
  ASSERT_TRUE(Await(Guild().JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  const std::string next = Me().Data().GangName;
  const auto terms = Await(Contest().GetCityViewReady(kNorthSeat));
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->LastVie, 0) << "the next guild has pledged nothing";
  const auto nextRecords = Await(Contest().CityViewRecord(kNorthSeat));
  ASSERT_TRUE(nextRecords);
  EXPECT_FALSE(names(nextRecords->Jilu).Contains("Oak Shield"));
  EXPECT_FALSE(names(nextRecords->Jilu).Contains(next));
  EXPECT_FALSE(names(Await(Contest().CityViewInfo(kNorthSeat))->Gangs).Contains(next));
  EXPECT_EQ(Me().Count(kGold), gold - 500) << "the pledge is not paid back, nor charged again";
}

}  // namespace
}  // namespace game
