/*
 * Keeps the wish pool's state and sends its requests, and stores a local history of draws. Pushed
 * messages replace the held state and raise an event, while requests hand their result to the
 * caller. The history is read from the preferences once, changed in memory and written back after
 * each addition, so both adding methods load it before they touch it.
 */
#include "heroes/recruit/WishManager.h"

#include <nlohmann/json.hpp>

#include "common/time/DateTimeUtils.h"
#include "config/events/WishPool.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Preferences.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/events/WishPool.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

REGISTER_MANAGER(WishManager);

namespace {

constexpr TextId kRecordLine{14377};

int64_t ServerMilliseconds() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

}  // namespace

std::string WishRecord::GetDesc() const {
  const auto item = ToItemDefine(itemId);
  // An item without a row is shown by its bare id.
  const std::string name = item ? ColorUtils::withColor(ToLanguage(item->NameId), item->Grade) : std::to_string(itemId);
  return FormatText(kRecordLine, DateTimeUtils::ToMilliDateTimeStrFormat(time, "yyyy/MM/dd HH:mm"), name, itemNum);
}

void WishRecords::AddToWishRecords(int itemId, int itemNum, int luck) {
  // The oldest entry is at the front. Dropping one before adding one keeps a full list at 30.
  if (static_cast<int>(records.size()) >= kMaxRecords) records.erase(records.begin());
  records.push_back({.time = ServerMilliseconds(), .itemId = itemId, .itemNum = itemNum, .luck = luck});
}

void WishManager::AddListener(MessageDispatcher& d) {
  d.On<SC_WishPoolInfo>(this, &WishManager::OnWishPanel);
  d.On<SC_WishPoolShop>(this, &WishManager::OnWishShop);
}

void WishManager::OnWishPanel(const Ptr<SC_WishPoolInfo>& data) {
  wishData = data;
  OnWishPanelChange.Raise();
}

void WishManager::OnWishShop(const Ptr<SC_WishPoolShop>& data) {
  wishShop = data;
  OnWishShopChange.Raise();
}

Task<Ptr<SC_WishPoolInfo>> WishManager::GetWishPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WishPoolInfo{}).WithAwaiter<SC_WishPoolInfo>();
  // A failed request clears the held state, which also turns the badge off. This method raises no
  // event itself; the caller gets the result.
  wishData = reply.IsSuccess() ? reply.Result : nullptr;
  co_return wishData;
}

// A roll's result is sent for nothing else: one that comes after the wait gave up is this roll's, shown then.
Task<Ptr<SC_WishPoolRoll>> WishManager::WishPoolRoll(int ten) {
  // Turns every failure into null. A caller that must tell failures apart uses WishPoolRollAnswer.
  const auto reply = co_await WishPoolRollAnswer(ten);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<MessageAwaitRequest<SC_WishPoolRoll>> WishManager::WishPoolRollAnswer(int ten) {
  co_return co_await ServerConnector::SendToGameSvr(CS_WishPoolRoll{.Ten = ten})
      .WithAwaiter<SC_WishPoolRoll>(true, {}, AnyOfItsId());
}

Task<bool> WishManager::GetWishTimesAwawrd(int id) { return NormalRequest(CS_WishPoolGetTotal{.Id = id}); }

Task<Ptr<SC_WishPoolShop>> WishManager::WishPoolShop() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_WishPoolShop{}).WithAwaiter<SC_WishPoolShop>();
  // Returned only: wishShop is set by the pushed message in OnWishShop, not here.
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<bool> WishManager::BuyItem(int Id, int itemNum) { return NormalRequest(CS_WishPoolBuy{.Id = Id, .Num = itemNum}); }

Task<bool> WishManager::NormalRequest(MessageView message) { return SendOperation(message); }

Maybe<const WishPoolItemDefine> WishManager::GetWishPoolItemDefine(int luck) const {
  Maybe<const WishPoolItemDefine> best;
  for (const auto row : TableLoader::Config().WishPoolItem()) {
    // With thresholds 0, 100 and 300, a luck of 250 gives the tier of 100, and exactly 300 gives
    // the last. The table's order does not matter, and of equal thresholds the first row stays.
    // Below the lowest one the result is none.
    if (row->Luck <= luck && (!best || row->Luck > best->Luck)) best = row;
  }
  if (!best) Log::Warning("define is null!  luck;{}", wishData ? wishData->Luck : 0);
  return best;
}

bool WishManager::WishPoolBadge() const {
  if (!wishData) return false;
  // FreeTime is a moment in milliseconds; once it is reached the badge shows whatever the awards
  // say.
  if (ServerMilliseconds() >= wishData->FreeTime) return true;
  return std::ranges::any_of(wishData->Total, [](const auto& total) { return total->State == 1; });
}

std::string WishManager::WishRecordsKey() const {
  // Each server keeps a history of its own.
  return ProtobufLocalDoc::DocID() + LoginManager::ChosenServerIndex() + std::string(WISH_RECORDS);
}

void WishManager::SetRecords(const List<Ptr<WishPoolRollItem>>& items) {
  if (items.empty()) return;
  // Loading first matters: saving without it would replace the stored history with just the new
  // draws.
  GetRecords();
  for (const auto& item : items) records->AddToWishRecords(item->Item, item->Num, item->Luck);
  // Written once for the whole batch.
  SaveRecords();
}

void WishManager::SetRecordsOne(const WishPoolRollItem& item) {
  GetRecords();
  records->AddToWishRecords(item.Item, item.Num, item.Luck);
  SaveRecords();
}

void WishManager::GetRecords() {
  if (records) return;
  // Created before anything is read, so a missing or unreadable text still leaves a usable empty
  // list and is not read again.
  records.emplace();
  const std::string text = Preferences::GetString(WishRecordsKey());
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  try {
    for (const auto& entry : nlohmann::json::parse(text).at("records")) {
      records->records.push_back({.time = entry.at("time").get<int64_t>(),
                                  .itemId = entry.at("itemId").get<int>(),
                                  .itemNum = entry.at("itemNum").get<int>(),
                                  .luck = entry.at("luck").get<int>()});
    }
  } catch (const nlohmann::json::exception& error) {
    // What cannot be read is an empty history, which the next draw replaces.
    Log::Warning("the wish history under {} cannot be read: {}", WishRecordsKey(), error.what());
    // Entries read before the error are dropped too: if the third of five is broken, the first two
    // do not stay.
    records->records.clear();
  }
}

void WishManager::SaveRecords() {
  // An empty history is not written, so a stored text that could not be read stays until a draw is
  // added.
  if (!records || records->records.empty()) return;
  auto list = nlohmann::ordered_json::array();
  for (const auto& record : records->records) {
    // The field names must match those that GetRecords asks for, since a missing one discards the
    // whole history.
    list.push_back(nlohmann::ordered_json{
        {"time", record.time}, {"itemId", record.itemId}, {"itemNum", record.itemNum}, {"luck", record.luck}});
  }
  Preferences::SetString(WishRecordsKey(), nlohmann::ordered_json{{"records", list}}.dump());
}

}  // namespace game
