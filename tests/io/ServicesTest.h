/*
 * A fixture base that runs tests on a virtual clock starting at 0, restores the real one
 * afterwards and offers a simulated restart.
 */
#pragma once

#include "engine/io/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"

namespace engine {

class ServicesTest : public test::EngineTest {
 protected:
  ServicesTest() { Clock::MakeVirtual(0); }
  ~ServicesTest() override { Clock::MakeReal(); }

  static void Reboot() { FrameLoop::Shutdown(); }

  const std::string folder = Folders::PersistentData();
};

}  // namespace engine
