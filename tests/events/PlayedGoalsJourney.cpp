// Goals, claims and rewards reached by what the player does: building, researching, gathering, fighting, joining a
// guild and waiting for the day to turn. Each checks the goods before and after.

#include "city/queues/FuncQueueManager.h"
#include "config/items/Items.h"
#include "config/worldmap/Map.h"
#include "events/honors/AchievementManager.h"
#include "events/quests/QuestsManager.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Science.h"
#include "protocol/court/Offices.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Bandits.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Quests.h"
#include "protocol/player/Talents.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Teams.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/WorldMap.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/WorldMapControl.h"

namespace game {
namespace {

constexpr int kGold = 10, kFood = 13, kWood = 14;
constexpr int32_t kTownHallLand = 101, kFarmLand = 111;

class PlayedGoalsJourney : public test::SignedInOverCityTest {
 protected:
  sandbox::Player& Me() { return server->CurrentPlayer(); }

  // Days pass while the player stays in the game; the last seconds are played, so that what fell due happens.
  void Skip(std::chrono::hours span) {
    engine::Clock::Advance(span - std::chrono::seconds(2));
    Advance(2s);
  }
  static QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }

  template <class Reply>
  Ptr<Reply> Ask(MessageView request) {
    const auto reply = Await(ServerConnector::SendToGameSvr(request).WithAwaiter<Reply>());
    return reply.IsSuccess() ? reply.Result : nullptr;
  }

  // A building raised one level the ordinary way: paid for, then waited for.
  void Raise(int32_t land) {
    server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
    const auto reply = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = land, .Mode = 1});
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->RetCode, BuildingUpgradeRetCode::UpSuceess);
    Advance(30min);
  }

  int32_t SevenDayState(int32_t goal) {
    const auto info = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
    for (const auto& day : info->EachDay) {
      for (const auto& target : day->Data) {
        if (target->Id == goal) return target->State;
      }
    }
    return -1;
  }

  Ptr<SC_GetSevenDayTargetRw> ClaimGoal(int32_t day, int32_t goal) {
    return Ask<SC_GetSevenDayTargetRw>(CS_GetSevenDayTargetRw{.Id = goal, .Day = day});
  }

  bool OwnsHero(int heroId) {
    return Me().State<SC_HerosInfo>().Props.Find([&](const auto& hero) { return hero->HeroId == heroId; }) != nullptr;
  }

  // The nearest point of that kind of what stands on the map, within a few tiles of the city.
  Ptr<SC_ViewMoveOne> NearestOf(int sceneType, int modelId = 0, int level = 0) {
    const int x0 = Me().Data().X, y0 = Me().Data().Y;
    for (int reach = 1; reach < 40; ++reach) {
      for (int x = x0 - reach; x <= x0 + reach; ++x) {
        for (int y = y0 - reach; y <= y0 + reach; ++y) {
          if (std::max(std::abs(x - x0), std::abs(y - y0)) != reach) continue;
          if (auto found = sandbox::ObjectAt(Me(), x, y); found && found->SceneType == sceneType &&
                                                          (modelId == 0 || found->ModelId == modelId) &&
                                                          (level == 0 || found->Level == level)) {
            return found;
          }
        }
      }
    }
    return nullptr;
  }

  void March(const SC_ViewMoveOne& target, int army = 1) {
    game::ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = target.X,
                                                       .Posy = target.Y,
                                                       .SceneType = target.SceneType,
                                                       .Id = target.Id,
                                                       .ArmyId = army,
                                                       .GotoType = static_cast<int>(GotoType::GotoAtt)});
    Frame(2);
  }

  Ptr<SC_PushArmyOne> OwnMarch(int army) {
    return sandbox::Marches(Me()).Armys.Find([&](const auto& march) { return march->ArmyId == army; });
  }
};

