/*
 * Keeps the player's state as the game server pushes it and tells the rest of the game when it
 * changes. AddListener binds message types to handlers, which mostly store the new data first and
 * raise the event after, so a listener reads the new state. SC_OpenServerTime ends the log-in
 * sequence: InitCompleted stays false until it has come, and it starts the one-second watch. From
 * then on the watch and later messages share serverDay_ and dayCount_ and turn the day through
 * TurnTheDay. Level-ups share levelReachedAway_ and waitingForCity_, so that levels gained away
 * from the main screens end in a single window. The queries work from the stored state at the
 * moment they are called.
 */
#include "player/PlayerManager.h"

#include <cmath>
#include <limits>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "app/scenes/SceneDirector.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "campaign/GodsWarManager.h"
#include "city/hud/MainCityWindow.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "common/device/ApplicationUtils.h"
#include "common/text/PropertyStr.h"
#include "common/time/DateTimeUtils.h"
#include "common/time/Timer.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Waits.h"
#include "guide/progress/GuideManager.h"
#include "items/ItemManager.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "platform/analytics/AdjustManager.h"
#include "platform/channels/SDKManager.h"
#include "player/GameSettingManager.h"
#include "player/profile/PlayerLevelUpWindow.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/Teams.h"
#include "pve/invasion/ForeignMnager.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointManager.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/ui/WorldMapUIWindow.h"

