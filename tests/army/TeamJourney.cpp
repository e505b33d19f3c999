#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include <fmt/ranges.h>

#include "app/scenes/SceneDirector.h"
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/TeamManager.h"
#include "army/boss/BossgardInfoWindow.h"
#include "army/formation/EffectChangeAnimation.h"
#include "army/formation/FormationDisplay.h"
#include "army/team/TeamInfoWindow.h"
#include "army/team/TeamSettingWindow.h"
#include "army/team/TeamWindow.h"
#include "army/window/DrillGroundWindow.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/model/GameMatcher.h"
#include "battle/result/GameEndWindow.h"
#include "battle/view/GameplayController.h"
#include "city/hud/BtnUnlockController.h"
#include "config/player/Player.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Node.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Ledger.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailWindow.h"
#include "social/reports/BattleMailGroupItem.h"
#include "support/journey/MapJourney.h"
#include "tests/battle/LevelBarSteps.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ModelContainers.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/links/HrefHub.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kBossScene = 19;

class TeamJourney : public test::MapJourney {
 protected:
  // The city and its HUD, once the HUD has opened over the loaded city and its notices are closed.
  void IntoTheCity() {
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    for (int round = 0; round < 4; ++round) {
      RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
      DismissUnlockNotices();
      Advance(1s);
    }
  }

  // The nearest world boss to the player's city that the map shows.
  static WorldMapIndex NearestBoss() { return Nearest(kBossScene, 0, -1, 15); }

  // Join on the team's window, the army picker's first army confirmed, and the lord is the team's third member.
  void JoinTheShownTeam() {
    Tap(Details()->data.joinBtn->node);
    Frame(3);
    ConfirmPicker();
    ASSERT_TRUE(RunUntil([&] { return Members() == 3; }, 5s));
  }

  void ConfirmPicker() {
    const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    ASSERT_TRUE(picker);
    Tap(picker->_confirmName->node->Parent());
    Frame(3);
  }

  static Ref<TeamInfoWindow> Details() { return UIManager::Instance().FindWindow<TeamInfoWindow>(); }
  static int Members() {
    const auto window = Details();
    return window && window->teamData ? static_cast<int>(window->teamData->Units.size()) : 0;
  }
  static bool Shown(const Ref<engine::Button>& button) { return button && button->node->ActiveInHierarchy(); }

  // The HUD's team button opens the open teams' list, and the first row's Details is tapped once it is listed.
  void TapTheFirstOpenTeamsDetails() {
    ASSERT_TRUE(RunUntil([&] { return IsShown("MainCityWindow/Right/team"); }, 5s));
    Tap("MainCityWindow/Right/team/button/icon");
    ASSERT_TRUE(RunUntil([&] { return IsShown("TeamWindow"); }, 5s));
    Frame(3);
    DismissUnlockNotices();
    const auto list = UIManager::Instance().FindWindow<TeamWindow>();
    const auto row = [&] {
      const auto root = list->data.listView->list->Root;
      return root->ChildCount() > 1 ? root->Child(1)->Get<TeamListItem>() : Ref<TeamListItem>();
    };
    ASSERT_TRUE(RunUntil([&] { return row() != nullptr && CanTap(row()->data.infoBtn->node); }, 5s))
        << (row() ? WhyNotTappable(row()->data.infoBtn->node) : "no row is listed");
    Tap(row()->data.infoBtn->node);
  }
};

