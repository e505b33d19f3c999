/*
 * Keeps the warnings that the server pushes and tells its listeners when the held set changes. Two
 * of the three handled messages add or replace warnings and the third removes one; after that
 * updateData and needWarningAction are raised, and FirstWarningAction too while the watchtower
 * window is not shown. datas finds a warning by id, while places_ and freedPlaces_ decide the
 * order in which dataList returns them. Selecting an enemy unpacks its warning into teamDatas, and
 * the help requests are coroutines that send a message and wait for its reply. The timed alert at
 * the end runs apart from the held set.
 */
#include "city/watchtower/WarningTowerManager.h"

#include "engine/core/Reset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Rallies.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(WarningTowerManager);
COMPONENT(WarningTowerMsg, Component, OPTIONAL(warningEffect, time));

namespace {

constexpr TextId kAskForHelp{10602}, kAskedForHelp{10604};
constexpr TextId kOtherMarch{10605}, kAttack{5750};
constexpr std::string_view kTowerWindow = "WarningTowerWindow";

std::string KindText(const WarningInfo& info) {
  return ToLanguage(info.Type != WarningTowerManager::BeAttack ? kOtherMarch : kAttack);
}

bool TowerWindowShown() {
  const auto window = UIManager::Instance().FindWindow(kTowerWindow);
  return window && window->node->ActiveInHierarchy();
}

}  // namespace

WarningTowerData::WarningTowerData(Ptr<WarningInfo> info) : warningInfo(std::move(info)) {}
WarningTowerData::WarningTowerData(const TowerInfo& tower) : warningInfo(tower.WarningInfo), needHelp(tower.NeedHelp) {}

WarningTowerManager::WarningTowerManager() { InitManager(); }

void WarningTowerManager::InitManager() {
  datas = {};
  places_.clear();
  freedPlaces_.clear();
  helpLists.clear();
  teamDatas.clear();
  SetCurrentEnemyID(-1);
}

void WarningTowerManager::AddListener(MessageDispatcher& d) {
  d.On<SC_WarningInfo>(this, &WarningTowerManager::SC_WaringInfoListener);
  d.On<SC_TowerInfo>(this, &WarningTowerManager::SC_TowerInfoListener);
  d.On<proto::SC_WarningRelease>(this, &WarningTowerManager::SC_WarningRelease);
}

// The loop goes on after the first hit because the flag of each held warning has to be cleared. A
// second call straight after therefore returns false.
bool WarningTowerManager::IsFirstWarning() {
  bool first = false;
  for (auto& [id, data] : datas) {
    first = first || data->isFirstWarning;
    data->isFirstWarning = false;
  }
  return first;
}

// Walks the places rather than datas, so the order of the rows follows Hold and Release; freed
// places are skipped.
List<Ptr<WarningTowerData>> WarningTowerManager::dataList() const {
  List<Ptr<WarningTowerData>> list;
  for (const auto& place : places_) {
    if (const auto data = place ? datas.Get(*place) : Ptr<WarningTowerData>()) list.push_back(data);
  }
  return list;
}

// Freed places are reused last in, first out. With ids 7, 8 and 9 held, releasing 7 and then 8
// frees places 0 and 1; a new id 10 takes place 1, so dataList gives 10, 9, and a further id 11
// takes place 0, giving 11, 10, 9.
void WarningTowerManager::Hold(int64_t id, Ptr<WarningTowerData> data) {
  if (!datas.Find(id)) {
    if (freedPlaces_.empty()) {
      places_.push_back(id);
    } else {
      places_[freedPlaces_.back()] = id;
      freedPlaces_.pop_back();
    }
  }
  // Must follow the search above: once the id is in datas, it would count as held and get no
  // place.
  datas.Set(id, std::move(data));
}

