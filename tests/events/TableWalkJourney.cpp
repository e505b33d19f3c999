// The sample's tables walked row by row, played by the player's own requests: every goal kind that a quest, task,
// honour, seven-day goal, hero event target or guild quest names is counted by a request that a player sends, every
// reward source pays once and refuses a second claim, and every counter that a text calls daily starts again at
// midnight. A new row of a kind that no request reaches fails here.

#include <functional>
#include <set>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/heroes/Recruiting.h"
#include "config/player/Quests.h"
#include "config/worldmap/Map.h"
#include "events/honors/AchievementManager.h"
#include "events/quests/QuestsManager.h"
#include "network/SendMessageExtension.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/events/Activities.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Quests.h"
#include "protocol/worldmap/Marches.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/WorldMap.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

using Kind = sandbox::Deed::Kind;

constexpr int kGold = 10, kSilver = 11;
constexpr int32_t kTownHallLand = 101, kFarmLand = 111, kBladeCamp = 103, kSwordsmen = 1001;
constexpr int32_t kTaskActivity = 40;
constexpr int kGuildQuestType = 5, kHandedIn = 0;

// What advances a quest or an honour, by its Kind.
const std::map<int, Kind> kQuestKinds = {
    {1, Kind::BuildingLevel}, {2, Kind::TroopsTrained}, {3, Kind::ResearchCompleted}, {4, Kind::LoggedIn},
    {5, Kind::PlayerLevel},   {6, Kind::HeroGained},    {7, Kind::ResourceGathered},
};
// What a hero event target counts, by its Type: recruits, the lord's level, the roster.
const std::map<int, Kind> kTargetKinds = {{1, Kind::HeroGained}, {2, Kind::PlayerLevel}, {3, Kind::HeroGained}};

bool CountsLevels(Kind kind) {
  return kind == Kind::PlayerLevel || kind == Kind::BuildingLevel || kind == Kind::ScienceLevel ||
         kind == Kind::HeroLevel;
}

std::pair<int, int64_t> SubjectAndTarget(const std::string& data) {
  const List<std::string> parts = Split(data, ':');
  if (parts.size() < 2) return {0, 1};
  const List<std::string> targets = Split(parts[1], ',');
  return {TryParseInt(parts[0]).value_or(0), TryParseInt(targets.back()).value_or(1)};
}

// One row of a table that counts something, as the role holds it now.
struct Goal {
  std::string name;
  Kind kind;
  int subject = 0;
  int64_t target = 1;
  int64_t current = 0;
  // The hero event's recruits count the muster's five, whatever the roster held before.
  bool countsTheMuster = false;
};

class TableWalkJourney : public test::SandboxClientTest {
 protected:
  TableWalkJourney() { LogIn(); }

