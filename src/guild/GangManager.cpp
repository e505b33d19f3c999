/*
 * Keeps the client's picture of the player's guild and sends the guild's requests. Data comes in
 * two ways: pushes, bound in AddListener, which store what they bring and raise events, and
 * requests, which await a reply and update the same fields. Many requests raise no event, so their
 * caller redraws after the task ends. The guild's windows open only after their data has arrived.
 * Leaving and being kicked both go through QuitAndRelease, which empties the caches before
 * OnGangChange tells listeners.
 */
#include "guild/GangManager.h"

#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "guild/OwnPlayer.h"
#include "guild/home/GangWindow.h"
#include "guild/join/GangJoinWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/rankings/RankRewards.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "social/chat/ChatManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(GangManager);

namespace {

constexpr int kNoGuildLabel = 10455;
constexpr int kKickedTip = 10456;
constexpr TextId kGuildListFailed{10457};
constexpr TextId kGuildMainFailed{10458};
// Written into the held house data once the salary request succeeds, so the hall need not be
// loaded again.
constexpr int32_t kSalaryClaimed = 2;

// A null result means failure, and callers leave their held data alone then. They await in the
// same expression that builds the message, which keeps that temporary alive until the reply.
template <class Reply>
Task<Ptr<Reply>> Request(MessageView message) {
  const auto reply = co_await ServerConnector::SendToGameSvr(message, true).WithAwaiter<Reply>(true);
  co_return reply.Result;
}

}  // namespace

// The science table is grouped once here. Init does not touch the groups, so they outlast a change
// of guild.
GangManager::GangManager() {
  Init();
  AnalysisScienceDefine();
}

// Several of these types, such as SC_GangMain and SC_GangScienceOne, also arrive as awaited
// replies, so a change to how one is stored usually concerns both its handler and its request.
void GangManager::AddListener(MessageDispatcher& d) {
  d.On<SC_GangMain>(this, &GangManager::OnGangMain);
  d.On<SC_GangAllJoinOne>(this, &GangManager::OnGangAllJoinOne);
  d.On<SC_GangJoinSuccess>(this, &GangManager::OnGangJoinSuccess);
  d.On<SC_GangApplyList>(this, &GangManager::OnApplyList);
  d.On<SC_GangUnitInfo>(this, &GangManager::OnGangUnitInfo);
  d.On<SC_GangScienceOne>(this, &GangManager::OnGangScienceOne);
  d.On<SC_GangBeKick>(this, &GangManager::OnGangBeKick);
  d.On<SC_GangHouse>(this, &GangManager::OnGangHouse);
  d.On<SC_GangHelpInfo>(this, &GangManager::OnGangHelpInfo);
  d.On<SC_GangHelpSize>(this, &GangManager::OnGangHelpCount);
  d.On<SC_GangActiveInfo>(this, &GangManager::OnGangActiveInfo);
  d.On<SC_GangBossInfo>(this, &GangManager::OnGangBossInfo);
  d.On<SC_GangCastlePanel>(this, &GangManager::OnGangFlagPanel);
  d.On<SC_GangCastleArmys>(this, &GangManager::OnGangCastleArmy);
}

// ---- Pushes

void GangManager::OnGangMain(const Ptr<SC_GangMain>& message) {
  // Stored before the null check: a null message drops the held data and raises nothing.
  mainData = message;
  if (!message) return;
  // A message without a guild gives id 0, which stands for no guild in the code below.
  const int64_t gangId = message->Gang ? message->Gang->GangId : 0;
  // The lord's own record says which guild he is in: the map's plate of his city and every window read it there.
  if (const auto player = OwnPlayerData()) {
    player->GangId = gangId;
    if (message->Gang) player->GangName = message->Gang->Name;
    if (gangId == 0) player->GangName.clear();
  }
  // The activity info may not have arrived yet. GetGangDuty and IsOwnGang read the duty and guild
  // id from it, so an otherwise empty one is made to carry them.
  if (!activeInfo) activeInfo = New<SC_GangActiveInfo>();
  activeInfo->GangId = gangId;
  activeInfo->Duty = message->Duty;
  OnGangMainDataChange.Raise();
  OnGangChange.Raise();
}