TEST_F(TeamJourney, TheCitysTeamButtonListsTheOpenTeamAndTheLordJoinsIt) {
  IntoTheCity();
  ASSERT_TRUE(RunUntil([&] { return IsShown("MainCityWindow/Right/team"); }, 5s));
  Tap("MainCityWindow/Right/team/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("TeamWindow"); }, 5s));
  EXPECT_TRUE(Shows("Sir Cedric"));
  EXPECT_TRUE(Shows("2/3"));
  EXPECT_TRUE(Shows("Gathering"));
  EXPECT_FALSE(IsShown("TeamWindow/mainRoot/body/page/none"));
  Frame(3);
  Picture("TeamWindow");
  {
    // A long guild name on either side keeps to one line, and the coordinates below it stay on the card.
    const auto shown = UIManager::Instance().FindWindow<TeamWindow>();
    const auto card = shown->data.listView->list->Root->Child(1)->Get<TeamListItem>();
    ASSERT_TRUE(card);
    for (const Ref<UIHeadItem>& side : {card->data.self, card->data.target}) {
      side->PartyLbl->SetText("The Most Honourable Company of the Northern Marches");
      Layout::RebuildNow(card->node);
      const Rect party = CanvasSpace::ScreenRect(side->PartyLbl->node);
      EXPECT_EQ(side->PartyLbl->CurrentLayout().lines.size(), 1U);
      const Rect cord = CanvasSpace::ScreenRect(side->cord->node), frame = CanvasSpace::ScreenRect(card->node);
      EXPECT_GE(cord.y, frame.y + 4) << cord.y << " on a card from " << frame.y;
      EXPECT_FALSE(cord.Overlaps(party));
    }
    Picture("TeamWindowLongGuildNames");
  }

  // The list is asked for again every ten seconds while it is shown.
  const size_t asked = server->Received<CS_TeamListInfo>().size();
  Advance(11s);
  EXPECT_EQ(server->Received<CS_TeamListInfo>().size(), asked + 1);
  DismissUnlockNotices();

  const auto list = UIManager::Instance().FindWindow<TeamWindow>();
  const auto row = list->data.listView->list->Root->Child(1)->Get<TeamListItem>();
  ASSERT_TRUE(row);
  // A team that has not set out tells how long its march will take, which stands still while it gathers.
  EXPECT_EQ(row->data.lbl->Value(), "Gathering");
  EXPECT_EQ(row->data.time->Value(), "00:00:30");
  Tap(row->data.infoBtn->node);
  Frame(3);
  ASSERT_TRUE(Details());
  // The team's window takes the list's place: closing it goes back past the list.
  EXPECT_FALSE(UIManager::Instance().FindWindow<TeamWindow>());
  EXPECT_EQ(Members(), 2);
  EXPECT_TRUE(Shown(Details()->data.joinBtn));
  EXPECT_FALSE(Shown(Details()->data.startBtn));
  EXPECT_FALSE(Shown(Details()->data.quitBtn));
  Frame(5);
  Picture("TeamInfoWindow");
  // Every place of the team, filled or empty, tells the captain's limit, none set here, the number in red.
  for (int place = 0; place < 3; ++place) {
    const auto row = Details()->data.grid->ItemUsed[place]->Get<TeamInfoGroupItem>();
    const Ref<Text> limit = row->IsEmpty() ? row->data.emptyPowerLimitTxt : row->data.powerLimitTxt;
    ASSERT_TRUE(limit) << place;
    EXPECT_TRUE(limit->node->ActiveInHierarchy()) << place;
    EXPECT_EQ(limit->PlainText(), "Power limit 0") << place;
    EXPECT_EQ(limit->Value(), Concat("Power limit ", ColorUtils::withColor("0", ColorUtils::RED))) << place;
    EXPECT_EQ(row->IsEmpty(), place == 2);
  }

  Tap(Details()->data.joinBtn->node);
  Frame(3);
  ConfirmPicker();
  RunUntil([&] { return Members() == 3; }, 5s);
  ASSERT_EQ(server->Received<CS_TeamJion>().size(), 1u);
  EXPECT_EQ(server->Received<CS_TeamJion>()[0]->MyArmyId, 1);
  ASSERT_TRUE(Details());
  EXPECT_EQ(Members(), 3);
  EXPECT_FALSE(Shown(Details()->data.joinBtn));
  EXPECT_TRUE(Shown(Details()->data.armyBtn));
  EXPECT_TRUE(Shown(Details()->data.quitBtn));
  EXPECT_FALSE(Shown(Details()->data.powerBtn));

  // A member away from the game reads as offline, marching or not, and reads nothing once back.
  const auto stateOf = [&](int place) {
    return Details()->data.grid->ItemUsed[place]->Get<TeamInfoGroupItem>()->data.stateTxt->Value();
  };
  const Ptr<TeamInfoMsg> away = Details()->teamData->Clone();
  away->Units[1]->Online = 0;
  away->BaseInfo->State = 1;
  server->Push(SC_TeamInfo{.TeamInfo = away});
  Frame(2);
  EXPECT_EQ(stateOf(1), "Offline");
  EXPECT_EQ(stateOf(0), "Marching");
  const Ptr<TeamInfoMsg> back = away->Clone();
  back->Units[1]->Online = 1;
  back->BaseInfo->State = 0;
  server->Push(SC_TeamInfo{.TeamInfo = back});
  Frame(2);
  EXPECT_EQ(stateOf(1), "");

  // A member's details show the member's army on the drill ground, read-only; closing comes back to the team.
  const auto captainRow = Details()->data.grid->ItemUsed[0]->Get<TeamInfoGroupItem>();
  Tap(captainRow->data.detailBtn->node);
  Frame(3);
  const auto aid = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(aid);
  EXPECT_FALSE(aid->calldata);
  EXPECT_TRUE(aid->aidWindow->node->ActiveSelf());
  EXPECT_FALSE(aid->_genList->node->Parent()->ActiveSelf());
  EXPECT_TRUE(Shows("Sir Cedric"));
  // Each ally's toggle shows the owner's avatar and name and the army's name; the first is chosen.
  ASSERT_FALSE(aid->aidWindow->listObj.empty());
  const Ref<Node> ally = aid->aidWindow->listObj[0];
  const Ptr<ArmyFormation> shown = GameDocument::Instance()->DrillGroundManager->GetSelectTeam();
  ASSERT_TRUE(shown);
  EXPECT_EQ(ally->FindDeep("Name")->Get<Text>()->PlainText(), shown->OwnerName);
  EXPECT_EQ(ally->FindDeep("ArmyName")->Get<Text>()->Value(), shown->GetTeamName());
  EXPECT_EQ(ally->FindDeep("Icon")->Get<Image>()->GetSprite(), UIUtils::GetIconByString(shown->OwnerIcon));
  EXPECT_TRUE(ally->Find("mark")->ActiveSelf());
  Frame(3);
  // The plates over neighbouring groups stand apart, and a long name takes a second line rather than losing its end.
  List<Ref<DrillGroundGeneralItem>> cards;
  for (const auto& child : aid->_formation->_cards->Children()) {
    const auto card = child->Get<DrillGroundGeneralItem>();
    if (card && child->ActiveSelf() && card->_info && card->_info->ActiveInHierarchy()) cards.push_back(card);
  }
  ASSERT_GE(cards.size(), 2u);
  for (size_t a = 0; a < cards.size(); ++a) {
    const Ref<Text> name = cards[a]->_generalInfo.at(0);
    EXPECT_EQ(name->CurrentLayout().ShownCount(), name->Value().size()) << name->Value() << " is cut";
    for (size_t b = a + 1; b < cards.size(); ++b) {
      EXPECT_FALSE(CanvasSpace::ScreenRect(cards[a]->_info).Overlaps(CanvasSpace::ScreenRect(cards[b]->_info)))
          << name->Value() << " and " << cards[b]->_generalInfo.at(0)->Value();
    }
  }
  Picture("DrillGroundWindowAid");
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  ASSERT_TRUE(IsShown("TeamInfoWindow"));

  // Leaving a full team asks nothing; the server's word closes the window.
  Tap(Details()->data.quitBtn->node);
  RunUntil([&] { return !Details(); }, 5s);
  EXPECT_EQ(server->Received<CS_TeamQuit>().size(), 1u);
  EXPECT_FALSE(Details());
  EXPECT_TRUE(Shows("You are no longer in the team."));
}

// Marching for a team tells nothing of its own. The picker saves an army that was changed in it before the join goes
// out, and only that save says the army was saved.
TEST_F(TeamJourney, AMarchForATeamSaysTheArmyWasSavedOnlyWhenThePickerSavedAChangedArmy) {
  IntoTheCity();
  TapTheFirstOpenTeamsDetails();
  ASSERT_TRUE(RunUntil([&] { return Details() && Members() == 2; }, 5s));
  const size_t saves = server->Received<CS_ArmyConf>().size();

  // Join, the empty second army filled with the one-key deploy, March: the save goes out first and its words show.
  Tap(Details()->data.joinBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Tap("DrillGroundWindow/mainRoot/body/selfWindow/formation/teams/team2");
  Frame(3);
  Tap("DrillGroundWindow/mainRoot/body/selfWindow/formation/bar/onekey/deploy");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), saves);
  ConfirmPicker();
  ASSERT_TRUE(RunUntil([&] { return Members() == 3; }, 5s));
  ASSERT_EQ(server->Received<CS_ArmyConf>().size(), saves + 1);
  EXPECT_EQ(server->Received<CS_ArmyConf>().back()->TeamId, 2);
  ASSERT_EQ(server->Received<CS_TeamJion>().size(), 1u);
  EXPECT_EQ(server->Received<CS_TeamJion>()[0]->MyArmyId, 2);
  EXPECT_TRUE(Shows("The army has been saved.")) << AllTexts();
  Advance(3s);
  EXPECT_FALSE(Shows("The army has been saved."));

  // Choose Army with that army as it stands: the team is asked to take it anew, nothing is saved and no save is told.
  Tap(Details()->data.armyBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Tap("DrillGroundWindow/mainRoot/body/selfWindow/formation/teams/team2");
  Frame(3);
  ConfirmPicker();
  ASSERT_TRUE(RunUntil([&] { return server->Received<CS_TeamRef>().size() == 1; }, 5s));
  Frame(3);
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), saves + 1);
  EXPECT_FALSE(Shows("The army has been saved.")) << AllTexts();
}