  sandbox::Player& Me() { return server->CurrentPlayer(); }
  static QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }
  static AchievementManager& Honors() { return *GameDocument::Instance()->AchievementManager; }

  template <class Reply>
  Ptr<Reply> Ask(MessageView request) {
    const auto reply = Await(ServerConnector::SendToGameSvr(request).WithAwaiter<Reply>());
    return reply.IsSuccess() ? reply.Result : nullptr;
  }

  // Every item, resource and point the role holds.
  std::map<int, int64_t> Wealth() {
    std::map<int, int64_t> wealth;
    for (int item = 10; item <= 17; ++item) wealth[item] = Me().Count(item);
    for (const auto& stack : Me().Stacks()) wealth[stack->ModelId] += stack->Count;
    wealth[-1] = Me().Data().PlayerLevel;
    wealth[-2] = Me().State<SC_HerosInfo>().Props.Count();
    return wealth;
  }

  // Every row of the sample that counts a deed, with the role's progress on it. A row of a kind that nothing counts is
  // reported and left out.
  List<Goal> Goals() {
    List<Goal> goals;
    std::set<std::string> uncounted;
    for (const auto& row : sandbox::Rows<QuestsDefine>()) {
      if (row->Type == kGuildQuestType && row->Kind == kHandedIn) continue;  // the reward walk hands it in
      const auto kind = kQuestKinds.find(row->Kind);
      if (kind == kQuestKinds.end()) {
        uncounted.insert(fmt::format("quest {} (kind {})", row->Id, row->Kind));
        continue;
      }
      const auto quest = Quests().GetQuestsById(row->Id);
      if (!quest) continue;  // of a chapter still to come
      const auto [subject, target] = SubjectAndTarget(row->Data);
      goals.push_back({fmt::format("quest {}", row->Id), kind->second, subject, target, quest->currentValue});
    }
    Await(Honors().GetGangHonor());
    for (const auto& row : sandbox::Rows<HonorDefine>()) {
      const auto kind = kQuestKinds.find(row->Kind);
      if (kind == kQuestKinds.end()) {
        uncounted.insert(fmt::format("honour {} (kind {})", row->Id, row->Kind));
        continue;
      }
      const auto honor = Honors().GetHonorByID(row->Id);
      const auto [subject, target] = SubjectAndTarget(row->Data);
      goals.push_back(
          {fmt::format("honour {}", row->Id), kind->second, subject, target, honor ? honor->honorOne->CurrVal : 0});
    }
    const auto tasks = Ask<SC_TaskActivityInfo>(CS_TaskActivityInfo{.ActivityId = kTaskActivity});
    for (const auto& row : sandbox::Rows<TaskDefine>()) {
      const auto task = tasks ? tasks->Infos.Find([&](const auto& each) { return each->TaskId == row->Id; }) : nullptr;
      const auto [subject, target] = SubjectAndTarget(row->Data);
      goals.push_back(
          {fmt::format("task {}", row->Id), static_cast<Kind>(row->Kind), subject, target, task ? task->CurrVal : 0});
    }
    const auto week = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
    for (const auto& row : sandbox::Rows<SevenDayDefine>()) {
      int64_t current = 0;
      for (const auto& day : week ? week->EachDay : List<Ptr<SevenDayEachDayInfo>>{}) {
        for (const auto& goal : day->Data) current = goal->Id == row->Id ? goal->Cur : current;
      }
      const auto [subject, target] = SubjectAndTarget(row->Data);
      goals.push_back({fmt::format("goal {}", row->Id), static_cast<Kind>(row->Type), subject, target, current});
    }
    const auto stage = Ask<SC_TiggerHeroPanel>(CS_TiggerHeroPanel{});
    for (const auto& row : sandbox::Rows<TiggerHeroTargetDefine>()) {
      const auto kind = kTargetKinds.find(row->Type);
      if (kind == kTargetKinds.end()) {
        uncounted.insert(fmt::format("hero event target {} (type {})", row->Id, row->Type));
        continue;
      }
      const auto target = stage ? stage->TargetInfo.Find([&](const auto& t) { return t->Id == row->Id; }) : nullptr;
      if (!target) continue;  // of a stage still to come
      goals.push_back(
          {fmt::format("target {}", row->Id), kind->second, 0, target->NeedValue, target->Cur, row->Type == 1});
    }
    for (const std::string& row : uncounted) ADD_FAILURE() << row << " counts what no rule counts";
    return goals;
  }

  // A building raised one level the ordinary way: paid for, then waited for.
  void Raise(int32_t land) {
    server->RunCommand("grant 13:200000,14:200000,15:200000,16:200000");
    const auto reply = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = land, .Mode = 1});
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->RetCode, BuildingUpgradeRetCode::UpSuceess);
    Advance(30min);
  }

  int32_t BuildingLevel(int32_t land) {
    const auto found = Me().State<SC_TerritoryInfo>().BuildingData.Find([&](const auto& b) { return b->Id == land; });
    return found ? found->Level : 0;
  }

  // The nearest resource point.
  Ptr<SC_ViewMoveOne> NearestResources() {
    const int x0 = Me().Data().X, y0 = Me().Data().Y;
    for (int reach = 1; reach < 40; ++reach) {
      for (int x = x0 - reach; x <= x0 + reach; ++x) {
        for (int y = y0 - reach; y <= y0 + reach; ++y) {
          if (std::max(std::abs(x - x0), std::abs(y - y0)) != reach) continue;
          const auto found = sandbox::ObjectAt(Me(), x, y);
          if (!found || found->SceneType != sandbox::kResourceScene) continue;
          // The point's menu gathers only where the lord's office opens it.
          const auto row = sandbox::FindRow(&ResourcesModelDefine::Id, found->ModelId);
          if (!row || row->Condition <= Me().Data().Guanzhi) return found;
        }
      }
    }
    return nullptr;
  }

  bool Marching() {
    return sandbox::Marches(Me()).Armys.Find([](const auto& march) { return march->ArmyId == 1; }) != nullptr;
  }
};