namespace game {

REGISTER_MANAGER(PlayerManager);

namespace {

constexpr TextId kKickCloseServer{10579};
constexpr TextId kKickLoginOther{10580};
constexpr TextId kKickFangChenMi{14447};
constexpr TextId kKickOther{10581};
constexpr TextId kAskWatchRecord{13227};

constexpr int64_t kSecondsPerDay = 86400;
/// Seconds a line of a dialog that the server asks for stays once typed.
constexpr float kServerDialogClose = 3.0f;

// The cast drops the fraction and the division drops the part of a day: 172799.9 gives 1, 172800
// gives 2.
int64_t WholeDays(double seconds) { return static_cast<int64_t>(seconds) / kSecondsPerDay; }

}  // namespace

namespace {

// None as well while there is no document or no item manager. Both constructors below look the row
// up once, so an item built that early keeps an empty itemDefine.
Maybe<const ItemDefine> ItemRowOf(int32_t configId) {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ItemManager ? document->ItemManager->GetItemDefineByID(configId) : nullptr;
}

}  // namespace

// The id is read from `data`, since `record` has been moved from by then. This relies on `data`
// being declared before `configId` in the struct, as members are initialised in declaration order.
// The record must not be null.
PlayerManager::ResourceInfoItem::ResourceInfoItem(Ptr<ResourceData> record)
    : data(std::move(record)), configId(static_cast<int32_t>(data->ResType)), count(0) {
  itemDefine = ItemRowOf(configId);
}

// `data` stays empty here, which is what makes Num() answer from `count`.
PlayerManager::ResourceInfoItem::ResourceInfoItem(ItemResType type, int32_t value)
    : configId(static_cast<int32_t>(type)), count(value) {
  itemDefine = ItemRowOf(configId);
}

int32_t PlayerManager::ResourceInfoItem::Num() const { return data ? data->Num : count; }

void PlayerManager::ResourceInfoItem::Num(int32_t value) { count = value; }

Ref<engine::Sprite> PlayerManager::ResourceInfoItem::sprite() const {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ItemManager ? document->ItemManager->GetSpriteByConfigID(configId) : nullptr;
}

std::string PlayerManager::PlayerLevelCalculationOutput::ToString() const {
  return PropertyStr("StartLevel", StartLevel)
      .And("StartPercent", StartPercent)
      .And("EndLevel", EndLevel)
      .And("EndPercent", EndPercent);
}

namespace {

constexpr int64_t kDayMilliseconds = 24LL * 3600 * 1000;

}  // namespace

// A manager is built anew after a log-out, so the stored volumes are applied again then too.
PlayerManager::PlayerManager() { GameSettingManager::GetInstance().SetSoundAndMusic(); }

// ---- Messages

void PlayerManager::AddListener(MessageDispatcher& d) {
  d.On<SC_PlayerBaseInfo>(this, &PlayerManager::GetPlayerBaseInfo);
  d.On<SC_PlayerPower>(this, &PlayerManager::GetPlayerPower);
  d.On<SC_SoldInfo>(this, &PlayerManager::GetSoldInfo);
  // This handler, the kick-out's and the dialog's are coroutines. The lambda discards the returned
  // Task, so the dispatcher does not wait for a dialog or a battle to finish.
  d.On<SC_LookBattleRecord>(this, [this](const Ptr<SC_LookBattleRecord>& message) { OnScLookBattleRecord(message); });
  d.On<SC_ReadyJoinBattle>(this,
                           [](const Ptr<SC_ReadyJoinBattle>& message) { GameplayController::JoinBattle(message); });
  d.On<SC_Kickout>(this, [this](const Ptr<SC_Kickout>& message) { OnScKickout(message); });
  d.On<SC_VipInfo>(this, &PlayerManager::OnVipInfo);
  d.On<SC_Dialog>(this, [this](const Ptr<SC_Dialog>& message) { OnSCDialog(message); });
  d.On<SC_PlayerLevelChange>(this, &PlayerManager::OnPlayerLevelChange);
  d.On<SC_CommonBuffList>(this, &PlayerManager::OnCommonBuffData);
  d.On<SC_MapFirstAward>(this, &PlayerManager::OnFirstAward);
  d.On<SC_OpenServerTime>(this, &PlayerManager::OnOpenServerTime);
  d.On<SC_KillMonsterLv>(this, &PlayerManager::OnMonsterKill);
  d.On<SC_CheckPlayerInfo>(this, &PlayerManager::PushPlayerInfo);
  d.On<SC_BossNum>(this, &PlayerManager::OnSC_BossNum);
}

// The message is taken by value on purpose: the coroutine waits over several frames, and a
// reference to the dispatcher's pointer could dangle by the time it resumes.
Task<> PlayerManager::OnSCDialog(Ptr<SC_Dialog> message) {
  // A battle that plays to its end first holds the dialog back.
  if (GameplayController::IsInBattle()) {
    while (GameplayContext::IsRunningTillEndTime()) co_await NextFrame();
  }
  constexpr int kHeroKindWithoutHero = 1;
  constexpr std::string_view kNoHeroArgument = "10086";
  // Three cases: type 1 with hero 0 passes the fixed argument, a positive hero id passes itself as
  // text (35 becomes "35"), and anything else passes no arguments at all.
  std::optional<List<std::string>> arguments;
  if (message->Type == kHeroKindWithoutHero && message->HeroId == 0) {
    arguments = List<std::string>{std::string(kNoHeroArgument)};
  } else if (message->HeroId > 0) {
    arguments = List<std::string>{std::to_string(message->HeroId)};
  }
  const int answer = co_await UIUtils::ShowDialog(message->DialogId, kServerDialogClose, std::move(arguments));
  // The reply's Type carries the id of the dialog that was shown, not the Type of the message that
  // asked for it.
  ServerConnector::SendToGameSvr(CS_Dialog{.AnswerIndex = answer, .Type = message->DialogId});
}

// A record pushed while the campaign's or the invasion's map is shown is not played: it would pull the player out of
// that map.
Task<> PlayerManager::OnScLookBattleRecord(Ptr<SC_LookBattleRecord> message) {
  if (!message->Record) co_return;
  if (const Ref<GameDocument> document = GameDocument::Instance()) {
    if (document->GodsWarManager && document->GodsWarManager->InGodsWar()) co_return;
    if (document->ForeignMnager && document->ForeignMnager->InForeignReattack()) co_return;
  }
  // With the setting off, the first operand is false and the record plays without a question.
  if (AppSettings::Value()->QueryEnterBattle &&
      !co_await UIUtils::MsgWindowAskAwait(LanguageManager::ToLanguage(kAskWatchRecord))) {
    co_return;
  }
  co_await GameplayController::PlayRecord(message->Record);
}

// Each part comes only when it changed; the parts not carried stay as they were.
void PlayerManager::GetPlayerBaseInfo(const Ptr<SC_PlayerBaseInfo>& info) {
  if (!info) return;
  if (info->PlayerData) {
    mPlayerData = info->PlayerData;
    playerDataEvent.Raise(mPlayerData);
    // Milestones() builds its object from mPlayerData->Id on first use, so the record has to be
    // stored before this call.
    Milestones().OnPlayerLevel(mPlayerData->PlayerLevel);
  }
  if (info->Currency) {
    currency = info->Currency;
    // The three currencies are mirrored among the resources, so ResourceNum answers for them too.
    // A message with currency alone raises currencyEvent and OnPlayerOrSourceChange, but not
    // resourceEvent.
    SetResourceCount(ItemResType::Gold, currency->Gold);
    SetResourceCount(ItemResType::Silver, currency->Silver);
    SetResourceCount(ItemResType::Copper, currency->Copper);
    currencyEvent.Raise(currency);
  }
  if (info->Resource) {
    resource = info->Resource;
    for (const Ptr<ResourceData>& data : resource->ResData) {
      if (const Ptr<ResourceInfoItem> item = ResourceDataDic.Get(data->ResType)) {
        // The entry is rebound rather than replaced, so whoever holds the pointer sees the new
        // amount. An entry that began as a bare count is backed by a record from here on.
        item->data = data;
      } else {
        ResourceDataDic.Set(data->ResType, New<ResourceInfoItem>(data));
      }
    }
    resourceEvent.Raise(ResourceDataDic);
  }
  OnPlayerOrSourceChange.Raise();
}

// Writes to wherever Num() will read. With a record bound, setting `count` would go unseen: for a
// record at 50, a new value of 80 must land in data->Num for Num() to give 80. That record is the
// one `resource` lists as well, so both show the change.
void PlayerManager::SetResourceCount(ItemResType type, int32_t count) {
  const Ptr<ResourceInfoItem> item = ResourceDataDic.Get(type);
  if (!item) {
    ResourceDataDic.Set(type, New<ResourceInfoItem>(type, count));
  } else if (item->data) {
    item->data->Num = count;
  } else {
    item->Num(count);
  }
}

// Changes the held record in place and raises no event. A power that comes before the first record
// is dropped.
void PlayerManager::GetPlayerPower(const Ptr<SC_PlayerPower>& message) {
  if (message && mPlayerData) mPlayerData->Power = message->Power;
}

void PlayerManager::GetSoldInfo(const Ptr<SC_SoldInfo>& message) {
  _soldInfo = message;
  idleSoldier = message->SoldInfo;
  injuredSoldier = message->SoldInjured;
  // Both lists are replaced before either event goes out, so a listener to one never finds the
  // other still old.
  soldierInfoEvent.Raise(idleSoldier);
  injuredSoldierEvent.Raise(injuredSoldier);
}

void PlayerManager::OnVipInfo(const Ptr<SC_VipInfo>& message) {
  VipInfo = message;
  OnVipInfoRefresh.Raise(message);
}

void PlayerManager::OnPlayerLevelChange(const Ptr<SC_PlayerLevelChange>& message) {
  // Zero is taken as a field that was not sent; no window opens and the SDK is told nothing.
  if (message->Level == 0) {
    Log::Error("mes receive a 'PlayerLevelChange' message without 'Level' field.");
    return;
  }
  // Comes before ShowLevelUp, which may hold the window back or skip it: the SDK is told in those
  // cases too.
  SubmitSDKData();
  ShowLevelUp(message->Level);
}

void PlayerManager::ShowLevelUp(int32_t level) {
  const Ref<GameDocument> document = GameDocument::Instance();
  // While the guide runs, the level is dropped, not kept for later.
  if (!document->GuideManager->IsGuideEnd()) return;
  const Ref<GameController> root = GameController::Instance();
  const Ref<SceneDirector> scenes = root ? root->SceneDirector : nullptr;
  if (!scenes) return;
  if (!scenes->IsLoading && (scenes->IsInCityScene() || scenes->IsInWorldMapScene())) {
    // A level that waited is told by this window too.
    level = std::max(level, std::exchange(levelReachedAway_, 0));
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<PlayerLevelUpWindow>(kPopUp)) window->Show(level);
    return;
  }
  // Only the highest level is kept, and only the first call starts a wait. Levels 12 and then 14
  // reached in one battle give one waiting loop and one window, for 14.
  levelReachedAway_ = std::max(levelReachedAway_, level);
  if (!waitingForCity_) ShowLevelReachedAway();
}