TEST_F(PlayedGoalsJourney, ASevenDayGoalThatGivesAHeroPaysOnceAndIsAnsweredEachTime) {
  // Day one's "Raise a building to level 2": 20,000 wood and a hero.
  Raise(kTownHallLand);
  ASSERT_EQ(SevenDayState(7102), 1);
  const int64_t wood = Me().Count(kWood);
  const auto claimed = ClaimGoal(1, 7102);
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Result, 1);
  EXPECT_EQ(Me().Count(kWood), wood + 20'000);
  EXPECT_TRUE(OwnsHero(10054));  // the role's own already: shown again, and nothing lost
  EXPECT_EQ(SevenDayState(7102), 2);
  // Again: answered with a refusal, and nothing more.
  const auto again = ClaimGoal(1, 7102);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Result, 0);
  EXPECT_EQ(Me().Count(kWood), wood + 20'000);

  // A day not yet open refuses its goals, however reached, and reports them still to do, with no red dot; the goal
  // is claimable on its day.
  server->RunCommand("deed level 0 3");
  ASSERT_EQ(SevenDayState(7301), 0);
  EXPECT_EQ(ClaimGoal(3, 7301)->Result, 0);
  Skip(48h);
  EXPECT_EQ(SevenDayState(7301), 1);
  EXPECT_EQ(ClaimGoal(3, 7301)->Result, 1);
  // A week that has ended refuses every goal.
  server->RunCommand("deed level 0 5");
  Skip(48h);
  ASSERT_EQ(SevenDayState(7503), 1);
  Skip(3 * 24h);
  const int64_t gold = Me().Count(kGold);
  EXPECT_EQ(ClaimGoal(5, 7503)->Result, 0);
  EXPECT_EQ(Me().Count(kGold), gold);
}

TEST_F(PlayedGoalsJourney, AClaimOfNoKnownQuestIsAnsweredWithItsRefusal) {
  EXPECT_FALSE(Await(Quests().QuestsAward(List<int32_t>{424242})));
  EXPECT_EQ(server->Received<CS_QuestsAward>().size(), 1u);
  EXPECT_FALSE(Quests().GetQuestsById(424242));
}

TEST_F(PlayedGoalsJourney, BuildingResearchHeroesAndGatheringCountForTheGoalsThatNameThem) {
  // "Upgrade the Farm to level 2".
  Raise(kFarmLand);
  ASSERT_TRUE(Quests().GetQuestsById(1004));
  EXPECT_EQ(Quests().GetQuestsById(1004)->state, static_cast<int32_t>(QuestsState::Finished));

  // Research counts each research completed, whatever the science: two sciences of level 1 are two.
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  for (const int science : {2001, 2003}) {
    const auto reply = Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = science, .Mode = 1});
    ASSERT_TRUE(reply && reply->RetCode == 2) << science;
    Advance(10min);
  }
  const auto honors = [&] { return GameDocument::Instance()->AchievementManager; };
  ASSERT_TRUE(honors()->GetHonorByID(202));
  EXPECT_EQ(honors()->GetHonorByID(202)->honorOne->CurrVal, 2);

  // Every hero new to the role counts once for "Recruit heroes": here the common card's draws in the tavern.
  ASSERT_TRUE(honors()->GetHonorByID(102));
  const int32_t heroesBefore = honors()->GetHonorByID(102)->honorOne->CurrVal;
  int gained = 0;
  // The tavern shows its cards once the muster is taken.
  server->CurrentPlayer().Data().TiggerVisitState = 2;
  for (int draw = 0; draw < 10 && gained == 0; ++draw) {
    server->RunCommand("grant 150:10");
    const auto drawn = Ask<SC_RollCard>(CS_RollCard{.Type = 1, .Ten = 1});
    ASSERT_TRUE(drawn);
    for (const auto& reward : drawn->Reward) gained += reward->Type == 1 ? 1 : 0;
  }
  ASSERT_GT(gained, 0);
  Frame(2);
  EXPECT_EQ(honors()->GetHonorByID(102)->honorOne->CurrVal, heroesBefore + gained);

  // A gathering brings home what it gathered, and the gather goals count it.
  const auto point = NearestOf(sandbox::kResourceScene);
  ASSERT_TRUE(point);
  const int64_t food = Me().Count(kFood), wood = Me().Count(kWood);
  March(*point);
  ASSERT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 20min));
  const int64_t gathered = Me().Count(kFood) - food + Me().Count(kWood) - wood;
  EXPECT_GT(gathered, 0);
  ASSERT_TRUE(Quests().GetQuestsById(2003));
  EXPECT_EQ(Quests().GetQuestsById(2003)->currentValue, std::min<int64_t>(gathered, 5000));
  EXPECT_EQ(honors()->GetHonorByID(301)->honorOne->CurrVal, gathered);
  const auto tasks = Ask<SC_TaskActivityInfo>(CS_TaskActivityInfo{.ActivityId = 40});
  ASSERT_TRUE(tasks);
  const auto festival = tasks->Infos.Find([](const auto& task) { return task->TaskId == 4003; });
  ASSERT_TRUE(festival);
  EXPECT_EQ(festival->CurrVal, std::min<int64_t>(gathered, 10'000));
}

TEST_F(PlayedGoalsJourney, AGatheringPaysForTheTimeSpentGatheringAndTheMarchHomeTakesTheWayThere) {
  const auto point = NearestOf(sandbox::kResourceScene);
  ASSERT_TRUE(point);
  const auto goods = [&] { return Me().Count(13) + Me().Count(14) + Me().Count(15) + Me().Count(16); };

  // Recalled on the way out: home with nothing, and no report.
  int64_t before = goods();
  March(*point);
  ASSERT_TRUE(OwnMarch(1));
  const int32_t wayThere = OwnMarch(1)->AllTime;
  Advance(5s);
  ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  Frame(2);
  ASSERT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 10min));
  EXPECT_EQ(goods(), before);

  // Recalled halfway through the gathering: half a load, and the way home as long as the way there.
  March(*point);
  ASSERT_TRUE(
      RunUntil([&] { return OwnMarch(1) && OwnMarch(1)->State == static_cast<int>(ArmyState::GatherOccupy); }, 10min));
  Advance(60s);
  ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
  Frame(2);
  ASSERT_TRUE(OwnMarch(1));
  EXPECT_EQ(OwnMarch(1)->State, static_cast<int>(ArmyState::GoBack));
  EXPECT_EQ(OwnMarch(1)->AllTime, wayThere);
  // The march home is found from its queue, as its speed-up button finds it, and gold brings it home at once.
  const Ptr<FunctionQueue> slot = GameDocument::Instance()->FuncQueueManager->GetQtArmyOfId(1);
  ASSERT_TRUE(slot && slot->data);
  const Ptr<SC_GotoWorldArmy> found = Await(WorldMapControl::Instance().GetGotoArmy(slot->data->TypeId));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ArmyId, 1);
  before = goods();
  server->RunCommand("grant 10:100");
  ASSERT_TRUE(Await(SendOperation(CS_ArmySpeedUp{.ArmyId = 1, .ItemId = 10, .Num = 1})));
  Frame(3);
  EXPECT_FALSE(OwnMarch(1));
  const int64_t half = goods() - before;
  EXPECT_GT(half, 0);

  // The whole gathering: twice that.
  March(*point);
  before = goods();
  ASSERT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 20min));
  EXPECT_NEAR(static_cast<double>(goods() - before), 2.0 * static_cast<double>(half), 2.0);
}