void GangManager::OnGangAllJoinOne(const Ptr<SC_GangAllJoinOne>& message) {
  if (message && message->Gang) AddToGangSideList(message->Gang);
  OnJoinListChange.Raise();
}

// Stores nothing; the guild's data comes with SC_GangMain.
void GangManager::OnGangJoinSuccess(const Ptr<SC_GangJoinSuccess>& /*message*/) {
  OnJoinSuccess.Raise();
  UIUtils::UnlockAchievement(UIUtils::LeaderboardEventEnum::FirstJoinGang);
}

// A null message keeps the old list, yet listeners are still told.
void GangManager::OnApplyList(const Ptr<SC_GangApplyList>& message) {
  if (message) StoreApplyList(*message);
  OnApplyListChange.Raise();
}

void GangManager::OnGangUnitInfo(const Ptr<SC_GangUnitInfo>& message) {
  // A member without a valid id would be filed under a key that no look-up uses, so it is dropped
  // without an event.
  if (!message || !message->Usal || message->Usal->PlayerId <= 0) return;
  memberList.Set(message->Usal->PlayerId, message->Usal);
  OnMemberChange.Raise();
}

void GangManager::OnGangScienceOne(const Ptr<SC_GangScienceOne>& message) {
  if (!message) return;
  UpdateScienceOne(*message);
  OnScienceChange.Raise();
}

// The guild is released first, so that listeners of both events already find the player without
// one.
void GangManager::OnGangBeKick(const Ptr<SC_GangBeKick>& /*message*/) {
  QuitAndRelease();
  UIUtils::SimpleTips(ToLanguage(kKickedTip));
  ClearGangChat();
  OnBeKick.Raise();
  OnGangChange.Raise();
}

void GangManager::OnGangHouse(const Ptr<SC_GangHouse>& message) {
  gangHouseData = message;
  OnGangHouseChange.Raise();
}

void GangManager::OnGangHelpInfo(const Ptr<SC_GangHelpInfo>& message) {
  StoreHelpInfo(message);
  OnGangHelpInfoChange.Raise();
}

void GangManager::OnGangHelpCount(const Ptr<SC_GangHelpSize>& message) {
  if (!message) return;
  // Raised before the new count is stored, and only when it differs. With 3 held, a push of 5
  // raises this and then the count event; a second push of 5 raises the count event alone.
  if (message->Num != gangHelpCount) OnGangHelpInfoDirtyChange.Raise();
  gangHelpCount = message->Num;
  OnGangHelpCountChange.Raise(gangHelpCount);
}

// Replaces the whole record, including the guild id and duty that OnGangMain wrote into the old
// one.
void GangManager::OnGangActiveInfo(const Ptr<SC_GangActiveInfo>& message) {
  activeInfo = message;
  OnGangActiveInfoChange.Raise();
}

void GangManager::OnGangBossInfo(const Ptr<SC_GangBossInfo>& message) { OnGangBossCalled.Raise(message); }

void GangManager::OnGangFlagPanel(const Ptr<SC_GangCastlePanel>& message) {
  // Another guild's panel goes to the listeners but must not overwrite the player's own.
  if (message && IsOwnGang(*message)) gangFlagData = message;
  OnGangFlagPanelChange.Raise(message);
}

void GangManager::OnGangCastleArmy(const Ptr<SC_GangCastleArmys>& message) { OnGangCastleArmyChange.Raise(message); }

// Shared by the push and by GetHelpInfo. The count is derived from the entries in OtherInfo, so
// both stay in step, and a null message sets it to 0.
void GangManager::StoreHelpInfo(const Ptr<SC_GangHelpInfo>& message) {
  helpInfo = message;
  gangHelpCount = message ? static_cast<int32_t>(message->OtherInfo.size()) : 0;
  OnGangHelpCountChange.Raise(gangHelpCount);
}

