#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

// Sizes are in bytes.
struct FlowWathResult {
  int64_t TotalSend = 0;
  int64_t TotalRecv = 0;
  int SendPerSec = 0;
  int RecvPerSec = 0;
  int16_t MostFrequentMsgId = -1;
  int MostFrequentMsgCount = 0;

  // Also logs a warning while one message is being sent suspiciously often.
  std::string ToString() const;
};

// The developer console's traffic meter. Until Init, reporting to it does nothing.
class NetworkFlowWatcher : public Object {
 public:
  static constexpr float Frequency = 0.5f;

  static void Init();
  static Ref<NetworkFlowWatcher> Instance();
  static void OnTurnSend(int16_t msgId, int size);
  static void OnTurnRecv(int16_t msgId, int size);

  FlowWathResult CurFlowWatchResult;

 private:
  void FlowWatchUpdate();

  int turnSend_ = 0;
  int turnRecv_ = 0;
  OrderedMap<int16_t, int> sendCounter_;
};

}  // namespace game
