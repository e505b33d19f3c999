// Quests, chapters, the daily score, the honors and their stages, the activities' schedule, the prayers and the
// seven-day goals.
//
// A quest's Kind and Data say what advances it: its Kind names a deed and Data is "<subject>:<target>", where subject 0
// is any. Kinds that count levels take the highest level reached; the others add up. Daily quests, the daily score and
// the free refreshes start again each midnight. The guild's quests come with a guild and are done by handing in what
// they ask for, or by sending a hero.

#include <algorithm>
#include <map>

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/pve/Arena.h"
#include "protocol/city/Buildings.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/SignIn.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Quests.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Calendar.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Levels.h"

namespace sandbox {
namespace {

enum QuestKind {
  kBuildingLevel = 1,
  kTroopsTrained = 2,
  kScienceLevel = 3,
  kLoggedIn = 4,
  kPlayerLevel = 5,
  kHeroGained = 6,
  kResourceGathered = 7,
};

constexpr int kMainQuest = 1, kDailyQuest = 2, kRandomQuest = 3;
// Random quests come once the seventh chapter is behind the player, three at a time.
constexpr int32_t kRandomQuestsAfter = 7;
constexpr int kRandomQuestsDealt = 3, kFreeRefreshes = 3, kRefreshGold = 20, kGold = 10;
constexpr int kDailyScorePerQuest = 20;
constexpr int kAllChaptersDone = -1;

const std::map<Deed::Kind, std::pair<QuestKind, bool>> kByDeed = {
    {Deed::Kind::BuildingLevel, {kBuildingLevel, true}},
    {Deed::Kind::TroopsTrained, {kTroopsTrained, false}},
    {Deed::Kind::ResearchCompleted, {kScienceLevel, false}},
    {Deed::Kind::LoggedIn, {kLoggedIn, false}},
    {Deed::Kind::PlayerLevel, {kPlayerLevel, true}},
    {Deed::Kind::HeroGained, {kHeroGained, false}},
    {Deed::Kind::ResourceGathered, {kResourceGathered, false}},
};

// Every quest the player has, as the client is told of it.
struct QuestBook {
  List<Ptr<SC_QuestsOne>> quests;
  List<int32_t> finishedMain;
  int32_t chapter = 0;
  int32_t dailyScore = 0;
  List<int32_t> dailyGearsTaken;
  int32_t randomRefreshes = 0;
  int32_t randomDone = 0;
  // Where the next deal of random quests starts among the table's rows.
  int32_t randomDeal = 0;
  // The day, counted from the epoch, whose daily quests these are.
  int64_t day = 0;
  SAVED(quests, finishedMain, chapter, dailyScore, dailyGearsTaken, randomRefreshes, randomDone, randomDeal, day);
};

QuestBook& Book(Player& player) { return player.State<QuestBook>(); }

Ptr<SC_QuestsOne> Find(Player& player, int32_t id) {
  return Book(player).quests.Find([&](const Ptr<SC_QuestsOne>& quest) { return quest->QuestsId == id; });
}

// Subject and target of a quest's Data; a quest whose Data lists something else (what a guild quest asks for) is done
// once.
std::pair<int, int> Goal(const QuestsDefine& row) {
  const List<std::string> parts = game::Split(row.Data, ':');
  if (parts.size() != 2) return {0, 1};
  return {game::TryParseInt(parts[0]).value_or(0), std::max(game::TryParseInt(parts[1]).value_or(1), 1)};
}

List<int32_t> ChapterQuests(int32_t chapter) {
  const Ptr<QuestsChapterDefine> row = FindRow(&QuestsChapterDefine::Id, chapter);
  if (!row) return {};
  const Ptr<List<int>> ids = game::ParseExcelStringTool::ToIntList(row->QuestsIds, ',');
  return ids ? List<int32_t>(ids->begin(), ids->end()) : List<int32_t>();
}

// What a quest that asks for a level has already reached when it is given: the highest building of its kind, or the
// lord's level. A quest of any other kind starts from nothing.
int64_t LevelReached(Player& player, const QuestsDefine& row) {
  const int subject = Goal(row).first;
  if (row.Kind == kPlayerLevel) return LevelHeld(player, Deed::Kind::PlayerLevel, subject);
  if (row.Kind == kBuildingLevel) return LevelHeld(player, Deed::Kind::BuildingLevel, subject);
  return 0;
}

Ptr<SC_QuestsOne> Give(Player& player, int32_t id) {
  if (const auto known = Find(player, id)) return known;
  const Ptr<QuestsDefine> row = FindRow(&QuestsDefine::Id, id);
  if (!row) throw ArgumentError(fmt::format("Quest {} has no row", id));
  const int target = Goal(*row).second;
  const auto reached = static_cast<int32_t>(std::min<int64_t>(LevelReached(player, *row), target));
  const auto quest = New<SC_QuestsOne>(
      SC_QuestsOne{.QuestsId = id,
                   .State = static_cast<int32_t>(reached >= target ? QuestsState::Finished : QuestsState::Unfinished),
                   .Kind = row->Type,
                   .Level = 1,
                   .CurrVal = reached,
                   .MaxVal = target});
  Book(player).quests.push_back(quest);
  return quest;
}

void SendChapter(Player& player) { player.Send(SC_QuestChapterInfo{.ChapterId = Book(player).chapter}); }

bool RandomQuestsOpen(const QuestBook& book) { return book.chapter < 0 || book.chapter > kRandomQuestsAfter; }

SC_QuestsSuiji RandomCounters(const QuestBook& book) {
  const bool free = book.randomRefreshes < kFreeRefreshes;
  return {.FinishNum = book.randomDone,
          .RefNum = std::max(kFreeRefreshes - book.randomRefreshes, 0),
          .RefGold = free ? 0 : kRefreshGold};
}

bool IsRandom(const SC_QuestsOne& quest) { return quest.Kind == kRandomQuest; }

// Takes back the random quests not yet delivered and deals the next ones of the table.
void DealRandomQuests(Player& player) {
  QuestBook& book = Book(player);
  SC_QuestsDel taken;
  std::erase_if(book.quests, [&](const Ptr<SC_QuestsOne>& quest) {
    if (!IsRandom(*quest) || quest->State == static_cast<int32_t>(QuestsState::Delivered)) return false;
    taken.Ids.push_back(quest->QuestsId);
    return true;
  });
  std::erase_if(book.quests, [](const Ptr<SC_QuestsOne>& quest) { return IsRandom(*quest); });
  if (!taken.Ids.empty()) player.Send(taken);
  List<int32_t> pool;
  for (const auto& row : Rows<QuestsDefine>()) {
    if (row->Type == kRandomQuest) pool.push_back(row->Id);
  }
  if (pool.empty()) return;
  SC_QuestsList dealt;
  for (int i = 0; i < std::min<int>(kRandomQuestsDealt, pool.Count()); ++i) {
    dealt.QuestsAll.push_back(Give(player, pool[(book.randomDeal + i) % pool.Count()]));
  }
  book.randomDeal = (book.randomDeal + 1) % pool.Count();
  player.Send(dealt);
}

void StartChapter(Player& player, int32_t chapter) {
  QuestBook& book = Book(player);
  const bool randomBefore = RandomQuestsOpen(book);
  book.chapter = chapter;
  SC_QuestsList added;
  for (const int32_t id : ChapterQuests(chapter)) added.QuestsAll.push_back(Give(player, id));
  if (!added.QuestsAll.empty()) player.Send(added);
  SendChapter(player);
  if (!randomBefore && RandomQuestsOpen(book)) {
    DealRandomQuests(player);
    player.Send(RandomCounters(book));
  }
}

// The daily score's rewards are the drop rows of type 2, each reached at the score in its FZ1, a column the client
// does not read (its GroupId names a random group to the client).
int DailyScoreOf(const DropGroupDefine& row) { return game::TryParseInt(row.FZ1).value_or(0); }

SC_QuestsDaily Daily(Player& player) {
  SC_QuestsDaily daily{.Fenshu = Book(player).dailyScore, .RefTime = (Now() / kDay + 1) * kDay};
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->Type != 2) continue;
    const int score = DailyScoreOf(*row);
    const bool taken = std::ranges::find(Book(player).dailyGearsTaken, score) != Book(player).dailyGearsTaken.end();
    daily.Gear.push_back(New<QuestsDaily>(QuestsDaily{.Score = score, .DropId = row->TeamId, .State = taken ? 1 : 0}));
  }
  return daily;
}