TEST_F(TeamJourney, AStandInCaptainsTeamSetsOutOnceTheLordFillsItAndPaysForTakingPart) {
  IntoTheCity();
  ASSERT_NO_FATAL_FAILURE(TapTheFirstOpenTeamsDetails());
  ASSERT_TRUE(RunUntil([&] { return Details() != nullptr; }, 5s));
  ASSERT_NO_FATAL_FAILURE(JoinTheShownTeam());
  EXPECT_FALSE(Shown(Details()->data.startBtn));

  // The captain gives the order by himself, and the team is watched fighting when it reaches the boss; each lord who
  // took part earns the boss's 50 gold and 20,000 food.
  const int64_t gold = server->CurrentPlayer().Count(10), food = server->CurrentPlayer().Count(13);
  const auto& joined = *Details()->teamData;
  const auto captain = joined.Units.Find([&](const auto& unit) { return unit->PlayerId == joined.BaseInfo->PlayerId; });
  ASSERT_TRUE(captain);
  const std::string captainHead = captain->Head;
  ASSERT_TRUE(RunUntil([&] { return Details() && Details()->teamData->BaseInfo->State == 1; }, 30s));
  EXPECT_TRUE(Details()->IsArmyWorking());
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  // The team fights under its captain's name and portrait, not the lord's.
  const auto hud = UIManager::Instance().FindWindow<GameplayHud>();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->MyHudPlayerInfo->PlayerHeadImg->GetSprite(), UIUtils::GetIconByString(captainHead));
  EXPECT_NE(hud->MyHudPlayerInfo->PlayerHeadImg->GetSprite(), UIUtils::GetMyselfHeadIcon());
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 50);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 20'000);
  EXPECT_TRUE(server->Received<CS_TeamGo>().empty());

  // The fight's report waits among the rallies' in the mail: the team's three armies under its captain against the
  // boss, with the player's army among its squares, which is home without those that the report counts as wounded.
  Ptr<MailInfo> report;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) report = mail;
  }
  ASSERT_TRUE(report) << "no report in the rallies' box";
  EXPECT_TRUE(report->Title.ends_with("The Ashen Tyrant")) << report->Title;
  const Ptr<SpecialMail> special = SpecialMail::Parser.ParseFrom(report->Special.ToByteArray());
  ASSERT_TRUE(special->FightMass);
  EXPECT_EQ(special->FightMass->MyArmyNum, 3);
  ASSERT_FALSE(special->FightMass->ArmyFightInfo.empty());
  const auto& squares = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
  const auto team = GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular);
  ASSERT_FALSE(team.empty());
  const auto own = team[0]->GetTeamData()->ArmyInfo;
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(std::ranges::any_of(squares, [&](const auto& square) {
    return square->HeroConfigId == own[0]->HeroId && square->AllSold == own[0]->SoldNum + square->HurtSold;
  })) << "the player's army fights in the team";
}

// On a team's crowded field the bonus lines that find room show in the order they were sent: a line that waits for
// room holds back those after it that have not shown yet.
TEST_F(TeamJourney, TheTeamBattlesBonusLinesShowInTheOrderSent) {
  ASSERT_TRUE(OntoTheMap());
  TapTile(NearestBoss());
  ASSERT_TRUE(RunUntil([&] { return IsShown("BossgardInfoWindow"); }, 5s));
  Tap("BossgardInfoWindow/mainRoot/footer/buttons/create");
  Frame(3);
  ASSERT_TRUE(Details());
  Tap(Details()->data.createBtn->node);
  Frame(3);
  ConfirmPicker();
  ASSERT_TRUE(RunUntil([&] { return Members() == 1; }, 5s));
  Advance(12s);
  ASSERT_TRUE(RunUntil([&] { return Members() == 3; }, 5s));
  Tap(Details()->data.startBtn->node);
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_TeamGo>().empty(); }, 5s));
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  ASSERT_TRUE(RunUntil([&] { return GameplayHud::Find() && GameplayHud::Find()->EffectChangeAnimation; }, 20s));
  const Ref<EffectChangeAnimation> lines = GameplayHud::Find()->EffectChangeAnimation;
  ASSERT_TRUE(RunUntil([&] { return lines->IsPlaying(); }, 20s));
  // The lines as sent, and the order in which they come into sight.
  const List<Ref<EffectChangeItem>> sent = lines->effects;
  List<int> shown;
  for (int frame = 0; frame < 600 && lines->IsPlaying(); ++frame) {
    Frame();
    for (int k = 0; k < sent.Count(); ++k) {
      const Ref<EffectChangeItem>& line = sent[k];
      const bool inSight = line && line->node->ActiveInHierarchy() && line->node->LocalScale().x >= 0.05f;
      if (inSight && !shown.Contains(k)) shown.push_back(k);
    }
  }
  ASSERT_GT(sent.Count(), 1);
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(std::ranges::is_sorted(shown)) << fmt::format("{}", fmt::join(shown, " "));
}

