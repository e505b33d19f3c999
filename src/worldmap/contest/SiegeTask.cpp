/*
 * Shows the reward for one kind of city and claims it, with a manager between page and server.
 * WaitForShow makes the page the manager's single receiver and then asks for the record. Query and
 * claim are both answered with SC_CityAwardAct, which the dispatcher hands to Push_ActivityInfo
 * and from there to RefreshUI. The page takes nothing from the requests themselves, so the
 * receiver has to be set before the first one is sent.
 */
#include "worldmap/contest/SiegeTask.h"

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/lists/EasyGrid.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/WorldMapControl.h"

namespace game {

REGISTER_MANAGER(SiegeTaskManager);
RECORD(SiegeTask::UI, FIELDS(time, titleDescribe, rewards, buttonEffect, buttonText));
COMPONENT(SiegeTask, Component, FIELDS(ui), ACTIONS(OnClick_GetReward, OnClick_GotoCity));

namespace {

constexpr int kCounty = 11003, kSmallCity = 11004;
// A state that is neither of these keeps the claim wording, with the button in the same status as
// after a claim.
constexpr int32_t kClaimable = 1, kClaimed = 2;
constexpr TextId kCountyTitle{13539}, kSmallCityTitle{13538}, kClaimedText{10902}, kClaimText{11135};
constexpr std::string_view kPeriod = "MM/dd HH:mm";

}  // namespace

// ---- The manager

void SiegeTaskManager::AddListener(MessageDispatcher& d) {
  d.On<SC_CityAwardAct>(this, &SiegeTaskManager::Push_ActivityInfo);
}

void SiegeTaskManager::Push_ActivityInfo(const Ptr<SC_CityAwardAct>& record) {
  // With no receiver set, the record is dropped; the next page asks for its own.
  if (push_callback) push_callback(record);
}

// Both are answered with the activity's record, which reaches the page through its push.
Task<> SiegeTaskManager::Send_GetActivityInfo(int32_t cityType) {
  co_await SendWithAwaiter<SC_CityAwardAct>(kNoOwner, CS_CityAwardAct{.CityType = cityType});
}

Task<> SiegeTaskManager::Send_GetReward(int32_t cityType) {
  co_await SendWithAwaiter<SC_CityAwardAct>(kNoOwner, CS_CityAwardActGet{.CityType = cityType});
}

// ---- The page

Ref<SiegeTaskManager> SiegeTask::Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->SiegeTaskManager : Ref<SiegeTaskManager>();
}

// The parameter has to hold a std::string: "11003" gives 11003, while another type or text that is
// not a number gives 0.
void SiegeTask::OnAddPage(int /*pageCode*/, const std::any& param) {
  const auto* text = std::any_cast<std::string>(&param);
  sceneType = text ? TryParseInt(*text).value_or(0) : 0;
}

Task<bool> SiegeTask::WaitForShow() {
  if (const Ref<SiegeTaskManager> manager = Manager()) {
    // Held weakly: a record that arrives after this page has gone finds no receiver.
    manager->push_callback = {this, &SiegeTask::RefreshUI};
    // Not awaited, so the page can show at once and fill in when the record arrives.
    manager->Send_GetActivityInfo(sceneType);
  }
  co_return true;
}

bool SiegeTask::AllowExit() { return true; }

void SiegeTask::RefreshUI(const Ptr<SC_CityAwardAct>& record) {
  if (!record) return;
  // The title follows the record's own city type, not sceneType; a record of a third type leaves
  // the title as it was.
  if (ui.titleDescribe && record->CityType == kCounty) ui.titleDescribe->SetText(ToLanguage(kCountyTitle));
  if (ui.titleDescribe && record->CityType == kSmallCity) ui.titleDescribe->SetText(ToLanguage(kSmallCityTitle));
  List<IntPair> rewards;
  for (const Ptr<Xiaohao>& item : record->Items) {
    if (item) rewards.push_back({item->ItemId, item->ItemNum});
  }
  if (ui.rewards) ui.rewards->UpdateList(rewards);
  if (ui.time) {
    // The format leaves out the year, as in "03/05 08:00 ~ 03/12 22:00".
    ui.time->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(record->StartTime, kPeriod) + " ~ " +
                     DateTimeUtils::ToMilliDateTimeStrFormat(record->EndTime, kPeriod));
  }
  const bool claimable = record->State == kClaimable;
  if (ui.buttonEffect) ui.buttonEffect->SetStatus(!claimable, !claimable);
  if (ui.buttonText) ui.buttonText->SetText(ToLanguage(record->State == kClaimed ? kClaimedText : kClaimText));
}

void SiegeTask::OnClick_GetReward() { GetReward(); }

void SiegeTask::GetReward() {
  // Changes nothing on the page itself: the button and its text move on when the answering record
  // reaches RefreshUI.
  if (const Ref<SiegeTaskManager> manager = Manager()) manager->Send_GetReward(sceneType);
}

Task<> SiegeTask::OnClick_GotoCity() {
  // Copied before the wait, because entering the map may end this page and its members must not be
  // read afterwards.
  const int32_t type = sceneType;
  co_await WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
  // Sent only after the map has been entered.
  WorldMapControl::Instance().SendSearchCity(CS_Seach_City{.SceneType = type});
}

}  // namespace game