// Fills a new list and then swaps it in, so applicants missing from the message disappear. Null
// entries are skipped.
void GangManager::StoreApplyList(const SC_GangApplyList& message) {
  OrderedMap<int64_t, Ptr<GangApplyList>> list;
  for (const auto& info : message.Infos) {
    if (info) list.Set(info->PlayerId, info);
  }
  applyList = std::move(list);
}

// Needs activeInfo to know the player's guild; until that is there, no panel counts as his own.
bool GangManager::IsOwnGang(const SC_GangCastlePanel& panel) const {
  return activeInfo && panel.Base && panel.Base->GangId == activeInfo->GangId;
}

// ---- Look-ups

std::string GangManager::GangName() const {
  const auto player = OwnPlayerData();
  // The label for having no guild also covers a player record that has not arrived.
  if (!player || player->GangId < 1) return ToLanguage(kNoGuildLabel);
  return player->GangName;
}

int32_t GangManager::GetGangDuty() const { return activeInfo ? activeInfo->Duty : 0; }

// A stage stays locked until every science of the stage before it is at its maximum. For kind 3
// the rows of stage 2 are checked, and one at level 4 of 5 is enough to lock it. A stage with none
// before it is open.
bool GangManager::IsLock(int32_t kind) const {
  const auto previous = scienceDefs.Find(kind - 1);
  if (!previous) return false;
  for (const auto& [id, row] : *previous) {
    const auto held = gangScienceList.Find(id);
    // A science the guild does not hold yet counts as unfinished.
    if (!held || !*held || (*held)->Lv < row->MaxLevel) return true;
  }
  return false;
}

List<Ptr<MailPlayerInfo>> GangManager::GetGangMailLists() const {
  List<Ptr<MailPlayerInfo>> recipients;
  const auto player = OwnPlayerData();
  const std::string ownName = player ? player->Name : std::string();
  for (const auto& [id, member] : memberList) {
    // The player is told apart by name, so that he does not write to himself.
    if (!member || member->Name == ownName) continue;
    recipients.push_back(New<MailPlayerInfo>(MailPlayerInfo{.PlayerName = member->Name, .Head = member->Head}));
  }
  return recipients;
}

// Built on first use and kept by boss id until Init. An unknown boss gives null and is not cached,
// so it is looked up again next time.
Ptr<RankRewards> GangManager::GetGangBossRewards(int32_t bossId) {
  if (const auto cached = gangBossRewards.Find(bossId)) return *cached;
  const Maybe<const GangBossDefine> row = ToGangBossDefine(bossId);
  if (!row) return nullptr;
  return gangBossRewards.Set(bossId, New<RankRewards>(row->Awards));
}

// ---- Entering the guild

void GangManager::EnterGangWindow(bool joined) {
  if (joined) {
    ToGangMain();
  } else {
    ToGangJoin();
  }
}

// Every way into the guild window comes here, so a join never draws the old guild's data and no second window opens.
Task<> GangManager::ToGangMain(bool replaceTop) {
  UIManager& windows = UIManager::Instance();
  // The window to replace is the one on top as it asks; a notice may open over it before the reply, and stays.
  const Ref<WindowBase> asker = replaceTop ? windows.ReturnPeekWin() : Ref<WindowBase>();
  // The request comes before any window is touched: on failure the player stays where he was and
  // sees only a tip.
  const Ptr<SC_GangMain> reply = co_await GangMain();
  if (!reply) {
    UIUtils::SimpleTips(ToLanguage(kGuildMainFailed));
    co_return;
  }
  // A guild window already in the stack is returned to rather than opened twice.
  Ref<GangWindow> window = windows.FindWindow<GangWindow>() ? windows.BackToWindow<GangWindow>() : nullptr;
  if (!window) {
    // If something else came on top during the wait, replacing the top would close that instead of
    // the asker, so the window opens over everything.
    const bool askerOnTop = asker && windows.ReturnPeekWin() == asker;
    window = windows.OpenWindowReturnWin<GangWindow>(askerOnTop ? kReplaceTop : kFullScreen);
  }
  // The join list offers guilds to a lord without one: none stays under the hall, to come back on the way out.
  const Ref<GangJoinWindow> join = windows.FindWindow<GangJoinWindow>();
  // A join window that is already ending is left to finish by itself.
  if (join && join->winStatus != WindowStatus::End) join->FinishWindow();
  if (window) window->ShowMainView(reply);
}

