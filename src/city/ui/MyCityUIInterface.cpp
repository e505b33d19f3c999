#include "city/ui/MyCityUIInterface.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/ui/BuildeText.h"
#include "city/ui/TipLockBuildingSpace.h"
#include "city/ui/TipProgress.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildingChooseWindow.h"
#include "common/containers/Sort.h"
#include "common/pool/GameObjectPool.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(MyCityUIInterface, Component,
          FIELDS(tipMenu, tipUpGradingParent, tipUpGradingTemplate, buildeTextParent, buildeTextTemplate,
                 buildingLockSpaceParent, buildingLockSpaceTemplate),
          OPTIONAL(buildtextParent, spaceLockParent, spaceLockTemplate));

namespace {
Ref<MyCityUIInterface> instance;
}

Ref<MyCityUIInterface> MyCityUIInterface::Instance() { return instance; }

void MyCityUIInterface::OnCreate() {
  instance = this;
  tipMenu->node->SetActive(false);
  if (buildtextParent) buildtextParent->SetActive(true);
  tipUpGradingParent->SetActive(true);
  tipUpGradingTemplate->node->SetActive(false);
  buildeTextTemplate->node->SetActive(false);
  buildingLockSpaceTemplate->node->SetActive(false);
  if (spaceLockTemplate) spaceLockTemplate->SetActive(false);
  // The pools go with the layer, so that a city loaded again starts from its own templates.
  buildTextPool = GameObjectPool::CreateSetActivePool("BuildeText", node);
  tipUpGradingUIPool = GameObjectPool::CreateSetActivePool("TipUpGradingUIPool", node);
  spaceLockPool = GameObjectPool::CreateSetActivePool("spaceLockPool", node);
  buildingLockSpacePool = GameObjectPool::CreateSetActivePool("BuildingLockSpacePool", node);
  if (const auto document = GameDocument::Instance(); document && document->BuildingManager)
    document->BuildingManager->OnPlayResGotSound.Add(this, &MyCityUIInterface::OnResGot);
  // Joining or leaving a guild decides whether a running upgrade may ask it for help.
  if (const auto document = GameDocument::Instance(); document && document->GangManager)
    document->GangManager->OnGangChange.Add(this, &MyCityUIInterface::ShowHelpBtn);
}

void MyCityUIInterface::OnDestroy() {
  if (instance.Get() == this) instance = {};
  if (const auto document = GameDocument::Instance(); document && document->BuildingManager)
    document->BuildingManager->OnPlayResGotSound.Remove(this, &MyCityUIInterface::OnResGot);
  if (const auto document = GameDocument::Instance(); document && document->GangManager)
    document->GangManager->OnGangChange.Remove(this, &MyCityUIInterface::ShowHelpBtn);
}

void MyCityUIInterface::OnResGot() { PlaySound(); }

void MyCityUIInterface::OnLateUpdate() {
  TapLabelsOverGround();
  KeepNamesClearOfHud();
  BuildeText::KeepBubblesClearOfHud(*this);
}

namespace {
// Where an element would lie with no clearance: the shift is found from there, so a shift kept is found again.
Rect Unshifted(Rect rect, const TipUI& element) {
  rect.x -= element.Clearance().x;
  rect.y -= element.Clearance().y;
  return rect;
}

Rect Widened(const Rect& rect, float gap) {
  return {rect.x - gap, rect.y - gap, rect.width + 2 * gap, rect.height + 2 * gap};
}

// How far a name that the screen's edge cuts slides inside, to `margin` from the edge, while its middle, over its
// building, is on the screen.
Vec2 IntoScreen(const Rect& plate, const Rect& screen, float margin) {
  if (!screen.Contains(plate.Center())) return Vec2(0);
  const Rect inner = Widened(screen, -margin);
  const auto into = [](float low, float size, float edgeLow, float edgeSize) {
    return std::max(0.f, edgeLow - low) - std::max(0.f, low + size - edgeLow - edgeSize);
  };
  return {into(plate.x, plate.width, inner.x, inner.width), into(plate.y, plate.height, inner.y, inner.height)};
}
}  // namespace

namespace {
// A building's picture where it is at least half opaque.
constexpr float kDrawnAlpha = 0.5f;
}  // namespace