TEST_F(TeamJourney, ATeamFormedAgainstAWorldBossFillsWithTwoLordsAndItsBattleIsPlayedBack) {
  ASSERT_TRUE(OntoTheMap());
  TapTile(NearestBoss());
  ASSERT_TRUE(RunUntil([&] { return IsShown("BossgardInfoWindow"); }, 5s));
  const auto boss = UIManager::Instance().FindWindow<BossgardInfoWindow>();
  EXPECT_TRUE(Shows("The Ashen Tyrant"));
  EXPECT_EQ(boss->ui.showHp->Value(), "100.00");
  EXPECT_TRUE(Shows("%"));
  // A reward says whether it is sure to drop or may: nothing is ticked as earned before the boss falls.
  ASSERT_GT(boss->ui.killRewardGrid->ItemUsed.Count(), 0);
  for (const Ref<Node>& reward : boss->ui.killRewardGrid->ItemUsed) {
    const Ref<BossgardRewardItem> row = reward->Get<BossgardRewardItem>();
    ASSERT_NE(row->ui.tag1->ActiveSelf(), row->ui.tag2->ActiveSelf());
    const Ref<Node> tag = row->ui.tag1->ActiveSelf() ? row->ui.tag1 : row->ui.tag2;
    ASSERT_EQ(tag->ChildCount(), 1);
    ASSERT_TRUE(tag->Child(0)->Get<Text>());
    EXPECT_EQ(tag->Child(0)->Get<Text>()->Value(), std::get<2>(row->data) ? "Sure" : "Chance");
  }
  EXPECT_TRUE(boss->ui.createObj->ActiveSelf());
  EXPECT_FALSE(boss->ui.atkObj->ActiveSelf());
  EXPECT_TRUE(Shows("Boss fights left: 3"));
  Frame(5);
  Picture("BossgardInfoWindow");

  // One more fight, bought for gold from the count's add button.
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap(boss->node->FindDeep("fights")->Find("add"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("BuyTimesWindow"); }, 3s));
  // The window says how many fights a day may be bought, the two that the counter starts each day with.
  Frame(3);
  const auto buy = UIManager::Instance().FindWindow<BuyTimesWindow>();
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->data.content->PlainText(), "At VIP 0 you may buy 2 attempts a day.");
  EXPECT_EQ(buy->data.buyTime->PlainText(), "2");
  Picture("BuyBossFights");
  Tap("BuyTimesWindow/mainRoot/footer/buy");
  ASSERT_TRUE(RunUntil([&] { return Shows("Boss fights left: 4"); }, 5s));
  EXPECT_EQ(server->Received<CS_BossNumBuy>().size(), 1u);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 50);
  EXPECT_EQ(GameDocument::Instance()->PlayerManager->GetBossFightNum(), 4);
  // The window's held gold follows the purchase, which the server answers after the buy's tap has returned.
  ASSERT_TRUE(IsShown("BuyTimesWindow"));
  Frame(3);
  EXPECT_EQ(buy->data.buyCostNum->PlainText(), fmt::format("{}/50", gold - 50));
  Picture("BuyBossFightsBought");
  if (IsShown("BuyTimesWindow")) Tap("BuyTimesWindow/mainRoot/footer/cancel");
  Frame(3);

  Tap("BossgardInfoWindow/mainRoot/footer/buttons/create");
  Frame(3);
  ASSERT_TRUE(Details());
  EXPECT_TRUE(Details()->IsFirstCreate());
  EXPECT_TRUE(Shown(Details()->data.createBtn));
  EXPECT_FALSE(Shown(Details()->data.startBtn));
  Frame(5);
  Picture("TeamInfoWindowCreate");

  Tap(Details()->data.createBtn->node);
  Frame(3);
  ConfirmPicker();
  RunUntil([&] { return Members() == 1; }, 5s);
  ASSERT_EQ(server->Received<CS_TeamCrate>().size(), 1u);
  EXPECT_EQ(server->Received<CS_TeamCrate>()[0]->ArmyId, 1);
  ASSERT_TRUE(Details());
  // The captain's place shows the portrait the lord chose.
  const std::string avatar = GameDocument::Instance()->PlayerManager->mPlayerData->Avatar;
  ASSERT_FALSE(avatar.empty());
  EXPECT_EQ(Details()->teamData->Units[0]->Head, avatar);
  // The lord's row shows the power of the army that he brought, as his army windows count it, as the other rows
  // show their armies': never the lord's whole might.
  const std::string brought = ArmyFormation(Details()->teamData->Units[0]->ArmyInfo).ActualPower();
  EXPECT_NE(brought, "0");
  EXPECT_EQ(std::to_string(Details()->teamData->Units[0]->Power), brought);
  EXPECT_NE(Details()->teamData->Units[0]->Power, GameDocument::Instance()->PlayerManager->mPlayerData->Power);
  EXPECT_TRUE(Details()->IsCaptain());
  EXPECT_TRUE(Shown(Details()->data.startBtn));
  EXPECT_TRUE(Shown(Details()->data.powerBtn));
  EXPECT_EQ(Details()->data.buffRect->Size().x, TeamInfoWindow::MIN_WIDTH);

  // Two stand-in lords come forward, one after the other.
  Advance(6s);
  EXPECT_EQ(Members(), 2);
  Advance(6s);
  EXPECT_EQ(Members(), 3);
  Frame(5);
  Picture("TeamInfoWindowCaptain");

  // The power limit: letters or a negative number read as 0; the confirmed limit reaches the server once.
  Tap(Details()->data.powerBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("TeamSettingWindow"));
  const auto setting = UIManager::Instance().FindWindow<TeamSettingWindow>();
  Tap(setting->data.input->node);
  Type("-5");
  Frame();
  EXPECT_EQ(setting->data.power->Value(), "0");
  setting->data.input->SetText("");
  Type("30000");
  Frame();
  EXPECT_EQ(setting->power, 30000);
  Picture("TeamSettingWindow");
  Tap("TeamSettingWindow/mainRoot/footer/confirm");
  RunUntil([&] { return !IsShown("TeamSettingWindow"); }, 5s);
  ASSERT_EQ(server->Received<CS_TeamLimtPower>().size(), 1u);
  EXPECT_EQ(server->Received<CS_TeamLimtPower>()[0]->Power, 30000);
  EXPECT_TRUE(Shows("The setting has been saved."));
  // Opened again, one confirm still sends one request: the new limit's, not the earlier opening's too.
  Advance(3s);
  Tap(Details()->data.powerBtn->node);
  Frame(3);
  ASSERT_TRUE(IsShown("TeamSettingWindow"));
  const auto again = UIManager::Instance().FindWindow<TeamSettingWindow>();
  again->data.input->SetText("");
  Tap(again->data.input->node);
  Type("40000");
  Frame();
  Tap("TeamSettingWindow/mainRoot/footer/confirm");
  RunUntil([&] { return !IsShown("TeamSettingWindow"); }, 5s);
  ASSERT_EQ(server->Received<CS_TeamLimtPower>().size(), 2u);
  EXPECT_EQ(server->Received<CS_TeamLimtPower>()[1]->Power, 40000);

  // A full team starts without a question and is watched fighting when it reaches the boss.
  Tap(Details()->data.startBtn->node);
  RunUntil([&] { return !server->Received<CS_TeamGo>().empty(); }, 5s);
  ASSERT_EQ(server->Received<CS_TeamGo>().size(), 1u);
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  EXPECT_EQ(server->Received<CS_ReadyJoinBattle>().size(), 1u);
  // The team's side lists the traits that its lords' heroes bring together.
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine"); }, 20s));
  const auto buffs = Find("GameplayHud/mine/info/buffs");
  ASSERT_TRUE(buffs);
  int shown = 0;
  for (const auto& child : buffs->Children()) shown += child->ActiveSelf() ? 1 : 0;
  EXPECT_GT(shown, 0);
  // Nothing on the field lies over what the player watches, as the battle opens and while the armies march: the
  // bonus lines keep clear of each other, of the own heroes' cards and of the heroes' name tags, which stand all
  // over the team's field, and the cards in the bottom corner leave the own troops and the tags in sight. The tags
  // are drawn over the lines all the same.
  const Ref<GameplayHud> hud = GameplayHud::Find();
  ASSERT_TRUE(hud);
  EXPECT_LT(hud->EffectChangeAnimation->node->SiblingIndex(), hud->HeroStatusIndicators->SiblingIndex());
  int bannersEnd = -1;
  for (int frame = 0; frame < 600; ++frame) {
    Frame();
    if (bannersEnd < 0 && !hud->EffectChangeAnimation->IsPlaying()) bannersEnd = frame;
    List<Rect> cards;
    for (const Ref<Node>& card : hud->HeroSkillIndicators->Children()) {
      if (card->ActiveInHierarchy()) cards.push_back(CanvasSpace::ScreenRect(card));
    }
    List<Rect> tags;
    for (const auto& bar : hud->HeroStatusIndicators->GetAllInChildren<HeroStatusIndicator>()) {
      if (!bar->Content || !bar->Content->ActiveInHierarchy()) continue;
      tags.push_back(CanvasSpace::ScreenRect(bar->Content));
      for (const Rect& card : cards) EXPECT_FALSE(tags.back().Overlaps(card)) << "a tag on a card at frame " << frame;
    }
    List<std::pair<std::string, Rect>> lines;
    for (const auto& line : hud->EffectChangeAnimation->effects) {
      if (!line->node->ActiveInHierarchy() || line->node->LocalScale().x < 0.05f) continue;
      const Rect at = CanvasSpace::ScreenRect(line->node);
      for (const Rect& tag : tags) EXPECT_FALSE(at.Overlaps(tag)) << line->desc->PlainText() << " at frame " << frame;
      for (const Rect& card : cards) EXPECT_FALSE(at.Overlaps(card)) << line->desc->PlainText() << " on a card";
      for (const auto& [other, there] : lines) {
        EXPECT_FALSE(at.Overlaps(there)) << line->desc->PlainText() << " over " << other << " at frame " << frame;
      }
      lines.push_back({line->desc->PlainText(), at});
    }
    // Every own soldier while the armies march in their ranks; in the melee that follows soldiers scatter, and then
    // the heroes at least stay in sight.
    const auto figures = GameplayContext::Game().GetGroup(GameMatcher::CharacterModel()).GetEntities();
    for (const auto& entity : *figures) {
      const auto& figure = static_cast<const GameEntity&>(*entity);
      const bool hero = figure.hasObjTag() && figure.objTag().Tag == ObjTag::Hero;
      if (GameplayContext::IsEnemy(figure) || (bannersEnd >= 0 && !hero)) continue;
      // From the feet to about the head.
      const Vec3 feet = GameplayContext::GetCorrectedPosition(figure);
      for (const Vec3& point : {feet, feet + Vec3(0, 1, 0)}) {
        const Vec2 seen(Camera::Main()->WorldToScreenPoint(point));
        for (const Rect& card : cards) {
          EXPECT_FALSE(card.Contains(seen))
              << "a card over " << (hero ? "a hero" : "a soldier") << " at frame " << frame;
        }
      }
    }
    if (frame == 4) Picture("TeamBattle");
    if (frame == 16) Picture("TeamBattleMarching");
  }
  EXPECT_GE(bannersEnd, 0);
  EXPECT_LT(bannersEnd, 400);
}

