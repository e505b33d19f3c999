/*
 * Turns SIGINT and SIGTERM into one process-wide flag to poll, and restores the default handling
 * at destruction.
 */
#include "engine/io/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<bool> received;

void Handle(void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals() {
  // Cleared before the handler goes in, so that a signal arriving right after is kept.
  received = false;
  Handle([](int) { received = true; });
}

QuitSignals::~QuitSignals() { Handle(SIG_DFL); }

bool QuitSignals::Received() const { return received; }

}  // namespace engine