void WarningTowerManager::Release(int64_t id) {
  datas.erase(id);
  for (size_t at = 0; at < places_.size(); ++at) {
    // An emptied place compares unequal to any id, so a place that is already free is not put into
    // freedPlaces_ twice.
    if (places_[at] != id) continue;
    places_[at].reset();
    freedPlaces_.push_back(at);
  }
}

Ptr<WarningTowerData> WarningTowerManager::GetDataByID(int64_t id) const { return datas.Get(id); }

void WarningTowerManager::SetCurrentEnemyID(int64_t id) {
  _currentEnemyID = id;
  // Rebuilt at once, so a caller can read teamDatas right after selecting. An id that is not held,
  // such as -1, leaves it empty.
  AnalysisTeamDatas();
}

void WarningTowerManager::AnalysisTeamDatas() {
  teamDatas.clear();
  const auto data = GetDataByID(_currentEnemyID);
  if (!data || !data->warningInfo) return;
  const auto& info = *data->warningInfo;
  // The warning gives a number of heroes but no groups: a HeroNum of 3 makes three teams of
  // freshly made objects, so that the army view still has one row per hero.
  if (info.GroupInfo.empty() && info.HeroNum > 0) {
    for (int i = 0; i < info.HeroNum; ++i) teamDatas.push_back({0, New<HeroInfoOne>(), New<GroupInfo>()});
    return;
  }
  for (const auto& group : info.GroupInfo) {
    if (group) teamDatas.push_back({group->Uncertain, group->HeroInfoOne, group->GroupInfo});
  }
}

// One positive field in either part is enough to count as filled; a null part counts as empty.
bool WarningTowerManager::IsNullOrEmpty(const Ptr<WarningGroupInfo>& info) {
  if (!info) return true;
  if (const auto& group = info->GroupInfo; group && (group->HeroId > 0 || group->SoldId > 0 || group->SoldNum > 0)) {
    return false;
  }
  if (const auto& hero = info->HeroInfoOne; hero && (hero->HeroId > 0 || hero->Level > 0 || hero->Star > 0))
    return false;
  return true;
}

std::string WarningTowerManager::GetString(std::string_view str) {
  return str.empty() ? std::string(DefaultNull) : std::string(str);
}

std::string WarningTowerManager::GetInt(int64_t i) { return i < 1 ? std::string(DefaultNull) : std::to_string(i); }

std::string WarningTowerManager::AskForHelpLabel() { return ToLanguage(kAskForHelp); }
std::string WarningTowerManager::AskedForHelpLabel() { return ToLanguage(kAskedForHelp); }

Task<Ptr<SC_WarnHelp>> WarningTowerManager::AskForHelp(int64_t id) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WarnHelp{.GenerateId = id}).WithAwaiter<SC_WarnHelp>();
  co_return reply.Result;
}

Task<bool> WarningTowerManager::GetHelpList() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WarnHelpInfo{}).WithAwaiter<SC_WarnHelpInfo>();
  if (!reply.IsSuccess()) co_return false;
  // Cleared only after a successful reply, so a failed request leaves the former list in place.
  helpLists.clear();
  for (const auto& entry : reply.Result->Att) helpLists.push_back(entry);
  co_return true;
}

Task<Ptr<SC_WarnHelpInfoMore>> WarningTowerManager::GetHelpInfo(int64_t playerId, int32_t armyId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_WarnHelpInfoMore{.PlayerId = playerId, .ArmyId = armyId})
          .WithAwaiter<SC_WarnHelpInfoMore>();
  co_return reply.Result;
}

Task<bool> WarningTowerManager::Help(int64_t playerId, int32_t armyId, int32_t myArmyId) {
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_WarnHelpApply{.MyArmyId = myArmyId, .TarPlayerId = playerId, .TarArmyId = armyId})
                         .WithAwaiter<SC_OperState>();
  // Result is read only once the reply is known to have succeeded; any State other than 1 counts
  // as a refusal.
  co_return reply.IsSuccess() && reply.Result->State == 1;
}

