/*
 * Logs a sandbox client in, pushes server messages at it and checks what PlayerManager makes of
 * them: its stored records, the answers worked out from them, and the events it raises. A pushed
 * message takes effect only when frames run, so the tests push, call Frame and then assert. Event
 * counters are added after LogIn, which brings records of its own, and before the push they are to
 * count. Config tables are swapped with UseRows before the code that reads them. The kick-out
 * tests also look at the connection and at the windows on screen.
 */
#include "config/player/Player.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/Teams.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "worldmap/ui/MarchWindows.h"

namespace game {
namespace {

using Output = PlayerManager::PlayerLevelCalculationOutput;

class PlayerManagerJourney : public test::SandboxClientTest {
 protected:
  static PlayerManager& Player() { return *GameDocument::Instance()->PlayerManager; }
};

TEST_F(PlayerManagerJourney, LogInWaitsForTheRecordAndTheOpeningDayAndKeepsWhatWasPushed) {
  EXPECT_FALSE(Player().InitCompleted());
  EXPECT_FALSE(PlayerManager::IsServerDataInitComplete());
  // Until the server has told its opening day the field reads -1, so it cannot be used as a day
  // count before initialisation is complete.
  EXPECT_EQ(Player().OpenServerTimeInDay, -1);
  LogIn();
  EXPECT_TRUE(Player().InitCompleted());
  EXPECT_TRUE(PlayerManager::IsServerDataInitComplete());
  ASSERT_TRUE(Player().mPlayerData);
  EXPECT_EQ(Player().mPlayerData->PlayerLevel, 1);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Gold), 5'000);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Food), 100'000);
  EXPECT_EQ(Player().GetOpenServerDays(), Player().OpenServerTimeInDay);
  ASSERT_TRUE(Player().VipInfo);
  // The outer VipInfo is the message as pushed, the inner one the record it carries; each can be
  // null.
  EXPECT_EQ(Player().VipInfo->VipInfo->Level, 0);
  EXPECT_TRUE(Player().CommonBuffListMes);
}

TEST_F(PlayerManagerJourney, APartialBaseInfoChangesOnlyItsPartsAndRaisesTheirEvents) {
  LogIn();
  // Kept to show below that a message without player data leaves this very object in place, so
  // pointers to it held elsewhere stay current.
  const Ptr<PlayerData> record = Player().mPlayerData;
  int records = 0, currencies = 0, resources = 0, any = 0;
  Player().playerDataEvent.Add(kNoOwner, [&](Ptr<PlayerData>) { ++records; });
  Player().currencyEvent.Add(kNoOwner, [&](Ptr<Currency>) { ++currencies; });
  Player().resourceEvent.Add(kNoOwner, [&](const auto&) { ++resources; });
  Player().OnPlayerOrSourceChange.Add(kNoOwner, [&] { ++any; });

  // Only the currency is set. The parts left null mean "unchanged", not "empty", which is why the
  // food amount below is still the one from the log-in.
  server->Push(SC_PlayerBaseInfo{.Currency = New<Currency>(Currency{.Gold = 7, .Silver = 8, .Copper = 9})});
  Frame(2);
  // The currency event and the combined one fire once each; the player and resource events stay
  // silent because their parts were absent.
  EXPECT_EQ((std::array{records, currencies, resources, any}), (std::array{0, 1, 0, 1}));
  EXPECT_EQ(Player().mPlayerData, record);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Silver), 8);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Food), 100'000);

  // A resource record that names gold backs the entry, and a later currency writes into that record.
  const auto gold = New<ResourceData>(ResourceData{.ResType = ItemResType::Gold, .Num = 50});
  server->Push(SC_PlayerBaseInfo{.Resource = New<ResourceInfo>(ResourceInfo{.ResData = {gold}})});
  Frame(2);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Gold), 50);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Food), 100'000);  // entries are never removed
  server->Push(SC_PlayerBaseInfo{.Currency = New<Currency>(Currency{.Gold = 70})});
  Frame(2);
  // Gold went from 50 in the resource record to 70 by the currency. Reading the record directly
  // and asking ResourceNum must agree, as both look at the same entry.
  EXPECT_EQ(Player().ResourceDataDic.at(ItemResType::Gold)->data->Num, 70);
  EXPECT_EQ(Player().ResourceNum(ItemResType::Gold), 70);

  server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(PlayerData{.Name = "Edda", .PlayerLevel = 4})});
  server->Push(SC_PlayerPower{.Power = 1234});
  Frame(2);
  // The combined event stands at 4 after five pushes: two currencies, one resource record and one
  // player record. The power message changes the record without raising any of the four counted
  // here.
  EXPECT_EQ((std::array{records, currencies, resources, any}), (std::array{1, 2, 1, 4}));
  EXPECT_EQ(Player().mPlayerData->Name, "Edda");
  EXPECT_EQ(Player().mPlayerData->Power, 1234);
}

