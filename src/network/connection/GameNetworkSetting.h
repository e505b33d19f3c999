#pragma once

#include "common/Prelude.h"

namespace game {

// Times are in seconds.
class IGameNetworkSetting {
 public:
  virtual ~IGameNetworkSetting() = default;

  // Tries in one reconnect sequence, and the pause between two of them.
  virtual int GetContinueTryCount() const = 0;
  virtual float GetContinueTryInterval() const = 0;
  // At most that many sequences may start within that window.
  virtual int GetEstimateDurationInSec() const = 0;
  virtual int GetMaxStartReconnectCount() const = 0;
  virtual float GetMsgTimeout() const = 0;
  // Keep it above the message time-out, or each ping supersedes the last and a dead link is never noticed.
  virtual float GetPingInternal() const = 0;
};

namespace GameNetworkSetting {

// Throws while there is no setting.
const IGameNetworkSetting& Value();
// The setting is used for as long as its owner lives: `SetSetting(this, this)`.
void SetSetting(const IGameNetworkSetting* setting, Owner owner);

}  // namespace GameNetworkSetting
}  // namespace game
