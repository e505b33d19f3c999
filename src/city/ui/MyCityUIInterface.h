#pragma once

#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/containers/Sort.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class CityBuildBase;
class BuildeText;
class BuildingLock;
class TipLockBuildingSpace;
class ITipProgressBehavior;
class TipButtonMenu;
class TipProgress;
class GameObjectPool;
class CitySpace;

/// The city's overlay layer: the one owner of what is drawn over the scene for a building, and of the camera glides to
/// a building.
class MyCityUIInterface : public Component {
  REFLECTED;

  /// The layer of the loaded city; none without one.
  static Ref<MyCityUIInterface> Instance();

  Ref<TipButtonMenu> tipMenu;
  Ref<Node> buildtextParent;
  /// Parent of the name labels, with the label template.
  Ref<Node> buildeTextParent;
  Ref<BuildeText> buildeTextTemplate;
  OrderedMap<int32_t, Ref<BuildeText>> BuildeTextDic;
  /// Parent of the notes over the extra spaces' clouds, with the note template.
  Ref<Node> buildingLockSpaceParent;
  Ref<TipLockBuildingSpace> buildingLockSpaceTemplate;
  /// By space number.
  OrderedMap<int32_t, Ref<TipLockBuildingSpace>> BuildingLockSpaceDic;
  /// Holds the progress tips, made from the template beside them.
  Ref<Node> tipUpGradingParent;
  Ref<TipProgress> tipUpGradingTemplate;
  /// By land id.
  OrderedMap<int32_t, Ref<TipProgress>> UpGradingDic;
  /// Parent of the plots' lock notes, with the note template; none in a scene without them.
  Ref<Node> spaceLockParent;
  Ref<Node> spaceLockTemplate;
  OrderedMap<int32_t, Ref<Node>> SpaceLockDic;
  /// Set-active pools of the four kinds of element: a returned one is hidden and kept for the next.
  Ref<GameObjectPool> buildTextPool, tipUpGradingUIPool, spaceLockPool, buildingLockSpacePool;
  /// The last tip shown belongs to an upgrade.
  bool upgrading = false;
  Ref<TipProgress> tipProgress;

  /// Does nothing: a plot's lock shows its condition itself.
  void ShowSpaceLockCondition(Ref<CitySpace> citySpace);
  void HideSpaceLockCondition(Ref<CitySpace> citySpace);
  void ShowBuildingLockSpaceTip(Ref<BuildingLock> buildingLock);
  void HideBuildingLockSpaceTip(Ref<BuildingLock> buildingLock);
  void ShowBuildName(Ref<CityBuildBase> cityBuildBase);
  /// The label stays recorded for the land.
  void HideBuildName(Ref<CityBuildBase> cityBuildBase);
  Ref<BuildeText> GetBuildTextByLandId(int32_t landId) const;
  /// The shown name label whose plate lies under the screen point; none when no label does.
  Ref<BuildeText> LabelAt(Vec2 screenPoint) const;
  void ShowProgress(Ref<CityBuildBase> cityBuildBase, Ptr<ITipProgressBehavior> behavior, bool upgrading);
  void HideUpGrading(Ref<CityBuildBase> cityBuildBase);
  void ShowHelpBtn();
  /// The speed-up button of the first shown tip whose building's type contains the digits of `buildType`.
  Ref<Node> GetSpeedUpObj(int32_t buildType) const;

  void ShowTipMenu(Ref<CityBuildBase> cityBuildBase);
  void FrameTipMenu();
  void HideTipMenu();
  void ToggleTipMenu(Ref<CityBuildBase> cityBuildBase);
  /// The camera glides until the building is in the middle.
  void MoveToBuild(Ref<CityBuildBase> cityBuildBase);
  void CloseAllNameText();

  /// Opens the choice of what to build on an empty plot.
  void ShowBuildingChoose(const List<int32_t>& list, int32_t id);
  /// The plot whose choice is open; 0 when none.
  int32_t SelectedSpaceId() const { return selectedSpaceId; }
  void HideBuildingChoose();
  /// A harvest's sound, a moment after the grant.
  Task<> PlaySound();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

 private:
  void OnResGot();
  /// The jobs' tips slide a little, when they must, to lie clear of the HUD's controls and of each other; then each
  /// label slides to lie clear of the controls, of the tips and of the labels placed before it (from the left), and
  /// one that no short slide clears steps aside until the camera moves it clear. Measured again only on a frame where
  /// the camera, the controls, the labels or the tips moved, or a label's plate changed its place or its size.
  void KeepNamesClearOfHud();
  /// A label may lie over bare ground, where no building takes the tap: a tap there, on the label, is its building's.
  void TapLabelsOverGround();
  List<Rect> hudControls_, measuredControls_;
  /// The shown names' plates' sizes, in the order of `BuildeTextDic`.
  List<Vec2> nameSizes_, measuredSizes_;
  Vec4 measuredView_{0};
  bool namesMoved_ = true;
  /// Names shown again while the ring was open, to be checked against it once placed.
  List<int32_t> namesBack_;
  /// What a measuring works in, kept with its room from one to the next.
  struct Placing {
    int32_t land;
    Ref<BuildeText> label;
    Rect plate;
    /// What its building draws on the screen, its clear margins left out; none for a building drawn nowhere.
    std::optional<Rect> picture;
  };
  List<Placing> placings_;
  /// What each building's picture draws, in its own space, as last read for that renderer, picture and size.
  struct DrawnPicture {
    const void* renderer;
    const void* sprite;
    Rect bounds;
    std::optional<Rect> drawn;
  };
  List<DrawnPicture> drawnPictures_;
  std::optional<Rect> DrawnOnScreen(const Camera& lens, const Ref<BuildeText>& label);
  SortRoom placingsRoom_;
  List<Rect> obstacles_, withPictures_;
  int32_t selectedSpaceId = 0;
  /// The name that a finger went down on, over the ground, clear of the interface and of every building; none
  /// otherwise.
  Ref<BuildeText> pressedLabel_;
  Vec2 pressedAt_{0};
  /// The frame in which an open ring was last closed.
  int ringClosedInFrame_ = -1;
  Ref<class BuildingChooseWindow> buildingChoose;
};

}  // namespace game
