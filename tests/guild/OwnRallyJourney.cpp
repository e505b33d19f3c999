#include <gtest/gtest.h>

#include <array>
#include <map>

#include "app/scenes/SceneDirector.h"
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameEntity.h"
#include "battle/result/GameEndWindow.h"
#include "battle/view/GameplayController.h"
#include "city/queues/FuncQueueManager.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "guild/mass/GangBattleWindow.h"
#include "guild/mass/MassInfoWindow.h"
#include "guild/mass/MassManager.h"
#include "guild/mass/MassWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/city/Queues.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Ledger.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/MailWindow.h"
#include "support/journey/MapJourney.h"
#include "tests/battle/LevelBarSteps.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ToggleGroups.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kRallyCamp = 10061;

/// A guild's leader on the world map, who opens a rally of their own on a warcamp.
class OwnRallyJourney : public GuildSteps<test::MapJourney> {
 protected:
  static Ptr<MapItemData> TileAt(const WorldMapIndex& at) {
    return WorldMapStage::Instance()->Manager()->Data(at.x + WorldMapTool::mapConfine, at.y + WorldMapTool::mapConfine);
  }
  /// The nearest camp in view that only a rally may take, by its map object type; (-1, -1) when none.
  static WorldMapIndex NearestWarcamp() {
    WorldMapIndex best(-1, -1, false);
    int distance = 1 << 20;
    for (int level = 6; level <= 10; ++level) {
      const WorldMapIndex camp = Nearest(12, level);
      const Ptr<MapItemData> tile = camp.x >= 0 ? TileAt(camp) : nullptr;
      if (!tile || tile->MapTypeValue() != kRallyCamp) continue;
      const int d = std::abs(camp.x - Own().X) + std::abs(camp.y - Own().Y);
      if (d < distance) {
        distance = d;
        best = camp;
      }
    }
    return best;
  }
  static bool OnTheMap() {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading && !GameplayController::IsInBattle();
  }
  static Ptr<SC_PushArmyOne> March(int armyId) {
    const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
    return lines ? lines->GetArmyById(armyId) : nullptr;
  }
  /// The army's row of the client's queues, none for an army at home.
  static Ptr<Queue> ArmyQueue(int armyId) {
    const Ptr<FunctionQueue> slot = GameDocument::Instance()->FuncQueueManager->GetQtArmyOfId(armyId);
    return slot ? slot->data : nullptr;
  }
  /// Confirms the army picker on its first army.
  // The battle's result is tapped away; a level that the battle's experience brought is told back on the map, and
  // tapped away too.
  void LeaveTheResultForTheMap() {
    Tap("GameEndWindow/mask");
    ASSERT_TRUE(RunUntil([] { return OnTheMap(); }, 60s)) << AllTexts();
    Frame(3);
    const char* levelUp = "PlayerLevelUpWindow/mainRoot/body/footer/ok";
    if (RunUntil([&] { return CanTap(levelUp); }, 3s)) Tap(levelUp);
    Frame(3);
  }

  void PickTheFirstArmy() {
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
    Frame(3);
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    Frame(5);
  }
  /// The drill ground's power of the army, as the player reads it there.
  static std::string ArmyPower(int armyId) {
    for (const auto& team : GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular)) {
      if (team->GetTeamId() == armyId) return team->ActualPower();
    }
    return {};
  }
};

