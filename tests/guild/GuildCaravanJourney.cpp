#include <gtest/gtest.h>

#include "army/window/DrillGroundWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/escort/GangEscortWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Chat.h"
#include "sandbox/GameServer.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Ledger.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ChatWindow.h"
#include "social/chat/EmojiText.h"
#include "support/journey/GameClientTest.h"
#include "tests/support/TwinKeep.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/escort/EscortManager.h"
#include "worldmap/links/HrefHub.h"

namespace game {
namespace {

/// A guild's founder in the city, who rides with the guild's caravans.
class GuildCaravanJourney : public test::GameClientTest {
 protected:
  void IntoTheCityWithAGuild() {
    ASSERT_TRUE(IntoTheCityPastItsNotices());
    server->RunCommand("grant 10:500,21:5000");
    const Task<bool> founded = GameDocument::Instance()->GangManager->CreateGang(
        New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.");
    RunUntil([&] { return !founded.IsPending(); });
    ASSERT_TRUE(founded.Result());
    Frame(3);
  }
  /// The caravan link of the guild chat, as a tap on it follows it.
  Ref<GangEscortWindow> FollowTheCaravanLink() {
    HrefHub::GotoGangEscort("");
    RunUntil([&] { return IsShown("GangEscortWindow"); }, 5s);
    Frame(5);
    return UIManager::Instance().FindWindow<GangEscortWindow>();
  }
  void PickTheFirstArmy() {
    Tap("GangEscortWindow/main/army/pick");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
    Frame(3);
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    Frame(5);
  }
  // With the first army away, the player chooses the second in the picker and musters it with its one-key deploy.
  void PickTheSecondArmy() {
    Tap("GangEscortWindow/main/army/pick");
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
    Frame(3);
    Tap("DrillGroundWindow/mainRoot/body/selfWindow/formation/teams/team2");
    Frame(3);
    Tap("DrillGroundWindow/mainRoot/body/selfWindow/formation/bar/onekey/deploy");
    Frame(3);
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    Frame(5);
  }
  static bool Leads() { return GameDocument::Instance()->EscortManager->isLeader; }
  static bool ArmyAtHome(int army) { return GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army); }

  // The lord forms a caravan of his own, lets its stand-in rider go and rides in it alone with his first army: its
  // Set Out is his to press.
  Ref<GangEscortWindow> LeadACaravanOfHisOwn() {
    IntoTheCityWithAGuild();
    if (HasFatalFailure()) return nullptr;
    const Ref<GangEscortWindow> window = FollowTheCaravanLink();
    if (!window) return nullptr;
    Tap("GangEscortWindow/create");
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(5);
    Tap("GangEscortWindow/main/car/members/member2/kick");
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(5);
    PickTheFirstArmy();
    EXPECT_TRUE(Leads());
    EXPECT_EQ(window->curArmyId, 1);
    EXPECT_TRUE(IsShown("GangEscortWindow/start"));
    return window;
  }

  // After a Set Out that did not reach the server: the caravan still at the gate with his army at home and nothing
  // taken, as a fresh opening shows it; pressed again, it sets out once and pays him once.
  void StillAtTheGateThenSetsOutOnce(int64_t writs, int64_t wood, size_t sent) {
    ASSERT_TRUE(IsShown("GangEscortWindow"));
    EXPECT_TRUE(Leads());
    EXPECT_TRUE(IsShown("GangEscortWindow/start"));
    EXPECT_TRUE(ArmyAtHome(1));
    EXPECT_EQ(server->CurrentPlayer().Count(2005001), writs);
    EXPECT_EQ(TopAgainstAfresh([&] { FollowTheCaravanLink(); }), "");

    Tap("GangEscortWindow/start");
    ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 5s));
    EXPECT_EQ(server->Received<CS_StartGangCar>().size(), sent + 1);
    OnTheRoadAndPaidOnce(writs, wood);
  }

