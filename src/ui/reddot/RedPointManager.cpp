/*
 * Keeps a record per badge type and works out whether a badge is on. `OnRedPoints` writes the
 * server's answers, then raises the type and its parents; listeners react by calling
 * `GetOrCreatePointData`, which runs `GetRedPointEnable` over the features' data or the stored
 * states and writes the result back to the same map. Parents read their children's stored records
 * and don't recompute them. Records have to be written before an event is raised, because
 * listeners read the store from inside their handlers.
 */
#include "ui/reddot/RedPointManager.h"

#include "config/events/Activities.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "events/activities/ActivityManager.h"
#include "events/honors/AchievementManager.h"
#include "events/prayer/PrayManager.h"
#include "events/quests/QuestsManager.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/WishManager.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "player/titles/TitleSystemManager.h"
#include "protocol/app/Session.h"
#include "protocol/events/Lottery.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "shop/recharge/MonthCardManager.h"
#include "social/chat/ChatManager.h"
#include "social/mail/MailManager.h"
#include "ui/helpers/Unlocks.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {

REGISTER_MANAGER(RedPointManager);

namespace T = RedPointTypeUtils;

namespace {

constexpr int32_t kGangDaily = 4;  // the guild's daily honors

Ref<GameDocument> Document() { return GameDocument::Instance(); }
// These helpers give null when the document or the manager is absent, so callers test the result
// before using it.
Ref<QuestsManager> Quests() { return Document() ? Document()->QuestsManager : nullptr; }
Ref<AchievementManager> Honors() { return Document() ? Document()->AchievementManager : nullptr; }
Ref<GangManager> Gang() { return Document() ? Document()->GangManager : nullptr; }

// The parents that a received type announces, in order.
List<int32_t> ParentsOf(int32_t type) {
  List<int32_t> parents;
  // The ranges rest on the numbering in `RedPointTypeUtils`: 103 lies within 100 to 104 and
  // announces `ActivityMainBtn`, while 105 lies outside.
  if (type >= T::FAMOUS_NUM && type <= T::CITY_ZF) parents.push_back(T::ActivityMainBtn);
  if (type >= T::GANG_QUESTS && type <= T::GANG_KEJI) parents.push_back(T::GangMainBtn);
  // Type 2 collects `WorldTrend` and `ActivityOutBtn` here and `Playing` further down, so one
  // received type can redraw several buttons.
  if (type == T::WORLDTREND_REWARD || type == T::WORLDTREND_ACTIVE) {
    parents.push_back(T::WorldTrend);
    parents.push_back(T::ActivityOutBtn);
  }
  switch (type) {
    case T::EVERY_SGIN:
    case T::DIAL_DARM:
    case T::BANDIT:
    case T::PRAY:
    case T::YUE_KA:
    case T::ZCJB: parents.push_back(T::DailyActivity); break;
    case T::QIUXIANRUOKE:
    case T::LEIJI_CHONGZHI:
    case T::XIAOFEI_YOULI:
    case T::SEVEN_TAR:
    case T::WELLBEING:
    case T::FUND: parents.push_back(T::TimeLimitActivity); break;
    case T::GUANZHI_FL:
    case T::GUANZHI_UP: parents.push_back(T::GUANZHI_BTN); break;
    default: break;
  }
  if (type == T::Achieve || type == T::WORLDTREND_ACTIVE) parents.push_back(T::Playing);
  if (type == T::FreeFundServer) parents.push_back(T::FreeFund);
  // The two activity windows' buttons stand over the badges that their pages' rows name, whether or not the list
  // above names them: a page's badge that comes on lights its window's button too.
  for (const auto row : TableLoader::Config().Activity()) {
    if (row->Redpoint != type || row->Redpoint == T::None) continue;
    // A panel type other than 1 or 2 gives 0, which means no parent. The `Contains` test stops a
    // second announcement: `FUND` already has `TimeLimitActivity` from the switch, so a row of
    // panel type 2 naming it adds nothing.
    const int32_t parent = row->PanelType == 1 ? T::DailyActivity : row->PanelType == 2 ? T::TimeLimitActivity : 0;
    if (parent != 0 && !parents.Contains(parent)) parents.push_back(parent);
  }
  return parents;
}

}  // namespace

