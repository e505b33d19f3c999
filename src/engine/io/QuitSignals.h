#pragma once

namespace engine {

/// While one exists, SIGINT and SIGTERM only ask for an orderly end. The same signal a second time ends the process
/// at once, in case it hangs.
class QuitSignals {
 public:
  QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals();

  bool Received() const;
};

}  // namespace engine
