#pragma once

#include "network/transport/IPersistentSolution.h"

namespace game {

class Timer;

// Turns a subclass's socket work into connect attempts that end exactly once.
class BasePersistentSolution : public IPersistentSolution {
 public:
  static constexpr float ConnectTimeOut = 3;

  Task<> Connect(const std::string& address, int port) final;
  void DisConnect() final;

  std::string CurServerAddress;
  int CurPort = 0;

 protected:
  // Sets the current address and port and starts connecting, or throws. The outcome is reported on the main thread
  // through one of the two calls below.
  virtual void _Connect(const std::string& address, int port) = 0;
  virtual void _DisConnect() = 0;

  void OnCreateConnectionSuccess();
  void OnCreateConnectionFailed(std::exception_ptr error);

 private:
  TaskSource<> TakeAttempt();
  void Reject(std::exception_ptr error);

  TaskSource<> connectPromise_;
  Ptr<Timer> timeout_;
};

}  // namespace game