// A request of the player's, and the deed that it must count for every row of its kind.
struct Play {
  Kind kind;
  std::string request;
  std::function<sandbox::Deed()> play;
  int64_t muster = 0;  // the heroes that the muster dealt
};

TEST_F(TableWalkJourney, EveryGoalKindOfTheTablesIsCountedFromAPlayersRequest) {
  server->RunCommand("grant 10:5000");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oakshield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "Well met."})));
  Frame(2);

  const List<Play> plays = {
      {Kind::LoggedIn, "a log-in",
       [this] {
         LogOut();
         LogIn();
         return sandbox::Deed{Kind::LoggedIn};
       }},
      {Kind::BuildingLevel, "CS_BuildingUpgrade, waited for",
       [this] {
         Raise(kTownHallLand);
         return sandbox::Deed{Kind::BuildingLevel, 1001, BuildingLevel(kTownHallLand)};
       }},
      {Kind::TroopsTrained, "CS_Training, waited for",
       [this] {
         server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
         const auto reply = Ask<SC_Training>(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = 20});
         EXPECT_TRUE(reply && reply->Result == 1);
         Advance(2h);
         return sandbox::Deed{Kind::TroopsTrained, kSwordsmen, 20};
       }},
      {Kind::ResearchCompleted, "CS_LearnScience, waited for",
       [this] {
         server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
         const auto reply = Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 1});
         EXPECT_TRUE(reply && reply->RetCode == 2);
         Advance(10min);
         return sandbox::Deed{Kind::ResearchCompleted, 2001, 1};
       }},
      {Kind::PlayerLevel, "CS_QuestsAward of quests whose rewards bring experience",
       [this] {
         const int32_t level = Me().Data().PlayerLevel;
         for (const int32_t id : {1001, 1002, 1003}) EXPECT_TRUE(Await(Quests().QuestsAward(id))) << id;
         Frame(2);
         EXPECT_GT(Me().Data().PlayerLevel, level);
         return sandbox::Deed{Kind::PlayerLevel, 0, Me().Data().PlayerLevel};
       }},
      {Kind::HeroGained, "CS_TiggerHeroRoll and CS_GetAllTiggerHero: the muster's five",
       [this] {
         const int32_t roster = Me().State<SC_HerosInfo>().Props.Count();
         EXPECT_EQ(Ask<SC_TiggerHeroRoll>(CS_TiggerHeroRoll{})->Result, 1);
         EXPECT_TRUE(Await(SendOperation(CS_GetAllTiggerHero{})));
         Frame(2);
         return sandbox::Deed{Kind::HeroGained, 0, Me().State<SC_HerosInfo>().Props.Count() - roster};
       },
       5},
      {Kind::ResourceGathered, "CS_GotoBattle to a resource point, home with its load",
       [this] {
         const auto point = NearestResources();
         EXPECT_TRUE(point);
         if (!point) return sandbox::Deed{Kind::ResourceGathered, 0, 0};
         int64_t before = 0;
         for (const int item : {13, 14, 15, 16}) before += Me().Count(item);
         ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = point->X,
                                                      .Posy = point->Y,
                                                      .SceneType = point->SceneType,
                                                      .Id = point->Id,
                                                      .ArmyId = 1,
                                                      .GotoType = static_cast<int>(GotoType::GotoAtt)});
         Frame(2);
         EXPECT_TRUE(RunUntil([&] { return !Marching(); }, 20min));
         int64_t after = 0;
         for (const int item : {13, 14, 15, 16}) after += Me().Count(item);
         EXPECT_GT(after, before);
         return sandbox::Deed{Kind::ResourceGathered, 0, after - before};
       }},
      {Kind::ItemSpent, "CS_BuySevenDayGift, paid in gold",
       [this] {
         const int64_t gold = Me().Count(kGold);
         EXPECT_EQ(Ask<SC_BuySevenDayGift>(CS_BuySevenDayGift{.Day = 1})->Result, 1);
         return sandbox::Deed{Kind::ItemSpent, kGold, gold - Me().Count(kGold)};
       }},
  };

  // Every kind that a row names has its request.
  std::set<Kind> played;
  for (const Play& play : plays) played.insert(play.kind);
  for (const Goal& goal : Goals()) {
    EXPECT_TRUE(played.contains(goal.kind))
        << goal.name << " counts deed kind " << static_cast<int>(goal.kind) << ", which no request of this walk plays";
  }

  for (const Play& play : plays) {
    SCOPED_TRACE(play.request);
    const List<Goal> before = Goals();
    const sandbox::Deed deed = play.play();
    if (HasFatalFailure()) return;
    const List<Goal> after = Goals();
    ASSERT_EQ(after.Count(), before.Count());
    int counted = 0;
    for (int i = 0; i < before.Count(); ++i) {
      const Goal& was = before[i];
      if (was.kind != play.kind) continue;
      int64_t expected = was.current;
      if (was.subject == 0 || was.subject == deed.subject) {
        const int64_t amount = was.countsTheMuster && play.muster > 0 ? play.muster : deed.amount;
        expected = CountsLevels(play.kind) ? std::max(was.current, amount) : was.current + amount;
        ++counted;
      }
      // Once a log-in goal is done for the day, another log-in adds nothing to it.
      EXPECT_EQ(after[i].current, std::min(expected, was.target)) << was.name;
    }
    EXPECT_GT(counted, 0) << "no row counted it";
  }
}

