#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "network/connection/MessageAwaitRequest.h"
#include "protocol/Fwd.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

/// One entry of the draw history that this device keeps.
struct WishRecord {
  int64_t time = 0;  // server milliseconds
  int itemId = 0;
  int itemNum = 0;
  int luck = 0;

  /// The record window's line: when, which item in its grade's colour, how many.
  std::string GetDesc() const;
};

/// The newest 30 draws, oldest first.
struct WishRecords {
  static constexpr int kMaxRecords = 30;
  List<WishRecord> records;

  void AddToWishRecords(int itemId, int itemNum, int luck);
};

/// The wish pool: the last pool and shop states that the server sent, its five requests, the tier of a luck value and
/// the draw history, which only this device keeps, per account and server.
class WishManager : public BaseManager {
 public:
  static constexpr std::string_view WISH_RECORDS = "WishRecords";

  Event<> OnWishPanelChange;
  Event<> OnWishShopChange;
  /// None until a state came, and after a request for one failed.
  Ptr<SC_WishPoolInfo> wishData;
  Ptr<SC_WishPoolShop> wishShop;
  /// Loaded on first use.
  std::optional<WishRecords> records;

  void OnWishPanel(const Ptr<SC_WishPoolInfo>& data);
  void OnWishShop(const Ptr<SC_WishPoolShop>& data);

  // Requests: none or false on any failure.
  Task<Ptr<SC_WishPoolInfo>> GetWishPanel();
  // Its result, none unless the server rolled.
  Task<Ptr<SC_WishPoolRoll>> WishPoolRoll(int ten);
  // The same, telling a roll whose answer the lost line took (`LineTookIt`).
  Task<MessageAwaitRequest<SC_WishPoolRoll>> WishPoolRollAnswer(int ten);
  Task<bool> GetWishTimesAwawrd(int id);
  Task<Ptr<SC_WishPoolShop>> WishPoolShop();
  Task<bool> BuyItem(int Id, int itemNum);
  static Task<bool> NormalRequest(MessageView message);

  /// The tier with the highest threshold not above `luck`.
  Maybe<const WishPoolItemDefine> GetWishPoolItemDefine(int luck) const;
  /// The badge of the wish pool: a free wish is due, or a times award waits.
  bool WishPoolBadge() const;

  std::string WishRecordsKey() const;
  void SetRecords(const List<Ptr<WishPoolRollItem>>& items);
  void SetRecordsOne(const WishPoolRollItem& item);
  void GetRecords();
  void SaveRecords();

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
