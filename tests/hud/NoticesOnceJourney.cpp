// What a new lord is told once: a research's end, the features it opens and the lord's new level, after the trips a
// player makes before it (onto the map and back, a sign-out and in). The whole client against the sandbox.

#include <map>

#include "city/buildings/CityBuildBase.h"
#include "city/research/ScienceBlockManager.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipProgress.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Science.h"
#include "protocol/player/Privileges.h"
#include "sandbox/core/Player.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kMainHall = 101, kCollege = 106, kDrill = 2001, kRealm = 19;

class NoticesOnceJourney : public test::GameClientTest {
 protected:
  NoticesOnceJourney() {
    // The academy opens with the town hall's second level.
    server->OnNewRole = [](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall) building->Level = 2;
      }
    };
  }

  // Each window's openings, and the most labels of one text up at once, counted frame by frame.
  void Step(float seconds) override {
    GameClientTest::Step(seconds);
    for (const char* window : {"UnlockBtnWindow"}) {
      const bool shown = IsShown(window);
      if (shown && !shown_[window]) ++openings_[window];
      shown_[window] = shown;
    }
    std::map<std::string, int> now;
    for (const Ref<engine::Text>& label : engine::Scenes::FindAll<engine::Text>()) ++now[label->PlainText()];
    for (const auto& [text, count] : now) most_[text] = std::max(most_[text], count);
  }

  int Openings(const char* window) { return openings_[window]; }
  int MostAtOnce(const std::string& text) { return most_[text]; }

  std::map<std::string, int> openings_;
  std::map<std::string, bool> shown_;
  std::map<std::string, int> most_;
};

TEST_F(NoticesOnceJourney, TheFirstResearchAfterTheMapAndASignOutTellsItsEndAndTheRealmOnce) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  // Onto the map and back.
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s));
  Advance(2s);
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 5s));
  Tap("WorldMapUIWindow/backCity/icon");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }));
  Advance(3s);
  DismissUnlockNotices();
  // Signed out from the settings and in again as the same guest.
  ASSERT_TRUE(OpenSettingsFromTheHud());
  Tap("GameSettingWindow/mainRoot/body/pages/tab1/Row/account/signOut");
  Frame(3);
  if (IsShown("MsgWindow/ConfirmBtn")) Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The sign-in", [&] { return IsShown("KoreanLoginWindow") || IsShown("ServerWindow"); }));
  if (IsShown("KoreanLoginWindow")) Tap("KoreanLoginWindow/AndriodView/GuestButton");
  if (RunUntil([&] { return IsShown("MsgWindow/ConfirmBtn"); }, 5s)) Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(
      Comes("The server list", [&] { return IsShown("ServerWindow/startBtn") && CanTap("ServerWindow/startBtn"); }));
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }));
  Advance(3s);
  DismissUnlockNotices();
  const int notices = Openings("UnlockBtnWindow");

  // The academy's first research, finished with gold from its count-down.
  const auto college = CitySceneManager::Instance()->GetCityBuildBase(kCollege);
  const Vec3 at = college->node->Position();
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(2);
  Tap(college->node);
  Advance(1s);
  Tap(MyCityUIInterface::Instance()->tipMenu->Btns[2]);
  Frame(3);
  const auto tree = UIManager::Instance().FindWindow<ScienceWindow>();
  ASSERT_TRUE(tree);
  Tap(tree->blockManager->GetObjByData(GameDocument::Instance()->ScienceManager->GetDataById(kDrill))->Find("card"));
  Frame(3);
  Tap("ScienceResearhWindow/research");
  Frame(3);
  Tap("ScienceResearhingWindow/speedUp");
  Frame(3);
  const auto speedUp = UIManager::Instance().FindWindow<SpeedUpWindow>();
  ASSERT_TRUE(speedUp);
  Tap(speedUp->node->FindDeep("SpeedUpOption10")->Find("actions/gold"));
  Frame(3);
  if (IsShown("MsgWindow/ConfirmBtn")) Tap("MsgWindow/ConfirmBtn");

  // The realm is announced over the academy's tree.
  ASSERT_TRUE(Comes("The realm's notice", [&] { return IsShown("UnlockBtnWindow") && Shows("Your Realm"); }));
  Picture("UnlockBtnWindowRealm");
  Tap("UnlockBtnWindow/close");
  Frame(3);
  // Back at the city the feature is confirmed, and not announced again.
  ASSERT_TRUE(RunUntil([&] { return CanTap(tree->data.returnBtn->node); }, 5s));
  Tap(tree->data.returnBtn->node);
  Advance(10s);
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
  EXPECT_EQ(Openings("UnlockBtnWindow"), notices + 1);
  EXPECT_EQ(MostAtOnce("Drill Yard Discipline has been researched."), 1);
  bool confirmed = false;
  for (const auto& request : server->Received<CS_FunctionUnlock>())
    confirmed = confirmed || std::ranges::count(request->Ids, kRealm) > 0;
  EXPECT_TRUE(confirmed);
}

}  // namespace
}  // namespace game