TEST_F(TeamJourney, ASharedTeamLinkOpensItsDetailsAndAKickByTheCaptainClosesThem) {
  IntoTheCity();
  const Ptr<SC_TeamListInfo> list = GameDocument::Instance()->TeamManager->listInfo;
  ASSERT_TRUE(list && !list->Info.empty());
  const int64_t teamId = list->Info[0]->TeamId;
  HrefHub::JoinTeam(std::to_string(teamId));
  ASSERT_TRUE(RunUntil([&] { return Details() && Details()->teamData; }, 5s));
  Frame(3);
  Picture("TeamInfoWindowFromALink");
  Tap(Details()->data.joinBtn->node);
  Frame(3);
  ConfirmPicker();
  RunUntil([&] { return Members() == 3; }, 5s);
  server->RunCommand("teamkick");
  RunUntil([&] { return !Details(); }, 5s);
  EXPECT_FALSE(Details());
  EXPECT_TRUE(Shows("The captain has removed you from the team."));
}

// The captain shares the team: the guild hears of it once a minute, the world as often as asked.
TEST_F(TeamJourney, TheCaptainInvitesTheGuildOnceAMinuteAndTheWorldAsOftenAsAsked) {
  ASSERT_TRUE(OntoTheMap());
  GameDocument::Instance()->PlayerManager->mPlayerData->GangId = 7;  // the invitation to the guild needs one
  TapTile(NearestBoss());
  ASSERT_TRUE(RunUntil([&] { return IsShown("BossgardInfoWindow"); }, 5s));
  Tap("BossgardInfoWindow/mainRoot/footer/buttons/create");
  Frame(3);
  ASSERT_TRUE(Details());
  Tap(Details()->data.createBtn->node);
  Frame(3);
  ConfirmPicker();
  ASSERT_TRUE(RunUntil([&] { return Members() == 1; }, 5s));
  Frame(3);
  const auto links = [&] {
    return std::ranges::count_if(server->Received<CS_PlayerChat>(), [](const auto& sent) { return sent->Link; });
  };
  for (int i = 0; i < 2; ++i) {
    Tap(Details()->data.worldBtn->node);
    Frame(3);
  }
  EXPECT_EQ(links(), 2);
  const auto toTheGuild = [&] { return links() - 2; };
  Tap(Details()->data.gangBtn->node);
  Frame(3);
  EXPECT_EQ(toTheGuild(), 1);
  Tap(Details()->data.gangBtn->node);
  EXPECT_TRUE(RunUntil([&] { return Shows("Cooling down"); }, 5s));
  EXPECT_EQ(toTheGuild(), 1);
  Advance(61s);
  Tap(Details()->data.gangBtn->node);
  Frame(3);
  EXPECT_EQ(toTheGuild(), 2);
}

// ---- A team's fight fields every hero of the armies that joined it