void Start(Player& player) {
  Book(player).day = Now() / kDay;
  for (const auto& row : Rows<QuestsDefine>()) {
    if (row->Type == kDailyQuest) Give(player, row->Id);
  }
  StartChapter(player, Rows<QuestsChapterDefine>().empty() ? kAllChaptersDone : Rows<QuestsChapterDefine>()[0]->Id);
}

// ---- Honors: each row counts a deed, as quests do, and each stage is claimed once.

struct HonorBook {
  List<Ptr<SC_HonorOne>> honors;
  SAVED(honors);
};

// The stages of a row: "<subject>:<target>,<target>,..." and a drop group per stage.
Ptr<SC_HonorOne> NewHonor(const HonorDefine& row) {
  const List<std::string> parts = game::Split(row.Data, ':');
  const List<std::string> targets = parts.size() < 2 ? List<std::string>{} : game::Split(parts[1], ',');
  const List<std::string> drops = game::Split(row.Reward, ',');
  auto honor = New<SC_HonorOne>();
  honor->HonrId = row.Id;
  for (size_t i = 0; i < targets.size(); ++i) {
    auto stage = New<HonorAward>();
    stage->TarVal = game::ParseInt(targets[i]);
    stage->Award = i < drops.size() ? game::ParseInt(drops[i]) : 0;
    honor->MaxVal = std::max(honor->MaxVal, stage->TarVal);
    honor->Awards.push_back(stage);
  }
  return honor;
}

constexpr int32_t kGuildHonors = 4;

// Each stage as its box shows it: claimed, or reached by the honour's count.
void Restate(SC_HonorOne& honor) {
  namespace claim = game::quest_claim;
  for (const auto& stage : honor.Awards) {
    if (stage->State == claim::kStageClaimed) continue;
    stage->State =
        claim::StageClaimable(stage->State, honor.CurrVal, stage->TarVal) ? claim::kStageReached : claim::kStageWaiting;
  }
}

// Every row has its record from the start, a level's at the level already held; a claimed stage stays claimed.
Ptr<SC_HonorOne> HonorOf(Player& player, const HonorDefine& row) {
  auto& honors = player.State<HonorBook>().honors;
  if (const auto found = honors.Find([&](const Ptr<SC_HonorOne>& honor) { return honor->HonrId == row.Id; })) {
    return found;
  }
  const auto honor = NewHonor(row);
  const auto kind = std::ranges::find_if(kByDeed, [&](const auto& each) { return each.second.first == row.Kind; });
  if (row.Type != kGuildHonors && kind != kByDeed.end() && kind->second.second) {
    honor->CurrVal =
        static_cast<int32_t>(LevelHeld(player, kind->first, game::ParseInt(game::Split(row.Data, ':').at(0))));
    Restate(*honor);
  }
  honors.push_back(honor);
  return honor;
}