  // The caravan on the road with his army, its window gone, and at the road's end his rewards once.
  void OnTheRoadAndPaidOnce(int64_t writs, int64_t wood) {
    sandbox::Player& me = server->CurrentPlayer();
    EXPECT_FALSE(IsShown("GangEscortWindow")) << "setting out closes the window";
    EXPECT_FALSE(ArmyAtHome(1)) << "his army on the road";
    EXPECT_NE(sandbox::ArmyHeldBy(me, 1), "");
    EXPECT_EQ(me.Count(2005001), writs) << "nothing before the road's end";
    Advance(30min);
    Frame(3);
    EXPECT_EQ(me.Count(2005001), writs + 1) << "paid once";
    EXPECT_GT(me.Count(14), wood);
    EXPECT_TRUE(ArmyAtHome(1)) << "home, its queue row ended";
    EXPECT_EQ(sandbox::ArmyHeldBy(me, 1), "");
  }
};

TEST_F(GuildCaravanJourney, AFounderJoinsTheGuildsCaravanThenFormsOneOfHisOwnAndSetsItOut) {
  IntoTheCityWithAGuild();
  const Ref<GangEscortWindow> window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  EXPECT_EQ(server->Received<CS_CheckJoinCar>().size(), 1u);
  // The guild's one caravan is chosen and shown, and its detail is asked for again every three seconds.
  EXPECT_TRUE(Shows("Caravan 1")) << AllTexts();
  EXPECT_TRUE(Shows("Aldric Vane"));
  EXPECT_TRUE(Shows("Thornbury Market"));
  EXPECT_FALSE(IsShown("GangEscortWindow/main/choice/none"));
  EXPECT_TRUE(IsShown("GangEscortWindow/create")) << "a founder may form caravans";
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Idle);
  EXPECT_EQ(window->joinBtnName->Value(), "Join");
  EXPECT_FALSE(window->startBtn->node->ActiveSelf());
  EXPECT_FALSE(Leads());
  const size_t asked = server->Received<CS_GangCar>().size();
  EXPECT_GE(asked, 1u);
  Advance(4s);
  EXPECT_GT(server->Received<CS_GangCar>().size(), asked);
  // No army chosen yet: no power row stands empty under the call to choose one.
  EXPECT_TRUE(IsShown("GangEscortWindow/main/army/add"));
  EXPECT_FALSE(IsShown("GangEscortWindow/main/army/power"));
  Picture("GangEscortWindow");

  // An army chosen outside any caravan is shown without a word to the server, with its power.
  PickTheFirstArmy();
  EXPECT_EQ(window->curArmyId, 1);
  EXPECT_TRUE(server->Received<CS_GangCarArmy>().empty());
  EXPECT_FALSE(IsShown("GangEscortWindow/main/army/add"));
  EXPECT_TRUE(IsShown("GangEscortWindow/main/army/power"));
  EXPECT_FALSE(window->armyPower->Value().empty());

  // Joining with it; nobody but the leader may remove members.
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_EQ(server->Received<CS_JoinGangCar>().size(), 1u);
  EXPECT_EQ(server->Received<CS_JoinGangCar>()[0]->ArmyId, 1);
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Join);
  EXPECT_EQ(window->joinBtnName->Value(), "Leave");
  EXPECT_TRUE(window->startBtn->node->ActiveSelf());
  EXPECT_FALSE(IsShown("GangEscortWindow/share"));
  EXPECT_FALSE(IsShown("GangEscortWindow/main/car/members/member2/kick"));
  EXPECT_TRUE(Shows("Ann"));
  // His own row wears the portrait he chose, as every other list shows him.
  EXPECT_EQ(TextOf("GangEscortWindow/main/car/members/member3/name"), "Ann");
  EXPECT_EQ(Find("GangEscortWindow/main/car/members/member3")->Get<GangEscortPlayerItem>()->icon->GetSprite(),
            UIUtils::GetMyselfHeadIcon());

  // Ready: the way out is closed until he stands down.
  Tap("GangEscortWindow/start");
  Frame(5);
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Ready);
  EXPECT_EQ(window->startBtnName->Value(), "Stand Down");
  Picture("GangEscortWindowReady");
  Tap("GangEscortWindow/start");
  Frame(5);
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Join);

  // Leaving sends army 0 and turns him back into an onlooker.
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_EQ(server->Received<CS_JoinGangCar>().size(), 2u);
  EXPECT_EQ(server->Received<CS_JoinGangCar>()[1]->ArmyId, 0);
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Idle);
  // The list that follows carries no army; it came while he was still in, so its change went to the server, which
  // refused it, and the army he chose stays chosen, as an onlooker's is. Another request's answer is not its own.
  Advance(4s);
  EXPECT_EQ(server->Received<CS_GangCarArmy>().size(), 1u);
  EXPECT_EQ(window->curArmyId, 1);

  // Forming a caravan of his own, at the price the box names; he leads it, without an army yet.
  Tap("GangEscortWindow/create");
  Frame(3);
  EXPECT_TRUE(Shows("Form a new guild caravan for 1000 guild funds?")) << AllTexts();
  const int64_t fund = sandbox::GuildFund(server->CurrentPlayer());
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  EXPECT_EQ(server->Received<CS_MakeOneGangCar>().size(), 1u);
  EXPECT_EQ(sandbox::GuildFund(server->CurrentPlayer()), fund - 1000) << "the fund that the box named";
  EXPECT_TRUE(Shows("Caravan 2"));
  EXPECT_TRUE(Leads());
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Join);
  EXPECT_TRUE(IsShown("GangEscortWindow/share"));
  EXPECT_TRUE(Shows("Brenna Holt"));
  // His pushed army (none) replaced the one he had chosen, so he may not set out yet.
  EXPECT_EQ(window->curArmyId, 0);
  EXPECT_TRUE(IsShown("GangEscortWindow/main/army/add"));
  Picture("GangEscortWindowLeader");

  // The leader removes the other member, then a new army goes through the server before it shows.
  Tap("GangEscortWindow/main/car/members/member2/kick");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_EQ(server->Received<CS_KickCarMember>().size(), 1u);
  EXPECT_EQ(server->Received<CS_KickCarMember>()[0]->MemberId, 7001) << "Brenna Holt as the member list numbers her";
  EXPECT_FALSE(Shows("Brenna Holt"));
  PickTheFirstArmy();
  ASSERT_FALSE(server->Received<CS_GangCarArmy>().empty());
  EXPECT_EQ(server->Received<CS_GangCarArmy>().back()->ArmyId, 1);
  EXPECT_EQ(window->curArmyId, 1);

  // Calling the guild posts the caravan's link to the guild chat.
  Tap("GangEscortWindow/share");
  Frame(5);
  EXPECT_TRUE(Shows("The caravan was shared with your guild.")) << AllTexts();
  // Guild mates read the line that arrives: the link's words are the sentence, not the text's number.
  const auto& guildLines = GameDocument::Instance()->ChatManager->gangMsgList;
  ASSERT_FALSE(guildLines.empty());
  EXPECT_TRUE(guildLines.back()->Msg.ends_with("Our caravan sets out. Ride with it!{/a}")) << guildLines.back()->Msg;

  // Setting out clears and closes the window.
  Tap("GangEscortWindow/start");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_StartGangCar>().size(), 3u);
}

