/*
 * Keeps overlay elements on scene objects and builds the ring of function buttons over a building.
 * Init takes the target and finds the cameras; from then on each late update scales the element by
 * the zoom and places it at the target's canvas point plus offset and clearance, after which the
 * ring sets its buttons around the new centre. Show fills the slots from the building's functions.
 * Names under the ring are covered by a flag on each label, which ShowTargetName(true) clears when
 * the ring closes or changes building.
 */
#include "city/ui/TipUI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/AC_UI.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/scene/CityBuildOffsetConfigs.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"
#include "config/city/Buildings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "guide/utils/GuideUtils.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/SafeArea.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TipUI, Component, OPTIONAL(pinchZoomval, sceneCamera, UICamera, offSet));
COMPONENT(TipButtonMenu, TipUI, FIELDS(btnTips, Btns), OPTIONAL(horizontalLayout, offsetAngle, targetdis),
          ACTIONS(BtnClick, Hide));

// ---- Following a scene object

void TipUI::Init(Ref<Node> follow) {
  if (!node) return;
  target = std::move(follow);
  // Cameras that are already set are kept; only a missing one is looked up. Without a
  // CameraPinchZoom on the city camera, Follow leaves the element's scale alone.
  if (!UICamera) {
    if (const auto tagged = Scenes::FindWithTag("UICamera")) UICamera = tagged->Get<Camera>();
  }
  if (!sceneCamera) {
    if (const auto city = CitySceneManager::Instance()) sceneCamera = city->mCityCamera;
  }
  cameraPinchZoom = sceneCamera ? sceneCamera->node->Get<CameraPinchZoom>() : nullptr;
  node->SetActive(true);
}

// Goes through screen pixels: the city camera projects the target to a pixel, and the overlay
// camera turns that pixel back into a world point. The depth is the overlay camera's distance to
// the plane z = 0, which holds for a camera at negative z.
Vec3 TipUI::TargetScreenPos() const {
  if (!target || !sceneCamera || !UICamera) return Vec3(0);
  const Vec3 screen = sceneCamera->WorldToScreenPoint(target->Position());
  Vec3 canvas = UICamera->ScreenToWorldPoint(Vec3(screen.x, screen.y, -UICamera->node->Position().z));
  canvas.z = 0;
  return canvas;
}

void TipUI::SetPos() {
  if (!target) return;
  // One placing a frame, the clearance included: a node moved and moved back would be drawn anew each frame.
  node->SetPosition(TargetScreenPos() + offSet + ClearanceInCanvas());
}

void TipUI::OnLateUpdate() { LateStep(); }

void TipUI::Follow() {
  // With pinchZoomval at 0.08, a DetalHeightSize of 5 gives a scale of 1.4.
  if (cameraPinchZoom) node->SetLocalScale(1 + cameraPinchZoom->DetalHeightSize * pinchZoomval);
  SetPos();
}

// Applies a changed shift at once rather than at the next late update; an unchanged one costs
// nothing.
void TipUI::SetClearance(Vec2 shift) {
  if (shift == clearance_) return;
  clearance_ = shift;
  Follow();
}

Vec3 TipUI::ClearanceInCanvas() const {
  if (clearance_ == Vec2(0) || !UICamera) return Vec3(0);
  const float depth = -UICamera->node->Position().z;
  // Only the difference of the two points counts, so the overlay camera's own position cancels out
  // and a pure displacement is left.
  const Vec3 from = UICamera->ScreenToWorldPoint(Vec3(0, 0, depth));
  const Vec3 to = UICamera->ScreenToWorldPoint(Vec3(clearance_.x, clearance_.y, depth));
  return {to.x - from.x, to.y - from.y, 0};
}

void TipUI::LateStep() { Follow(); }

// ---- The button ring