List<Ptr<SC_HonorOne>> Honors(Player& player, bool guild) {
  List<Ptr<SC_HonorOne>> honors;
  for (const auto& row : Rows<HonorDefine>()) {
    if ((row->Type == kGuildHonors) == guild) honors.push_back(HonorOf(player, *row));
  }
  return honors;
}

// The guild's honours are daily: they count only while the lord serves a guild, up to their last stage, and start again
// each day.
void AdvanceHonors(Player& player, const Deed& deed, bool guildOnly) {
  const auto kind = kByDeed.find(deed.kind);
  if (kind == kByDeed.end()) return;
  const auto [honorKind, isLevel] = kind->second;
  for (const auto& row : Rows<HonorDefine>()) {
    const bool guild = row->Type == kGuildHonors;
    if (row->Kind != honorKind || (guildOnly && !guild) || (guild && player.Data().GangId <= 0)) continue;
    const int subject = game::ParseInt(game::Split(row->Data, ':').at(0));
    if (subject != 0 && subject != deed.subject) continue;
    const auto honor = HonorOf(player, *row);
    const int64_t reached = isLevel ? std::max<int64_t>(honor->CurrVal, deed.amount) : honor->CurrVal + deed.amount;
    const int64_t most = guild ? honor->MaxVal : std::numeric_limits<int32_t>::max();
    honor->CurrVal = static_cast<int32_t>(std::min<int64_t>(reached, most));
    Restate(*honor);
    player.Send(*honor);
  }
}

// Only a reached stage not yet claimed is granted; its new state is pushed before the answer.
bool ClaimHonor(Player& player, const CS_HonorAward& request) {
  const Ptr<HonorDefine> row = FindRow(&HonorDefine::Id, request.HonrId);
  if (!row) return false;
  const auto honor = HonorOf(player, *row);
  const auto stage = honor->Awards.Find([&](const Ptr<HonorAward>& award) { return award->TarVal == request.TarVal; });
  if (!stage || !game::quest_claim::StageClaimable(stage->State, honor->CurrVal, stage->TarVal)) return false;
  stage->State = game::quest_claim::kStageClaimed;
  player.GrantDrop(stage->Award);
  player.Send(*honor);
  return true;
}

void Advance(Player& player, const Deed& deed, int onlyType);

// A new day's daily quests start again from nothing, with the score, its gears, the free refreshes and the guild's
// honours; what changed is pushed. Runs at each midnight (NewDay) and at a log-in on another day. A lord online across
// midnight has visited the city on the new day, and signed in with the guild, as one who logs in then.
void StartDay(Player& player, bool push) {
  QuestBook& book = Book(player);
  if (book.day == Today()) return;
  book.day = Today();
  book.dailyScore = 0;
  book.dailyGearsTaken.clear();
  book.randomRefreshes = 0;
  for (const auto& quest : book.quests) {
    if (quest->Kind != kDailyQuest) continue;
    quest->State = static_cast<int32_t>(QuestsState::Unfinished);
    quest->CurrVal = 0;
    if (push) player.Send(*quest);
  }
  for (const auto& honor : Honors(player, true)) {
    honor->CurrVal = 0;
    for (const auto& stage : honor->Awards) stage->State = 0;
    if (push) player.Send(*honor);
  }
  if (!push) return;
  const Deed visit{.kind = Deed::Kind::LoggedIn};
  Advance(player, visit, kDailyQuest);
  AdvanceHonors(player, visit, true);
  player.Send(Daily(player));
  player.Send(RandomCounters(book));
}

void LogIn(Player& player) {
  StartDay(player, false);
  QuestBook& book = Book(player);
  SC_QuestsList list;
  list.QuestsAll = book.quests;
  player.Send(list);
  SC_QuestMainFinish finished;
  finished.MainIds = book.finishedMain;
  player.Send(finished);
  player.Send(Daily(player));
  player.Send(RandomCounters(book));
  SendChapter(player);
  SC_HonorList honors;
  honors.All = Honors(player, false);
  player.Send(honors);
}

// ---- Activities: each row of the table runs for a month of the role's days from its first, or from BeginValue days
// after it; the seven-day goals for a week, and an activity that opens a rank race until the race ends.

constexpr int kSevenDayActivity = 72;
// The city contest names its kind of city and its cities.
constexpr int kCityContestActivity = 9;
constexpr std::string_view kCityContestCities = "11001|1:2:3";
constexpr int64_t kActivityLength = 30 * kDay, kSevenDays = 7 * kDay;

// Whether the activity's window opens a rank race's page: "OpeningActivityWindow|72600" names the race's page.
bool OpensARace(const ActivityDefine& row) {
  const List<std::string> parts = game::Split(row.WindowName, '|');
  if (parts.size() < 2) return false;
  const int page = game::TryParseInt(parts[1]).value_or(0);
  return page != 0 && FindRow<RankFightDefine>([&](const RankFightDefine& race) { return race.NameId == page; });
}

SC_ActivityList Schedule(Player& player) {
  SC_ActivityList list;
  for (const auto& row : Rows<ActivityDefine>()) {
    // BeginValue holds an activity back by that many days.
    const int64_t begin = FirstDay(player) + std::max(row->BeginValue, 0) * kDay;
    const int64_t end = OpensARace(*row)               ? std::max(begin, RacesEnd(player))
                        : row->Id == kSevenDayActivity ? begin + kSevenDays
                                                       : begin + kActivityLength;
    const ActivityState state = Now() < begin ? ActivityState::NoOpen
                                : Now() < end ? ActivityState::Doing
                                              : ActivityState::Fin;
    list.Data.push_back(New<ActivityInfo>(
        ActivityInfo{.ActId = row->Id,
                     .State = static_cast<int32_t>(state),
                     .CloseTime = end,
                     .NextOpenTime = state == ActivityState::NoOpen ? begin : end,
                     .Parm = std::string(row->Id == kCityContestActivity ? kCityContestCities : std::string_view()),
                     .BigBeginTime = begin,
                     .BigEndTime = end}));
  }
  return list;
}

