/*
 * Picks the table rows that this device's store can sell, starts purchases, records what the
 * server reports about them and draws the time-limited offers. The static methods work on the
 * file's run state, while the instance fields are filled by server messages registered in
 * AddListener. InitIAP has to run first, since the offer lists are empty until it has chosen the
 * rows. A purchase leaves through StartPurchase; its result comes back as a server message, which
 * shows the goods and asks for fresh counts, and that answer raises the event on which the window
 * redraws. Time-limited offers take a detour through RmbShopType1ItemController, which combines
 * the rows with a cache kept on the device.
 */
#include "shop/paid/RmbShopManager.h"

#include <cmath>

#include "app/scenes/SceneDirector.h"
#include "common/containers/Sort.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/value/RandomUtils.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/tasks/Waits.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "protocol/app/Session.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "shop/paid/K47IAPHandler.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/PlatformEvents.h"

namespace game {

REGISTER_MANAGER(RmbShopManager);

namespace {

struct RunState {
  bool initCalled = false;
  List<Maybe<const RmbShopDefine>> configs;
  Ptr<IIAPStore> store = SDKManager::DeviceIAPStore();
  Ptr<RmbShopType1ItemController> controller;
};
Resettable<RunState> run;

int64_t NowInSeconds() { return ServerConnector::GameSvrTime().ClientTimeMillisecond() / 1000; }

// Rounds to the nearest second, halves away from zero: 1499 gives 1 and 1500 gives 2. NowInSeconds
// cuts off instead, so 1999 ms there is still second 1.
int32_t MillisecondsToSeconds(int64_t milliseconds) {
  return static_cast<int32_t>(std::llround(static_cast<double>(milliseconds) / 1000.0));
}

}  // namespace

// ---- The store's offers

Task<> RmbShopManager::InitIAP() {
  if (run->initCalled) co_return;
  // Set before the first co_await, so a second call returns at once even while the store is still
  // starting. InitCalled therefore tells that the start was requested, not that the store is
  // ready.
  run->initCalled = true;
  const Ptr<IIAPStore> store = run->store;
  const std::string channel = store->PayChannel();
  List<Maybe<const RmbShopDefine>> configs;
  for (const auto row : TableLoader::Config().RmbShop()) {
    if (row->Channel == channel && row->Region == kRegion) configs.push_back(row);
  }
  SortByDescending(configs, [](const auto& row) { return row->DisplayPriority; });
  // Stored before the store starts, so the offers can be listed while Init is still being awaited.
  run->configs = std::move(configs);
  Log::Info("CurrentPlatformProductConfigs: {0} Channel: {1} Region:{2}", run->configs.size(), channel, kRegion);
  List<ProductRegister> products;
  for (const auto& row : run->configs) products.push_back({.ProductCode = row->Code});
  store->SetIAPHandler(New<K47IAPHandler>());
  const bool ready = co_await store->Init(std::move(products));
  Log::Info("RmbShopManager InitIAP {0}", ready);
}

Ptr<IIAPStore>& RmbShopManager::Store() { return run->store; }

// Goes from the id to the table row and from the row's Code to the store's product. An unknown id
// ends as nullopt, just like a product the store doesn't know, so callers need a single check.
std::optional<ProductInfo> RmbShopManager::GetProductInfoByConfigId(int configId) {
  const Maybe<const RmbShopDefine> row = ToRmbShopDefine(configId);
  return row ? run->store->GetProductInfo(std::string(row->Code)) : std::nullopt;
}

// An offer without product info ends here silently. The age check, when enabled, applies only to
// prices in CNY; any other currency goes straight on to the store.
void RmbShopManager::StartPurchase(int configId) {
  const std::optional<ProductInfo> info = GetProductInfoByConfigId(configId);
  if (!info) return;
  if (AntiAddictController::Enabled()) {
    Log::Info("StartPurchase 防沉迷验证开始 configId:{0}", configId);
    if (info->ISOCode == "CNY") {
      Log::Info("StartPurchase 使用人民币支付，价格为:{0}", info->LocalizedPrice);
      const AntiAddictController::RetCode allowed =
          AntiAddictController::CanPurchaseThisItem(static_cast<float>(info->LocalizedPrice));
      if (allowed != AntiAddictController::RetCode::Success) {
        Log::Info("StartPurchase 防沉迷验证失败");
        // Shows the reason and leaves, so InitPurchase below is not reached.
        return UIUtils::ShowAntiAddictTips(allowed);
      }
      Log::Info("StartPurchase 防沉迷验证成功");
    } else {
      Log::Info("StartPurchase 防沉迷验证取消，不使用人民币支付");
    }
  }
  run->store->InitPurchase(info->ProductCode);
}

bool RmbShopManager::InitCalled() { return run->initCalled; }

const List<Maybe<const RmbShopDefine>>& RmbShopManager::CurrentPlatformProductConfigs() { return run->configs; }

// The filtered copy keeps the DisplayPriority order in which InitIAP sorted the rows.
List<Maybe<const RmbShopDefine>> RmbShopManager::GetConfigsByType(int type) {
  List<Maybe<const RmbShopDefine>> rows;
  for (const auto& row : run->configs) {
    if (row->Type == type) rows.push_back(row);
  }
  return rows;
}

Maybe<const RmbShopDefine> RmbShopManager::GetConfigByProductCode(std::string_view productCode) {
  for (const auto& row : run->configs) {
    if (row->Code == productCode) return row;
  }
  return nullptr;
}

// ---- This log-in's state

void RmbShopManager::AddListener(MessageDispatcher& d) {
  d.On<SC_FirstPayRewardIndex>(this, &RmbShopManager::OnFirstChargeIndex);
  d.On<SC_GetRmbShopInfo>(this, &RmbShopManager::onSC_GetRmbShopInfo);
  // The lambda drops the Task that OnBuyGoodResult returns, so the dispatcher is not held up while
  // that handler waits for a scene switch.
  d.On<SC_BuyGoodsResult>(this, [this](const Ptr<SC_BuyGoodsResult>& message) { OnBuyGoodResult(message); });
  // The last of what a log-in or a reconnect sends: the line is back, and what it kept from being verified is tried.
  d.On<SC_OpenServerTime>(this, [](const Ptr<SC_OpenServerTime>& /*message*/) {
    if (run->store) run->store->VerifyAgain();
  });
}

void RmbShopManager::OnFirstChargeIndex(const Ptr<SC_FirstPayRewardIndex>& message) {
  currentIndex_ = message->RewardIndex;
  OnRewardIdChange.Raise();
}

// Each message replaces the former counts completely. GoodsInfo sets the numbers first and
// BoughtGoods then adds one per entry: an id with BuyNum 2 that is also listed once ends at 3, and
// one listed only in BoughtGoods starts at 0 and ends at 1. In the other order the assignment
// would overwrite the additions.
void RmbShopManager::onSC_GetRmbShopInfo(const Ptr<SC_GetRmbShopInfo>& message) {
  _rmbShopBuyInfo.clear();
  for (const auto& goods : message->GoodsInfo) {
    if (goods) _rmbShopBuyInfo[goods->Id] = goods->BuyNum;
  }
  for (const int32_t id : message->BoughtGoods) ++_rmbShopBuyInfo[id];
  const auto& ends = message->MonthCardsOverTime;
  // The first entry is the low card's end, the second the advanced card's. A missing entry becomes
  // 0, which the month card view reads as long over.
  LowMonthCardEndTimeInSec = ends.empty() ? 0 : MillisecondsToSeconds(ends[0]);
  AdvanceMonthCardEndTimeInSec = ends.size() < 2 ? 0 : MillisecondsToSeconds(ends[1]);
  OnSC_GetRmbShopInfo.Raise();
}

Task<> RmbShopManager::OnBuyGoodResult(Ptr<SC_BuyGoodsResult> message) {
  List<IntPair> goods;
  for (const auto& bought : message->Goods) {
    const Maybe<const RmbShopDefine> row = ToRmbShopDefine(bought->Goods);
    if (!row) {
      Log::Error("OnBuyGoodResult: id {0} not found", bought->Goods);
      co_return;
    }
    // A State other than 0 selects the row's FirstGoods instead of its ordinary Goods.
    const Ptr<List<IntPair>> pairs =
        ParseExcelStringTool::GetIntVec2(bought->State != 0 ? row->FirstGoods : row->Goods, ',', ':');
    if (pairs) goods.insert(goods.end(), pairs->begin(), pairs->end());
  }
  while (SceneDirector::IsSwitching()) co_await NextFrame();
  // The loop above holds the window back until no scene switch is under way.
  UIUtils::ShowItemGotWindow(goods, false);
  // The answer arrives in onSC_GetRmbShopInfo, whose event makes an open shop window redraw with
  // the new counts and month card ends.
  ServerConnector::SendToGameSvr(CS_GetRmbShopInfo{});
}

int32_t RmbShopManager::GetItemBuyNum(int32_t configId) const {
  const auto found = _rmbShopBuyInfo.find(configId);
  return found == _rmbShopBuyInfo.end() ? 0 : found->second;
}

// A LimitNum of 0 means no limit. With a limit of 3, two purchases still allow another and three
// don't. An id without a row is refused.
bool RmbShopManager::ValidateLimitBuyNum(int32_t configId) const {
  const Maybe<const RmbShopDefine> row = ToRmbShopDefine(configId);
  return row && (row->LimitNum == 0 || GetItemBuyNum(configId) < row->LimitNum);
}

bool RmbShopManager::HasTypeTypeCountLimitedItem() const {
  return std::ranges::any_of(GetConfigsByType(TypeCountLimited),
                             [this](const auto& row) { return ValidateLimitBuyNum(row->Id); });
}

// Although const, this can change the device's cache for time-limited offers, because asking for a
// label also drops its old offers and draws new ones. The label is ignored for the other kinds.
List<RmbShopManager::DisplayData> RmbShopManager::GetDisplayDataByType(int type, int curType1Label) const {
  List<DisplayData> list;
  if (type == TypeTimeLimited) {
    for (const auto& item : RmbShopType1ItemController::Instance().GetItemsByLabel(curType1Label, NowInSeconds(),
                                                                                   GetConfigsByType(TypeTimeLimited))) {
      // The row is used without a check: GetItemsByLabel keeps only items whose row exists and
      // draws new ones from rows.
      const Maybe<const RmbShopDefine> row = ToRmbShopDefine(item->ShopItemId);
      list.push_back({row->Prefab, row, item});
    }
    return list;
  }
  for (const auto& row : GetConfigsByType(type)) {
    // Only count-limited offers vanish once used up; a limit on a row of another kind has no
    // effect on this list.
    if (type == TypeCountLimited && row->LimitNum != 0 && !ValidateLimitBuyNum(row->Id)) continue;
    list.push_back({row->Prefab, row, nullptr});
  }
  return list;
}

Task<Ptr<SC_OpenFirstPayPannel>> RmbShopManager::GetFirstPayPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_OpenFirstPayPannel{}).WithAwaiter<SC_OpenFirstPayPannel>();
  co_return reply.Result;
}

