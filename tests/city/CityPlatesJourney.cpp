// The names over the city's buildings as a lord who has just come into the city taps them, under the whole HUD.

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "config/city/Buildings.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "reliability/LoggedInJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"

namespace game {
namespace {

class CityPlatesJourney : public LoggedInJourney {
 protected:
  void SetUp() override { BootIntoTheCity(); }

  /// Closes what a tap opened, back to the HUD, and the notices of features that the visit unlocked.
  void BackToTheHud() {
    MyCityUIInterface::Instance()->HideTipMenu();
    DismissUnlockNotices();
    for (int i = 0; i < 5; ++i) {
      const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin();
      if (!top || top->WinName() == "MainCityWindow") break;
      top->FinishWindow();
      Frame(3);
    }
  }
};

// At every shape of screen the names that show keep apart, and each is its own building's to a tap at either end of its
// plate, where it lies over another building's picture or beside another name: the ring that opens is that building's.
// (A tap moves the camera to the building, so each plate is found again where it now stands.) A locked building's name
// says what it waits for, and one of a single function opens its window.
TEST_F(CityPlatesJourney, EachNameThatShowsAnswersForItsOwnBuildingFromEndToEnd) {
  Frame(10);
  const Ref<TipButtonMenu> ring = MyCityUIInterface::Instance()->tipMenu;
  List<int32_t> lands;
  List<Rect> drawn;
  for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
    lands.push_back(land);
    if (!label->node->ActiveInHierarchy()) continue;
    const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
    for (const Rect& other : drawn) EXPECT_FALSE(other.Overlaps(plate)) << label->nameText->Value();
    drawn.push_back(plate);
  }
  Picture("CityNames");
  int tapped = 0;
  for (const int32_t land : lands) {
    for (const float along : {0.1f, 0.9f}) {
      const Ref<BuildeText> label = MyCityUIInterface::Instance()->GetBuildTextByLandId(land);
      if (!label || !label->node->ActiveInHierarchy()) continue;
      const Rect plate = CanvasSpace::ScreenRect(label->node->Find("plate"));
      const Vec2 at(plate.x + along * plate.width, plate.Center().y);
      if (!Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())).Contains(at) ||
          !CanTap(at)) {
        continue;
      }
      const Ptr<CityBuilding> building = label->cityBuildBase->cityBuilding;
      ASSERT_TRUE(building && building->StaticData());
      std::string lacking;
      const bool open =
          GameDocument::Instance()->BuildingManager->IsUnlock(building->buildingData->BuildingType, lacking);
      const auto& functions = building->StaticData()->Function;
      const bool ringless = functions.Count() == 1 && functions[0] == 0;
      Tap(at);
      Advance(1s);
      ++tapped;
      const std::string name = fmt::format("{} at {}", label->nameText->Value(), along);
      if (!open) {
        // A locked building says what it waits for.
        EXPECT_TRUE(Shows(lacking)) << name;
        EXPECT_FALSE(ring->node->ActiveSelf()) << name;
      } else if (ringless) {
        EXPECT_NE(UIManager::Instance().ReturnPeekWin()->WinName(), "MainCityWindow") << name;
      } else {
        ASSERT_TRUE(ring->node->ActiveSelf() && ring->targetBuild) << name;
        EXPECT_EQ(ring->targetBuild->landId, land) << name;
      }
      BackToTheHud();
      Advance(2s);
    }
  }
  EXPECT_GT(tapped, 20);
}

}  // namespace
}  // namespace game
