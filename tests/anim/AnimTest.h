#pragma once

#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace engine {

class AnimTest : public test::EngineTest {
 protected:
  /// In frames of a twentieth of a second, which land on round times.
  void Advance(float seconds) {
    for (long frames = std::lround(seconds * 20); frames > 0; --frames) Step(0.05f);
  }
};

}  // namespace engine