// A lord joins his army of four heroes to the stand-ins' open team of two lords with two heroes each: the team's window
// shows the eight, the battle fields the eight on the team's side with the lord's four as his, and the report lists
// them, the lord's heroes with what each learnt and lost. He is paid for taking part once, his army is home after
// the fight, and the window on top answers once the battle is over.
TEST_F(TeamJourney, AFourHeroArmyJoinedToTwoStandInsFightsWhole) {
  IntoTheCity();
  const std::array<int32_t, 4> mine{10027, 10041, 10048, 10063};
  server->RunCommand("addsold 5000");
  List<Ptr<GroupInfo>> groups;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] != 10027) server->RunCommand(fmt::format("hero {}", mine[i]));
    groups.push_back(New<GroupInfo>(GroupInfo{.Pos = 2001 + 2 * static_cast<int>(i),
                                              .HeroId = mine[i],
                                              .SoldId = 1001,
                                              .SoldNum = 100 + 10 * static_cast<int>(i)}));
  }
  Frame(3);
  const Task<bool> saved = SendOperation(CS_ArmyConf{.TeamId = 1, .ArmyConf = groups});
  ASSERT_TRUE(RunUntil([&] { return !saved.IsPending(); }, 5s));
  ASSERT_TRUE(saved.Result());
  Frame(3);

  ASSERT_NO_FATAL_FAILURE(TapTheFirstOpenTeamsDetails());
  ASSERT_TRUE(RunUntil([&] { return Details() != nullptr && Members() == 2; }, 5s));
  ASSERT_NO_FATAL_FAILURE(JoinTheShownTeam());
  ASSERT_EQ(server->Received<CS_TeamJion>().size(), 1u);
  EXPECT_EQ(server->Received<CS_TeamJion>()[0]->MyArmyId, 1);

  // Each member's row shows a head for each group of his army: the lord's four and the stand-ins' two each.
  List<int32_t> shown;
  const auto& rows = Details()->data.grid->ItemUsed;
  for (int place = 0; place < rows.Count(); ++place) {
    const auto member = rows[place]->Get<TeamInfoGroupItem>();
    if (!member || !member->unitInfo || !member->unitInfo->ArmyInfo) continue;
    const auto& army = member->unitInfo->ArmyInfo->ArmyInfo;
    int heads = 0;
    for (const auto& slot : member->data.heads) heads += slot->data.head->node->ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(heads, army.Count()) << member->unitInfo->Name;
    EXPECT_EQ(army.Count(), member->IsSelf() ? 4 : 2) << member->unitInfo->Name;
    for (const auto& group : army) shown.push_back(group->HeroId);
  }
  ASSERT_EQ(shown.Count(), 8);
  Frame(5);
  Picture("TeamInfoWindowFourHeroArmy");

  // The goods before the fight, the lord part of the way into his level so that the fight's experience carries him
  // into the next one and on.
  server->RunCommand("grant 17:100");
  Frame(3);
  sandbox::Player& lord = server->CurrentPlayer();
  const int64_t gold = lord.Count(10), food = lord.Count(13);
  const int levelBefore = lord.Data().PlayerLevel;
  const auto inArmy = [&](int32_t hero) {
    const auto army = lord.State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
    const auto group = army ? army->ArmyInfo.Find([&](const auto& each) { return each->HeroId == hero; }) : nullptr;
    return group ? group->SoldNum : -1;
  };
  EXPECT_EQ(sandbox::ArmyHeldBy(lord, 1), "boss team");

  ASSERT_TRUE(RunUntil([&] { return Details() && Details()->teamData->BaseInfo->State == 1; }, 30s));
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  // The team's side fields a formation for each head the window showed, the lord's four among them.
  const List<int32_t> fought = HeroesOnMySide();
  EXPECT_EQ(fought.Count(), shown.Count());
  for (const int32_t hero : shown) EXPECT_TRUE(fought.Contains(hero)) << hero << " was shown but did not fight";
  // Each of the lord's heroes has his card in the corner.
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine"); }, 20s));
  EXPECT_TRUE(RunUntil([&] { return ShownSkillCards() > 0; }, 5s));
  Picture("TeamBattleFourHeroArmy");
  EXPECT_EQ(ShownSkillCards(), 4) << "the lord's heroes' cards, none of the stand-ins'";
  // The bonds of the side are read from its heroes' rows; one of them has none, which its row marks with a 0.
  EXPECT_EQ(Logged("在HeroRelation字典里找不到Key"), 0) << fmt::format("{}", fmt::join(LastLogged(20), "\n"));

  // The report lists the eight under the captain; each of the lord's heroes with the experience it gained and the
  // soldiers it went in with, and its army holds those that the report does not count as wounded.
  Ptr<MailInfo> report;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) report = mail;
  }
  ASSERT_TRUE(report) << "no report in the rallies' box";
  const Ptr<SpecialMail> special = SpecialMail::Parser.ParseFrom(report->Special.ToByteArray());
  ASSERT_TRUE(special->FightMass && !special->FightMass->ArmyFightInfo.empty());
  const auto& squares = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
  EXPECT_EQ(squares.Count(), 8);
  for (const auto& group : groups) {
    const auto square = squares.Find([&](const auto& each) { return each->HeroConfigId == group->HeroId; });
    ASSERT_TRUE(square) << group->HeroId;
    EXPECT_GT(square->AddExp, 0) << group->HeroId << " learnt nothing";
    EXPECT_EQ(square->AddExp, sandbox::HeroExpGained(lord, group->HeroId));
    EXPECT_EQ(square->AllSold, group->SoldNum);
    EXPECT_EQ(inArmy(group->HeroId), group->SoldNum - square->HurtSold) << group->HeroId;
  }
  // The fight pays its taking part, 50 gold and 20,000 food, and a level that its experience reached pays its own.
  const auto levelled = [&](int item) {
    int64_t paid = 0;
    for (int level = levelBefore + 1; level <= lord.Data().PlayerLevel; ++level) {
      for (const auto& amount : sandbox::Goods(sandbox::FindRow(&PlayerLevelDefine::Level, level)->Item)) {
        if (amount.item == item) paid += amount.count;
      }
    }
    return paid;
  };
  EXPECT_EQ(lord.Count(10), gold + 50 + levelled(10));
  EXPECT_EQ(lord.Count(13), food + 20'000 + levelled(13));

  // The battle ends, the city comes back, the army is home and free, and the window on top answers.
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Picture("TeamBattleFourHeroArmyResult");
  // The result's bar shows where the fight left the lord, as every battle's result does.
  ASSERT_GT(lord.Data().PlayerLevel, levelBefore);
  test::ExpectTheLevelBarWhereTheLordStands(*UIManager::Instance().FindWindow<GameEndWindow>()->LevelBar, levelBefore,
                                            lord);
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([&] { return !GameplayController::IsInBattle() && InTheCity(); }, 60s)) << AllTexts();
  Frame(10);
  EXPECT_EQ(sandbox::ArmyHeldBy(lord, 1), "");
  for (const int32_t hero : mine) EXPECT_EQ(sandbox::HeroHeldBy(lord, hero), "army") << hero;
  EXPECT_EQ(lord.Count(10), gold + 50 + levelled(10)) << "paid once";
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

// ---- The boss's picture in the team's window, as the window shows it

// The boss's panel as the window shows it, frame after frame, keeping the pictures of passes that stay the same, and as
// a fresh draw of everything shows it: how many of its pixels are drawn apart from its background, and how many
// differ between the two.
struct PanelSeen {
  int figure = 0, stale = 0, pixels = 0;
};

PanelSeen SeeThePanel(const Ref<Node>& panel) {
  const Bitmap laid = engine::Rendering::Capture(true);
  const Bitmap fresh = engine::Rendering::Capture();
  // The fresh draw lets go of the kept pictures; the window's next frame keeps new ones.
  engine::Rendering::Capture(true);
  const Rect area = CanvasSpace::ScreenRect(panel);
  const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
  const int x1 = std::min(fresh.width, static_cast<int>(area.x + area.width));
  const int y1 = std::min(fresh.height, static_cast<int>(area.y + area.height));
  const auto apart = [](Color32 a, Color32 b, int by) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > by;
  };
  PanelSeen seen;
  const Color32 background = fresh.At(x0 + 2, y0 + 2);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++seen.pixels;
      seen.figure += apart(fresh.At(x, y), background, 40) ? 1 : 0;
      seen.stale += apart(laid.At(x, y), fresh.At(x, y), 8) ? 1 : 0;
    }
  }
  return seen;
}