Task<> GangManager::ToGangJoin() {
  // Index 0 is the first page; GetGangLists goes on to the later ones before this resumes.
  if (!co_await GetGangLists(0)) {
    UIUtils::SimpleTips(ToLanguage(kGuildListFailed));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangJoinWindow>(kFullScreen)) window->ShowJoin();
}

// ---- State

void GangManager::SetScienceData(int32_t id) {
  // Raises the level on the client only, without a request, and clears the end time. An unknown
  // science is ignored.
  const auto science = gangScienceList.Find(id);
  if (!science || !*science) return;
  ++(*science)->Lv;
  (*science)->EndTime = 0;
  OnScienceChange.Raise();
}

// Keyed by guild id, so a guild that comes again on another page or in a push updates its entry.
void GangManager::AddToGangSideList(const Ptr<GangBaseSideInfo>& info) {
  if (info) gangSideDic.Set(info->GangId, info);
}

// The donation figures are taken even when the reply carries no science.
void GangManager::UpdateScienceOne(const SC_GangScienceOne& reply) {
  scienceDonateCur = reply.JxNum;
  scienceDonateMax = reply.JxMax;
  if (reply.Science) gangScienceList.Set(reply.Science->Id, reply.Science);
}

void GangManager::QuitAndRelease() {
  // The player's own record is cleared as well, because GangName and the city's guild hall read
  // the guild from there.
  if (const auto player = OwnPlayerData()) {
    player->GangId = 0;
    player->GangName.clear();
  }
  Init();
  memberList.clear();
}

// The messages belong to the chat manager, so Init does not reach them and both ways out of the
// guild call this separately.
void GangManager::ClearGangChat() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->ChatManager) document->ChatManager->gangMsgList.clear();
}

// Runs at construction and on leaving a guild. A new field that belongs to one guild should be
// reset here, or it carries over into the next.
void GangManager::Init() {
  gangSideDic = {};
  historyList = {};
  applyList = {};
  memberList = {};
  gangScienceList = {};
  gangBossRewards = {};
  BossRecordList = {};
  scienceDonateCur = 0;
  scienceDonateMax = 0;
  helpInfo = nullptr;
  gangHouseData = nullptr;
  activeInfo = nullptr;
}

// Groups the rows by stage, which lets IsLock fetch the whole stage before a given one.
void GangManager::AnalysisScienceDefine() {
  scienceDefs = {};
  const auto sciences = GangScienceDic();
  if (!sciences) return;
  for (const auto& [id, row] : *sciences) {
    if (row) scienceDefs[row->Stage].Set(row->Id, row);
  }
}

// ---- Simple requests

Task<bool> GangManager::NormalRequest(MessageView message) { return SendOperation(message); }

// The texts are taken by value because the coroutine outlives the call: references could dangle
// while it waits for the server.
Task<bool> GangManager::CreateGang(Ptr<FlagData> flag, std::string name, std::string shortName, std::string content) {
  co_return co_await NormalRequest(
      CS_GangCreate{.Flag = flag, .Name = name, .NameSimple = shortName, .NoticeSide = content});
}

Task<bool> GangManager::JoinGang(int64_t id, int32_t oper) {
  co_return co_await NormalRequest(CS_GangApplyJoin{.GangId = id, .Oper = oper});
}

