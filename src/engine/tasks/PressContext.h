#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

/// The press whose handlers are running: which control took it, and which of its presses it is. A flow started
/// meanwhile carries it into each of its resumptions, so that what the press sets going, now or after a wait, is
/// still that press's.
struct PressContext {
  Ref<Object> control;
  uint64_t press = 0;
  /// Set by no press but by a window that reads again what it shows: its name. What such a flow sends, now or after a
  /// wait, is that re-read's, which asks for data only.
  std::shared_ptr<const std::string> readingAgain;

  /// The one at work, or an empty one outside every press.
  static const PressContext& Now();
};

/// Puts a press to work for as long as it stands, and then the one before it again.
class PressScope {
 public:
  explicit PressScope(PressContext context);
  ~PressScope();
  PressScope(const PressScope&) = delete;
  PressScope& operator=(const PressScope&) = delete;

 private:
  PressContext saved_;
};

}  // namespace engine
