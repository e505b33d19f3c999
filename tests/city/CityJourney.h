#pragma once

#include <algorithm>
#include <optional>

#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Scene.h"
#include "heroes/window/Hero2Window.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "sandbox/GameServer.h"
#include "sandbox/rules/WorldMap.h"
#include "support/NetworkTest.h"
#include "support/journey/BuildingSpot.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"

namespace game {

/// The client's managers logged in to the sandbox with a new role and its starting city.
class CityJourney : public test::ClientTest {
 protected:
  static constexpr int32_t kMainHall = 101;

  CityJourney() {
    GameNetworkSetting::SetSetting(&settings, kNoOwner);
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    GameDocument::Init();
  }
  ~CityJourney() override { GameDocument::Init(); }
  std::function<bool()> WatchWhatTheServerKeeps() override {
    return server ? test::WatchWhatItKeeps(*server) : std::function<bool()>();
  }

  void LogIn() {
    auto& connection = ServerConnector::GameSvrConnector();
    connection.SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "ann", .Token = "hush"}, {});
    const auto connecting = connection.StartConnect();
    RunUntil([&] { return !connecting.IsPending(); });
    Frame(2);
  }

  /// Closes every window over the HUD, which keeps the city's camera on.
  void BackToCity() {
    UIManager::Instance().BackToWindow<MainCityWindow>();
    Frame(2);
  }

  template <class T>
  T Await(const Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  /// Taps the building where its picture is drawn and no other building's name label, nor a button of a ring open over
  /// another building, nor the HUD lies over it: a tap on a label is the label's building's.
  void TapBuilding(const Ref<CityBuildBase>& building) { Tap(SpotOnBuilding(building)); }

  /// A point of the screen where the building's picture shows and a tap or a drag would reach it; its node when there
  /// is none, at which a gesture then says what covers it.
  test::Spot SpotOnBuilding(const Ref<CityBuildBase>& building) {
    return test::SpotOnBuilding(building, CenterOf(building->node));
  }

  static BuildingManager& Buildings() { return *GameDocument::Instance()->BuildingManager; }
  static BuildingData& Record(int32_t land) { return *Buildings().GetBuildingDataByLandId(land)->buildingData; }

  /// From the HUD's heroes button to the first hero's details, on the page of that tab ("equipment", "stars",
  /// "treasure" ...); none when the hero window does not open.
  Ref<Hero2Window> OpenHeroPage(std::string_view tab) {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<Hero2Window>();
    if (!window) return nullptr;
    Tap("Hero2Window/mainRoot/body/Row/stage/actions/details");
    Frame(2);
    Tap(fmt::format("Hero2Window/mainRoot/body/Row/stage/viewTabs/{}", tab));
    Frame(2);
    return window;
  }

  /// Sends an army from the city against the nearest band of raiders, as the map would; false when none is near.
  bool MarchOnTheNearestRaiders(int armyId) {
    const auto& me = *GameDocument::Instance()->PlayerManager->mPlayerData;
    for (int x = me.X - 12; x <= me.X + 12; ++x) {
      for (int y = me.Y - 12; y <= me.Y + 12; ++y) {
        const auto object = sandbox::ObjectAt(server->CurrentPlayer(), x, y);
        if (!object || object->SceneType != sandbox::kMonsterScene) continue;
        server->RunCommand(fmt::format("march {} {} {}", x, y, armyId));
        return true;
      }
    }
    return false;
  }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  test::NetworkSettings settings;
  std::optional<sandbox::GameServer> server;
};

}  // namespace game