Task<bool> GangManager::ApplyOper(int64_t id, int32_t oper) {
  if (!co_await NormalRequest(CS_GangApplyOper{.PlayerId = id, .Oper = oper})) co_return false;
  // Whatever the operation was, an accepted answer settles the application, so it leaves the list.
  // No event is raised.
  applyList.erase(id);
  co_return true;
}

Task<bool> GangManager::GangQuit() {
  if (!co_await NormalRequest(CS_GangQuit{})) co_return false;
  // Released only after the server agreed, and before the event, so listeners no longer find the
  // old guild.
  QuitAndRelease();
  OnGangChange.Raise();
  ClearGangChat();
  co_return true;
}

Task<bool> GangManager::GangMemberKick(int64_t id) {
  if (!co_await NormalRequest(CS_GangKick{.PlayerId = id})) co_return false;
  memberList.erase(id);
  co_return true;
}

// Hands the leadership to another member. The server answers only with success, so the new duties
// and the head's id and name are written into the held data here.
Task<bool> GangManager::LeaveGang(int64_t id, std::string name) {
  if (!co_await NormalRequest(CS_GangLeaveWork{.PlayerId = id})) co_return false;
  if (const auto member = memberList.Find(id); member && *member) (*member)->Duty = kLeaderDuty;
  if (const auto player = OwnPlayerData()) {
    // The player calling this was the leader and becomes an ordinary member.
    if (const auto own = memberList.Find(player->Id); own && *own) (*own)->Duty = kMemberDuty;
  }
  if (mainData) {
    mainData->Duty = kMemberDuty;
    if (mainData->Gang) {
      mainData->Gang->HeadId = id;
      mainData->Gang->HeadName = name;
    }
  }
  OnGangMainDataChange.Raise();
  co_return true;
}

Task<bool> GangManager::GangSetDuty(int64_t id, int32_t duty) {
  if (!co_await NormalRequest(CS_GangDutyGive{.PlayerId = id, .Duty = duty})) co_return false;
  // The member may be absent from the held list; the server's change stands all the same.
  if (const auto member = memberList.Find(id); member && *member) (*member)->Duty = duty;
  co_return true;
}

Task<bool> GangManager::ModifyFlag(Ptr<FlagData> flag) {
  co_return co_await NormalRequest(CS_GangModifyFalg{.Flag = flag});
}

Task<bool> GangManager::ModifyNotice(std::string notice) {
  if (!co_await NormalRequest(CS_GangModifyNotice{.Notice = notice})) co_return false;
  if (mainData && mainData->Gang) mainData->Gang->Notice = notice;
  co_return true;
}

Task<bool> GangManager::GetSalary() {
  if (!co_await NormalRequest(CS_GangSalary{})) co_return false;
  // The house data may not have been loaded, in which case there is nothing to mark.
  if (gangHouseData) gangHouseData->Salary = kSalaryClaimed;
  co_return true;
}

Task<bool> GangManager::GangHelp(int32_t oper, int64_t playerId, int32_t type, int32_t id) {
  co_return co_await NormalRequest(CS_GangHelp{.Oper = oper, .PlayerId = playerId, .Type = type, .Id = id});
}

Task<bool> GangManager::OneKetRefuse() { co_return co_await NormalRequest(CS_GangAgreeFast{}); }

Task<bool> GangManager::BuyGangFund(int32_t goodId) {
  co_return co_await NormalRequest(CS_GangBuyFund{.GoodsId = goodId});
}

Task<bool> GangManager::CallBoss(int32_t id) { co_return co_await NormalRequest(CS_GangCallBoss{.ModelId = id}); }

Task<bool> GangManager::AddFlagExp() { co_return co_await NormalRequest(CS_GangCastleAddExp{}); }

Task<bool> GangManager::OpenShield() { co_return co_await NormalRequest(CS_GangCastleOpenShield{}); }