Task<Ptr<SC_GetFirstPayReward>> RmbShopManager::GetFirstPayReward() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetFirstPayReward{}).WithAwaiter<SC_GetFirstPayReward>();
  co_return reply.Result;
}

// ---- Time-limited offers

RmbShopType1ItemController& RmbShopType1ItemController::Instance() {
  if (!run->controller) run->controller = New<RmbShopType1ItemController>();
  return *run->controller;
}

void RmbShopType1ItemController::MarkPurchased(int32_t shopItemId) {
  PurchasedShopItems.push_back(shopItemId);
  // Kept on this device, a bought offer would come back in the next run, when this list starts empty.
  const Ptr<RmbShopClientCache> cache = ProtobufLocalDoc::Load<RmbShopClientCache>();
  const auto dropped =
      std::erase_if(cache->Items, [&](const auto& item) { return item && item->ShopItemId == shopItemId; });
  // Written back only if the offer was in the cache.
  if (dropped > 0) ProtobufLocalDoc::Save(*cache);
}

// The distance counts in both directions, so a clock set far back expires an offer too. With a
// stamp of 10000 and a RefreshTimeSec of 3600, the offer holds from 6400 to 13600 inclusive and is
// expired at 6399 and 13601.
bool RmbShopType1ItemController::CheckExpired(const RmbShopClientCacheItem& item, int64_t nowTime,
                                              const RmbShopType1LabelDefine& label) {
  return std::abs(nowTime - item.TimeStampInSec) > label.RefreshTimeSec;
}