void RedPointManager::AddListener(MessageDispatcher& d) {
  d.On<SC_getRedPointState>(this, &RedPointManager::OnRedPoints);
}

// ---- Queries

Maybe<RedPointData> RedPointManager::GetPointData(int32_t type) {
  const auto found = points.find(type);
  return found == points.end() ? nullptr : &found->second;
}

bool RedPointManager::GetBoolByType(int32_t type) const {
  const auto found = points.find(type);
  return found != points.end() && found->second.state == 1;
}

bool RedPointManager::GetBoolByTypeWithClick(int32_t type) const {
  const auto found = points.find(type);
  // A click takes the child out of its parents' reckoning even when the child's own view goes on
  // showing it.
  return found != points.end() && found->second.state == 1 && !found->second.clicked;
}

bool RedPointManager::GetRedPointEnable(int32_t type) {
  // `stored` serves the parents, which disregard a clicked child; `server` ignores the click,
  // because the view applies it later. A record with state 1 and a click gives false from the
  // first and true from the second. A type without a record is off in both.
  const auto stored = [this](int32_t child) { return GetBoolByTypeWithClick(child); };
  const auto server = [this](int32_t child) { return GetBoolByType(child); };
  switch (type) {
    case T::ESCORT_NUM: return ActivityUnlocked(ActivityEscortNum) && server(T::ESCORT_NUM);
    // Either part lights it: 0 new quests and 2 daily honors give 2 > 0. Both managers must exist
    // before the sum is made.
    case T::GANG_QUESTS: return Quests() && Honors() && Quests()->NewGangCount() + Honors()->Count(kGangDaily) > 0;
    case T::GANG_SALRY:
      // A salary is waiting.
      return Gang() && Gang()->gangHouseData ? Gang()->gangHouseData->Salary == 1 : server(T::GANG_SALRY);
    case T::GANG_APPLY: {
      // Only for a member whose duty may admit members.
      if (const auto player = OwnPlayerData(); !player || player->GangId <= 0) return false;
      if (!Gang() || !Gang()->activeInfo) return false;
      // The duty's row must exist and have `Join` set; only then does the server's state decide.
      const auto duty = ToGangDutyDefine(Gang()->activeInfo->Duty);
      return duty && duty->Join != 0 && server(T::GANG_APPLY);
    }
    case T::GANG_KEJI:
      // Both numbers at 0 are taken as no data, and the server's state decides. Otherwise room for
      // more lights it: 3 of 10 is on, 10 of 10 is off.
      if (Gang() && (Gang()->scienceDonateCur != 0 || Gang()->scienceDonateMax != 0)) {
        return Gang()->scienceDonateCur < Gang()->scienceDonateMax;
      }
      return server(T::GANG_KEJI);
    case T::GangHelp: return Gang() && Gang()->gangHelpCount > 0;
    case T::PRAY: {
      const Ref<PrayManager> prayers = Document() ? Document()->PrayManager : nullptr;
      return prayers && prayers->prayData ? prayers->RedPointEnable() : server(T::PRAY);
    }
    case T::YUE_KA: {
      const Ref<MonthCardManager> cards = Document() ? Document()->MonthCardManager : nullptr;
      // An empty optional means there is no answer and falls back to the server's state; a false
      // inside it is an answer and keeps the badge off.
      const std::optional<bool> claimable = cards ? cards->HasClaimableDay() : std::nullopt;
      return claimable ? *claimable : server(T::YUE_KA);
    }
    case T::GUANZHI_BTN: return stored(T::GUANZHI_FL) || stored(T::GUANZHI_UP);
    case T::ActivityMainBtn: {
      // Each child is paired with the id of the activity that must be unlocked: a lit
      // `ESCORT_GANG` counts only when activity 4 is.
      constexpr std::pair<int32_t, int> kPairs[] = {
          {T::FAMOUS_NUM, 1}, {T::ESCORT_NUM, 2}, {T::ESCORT_GANG, 4}, {T::WAIDI_EVENT, 20}, {T::CITY_ZF, 9}};
      for (const auto [child, activity] : kPairs) {
        if (stored(child) && ActivityUnlocked(activity)) return true;
      }
      return HotFix_Activity();
    }
    case T::HeroMainBtn:
      return Document() && Document()->HeroTrainManager && Document()->HeroTrainManager->IsNewInHero();
    case T::ItemMainBtn: return Document() && Document()->ItemManager && Document()->ItemManager->IsNewInBackPack();
    case T::GangMainBtn:
      // Before the player's record arrives, the children decide.
      if (const auto player = OwnPlayerData(); player && player->GangId <= 0) return false;
      for (const int32_t child :
           {T::GANG_CANUP, T::GANG_KEJI, T::GANG_QUESTS, T::GANG_BOSS, T::GANG_SALRY, T::GangHelp, T::GANG_APPLY}) {
        if (stored(child)) return true;
      }
      return false;
    case T::MailMainBtn: {
      const Ref<MailManager> mail = Document() ? Document()->MailManager : nullptr;
      return mail && mail->CountMails(0) > 0;
    }
    case T::QuestMainBtn: return Quests() && Quests()->NewMainCount() > 0;
    case T::QuestMain: return Quests() && Quests()->NewCount(QuestsType::Main) > 0;
    case T::QuestRandom: return Quests() && Quests()->NewCount(QuestsType::Random) > 0;
    case T::QuestDaily: return Quests() && Quests()->NewCount(QuestsType::Daily) > 0;
    case T::QuestTeam: return Quests() && Quests()->NewCount(QuestsType::GangTeam) > 0;
    case T::QuestCity: return Quests() && Quests()->NewCount(QuestsType::GangCity) > 0;
    case T::AchieveArmy: return Honors() && Honors()->GetHonorsRecievable(1);
    case T::AchieveDevelop: return Honors() && Honors()->GetHonorsRecievable(2);
    case T::AchieveAssistant: return Honors() && Honors()->GetHonorsRecievable(3);
    case T::Achieve: return Honors() && Honors()->GetAllHonorsRecievable();
    case T::QuestGang: return Honors() && Honors()->Count(kGangDaily) > 0;
    case T::VipMainBtn: {
      const Ref<PlayerManager> player = Document() ? Document()->PlayerManager : nullptr;
      return player && player->IsVipNew();
    }
    case T::TalkBtn: {
      const Ref<ChatManager> chat = Document() ? Document()->ChatManager : nullptr;
      return chat && (chat->worldFlag || chat->organizationFlag || chat->systemFlag);
    }
    case T::WorldTrend: return stored(T::WORLDTREND_ACTIVE) || stored(T::WORLDTREND_REWARD);
    case T::ActivityOutBtn:
      return stored(T::VipMainBtn) || stored(T::WORLDTREND_ACTIVE) || stored(T::WORLDTREND_REWARD);
    case T::DailyActivity:
      return ActivityTableTest(1) || stored(T::DIAL_DARM) || stored(T::WORLDTREND_ACTIVE) || HotFix_DailyActivity();
    case T::TimeLimitActivity: return ActivityTableTest(2) || HotFix_TimeLimitActivity();
    case T::SevenDay_1:
    case T::SevenDay_2:
    case T::SevenDay_3:
    case T::SevenDay_4:
    case T::SevenDay_5:
    case T::SevenDay_6:
    case T::SevenDay_7:
      // The day counts from 1: `SevenDay_3` is 31403, and 31403 - 31401 + 1 = 3.
      return Document() && Document()->WeeklyGoalManager &&
             Document()->WeeklyGoalManager->GetRepointEnableByDay(type - T::SevenDay_1 + 1);
    case T::WishPool: return Document() && Document()->WishManager && Document()->WishManager->WishPoolBadge();
    case T::Playing: return stored(T::WORLDTREND_ACTIVE) || stored(T::Achieve);
    case T::FreeFund: return stored(T::FreeFundServer);
    // A type without a case of its own is answered by its stored state.
    default: return GetRedPointEnable_HotFix(type);
  }
}