// ---- Prayers: one free prayer every four hours, three a day; the others cost gold. Each pays the copper its card
// shows; the grand prayer alone may bring double or triple, as the temple's help says.

constexpr int kFreePrayer = 1, kGrandPrayer = 3;
constexpr int64_t kFreePrayerEvery = 4 * kHour;
constexpr int kPrayersPerDay = 3, kPrayerCopper = 2'000;
constexpr int kPrayerGold[] = {0, 0, 20, 50};

// The prayer's badge (PRAY), while a free prayer is ready; it is pushed when the next one comes, at its timer's end.
constexpr int kPrayerBadge = 2004;
constexpr std::string_view kFreePrayerJob = "freePrayer";

struct Prayers {
  int64_t day = 0;
  std::map<int, int> used;
  int64_t freeAt = 0;
  SAVED(day, used, freeAt);
};

// The day's prayers start anew as the day turns; one made first today begins with today.
Prayers& PrayersToday(Player& player) {
  const bool made = player.Has<Prayers>();
  Prayers& prayers = player.State<Prayers>();
  if (!made) prayers.day = Today();
  return prayers;
}

void StartThePrayersDay(Player& player) {
  if (!player.Has<Prayers>()) return;
  Prayers& prayers = player.State<Prayers>();
  if (prayers.day != Today()) prayers = {.day = Today(), .freeAt = prayers.freeAt};
}

SC_PrayInfo PrayInfoOf(Player& player) {
  Prayers& prayers = PrayersToday(player);
  SC_PrayInfo info{.FreeTime = prayers.freeAt};
  for (int type = 1; type <= 3; ++type) {
    const auto used = prayers.used.find(type);
    info.Infos.push_back(New<PrayInfo>(PrayInfo{.Type = type,
                                                .Num = kPrayersPerDay - (used == prayers.used.end() ? 0 : used->second),
                                                .BaseCopper = kPrayerCopper,
                                                .Gold = kPrayerGold[type]}));
  }
  return info;
}

SC_ParyOne Pray(Player& player, const CS_ParyOne& request) {
  Prayers& prayers = PrayersToday(player);
  const SC_ParyOne refused{.Type = request.Type};
  if (prayers.used[request.Type] >= kPrayersPerDay) return refused;
  if (request.Type == kFreePrayer ? Now() < prayers.freeAt : !player.Charge(kGold, kPrayerGold[request.Type])) {
    return refused;
  }
  if (request.Type == kFreePrayer) {
    prayers.freeAt = Now() + kFreePrayerEvery;
    player.StartTimer(kFreePrayerJob, 0, prayers.freeAt);
  }
  ++prayers.used[request.Type];
  const int multiplier = request.Type == kGrandPrayer ? player.Roll(1, 3) : 1;
  player.Grant(kCopper, int64_t{kPrayerCopper} * multiplier);
  player.Send(PrayInfoOf(player));
  return {.Type = request.Type, .Copper = kPrayerCopper * multiplier, .Double = multiplier};
}

void ReckonPrayerBadge(Player& player, const BadgesReckoned& badges) {
  Prayers& prayers = PrayersToday(player);
  badges.states[kPrayerBadge] = Now() >= prayers.freeAt && prayers.used[kFreePrayer] < kPrayersPerDay ? 1 : 0;
}

// ---- Seven-day goals: a day's goals are the SevenDay rows its Target lists. A goal's Type is a Deed::Kind and its
// Data
// "<subject>:<target>"; levels take the highest reached, the rest add up. Each reward is granted once.

using game::quest_claim::kGoalClaimed;
constexpr int kGoalItem = 1, kGoalHero = 2;

struct SevenDays {
  std::map<int, int> giftsBought;
  std::map<int, int64_t> progress;
  List<int32_t> claimed;
  SAVED(giftsBought, progress, claimed);
};

std::pair<int, int> GoalOf(const SevenDayDefine& row) {
  const List<std::string> parts = game::Split(row.Data, ':');
  if (parts.size() < 2) return {0, 1};
  return {game::ParseInt(parts[0]), std::max(game::ParseInt(parts[1]), 1)};
}

// A goal of a day not yet open is still to do, whatever has been done towards it.
Ptr<SevenDayTargetData> GoalState(Player& player, int32_t day, int32_t id) {
  const SevenDays& days = player.State<SevenDays>();
  const bool open = RoleDay(player) >= day;
  const Ptr<SevenDayDefine> row = FindRow(&SevenDayDefine::Id, id);
  const int total = row ? GoalOf(*row).second : 1;
  const auto found = days.progress.find(id);
  int64_t done = found == days.progress.end() ? 0 : found->second;
  if (row && CountsLevels(static_cast<Deed::Kind>(row->Type))) {
    done = std::max(done, LevelHeld(player, static_cast<Deed::Kind>(row->Type), GoalOf(*row).first));
  }
  const auto cur = static_cast<int32_t>(std::min<int64_t>(done, total));
  const int32_t state = game::quest_claim::GoalState(days.claimed.Contains(id), open, cur, total);
  return New<SevenDayTargetData>(SevenDayTargetData{.Id = id, .State = state, .Cur = cur, .Total = total});
}

// The index of the gift's button that the day's page shows: its buy on its own day ("Today only"), bought, a day gone
// by or a day to come. The button shown is the rule: a gift is sold on its day only.
enum GiftState : int32_t { kGiftOnSale = 0, kGiftBought = 1, kGiftDayOver = 2, kGiftDayToCome = 3 };