// The guild's own caravan is led by a stand-in: once the player, its last member not ready, is ready, the leader
// sets it out, the window closes, and the road's end brings its rewards to the player.
TEST_F(GuildCaravanJourney, ANewMemberFindsTheCaravansCallInGuildChatAndItsLinkOpensTheCaravan) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  Tap("MainCityWindow/Bottom/guild/button/icon");
  RunUntil([&] { return IsShown("GangJoinWindow"); }, 5s);
  Tap("GangJoinWindow/guilds/gang1/apply");  // Oak and Ember takes a new lord at once
  RunUntil([&] { return IsShown("GangWindow"); }, 5s);
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);

  Tap("MainCityWindow/Bottom/chat");
  Frame(3);
  Tap("ChatWindow/tabs/guild");
  Frame(3);
  const auto chat = UIManager::Instance().FindWindow<ChatWindow>();
  ASSERT_TRUE(chat);
  EXPECT_TRUE(Shows("Our caravan sets out. Ride with it!")) << AllTexts();
  const int last = chat->shililistView->DataCount() - 1;
  ASSERT_GE(last, 0);
  const Ref<EmojiText> line = chat->shililistView->ContentAt(last)->Get<ChatMsgItem>()->left->msg.As<EmojiText>();
  ASSERT_TRUE(line && !line->HrefInfos().empty() && !line->HrefInfos()[0].boxes.empty());
  Picture("ChatWindowCaravanCall");
  Tap(engine::CanvasSpace::LocalToScreen(line->node, line->HrefInfos()[0].boxes[0].Center()));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangEscortWindow"); }, 5s));
  Frame(5);
  EXPECT_EQ(server->Received<CS_CheckJoinCar>().size(), 1u);
  EXPECT_TRUE(Shows("Caravan 1")) << AllTexts();
  EXPECT_TRUE(Shows("Elswyth Fairfax")) << "led by a member of Oak and Ember, its leader";
}