TEST_F(OwnRallyJourney, ARallyOnAWarcampStartsFromItsMenuMarchesWhenTheGatheringEndsAndReports) {
  ASSERT_TRUE(OntoTheMap());
  FoundAGuild();
  const WorldMapIndex camp = NearestWarcamp();
  ASSERT_GE(camp.x, 0) << "a warcamp stands in view of the city";
  const Ptr<SC_ViewMoveOne> target = TileAt(camp)->dynamicData;

  // The warcamp's menu offers the rally between the attack and the details.
  TapTile(camp);
  ASSERT_TRUE(IsShown("SelectMenu(Clone)/slot1"));
  EXPECT_EQ(TextOf("SelectMenu(Clone)/slot0/label"), "Attack");
  EXPECT_EQ(TextOf("SelectMenu(Clone)/slot1/label"), "Rally");
  EXPECT_EQ(TextOf("SelectMenu(Clone)/slot2/label"), "Details");
  Picture("WarcampMenu");
  Tap("SelectMenu(Clone)/slot1/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  const auto rally = UIManager::Instance().FindWindow<MassWindow>();
  EXPECT_EQ(rally->headItem->NameLbl->Value(), "Red Hand Warcamp");
  EXPECT_EQ(rally->headItem->PartyLbl->Value(), "None") << "a camp belongs to no guild";
  EXPECT_EQ(rally->headItem->FightLbl->Value(), std::to_string(target->Power));
  Picture("MassWindowOnAWarcamp");

  // Five minutes of gathering, led by the first army.
  Tap(rally->timeToggles->lists[0]->node);
  Tap("MassWindow/mainRoot/footer/start");
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassSend>().size(), 1u);
  const CS_MassSend sent = *server->Received<CS_MassSend>()[0];
  EXPECT_EQ(sent.Time, 5);
  EXPECT_EQ(sent.Id, target->Id);
  EXPECT_EQ(sent.SceneType, target->SceneTypeSub);
  EXPECT_EQ((std::pair{sent.Posx, sent.Posy}), (std::pair{camp.x, camp.y}));
  EXPECT_TRUE(Shows("The rally is open and your guild has been called to it.")) << AllTexts();
  EXPECT_FALSE(IsShown("MassWindow"));
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_PlayerChat>().empty(); }, 5s)) << "the call to guild chat";

  // The leading army waits for the rally: it is busy, and its queue row finds the rally.
  const int army = sent.ArmyId;
  ASSERT_TRUE(RunUntil([&] { return !GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army); }, 5s));
  ASSERT_TRUE(ArmyQueue(army));
  EXPECT_EQ(ArmyQueue(army)->State, QueueState::QsMass);
  const Ptr<MassUnitHall> entry = GameDocument::Instance()->MassManager->massLists.Find(
      [&](const Ptr<MassUnitHall>& e) { return e->PlayerId == Own().Id; });
  ASSERT_TRUE(entry);
  EXPECT_EQ(ArmyQueue(army)->ArmyQueueData->MassId, entry->MassId);
  // The target's guild is what the server names: the raiders' company.
  EXPECT_EQ(entry->DefInfo->GangName, "Red Hand");

  // The rally's details: the leader's row shows the army's power, not the lord's.
  const Task<> opened = UIUtils::OpenMassWindow(entry->PlayerId, entry->ArmyId, entry->MassId);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  EXPECT_EQ(info->nameLbl->Value(), "Red Hand Warcamp");
  EXPECT_EQ(info->countLbl->Value(), "3/5");
  const Ref<Node> first = info->listView->list->ContentAt(0);
  ASSERT_TRUE(first);
  const auto lord = first->Get<MassInfoListItem>();
  ASSERT_TRUE(lord && lord->unit);
  EXPECT_EQ(lord->unit->PlayerId, Own().Id);
  EXPECT_EQ(lord->head->FightLbl->Value(), ArmyPower(army));
  EXPECT_NE(lord->head->FightLbl->Value(), std::to_string(Own().Power));
  Advance(3s);
  Picture("MassInfoWindowOwnRally");

  // What the player's army fields, and the hospital holds, before the rally fights.
  const auto fielded = [&] {
    int soldiers = 0;
    for (const auto& team : server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll) {
      if (team->TeamId != army) continue;
      for (const auto& group : team->ArmyInfo) soldiers += group->SoldNum;
    }
    return soldiers;
  };
  const auto wounded = [&] {
    int soldiers = 0;
    for (const auto& bean : server->CurrentPlayer().State<SC_SoldInfo>().SoldInjured) soldiers += bean->SoldNum;
    return soldiers;
  };
  const int fieldedBefore = fielded(), woundedBefore = wounded();
  // The fight's experience carries the lord a little way into his next level.
  ASSERT_NO_FATAL_FAILURE(test::BringTheLordShortOfHisNextLevel(*server, 90));
  const int levelBefore = server->CurrentPlayer().Data().PlayerLevel;

  // The gathering is ended at once: the details close, and the armies march on the camp.
  server->RunCommand("rally end");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("MassInfoWindow"); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return March(army) && March(army)->State == static_cast<int>(ArmyState::GoOut); }, 5s));
  EXPECT_EQ(March(army)->TroopType, static_cast<int>(TroopType::ToMass));
  EXPECT_EQ((std::pair{March(army)->Endx, March(army)->Endy}), (std::pair{camp.x, camp.y}));
  EXPECT_EQ(ArmyQueue(army)->State, QueueState::QsMassGo);
  Frame(3);
  Picture("RallyMarchesOnTheWarcamp");

  // At the camp the rally fights; the battle is watched and the armies turn home.
  Advance(std::chrono::seconds(March(army)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_ReadyJoinBattle>().empty(); }, 60s));
  ASSERT_TRUE(ArmyQueue(army));
  EXPECT_EQ(ArmyQueue(army)->State, QueueState::QsBack);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Picture("RallyBattleResult");
  ASSERT_GT(server->CurrentPlayer().Data().PlayerLevel, levelBefore);
  test::ExpectTheLevelBarWhereTheLordStands(*UIManager::Instance().FindWindow<GameEndWindow>()->LevelBar, levelBefore,
                                            server->CurrentPlayer());
  ASSERT_NO_FATAL_FAILURE(LeaveTheResultForTheMap());

  // The rally's report is in the mailbox's rallies, led by the player with the rally's three armies.
  const std::string title = "The rally took Red Hand Warcamp";
  const std::string lost = "The rally was beaten back by Red Hand Warcamp";
  const auto report = [&] {
    for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
      if (mail->Title == title || mail->Title == lost) return mail;
    }
    return Ptr<MailInfo>();
  };
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(report()); }, 5s));
  ASSERT_NO_FATAL_FAILURE(OpenTheRallyReport(report()->Title));
  const std::string view = "MailWindow/page/box/reading/views/MassReportWindow";
  EXPECT_EQ(TextOf(view + "/head/sides/leader/name"), Own().Name);
  EXPECT_EQ(TextOf(view + "/head/sides/own/armies"), "3");
  EXPECT_EQ(TextOf(view + "/head/where/place"), "Red Hand Warcamp");
  Picture("OwnRallyReport");
  // Its numbers are the battle's: the soldiers that it took are the rally's wounded, and the others remain.
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report());
  ASSERT_TRUE(special && special->FightMass);
  EXPECT_GT(special->FightMass->HurtSold, 0);
  EXPECT_EQ(special->FightMass->SoldNum + special->FightMass->HurtSold, special->FightMass->AllSold);
  if (report()->Title == title) {
    // A camp taken opens the kind's levels up to it for one army's attack.
    EXPECT_TRUE(GameDocument::Instance()->PlayerManager->CanAttackMonster(target->SceneTypeSub, target->Level + 1));
  }

  // Home again, the army is free for the next march, without its wounded: they wait in the hospital.
  Advance(5min);
  EXPECT_TRUE(RunUntil([&] { return GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army); }, 60s));
  // The rally's rows of the player's army, which lead its squares, count what it lost.
  int ownGroups = 0;
  for (const auto& team : server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll) {
    if (team->TeamId == army) ownGroups = team->ArmyInfo.Count();
  }
  const auto& rows = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
  ASSERT_GE(rows.Count(), ownGroups);
  int hurt = 0;
  for (int i = 0; i < ownGroups; ++i) hurt += rows[i]->HurtSold;
  EXPECT_EQ(fieldedBefore - fielded(), hurt);
  EXPECT_EQ(wounded() - woundedBefore, hurt);
}