GiftState GiftStateOf(Player& player, int day) {
  const auto& bought = player.State<SevenDays>().giftsBought;
  if (const auto gift = bought.find(day); gift != bought.end() && gift->second != 0) return kGiftBought;
  const int today = RoleDay(player);
  return day < today ? kGiftDayOver : day > today ? kGiftDayToCome : kGiftOnSale;
}

SC_GetSevenDayInfo SevenDayInfo(Player& player) {
  const int64_t end = FirstDay(player) + kSevenDays;
  SC_GetSevenDayInfo info{.EndTime = std::max<int64_t>(SecondsUntil(end), 0), .OpenDay = RoleDay(player)};
  for (const auto& row : Rows<SevenDayConfigDefine>()) {
    auto day =
        New<SevenDayEachDayInfo>(SevenDayEachDayInfo{.DayId = row->Id, .GiftState = GiftStateOf(player, row->Id)});
    const Ptr<List<int>> targets = game::ParseExcelStringTool::ToIntList(row->Target, ',');
    if (targets) {
      for (const int target : *targets) day->Data.push_back(GoalState(player, row->Id, target));
    }
    info.EachDay.push_back(day);
  }
  return info;
}

void AdvanceGoals(Player& player, const Deed& deed) {
  SevenDays& days = player.State<SevenDays>();
  const bool level = CountsLevels(deed.kind);
  for (const auto& row : Rows<SevenDayDefine>()) {
    if (row->Type != static_cast<int32_t>(deed.kind)) continue;
    const auto [subject, target] = GoalOf(*row);
    if (subject != 0 && subject != deed.subject) continue;
    int64_t& reached = days.progress[row->Id];
    reached = level ? std::max(reached, deed.amount) : reached + deed.amount;
  }
}

// A goal of a day of the week that has opened, reached and not yet claimed while the week lasts. The goal is marked
// claimed before anything is granted, and a reward naming something unknown refuses the whole claim.
SC_GetSevenDayTargetRw ClaimGoal(Player& player, const CS_GetSevenDayTargetRw& request) {
  const SC_GetSevenDayTargetRw refused{.Result = 0, .Id = request.Id, .Day = request.Day};
  const Ptr<SevenDayConfigDefine> day = FindRow(&SevenDayConfigDefine::Id, request.Day);
  const Ptr<List<int>> targets = day ? game::ParseExcelStringTool::ToIntList(day->Target, ',') : nullptr;
  const Ptr<SevenDayDefine> row = FindRow(&SevenDayDefine::Id, request.Id);
  const bool open = request.Day >= 1 && RoleDay(player) >= request.Day && Now() < FirstDay(player) + kSevenDays;
  if (!open || !targets || !row || !targets->Contains(request.Id) ||
      !game::quest_claim::GoalClaimable(GoalState(player, request.Day, request.Id)->State)) {
    return refused;
  }
  Goods items;
  List<int> heroes;
  for (const std::string& part : game::Split(row->Reward, ',', game::EmptyPieces::Drop)) {
    const List<std::string> fields = game::Split(part, ':');
    if (fields.size() < 3) continue;
    const int type = game::ParseInt(fields[0]);
    const int id = game::ParseInt(fields[1]);
    if (type == kGoalItem && FindRow(&ItemDefine::Id, id)) {
      items.push_back({id, game::ParseInt(fields[2])});
    } else if (type == kGoalHero && FindRow(&HeroDefine::Id, id)) {
      heroes.push_back(id);
    } else {
      return refused;
    }
  }
  player.State<SevenDays>().claimed.push_back(request.Id);
  player.Grant(items);
  for (const int hero : heroes) GiveHeroOrItsShards(player, hero);
  return {.Result = 1, .Id = request.Id, .Day = request.Day, .State = kGoalClaimed};
}

SC_BuySevenDayGift BuyGift(Player& player, const CS_BuySevenDayGift& request) {
  const Ptr<SevenDayConfigDefine> row = FindRow(&SevenDayConfigDefine::Id, request.Day);
  if (!row || GiftStateOf(player, request.Day) != kGiftOnSale || Now() >= FirstDay(player) + kSevenDays ||
      !player.Charge(kGold, row->Consume)) {
    return {.Result = 0, .DayId = request.Day};
  }
  player.State<SevenDays>().giftsBought[request.Day] = 1;
  player.Grant(Goods(row->Reward));
  return {.Result = 1, .DayId = request.Day, .GiftState = kGiftBought};
}

// Every quest in progress that the deed counts for; onlyType, when not 0, keeps to the quests of that type.
void Advance(Player& player, const Deed& deed, int onlyType) {
  const auto kind = kByDeed.find(deed.kind);
  if (kind == kByDeed.end()) return;
  const auto [questKind, isLevel] = kind->second;
  for (const auto& quest : Book(player).quests) {
    if (quest->State != static_cast<int32_t>(QuestsState::Unfinished)) continue;
    if (onlyType != 0 && quest->Kind != onlyType) continue;
    const Ptr<QuestsDefine> row = FindRow(&QuestsDefine::Id, quest->QuestsId);
    if (!row || row->Kind != questKind) continue;
    const auto [subject, target] = Goal(*row);
    if (subject != 0 && subject != deed.subject) continue;
    const auto reached = isLevel ? std::max<int64_t>(quest->CurrVal, deed.amount) : quest->CurrVal + deed.amount;
    quest->CurrVal = static_cast<int32_t>(std::min<int64_t>(reached, target));
    if (quest->CurrVal >= target) quest->State = static_cast<int32_t>(QuestsState::Finished);
    player.Send(*quest);
  }
}

