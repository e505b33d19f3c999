#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "network/GameDocument.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

// What stands in the way of a window's figure, if anything; empty when it is drawn: the figure under its stage's root,
// and the stage's camera drawing into the picture that the window shows.
inline std::string WhyNoFigure(RenderTextureTool& tool) {
  std::string why;
  const Ref<Node> figure = tool.CurrGo();
  if (!figure) why += " no figure;";
  if (figure && !figure->ActiveInHierarchy()) why += " the figure is hidden;";
  if (!tool.Root) why += " the stage is gone;";
  if (figure && tool.Root && figure->Parent() != tool.Root) why += " the figure is off the stage;";
  if (!tool.RImag || !tool.RImag->node->ActiveInHierarchy()) {
    why += " the picture is hidden;";
  } else if (!tool.RImag->GetTexture() || !tool.RenderCamera ||
             tool.RImag->GetTexture().Get() != static_cast<Texture*>(tool.RenderCamera->targetTexture.Get())) {
    why += " the camera draws elsewhere;";
  }
  if (!tool.RenderCamera || !tool.RenderCamera->Enabled() || !tool.RenderCamera->node->ActiveInHierarchy()) {
    why += " the camera is off;";
  }
  return why;
}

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
