#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_AutoToolInfo;
}

namespace game {

/// Hands the server's automation state to whichever settings view is open. It keeps no copy: each view asks anew.
class AuxiliaryToolManager : public BaseManager {
 public:
  Event<const Ptr<SC_AutoToolInfo>&> OnAutoToolInfoAction;

  void OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