TEST_F(PlayedGoalsJourney, TheDailyQuestsAndTheirScoreStartAgainAtMidnight) {
  ASSERT_TRUE(Await(Quests().QuestsAward(2001)));
  ASSERT_TRUE(Await(Quests().QuestDailyAward(20)));
  EXPECT_EQ(Quests().GetQuestsById(2001)->state, static_cast<int32_t>(QuestsState::Delivered));
  // The clock starts at noon: the day turns in twelve hours.
  Skip(12h);
  Frame(2);
  // "Visit your city today" is due again, and done by the lord who is still in the city.
  EXPECT_EQ(Quests().GetQuestsById(2001)->state, static_cast<int32_t>(QuestsState::Finished));
  EXPECT_EQ(Quests().GetQuestsById(2002)->currentValue, 0);
  const int64_t gold = Me().Count(kGold);
  EXPECT_FALSE(Await(Quests().QuestDailyAward(20)));
  EXPECT_EQ(Me().Count(kGold), gold);
}

TEST_F(PlayedGoalsJourney, TheSignInStartsAWeekAfresh) {
  const auto signIn = [&] { return Ask<SC_SignRewawrd>(CS_LoginRwSignIn{})->Result; };
  EXPECT_EQ(signIn(), 1);
  EXPECT_EQ(signIn(), 0);
  Skip(7 * 24h);
  const int64_t food = Me().Count(kFood);
  EXPECT_EQ(signIn(), 1);  // day one again
  EXPECT_EQ(Me().Count(kFood), food + 5000);
  const auto info = Ask<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{});
  EXPECT_EQ(info->SignTime, 1);

  // Day three is doubled from VIP 2 on.
  server->RunCommand("vip 500");
  Skip(48h);
  const int64_t gold = Me().Count(kGold);
  EXPECT_EQ(signIn(), 1);
  EXPECT_EQ(Me().Count(kGold), gold + 40);
}