// Answered with the last quest named, whatever became of it; a request naming none of the player's quests is refused
// with a quest of id 0.
SC_QuestsOne Award(Player& player, const CS_QuestsAward& request) {
  Ptr<SC_QuestsOne> last;
  for (const int32_t id : request.Ids) {
    const auto quest = Find(player, id);
    if (!quest) continue;
    last = quest;
    if (!game::quest_claim::QuestClaimable(quest->State)) continue;
    quest->State = static_cast<int32_t>(QuestsState::Delivered);
    const QuestsDefine& row = RowById<QuestsDefine>(id);
    if (row.Type == kRandomQuest) {
      const Ptr<QuestsLvDefine> level = FindRow<QuestsLvDefine>(
          [&](const QuestsLvDefine& lv) { return lv.QuestsId == id && lv.Level == std::max(quest->Level, 1); });
      if (level) player.GrantDrop(level->Reward);
      ++Book(player).randomDone;
      player.Send(RandomCounters(Book(player)));
    } else {
      player.GrantDrop(row.Reward);
    }
    if (row.Type == kMainQuest) {
      Book(player).finishedMain.push_back(id);
      player.Send(SC_QuestMainFinishOne{.MainId = id});
    } else if (row.Type == kDailyQuest) {
      Book(player).dailyScore += kDailyScorePerQuest;
      player.Send(Daily(player));
    }
  }
  if (!last) return {};
  return *last;
}

Ptr<DropGroupDefine> Chest(int64_t score) {
  return FindRow<DropGroupDefine>(
      [&](const DropGroupDefine& row) { return row.Type == 2 && DailyScoreOf(row) == score; });
}

// A chest of the daily score that its marker offers: its score reached, not yet taken today.
bool ChestOffered(Player& player, int64_t score) {
  const QuestBook& book = Book(player);
  return Chest(score) && game::quest_claim::ChestClaimable(static_cast<int32_t>(score), book.dailyScore,
                                                           book.dailyGearsTaken.Contains(static_cast<int32_t>(score)));
}

bool DailyAward(Player& player, const CS_QuestsDaily& request) {
  QuestBook& book = Book(player);
  const Ptr<DropGroupDefine> gear = Chest(request.Score);
  if (!ChestOffered(player, request.Score)) return false;
  book.dailyGearsTaken.push_back(request.Score);
  player.GrantDrop(gear->TeamId);
  return true;
}

// The current chapter, its reward offered once each of its quests is done, as its window's button shows it.
bool ChapterOffered(Player& player, int64_t id) {
  if (id != Book(player).chapter || !FindRow(&QuestsChapterDefine::Id, static_cast<int>(id))) return false;
  return game::quest_claim::ChapterClaimable(ChapterQuests(static_cast<int32_t>(id)),
                                             [&](int32_t quest) -> std::optional<int32_t> {
                                               const auto held = Find(player, quest);
                                               return held ? std::optional<int32_t>(held->State) : std::nullopt;
                                             });
}

// The current chapter's reward, once each of its quests is done: it takes with it the rewards of its quests still to be
// claimed, and the story moves on, so that the chapter is paid once. Until then the chapter stays open, its quests
// delivered one by one or not.
bool ChapterAward(Player& player, const CS_QuestChapterAward& request) {
  const Ptr<QuestsChapterDefine> row = FindRow(&QuestsChapterDefine::Id, request.ChapterId);
  if (!row || !ChapterOffered(player, request.ChapterId)) return false;
  CS_QuestsAward unclaimed;
  for (const int32_t id : ChapterQuests(row->Id)) {
    if (game::quest_claim::QuestClaimable(Find(player, id)->State)) unclaimed.Ids.push_back(id);
  }
  player.GrantDrop(row->Awards);
  if (!unclaimed.Ids.empty()) {
    Award(player, unclaimed);
    for (const int32_t id : unclaimed.Ids) player.Send(*Find(player, id));
  }
  const bool hasNext = row->NextId != 0 && FindRow(&QuestsChapterDefine::Id, row->NextId);
  StartChapter(player, hasNext ? row->NextId : kAllChaptersDone);
  return true;
}

// A few refreshes a day are free; later ones cost gold.
bool RandomRefresh(Player& player, const CS_QuestsSuijiRef&) {
  QuestBook& book = Book(player);
  if (!RandomQuestsOpen(book)) return false;
  if (book.randomRefreshes >= kFreeRefreshes && !player.Charge(kGold, kRefreshGold)) return false;
  ++book.randomRefreshes;
  DealRandomQuests(player);
  player.Send(RandomCounters(book));
  return true;
}

// ---- The guild's quests: rows of type 5, given with a guild. Data lists what is handed in ("<any>_<item>:<count>");
// a quest that lists nothing is done by sending an idle hero.

constexpr int kGuildQuest = static_cast<int>(QuestsType::GangCityType);

void OfferGuildQuests(Player& player) {
  if (player.Data().GangId <= 0) return;
  SC_QuestsList offered;
  for (const auto& row : Rows<QuestsDefine>()) {
    if (row->Type == kGuildQuest && !Find(player, row->Id)) offered.QuestsAll.push_back(Give(player, row->Id));
  }
  if (!offered.QuestsAll.empty()) player.Send(offered);
}

Goods HandedIn(const QuestsDefine& row) {
  Goods goods;
  for (const std::string& entry : game::Split(row.Data, ',', game::EmptyPieces::Drop)) {
    const List<std::string> parts = game::Split(entry, ':');
    const size_t mark = parts[0].find('_');
    if (parts.size() < 2 || mark == std::string::npos) continue;
    goods.push_back({game::ParseInt(parts[0].substr(mark + 1)), game::ParseInt(parts[1])});
  }
  return goods;
}