// The ring's lowest button sits over the building's name, so the name steps aside while the ring is open.
void TipButtonMenu::ShowTargetName(bool shown) {
  const auto overlay = MyCityUIInterface::Instance();
  if (!overlay) return;
  if (shown) {
    // Clears the flag on every label, not just the target's, because CoverIfUnder may have covered
    // neighbours as well.
    for (const auto& [land, label] : overlay->BuildeTextDic) {
      if (label) label->SetCovered(BuildeText::UnderRing, false);
    }
    return;
  }
  if (const auto label = targetBuild ? overlay->GetBuildTextByLandId(targetBuild->landId) : nullptr)
    label->SetCovered(BuildeText::UnderRing, true);
}

// A name that a button or its caption lies over steps aside too, once the ring has taken its place and the camera
// has framed it.
Task<> TipButtonMenu::HideNamesUnderButtons() {
  // Remembered across the waits: if the ring moves to another building or closes meanwhile,
  // targetBuild differs and this run ends without covering names for a ring that is gone.
  const Ref<CityBuildBase> shownFor = targetBuild;
  co_await NextFrame(this);
  const Ref<CameraTranslation> pan = sceneCamera ? sceneCamera->node->Get<CameraTranslation>() : nullptr;
  while (pan && !pan->isArrived && targetBuild == shownFor && node->ActiveSelf()) co_await NextFrame(this);
  if (targetBuild != shownFor) co_return;
  CoverNamesUnderButtons();
}

// A camera without a CameraTranslation counts as being at rest.
bool TipButtonMenu::IsFramed() const {
  if (!targetBuild || !node->ActiveSelf()) return false;
  const Ref<CameraTranslation> pan = sceneCamera ? sceneCamera->node->Get<CameraTranslation>() : nullptr;
  return !pan || pan->isArrived;
}

void TipButtonMenu::CoverNamesUnderButtons() {
  const auto overlay = MyCityUIInterface::Instance();
  if (!overlay) return;
  for (const auto& [land, label] : overlay->BuildeTextDic) CoverIfUnder(label);
}

void TipButtonMenu::ButtonRects(List<Rect>& into) const {
  if (!node->ActiveInHierarchy()) return;
  for (const Ref<Node>& button : Btns) {
    if (!button || !button->ActiveInHierarchy()) continue;
    if (const std::optional<Rect> drawn = SafeArea::DrawnRect(button)) into.push_back(*drawn);
  }
}

void TipButtonMenu::CoverIfUnder(const Ref<BuildeText>& label) {
  // While the camera still pans, the rectangles would be compared at places they are about to
  // leave, so an unframed ring covers nothing.
  if (!label || !label->IsShown() || label->IsCovered(BuildeText::UnderRing) || !IsFramed()) return;
  const Rect plate = label->PlateScreenRect();
  const bool covered = std::ranges::any_of(Btns, [&](const Ref<Node>& button) {
    if (!button || !button->ActiveInHierarchy()) return false;
    // Tests each graphic by itself, not one box around the button, so a name that lies only in a
    // gap between icon and caption stays visible.
    return std::ranges::any_of(button->GetAllInChildren<Graphic>(), [&](const Ref<Graphic>& part) {
      return CanvasSpace::ScreenRect(part->node).Overlaps(plate);
    });
  });
  if (covered) label->SetCovered(BuildeText::UnderRing, true);
}

void TipButtonMenu::Show(Ref<CityBuildBase> building) {
  if (targetBuild == building && node->ActiveSelf()) return;
  ShowTargetName(true);
  targetBuild = building;
  // Must follow the assignment of targetBuild, whose landId picks the label to cover.
  ShowTargetName(false);
  Init(building->node);
  SetOffset();
  // Moves the node now, since AdjustBtn below reads its position as the ring's centre.
  Follow();
  for (const auto& icon : btnTips) icon->node->Parent()->SetActive(false);
  const auto& functions = building->cityBuilding->functions;
  // Functions beyond the available slots get no button; the loop below stops at the same bound.
  BtnCount = std::min<int32_t>(functions.Count(), btnTips.Count());
  index = 0;
  allAngle = BtnCount < kSlots ? 100.0f : 150.0f;
  for (const auto& [id, row] : functions) {
    if (index >= btnTips.Count()) break;
    const auto& icon = btnTips[index];
    icon->node->Parent()->SetActive(true);
    if (AC_UI::IsIn_AC_UI(row->IconName)) {
      icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
      icon->SetNativeSize();
    }
    if (const auto caption = icon->node->Parent()->GetInChildren<Text>(true)) caption->SetText(ToLanguage(row->NameID));
    ++index;
  }
  if (horizontalLayout) horizontalLayout->SetEnabled(false);
  // A chapter quest that guides at this building starts its guide, once the main tutorial is over.
  if (const Ref<GuideManager> guide = GameDocument::Instance()->GuideManager;
      guide && guide->IsGuideEnd() && building->cityBuilding && building->cityBuilding->buildingData)
    GuideUtils::CheckChapterGuideWithBuild(building->cityBuilding->buildingData->BuildingType);
  AdjustBtn(BtnCount, allAngle);
  HideNamesUnderButtons();
}