TEST_F(PlayedGoalsJourney, ALevelUpGrantsWhatItsNoticePromisesAndATalentPoint) {
  const auto& pages = Me().State<SC_TalentsInfo>().Group;
  ASSERT_FALSE(pages.empty());
  const int32_t points = pages[0]->TalentPoint;
  const int64_t gold = Me().Count(kGold), food = Me().Count(kFood);
  ASSERT_EQ(Me().Data().PlayerLevel, 1);
  server->RunCommand("grant 17:120");
  Frame(2);
  ASSERT_EQ(Me().Data().PlayerLevel, 2);
  EXPECT_EQ(Me().Count(kGold), gold + 40);
  EXPECT_EQ(Me().Count(kFood), food + 4000);
  EXPECT_EQ(pages[0]->TalentPoint, points + 1);
}

TEST_F(PlayedGoalsJourney, ABandsFirstDefeatPaysItsFirstRewardOnce) {
  // A band of the first level: its spoils each time, and gold the first time.
  const auto band = NearestOf(sandbox::kMonsterScene, 0, 1);
  ASSERT_TRUE(band);
  const auto row = sandbox::FindRow(&MonsterModelDefine::Id, band->ModelId);
  ASSERT_TRUE(row);
  const auto goldOf = [](int drop) {
    int64_t gold = 0;
    for (const auto& group : sandbox::Rows<DropGroupDefine>()) {
      if (group->TeamId != drop) continue;
      for (const auto& amount : sandbox::Goods(group->Items)) gold += amount.item == kGold ? amount.count : 0;
    }
    return gold;
  };
  ASSERT_GT(goldOf(row->FirstAward), 0);
  const auto fight = [&](const SC_ViewMoveOne& target) {
    const int64_t gold = Me().Count(kGold);
    March(target);
    EXPECT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 20min));
    return Me().Count(kGold) - gold;
  };
  EXPECT_EQ(fight(*band), goldOf(row->Awards) + goldOf(row->FirstAward));
  EXPECT_FALSE(GameDocument::Instance()->PlayerManager->IsFirstAward(row->Id, true));
  const auto another = NearestOf(sandbox::kMonsterScene, row->Id);
  ASSERT_TRUE(another);
  EXPECT_EQ(fight(*another), goldOf(row->Awards));
}

// The bandit hunt's first task, "Drive off three raider bands of level 1", counts the bands of its kind and level that
// the lord's army beats, and pays once.
TEST_F(PlayedGoalsJourney, TheBanditHuntCountsTheBandsOfItsKindAndLevelBeaten) {
  const auto task = [&] { return Ask<SC_BanditPanel>(CS_BanditPanel{})->Bos[0]; };
  ASSERT_EQ(task()->Id, 1);
  ASSERT_EQ(task()->CurrNum, 0);
  // A band of its kind but of the second level counts for no task of the first.
  if (const auto stronger = NearestOf(sandbox::kMonsterScene, 1002)) {
    March(*stronger);
    ASSERT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 20min));
    EXPECT_EQ(task()->CurrNum, 0);
  }
  for (int beaten = 1; beaten <= 3; ++beaten) {
    const auto band = NearestOf(sandbox::kMonsterScene, 1001);
    ASSERT_TRUE(band) << beaten;
    // The army's wounded stay in the hospital: it is filled up again from the camp, as its supply button does.
    server->RunCommand("addsold 1000");
    game::ServerConnector::SendToGameSvr(CS_AutoAddSold{.ArmyId = 1});
    Frame(2);
    March(*band);
    ASSERT_TRUE(RunUntil([&] { return !OwnMarch(1); }, 20min));
    EXPECT_EQ(task()->CurrNum, beaten);
  }
  EXPECT_EQ(task()->State, 1);
  const int64_t gold = Me().Count(kGold), food = Me().Count(kFood);
  EXPECT_EQ(Ask<SC_BanditAward>(CS_BanditAward{.Idx = 1})->Awards.size(), 2u);
  EXPECT_EQ(Me().Count(kGold), gold + 500);
  EXPECT_EQ(Me().Count(kFood), food + 2000);
  EXPECT_TRUE(Ask<SC_BanditAward>(CS_BanditAward{.Idx = 1})->Awards.empty());
  EXPECT_EQ(Me().Count(kGold), gold + 500);
}