// Looks once a frame until the player is home. waitingForCity_ is set for as long as the loop runs
// and must be cleared on the way out, or no later level would start a wait again.
Task<> PlayerManager::ShowLevelReachedAway() {
  // A level reached in a battle is shown once the player is back in the city or on the map, with nothing over its
  // main screen (such as the ladder or the arena that a battle returns to).
  waitingForCity_ = true;
  while (true) {
    const Ref<GameController> root = GameController::Instance();
    const Ref<SceneDirector> scenes = root ? root->SceneDirector : nullptr;
    // Ends the wait without a window. The level stays in levelReachedAway_, where the next
    // ShowLevelUp picks it up.
    if (!scenes) break;
    const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
    const bool home = (scenes->IsInCityScene() || scenes->IsInWorldMapScene()) && !scenes->IsLoading &&
                      (!top || top == UIManager::Instance().FindWindow<MainCityWindow>() ||
                       top == UIManager::Instance().FindWindow<WorldMapUIWindow>());
    if (home) {
      // Taking the level also clears it. Zero here means ShowLevelUp has already told it in a
      // window of its own while this loop was waiting, so nothing more opens.
      const int32_t level = std::exchange(levelReachedAway_, 0);
      const auto window = level > 0 ? UIManager::Instance().OpenWindowReturnWin<PlayerLevelUpWindow>(kPopUp)
                                    : Ref<PlayerLevelUpWindow>();
      if (window) window->Show(level);
      break;
    }
    co_await NextFrame(this);
  }
  waitingForCity_ = false;
}