TEST_F(PlayerManagerJourney, BuffsCountDownOnTheDeviceClockFromTheirArrival) {
  LogIn();
  int changes = 0;
  Player().OnCommonBuffDataChange.Add(kNoOwner, [&] { ++changes; });
  // A buff that was never received answers with false and 0 instead of failing.
  EXPECT_EQ(Player().GetBuffLastTime(7), (std::pair<bool, double>{false, 0}));
  server->RunCommand("commonbuff 7 100");
  Frame(2);
  EXPECT_EQ(changes, 1);
  const auto [held, left] = Player().GetBuffLastTime(7);
  EXPECT_TRUE(held);
  // The tolerance allows for the time that the frames themselves take after the message has
  // arrived.
  EXPECT_NEAR(left, 100, 1.5);
  Advance(150s);
  // About 100 - 150 = -50 seconds. The first half of the pair does not tell that a buff has run
  // out, so a caller has to look at the seconds too.
  EXPECT_LT(Player().GetBuffLastTime(7).second, 0);  // run out, and still listed until the next message
}

TEST_F(PlayerManagerJourney, MapProgressMergesKillLevelsAndReplacesFirstRewards) {
  LogIn();
  // With no kill level known for a type, the largest int32 is returned. That leaves every level
  // open to attack, as the next line shows with 999.
  EXPECT_EQ(Player().GetMonsterKillLevel(3), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(Player().CanAttackMonster(3, 999));
  EXPECT_TRUE(Player().IsFirstAward(11, true));

  // Xiaohao is a general pair of id and number; in this message the id is the monster type and the
  // number the level reached.
  const auto kill = [](int type, int level) { return New<Xiaohao>(Xiaohao{.ItemId = type, .ItemNum = level}); };
  server->Push(SC_KillMonsterLv{.Xiaohao = {kill(3, 5), kill(4, 1)}});
  // Merged by type: 4 rises from 1 to 2, and 3, which this message does not name, keeps its 5.
  server->Push(SC_KillMonsterLv{.Xiaohao = {kill(4, 2)}});
  server->Push(SC_MapFirstAward{.Mons = {11}, .Citys = {20}});
  // Replaces both lists as a whole. Monster 11 and city 20 are not in it, so their first award is
  // open again, and only monster 12 counts as taken.
  server->Push(SC_MapFirstAward{.Mons = {12}});
  server->Push(SC_BossNum{.Num = 3, .Buynum = 1});
  Frame(2);
  EXPECT_EQ(Player().GetMonsterKillLevel(3), 5);
  EXPECT_EQ(Player().GetMonsterKillLevel(4), 2);
  EXPECT_TRUE(Player().CanAttackMonster(3, 6));
  // The limit is one level above the best kill: with 5 reached, 6 may be attacked and 7 may not.
  EXPECT_FALSE(Player().CanAttackMonster(3, 7));
  EXPECT_TRUE(Player().IsFirstAward(11, true));
  EXPECT_FALSE(Player().IsFirstAward(12, true));
  // The flag chooses the list: true looks among the monsters, false among the cities.
  EXPECT_TRUE(Player().IsFirstAward(20, false));
  EXPECT_EQ(Player().GetBossFightNum(), 3);
  EXPECT_EQ(Player().GetBossFightBuyNum(), 1);
}

TEST_F(PlayerManagerJourney, TroopsAreCountedOncePerStateAndInjuredOnesAreNotActive) {
  LogIn();
  const auto bean = [](int id, int count) { return New<SoldBean>(SoldBean{.SoldId = id, .SoldNum = count}); };
  // Soldier 1001 stands twice among the idle ones. The counts are not added up, so the result is 7
  // and not 12. It is also among the injured, which are kept as a separate number.
  server->Push(SC_SoldInfo{.SoldInfo = {bean(1001, 5), bean(1001, 7)}, .SoldInjured = {bean(1001, 3), bean(1002, 2)}});
  Frame(2);
  const auto all = Player().GetAllSoldier();
  ASSERT_TRUE(all.contains(1001));
  EXPECT_EQ(all.at(1001).Idle, 7);  // the later entry wins
  EXPECT_EQ(all.at(1001).Injured, 3);
  // Active means idle plus deployed, so the 3 injured are left out. The deployed number comes from
  // the sandbox role's armies and is read back rather than fixed here.
  EXPECT_EQ(Player().GetActiveSoldierNumById(1001), 7 + all.at(1001).Deployed);  // the role's armies are out too
  EXPECT_EQ(all.at(1002).Injured, 2);
  // 1002 was sent only as injured, so nothing idle is added; an id that was never sent gives 0
  // below.
  EXPECT_EQ(Player().GetActiveSoldierNumById(1002), all.at(1002).Deployed);
  EXPECT_EQ(Player().GetActiveSoldierNumById(999), 0);
  EXPECT_EQ(Player().idleSoldier.Count(), 2);
}

TEST_F(PlayerManagerJourney, TheVipBitsNameTheLevelsWhoseFreeBoxWaits) {
  // Gives the table exactly levels 0 to 2, so that the lists expected below do not depend on the
  // shipped rows.
  UseRows<VipDefine>("Vip", {{.Level = 0}, {.Level = 1}, {.Level = 2}});
  LogIn();
  EXPECT_EQ(Player().GetNewVipList(), (List<int32_t>{0}));  // a new role's first daily gift waits
  // A default record has no daily bit set, which clears the waiting gift of the log-in and gives
  // the next push a known start.
  server->Push(SC_VipInfo{.VipInfo = New<VipInfo>(VipInfo{})});
  Frame(2);
  EXPECT_FALSE(Player().IsVipNew());
  int refreshes = 0;
  Player().OnVipInfoRefresh.Add(kNoOwner, [&](Ptr<SC_VipInfo>) { ++refreshes; });
  // Bit n of DailyTime stands for level n. 0b101 has bits 0 and 2 set, so levels 0 and 2 are
  // listed and level 1 is not.
  server->Push(SC_VipInfo{.VipInfo = New<VipInfo>(VipInfo{.Level = 2, .DailyTime = 0b101})});
  Frame(2);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(Player().IsVipNew());
  EXPECT_EQ(Player().GetNewVipList(), (List<int32_t>{0, 2}));
}

TEST_F(PlayerManagerJourney, LevelArithmeticWalksTheLevelTableUpToItsEnd) {
  // A row's Exp is what it takes to get from that level to the next, not a running total: 100
  // leads from 5 to 6, and 200 more from 6 to 7.
  UseRows<PlayerLevelDefine>("PlayerLevel",
                             {{.Level = 5, .Exp = 100}, {.Level = 6, .Exp = 200}, {.Level = 7, .Exp = 400}});
  EXPECT_EQ(PlayerManager::GetLevelExp(6), 200);
  // A level without a row gives -1, which callers must not use as an amount.
  EXPECT_EQ(PlayerManager::GetLevelExp(8), -1);
  struct Case {
    int64_t startExp, addExp;
    Output expected;
  };
  // Each output holds the start level and its filled part, then the end level and its filled part.
  // From 50 of 100, adding 100 makes 150: level 5 takes 100, and the remaining 50 of 200 fill 0.25
  // of level 6. Reaching exactly 100 moves on to level 6 at 0. The 10,000 run past the table, so
  // the result stops at its last level, full at 1.0.
  for (const Case& c : {Case{0, 100, {5, 0.0f, 6, 0.0f}}, Case{50, 100, {5, 0.5f, 6, 0.25f}},
                        Case{0, 0, {5, 0.0f, 5, 0.0f}}, Case{0, 10'000, {5, 0.0f, 7, 1.0f}}}) {
    SCOPED_TRACE(c.addExp);
    const Output output = PlayerManager::CalculatePlayerLevelOutput(5, c.startExp, c.addExp);
    // The floats are compared exactly, which works because 0, 0.25, 0.5 and 1 have exact binary
    // forms. A new case with a third or a tenth would need care.
    EXPECT_EQ(output, c.expected) << output.ToString();
  }
}

TEST_F(PlayerManagerJourney, AKickOutClosesTheLineAndTellsWhy) {
  LogIn();
  List<KickoutEnum> reasons;
  Player().OnKickOut.Add(kNoOwner, [&](KickoutEnum reason) { reasons.push_back(reason); });
  server->Push(SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  Frame(3);
  EXPECT_EQ(reasons, (List<KickoutEnum>{KickoutEnum::KoeLoginOther}));
  EXPECT_TRUE(IsShown("MsgWindow/ConfirmBtn"));
  // The server only sent the message here; it is the client that closes the line on receiving it.
  EXPECT_EQ(ServerConnector::GameSvrConnector().ServerState(), ServerState::Idle);
}

// A server that sends the reason and closes the line at once: both reach the client before its next frame, over the
// real socket, and what came before the close is still handled, so the player reads why and not only that the line
// was lost.
TEST_F(PlayerManagerJourney, AKickOutRightBeforeTheServerClosesTheLineStillTellsWhy) {
  LogIn();
  List<KickoutEnum> reasons;
  Player().OnKickOut.Add(kNoOwner, [&](KickoutEnum reason) { reasons.push_back(reason); });
  server->Push(SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  // No frame may run between the push and this call, or the message would be handled before the
  // close and the case would not be tested.
  server->DropConnections();
  Frame(3);
  EXPECT_EQ(reasons, (List<KickoutEnum>{KickoutEnum::KoeLoginOther}));
  EXPECT_TRUE(Shows("Your account has signed in on another device.")) << AllTexts();
  EXPECT_EQ(ServerConnector::GameSvrConnector().ServerState(), ServerState::Idle);
  Advance(10s);
  // The ten seconds leave room for a reconnect to happen. The one CS_Login counted is that of the
  // log-in at the start.
  EXPECT_EQ(server->Received<CS_Login>().Count(), 1) << "a kicked client does not sign in again by itself";
}

// The box that ends the session is its own and stands over every window, also one that opens after it.
TEST_F(PlayerManagerJourney, TheKickOutBoxIsItsOwnAndStandsOverWhatOpensLate) {
  LogIn();
  EnterCity();
  bool cancelled = false;
  // Opened first, with a cancel handler, so that a message box is already in use when the kick-out
  // arrives.
  UIUtils::MsgWindowAsk("Move the camp to the river?", {}, {kNoOwner, [&] { cancelled = true; }});
  Frame();
  server->Push(SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  Frame(3);
  ASSERT_TRUE(Shows("Your account has signed in on another device."));
  EXPECT_FALSE(IsShown("MsgWindow/CancelBtn")) << "the open question lent its cancel button to the kick-out";

  // A lord's details that a reply already under way opens, and another question, come beneath it or not at all.
  if (const auto lord = UIManager::Instance().OpenWindowReturnWin<WorldMapPlayerInfoWindow>(kPopUp)) {
    lord->Show(SC_CheckPlayerInfo{.Name = "Edric", .Power = 31800});
  }
  UIUtils::MsgWindowAsk("Spend 120 gold?", {}, {});
  Frame(2);
  ASSERT_TRUE(UIManager::Instance().FindWindow<WorldMapPlayerInfoWindow>());
  // The message box must still be the top window after both late openings; the text check below
  // shows that it holds the kick-out and not the new question.
  EXPECT_EQ(UIManager::Instance().ReturnPeekWin(), UIManager::Instance().FindWindow<MsgWindow>());
  EXPECT_TRUE(Shows("Your account has signed in on another device."));
  EXPECT_TRUE(CanTap("MsgWindow/ConfirmBtn")) << WhyNotTappable("MsgWindow/ConfirmBtn");
  // The lord's window is open, as asserted above, but lies beneath the box, so its buttons must
  // not react.
  EXPECT_FALSE(CanTap("WorldMapPlayerInfoWindow/mail"));
  // The first question gave way without an answer, and that must not count as the player pressing
  // cancel.
  EXPECT_FALSE(cancelled);
  Picture("KickoutOverALord");
}

TEST_F(PlayerManagerJourney, ALevelChangeWithoutALevelIsLogged) {
  LogIn();
  // Announced before the push, since the error is logged as soon as the frames handle the message;
  // the count below then wants it exactly once.
  AllowError("without 'Level' field");
  server->Push(SC_PlayerLevelChange{});
  Frame(2);
  EXPECT_EQ(Logged("without 'Level' field"), 1);
}

}  // namespace
}  // namespace game
