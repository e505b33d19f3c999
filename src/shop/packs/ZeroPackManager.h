#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_ZeroPackPanel;
struct ZeroPackData;
}  // namespace proto
namespace tables {
struct ZeroPackDefine;
}

namespace game {

/// The zero-price packs and the states of their three rewards, as the last panel said.
class ZeroPackManager : public BaseManager {
 public:
  /// In the order of the last panel.
  const List<Ptr<ZeroPackData>>& zeroPackDatas() const { return zeroPackDatas_; }
  /// After every panel: true when it answers the window's own request, which selects the first pack again.
  Event<bool> OnDataReceive;
  bool setToggle = false;

  Task<bool> Send_CS_ZeroPackPanel();
  Task<bool> Send_CS_ZeroPackBuy(int32_t id);
  Task<bool> Send_CS_ZeroPackReward(int32_t id, int32_t pos);
  void OnSC_ZeroPackPanel(const Ptr<SC_ZeroPackPanel>& message);
  static Maybe<const ZeroPackDefine> GetZeroDefine(int32_t id);
  /// The row of the panel's pack at that place; none past the end.
  Maybe<const ZeroPackDefine> GetZeroDefineByIn(int index) const;

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  List<Ptr<ZeroPackData>> zeroPackDatas_;
};

}  // namespace game