TEST_F(TeamJourney, TheTeamsWindowOpenedFromTheOpenTeamsOnTheMapShowsTheBossAsItLoadsAndTurns) {
  ASSERT_TRUE(OntoTheMap());
  // Drawn as on the window in every frame, and slowly, as a large screen may be drawn: the window has settled, and
  // keeps the picture of its interface, before the boss has loaded.
  ASSERT_NO_FATAL_FAILURE(TapTheFirstOpenTeamsDetails());
  const auto loaded = [&] { return Details() && Details()->data.rendererTool->CurrGo(); };
  for (int frame = 0; frame < 20 && !loaded(); ++frame) {
    engine::Rendering::Capture(true);
    Step(0.5f);
  }
  ASSERT_TRUE(loaded()) << "the boss did not load";
  const Ref<RenderTextureTool> tool = Details()->data.rendererTool;
  EXPECT_TRUE(tool->CurrGo()->Name().starts_with(Details()->define->ModelName));
  Step(0.5f);
  const PanelSeen come = SeeThePanel(Details()->data.rawImage->node);
  EXPECT_GT(come.figure, come.pixels / 50) << "no boss in the panel";
  EXPECT_LT(come.stale, come.pixels / 200) << "the window shows the panel as it was before the boss came";

  // Turned by a drag once the window has settled, the boss turns on the window too.
  for (int frame = 0; frame < 6; ++frame) {
    engine::Rendering::Capture(true);
    Step(0.5f);
  }
  const glm::quat facing = tool->CurrGo()->LocalRotation();
  Drag(Details()->data.rawImage->node, {240, 0});
  EXPECT_NE(tool->CurrGo()->LocalRotation(), facing);
  Step(0.5f);
  const PanelSeen turned = SeeThePanel(Details()->data.rawImage->node);
  EXPECT_GT(turned.figure, turned.pixels / 50);
  EXPECT_LT(turned.stale, turned.pixels / 200) << "the window shows the boss as he stood before the drag";
  Picture("TeamInfoWindowFromTheMap");

  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  Tap("TeamInfoWindow/mainRoot/header/close");
  EXPECT_TRUE(RunUntil([&] { return !Details(); }, 3s));
}