void PlayerManager::OnCommonBuffData(const Ptr<SC_CommonBuffList>& message) {
  // Each buff's Time counts from the arrival of this message, so the moment is noted together with
  // the list; GetBuffLastTime adds the two. The dictionary is emptied first, so a buff the server
  // no longer lists is gone.
  LastBuffRefreshTime = DateTimeUtils::NowDateTimestampInSec();
  CommonBuffListMes = message;
  CommonBuffDataDic.clear();
  for (const Ptr<CommonBuffData>& buff : message->BuffData) CommonBuffDataDic.Set(buff->BuffId, buff);
  OnCommonBuffDataChange.Raise();
}

// The lists hold what has already been rewarded. A null message still empties them, after which
// IsFirstAward is true for any id.
void PlayerManager::OnFirstAward(const Ptr<SC_MapFirstAward>& message) {
  monsterIds.clear();
  cityIds.clear();
  if (!message) return;
  monsterIds.Append(message->Mons);
  cityIds.Append(message->Citys);
}

// The last of what a log-in or a reconnect sends, and what the server tells again at each of its midnights while the
// line stays up. After a reconnect, what the windows show was read before the line went and may have changed meanwhile
// (a request whose reply the drop took, a push it missed): they read it again. On a line that stays up, a day count
// beyond the one held is the server's new day, which may come before the client's estimate of its clock turns: the day
// turns then as it would at the watch, and only once for both.
void PlayerManager::OnOpenServerTime(const Ptr<SC_OpenServerTime>& message) {
  const int64_t loggedInAt = ServerConnector::GameSvrConnector().ConnectServerTime();
  // The connection's log-in time tells the cases apart: a changed time, or no earlier message on
  // this manager, means a log-in or reconnect; the same time means a message on a line that stayed
  // up.
  const bool logIn = !_isServerDataInitComplete || loggedInAt != loggedInAt_;
  loggedInAt_ = loggedInAt;
  // With 41 held and 42 sent, one day has turned. If the watch was first, 42 is already held, the
  // difference is 0 and the day is not turned twice.
  const int64_t turned = logIn ? 0 : message->Day - dayCount_;
  // Stored before the early return below, because GetOpenServerDays needs the day and the moment
  // it was received as a pair, whichever case this is.
  OpenServerTimeInDay = message->Day;
  CreateRoleTimeInDay = message->CreateDay;
  OpenTimeGetTime = DateTimeUtils::NowDateTimestampInSec();
  if (!logIn) {
    if (turned > 0) TurnTheDay(serverDay_ + turned, message->Day);
    return;
  }
  // True only when this manager had finished a log-in before, which means a reconnect. On the
  // first log-in the windows are not asked to read again.
  const bool again = std::exchange(_isServerDataInitComplete, true);
  if (const Ref<GameDocument> document = GameDocument::Instance()) {
    if (document->RedPointManager) document->RedPointManager->AskForAll();
  }
  // Made once per manager; a reconnect keeps the running watch.
  if (!dayWatch_) {
    // One handler lives at a time: a new session's manager takes the place of the last one's.
    ServerConnector::GameSvrMsgSender().AddLateReplyCallback({this, &PlayerManager::OnLateReply});
    dayWatch_ = Timer::EndlessRepeat(1, {this, &PlayerManager::WatchTheDay})->BindHost(this)->SetName("ServerDay");
  }
  // serverDay_ and dayCount_ must name the same day, since WatchTheDay adds the days passed on one
  // to the other.
  serverDay_ = ServerConnector::GameSvrTime().ClientTimeMillisecond() / kDayMilliseconds;
  dayCount_ = message->Day;
  if (again) UIManager::Instance().ReadAgain();
  // A request that the lost line may have taken is carried on by what the re-read brings, or told that the line went.
  ServerConnector::GameSvrMsgSender().EndHeldOnceReadAgain();
}