// Read from the picture's texels once for each picture a building shows: a pan measures the names in every frame.
std::optional<Rect> MyCityUIInterface::DrawnOnScreen(const Camera& lens, const Ref<BuildeText>& label) {
  if (!label->cityBuildBase) return std::nullopt;
  const Ref<Node> building = label->cityBuildBase->node;
  const Ref<SpriteRenderer> sprite = building->Get<SpriteRenderer>();
  if (!sprite) return std::nullopt;
  const DrawnPicture key{sprite.Get(), sprite->sprite.Get(), sprite->LocalBounds(), std::nullopt};
  const auto same = [&](const DrawnPicture& each) {
    return each.renderer == key.renderer && each.sprite == key.sprite && each.bounds == key.bounds;
  };
  auto known = std::ranges::find_if(drawnPictures_, same);
  if (known == drawnPictures_.end()) {
    drawnPictures_.push_back(key);
    drawnPictures_.back().drawn = sprite->DrawnBounds(kDrawnAlpha);
    known = std::prev(drawnPictures_.end());
  }
  const std::optional<Rect> drawn = known->drawn;
  if (!drawn) return std::nullopt;
  const Vec2 low(lens.WorldToScreenPoint(building->ToWorld(Vec3(drawn->Min(), 0))));
  const Vec2 high(lens.WorldToScreenPoint(building->ToWorld(Vec3(drawn->Max(), 0))));
  return Rect::FromMinMax(glm::min(low, high), glm::max(low, high));
}