RedPointData& RedPointManager::GetOrCreatePointData(int32_t type) {
  // The record exists after this line, so `at` below can't throw. No event is raised, because
  // listeners call this method from their handlers and would set each other off without end.
  SetPointState(type, GetRedPointEnable(type) ? 1 : 0);
  return points.at(type);
}

bool RedPointManager::ActivityUnlocked(int activityId) const {
  // An activity id without a row counts as locked.
  const auto row = ToActivityDefine(activityId);
  return row && UIUtils::AnalysisAllUnlockLevel(*row, nullptr);
}

bool RedPointManager::ActivityTableTest(int panelType) const {
  for (const auto row : TableLoader::Config().Activity()) {
    // A clicked badge doesn't count, and neither does a lit one whose activity is closed; the
    // first row that passes both tests ends the search.
    if (row->PanelType != panelType || !GetBoolByTypeWithClick(row->Redpoint)) continue;
    if (ActivityManager::CheckActivityIsOpen(row->Id)) return true;
  }
  return false;
}

// ---- Updates

void RedPointManager::SetPoint(int32_t type, int32_t state, bool click) {
  RedPointData& data = points[type];
  // The whole record is replaced, so the caller must pass the click it wants kept.
  data = {.Type = type, .state = state, .clicked = click};
}

