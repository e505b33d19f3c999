/*
 * Links the court's server messages to the windows. Each incoming message has a handler that
 * raises an event, rebuilds the seat tables or opens a pop-up. Requests go the other way as
 * coroutines that send and wait for a reply of a given type, where a failed wait becomes null or
 * false. Only the last court message and its two indexes are kept, replaced together when a new
 * one comes.
 */
#include "court/office/OfficialManager.h"

#include "config/court/Offices.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/CourtPopups.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/court/Offices.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"

namespace game {

REGISTER_MANAGER(OfficialManager);

namespace {

constexpr int32_t kDynamicRank = 4;
constexpr int32_t kSucceeded = 1;

}  // namespace

void OfficialManager::AddListener(MessageDispatcher& d) {
  d.On<SC_RefreshTarget>(this, &OfficialManager::OnOfficialCon);
  d.On<SC_GuanZhiPanel>(this, &OfficialManager::OnOfficialPanel);
  d.On<SC_HuangGong>(this, &OfficialManager::OnHuangGonaMes);
  d.On<SC_ShowGivePanel>(this, &OfficialManager::OnGivePanel);
  d.On<SC_NoticeHuangGong>(this, &OfficialManager::OnNoticeHuangGong);
}

Task<Ptr<SC_GuanZhiPanel>> OfficialManager::GetOfficalPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GuanZhiPanel{}).WithAwaiter<SC_GuanZhiPanel>(true);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<bool> OfficialManager::UpOfficial() { return Operation(CS_UpGuanZhi{}); }

Task<bool> OfficialManager::GetOfficialSalary() { return Operation(CS_GuanZhiSalary{}); }

// The first SC_OperState after the send answers it; the server names no request in it that is worth comparing.
Task<bool> OfficialManager::Operation(MessageView request) {
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_OperState>(true);
  // The result is read only after the wait succeeded; any state other than 1 counts as a refusal.
  co_return reply.IsSuccess() && reply.Result->State == kSucceeded;
}

bool OfficialManager::IsDynamicOfficial(int32_t guanzhiId) {
  const auto row = ToGuanZhiDefine(guanzhiId);
  // An id without a row counts as not dynamic.
  return row && row->Type == kDynamicRank;
}

void OfficialManager::OnOfficialCon(const Ptr<SC_RefreshTarget>& message) {
  if (message->TargetInfo.empty()) return;
  List<Ptr<GuanZhiTargetInfo>> targets;
  for (const auto& target : message->TargetInfo) targets.push_back(target);
  OnOfficalConChange.Raise(targets);
}

void OfficialManager::OnOfficialPanel(const Ptr<SC_GuanZhiPanel>& message) { OnOfficalPanelChange.Raise(message); }

void OfficialManager::OnHuangGonaMes(const Ptr<SC_HuangGong>& message) {
  huanggongMes = message;
  // Both indexes start empty, so seats and holders absent from the new message do not linger.
  officialRolesDataDic.clear();
  officialRolesDataPlayerDic.clear();
  for (const auto& seat : message->Role) {
    if (!seat) continue;
    // An office named twice keeps its first seat: the court shows one holder per office.
    officialRolesDataDic.try_emplace(seat->Guan, seat);
    // Here a later seat overwrites the earlier one. If player 7 holds office 3 and then office 4,
    // the office index has both seats, while the player index leads 7 to office 4. Vacant seats,
    // with player 0, stay out.
    if (seat->PlayerId != 0) officialRolesDataPlayerDic[seat->PlayerId] = seat;
  }
  // Raised last, so listeners already find the new message and both indexes in place.
  OnHuangGongMesAction.Raise(message);
}

void OfficialManager::OnGivePanel(const Ptr<SC_ShowGivePanel>& message) {
  // The callback captures the message pointer itself, so it does not depend on this handler's
  // reference. The false selects the wording for an action done to the player.
  UIManager::Instance().OpenWindow<ShowGiveWindow>(
      [message](const Ref<ShowGiveWindow>& window) { window->Show(*message, false); }, kPopUp);
}

// The edict is for players past the tutorial; one that comes earlier is dropped, not kept for later.
void OfficialManager::OnNoticeHuangGong(const Ptr<SC_NoticeHuangGong>&) {
  const auto document = GameDocument::Instance();
  // A document or guide manager that is not there yet is treated like an unfinished tutorial.
  if (!document || !document->GuideManager || !document->GuideManager->IsGuideEnd()) return;
  UIManager::Instance().OpenWindow<ShengZhiWindow>([](const Ref<ShengZhiWindow>& window) { window->ShowShengzhi(); },
                                                   kPopUp);
}

}  // namespace game
