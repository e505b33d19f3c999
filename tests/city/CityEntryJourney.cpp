// Coming back into the city: the cover over the entry, and the city it uncovers.

#include "app/scenes/SceneLoadingView.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "engine/io/Clock.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {
namespace {

class CityEntryJourney : public LoggedInJourney {
 protected:
  void SetUp() override { BootIntoTheCity(); }

  static Ref<SceneLoadingView> Cover() { return UICanvasRoot::Instance()->SceneLoading->Get<SceneLoadingView>(); }

  /// Why the city as drawn is not the city that its data gives, or nothing: every building of the lord's is placed on
  /// its plot, locked exactly where its type is still locked.
  static std::string WhatTheCityMisdraws() {
    const Ref<CitySceneManager> city = CitySceneManager::Instance();
    if (!city) return "no city";
    const Ref<BuildingManager> buildings = GameDocument::Instance()->BuildingManager;
    if (city->citySpaceDic.empty()) return "the plots are not set up";
    std::string wrong;
    for (const auto& [land, data] : buildings->CityBuildingDic) {
      if (!city->citySpaceDic.Get(land)) continue;
      const Ref<CityBuildBase> drawn = city->cityBuildDic.Get(land);
      if (!drawn) {
        wrong += fmt::format("land {} has no building; ", land);
        continue;
      }
      const bool unlocked = buildings->IsUnlock(data->buildingData->BuildingType);
      if (drawn->lock_go && drawn->lock_go->ActiveInHierarchy() == unlocked)
        wrong += fmt::format("land {} drawn {}; ", land, unlocked ? "locked" : "open");
    }
    return wrong;
  }
};

// A lord back the next morning, with the stand-in slow to answer every request of the entry: the cover stands only
// while the switch runs, its percentage climbs with the steps done rather than reading "00%" to the end, and the city
// it uncovers is the city as its data gives it (no plot drawn locked for a building that is open).
TEST_F(CityEntryJourney, ASignInAfterANightAwayCountsTheStepsDoneAndUncoversTheCityAsItStands) {
  GameDocument::Instance()->LoginManager->Logout();
  ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const int64_t now = engine::Clock::UnixMilliseconds();
  engine::Clock::Advance(std::chrono::milliseconds((now / kDay + 1) * kDay - now) + 8h);
  server->SetMood(sandbox::GameServer::Mood::Late, 4s);
  ComeToTheStart();
  ASSERT_FALSE(HasFatalFailure());
  Tap(kStart);

  const Ref<SceneLoadingView> cover = Cover();
  std::vector<std::string> shown;
  bool covered = false, uncovered = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        const bool up = cover->node->ActiveInHierarchy();
        // The cover is the switch's and nothing else's.
        EXPECT_EQ(up, Director()->IsLoading)
            << "cover " << (up ? "up" : "down") << " at " << cover->ProgressTxt->Value();
        if (up && cover->Indicators->ActiveInHierarchy()) {
          if (shown.empty() || shown.back() != cover->ProgressTxt->Value()) {
            shown.push_back(cover->ProgressTxt->Value());
            if (shown.back() != "00%") PictureOfThisFrame("TheEntrysCoverPartWay");
          }
        }
        covered = covered || up;
        if (covered && !up && !uncovered) {
          uncovered = true;
          PictureOfThisFrame("TheCityUncoveredAfterANightAway");
        }
        return uncovered;
      },
      120s))
      << AllTexts();
  server->SetMood(sandbox::GameServer::Mood::Normal);

  // The last picture of the cover tells the steps done, not the "00%" it opened with.
  ASSERT_FALSE(shown.empty());
  EXPECT_GT(std::stoi(shown.back()), 0) << fmt::format("{}", fmt::join(shown, " "));
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << fmt::format("{}", fmt::join(shown, " "));
  }
  ASSERT_TRUE(RunUntil([&] { return InCity() && IsShown("MainCityWindow"); }, 30s));
  EXPECT_EQ(WhatTheCityMisdraws(), "");
}

}  // namespace
}  // namespace game
