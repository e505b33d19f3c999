/*
 * Keeps one entry per row of the honor table and attaches the server's latest record to it. The
 * entries are made once, in the constructor, and from then on messages only replace the record
 * inside an entry. The three listeners do that and then raise OnHonorChange, upon which a view
 * asks again through the query methods. The queries read the entries afresh on every call, so
 * there is no cached claim state to keep in step.
 */
#include "events/honors/AchievementManager.h"

#include "config/player/Quests.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/player/Quests.h"

namespace game {

REGISTER_MANAGER(AchievementManager);

namespace {
constexpr int32_t kClaimable = 1;
}

HonorData::HonorData(Maybe<const HonorDefine> define) : honorDefine(define), honorOne(New<SC_HonorOne>()) {}

AchievementManager::AchievementManager() { LoadConfig(); }

void AchievementManager::LoadConfig() {
  for (const auto row : TableLoader::Config().Honor()) _honorDataDic.Set(row->Id, New<HonorData>(row));
}

void AchievementManager::AddListener(MessageDispatcher& d) {
  d.On<SC_HonorList>(this, &AchievementManager::OnHonorListGet);
  d.On<SC_HonorOne>(this, &AchievementManager::OnHonorOneGet);
  d.On<SC_GangHonorList>(this, &AchievementManager::OnGangHonorList);
}

// Replaces the record and keeps the entry, so a view holding the HonorData sees the new values
// through the pointer it already has. A null record or an id without a table row is dropped.
void AchievementManager::AddToDic(const Ptr<SC_HonorOne>& honorOne) {
  if (!honorOne) return;
  if (const auto honor = _honorDataDic.Find(honorOne->HonrId)) (*honor)->honorOne = honorOne;
}

void AchievementManager::OnHonorListGet(const Ptr<SC_HonorList>& datas) {
  for (const auto& honor : datas->All) AddToDic(honor);
  // Raised once after the whole list is in, so listeners redraw once and never see half of it.
  OnHonorChange.Raise();
}

void AchievementManager::OnHonorOneGet(const Ptr<SC_HonorOne>& data) {
  AddToDic(data);
  OnHonorChange.Raise();
}

void AchievementManager::OnGangHonorList(const Ptr<SC_GangHonorList>& datas) {
  for (const auto& honor : datas->All) AddToDic(honor);
  OnHonorChange.Raise();
}

Maybe<HonorData> AchievementManager::GetHonorByID(int32_t id) {
  const auto found = _honorDataDic.Find(id);
  return found ? found->Get() : nullptr;
}

List<Ptr<HonorData>> AchievementManager::GetHonors(int32_t type) const {
  List<Ptr<HonorData>> honors;
  for (const auto& [id, honor] : _honorDataDic) {
    if (honor->honorDefine && honor->honorDefine->Type == type) honors.push_back(honor);
  }
  return honors;
}

bool AchievementManager::IsHonorCanRecieved(const HonorData& data) {
  return data.honorOne && std::ranges::any_of(data.honorOne->Awards,
                                              [](const auto& award) { return award && award->State == kClaimable; });
}

// Looked over in place, with no list made: the HUD's dots ask this whenever an honour changes.
bool AchievementManager::GetHonorsRecievable(int32_t type) const {
  return std::ranges::any_of(_honorDataDic, [&](const auto& entry) {
    const auto& [id, honor] = entry;
    return honor->honorDefine && honor->honorDefine->Type == type && IsHonorCanRecieved(*honor);
  });
}

// Asks the three tab types; kGangDaily is not among them.
bool AchievementManager::GetAllHonorsRecievable() const {
  return GetHonorsRecievable(1) || GetHonorsRecievable(2) || GetHonorsRecievable(3);
}

// Stricter than IsHonorCanRecieved, as the progress must also have reached the target. With
// CurrVal 50 and claimable stages at 10, 50 and 100, this adds 2.
int AchievementManager::Count(int32_t type) const {
  int count = 0;
  for (const auto& honor : GetHonors(type)) {
    if (!honor->honorOne) continue;
    for (const auto& award : honor->honorOne->Awards) {
      if (award && honor->honorOne->CurrVal >= award->TarVal && award->State == kClaimable) ++count;
    }
  }
  return count;
}

int AchievementManager::GetRedPointType() const {
  for (const HonorType type : {HonorType::None, HonorType::Army, HonorType::Develop, HonorType::Assistant}) {
    if (Count(static_cast<int32_t>(type)) >= 1) return static_cast<int>(type);
  }
  return 1;
}

// The index counts within GetHonors(type), the same order the list view binds, so it serves
// directly as a row. 0 means either the first row or nothing to claim.
int AchievementManager::GetRedpointIndexByType(int32_t type) const {
  const auto honors = GetHonors(type);
  for (size_t i = 0; i < honors.size(); ++i) {
    if (IsHonorCanRecieved(*honors[i])) return static_cast<int>(i);
  }
  return 0;
}

// The stage is named by its target value, not by its index. No record changes here; the new state
// arrives with a later message.
Task<bool> AchievementManager::HonorAward(int32_t id, int32_t value) {
  return SendOperation(CS_HonorAward{.HonrId = id, .TarVal = value});
}

Task<bool> AchievementManager::GetGangHonor() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GangHonorList{}).WithAwaiter<SC_GangHonorList>();
  if (!reply.IsSuccess()) co_return false;
  // Merges without raising OnHonorChange; the caller learns of the new records from the result.
  for (const auto& honor : reply.Result->All) AddToDic(honor);
  co_return true;
}

}  // namespace game