TEST_F(PlayedGoalsJourney, APromotionLeavesTheDaysSalaryCollected) {
  ASSERT_TRUE(Await(SendOperation(CS_GuanZhiSalary{})));
  Raise(kTownHallLand);
  server->RunCommand("grant 17:510");
  ASSERT_GE(Me().Data().PlayerLevel, 3);
  ASSERT_TRUE(Await(SendOperation(CS_UpGuanZhi{})));
  ASSERT_EQ(Me().Data().TrueGuanzhi, 2);
  const int64_t food = Me().Count(kFood);
  EXPECT_FALSE(Await(SendOperation(CS_GuanZhiSalary{})));
  EXPECT_EQ(Me().Count(kFood), food);
  Skip(24h);
  EXPECT_TRUE(Await(SendOperation(CS_GuanZhiSalary{})));
}

TEST_F(PlayedGoalsJourney, AGuildQuestComesWithTheGuildAndIsDoneByHandingIn) {
  EXPECT_FALSE(Quests().GetQuestsById(9501));
  EXPECT_FALSE(Await(SendOperation(CS_GangWzjx{.QuestId = 9501})));
  server->RunCommand("grant 10:2000");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oakshield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "Well met."})));
  Frame(2);
  ASSERT_TRUE(Quests().GetQuestsById(9501));
  server->RunCommand("grant 13:5000,14:5000");
  const int64_t food = Me().Count(kFood), wood = Me().Count(kWood);
  EXPECT_TRUE(Await(Quests().GangDonateRecource(9501)));
  EXPECT_EQ(Me().Count(kFood), food - 5000);
  EXPECT_EQ(Me().Count(kWood), wood - 5000);
  EXPECT_EQ(Quests().GetQuestsById(9501)->state, static_cast<int32_t>(QuestsState::Finished));
  // Handed in once.
  EXPECT_FALSE(Await(Quests().GangDonateRecource(9501)));
  EXPECT_TRUE(Await(Quests().QuestsAward(9501)));
  // A quest that asks for resources takes no hero.
  EXPECT_FALSE(Await(Quests().GangHeroHelp(9501, 10063)));
}

TEST_F(PlayedGoalsJourney, GuildHelpTakesTimeOffARunningResearch) {
  server->RunCommand("grant 10:2000,13:100000,14:100000,15:100000,16:100000");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oakshield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "Well met."})));
  const auto reply = Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 1});
  ASSERT_TRUE(reply && reply->RetCode == 2);
  Advance(2s);
  ASSERT_NE(Quests().GetQuestsById(1003)->state, static_cast<int32_t>(QuestsState::Finished));
  // The guild's five helps of a minute each outlast the research's minute and a half.
  ASSERT_TRUE(Await(SendOperation(CS_ScienceGangHelp{.ScienceId = 2001})));
  Advance(2s);
  EXPECT_EQ(Quests().GetQuestsById(1003)->state, static_cast<int32_t>(QuestsState::Finished));
  EXPECT_FALSE(Await(SendOperation(CS_ScienceGangHelp{.ScienceId = 2001})));
}

TEST_F(PlayedGoalsJourney, EachBossFightPaysForTakingPartAndTheFightThatFellsItPaysTheKill) {
  const auto boss = NearestOf(sandbox::kBossScene);
  ASSERT_TRUE(boss);
  ASSERT_TRUE(Await(SendOperation(CS_TeamCrate{.SceneType = boss->SceneType,
                                               .SceneTypeSub = boss->SceneTypeSub,
                                               .ArmyId = 1,
                                               .Id = boss->Id,
                                               .Posx = boss->X,
                                               .Posy = boss->Y})));
  const auto list = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(list);
  const auto own = list->Info.Find([&](const auto& team) { return team->PlayerId == Me().Data().Id; });
  ASSERT_TRUE(own);
  // Its health falls by a third a fight: 50 gold for each, and 300 more for the third.
  for (const int64_t pay : {50, 50, 350}) {
    const int64_t gold = Me().Count(kGold);
    ASSERT_TRUE(Await(SendOperation(CS_TeamGo{.TeamId = own->TeamId})));
    Advance(31s);
    EXPECT_EQ(Me().Count(kGold), gold + pay);
  }
  EXPECT_FALSE(sandbox::ObjectAt(Me(), boss->X, boss->Y));
}

}  // namespace
}  // namespace game