void PlayerManager::OnLateReply(int16_t /*msgId*/) { UIManager::Instance().ReadAgain(); }

void PlayerManager::WatchTheDay() {
  const int64_t today = ServerConnector::GameSvrTime().ClientTimeMillisecond() / kDayMilliseconds;
  // Nothing to do before the first day is known. The comparison also covers a day turned early by
  // the server's message: serverDay_ is then ahead of the local estimate, and the watch stays
  // quiet until the estimate passes it.
  if (serverDay_ < 0 || today <= serverDay_) return;
  // From day 20000 with count 41, a look on day 20001 gives count 42. If the watch did not run for
  // three days, a look on 20003 turns the day once, with count 44.
  TurnTheDay(today, dayCount_ + (today - serverDay_));
}

// Both fields are written before the event, so a listener, or the next look of the watch, already
// finds the new day.
void PlayerManager::TurnTheDay(int64_t day, int64_t count) {
  serverDay_ = day;
  dayCount_ = count;
  Log::Info("a new day by the server's clock: {}", day);
  OnNewDay.Raise();
  UIManager::Instance().ReadAgain();
}

void PlayerManager::OnMonsterKill(const Ptr<SC_KillMonsterLv>& message) {
  if (!message || message->Xiaohao.Count() == 0) return;
  // The number sent replaces the one held for that id, without a comparison. Ids not in the
  // message keep theirs.
  for (const Ptr<Xiaohao>& entry : message->Xiaohao) killMonsterLv.Set(entry->ItemId, entry->ItemNum);
}

void PlayerManager::PushPlayerInfo(const Ptr<SC_CheckPlayerInfo>& message) {
  if (!message) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WorldMapPlayerInfoWindow>(kPopUp)) {
    window->Show(*message);
  }
}

void PlayerManager::OnSC_BossNum(const Ptr<SC_BossNum>& message) {
  BossNumMes = message;
  OnScBossNumChange.Raise();
}

Task<> PlayerManager::OnScKickout(Ptr<SC_Kickout> message) {
  const KickoutEnum reason = message->Reason;
  OnKickOut.Raise(reason);
  // The line is closed at once rather than when the button is pressed, so the session ends even if
  // the player leaves the box open.
  ServerConnector::GameSvrConnector().Close();
  // Stays as the text for any reason the switch does not name. The button quits the application
  // only when the server closes; for the other reasons it logs out.
  TextId text = kKickOther;
  switch (reason) {
    case KickoutEnum::KoeCloseServer: text = kKickCloseServer; break;
    case KickoutEnum::KoeLoginOther: text = kKickLoginOther; break;
    case KickoutEnum::KoeFangChenMi: text = kKickFangChenMi; break;
    default: break;
  }
  // The box outlives this manager: the log-out rebuilds the registry.
  const Action onConfirm =
      reason == KickoutEnum::KoeCloseServer ? Action([] { ApplicationUtils::Quit(); }) : Action([] {
        if (const Ref<GameDocument> document = GameDocument::Instance()) document->LoginManager->Logout();
      });
  // The box is the kick-out's own: a question that stood open asked about the session that has ended, and would
  // otherwise lend its cancel button to this box.
  if (const Ref<MsgWindow> question = UIManager::Instance().FindWindow<MsgWindow>()) question->FinishWindow();
  // Keep members of this manager out of what follows the await, as it may have been replaced by
  // then.
  const Ref<MsgWindow> box = co_await UIUtils::MsgWindowConfirm(LanguageManager::ToLanguage(text), onConfirm);
  // Nothing that opens late, such as a reply already under way, may cover it.
  if (box) UIManager::Instance().KeepOnTop(box);
}

// ---- Queries

Ptr<Currency> PlayerManager::mCurrency() const {
  if (!currency) Log::Error("Currency is null");
  return currency;
}