// The boss falls to the lord's own team: the stand-in captain's team that his list showed leaves it at once, his own
// stays, marked fallen, with its Disband in place of its details, which empties the list; a join of the ended team
// sent from what the client last knew is told why; and the kill is paid once.
TEST_F(TeamJourney, ABossThatFallsEndsTheListedTeamsAndLeavesTheCaptainsOwnMarkedFallenWithItsDisband) {
  ASSERT_TRUE(OntoTheMap());
  const auto onTheMap = [] {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading && !GameplayController::IsInBattle();
  };
  TeamManager& teams = *GameDocument::Instance()->TeamManager;
  const auto listed = [&] {
    const Task<Ptr<SC_TeamListInfo>> list = teams.GetTeamList(0);
    RunUntil([&] { return !list.IsPending(); }, 5s);
    return list.Result();
  };
  const Ptr<SC_TeamListInfo> first = listed();
  ASSERT_TRUE(first && first->Info.Count() == 1);
  const Ptr<TeamListInfo> theirs = first->Info[0];
  const TeamUnitHallInfo& boss = *theirs->Def;
  // His own team against the same boss, as its window forms it, filled by the stand-ins who come.
  WorldMapControl::Instance().GotoTarget(boss.Posx, boss.Posy);
  const auto record = [&] {
    const Ptr<MapItemData> tile = WorldMapStage::Instance()->Manager()->Data(boss.Posx + WorldMapTool::mapConfine,
                                                                             boss.Posy + WorldMapTool::mapConfine);
    return tile && tile->dynamicData && tile->dynamicData->SceneType == kBossScene ? tile->dynamicData
                                                                                   : Ptr<SC_ViewMoveOne>();
  };
  ASSERT_TRUE(RunUntil([&] { return record() != nullptr; }, 10s)) << "the boss on the map";
  const Task<bool> created =
      teams.CreateTeam(kBossScene, record()->SceneTypeSub, 1, record()->Id, boss.Posx, boss.Posy, 0);
  ASSERT_TRUE(RunUntil([&] { return !created.IsPending(); }, 5s));
  ASSERT_TRUE(created.Result());
  Advance(15s);
  const Ptr<SC_TeamListInfo> both = listed();
  ASSERT_TRUE(both && both->Info.Count() == 2);
  const auto own = both->Info.Find([&](const auto& team) { return team->PlayerId == Own().Id; });
  ASSERT_TRUE(own);
  const int64_t team = own->TeamId;
  const auto fight = [&] {
    const Task<bool> started = teams.StartTeam(team);
    ASSERT_TRUE(RunUntil([&] { return !started.IsPending(); }, 5s));
    ASSERT_TRUE(started.Result());
    Advance(31s);
    ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
    ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
    Tap("GameEndWindow/mask");
    ASSERT_TRUE(RunUntil(onTheMap, 30s));
    Advance(2s);
    if (IsShown("PlayerLevelUpWindow")) Tap("PlayerLevelUpWindow/ok");
    Frame(3);
  };
  ASSERT_NO_FATAL_FAILURE(fight());
  ASSERT_NO_FATAL_FAILURE(fight());
  // The list still shows the stand-in's team, whose boss has a third of its health left.
  ASSERT_EQ(listed()->Info.Count(), 2);
  const int64_t gold = server->CurrentPlayer().Count(10);
  ASSERT_NO_FATAL_FAILURE(fight());
  EXPECT_GT(server->CurrentPlayer().Count(10), gold) << "the kill";

  // The list from the HUD's team button: his own team alone, marked fallen, its button a Disband.
  ASSERT_TRUE(RunUntil([&] { return IsShown("MainCityWindow/Right/team"); }, 5s));
  Tap("MainCityWindow/Right/team/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("TeamWindow"); }, 5s));
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<TeamWindow>();
  ASSERT_TRUE(window);
  const auto row = [&] {
    const auto root = window->data.listView->list->Root;
    return root->ChildCount() > 1 ? root->Child(1)->Get<TeamListItem>() : Ref<TeamListItem>();
  };
  ASSERT_TRUE(RunUntil([&] { return row() && row()->teamData; }, 5s));
  EXPECT_EQ(window->listData->Info.Count(), 1) << "the stand-in's ended team is off the list";
  EXPECT_EQ(row()->teamData->TeamId, team);
  EXPECT_TRUE(row()->data.killed->ActiveInHierarchy()) << "marked fallen";
  EXPECT_EQ(row()->data.buttonTxt->Value(), "Disband");
  Picture("TeamWindowBossFallen");

  // A join of the stand-in's team, as the details that the client last knew would send it: told why.
  const Task<bool> late = teams.JoinTeam(2, theirs->PlayerId, theirs->ArmyId, theirs->TeamId);
  ASSERT_TRUE(RunUntil([&] { return !late.IsPending(); }, 5s));
  EXPECT_FALSE(late.Result());
  EXPECT_TRUE(RunUntil([&] { return Shows("The target has already fallen."); }, 3s)) << AllTexts();

  // Disbanded, the list is empty and the army free.
  ASSERT_TRUE(RunUntil([&] { return CanTap(row()->data.infoBtn->node); }, 5s));
  Tap(row()->data.infoBtn->node);
  ASSERT_TRUE(RunUntil([&] { return window->listData && window->listData->Info.empty(); }, 5s));
  EXPECT_TRUE(window->data.noObj->ActiveInHierarchy());
  EXPECT_EQ(sandbox::ArmyHeldBy(server->CurrentPlayer(), 1), "");
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

// ---- A team's fight that begins while a window is open over the map

// The battle takes the screen and closes every window, the bag too; its end brings the map back with its own
// interface alone, and that answers.
TEST_F(TeamJourney, ATeamsFightThatBeginsOverTheOpenBagClosesItAndTheMapComesBackAnswering) {
  ASSERT_TRUE(OntoTheMap());
  const auto onTheMap = [] {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading && !GameplayController::IsInBattle();
  };
  ASSERT_NO_FATAL_FAILURE(TapTheFirstOpenTeamsDetails());
  ASSERT_TRUE(RunUntil([&] { return Details() != nullptr; }, 5s));
  Frame(3);
  ASSERT_NO_FATAL_FAILURE(JoinTheShownTeam());
  ASSERT_TRUE(RunUntil([&] { return Details() && Details()->teamData->BaseInfo->State == 1; }, 30s));

  // While the team marches the lord leaves its window and looks into his bag, which is open when the fight begins.
  Tap("TeamInfoWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntil([&] { return !Details() && CanTap("MainCityWindow/Bottom/bag/button/icon"); }, 5s));
  Tap("MainCityWindow/Bottom/bag/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("BackPackWindow"); }, 5s));
  const int64_t gold = server->CurrentPlayer().Count(10);
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  EXPECT_FALSE(UIManager::Instance().FindWindow("BackPackWindow"));
  EXPECT_TRUE(UIManager::Instance().FindWindow<GameplayHud>());

  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil(onTheMap, 30s));
  Advance(2s);
  EXPECT_FALSE(IsShown("BackPackWindow"));
  EXPECT_TRUE(IsShown("MainCityWindow/Bottom/bag"));
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  // The fight's pay brings the lord a level, whose window stands over the map; closed, it leaves the bag to a tap.
  EXPECT_GT(server->CurrentPlayer().Count(10), gold);
  if (IsShown("PlayerLevelUpWindow")) Tap("PlayerLevelUpWindow/ok");
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/Bottom/bag/button/icon"); }, 5s))
      << WhyNotTappable("MainCityWindow/Bottom/bag/button/icon");
  Tap("MainCityWindow/Bottom/bag/button/icon");
  EXPECT_TRUE(RunUntil([&] { return IsShown("BackPackWindow"); }, 5s));
}

// The report of a team's fight against the boss, opened from the rallies' box: each of the enemy's rows is named, by
// the hero who led that group of the boss's or, for a group that no hero led, by its soldiers with their picture; and
// no hero of the boss's is one who fought for the team.
TEST_F(TeamJourney, TheReportOfABossFightNamesEachOfTheEnemysRows) {
  IntoTheCity();
  ASSERT_NO_FATAL_FAILURE(TapTheFirstOpenTeamsDetails());
  ASSERT_TRUE(RunUntil([&] { return Details() != nullptr; }, 5s));
  ASSERT_NO_FATAL_FAILURE(JoinTheShownTeam());
  ASSERT_TRUE(RunUntil([&] { return Details() && Details()->teamData->BaseInfo->State == 1; }, 30s));
  Advance(31s);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([&] { return !GameplayController::IsInBattle() && InTheCity(); }, 60s)) << AllTexts();
  Frame(5);
  if (IsShown("PlayerLevelUpWindow")) Tap("PlayerLevelUpWindow/ok");
  Frame(3);

  Ptr<MailInfo> report;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) report = mail;
  }
  ASSERT_TRUE(report) << "no report in the rallies' box";
  ASSERT_NO_FATAL_FAILURE(OpenTheRallyReport(report->Title));
  const auto mailbox = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(mailbox);
  ASSERT_TRUE(mailbox->mailWins.contains("MassReportWindow"));
  const auto engagements = mailbox->mailWins.at("MassReportWindow")->node->GetAllInChildren<BattleMailGroupItem>();
  ASSERT_FALSE(engagements.empty());
  const Ref<BattleMailGroupItem> first = engagements[0];
  ASSERT_TRUE(first->armyInfo);
  if (first->fold) Tap(first->foldBtn->node);
  Frame(3);
  const std::string body = "MailWindow/page/box/reading/views/MassReportWindow/body";
  // The enemy's rows stand at the foot of the page.
  for (int drag = 0; drag < 3; ++drag) {
    Drag(body, {0, 780});
    Frame(2);
  }
  Frame(3);
  Picture("TeamReportEnemyRows");

  std::set<int32_t> ours;
  for (const auto& square : first->armyInfo->SquareInfoOne) ours.insert(square->HeroConfigId);
  const auto& rows = first->targetTeamGrid->ItemUsed;
  ASSERT_EQ(rows.Count(), first->armyInfo->SquareInfoTwo.Count());
  ASSERT_FALSE(rows.empty());
  for (int i = 0; i < rows.Count(); ++i) {
    const Ref<BattleMailTeamItem> row = rows[i]->GetInChildren<BattleMailTeamItem>();
    ASSERT_TRUE(row && row->teamInfo) << "row " << i;
    EXPECT_NE(row->nameTxt->Value(), "") << "the enemy's row " << i << " has no name";
    EXPECT_TRUE(row->headIconImg->GetSprite()) << "row " << i;
    const int32_t hero = row->teamInfo->HeroConfigId;
    if (hero == 0) {
      EXPECT_EQ(row->nameTxt->Value(), row->soldierName->Value()) << "a group that no hero led shows its soldiers";
    } else {
      EXPECT_FALSE(ours.contains(hero)) << hero << " fought on both sides";
    }
  }
  Tap("MailWindow/close");
  Frame(3);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

}  // namespace
}  // namespace game