// ---- A rally's fight fields every hero of the armies that joined it

// The lord leads a rally on a warcamp from its menu with an army of five heroes, among them those that his two
// answering mates lead: the rally's details show seven groups, and the battle fields the seven with the lord's five as
// his (five skill cards, none of the mates'). The report lists the seven in the details' order; the lord's heroes
// with what each learnt and lost, his wounded in his hospital, the camp's spoils paid once, and the army home and
// free, with the window on top answering.
TEST_F(OwnRallyJourney, AFiveHeroArmyAndTwoMatesFightWholeAndTheLordSeesOnlyHisOwnCards) {
  ASSERT_TRUE(OntoTheMap());
  FoundAGuild();
  sandbox::Player& lord = server->CurrentPlayer();
  const std::array<int32_t, 5> mine{10027, 10041, 10048, 10063, 10079};
  const std::array<int32_t, 5> places{2001, 2003, 2005, 2007, 4001};
  server->RunCommand("addsold 5000");
  List<Ptr<GroupInfo>> groups;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (mine[i] != 10027) server->RunCommand(Format("hero {0}", mine[i]));
    groups.push_back(New<GroupInfo>(
        GroupInfo{.Pos = places[i], .HeroId = mine[i], .SoldId = 1001, .SoldNum = 100 + 10 * static_cast<int>(i)}));
  }
  Frame(3);
  const Task<bool> saved = SendOperation(CS_ArmyConf{.TeamId = 1, .ArmyConf = groups});
  ASSERT_TRUE(RunUntil([&] { return !saved.IsPending(); }, 5s));
  ASSERT_TRUE(saved.Result());
  Frame(3);

  // From the warcamp's menu to the rally window, and on to the army picker with the five-hero army.
  const WorldMapIndex camp = NearestWarcamp();
  ASSERT_GE(camp.x, 0) << "a warcamp stands in view of the city";
  const Ptr<SC_ViewMoveOne> target = TileAt(camp)->dynamicData;
  TapTile(camp);
  ASSERT_TRUE(IsShown("SelectMenu(Clone)/slot1"));
  Tap("SelectMenu(Clone)/slot1/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  Tap(UIManager::Instance().FindWindow<MassWindow>()->timeToggles->lists[0]->node);
  Tap("MassWindow/mainRoot/footer/start");
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassSend>().size(), 1u);
  ASSERT_EQ(server->Received<CS_MassSend>()[0]->ArmyId, 1);
  EXPECT_EQ(sandbox::ArmyHeldBy(lord, 1), "march");

  // The rally's details: the lord and the two mates, seven groups in all, the lord's five first.
  const Ptr<MassUnitHall> entry = GameDocument::Instance()->MassManager->massLists.Find(
      [&](const Ptr<MassUnitHall>& e) { return e->PlayerId == Own().Id; });
  ASSERT_TRUE(entry);
  const Task<> opened = UIUtils::OpenMassWindow(entry->PlayerId, entry->ArmyId, entry->MassId);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  ASSERT_TRUE(info && info->massData);
  EXPECT_EQ(info->countLbl->Value(), "3/5");
  List<int32_t> shown;
  for (const auto& unit : info->massData->Units) {
    ASSERT_TRUE(unit->ArmyInfo) << unit->Name;
    for (const auto& group : unit->ArmyInfo->ArmyInfo) shown.push_back(group->HeroId);
  }
  ASSERT_EQ(shown.Count(), 7);
  for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(shown[static_cast<int>(i)], mine[i]);

  // The goods before the fight: each hero's soldiers, the hospital, and what the camp's spoils may pay.
  const auto inArmy = [&](int32_t hero) {
    const auto army = lord.State<SC_ArmyInfo>().ArmyAll.Find([](const auto& each) { return each->TeamId == 1; });
    const auto group = army ? army->ArmyInfo.Find([&](const auto& each) { return each->HeroId == hero; }) : nullptr;
    return group ? group->SoldNum : -1;
  };
  const auto wounded = [&] {
    int soldiers = 0;
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInjured) soldiers += bean->SoldNum;
    return soldiers;
  };
  const int woundedBefore = wounded(), levelBefore = lord.Data().PlayerLevel;
  std::map<int, int64_t> held;
  for (int item = 1; item <= 30; ++item) held[item] = lord.Count(item);
  for (const auto& row : sandbox::Rows<ItemDefine>()) held[row->Id] = lord.Count(row->Id);

  // The gathering ends, the rally marches, and the battle fields the seven on the rally's side, the lord's five as his.
  server->RunCommand("rally end");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("MassInfoWindow"); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return March(1) && March(1)->State == static_cast<int>(ArmyState::GoOut); }, 5s));
  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 60s)) << AllTexts();
  EXPECT_EQ(HeroesOnMySide(), shown) << "the rally's side fields the groups its details showed, in their order";
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine"); }, 20s));
  EXPECT_TRUE(RunUntil([&] { return ShownSkillCards() > 0; }, 5s));
  Frame(10);
  Picture("RallyBattleFiveHeroArmy");
  EXPECT_EQ(ShownSkillCards(), 5) << "the lord's heroes' cards, none of the mates'";

  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  ASSERT_NO_FATAL_FAILURE(LeaveTheResultForTheMap());

  // The report in the rallies' box lists the seven in the details' order.
  Ptr<MailInfo> report;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) report = mail;
  }
  ASSERT_TRUE(report) << "no report in the rallies' box";
  ASSERT_NO_FATAL_FAILURE(OpenTheRallyReport(report->Title));
  Picture("RallyReportFiveHeroArmy");
  // Its engagement lists the rows further down.
  Drag("MailWindow/page/box/reading/views/MassReportWindow/body", {0, 780});
  Frame(2);
  Picture("RallyReportFiveHeroArmyRows");
  const Ptr<SpecialMail> special = MailUtils::ParseSpecial(*report);
  ASSERT_TRUE(special && special->FightMass && !special->FightMass->ArmyFightInfo.empty());
  const auto& rows = special->FightMass->ArmyFightInfo[0]->SquareInfoOne;
  ASSERT_EQ(rows.Count(), shown.Count());
  int hurt = 0, all = 0;
  for (int i = 0; i < rows.Count(); ++i) {
    EXPECT_EQ(rows[i]->HeroConfigId, shown[i]) << "row " << i;
    all += rows[i]->HurtSold;
    if (i >= static_cast<int>(mine.size())) {
      EXPECT_EQ(rows[i]->AddExp, 0) << "a mate's hero learns nothing of the lord's";
      continue;
    }
    EXPECT_EQ(rows[i]->AllSold, groups[i]->SoldNum);
    EXPECT_GT(rows[i]->AddExp, 0) << mine[i] << " learnt nothing";
    EXPECT_EQ(rows[i]->AddExp, sandbox::HeroExpGained(lord, mine[i]));
    EXPECT_EQ(inArmy(mine[i]), groups[i]->SoldNum - rows[i]->HurtSold) << mine[i];
    hurt += rows[i]->HurtSold;
  }
  EXPECT_EQ(special->FightMass->HurtSold, all);
  EXPECT_EQ(wounded() - woundedBefore, hurt) << "the lord's wounded, none of the mates'";

  // The camp's spoils, as the battle's end listed them, are paid once, with what a level reached pays.
  const auto record = ServerConnector::SendToGameSvr(
                          CS_GetBattleRecord{.RecordName = special->FightMass->ArmyFightInfo[0]->FightLog}, true)
                          .WithAwaiter<SC_GetBattleRecord>(true);
  ASSERT_TRUE(RunUntil([&] { return !record.IsPending(); }, 5s));
  ASSERT_TRUE(record.Result().IsSuccess() && record.Result().Result->Record && record.Result().Result->Record->End);
  std::map<int, int64_t> paid;
  for (const auto& item : record.Result().Result->Record->End->Items) paid[item->Itemid] += item->ItemNum;
  for (int level = levelBefore + 1; level <= lord.Data().PlayerLevel; ++level) {
    for (const auto& amount : sandbox::Goods(sandbox::FindRow(&PlayerLevelDefine::Level, level)->Item)) {
      paid[amount.item] += amount.count;
    }
  }
  if (report->Title.starts_with("The rally took")) EXPECT_FALSE(paid.empty()) << "a camp taken pays its spoils";
  const auto expectPaid = [&] {
    for (const auto& [item, before] : held) {
      if (item == sandbox::kPlayerExp) continue;
      const int64_t given = paid.contains(item) ? paid.at(item) : 0;
      EXPECT_EQ(lord.Count(item), before + given) << "item " << item;
    }
  };
  expectPaid();

  // Home again, the army is free with its heroes, the spoils were paid once, and the window on top answers.
  Advance(5min);
  EXPECT_TRUE(RunUntil([&] { return GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1); }, 60s));
  EXPECT_EQ(sandbox::ArmyHeldBy(lord, 1), "");
  for (const int32_t hero : mine) EXPECT_EQ(sandbox::HeroHeldBy(lord, hero), "army") << hero;
  expectPaid();
  EXPECT_EQ(wounded() - woundedBefore, hurt);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

}  // namespace
}  // namespace game