Task<bool> GangManager::CreateCastle(int32_t x, int32_t y, int32_t isBuild) {
  co_return co_await NormalRequest(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = isBuild});
}

// ---- Typed requests

Task<Ptr<SC_GangMain>> GangManager::GangMain() {
  const auto reply = co_await Request<SC_GangMain>(CS_GangMain{});
  // A failed request keeps the previous data. Unlike the push, a reply raises no event and leaves
  // the player's record as it is.
  if (reply) mainData = reply;
  co_return reply;
}

Task<Ptr<SC_GangMain>> GangManager::GangLvUp() {
  const auto reply = co_await Request<SC_GangMain>(CS_GangLvUp{});
  if (reply) mainData = reply;
  co_return reply;
}

Task<Ptr<SC_GangApplyFast>> GangManager::OneKeyJoinGang() {
  co_return co_await Request<SC_GangApplyFast>(CS_GangApplyFast{});
}

// Loads page after page by calling itself: a first page with End 0 and LastIdx 20 leads to
// GetHistory(20), and End 1 stops it. Entries are appended, so starting again from the first index
// adds them a second time. If a later page fails the result is false, but the earlier pages stay.
Task<bool> GangManager::GetHistory(int32_t index) {
  const auto reply = co_await Request<SC_GangHistory>(CS_GangHistory{.Idx = index});
  if (!reply) co_return false;
  for (const auto& entry : reply->History) historyList.push_back(entry);
  if (reply->End == 1) co_return true;
  co_return co_await GetHistory(reply->LastIdx);
}

// Sends the limits and keeps those the server returns, which are the ones in force.
Task<bool> GangManager::GetJoinLimit(int32_t level, int32_t power, int32_t autoJoin, std::string content) {
  const auto reply = co_await Request<SC_GangJoinLimit>(
      CS_GangJoinLimit{.Level = level, .Power = power, .AutoJion = autoJoin, .NoticeSide = content});
  if (!reply) co_return false;
  joinLimit = reply;
  co_return true;
}

Task<bool> GangManager::GetApplyList() {
  const auto reply = co_await Request<SC_GangApplyList>(CS_GangApplyList{});
  if (!reply) co_return false;
  StoreApplyList(*reply);
  co_return true;
}

Task<bool> GangManager::GetMemberList() {
  const auto reply = co_await Request<SC_GangUnits>(CS_GangUnits{});
  if (!reply) co_return false;
  // Collected aside and then moved in, so members who have left vanish and a failed request keeps
  // the old list.
  OrderedMap<int64_t, Ptr<GangUnitMsg>> members;
  for (const auto& unit : reply->Units) {
    if (unit) members.Set(unit->PlayerId, unit);
  }
  memberList = std::move(members);
  memberRefreshTime = reply->NextRefTime;
  co_return true;
}

Task<Ptr<SC_GangUnitInfo>> GangManager::GetMemberInfo(int64_t id) {
  co_return co_await Request<SC_GangUnitInfo>(CS_GangUnitInfo{.PlayerId = id});
}

// True once its own page has arrived, even if a later one fails. Each page is merged into
// gangSideDic.
Task<bool> GangManager::GetGangLists(int32_t index) {
  const auto reply = co_await Request<SC_GangAllJoin>(CS_GangAllJoin{.Idx = index});
  if (!reply) co_return false;
  GangAllJoin = reply;
  for (const auto& gang : reply->Gangs) AddToGangSideList(gang);
  // The nested call loads its page and every later one, so afterwards GangAllJoin is the last page received.
  while (GangAllJoin->End != 1) {
    // On failure GangAllJoin stays at the last page received, and its LastIdx lets
    // GetGangListsOther go on from there.
    if (!co_await GetGangLists(GangAllJoin->LastIdx)) break;
  }
  co_return true;
}

