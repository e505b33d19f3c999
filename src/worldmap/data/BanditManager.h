#pragma once

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_BanditPanel;
}

namespace game {

/// The bandit hunt's board: its tasks as the server counts them, and the claim of a finished task's rewards. It keeps
/// no board of its own; the page that shows it subscribes to the pushes.
class BanditManager : public BaseManager {
 public:
  /// The page's subscription to the board the server pushes after progress or a claim.
  Callback<void(const Ptr<SC_BanditPanel>&)> push_callback;

  void RefreshViewUI(const Ptr<SC_BanditPanel>& data);
  /// The board, or none when no answer came.
  Task<Ptr<SC_BanditPanel>> Send_GetBanditPanel();
  /// Claims a task's rewards and shows each as an item tip, even while those tips are held back.
  Task<> Send_GetRewardItem(int32_t idx);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
