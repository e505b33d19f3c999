#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"

namespace proto {
struct SC_CheckGatherInfo;
}

namespace game {

/// Opens the detail of one of the player's gathering marches when the server sends it. It keeps no state.
class GatherDetailManager : public BaseManager {
 public:
  /// The detail over the window on top, which stays as it is.
  void OpenGatherDetail(Ptr<SC_CheckGatherInfo> data);
};

}  // namespace game
