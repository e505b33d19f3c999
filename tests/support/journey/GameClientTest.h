#pragma once

#include <optional>

#include "sandbox/GameServer.h"
#include "sandbox/web/WebServer.h"
#include "support/journey/ClientTest.h"

namespace test {

/// The whole client from its first scene, as the program starts it, against the game sandbox and the web sandbox.
class GameClientTest : public ClientTest {
 protected:
  GameClientTest();
  /// Against the stand-in as a player's own runs it: a request that only reads is not held to the state it found,
  /// which saves the lord twice a read for the tests' sake. What a player waits for, for measuring the client.
  struct AsAPlayerRunsIt {};
  explicit GameClientTest(AsAPlayerRunsIt);
  ~GameClientTest() override;

  /// Loads the first scene; start-up runs from there.
  void Boot();
  /// As after the program ended and was started again: everything in memory goes, what is stored stays.
  void StartAgain();
  /// The settings name the sandbox's usual port; this fixture's web server took a free one.
  void PointAtTheWebServer();
  /// From a first start through the terms, a guest's sign-in, the server list, a new role named `name` and the film
  /// into the city. False, with the shown texts logged, when a step does not come.
  bool PlayIntoTheCity(std::string_view name);
  bool InTheCity() const;
  /// Closes, one by one, the notices of newly unlocked buttons that the city's HUD opens with.
  void DismissUnlockNotices();
  /// Back in the city, once the window of a level reached and the notices of what opened are closed: the window on top
  /// against the same window opened afresh (`TopAgainstAfresh`).
  std::string CityAgainstAfresh();
  /// The server answers again after a dropped line: the client makes the line and signs in again, and what it then
  /// asks for comes.
  void LineBack();
  /// A new lord named "Ann" from the first start into the city, its buildings standing and the HUD's notices closed.
  /// False, with a failure, when the city does not come.
  bool IntoTheCityPastItsNotices();
  /// The lord joins "Twin Keep", which `mate`, signed in on the stand-in, founds; false, with a failure, when it fails.
  bool JoinTheMatesTwinKeep(sandbox::Player& mate);
  /// A second account ("Bob2", signed in on the stand-in) founds "Twin Keep" and the lord joins it; none, with a
  /// failure, when it fails.
  sandbox::Player* AMateInWhoseGuildTheLordServes();
  /// A new lord named "Ann" from the first start onto the world map at the own city, past the HUD's notices, with the
  /// views around it drawn. False, with a failure, when the map does not come.
  bool OntoTheMap();
  /// From the city HUD's portrait to the lord's profile and on to the settings, with every other window closed first.
  /// True once the settings window shows.
  bool OpenSettingsFromTheHud();

  void Step(float seconds) override;
  std::function<bool()> WatchWhatTheServerKeeps() override;
  std::function<bool()> WatchWhatTheLordHolds() override {
    return server ? test::WatchWhatTheLordHolds(*server) : std::function<bool()>();
  }
  int LinesMade() const override { return server ? server->ReceivedCount("CS_Login") : 0; }
  bool ServerHoldsBack() const override { return server && server->CurrentMood() != sandbox::GameServer::Mood::Normal; }
  bool WebHoldsARequest() const override { return web && web->HeldRequests() > 0; }
  /// A request that a window sent while it read again, which changed what the server holds.
  virtual void ReadingAgainActed(const std::string& what);

  std::optional<sandbox::GameServer> server;
  std::optional<sandbox::WebServer> web;

 private:
  explicit GameClientTest(bool checkReads);
  void Install();
};

}  // namespace test