void RedPointManager::SetPointState(int32_t type, int32_t state) {
  const auto found = points.find(type);
  // The old state decides whether the click is kept, not the new one. A clicked record with state
  // 1 that is set to 0 still carries the click; the next 1 finds the old state 0 and drops it, so
  // the badge shows again.
  const bool keep = found != points.end() && found->second.state != 0 && found->second.clicked;
  SetPoint(type, state, keep);
}

void RedPointManager::SetPointClick(int32_t type, bool click, bool /*clickDisapear*/) {
  const auto found = points.find(type);
  if (found == points.end()) return;
  found->second.clicked = click;
  // A listener recomputes the type here, and `SetPointState` keeps the click only if the old state
  // was on, so clicking an unlit badge doesn't hide it when it lights later.
  OnPointChange.Raise(type);
}

void RedPointManager::RedPointItemCallBack(int32_t type) { OnPointChange.Raise(type); }

// ---- The server

void RedPointManager::AskFor(int32_t type) { AskFor(List<int32_t>{type}); }

void RedPointManager::AskFor(const List<int32_t>& types) {
  // One message carries the whole list, and it is sent even when the list is empty.
  CS_getRedPointState request;
  for (const int32_t type : types) request.RedPointType.push_back(type);
  ServerConnector::SendToGameSvr(request);
}

Task<> RedPointManager::AskForAll() {
  if (const Ref<PrayManager> prayers = Document() ? Document()->PrayManager : nullptr) {
    co_await prayers->GetPrayInfo();
  } else {
    co_await SendWithAwaiter<SC_PrayInfo>(this, CS_PrayInfo{});
  }
  if (const Ref<TitleSystemManager> titles = Document() ? Document()->TitleSystemManager : nullptr)
    co_await titles->Send_CS_PlayerTitlePanel();
  // Sent last, once both awaits are done, with the single type 0 standing for everything.
  AskFor(T::None);
}

void RedPointManager::OnRedPoints(const Ptr<SC_getRedPointState>& data) {
  if (!data || data->States.empty()) return;
  for (const auto& received : data->States) {
    const int32_t type = received->RedPointType;
    // Stored with the click cleared, so a type that arrives again with state 1 shows even if the
    // player had clicked it.
    SetPoint(type, received->State, false);
    OnPointChange.Raise(type);
    // Only direct parents are raised; their listeners compute them from the record just stored.
    for (const int32_t parent : ParentsOf(type)) OnPointChange.Raise(parent);
    OnRedPoints_HotFix(type);
  }
}

// ---- Extension points

bool RedPointManager::GetRedPointEnable_HotFix(int32_t type) { return GetBoolByType(type); }
void RedPointManager::OnRedPoints_HotFix(int32_t type) { OnPointChange.Raise(type); }
// This and the two below come last in the parents' conditions, so false leaves the result to the
// tests before them.
bool RedPointManager::HotFix_Activity() { return false; }
bool RedPointManager::HotFix_DailyActivity() { return false; }
bool RedPointManager::HotFix_TimeLimitActivity() { return false; }

}  // namespace game
