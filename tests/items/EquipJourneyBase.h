#pragma once

#include <string>
#include <string_view>

#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "network/GameDocument.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {

// A lord in the city who dresses the first hero and opens the equipment window on a worn piece.
class EquipJourneyBase : public CityJourney {
 protected:
  EquipJourneyBase() {
    LogIn();
    EnterCity();
  }
  ~EquipJourneyBase() override { UIManager::Instance().FinishAllWindow(); }

  static constexpr std::string_view kPage = "Hero2Window/mainRoot/body/Row/stage/views/slide/equipment/";

  static ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
  static Ref<EquipWindow> Window() { return UIManager::Instance().FindWindow<EquipWindow>(); }

  // Grants the pieces and dresses the first hero in them from his equipment page, which stays open.
  void DressFirstHero(const std::string& pieces) {
    server->RunCommand("grant " + pieces);
    Frame(2);
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    Tap("Hero2Window/mainRoot/body/Row/stage/actions/details");
    Frame(2);
    Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/equipment");
    Frame(2);
    Tap(std::string(kPage) + "actions/dressAll");
    Frame(3);
  }

  // Dresses Aldric in the pieces, a weapon and the helm by default, and taps the worn weapon on his equipment page.
  Ref<EquipWindow> OpenOnSword(const std::string& pieces = "3101001:1,3102001:1") {
    DressFirstHero(pieces);
    const auto view = UIManager::Instance().FindWindow<Hero2Window>()->Hero2EquipView;
    Tap(view->EquipUiitems.at(0)->node->Find("frame/tap"));
    Frame(3);
    return Window();
  }
};

}  // namespace game
