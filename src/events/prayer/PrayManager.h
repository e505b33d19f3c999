#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_ParyOne;
struct SC_PrayInfo;
}  // namespace proto

namespace game {

/// The prayers for copper: how many are left of each type and when the free one comes.
class PrayManager : public BaseManager {
 public:
  static constexpr int32_t FreePrayType = 1;

  /// None until the first answer or push.
  Ptr<SC_PrayInfo> prayData;
  Event<const Ptr<SC_PrayInfo>&> OnPrayDataChange;

  /// Stores what came, none on failure.
  Task<Ptr<SC_PrayInfo>> GetPrayInfo();
  /// None on failure. Changes nothing here: the uses left come with the next information.
  Task<Ptr<SC_ParyOne>> PrayOne(int32_t type);
  /// The free prayer can be used now.
  bool RedPointEnable() const;
  void SetData(const SC_ParyOne& reply);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnPrayInfo(const Ptr<SC_PrayInfo>& message);
};

}  // namespace game
