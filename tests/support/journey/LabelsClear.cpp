#include "support/journey/LabelsClear.h"

#include <algorithm>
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
#include "engine/scene/Scene.h"
#include "engine/text/GlyphAtlas.h"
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

/// The shown window of that name, in whichever scene holds it; an instance of a template bears its name as a copy's.
Ref<Node> HudWindow(std::string_view name) {
  for (const std::string& each : {std::string(name), fmt::format("{}(Clone)", name)}) {
    for (const Ref<Node>& root : Scenes::Roots()) {
      if (const Ref<Node> window = root->FindDeep(each, false); window && window->ActiveInHierarchy()) return window;
    }
  }
  return nullptr;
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
    if (const Ref<Node> root = HudWindow(window)) layers.push_back(root);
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

/// The screen rectangle that a text's glyphs cover, which a caption's box may not show: a caption of two lines that
/// runs past its box, or a short one inside a wide box.
std::optional<Rect> Ink(const Ref<Text>& text) {
  std::optional<Rect> ink;
  for (const GlyphQuad& quad : text->CharacterQuads()) {
    if (!quad.page || quad.rect.width <= 0 || quad.rect.height <= 0) continue;
    const Vec2 a = CanvasSpace::LocalToScreen(text->node, quad.rect.Min());
    const Vec2 b = CanvasSpace::LocalToScreen(text->node, quad.rect.Max());
    const Rect glyph = Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
    ink = ink ? Rect::FromMinMax(glm::min(ink->Min(), glyph.Min()), glm::max(ink->Max(), glyph.Max())) : glyph;
  }
  return ink;
}

/// Where a caption of a round button of the heads-up windows reaches an icon, its own or another's, or comes against
/// another caption: neighbours side by side keep a line's height between them, more than the space between two words,
/// and one above another a fifth of it, so that two never read as one.
void CaptionsInTheWay(List<std::string>& faults) {
  struct Caption : Drawn {
    float line = 0;  // the size its words are drawn at
  };
  List<Caption> captions;
  List<Drawn> icons;
  for (const std::string_view window : {"MainCityWindow", "WorldMapUIWindow"}) {
    const Ref<Node> root = HudWindow(window);
    if (!root) continue;
    for (const Ref<engine::Button>& button : root->GetAllInChildren<engine::Button>()) {
      const Ref<Node> column = button->node->Parent();
      if (!button->node->ActiveInHierarchy() || !column || column->Name() != "button") continue;
      icons.push_back({button->node->Path(), CanvasSpace::ScreenRect(button->node)});
      const Ref<Node> label = column->Find("label");
      const Ref<Text> text = label && label->ActiveInHierarchy() ? label->Get<Text>() : nullptr;
      if (!text || text->Value().empty()) continue;
      // Its size on the screen: a canvas scales what it draws to the screen's.
      const float scale =
          label->LocalRect().width > 0 ? CanvasSpace::ScreenRect(label).width / label->LocalRect().width : 1;
      if (const std::optional<Rect> ink = Ink(text))
        captions.push_back({{fmt::format("the caption \"{}\" of {}", text->Value(), column->Path()), *ink},
                            text->CurrentLayout().fontSize * scale});
    }
  }
  for (size_t i = 0; i < captions.size(); ++i) {
    const Caption& caption = captions[i];
    const float room = caption.line / 5 - 1;
    const Rect around{caption.rect.x - room, caption.rect.y - room, caption.rect.width + 2 * room,
                      caption.rect.height + 2 * room};
    for (const Drawn& icon : icons) {
      if (icon.rect.Overlaps(around))
        faults.push_back(fmt::format("{} at {} over the icon {} at {}", caption.what, Where(caption.rect), icon.what,
                                     Where(icon.rect)));
    }
    for (size_t j = i + 1; j < captions.size(); ++j) {
      const Caption& other = captions[j];
      const float line = std::max(caption.line, other.line);
      const Rect spaced{caption.rect.x - (line - 1), caption.rect.y - (line / 5 - 1),
                        caption.rect.width + 2 * (line - 1), caption.rect.height + 2 * (line / 5 - 1)};
      if (other.rect.Overlaps(spaced))
        faults.push_back(
            fmt::format("{} at {} against {} at {}", caption.what, Where(caption.rect), other.what, Where(other.rect)));
    }
  }
}

}  // namespace

List<std::string> LabelsInTheWay() {
  List<std::string> faults;
  CaptionsInTheWay(faults);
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
