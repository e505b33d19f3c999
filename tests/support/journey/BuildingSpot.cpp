/*
 * Probes points in a widening cross around a centre and takes the first where a ray cast meets the
 * building's drawn picture and no other building's label or ring button lies.
 */
#include "support/journey/BuildingSpot.h"

#include <algorithm>
#include <optional>

#include "city/buildings/CityBuildBase.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Pointers.h"
#include "ui/framework/SafeArea.h"

namespace test {

using namespace engine;
using namespace game;

Spot SpotOnBuilding(const Ref<CityBuildBase>& building, Vec2 centre) {
  const auto underALabel = [&](Vec2 point) {
    for (const auto& [land, label] : MyCityUIInterface::Instance()->BuildeTextDic) {
      if (land == building->landId || !label->node->ActiveInHierarchy()) continue;
      if (CanvasSpace::ScreenRect(label->node->Find("plate")).Contains(point)) return true;
    }
    const auto ring = MyCityUIInterface::Instance()->tipMenu;
    // A ring open over this same building is not tested here, so onThePicture alone decides for
    // points near its buttons.
    if (!ring || !ring->node->ActiveInHierarchy() || ring->targetBuild == building) return false;
    return std::ranges::any_of(ring->Btns, [&](const Ref<Node>& button) {
      if (!button || !button->ActiveInHierarchy()) return false;
      // With a margin: a button takes a touch a little beyond what it draws.
      constexpr float kMargin = 12;
      const std::optional<Rect> drawn = SafeArea::DrawnRect(button);
      // A button with no drawn rectangle covers nothing; one drawn from x 100, 50 wide, covers 88
      // to 162.
      return drawn &&
             Rect{drawn->x - kMargin, drawn->y - kMargin, drawn->width + 2 * kMargin, drawn->height + 2 * kMargin}
                 .Contains(point);
    });
  };
  const auto onThePicture = [&](Vec2 point) {
    const PointerHit hit = Pointers::Raycast(point);
    return hit.node && hit.node->IsUnder(building->node) && building->IsDrawnAt(hit.worldPosition);
  };
  // Step 0 tries the centre itself, later steps 8 to 88 units away, nearest first, so 45 different
  // points are tried before giving up.
  for (int step = 0; step < 12; ++step) {
    for (const Vec2& way : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0)}) {
      const Vec2 at = centre + way * float(8 * step);
      if (onThePicture(at) && !underALabel(at)) return at;
    }
  }
  return building->node;
}

}  // namespace test
