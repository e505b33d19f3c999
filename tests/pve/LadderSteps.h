#pragma once

#include <string>

#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "tests/pve/ArmyPickerSteps.h"
#include "ui/framework/UIManager.h"

namespace game {

inline constexpr std::string_view kLadderButton = "MainCityWindow/Right/ladder/button/icon";
inline constexpr std::string_view kLadderMap = "BreakThroughWindow/mainRoot/body/board/map/pager";
inline constexpr std::string_view kStagePage = "BreakThroughWindow/stage/panel";

// The ladder's steps, over any journey.
template <class Base>
class LadderSteps : public ArmyPickerSteps<Base> {
 protected:
  using Base::Frame, Base::Tap, Base::IsShown;

  Ref<BreakThroughWindow> OpenLadder() {
    this->RunUntil([&] { return IsShown(kLadderButton) && this->CanTap(kLadderButton); }, 20s);
    Tap(kLadderButton);
    Frame(4);
    this->Advance(1s);  // the map rises into place
    return UIManager::Instance().FindWindow<BreakThroughWindow>();
  }

  // Taps through the story that entering a stage plays, and gives its first line.
  std::string PlayThroughStory() {
    // The first line types itself out before the arrow to go on appears.
    for (int i = 0; i < 20 && !IsShown("DialogWindow/band/next"); ++i) this->Advance(0.5s);
    const std::string first = this->TextOf("DialogWindow/band/words");
    for (int i = 0; i < 20 && IsShown("DialogWindow"); ++i) {
      Tap("DialogWindow/tap");
      Frame(2);
      this->Advance(2s);
    }
    return first;
  }

  // Chooses the army of the stage page through the picker, with soldiers added, and gives the army kept.
  Ptr<ArmyInfoOne> ChooseTheStagesArmy(std::string_view picture) {
    Tap(std::string(kStagePage) + "/body/main/army/change");
    Frame(3);
    const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    EXPECT_TRUE(picker);
    if (!picker) return nullptr;
    this->PickArmy(picker, picture, 3);
    return GameDocument::Instance()->BreakThroughManager->Army();
  }

  // The page of the map that is shown, as its path names it.
  static std::string LadderPage() {
    const auto ladder = UIManager::Instance().FindWindow<BreakThroughWindow>();
    return std::string(kLadderMap) + "/page" + std::to_string((ladder ? ladder->SelectSliderIndex : 0) + 1);
  }
  static std::string PointPath(int i) { return LadderPage() + "/points/point" + std::to_string(i); }
  bool Locked(int i) { return IsShown(PointPath(i) + "/lock"); }
  bool Passed(int i) { return IsShown(PointPath(i) + "/passed"); }
  bool Next(int i) { return IsShown(PointPath(i) + "/next"); }
};
}  // namespace game