void MyCityUIInterface::KeepNamesClearOfHud() {
  const auto city = CitySceneManager::Instance();
  const Ref<Camera> lens = city ? city->mCityCamera : nullptr;
  if (!lens) return;
  SafeArea::Controls(hudControls_);
  if (tipMenu) tipMenu->ButtonRects(hudControls_);
  // Each name's size: a name is laid out only before it is first drawn, so one shown anew (as when the city is built
  // again after the map) measures nothing in its first frame and its true size in the next. Where it stands follows
  // the camera, which is checked below.
  nameSizes_.clear();
  for (const auto& [land, label] : BuildeTextDic) {
    if (label && label->IsShown()) nameSizes_.push_back(label->PlateSize());
  }
  const auto sameSizes = [&] {
    return std::ranges::equal(nameSizes_, measuredSizes_, [](Vec2 now, Vec2 then) {
      constexpr float kStill = 0.25f;
      return std::abs(now.x - then.x) < kStill && std::abs(now.y - then.y) < kStill;
    });
  };
  const Vec4 view(lens->node->Position(), lens->orthographicSize);
  if (!namesMoved_ && view == measuredView_ && hudControls_ == measuredControls_ && sameSizes()) return;
  namesMoved_ = false;
  measuredView_ = view;
  // Swapped rather than copied, so that neither list gives back its room.
  std::swap(hudControls_, measuredControls_);
  std::swap(nameSizes_, measuredSizes_);
  const auto underHud = [&](const Rect& plate) {
    return std::ranges::any_of(measuredControls_, [&](const Rect& control) { return control.Overlaps(plate); });
  };
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // From the left, then from the bottom, then by plot: the order does not hang on the order the labels were made in.
  List<Placing>& labels = placings_;
  labels.clear();
  for (const auto& [land, label] : BuildeTextDic) {
    if (label && label->IsShown())
      labels.push_back({land, label, Unshifted(label->PlateScreenRect(), *label), DrawnOnScreen(*lens, label)});
  }
  SortBy(labels, [](const Placing& each) { return std::tuple(each.plate.x, each.plate.y, each.land); }, placingsRoom_);
  // A job's tip slides clear of the HUD's controls and of the tips placed before it, so that its buttons can be
  // tapped; one that no short slide clears of both is kept clear of the controls alone, and one that no short slide
  // clears of those stays by its building, since it is all that tells of the job.
  List<Rect>& obstacles = obstacles_;
  obstacles.assign(measuredControls_.begin(), measuredControls_.end());
  const float gap = labels.empty() ? 0 : BuildeText::RoomAround(labels.front().plate);
  for (const auto& [land, tip] : UpGradingDic) {
    if (!tip || !tip->node->ActiveInHierarchy()) continue;
    const Rect at = Unshifted(tip->ScreenRect(), *tip);
    std::optional<Vec2> shift = SafeArea::ClearShift(at, obstacles, screen);
    if (!shift) shift = SafeArea::ClearShift(at, measuredControls_, screen);
    tip->SetClearance(shift.value_or(Vec2(0)));
    obstacles.push_back(Widened({at.x + tip->Clearance().x, at.y + tip->Clearance().y, at.width, at.height}, gap));
  }
  // Names come after the tips: a neighbour's tip, taller and wider than a name, would cover it otherwise. A name keeps
  // its room from the controls as from its neighbours: one that met a button's caption would read as part of it.
  for (size_t i = 0; i < measuredControls_.size(); ++i) obstacles[i] = Widened(obstacles[i], gap);
  // A name keeps off the other buildings' pictures too, where a short step takes it clear of them as well: a name
  // laid over a neighbour's roof reads as that building's. Where none does, it may stay on a roof that it is drawn
  // over where it stands, but it never steps onto another: it hides instead, as under a control.
  for (const Placing& each : labels) {
    const Vec2 inside = IntoScreen(each.plate, screen, gap);
    const Rect plate{each.plate.x + inside.x, each.plate.y + inside.y, each.plate.width, each.plate.height};
    List<Rect>& withPictures = withPictures_;
    withPictures.assign(obstacles.begin(), obstacles.end());
    for (const Placing& other : labels) {
      if (&other != &each && other.picture) withPictures.push_back(*other.picture);
    }
    std::optional<Vec2> shift = SafeArea::ClearShift(plate, withPictures, screen);
    if (!shift) {
      withPictures.resize(obstacles.size());
      for (const Placing& other : labels) {
        if (&other != &each && other.picture && !other.picture->Overlaps(each.plate))
          withPictures.push_back(*other.picture);
      }
      shift = SafeArea::ClearShift(plate, withPictures, screen);
    }
    each.label->SetClearance(shift ? inside + *shift : Vec2(0));
    each.label->SetCovered(BuildeText::UnderHud, !shift);
    if (shift) obstacles.push_back(Widened({plate.x + shift->x, plate.y + shift->y, plate.width, plate.height}, gap));
  }
  // A name that came back while the ring is open makes way for it, as those under it did when it opened; a ring still
  // on its way checks every name once it is framed.
  for (const int32_t land : namesBack_) {
    if (tipMenu) tipMenu->CoverIfUnder(BuildeTextDic.Get(land));
  }
  namesBack_.clear();
  // A cloud's note shows only whole: not under a control, and not cut by the screen's edge.
  for (const auto& [space, note] : BuildingLockSpaceDic) {
    if (!note) continue;
    note->Follow();
    const Rect plate = CanvasSpace::ScreenRect(note->node);
    const bool whole = screen.Intersection(plate) == plate && !underHud(plate);
    if (note->node->ActiveSelf() != whole) note->node->SetActive(whole);
  }
}

Task<> MyCityUIInterface::PlaySound() {
  co_await WaitSeconds(0.6f, this);
  AudioManagerExtension::PlaySound(AC_Audio::Items::shouhuo_yinliang);
}

void MyCityUIInterface::ShowTipMenu(Ref<CityBuildBase> cityBuildBase) {
  if (!tipMenu) return;
  tipMenu->Show(cityBuildBase);
  FrameTipMenu();
}

// The ring stands over its building and reaches above it, so the camera brings the ring with its captions, and not
// the building alone, to the middle of the free area: no button sits under the HUD's bars. Where the middle still
// leaves a button under a control that reaches into the free area (the paid row at the top right), the ring slides
// on clear of it, as the names do.
void MyCityUIInterface::FrameTipMenu() {
  const auto city = CitySceneManager::Instance();
  if (!tipMenu || !tipMenu->targetBuild || !city || !city->mCityCamera) return;
  const auto pan = city->mCityCamera->node->Get<CameraTranslation>();
  if (!pan) return;
  const Vec3 at = tipMenu->targetBuild->node->Position();
  const Vec3 screen = city->mCityCamera->WorldToScreenPoint(at);
  Rect ring = tipMenu->ScreenExtent();
  const Vec2 middle = ring.Center();
  const Vec2 free = SafeArea::FreeRect().Center();
  ring.x += free.x - middle.x;
  ring.y += free.y - middle.y;
  const List<Rect> controls = SafeArea::Controls();
  const Vec2 aside =
      SafeArea::ClearShift(ring, controls, Rect::FromMinMax({0, 0}, Vec2(Screen::Size()))).value_or(Vec2(0));
  const Vec2 shift = (middle - aside - Vec2(screen.x, screen.y)) * pan->WorldPerPixel();
  pan->focusMargin = glm::max(pan->focusMargin, glm::abs(shift));
  pan->isArrived = false;
  pan->SetTarget(Vec3(at.x + shift.x, at.y + shift.y, 0), false);
}