// The guild quest of the player's guild, not yet done.
Ptr<SC_QuestsOne> OpenGuildQuest(Player& player, int32_t id) {
  const auto quest = Find(player, id);
  if (player.Data().GangId <= 0 || !quest || quest->Kind != kGuildQuest ||
      quest->State != static_cast<int32_t>(QuestsState::Unfinished)) {
    return nullptr;
  }
  return quest;
}

void FinishGuildQuest(Player& player, SC_QuestsOne& quest) {
  quest.CurrVal = quest.MaxVal;
  quest.State = static_cast<int32_t>(QuestsState::Finished);
  player.Send(quest);
}

bool HandIn(Player& player, const CS_GangWzjx& request) {
  const auto quest = OpenGuildQuest(player, request.QuestId);
  if (!quest) return false;
  const Goods asked = HandedIn(RowById<QuestsDefine>(request.QuestId));
  if (asked.empty() || !player.Charge(asked)) return false;
  FinishGuildQuest(player, *quest);
  return true;
}

bool SendHero(Player& player, const CS_GangJlxz& request) {
  const auto quest = OpenGuildQuest(player, request.QuestId);
  const Ptr<HeroInfoOne> hero = OwnedHero(player, request.HeroId);
  if (!quest || !HandedIn(RowById<QuestsDefine>(request.QuestId)).empty() || !hero) {
    return false;
  }
  FinishGuildQuest(player, *quest);
  return true;
}

// ---- What the quest windows offer.

// A quest of the player's that its row offers to claim.
bool ClaimableQuest(Player& player, int64_t id) {
  const auto quest = id <= kInt32Top ? Find(player, static_cast<int32_t>(id)) : nullptr;
  return quest && game::quest_claim::QuestClaimable(quest->State);
}
// Each claim button names its one quest.
constexpr size_t kMostQuestsClaimed = 1;
bool GuildQuestOpen(Player& player, int64_t id) {
  return id <= kInt32Top && OpenGuildQuest(player, static_cast<int32_t>(id)) != nullptr;
}
// A stage of the honour's row whose box offers its claim.
bool HonorStage(Player& player, const CS_HonorAward& request, int64_t target) {
  const Ptr<HonorDefine> row = FindRow(&HonorDefine::Id, request.HonrId);
  if (!row) return false;
  const auto honor = HonorOf(player, *row);
  const auto stage = honor->Awards.Find([&](const Ptr<HonorAward>& award) { return award->TarVal == target; });
  return stage && game::quest_claim::StageClaimable(stage->State, honor->CurrVal, stage->TarVal);
}
bool IsHonor(Player&, int64_t id) { return FindRow(&HonorDefine::Id, static_cast<int>(id)) != nullptr; }
// The seven-day goals' badge (SEVEN_TAR), while a goal of a day that has come waits to be claimed and the week lasts:
// it comes with a goal reached or a day's turn that opens a reached one, and goes with the last claim.
constexpr int kSevenDayBadge = 2009;

void ReckonSevenDayBadge(Player& player, const BadgesReckoned& badges) {
  bool waiting = false;
  if (Now() < FirstDay(player) + kSevenDays) {
    for (const auto& row : Rows<SevenDayConfigDefine>()) {
      if (waiting || row->Id > RoleDay(player)) continue;
      const Ptr<List<int>> targets = game::ParseExcelStringTool::ToIntList(row->Target, ',');
      if (!targets) continue;
      waiting = std::ranges::any_of(*targets, [&](int target) {
        return game::quest_claim::GoalClaimable(GoalState(player, row->Id, target)->State);
      });
    }
  }
  badges.states[kSevenDayBadge] = waiting ? 1 : 0;
}

// A day of the seven that has come, while the seven days last.
bool SevenDayOpen(Player& player, int64_t day) {
  return FindRow(&SevenDayConfigDefine::Id, static_cast<int>(day)) != nullptr && RoleDay(player) >= day &&
         Now() < FirstDay(player) + kSevenDays;
}
// The gift that the day's page offers: today's, not yet bought, while the seven days last.
bool GiftOnSale(Player& player, int64_t day) {
  return SevenDayOpen(player, day) && GiftStateOf(player, static_cast<int>(day)) == kGiftOnSale;
}
// A goal that the day's page lists, its claim offered by its row.
bool GoalOfTheDay(Player& player, const CS_GetSevenDayTargetRw& request, int64_t id) {
  const Ptr<SevenDayConfigDefine> day = FindRow(&SevenDayConfigDefine::Id, request.Day);
  const Ptr<List<int>> targets = day ? game::ParseExcelStringTool::ToIntList(day->Target, ',') : nullptr;
  return targets && targets->Contains(static_cast<int>(id)) &&
         FindRow(&SevenDayDefine::Id, static_cast<int>(id)) != nullptr &&
         game::quest_claim::GoalClaimable(GoalState(player, request.Day, static_cast<int32_t>(id))->State);
}

// "chapter 8": the story jumps to that chapter, as if the ones before were done.
void JumpToChapter(Player& player, const List<std::string>& arguments) {
  StartChapter(player, game::ParseInt(arguments.at(0)));
}

// "deed building 101 3": as if the player had done it. Kinds are those of Deed, in lower case and without "ed".
// "quests": every quest in progress is done, ready to be delivered.
void CompleteQuests(Player& player, const List<std::string>&) {
  for (const auto& quest : Book(player).quests) {
    if (quest->State != static_cast<int32_t>(QuestsState::Unfinished)) continue;
    if (const Ptr<QuestsDefine> row = FindRow(&QuestsDefine::Id, quest->QuestsId)) {
      quest->CurrVal = static_cast<int32_t>(std::max<int64_t>(quest->CurrVal, Goal(*row).second));
    }
    quest->State = static_cast<int32_t>(QuestsState::Finished);
    player.Send(*quest);
  }
}