TEST_F(GuildCaravanJourney, AStandInLeaderSetsOutOnceThePlayerIsReadyAndTheRewardsComeHome) {
  IntoTheCityWithAGuild();
  const Ref<GangEscortWindow> window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Aldric Vane"));
  PickTheFirstArmy();
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_EQ(window->state, GangEscortWindow::PlayerState::Join);
  // Joined but not ready, the leader waits.
  Advance(30s);
  EXPECT_TRUE(IsShown("GangEscortWindow"));

  sandbox::Player& me = server->CurrentPlayer();
  const int64_t writs = me.Count(2005001), wood = me.Count(14);
  Tap("GangEscortWindow/start");
  Frame(5);
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Ready);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 25s));
  EXPECT_EQ(server->Received<CS_StartGangCar>().size(), 1u) << "the order is the leader's, not the player's";
  EXPECT_EQ(me.Count(2005001), writs);

  Advance(30min);
  Frame(3);
  EXPECT_EQ(me.Count(2005001), writs + 1);
  EXPECT_GE(me.Count(14), wood + 45'000);
  // The caravan that went is gone from the guild's list.
  FollowTheCaravanLink();
  EXPECT_FALSE(Shows("Aldric Vane"));
}

// Two caravans on the road at once each come home with their own rewards; and the list that empties while the window
// is open takes the last caravan's panel with it, leaving nothing to join.
TEST_F(GuildCaravanJourney, TwoCaravansOnTheRoadPayTheirOwnRewardsAndAnEmptiedListClearsThePanel) {
  IntoTheCityWithAGuild();
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t writs = me.Count(2005001), wood = me.Count(14), food = me.Count(13);

  // His own caravan, ready with its stand-in, sets out at his order.
  Ref<GangEscortWindow> window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  Tap("GangEscortWindow/create");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_TRUE(Shows("Caravan 2"));
  PickTheFirstArmy();
  Tap("GangEscortWindow/start");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 5s));

  // The guild's caravan, which the stand-in leads, sets out once he is ready, with another army: the first rides with
  // his own caravan.
  window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  ASSERT_TRUE(Shows("Aldric Vane"));
  PickTheSecondArmy();
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_FALSE(server->Received<CS_JoinGangCar>().empty());
  EXPECT_EQ(server->Received<CS_JoinGangCar>().back()->ArmyId, 2);
  Tap("GangEscortWindow/start");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 25s));

  Advance(30min);
  Frame(3);
  EXPECT_EQ(me.Count(2005001), writs + 2);
  EXPECT_EQ(me.Count(14), wood + 45'000 + 50'000);
  EXPECT_EQ(me.Count(13), food + 2 * 30'000);
  Advance(30min);
  EXPECT_EQ(me.Count(2005001), writs + 2) << "each pays once";

  // A third, formed alone: with its stand-in removed and him gone, the list is empty while the window shows it.
  window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsShown("GangEscortWindow/main/choice/none"));
  Tap("GangEscortWindow/create");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_TRUE(Shows("Caravan 3"));
  Tap("GangEscortWindow/main/car/members/member2/kick");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  PickTheFirstArmy();
  Tap("GangEscortWindow/join");
  Frame(5);
  EXPECT_TRUE(IsShown("GangEscortWindow/main/choice/none"));
  EXPECT_FALSE(Shows("Caravan 3"));
  EXPECT_FALSE(Shows("Ann")) << "no member is listed";
  EXPECT_EQ(window->targetName->Value(), "");
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Idle);
  EXPECT_EQ(window->curArmyId, 0);
  EXPECT_FALSE(window->startBtn->node->ActiveSelf());
  EXPECT_FALSE(WhyNotTappable("GangEscortWindow/join").empty()) << "Join is greyed";
  Picture("GangEscortWindowEmptied");
}