TEST_F(TableWalkJourney, EveryRewardSourcePaysOnceAndRefusesASecondClaim) {
  // Done as a player does it: building, training, research, the muster, the guild and its quest.
  server->RunCommand("grant 10:5000");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oakshield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "Well met."})));
  for (const int32_t land : {kTownHallLand, kFarmLand, kTownHallLand}) {
    Raise(land);
    if (HasFatalFailure()) return;
  }
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  // Two batches: the soldiers' experience takes the lord to the level that the chapter's last quest asks for.
  for (int batch = 0; batch < 2; ++batch) {
    ASSERT_EQ(Ask<SC_Training>(CS_Training{.Position = kBladeCamp, .Id = kSwordsmen, .Produce = 50})->Result, 1);
    Advance(3h);
  }
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  ASSERT_EQ(Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 1})->RetCode, 2);
  Advance(10min);
  ASSERT_EQ(Ask<SC_TiggerHeroRoll>(CS_TiggerHeroRoll{})->Result, 1);
  ASSERT_TRUE(Await(SendOperation(CS_GetAllTiggerHero{})));
  Frame(2);

  // Each claim: the first pays, the second leaves every good as it was.
  const auto twice = [&](const std::string& what, const std::function<bool()>& claim) {
    SCOPED_TRACE(what);
    const auto before = Wealth();
    EXPECT_TRUE(claim()) << "the first claim";
    Frame(2);
    const auto paid = Wealth();
    EXPECT_NE(paid, before) << "the first claim paid nothing";
    EXPECT_FALSE(claim()) << "the second claim";
    Frame(2);
    EXPECT_EQ(Wealth(), paid) << "the second claim paid";
  };

  // The story's quests, each in turn, while the lord's level follows their experience.
  for (const int32_t id : Quests().chapterQuestIds) {
    const auto quest = Quests().GetQuestsById(id);
    if (!quest || quest->state != static_cast<int32_t>(QuestsState::Finished)) continue;
    twice(fmt::format("quest {}", id), [&] {
      const bool finished = Quests().GetQuestsById(id)->state == static_cast<int32_t>(QuestsState::Finished);
      return Await(Quests().QuestsAward(id)) && finished;
    });
  }
  // Its last quest asks for the lord's level 3: the quests' experience and more research's take the lord there.
  for (int32_t science = 2002; science < 2100 && Me().Data().PlayerLevel < 3; ++science) {
    server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
    const auto reply = Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = science, .Mode = 1});
    if (reply && reply->RetCode == 2) Advance(10min);
  }
  ASSERT_GE(Me().Data().PlayerLevel, 3);
  if (const auto last = Quests().GetQuestsById(1005);
      last && last->state == static_cast<int32_t>(QuestsState::Finished)) {
    twice("quest 1005", [&] {
      const bool finished = Quests().GetQuestsById(1005)->state == static_cast<int32_t>(QuestsState::Finished);
      return Await(Quests().QuestsAward(1005)) && finished;
    });
  }
  EXPECT_EQ(Quests().chapterId, 1) << "the chapter stays open until its reward is claimed";
  twice("chapter 1", [&] { return Await(Quests().GetChapterReward(1)); });
  EXPECT_EQ(Quests().chapterId, 2);

  // The daily quests, then the score's rewards.
  for (const int32_t id : {2001, 2002}) {
    twice(fmt::format("daily quest {}", id), [&] {
      const bool finished = Quests().GetQuestsById(id)->state == static_cast<int32_t>(QuestsState::Finished);
      return Await(Quests().QuestsAward(id)) && finished;
    });
  }
  twice("the daily score's 20", [&] { return Await(Quests().QuestDailyAward(20)); });
  twice("the daily score's 40", [&] { return Await(Quests().QuestDailyAward(40)); });

  // The guild's quest, handed in, then claimed.
  server->RunCommand("grant 13:1000,14:200000");
  ASSERT_TRUE(Await(Quests().GangDonateRecource(9501)));
  Frame(2);
  twice("guild quest 9501", [&] {
    const bool finished = Quests().GetQuestsById(9501)->state == static_cast<int32_t>(QuestsState::Finished);
    return Await(Quests().QuestsAward(9501)) && finished;
  });

  // The task activity's finished tasks.
  for (const auto& task : Ask<SC_TaskActivityInfo>(CS_TaskActivityInfo{.ActivityId = kTaskActivity})->Infos) {
    if (task->State != 2) continue;
    bool finished = true;
    twice(fmt::format("task {}", task->TaskId), [&] {
      const auto reply = Ask<SC_TaskOne>(CS_TaskActivityAward{.Id = task->Id, .TaskId = task->TaskId});
      // Answered with the task as it stands: the claim is taken only from a finished task.
      return std::exchange(finished, false) && reply && reply->Info->State == 3;
    });
  }

  // Each reached stage of each honour, the guild's among them.
  Await(Honors().GetGangHonor());
  for (const auto& row : sandbox::Rows<HonorDefine>()) {
    const auto honor = Honors().GetHonorByID(row->Id);
    if (!honor) continue;
    for (const auto& stage : List<Ptr<HonorAward>>(honor->honorOne->Awards)) {
      if (stage->State != 1) continue;
      twice(fmt::format("honour {} at {}", row->Id, stage->TarVal),
            [&] { return Await(SendOperation(CS_HonorAward{.HonrId = row->Id, .TarVal = stage->TarVal})); });
    }
  }

  // The seven-day goals of the first day.
  for (const auto& day : Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{})->EachDay) {
    for (const auto& goal : day->Data) {
      if (goal->State != 1) continue;
      EXPECT_EQ(day->DayId, 1) << "goal " << goal->Id << " of a day not yet open is offered";
      twice(fmt::format("seven-day goal {}", goal->Id), [&] {
        return Ask<SC_GetSevenDayTargetRw>(CS_GetSevenDayTargetRw{.Id = goal->Id, .Day = day->DayId})->Result == 1;
      });
    }
  }

  // The hero event: the current stage's met targets, then the stage, then the next ones.
  for (int stage = 0; stage < sandbox::Rows<TiggerHeroDefine>().Count(); ++stage) {
    const auto panel = Ask<SC_TiggerHeroPanel>(CS_TiggerHeroPanel{});
    for (const auto& target : panel->TargetInfo) {
      if (target->State != 1) continue;
      twice(fmt::format("hero event target {}", target->Id),
            [&] { return Await(SendOperation(CS_TiggerHeroConReward{.ConId = target->Id})); });
    }
    if (std::ranges::any_of(panel->TargetInfo, [](const auto& t) { return t->State == 0; })) break;
    twice(fmt::format("hero event stage {}", panel->Id),
          [&] { return Await(SendOperation(CS_TiggerHeroReward{.Id = panel->Id})); });
  }
}