int32_t PlayerManager::ResourceNum(ItemResType type) const {
  const Ptr<ResourceInfoItem> item = ResourceDataDic.Get(type);
  return item ? item->Num() : 0;
}

bool PlayerManager::InitCompleted() { return mPlayerData && _isServerDataInitComplete; }

// May be asked before the document or the manager exists, and is false then. Unlike InitCompleted,
// it does not ask for the player's record.
bool PlayerManager::IsServerDataInitComplete() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager && document->PlayerManager->_isServerDataInitComplete;
}

int64_t PlayerManager::GetOpenServerDays() const {
  // Each time is cut to whole days before subtracting, so the count moves at midnight and not 24
  // hours after the message. Received at second 86000 with day 5 and asked at 86500, this gives 1
  // - 0 + 5 = 6; cutting the difference of 500 seconds would leave it at 5.
  return WholeDays(DateTimeUtils::NowDateTimestampInSec()) - WholeDays(OpenTimeGetTime) + OpenServerTimeInDay;
}

int32_t PlayerManager::VipLevel() const {
  if (VipInfo && VipInfo->VipInfo) return VipInfo->VipInfo->Level;
  return mPlayerData ? mPlayerData->VipLv : 0;
}

bool PlayerManager::IsVipNew() const { return !GetNewVipList().empty(); }

List<int32_t> PlayerManager::GetNewVipList() const {
  List<int32_t> levels;
  if (!VipInfo || !VipInfo->VipInfo) return levels;
  const auto bits = static_cast<uint32_t>(VipInfo->VipInfo->DailyTime);
  const auto& rows = TableLoader::Config().Vip();
  for (int i = 0; i < rows.Count(); ++i) {
    // A bit stands for a row's position in the table, not for its VIP level. A DailyTime of 5,
    // binary 101, picks the rows at index 0 and 2, and their Level values are what is returned.
    if ((bits >> (i % 32)) & 1u) levels.push_back(rows[i]->Level);
  }
  return levels;
}

bool PlayerManager::IsFirstAward(int32_t id, bool monster) const {
  // Before the first SC_MapFirstAward both lists are empty, so the answer is true for any id.
  return !(monster ? monsterIds : cityIds).Contains(id);
}

int32_t PlayerManager::GetBossFightNum() const { return BossNumMes ? BossNumMes->Num : 0; }
int32_t PlayerManager::GetBossFightBuyNum() const { return BossNumMes ? BossNumMes->Buynum : 0; }

std::pair<bool, double> PlayerManager::GetBuffLastTime(int32_t id) const {
  const Ptr<CommonBuffData> buff = CommonBuffDataDic.Get(id);
  if (!buff) return {false, 0};
  // Received at second 1000 with a Time of 600, a buff has 150 seconds left at 1450 and -100 at
  // 1700. A buff that has run out stays in the dictionary until the next list, so a caller must
  // look at the sign and not only at the flag.
  return {true, LastBuffRefreshTime + buff->Time - DateTimeUtils::NowDateTimestampInSec()};
}

int32_t PlayerManager::GetMonsterKillLevel(int32_t bigType) const {
  const Maybe<const int32_t> level = killMonsterLv.Find(bigType);
  return level ? *level : std::numeric_limits<int32_t>::max();
}

bool PlayerManager::CanAttackMonster(int32_t bigType, int32_t lv) const {
  // The next level after the highest killed is allowed: with 7 killed, level 8 passes (7 >= 7) and
  // 9 does not (7 >= 8). The 1 is taken from `lv` because adding it to the kill level would
  // overflow 32 bits for a type never reported. The casts do the same for the smallest `lv`.
  return static_cast<int64_t>(GetMonsterKillLevel(bigType)) >= static_cast<int64_t>(lv) - 1;
}

// Merges the three lists into one entry per troop id. An id found in just one list keeps 0 for the
// other states: 30 injured and 200 idle of one id give Injured 30, Idle 200, Deployed 0. Empty
// while there is no soldier manager.
OrderedMap<int32_t, PlayerManager::TypedSoldier> PlayerManager::GetAllSoldier() const {
  OrderedMap<int32_t, TypedSoldier> all;
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ref<SoldierManager> soldiers = document ? document->SoldierManager : nullptr;
  if (!soldiers) return all;
  // The member pointer chooses which count a list fills, so one loop serves all three.
  const auto set = [&](const List<Ptr<Soldier>>& list, int32_t TypedSoldier::* state) {
    for (const Ptr<Soldier>& soldier : list) {
      TypedSoldier& typed = all[soldier->soldierId];
      typed.SoldierId = soldier->soldierId;
      typed.*state = soldier->num;
    }
  };
  set(soldiers->GetInjuredSoldier(), &TypedSoldier::Injured);
  set(soldiers->GetIdleSoldier(), &TypedSoldier::Idle);
  set(soldiers->GetDeployedSoldier(), &TypedSoldier::Deployed);
  return all;
}