// A leader who leaves the guild while a mate rides in his caravan leaves it whole: its next rider leads it, the mate's
// window shows it without him, and with every rider ready it sets out and pays her once; he keeps his army at home
// and takes nothing.
TEST_F(GuildCaravanJourney, ALeaderWhoLeavesTheGuildMidCaravanLeavesItToItsNextRiderWhoSetsOutWithTheMate) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  sandbox::Player& me = server->CurrentPlayer();
  sandbox::Player* const mate = AMateInWhoseGuildTheLordServes();
  ASSERT_TRUE(mate) << "Ann serves in his guild";
  sandbox::Player& bob = *mate;
  server->RunCommand("grant 21:1000");
  ASSERT_TRUE(server->Receive(New<CS_MakeOneGangCar>(CS_MakeOneGangCar{}))) << "Bob forms a caravan";

  // She picks his caravan in the list, rides in it with her first army and is ready.
  const Ref<GangEscortWindow> window = FollowTheCaravanLink();
  ASSERT_TRUE(window);
  Ref<Node> his;
  for (int n = 0; n <= 4 && !his; ++n) {
    const std::string row = "GangEscortWindow/main/choice/cars/car" + std::to_string(n);
    if (IsShown(row) && TextOf(row + "/number") == "Caravan 2") his = Find(row);
  }
  ASSERT_TRUE(his) << AllTexts();
  Tap(his);
  Frame(5);
  ASSERT_TRUE(Shows("Bob2"));
  PickTheFirstArmy();
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_EQ(window->state, GangEscortWindow::PlayerState::Join);
  Tap("GangEscortWindow/start");
  Frame(5);
  ASSERT_EQ(window->state, GangEscortWindow::PlayerState::Ready);
  const int64_t writs = me.Count(2005001), wood = me.Count(14);
  const int64_t bobsWrits = bob.Count(2005001), bobsWood = bob.Count(14);

  // He hands her the guild's lead and leaves it: his caravan goes on without him, led by his stand-in.
  ASSERT_TRUE(server->Receive(New<CS_GangLeaveWork>(CS_GangLeaveWork{.PlayerId = me.Data().Id})));
  ASSERT_TRUE(server->Receive(New<CS_GangQuit>(CS_GangQuit{})));
  ASSERT_EQ(bob.Data().GangId, 0);
  Advance(4s);
  ASSERT_TRUE(IsShown("GangEscortWindow"));
  EXPECT_FALSE(Shows("Bob2")) << "he rides no more";
  EXPECT_EQ(window->state, GangEscortWindow::PlayerState::Ready) << "she is still in it, ready";
  Picture("GangEscortWindowLeaderLeft");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 30s)) << "set out by the rider who leads it";
  EXPECT_FALSE(GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1)) << "her army on the road";

  Advance(30min);
  Frame(3);
  EXPECT_EQ(me.Count(2005001), writs + 1) << "paid once";
  EXPECT_GT(me.Count(14), wood);
  EXPECT_TRUE(GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1)) << "home, its queue row ended";
  EXPECT_EQ(bob.Count(2005001), bobsWrits) << "nothing for the lord who left";
  EXPECT_EQ(bob.Count(14), bobsWood);
  EXPECT_EQ(sandbox::ArmyHeldBy(bob, 1), "");
}