void MyCityUIInterface::HideTipMenu() {
  if (!tipMenu) return;
  if (tipMenu->node->ActiveSelf()) ringClosedInFrame_ = Time::FrameCount();
  tipMenu->Hide();
}

void MyCityUIInterface::ToggleTipMenu(Ref<CityBuildBase> cityBuildBase) {
  if (tipMenu && tipMenu->node->ActiveSelf()) {
    HideTipMenu();
  } else {
    ShowTipMenu(std::move(cityBuildBase));
  }
}

void MyCityUIInterface::MoveToBuild(Ref<CityBuildBase> cityBuildBase) {
  const auto city = CitySceneManager::Instance();
  if (!city || !city->mCityCamera || !cityBuildBase) return;
  if (const auto pan = city->mCityCamera->node->Get<CameraTranslation>()) {
    const Vec3 at = cityBuildBase->node->Position();
    pan->SetTarget(Vec3(at.x, at.y, 0), false);
  }
}

void MyCityUIInterface::ShowBuildingChoose(const List<int32_t>& list, int32_t id) {
  selectedSpaceId = id;
  buildingChoose = UIManager::Instance().OpenWindowReturnWin<BuildingChooseWindow>(kPopUp);
  if (buildingChoose) buildingChoose->Show(list);
}

void MyCityUIInterface::HideBuildingChoose() {
  selectedSpaceId = 0;
  if (buildingChoose) buildingChoose->FinishWindow();
}

void MyCityUIInterface::ShowSpaceLockCondition(Ref<CitySpace> /*citySpace*/) {}

void MyCityUIInterface::HideSpaceLockCondition(Ref<CitySpace> citySpace) {
  if (!citySpace) return;
  const auto note = SpaceLockDic.Get(citySpace->id);
  if (!note) return;
  spaceLockPool->Release(note);
  SpaceLockDic.erase(citySpace->id);
}

void MyCityUIInterface::ShowBuildingLockSpaceTip(Ref<BuildingLock> buildingLock) {
  Ref<TipLockBuildingSpace> note = BuildingLockSpaceDic.Get(buildingLock->spaceId);
  if (!note) {
    note = buildingLockSpacePool->Get(buildingLockSpaceTemplate->node, buildingLockSpaceParent)
               ->Get<TipLockBuildingSpace>();
    note->node->SetName("spaceLock_" + std::to_string(buildingLock->spaceId));
    BuildingLockSpaceDic.Set(buildingLock->spaceId, note);
  }
  note->Show(buildingLock);
  namesMoved_ = true;
}

void MyCityUIInterface::HideBuildingLockSpaceTip(Ref<BuildingLock> buildingLock) {
  const auto note = BuildingLockSpaceDic.Get(buildingLock->spaceId);
  if (!note) return;
  buildingLockSpacePool->Release(note->node);
  BuildingLockSpaceDic.erase(buildingLock->spaceId);
}

void MyCityUIInterface::ShowBuildName(Ref<CityBuildBase> cityBuildBase) {
  const int32_t land = cityBuildBase->landId;
  Ref<BuildeText> label = BuildeTextDic.Get(land);
  if (!label) {
    label = buildTextPool->Get(buildeTextTemplate->node, buildeTextParent)->Get<BuildeText>();
    BuildeTextDic.Set(land, label);
  }
  label->Show(cityBuildBase);
  namesMoved_ = true;
  if (tipMenu && tipMenu->node->ActiveSelf()) namesBack_.push_back(land);
}

void MyCityUIInterface::HideBuildName(Ref<CityBuildBase> cityBuildBase) {
  if (const auto label = BuildeTextDic.Get(cityBuildBase->landId)) label->Hide();
}