void DoDeed(Player& player, const List<std::string>& arguments) {
  static const std::map<std::string, Deed::Kind> kinds = {
      {"building", Deed::Kind::BuildingLevel},    {"train", Deed::Kind::TroopsTrained},
      {"science", Deed::Kind::ResearchCompleted}, {"level", Deed::Kind::PlayerLevel},
      {"hero", Deed::Kind::HeroGained},           {"gather", Deed::Kind::ResourceGathered},
  };
  const auto kind = kinds.find(arguments.at(0));
  if (kind == kinds.end()) throw ArgumentError("Unknown deed " + arguments.at(0));
  player.Did(kind->second, game::ParseInt(arguments.at(1)), arguments.size() > 2 ? game::ParseInt(arguments.at(2)) : 1);
}

}  // namespace

bool CountsLevels(Deed::Kind kind) {
  return kind == Deed::Kind::PlayerLevel || kind == Deed::Kind::BuildingLevel || kind == Deed::Kind::ScienceLevel ||
         kind == Deed::Kind::HeroLevel;
}

int64_t LevelHeld(Player& player, Deed::Kind kind, int subject) {
  int64_t highest = 0;
  switch (kind) {
    case Deed::Kind::PlayerLevel: return player.Data().PlayerLevel;
    case Deed::Kind::BuildingLevel:
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (subject == 0 || building->BuildingType == subject) highest = std::max<int64_t>(highest, building->Level);
      }
      return highest;
    case Deed::Kind::ScienceLevel: return ScienceLevel(player, subject);
    case Deed::Kind::HeroLevel:
      for (const auto& hero : player.State<SC_HerosInfo>().Props) {
        if (subject == 0 || hero->HeroId == subject) highest = std::max<int64_t>(highest, hero->Level);
      }
      return highest;
    default: return 0;
  }
}

SANDBOX_RULES(Quests) {
  rules.Reads<CS_ActivityList, CS_GetSevenDayInfo, CS_PrayInfo>();
  rules.OnCreate(Start);
  rules.OnLogin(LogIn);
  rules.OnLogin(OfferGuildQuests);
  rules.OnEvent([](Player& player, const NewDay&) {
    StartDay(player, true);
    StartThePrayersDay(player);
    // Yesterday's gift is gone and today's is on sale, on a page open across midnight too.
    player.Send(SevenDayInfo(player));
  });
  rules.OnEvent([](Player& player, const Deed& deed) { Advance(player, deed, 0); });
  rules.OnEvent([](Player& player, const Deed& deed) {
    if (deed.kind == Deed::Kind::GuildJoined) OfferGuildQuests(player);
  });
  rules.On(
      Award,
      Fields<CS_QuestsAward>{
          {"Ids", kind::Choice(ClaimableQuest, 1, kInt32Top).Once().NotEmpty().AtMostEntries(kMostQuestsClaimed)}});
  rules.On(DailyAward, Fields<CS_QuestsDaily>{{"Score", kind::Choice(ChestOffered)}});
  rules.On(ChapterAward, Fields<CS_QuestChapterAward>{{"ChapterId", kind::Choice(ChapterOffered)}});
  rules.On(RandomRefresh);
  rules.On(HandIn, Fields<CS_GangWzjx>{{"QuestId", kind::Choice(GuildQuestOpen)}});
  rules.On(SendHero, Fields<CS_GangJlxz>{{"QuestId", kind::Choice(GuildQuestOpen)}, {"HeroId", kind::IdleHero()}});
  rules.OnCommand("deed", DoDeed);
  rules.OnCommand("quests", CompleteQuests);
  rules.OnCommand("chapter", JumpToChapter);

  rules.OnLogin([](Player& player) { player.Send(Schedule(player)); });
  rules.On([](Player& player, const CS_ActivityList&) { return Schedule(player); });
  rules.OnEvent([](Player& player, const Deed& deed) { AdvanceHonors(player, deed, false); });
  rules.On(ClaimHonor, Fields<CS_HonorAward>{{"HonrId", kind::Choice(IsHonor)},
                                             {"TarVal", kind::Choice(HonorStage, 0, kInt32Top)}});
  rules.On([](Player& player, const CS_GangHonorList&) { return SC_GangHonorList{.All = Honors(player, true)}; });
  rules.On([](Player& player, const CS_PrayInfo&) { return PrayInfoOf(player); });
  rules.On(Pray, Fields<CS_ParyOne>{{"Type", kind::OneOf({1, 2, 3})}},
           [](Player&, const CS_ParyOne& request) { return SC_ParyOne{.Type = request.Type}; });
  rules.OnEvent(ReckonPrayerBadge);
  rules.OnTimer(std::string(kFreePrayerJob), [](Player&, int64_t) {});
  rules.On([](Player& player, const CS_GetSevenDayInfo&) { return SevenDayInfo(player); });
  rules.On(
      BuyGift, Fields<CS_BuySevenDayGift>{{"Day", kind::Choice(GiftOnSale)}},
      [](Player&, const CS_BuySevenDayGift& request) { return SC_BuySevenDayGift{.Result = 0, .DayId = request.Day}; });
  rules.On(
      ClaimGoal,
      Fields<CS_GetSevenDayTargetRw>{{"Day", kind::Choice(SevenDayOpen, 1, 7)}, {"Id", kind::Choice(GoalOfTheDay)}},
      [](Player&, const CS_GetSevenDayTargetRw& request) {
        return SC_GetSevenDayTargetRw{.Result = 0, .Id = request.Id, .Day = request.Day};
      });
  rules.OnEvent(AdvanceGoals);
  rules.OnEvent(ReckonSevenDayBadge);
}

}  // namespace sandbox
