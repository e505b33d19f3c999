#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_GetWellbeingPanel;
struct SC_GetWellbeingReward;
}  // namespace proto

namespace game {

/// The welfare steps: the counter, and which step can be or has been claimed.
class WellbeingManager : public BaseManager {
 public:
  /// The last panel asked for; none when the last request had no answer. Claims edit it.
  Ptr<SC_GetWellbeingPanel> wellData;
  /// After a panel was read or a claim changed it.
  Event<const Ptr<SC_GetWellbeingPanel>&> OnRewardChange;

  Task<Ptr<SC_GetWellbeingPanel>> GetWellbeingPanel();
  /// None without an answer. A granted claim marks the step claimed.
  Task<Ptr<SC_GetWellbeingReward>> GetWellbeingReward(int32_t id);
};

}  // namespace game