Ref<BuildeText> MyCityUIInterface::GetBuildTextByLandId(int32_t landId) const { return BuildeTextDic.Get(landId); }

Ref<BuildeText> MyCityUIInterface::LabelAt(Vec2 screenPoint) const {
  for (const auto& [land, label] : BuildeTextDic) {
    if (!label || !label->IsShown() || !label->node->ActiveInHierarchy() || !label->cityBuildBase) continue;
    const Ref<Node> plate = label->node->Find("plate");
    if (plate && CanvasSpace::ScreenRect(plate).Contains(screenPoint)) return label;
  }
  return {};
}

// A tap that lands on a building, or on the interface, is theirs; this takes only one on the ground, as the city's
// camera sees it: a press of one finger on a name shown there, with no ring open, and its release on the same name
// without a drag.
void MyCityUIInterface::TapLabelsOverGround() {
  if (Input::TouchCount() != 1) {
    pressedLabel_ = {};
    return;
  }
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began: {
      // A press while a ring is open closes the ring and no more, though it uncovers the names the ring hid.
      const bool ringOpen = tipMenu->node->ActiveSelf() || ringClosedInFrame_ == Time::FrameCount();
      const bool taken =
          ringOpen || Pointers::IsOverInterface(touch.fingerId) || Pointers::Raycast(touch.position).node;
      pressedLabel_ = taken ? Ref<BuildeText>() : LabelAt(touch.position);
      pressedAt_ = touch.position;
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (glm::distance(pressedAt_, touch.position) > Pointers::DragThreshold()) pressedLabel_ = {};
      break;
    case TouchPhase::Ended: {
      const Ref<BuildeText> pressed = std::exchange(pressedLabel_, {});
      if (pressed && glm::distance(pressedAt_, touch.position) <= Pointers::DragThreshold() &&
          LabelAt(touch.position) == pressed) {
        pressed->cityBuildBase->Click();
      }
      break;
    }
    case TouchPhase::Canceled: pressedLabel_ = {}; break;
  }
}

void MyCityUIInterface::ShowProgress(Ref<CityBuildBase> cityBuildBase, Ptr<ITipProgressBehavior> behavior,
                                     bool isUpgrade) {
  const int32_t land = cityBuildBase->landId;
  Ref<TipProgress> tip = UpGradingDic.Get(land);
  if (!tip) {
    tip = tipUpGradingUIPool->Get(tipUpGradingTemplate->node, tipUpGradingParent)->Get<TipProgress>();
    tip->node->SetName("tip_" + std::to_string(land));
    UpGradingDic.Set(land, tip);
  }
  tipProgress = tip;
  const int32_t left = behavior->DataSource();
  tip->Show(cityBuildBase, std::move(behavior));
  namesMoved_ = true;
  upgrading = isUpgrade;
  ShowHelpBtn();
  if (FreeBuildSeconds() >= left) tip->ShowFreeSpeedUpBtn();
}

void MyCityUIInterface::HideUpGrading(Ref<CityBuildBase> cityBuildBase) {
  const auto tip = UpGradingDic.Get(cityBuildBase->landId);
  if (!tip) return;
  tip->tipProgressBehavior = {};
  tipUpGradingUIPool->Release(tip->node);
  UpGradingDic.erase(cityBuildBase->landId);
}

void MyCityUIInterface::ShowHelpBtn() {
  if (!tipProgress) return;
  // The help button makes the tip taller.
  namesMoved_ = true;
  if (upgrading) {
    tipProgress->ShowHelpBtn();
  } else {
    tipProgress->HideHelpBtn();
  }
}

Ref<Node> MyCityUIInterface::GetSpeedUpObj(int32_t buildType) const {
  for (const auto& tip : UpGradingDic.Values()) {
    if (!tip || !tip->cityBuildBase || !tip->cityBuildBase->cityBuilding) continue;
    if (BuildingManager::TypeMatches(tip->cityBuildBase->cityBuilding->buildingData->BuildingType, buildType)) {
      return tip->speedUpButton;
    }
  }
  return {};
}

void MyCityUIInterface::CloseAllNameText() {
  if (buildtextParent) buildtextParent->SetActive(false);
}

}  // namespace game
