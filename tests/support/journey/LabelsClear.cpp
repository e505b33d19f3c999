#include "support/journey/LabelsClear.h"

#include <optional>

#include <fmt/format.h>

#include "city/buildings/CityBuildBase.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Text.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace test {
namespace {

using namespace engine;
using namespace game;

struct Drawn {
  std::string what;
  Rect rect;
};

std::string Where(const Rect& rect) {
  return fmt::format("{:.0f}..{:.0f} x {:.0f}..{:.0f}", rect.x, rect.Max().x, rect.y, rect.Max().y);
}

/// What each shown button of the heads-up windows and the ring draws, with its caption, and each preview of a locked
/// feature.
List<Drawn> ShownControls() {
  List<Drawn> controls;
  const auto add = [&](const Ref<Node>& part) {
    if (const std::optional<Rect> drawn = SafeArea::DrawnRect(part); drawn && drawn->width > 0 && drawn->height > 0)
      controls.push_back({part->Path(), *drawn});
  };
  List<Ref<Node>> layers;
  for (const std::string_view window : {"MainCityWindow", "WorldMapUIWindow"}) {
    if (const Ref<Node> root = UICanvasRoot::Instance()->node->Find(window)) layers.push_back(root);
  }
  if (const auto city = MyCityUIInterface::Instance(); city && city->tipMenu) layers.push_back(city->tipMenu->node);
  for (const Ref<Node>& root : layers) {
    if (!root->ActiveInHierarchy()) continue;
    for (const Ref<engine::Button>& button : root->GetAllInChildren<engine::Button>()) {
      if (!button->node->ActiveInHierarchy()) continue;
      // A round button's column holds its caption too.
      const Ref<Node> parent = button->node->Parent();
      add(parent && parent->Name() == "button" ? parent : button->node);
    }
    for (const Ref<MainCityBtnLock>& preview : root->GetAllInChildren<MainCityBtnLock>()) {
      if (preview->node->ActiveInHierarchy()) add(preview->node);
    }
  }
  return controls;
}

}  // namespace

List<std::string> LabelsInTheWay() {
  List<std::string> faults;
  List<Drawn> labels;
  const List<Drawn> controls = ShownControls();
  // `apart`: the room that the label keeps from those before it.
  const auto againstTheRest = [&](const Drawn& label, float apart) {
    const Rect spaced{label.rect.x - apart, label.rect.y - apart, label.rect.width + 2 * apart,
                      label.rect.height + 2 * apart};
    for (const Drawn& other : labels) {
      if (other.rect.Overlaps(spaced))
        faults.push_back(
            fmt::format("{} at {} over {} at {}", label.what, Where(label.rect), other.what, Where(other.rect)));
    }
    // A label keeps a fifth of its height from a control, the room that the city's names and the map's labels keep.
    const float room = label.rect.height / 5 - 1;
    const Rect around{label.rect.x - room, label.rect.y - room, label.rect.width + 2 * room,
                      label.rect.height + 2 * room};
    for (const Drawn& control : controls) {
      if (control.rect.Overlaps(around))
        faults.push_back(
            fmt::format("{} at {} under {} at {}", label.what, Where(label.rect), control.what, Where(control.rect)));
    }
    labels.push_back(label);
  };

  if (const auto city = MyCityUIInterface::Instance()) {
    const auto scene = CitySceneManager::Instance();
    const Ref<Camera> lens = scene ? scene->mCityCamera : nullptr;
    // What each building's picture draws, on the screen.
    List<std::pair<int32_t, Rect>> pictures;
    for (const auto& [land, label] : city->BuildeTextDic) {
      if (!lens || !label || !label->IsShown() || !label->cityBuildBase) continue;
      const Ref<Node> building = label->cityBuildBase->node;
      const Ref<SpriteRenderer> picture = building->Get<SpriteRenderer>();
      const std::optional<Rect> drawn = picture ? picture->DrawnBounds(0.5f) : std::nullopt;
      if (!drawn || !building->ActiveInHierarchy()) continue;
      const Vec2 a(lens->WorldToScreenPoint(building->ToWorld(Vec3(drawn->Min(), 0))));
      const Vec2 b(lens->WorldToScreenPoint(building->ToWorld(Vec3(drawn->Max(), 0))));
      pictures.emplace_back(land, Rect::FromMinMax(glm::min(a, b), glm::max(a, b)));
    }
    // What each shown harvest bubble draws: no name lies under one, its own among them.
    List<Drawn> bubbles;
    for (const auto& [land, label] : city->BuildeTextDic) {
      if (!label || !label->node->ActiveInHierarchy() || !label->gatherObj || !label->gatherObj->ActiveInHierarchy())
        continue;
      if (const std::optional<Rect> drawn = SafeArea::DrawnRect(label->gatherObj))
        bubbles.push_back({fmt::format("the harvest bubble of \"{}\"", label->nameText->Value()), *drawn});
    }
    for (const auto& [land, label] : city->BuildeTextDic) {
      if (!label || !label->node->ActiveInHierarchy()) continue;
      const Drawn plate{fmt::format("the name \"{}\"", label->nameText->Value()), label->PlateScreenRect()};
      // Two names keep the room between them that they keep from a control, so that neither reads as the other's end.
      againstTheRest(plate, plate.rect.height / 5 - 1);
      for (const Drawn& bubble : bubbles) {
        if (bubble.rect.Overlaps(plate.rect))
          faults.push_back(
              fmt::format("{} at {} under {} at {}", plate.what, Where(plate.rect), bubble.what, Where(bubble.rect)));
      }
      if (label->Clearance() == Vec2(0)) continue;
      const Rect home{plate.rect.x - label->Clearance().x, plate.rect.y - label->Clearance().y, plate.rect.width,
                      plate.rect.height};
      for (const auto& [other, picture] : pictures) {
        const Ref<BuildeText> name = city->BuildeTextDic.Get(other);
        if (other != land && (!name || !name->node->ActiveInHierarchy()) && picture.Overlaps(plate.rect) &&
            !picture.Overlaps(home))
          faults.push_back(fmt::format("{} at {} stepped aside onto the picture of {}, whose name is hidden, at {}",
                                       plate.what, Where(plate.rect), other, Where(picture)));
      }
    }
  }
  if (const auto map = WorldMapDynamicUI::Instance(); map && map->root && map->root->ActiveInHierarchy()) {
    for (const Ref<Node>& each : map->root->Children()) {
      const Ref<WorldMapItemUI> label = each->Get<WorldMapItemUI>();
      if (!label || !each->ActiveInHierarchy() || label->IsCovered()) continue;
      if (const Ref<Node> stack = each->Find("stack"); stack && !stack->ActiveSelf()) continue;
      againstTheRest({fmt::format("the map's label \"{}\"", label->ui.name->Value()), label->ScreenRect()}, 0);
    }
  }
  return faults;
}

}  // namespace test