void TipButtonMenu::Hide() {
  if (!node) return;
  ShowTargetName(true);
  // Also ends a HideNamesUnderButtons that is still waiting, as its building no longer matches.
  targetBuild = {};
  node->SetActive(false);
}

void TipButtonMenu::BtnClick(int slot) {
  if (targetBuild) targetBuild->ClickTipMenuBtn(slot);
}

void TipButtonMenu::SetOffset() {
  offSet = CityBuildOffsetConfigs::GetCityBuildOffsetByUniqueId(targetBuild->landId).FunBtnOffset;
}

// Angles are measured from straight down, positive to the right. Positions are world ones, so the
// radius is targetdis whatever the node's scale.
void TipButtonMenu::AdjustBtn(int count, float angle) {
  if (count <= 0) return;
  const Vec3 centre = node->Position();
  const auto place = [&](int slot, float degrees) {
    if (!Btns.HasIndex(slot)) return;
    const float radians = degrees * 3.14159265f / 180.0f;
    Btns[slot]->SetPosition(centre + Vec3(targetdis * std::sin(radians), -targetdis * std::cos(radians), 0));
  };
  if (count == 1) {
    place(0, 0);
    return;
  }
  // Three buttons over 100 degrees with offsetAngle 10 give a step of 60 and sit at -60, 0 and 60.
  // Five over 150 give 47.5 and sit at 0, ±47.5 and ±95. A single button has returned above, which
  // keeps the divisor from being zero.
  float step = angle / static_cast<float>(count - 1) + offsetAngle;
  if (count == 2) step /= 2;
  const int h = count / 2;
  if (count % 2 == 1) {
    place(h, 0);
    for (int j = 1; j <= h; ++j) {
      place(h + j, static_cast<float>(j) * step);
      place(h - j, -static_cast<float>(j) * step);
    }
  } else {
    // An even count has no button at the bottom. Four over 100 degrees have a step of about 43.3:
    // the middle pair sits at ±28.9, the outer pair at ±86.7. Two have the halved step of 55 and
    // sit at ±36.7.
    place(h, step / 1.5f);
    place(h - 1, -step / 1.5f);
    for (int j = 1; j <= h - 1; ++j) {
      place(h + j, static_cast<float>(j + 1) * step);
      place(h - 1 - j, -static_cast<float>(j + 1) * step);
    }
  }
}

Rect TipButtonMenu::ScreenExtent() const {
  const Vec3 at = target && sceneCamera ? sceneCamera->WorldToScreenPoint(target->Position()) : Vec3(0);
  // Starts as a point at the building and grows with each graphic, so with no button shown the
  // result has no size.
  Vec2 low(at.x, at.y), high = low;
  for (const Ref<Node>& button : Btns) {
    if (!button || !button->ActiveInHierarchy()) continue;
    for (const Ref<Graphic>& part : button->GetAllInChildren<Graphic>()) {
      const Rect rect = CanvasSpace::ScreenRect(part->node);
      low = glm::min(low, rect.Min());
      high = glm::max(high, rect.Max());
    }
  }
  return Rect::FromMinMax(low, high);
}

void TipButtonMenu::LateStep() {
  // The base step comes first because it moves the node that AdjustBtn takes as centre.
  TipUI::LateStep();
  AdjustBtn(BtnCount, allAngle);
}

}  // namespace game