// A counter that a text calls daily: what uses it up, and whether it is used up now.
struct DailyCounter {
  std::string name;
  std::function<void()> use;
  std::function<bool()> usedUp;
};

TEST_F(TableWalkJourney, EveryDailyCounterStartsAgainAtMidnightForALordOnlineAcrossIt) {
  const auto questState = [](int32_t id) { return Quests().GetQuestsById(id)->state; };
  const auto guildHonor = [this] {
    Await(Honors().GetGangHonor());
    return Honors().GetHonorByID(401)->honorOne;
  };
  // Signed in outside any guild: the guild's honour waits.
  EXPECT_EQ(guildHonor()->CurrVal, 0);
  server->RunCommand("grant 10:5000");
  ASSERT_TRUE(
      Await(SendOperation(CS_GangCreate{.Flag = New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        .Name = "Oakshield",
                                        .NameSimple = "OAK",
                                        .NoticeSide = "Well met."})));
  LogOut();
  LogIn();  // signed in while serving the guild
  const List<DailyCounter> counters = {
      // "Visit your city today": delivered, then due again, and done again by the lord who is online.
      {"the daily quest 2001, \"Visit your city today\"", [this] { EXPECT_TRUE(Await(Quests().QuestsAward(2001))); },
       [&] { return questState(2001) != static_cast<int32_t>(QuestsState::Finished); }},
      {"the daily score's reward of 20", [this] { EXPECT_TRUE(Await(Quests().QuestDailyAward(20))); },
       [] { return Quests().dailys.at(20)->State == 1; }},
      {"the sign-in", [this] { EXPECT_EQ(Ask<SC_SignRewawrd>(CS_LoginRwSignIn{})->Result, 1); },
       [this] {
         const auto info = Ask<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{});
         return std::ranges::none_of(info->Rw, [](const auto& day) { return day->State == 1; });
       }},
      {"the guild honour 401, \"Sign in while serving your guild\"",
       [&] { EXPECT_TRUE(Await(SendOperation(CS_HonorAward{.HonrId = 401, .TarVal = 1}))); },
       [&] { return guildHonor()->Awards[0]->State != 1; }},
  };

  for (const DailyCounter& counter : counters) {
    SCOPED_TRACE(counter.name);
    EXPECT_FALSE(counter.usedUp()) << "open at first";
    counter.use();
    Frame(2);
    EXPECT_TRUE(counter.usedUp()) << "used up";
  }
  PlayOnToMidnight();
  Frame(2);
  for (const DailyCounter& counter : counters) {
    EXPECT_FALSE(counter.usedUp()) << counter.name << " is still used up on the next day";
  }
  // The lord never logged in on the new day: the visit and the guild's sign-in count it all the same, once.
  EXPECT_EQ(Quests().GetQuestsById(2001)->currentValue, 1);
  EXPECT_EQ(guildHonor()->CurrVal, 1);
  const int64_t gold = Me().Count(kGold);
  const auto silver = Me().Count(kSilver);
  EXPECT_TRUE(Await(Quests().QuestsAward(2001)));
  Frame(2);
  EXPECT_EQ(Me().Count(kSilver), silver + 2000);  // the visit's reward
  EXPECT_EQ(Me().Count(kGold), gold);
}

}  // namespace
}  // namespace game