// The player joins the guild's caravan, covers the window with the army picker and comes back to it, stands ready,
// and the line goes down as its stand-in leader sets it out, so that the word that it went is lost with the line. At
// each stage the window shows what it would show opened afresh; once the line is back the caravan has left the list:
// nothing to join, no Set Out, no Leave.
TEST_F(GuildCaravanJourney, AtEachStageUpToASetOutMissedWithTheLineTheWindowReadsAsAfresh) {
  IntoTheCityWithAGuild();
  const auto reopen = [&] { FollowTheCaravanLink(); };
  const auto window = [] { return UIManager::Instance().FindWindow<GangEscortWindow>(); };
  ASSERT_TRUE(FollowTheCaravanLink());
  PickTheFirstArmy();
  Tap("GangEscortWindow/join");
  Frame(5);
  ASSERT_EQ(window()->state, GangEscortWindow::PlayerState::Join);
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "joined";
  PickTheSecondArmy();
  ASSERT_EQ(window()->curArmyId, 2);
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "back from the picker";
  Tap("GangEscortWindow/start");
  Frame(5);
  ASSERT_EQ(window()->state, GangEscortWindow::PlayerState::Ready);
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "ready";

  // The leader sets out 20 s after the last member is ready.
  Advance(17s);
  server->SetReachable(false);
  server->DropConnections();
  Advance(3s);
  LineBack();
  EXPECT_EQ(server->Received<CS_StartGangCar>().size(), 1u) << "his Ready alone: the order to set out is the leader's";
  ASSERT_TRUE(IsShown("GangEscortWindow"));
  Picture("GangEscortWindowAfterTheLine");
  EXPECT_TRUE(IsShown("GangEscortWindow/main/choice/none"));
  EXPECT_FALSE(IsShown("GangEscortWindow/start"));
  EXPECT_EQ(TextOf("GangEscortWindow/join/label"), "Join");
  EXPECT_EQ(TopAgainstAfresh(reopen), "") << "set out while the line was down";
}

// The lord leads his own caravan and presses Set Out as the line drops, before the server has read it: once the line
// is back the caravan still waits at the gate with his army at home, as a fresh opening shows it, and nothing was
// taken; pressed again, it sets out once and pays him once.
TEST_F(GuildCaravanJourney, ASetOutLostWithTheLineLeavesTheCaravanAtTheGateToBeSetOutAgainOnce) {
  const Ref<GangEscortWindow> window = LeadACaravanOfHisOwn();
  ASSERT_TRUE(window);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t writs = me.Count(2005001), wood = me.Count(14);
  const size_t sent = server->Received<CS_StartGangCar>().size();
  server->SetMood(sandbox::GameServer::Mood::Late, 3s);
  Tap("GangEscortWindow/start");
  Advance(1s);
  server->SetReachable(false);
  server->DropConnections();
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Advance(3s);
  LineBack();
  ASSERT_EQ(server->Received<CS_StartGangCar>().size(), sent) << "the press went down with the line";
  Picture("GangEscortWindowSetOutLost");
  StillAtTheGateThenSetsOutOnce(writs, wood, sent);
}