void WarningTowerManager::SC_WaringInfoListener(const Ptr<SC_WarningInfo>& message) {
  if (!message || !message->WarningInfo) return;
  const auto data = New<WarningTowerData>(message->WarningInfo);
  // A warning that comes in while the window is shown is already in view, so it does not count as
  // new.
  data->isFirstWarning = !TowerWindowShown();
  Log::Info("【add】 【{}】 {}", message->WarningInfo->Id, KindText(*message->WarningInfo));
  Hold(message->WarningInfo->Id, data);
  UpdateWarningWindow();
  UpdateWarningBuild();
  FirstWarning();
}

void WarningTowerManager::SC_TowerInfoListener(const Ptr<SC_TowerInfo>& message) {
  if (!message) return;
  for (const auto& tower : message->TowerInfo) {
    if (!tower || !tower->WarningInfo) continue;
    // An entry whose id is held replaces the data but keeps its place. Held ids that the message
    // does not name stay as they are.
    Hold(tower->WarningInfo->Id, New<WarningTowerData>(*tower));
  }
  UpdateWarningBuild();
  UpdateWarningWindow();
  FirstWarning();
}

void WarningTowerManager::SC_WarningRelease(const Ptr<proto::SC_WarningRelease>& message) {
  if (!message) return;
  const auto held = GetDataByID(message->Id);
  // A release for an id that is not held ends here, so no listener redraws for nothing.
  if (!held) return;
  Log::Info("【Remove】 【{}】 {}", message->Id, held->warningInfo ? KindText(*held->warningInfo) : std::string());
  Release(message->Id);
  UpdateWarningWindow();
  UpdateWarningBuild();
  FirstWarning();
}

void WarningTowerManager::UpdateWarningWindow() { updateData.Raise(); }
void WarningTowerManager::UpdateWarningBuild() { needWarningAction.Raise(); }

// Raised after a release as well, so the event alone does not mean that a new warning came;
// IsFirstWarning tells that.
void WarningTowerManager::FirstWarning() {
  if (!TowerWindowShown()) FirstWarningAction.Raise();
}

// ---- The alert

namespace {
Ref<WarningTowerMsg> registered;
Ref<Node> standIn;
}  // namespace

Ref<WarningTowerMsg> WarningTowerMsg::Instance() {
  if (registered) return registered;
  // Before the interface has its element: one without an effect, so that callers never fail.
  if (!standIn) {
    standIn = Node::Create("WarningTowerMsg");
    // Drops the reference on a reset, so the next call makes a new node.
    OnReset([] { standIn = nullptr; });
  }
  if (const auto element = standIn->Get<WarningTowerMsg>()) return element;
  return standIn->Add<WarningTowerMsg>();
}

void WarningTowerMsg::OnCreate() {
  isStart = false;
  registered = this;
}

void WarningTowerMsg::OnDestroy() {
  // Tested because a later element may have registered itself meanwhile; its registration must
  // survive the end of an older one.
  if (registered.Get() == this) registered = nullptr;
}

void WarningTowerMsg::Show(float seconds, Action onComplete) {
  isStart = true;
  currentTime = 0;
  totalTime = seconds;
  // The completion of an alert that is still running is replaced here without having been called.
  complete = std::move(onComplete);
  if (warningEffect) warningEffect->SetActive(true);
}

void WarningTowerMsg::Hide() {
  isStart = false;
  if (warningEffect) warningEffect->SetActive(false);
}

void WarningTowerMsg::OnUpdate() {
  if (!isStart) return;
  currentTime += Time::Delta();
  // The alert ends on the first frame at or past the total: with 1 second and frames of 0.4, the
  // sums 0.4 and 0.8 go on and 1.2 ends it.
  if (currentTime < totalTime) return;
  currentTime = 0;
  isStart = false;
  if (warningEffect) warningEffect->SetActive(false);
  if (complete) complete();
}

}  // namespace game
