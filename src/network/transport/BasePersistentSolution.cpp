/*
 * Runs one connect attempt at a time over a subclass's socket. Connect ends any earlier attempt,
 * arms a timeout and calls _Connect; success, failure, timeout, a newer Connect or DisConnect then
 * settles the promise, whichever comes first. All of them go through TakeAttempt, which stops the
 * timer and empties the promise member.
 */
#include "network/transport/BasePersistentSolution.h"

#include "common/time/Timer.h"
#include "network/transport/NetworkErrors.h"
#include "network/transport/NetworkLogger.h"

namespace game {

Task<> BasePersistentSolution::Connect(const std::string& address, int port) {
  Reject(std::make_exception_ptr(OperationOverride("")));
  if (IsConnected()) {
    const std::string previous = fmt::format("previous connection(ip:{} port:{})", CurServerAddress, CurPort);
    if (address == CurServerAddress && port == CurPort) {
      NetworkLogger::Log(Tag, previous + " is ready, reuse it!");
      return {};
    }
    NetworkLogger::Log(Tag, "will disconnect from " + previous);
    DisConnect();
  }

  connectPromise_ = TaskSource<>(this);
  // Taken before _Connect runs: a failure there rejects at once and empties connectPromise_, yet
  // the caller still needs the task.
  const Task<> attempt = connectPromise_.GetTask();
  const std::string line = fmt::format("Connect.... ip:{} port:{}", address, port);
  NetworkLogger::Log(Tag, line);
  timeout_ = Timer::DelayAction(ConnectTimeOut,
                                {this, [this, line] { Reject(std::make_exception_ptr(Timeout(line + " Timeout!"))); }});
  try {
    _Connect(address, port);
  } catch (const Error&) {
    Reject(std::current_exception());
  }
  return attempt;
}

void BasePersistentSolution::DisConnect() {
  NetworkLogger::Log(Tag, "DisConnect");
  // The socket goes first: whoever awaits the attempt may connect again as soon as it fails.
  _DisConnect();
  Reject(std::make_exception_ptr(OperationOverride("")));
}

void BasePersistentSolution::OnCreateConnectionSuccess() {
  NetworkLogger::Log(Tag, "Create connection success");
  TakeAttempt().Resolve();
}

void BasePersistentSolution::OnCreateConnectionFailed(std::exception_ptr error) {
  NetworkLogger::Log(Tag, "Create connection failed");
  Reject(std::move(error));
}

TaskSource<> BasePersistentSolution::TakeAttempt() {
  // Both members are cleared before the promise is settled, so code resumed by the outcome can
  // call Connect again without its new attempt being touched.
  TryKill(std::exchange(timeout_, nullptr));
  return std::exchange(connectPromise_, {});
}

void BasePersistentSolution::Reject(std::exception_ptr error) { TakeAttempt().Reject(std::move(error)); }

}  // namespace game