// Set Out answered late, within its wait: the waiting covers the window, a double tap sends once, and the answer sets
// the caravan out once.
TEST_F(GuildCaravanJourney, ASetOutAnsweredLateIsSentOnceForADoubleTapAndSetsTheCaravanOutOnce) {
  const Ref<GangEscortWindow> window = LeadACaravanOfHisOwn();
  ASSERT_TRUE(window);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t writs = me.Count(2005001), wood = me.Count(14);
  const size_t sent = server->Received<CS_StartGangCar>().size();
  server->SetMood(sandbox::GameServer::Mood::Late, 5s);
  QuickTaps("GangEscortWindow/start", {70ms});
  Advance(3s);
  EXPECT_TRUE(IsShown("GangEscortWindow")) << "still at the gate while the answer is on its way";
  EXPECT_TRUE(ArmyAtHome(1));
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangEscortWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_StartGangCar>().size(), sent + 1);
  OnTheRoadAndPaidOnce(writs, wood);
}

// An answer that does not come while the client waits for the line: it gives the line up and makes it again, and the
// request held by the server goes with the old line, so that nothing was set out or taken. Once back, the window shows
// the caravan at the gate as a fresh opening does, and Set Out pressed again sets it out once.
TEST_F(GuildCaravanJourney, ASetOutStillUnansweredWhenTheLineIsGivenUpLeavesTheCaravanAtTheGateToBeSetOutAgainOnce) {
  const Ref<GangEscortWindow> window = LeadACaravanOfHisOwn();
  ASSERT_TRUE(window);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t writs = me.Count(2005001), wood = me.Count(14);
  const size_t sent = server->Received<CS_StartGangCar>().size();
  server->SetMood(sandbox::GameServer::Mood::Late, 20s);
  Tap("GangEscortWindow/start");
  Advance(13s);  // the client gives the silent line up
  ASSERT_NE(ServerConnector::GameSvrConnector().ServerState(), ServerState::Verified);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  LineBack();
  Advance(10s);  // past the time the old line's request was held for
  ASSERT_EQ(server->Received<CS_StartGangCar>().size(), sent) << "the held request went with the old line";
  StillAtTheGateThenSetsOutOnce(writs, wood, sent);
}

TEST_F(GuildCaravanJourney, AnEmptyListShowsItsMarkAndAsksForNoCaravan) {
  IntoTheCityWithAGuild();
  // By name, as a quest's button opens it.
  UIUtils::QuestsQuickOpen({"1", "GangEscortWindow"});
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangEscortWindow"); }, 5s));
  Frame(5);
  const Ref<GangEscortWindow> window = UIManager::Instance().FindWindow<GangEscortWindow>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Caravan 1"));
  EXPECT_TRUE(Shows("Destination"));
  const size_t asked = server->Received<CS_GangCar>().size();
  server->Push(SC_GangCarNum{});
  Frame(3);
  EXPECT_TRUE(IsShown("GangEscortWindow/main/choice/none"));
  for (const char* heading : {"Destination", "Road time", "Rewards", "Escorts"}) {
    EXPECT_FALSE(Shows(heading)) << "the empty panel still heads " << heading;
  }
  Advance(7s);
  EXPECT_EQ(server->Received<CS_GangCar>().size(), asked);
  Picture("GangEscortWindowEmpty");
  // A refused list closes the window as it opens.
  Tap("GangEscortWindow/close");
  Frame(3);
  server->Refuse<CS_GangCarNum>();
  HrefHub::GotoGangEscort("");
  Frame(10);
  EXPECT_FALSE(IsShown("GangEscortWindow"));
}

TEST_F(GuildCaravanJourney, OpenedByNameWithoutAGuildItGivesWayToTheJoinWindow) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(RunUntil(
      [] { return CitySceneManager::Instance() && !CitySceneManager::Instance()->cityBuildDic.empty(); }, 10s));
  Frame(3);
  UIUtils::QuestsQuickOpen({"1", "GangEscortWindow"});
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangJoinWindow"); }, 5s));
  EXPECT_FALSE(IsShown("GangEscortWindow"));
  EXPECT_TRUE(server->Received<CS_GangCarNum>().empty());
}

}  // namespace
}  // namespace game
