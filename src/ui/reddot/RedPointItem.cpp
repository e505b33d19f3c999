/*
 * Shows or hides one badge node by the state that the red-dot store computes for its type. While
 * enabled, the component listens to the store's change event and to the feature managers' events;
 * a handler compares types and, on a match, has `UpdateOrCreate` ask the store afresh, since the
 * events carry no badge state. A click goes to the store, whose event then brings the redraw. What
 * `OnEnable` subscribes, `OnDisable` removes, so the two must stay in step.
 */
#include "ui/reddot/RedPointItem.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "events/honors/AchievementManager.h"
#include "events/quests/QuestsManager.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "guild/GangManager.h"
#include "heroes/recruit/WishManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Privileges.h"
#include "shop/recharge/MonthCardManager.h"
#include "social/chat/ChatManager.h"
#include "social/mail/MailManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

// Null while there is no game document, so callers test it at each use.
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
  // With no type or no store, the node keeps whatever visibility it had.
  if (redType == RedPointTypeUtils::None || !store) return;
  const RedPointData& data = store->GetOrCreatePointData(redType);
  // The click counts only when `clickDisapear` is set: state 1 with a click is hidden then, and
  // shown otherwise.
  redPointEnable = data.state == 1 && !(clickDisapear && data.clicked);
  redObj->SetActive(redPointEnable);
}

void RedPointItem::Click() {
  // No redraw here: `SetPointClick` raises the type, and `OnServerChange` redraws while this
  // component is enabled.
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
    // This badge is computed from others, so types under it are asked for instead of its own.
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
  // Drawn at once, because changes raised while this was disabled reached none of its handlers.
  UpdateOrCreate();
  if (const Ref<RedPointManager> store = Store()) store->OnPointChange.Add(this, &RedPointItem::OnServerChange);
  FollowFeatures(true);
  AddDelegate_HotFix();
}

void RedPointItem::OnDisable() {
  if (const Ref<RedPointManager> store = Store()) store->OnPointChange.Remove(this, &RedPointItem::OnServerChange);
  FollowFeatures(false);
  RemoveDelegate_HotFix();
}

void RedPointItem::OnUpdate() {
  // Polling can only turn a badge on: once it shows, going out is left to the events and clicks.
  if (!UpdateEverySecond || redPointEnable) return;
  const auto now = static_cast<float>(Time::Now());
  if (now - currentTime < 1.f) return;
  currentTime = now;
  UpdateOrCreate();
}

// The quests', honors', seven-day goals' and month card's changes redraw the badges that they decide.
void RedPointItem::FollowFeatures(bool follow) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document) return;
  const auto redraw = [this](std::initializer_list<int32_t> types) {
    // The handler outlives this call and an initializer list's array does not, so the types are
    // copied into a list that the handler owns.
    return [this, list = List<int32_t>(types)] {
      for (const int32_t type : list) OnClientChange(type);
    };
  };
  namespace T = RedPointTypeUtils;
  const auto follow_ = [&](auto& event, auto handler) {
    if (follow) {
      event.Add(this, std::move(handler));
    } else {
      // The handlers are lambdas, which can't be named again for removal, so everything this owner
      // added to the event goes.
      event.RemoveAll(this);
    }
  };
  if (const auto quests = document->QuestsManager) {
    follow_(quests->OnChange, redraw({T::QuestMainBtn, T::QuestMain, T::QuestRandom, T::QuestDaily, T::GANG_QUESTS,
                                      T::QuestTeam, T::QuestCity, T::QuestGang}));
    follow_(quests->OnDailyValueChange, redraw({T::QuestMainBtn, T::QuestDaily}));
  }
  if (const auto honors = document->AchievementManager) {
    follow_(honors->OnHonorChange,
            redraw({T::Achieve, T::AchieveArmy, T::AchieveAssistant, T::AchieveDevelop, T::QuestGang, T::GANG_QUESTS}));
  }
  if (const auto goals = document->WeeklyGoalManager) {
    // The seven day types are consecutive, 31401 to 31407, so offsets from the first reach the
    // rest.
    follow_(goals->OnDataChanged, redraw({T::SEVEN_TAR, T::SevenDay_1, T::SevenDay_1 + 1, T::SevenDay_1 + 2,
                                          T::SevenDay_1 + 3, T::SevenDay_1 + 4, T::SevenDay_1 + 5, T::SevenDay_1 + 6}));
  }
  if (const auto cards = document->MonthCardManager) follow_(cards->push_callback, redraw({T::YUE_KA}));
  if (const auto chat = document->ChatManager) follow_(chat->OnChatAction, redraw({T::TalkBtn}));
  if (const auto mail = document->MailManager) follow_(mail->OnMailChange, redraw({T::MailMainBtn}));
  if (const auto gang = document->GangManager) {
    follow_(gang->OnGangHelpInfoChange, redraw({T::GangHelp}));
    // This event passes a number, which the handlers from `redraw` don't take; the value itself is
    // not needed, as the store is asked again.
    follow_(gang->OnGangHelpCountChange, [this](int32_t) { OnClientChange(RedPointTypeUtils::GangHelp); });
    follow_(gang->OnScienceChange, redraw({T::GANG_KEJI}));
    follow_(gang->OnGangHouseChange, redraw({T::GANG_SALRY}));
    follow_(gang->OnGangMainDataChange, redraw({T::GANG_CANUP}));
    // The answer for `GANG_APPLY` rests on the player's guild id and duty as well as on the
    // server's state, so several events redraw it.
    for (Event<>* change : {&gang->OnApplyListChange, &gang->OnGangActiveInfoChange, &gang->OnGangChange}) {
      follow_(*change, redraw({T::GANG_APPLY}));
    }
  }
  if (const auto wish = document->WishManager) follow_(wish->OnWishPanelChange, redraw({T::WishPool}));
  if (const auto player = document->PlayerManager) {
    follow_(player->OnVipInfoRefresh, redraw({T::VipMainBtn, T::ActivityOutBtn}));
  }
}

}  // namespace game
