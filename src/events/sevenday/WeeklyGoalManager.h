#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_BuySevenDayGift;
struct SC_GetSevenDayInfo;
struct SC_GetSevenDayTargetRw;
}  // namespace proto

namespace game {

/// The seven-day goals of a new role: every day's targets and gift, as the server last sent them, patched by the
/// answers to claims and purchases.
class WeeklyGoalManager : public BaseManager {
 public:
  const Ptr<SC_GetSevenDayInfo>& Data() const { return _data; }
  /// After every change, with the whole state.
  Event<const Ptr<SC_GetSevenDayInfo>&> OnDataChanged;

  /// None when the request failed; the state is stored by then.
  Task<Ptr<SC_GetSevenDayInfo>> GetData();
  /// Counted on this device's clock from the last full state.
  int GetRemainTimeInSec() const;
  void ClearData();
  bool GetRepointEnableByDay(int32_t day) const;

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnScGetSevenDayInfo(const Ptr<SC_GetSevenDayInfo>& message);
  void OnScGetSevenDayTargetRw(const Ptr<SC_GetSevenDayTargetRw>& message);
  void OnScBuySevenDayGift(const Ptr<SC_BuySevenDayGift>& message);

  Ptr<SC_GetSevenDayInfo> _data;
  double _timesampGetInSec = 0;
};

}  // namespace game
