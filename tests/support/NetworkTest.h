#pragma once

#include "engine/io/Clock.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "support/EngineTest.h"

namespace test {

struct NetworkSettings : game::IGameNetworkSetting {
  int GetContinueTryCount() const override { return tries; }
  float GetContinueTryInterval() const override { return 2; }
  int GetEstimateDurationInSec() const override { return 60; }
  int GetMaxStartReconnectCount() const override { return 3; }
  float GetMsgTimeout() const override { return 5; }
  float GetPingInternal() const override { return 10; }

  int tries = 3;
};

/// The network layer without the rest of the client, with the wall clock following the frames while nothing is pending.
class NetworkTest : public EngineTest {
 public:
  static constexpr int64_t kStartTime = 1'700'000'000'000;

  NetworkTest() {
    engine::Clock::MakeVirtual(kStartTime);
    game::GameNetworkSetting::SetSetting(&settings, engine::kNoOwner);
  }
  ~NetworkTest() override { engine::Clock::MakeReal(); }

  NetworkSettings settings;

 protected:
  void Step(float seconds) override {
    FollowTheClock(seconds);
    EngineTest::Step(seconds);
  }
};

}  // namespace test
