#include "ui/reddot/RedPointItem.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "network/GameDocument.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

Ref<RedPointManager> Store() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->RedPointManager : Ref<RedPointManager>();
}

}  // namespace

COMPONENT(RedPointItem, Component, FIELDS(redObj), OPTIONAL(redType, clickDisapear, UpdateEverySecond),
          ACTIONS(Click, Toggle, GetServerDataOnEnable));

void RedPointItem::SetRedPointType(int32_t type, bool disappearOnClick) {
  redType = type;
  clickDisapear = disappearOnClick;
  UpdateOrCreate();
}

void RedPointItem::UpdateOrCreate() {
  const Ref<RedPointManager> store = Store();
  if (redType == RedPointTypeUtils::None || !store) return;
  const RedPointData& data = store->GetOrCreatePointData(redType);
  redPointEnable = data.state == 1 && !(clickDisapear && data.clicked);
  redObj->SetActive(redPointEnable);
}

void RedPointItem::Click() {
  if (const Ref<RedPointManager> store = Store()) store->SetPointClick(redType, true, clickDisapear);
}

void RedPointItem::Toggle(bool on) {
  if (on) Click();
}

void RedPointItem::OnServerChange(int32_t type) {
  if (type == redType) UpdateOrCreate();
}

void RedPointItem::OnClientChange(int32_t type) {
  if (type == redType) UpdateOrCreate();
}

void RedPointItem::GetServerDataOnEnable() {
  List<int32_t> types;
  if (redType == RedPointTypeUtils::TimeLimitActivity) {
    types = {RedPointTypeUtils::LEIJI_CHONGZHI, RedPointTypeUtils::XIAOFEI_YOULI, RedPointTypeUtils::FUND,
             RedPointTypeUtils::WELLBEING};
  } else {
    GetServerDataOnEnable_HotFix(redType, types);
  }
  if (const Ref<RedPointManager> store = Store()) store->AskFor(types);
}

void RedPointItem::GetServerDataOnEnable_HotFix(int32_t type, List<int32_t>& list) { list.push_back(type); }
void RedPointItem::AddDelegate_HotFix() {}
void RedPointItem::RemoveDelegate_HotFix() {}

void RedPointItem::OnEnable() {
  UpdateOrCreate();
  if (const Ref<RedPointManager> store = Store()) store->OnPointChange.Add(this, &RedPointItem::OnServerChange);
  // TODO(social): ChatManager.OnChatAction redraws 30900; MailManager.OnMailChange redraws 30500
  // TODO(quests): QuestsManager.OnChange (30600-30603, 1001, 30608-30610), OnDailyValueChange (30600, 30603),
  // AchievementManager.OnHonorChange (30607, 30604, 30606, 30605, 30610, 1001, and 1001 again),
  // WeeklyGoalManager.OnDataChanged (2009, 31401-31407)
  // TODO(player): PlayerManager.OnVipInfoRefresh redraws 30700, 31100
  // TODO(guild): GangManager's help (1007), science (1006), house (1003), main data (1005), help count (1007),
  // apply list, active info and guild changes (1004)
  // TODO(shop): MonthCardManager.push_callback redraws 2008
  // TODO(heroes): WishManager.OnWishPanelChange redraws 32000
  AddDelegate_HotFix();
}

void RedPointItem::OnDisable() {
  if (const Ref<RedPointManager> store = Store()) store->OnPointChange.Remove(this, &RedPointItem::OnServerChange);
  RemoveDelegate_HotFix();
}

void RedPointItem::OnUpdate() {
  if (!UpdateEverySecond || redPointEnable) return;
  const auto now = static_cast<float>(Time::Now());
  if (now - currentTime < 1.f) return;
  currentTime = now;
  UpdateOrCreate();
}

}  // namespace game
