#pragma once

#include <nlohmann/json.hpp>

#include "engine/io/Clock.h"
#include "engine/io/Http.h"
#include "engine/io/Preferences.h"
#include "platform/channels/SDKManager.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/PlatformInterface.h"
#include "sandbox/web/WebServer.h"
#include "support/EngineTest.h"

namespace test {

/// The login manager's part: it answers with the approaches queued, and counts the tips.
class FakeLoginHandler : public engine::Object, public game::IKoreanLoginHandler {
 public:
  engine::Task<game::KoreanLoginApproach> StartKoreanLogin() override {
    ++asked;
    savedWhenAsked.push_back(engine::Preferences::GetString("KoreaLoginApproach"));
    const auto next = approaches.empty() ? game::KoreanLoginApproach::ZorvGuest : approaches.front();
    if (!approaches.empty()) approaches.erase(approaches.begin());
    co_return next;
  }
  void ShowZorvLoginTip(const game::LoginOutput& reply) override { tips.push_back(reply.RetCode()); }
  engine::Task<> TipBindGuest() override {
    ++bindAdvice;
    co_return;
  }

  engine::List<game::KoreanLoginApproach> approaches;
  int asked = 0, bindAdvice = 0;
  engine::List<int> tips;
  // The saved approach at each ask.
  engine::List<std::string> savedWhenAsked;
};

/// The platform layer against the web sandbox over HTTPS, on a virtual clock.
class PlatformTest : public EngineTest {
 public:
  static constexpr std::string_view kClientId = "1001", kSecret = "hush-hush", kSalt = "qwertyuiop";

  PlatformTest() {
    engine::Clock::MakeVirtual(1'767'268'800'000);
    StartWeb();
  }
  ~PlatformTest() override {
    web.reset();
    engine::Clock::MakeReal();
  }

  /// Again, as after a restart of the sandbox: what it keeps is in this test's folder.
  void StartWeb() {
    web.reset();
    web.emplace(
        sandbox::WebServer::Options{.dataFolder = Folder() / "web",
                                    .clients = {{std::string(kClientId), std::string(kSecret), std::string(kSalt)}},
                                    .servers = {{.address = "127.0.0.1:1"}}});
    auto& settings = game::PlatformAPISetting::Current();
    settings.ClientId = kClientId;
    settings.ClientSecret = kSecret;
    settings.Salt = kSalt;
    game::PlatformAPISetting::SetServers(web->AccountUrl(), web->LoginUrl(), web->ServiceUrl(), web->PayUrl());
    engine::Http::SetExtraTrustedCertificate(web->CertificatePem());
  }

  template <class T>
  T Await(const engine::Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  /// Signs a guest in through the platform manager.
  engine::Ptr<game::AccountInfo> SignInAsGuest() {
    if (!guestHandler) guestHandler = engine::New<FakeLoginHandler>();
    game::KoreanChannel::SetKoreanLoginHandler(guestHandler.Get(), guestHandler);
    guestHandler->approaches = {game::KoreanLoginApproach::ZorvGuest};
    EXPECT_TRUE(Await(game::SDKManager::Login()));
    return game::SDKManager::AccountInfo();
  }

  /// The record last received on that path.
  nlohmann::ordered_json LastData(const std::string& path) const {
    const auto received = web->Received(path);
    if (received.empty()) throw std::runtime_error("nothing was sent to " + path);
    return nlohmann::ordered_json::parse(received.back());
  }

  std::optional<sandbox::WebServer> web;
  engine::Ptr<FakeLoginHandler> guestHandler;

 protected:
  // The clock waits for everything pending: the web sandbox's answers and the outside services' work on other
  // threads, however long a busy machine takes over them.
  void Step(float seconds) override {
    FollowTheClock(seconds);
    EngineTest::Step(seconds);
  }
};

}  // namespace test