bool RmbShopType1ItemController::CheckPurchased(const RmbShopClientCacheItem& item) const {
  return std::ranges::find(PurchasedShopItems, item.ShopItemId) != PurchasedShopItems.end();
}

// Works in four steps: sort out the cache, forget this label's purchases, fill up with random
// draws, save if something changed. An unknown label gives an empty list and leaves the cache
// alone.
List<Ptr<RmbShopClientCacheItem>> RmbShopType1ItemController::GetItemsByLabel(
    int32_t labelId, int64_t timeStampInSec, const List<Maybe<const RmbShopDefine>>& configs) {
  List<Ptr<RmbShopClientCacheItem>> result;
  const Maybe<const RmbShopType1LabelDefine> label = ToRmbShopType1Label(labelId);
  if (!label) return result;
  const Ptr<RmbShopClientCache> cache = ProtobufLocalDoc::Load<RmbShopClientCache>();
  bool changed = false;
  RepeatedField<Ptr<RmbShopClientCacheItem>> kept;
  for (const auto& item : cache->Items) {
    if (!item) continue;
    if (item->LabelId != labelId) {
      // All labels share one cache, so the other labels' items have to be carried over or the save
      // would lose them.
      kept.push_back(item);
      continue;
    }
    const Maybe<const RmbShopDefine> row = ToRmbShopDefine(item->ShopItemId);
    // Purchases are tested here, before the step below removes this label's ids from
    // PurchasedShopItems.
    if (!row || row->Type != RmbShopManager::TypeTimeLimited || CheckExpired(*item, timeStampInSec, *label) ||
        CheckPurchased(*item)) {
      changed = true;
      continue;
    }
    kept.push_back(item);
    result.push_back(item);
  }
  cache->Items = std::move(kept);
  // Only this label's offers were looked at; the others' purchases are still to be recognised.
  std::erase_if(PurchasedShopItems, [&](int32_t id) {
    const Maybe<const RmbShopDefine> row = ToRmbShopDefine(id);
    return row && row->Type1LabelId == labelId;
  });
  // With a RemainCount of 3 and one offer kept, two are drawn. If more are kept than the count
  // asks for, need is negative and none is drawn or removed.
  const int need = label->RemainCount - result.Count();
  if (need > 0) {
    List<Maybe<const RmbShopDefine>> candidates;
    for (const auto& row : configs) {
      // Leaves out the offers already kept, so none appears twice under its label.
      const bool shown = std::ranges::any_of(result, [&](const auto& item) { return item->ShopItemId == row->Id; });
      if (row->Type1LabelId == labelId && !shown) candidates.push_back(row);
    }
    for (const auto& row : RandomUtils::RandomItems(candidates, need)) {
      // Offers drawn in one call share a time stamp and so run out together. The result and the
      // cache hold the same object.
      const auto item = New<RmbShopClientCacheItem>(
          RmbShopClientCacheItem{.LabelId = labelId, .ShopItemId = row->Id, .TimeStampInSec = timeStampInSec});
      result.push_back(item);
      cache->Items.push_back(item);
      changed = true;
    }
  }
  if (changed) ProtobufLocalDoc::Save(*cache);
  return result;
}

}  // namespace game