int32_t PlayerManager::GetActiveSoldierNumById(int32_t id) const {
  // Builds the whole map for a single id; to ask about many ids, call GetAllSoldier once and read
  // from it.
  const OrderedMap<int32_t, TypedSoldier> all = GetAllSoldier();
  const Maybe<const TypedSoldier> typed = all.Find(id);
  return typed ? typed->Idle + typed->Deployed : 0;
}

int32_t PlayerManager::GetLevelExp(int32_t level) {
  const Maybe<const PlayerLevelDefine> row = ToPlayerLevelDefine(level);
  return row ? row->Exp : -1;
}

// Walks up level by level, paying each level's need out of the experience. startExp is the
// progress within startLevel, not a lifetime total. If level 5 needs 100 and level 6 needs 150,
// starting at level 5 with 40 and adding 100 gives a start of 0.4; the 140 pays 100, and 40 of 150
// ends at level 6, about 0.27.
PlayerManager::PlayerLevelCalculationOutput PlayerManager::CalculatePlayerLevelOutput(int32_t startLevel,
                                                                                      int64_t startExp,
                                                                                      int64_t addExp) {
  PlayerLevelCalculationOutput output{.StartLevel = startLevel};
  const int32_t startNeed = GetLevelExp(startLevel);
  // startLevel must have a row in the table, because its need is the divisor.
  output.StartPercent = static_cast<float>(startExp) / static_cast<float>(startNeed);
  int64_t remaining = startExp + addExp;
  int32_t level = startLevel;
  while (remaining > 0) {
    const int32_t need = GetLevelExp(level);
    // No row means the experience reaches past the end of the table: the bar stops full at the
    // last level, and the rest is not shown. If the rows end at 60, the walk arrives at 61 and
    // reports 60 at 1.0.
    if (need == -1) {
      output.EndLevel = level - 1;
      output.EndPercent = 1.0f;
      return output;
    }
    // Strictly less, so experience that meets the need exactly counts as a level gained.
    if (remaining < need) {
      output.EndLevel = level;
      output.EndPercent = static_cast<float>(remaining) / static_cast<float>(need);
      return output;
    }
    level += 1;
    remaining -= need;
  }
  // Reached when nothing remains: either there was no experience to count, or it met a need
  // exactly. In the example above, 100 of 100 at level 5 ends as level 6 at 0.
  output.EndLevel = level;
  output.EndPercent = 0.0f;
  return output;
}

// ---- Operations

GameEventMilestones& PlayerManager::Milestones() {
  // Needs mPlayerData, which both callers make sure of. The object keeps the first record's player
  // id for the life of this manager.
  if (!_gameEventDataList) _gameEventDataList = New<GameEventMilestones>(mPlayerData->Id);
  return *_gameEventDataList;
}

void PlayerManager::OnBuildLevelLevel(int32_t buildId, int32_t level) {
  // A level reported before the first record is not passed on, as there is no player id yet to
  // build the milestones with.
  if (mPlayerData) Milestones().OnBuildLevelLevel(buildId, level);
}

// Server and account details are added only when they are known; otherwise those fields keep their
// defaults and the role is submitted all the same.
void PlayerManager::SubmitSDKData() {
  if (!AppSettings::Value()->SubmitSDKData || !mPlayerData) return;
  CommonSDKSubmitData data{.PlayerName = mPlayerData->Name,
                           .PlayerLevel = mPlayerData->PlayerLevel,
                           .PlayerCreateTimestampInMilli = mPlayerData->CreateTime};
  const Ref<GameDocument> document = GameDocument::Instance();
  if (const auto server = document && document->LoginManager ? document->LoginManager->server() : nullptr) {
    data.ServerId = server->serverIndex;
    data.ServerName = server->serverName;
  }
  if (const Ptr<AccountInfo> account = SDKManager::AccountInfo()) data.UserId = account->UserId;
  SDKManager::SubmitSDKData(data);
}

}  // namespace game