Task<bool> GangManager::GetGangListsOther() {
  // Nothing to continue before a first page, or after the final one.
  if (!GangAllJoin || GangAllJoin->End == 1) co_return false;
  if (!co_await GetGangLists(GangAllJoin->LastIdx)) co_return false;
  OnGangOtherLoad.Raise();
  co_return true;
}

Task<bool> GangManager::GetGangHouse() {
  const auto reply = co_await Request<SC_GangHouse>(CS_GangHouse{});
  if (!reply) co_return false;
  gangHouseData = reply;
  co_return true;
}

Task<bool> GangManager::GetGangScienceList() {
  const auto reply = co_await Request<SC_GangScience>(CS_GangScience{});
  if (!reply) co_return false;
  scienceDonateCur = reply->JxNum;
  scienceDonateMax = reply->JxMax;
  // Cleared only once the reply is here, so a failed request leaves the known levels in place.
  gangScienceList.clear();
  for (const auto& science : reply->Sciences) {
    if (science) gangScienceList.Set(science->Id, science);
  }
  co_return true;
}

Task<bool> GangManager::Donate(int32_t id, int32_t type) {
  const auto reply = co_await Request<SC_GangScienceOne>(CS_GangScienceJx{.Id = id, .Type = type});
  if (!reply) co_return false;
  // The reply is of the same type as the push and goes through the same update, so both ways give
  // the same state and event.
  UpdateScienceOne(*reply);
  OnScienceChange.Raise();
  co_return true;
}

Task<bool> GangManager::Learn(int32_t id) {
  const auto reply = co_await Request<SC_GangScienceOne>(CS_GangScienceLearn{.Id = id});
  if (!reply) co_return false;
  UpdateScienceOne(*reply);
  OnScienceChange.Raise();
  co_return true;
}

Task<bool> GangManager::GetHelpInfo() {
  const auto reply = co_await Request<SC_GangHelpInfo>(CS_GangHelpInfo{});
  if (!reply) co_return false;
  // This raises the count event but not OnGangHelpInfoChange; the caller shows the list itself.
  StoreHelpInfo(reply);
  co_return true;
}

Task<Ptr<SC_GangBuyFundRecord>> GangManager::GetShoppingRecord() {
  co_return co_await Request<SC_GangBuyFundRecord>(CS_GangBuyFundRecord{});
}

Task<Ptr<SC_GangBossInfo>> GangManager::GetGangBoss() {
  co_return co_await Request<SC_GangBossInfo>(CS_GangBossInfo{});
}

// Pages like GetHistory and likewise appends, so a fresh start needs an empty BossRecordList.
Task<bool> GangManager::GetBossRecord(int32_t index) {
  const auto reply = co_await Request<SC_GangBossRecord>(CS_GangBossRecord{.Idx = index});
  if (!reply) co_return false;
  for (const auto& entry : reply->History) BossRecordList.push_back(entry);
  if (reply->End == 1) co_return true;
  co_return co_await GetBossRecord(reply->LastIdx);
}

Task<Ptr<SC_GangCastlePanel>> GangManager::GetGangFlagPanel(int64_t gangId) {
  int64_t wanted = gangId;
  // Id 0 asks for the player's own guild. Without a player record it is sent as 0.
  if (wanted == 0) {
    const auto player = OwnPlayerData();
    wanted = player ? player->GangId : 0;
  }
  const auto reply = co_await Request<SC_GangCastlePanel>(CS_GangCastlePanel{.GangId = wanted});
  // Only the player's own panel is kept; another guild's is just returned to the caller.
  if (reply && IsOwnGang(*reply)) gangFlagData = reply;
  co_return reply;
}

Task<Ptr<SC_GangCastleArmys>> GangManager::GetCastleArmy() {
  co_return co_await Request<SC_GangCastleArmys>(CS_GangCastleArmys{});
}

// Requires that the document and its guild manager exist: neither is checked before it is
// dereferenced.
GangManager& Guild() { return *GameDocument::Instance()->GangManager; }

}  // namespace game
