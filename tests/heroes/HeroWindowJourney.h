#pragma once

#include <string_view>

#include "common/text/Strings.h"
#include "heroes/model/Hero.h"
#include "heroes/window/Hero2Window.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {

// A lord in the city who opens the hero window from the HUD.
class HeroWindowJourney : public CityJourney {
 protected:
  HeroWindowJourney() {
    LogIn();
    EnterCity();
  }

  static constexpr std::string_view kStage = "Hero2Window/mainRoot/body/Row/stage/";

  // The hero window in the details of that hero, the tab of that name just tapped; none when the window did not open.
  Ref<Hero2Window> TapDetailsTab(int heroId, std::string_view tab) {
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<Hero2Window>();
    if (!window) return nullptr;
    for (const auto& row : window->inShowItems) {
      if (row && row->Data() && row->Data()->HeroId() == heroId) Tap(row->node);
    }
    Frame(2);
    Tap(Concat(kStage, "actions/details"));
    Frame(2);
    Tap(Concat(kStage, "viewTabs/", tab));
    return window;
  }
};

}  // namespace game
