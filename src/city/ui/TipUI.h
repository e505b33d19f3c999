#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Image;
class LayoutGroup;
}  // namespace engine

namespace game {

class BuildeText;
class CameraPinchZoom;
class CityBuildBase;

/// An overlay element that stays on a scene object: each frame it turns the target's place in the city camera into a
/// place on the overlay canvas, adds its offset, and grows as the player zooms in.
class TipUI : public Component {
  REFLECTED;

  float pinchZoomval = 0.08f;
  Ref<Camera> sceneCamera;
  Ref<Camera> UICamera;
  /// In canvas world units.
  Vec3 offSet{0};
  /// None: the element stays where it is.
  Ref<Node> target;
  Ref<CameraPinchZoom> cameraPinchZoom;

  void Init(Ref<Node> follow);
  Vec3 TargetScreenPos() const;
  void SetPos();
  /// Takes the target's place and the zoom's size now, shown or not.
  void Follow();
  /// Moves the element this far from where it follows its target, in screen pixels, from now on, so that it lies
  /// clear of the HUD and of its neighbours.
  void SetClearance(Vec2 shift);
  Vec2 Clearance() const { return clearance_; }

 protected:
  virtual void LateStep();
  /// The clearance as a move on the canvas, which the place that follows the target includes.
  Vec3 ClearanceInCanvas() const;

 private:
  void OnLateUpdate() override;
  Vec2 clearance_{0};
};

/// The ring of function buttons over a tapped building. Slot i runs the building's function i + 1.
class TipButtonMenu : public TipUI {
  REFLECTED;

  static constexpr int kSlots = 5;

  Ref<LayoutGroup> horizontalLayout;
  Ref<CityBuildBase> targetBuild;
  /// The icon of each slot; its parent is the slot, and the first text below it the caption.
  List<Ref<Image>> btnTips;
  List<Ref<Node>> Btns;
  int32_t index = 0;
  float allAngle = 90;
  float offsetAngle = 10;
  float targetdis = 2;
  int32_t BtnCount = 0;

  void Show(Ref<CityBuildBase> building);
  void Hide();
  void BtnClick(int index);
  void AdjustBtn(int count, float angle);
  void SetOffset();
  /// The screen rectangle (y up) around the shown buttons with their captions and the building's point.
  Rect ScreenExtent() const;
  /// Open, with the camera come to rest on it.
  bool IsFramed() const;
  /// Adds the screen rectangle (y up) of each shown button with its caption: while the ring is open its buttons stand
  /// over the town as the HUD's do, and the names keep clear of them alike.
  void ButtonRects(List<Rect>& into) const;
  /// Hides the shown name when a button or its caption lies over it, while the ring is framed.
  void CoverIfUnder(const Ref<BuildeText>& label);

 protected:
  void LateStep() override;

 private:
  void ShowTargetName(bool shown);
  Task<> HideNamesUnderButtons();
  void CoverNamesUnderButtons();
};

}  // namespace game
