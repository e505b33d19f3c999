#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class CityBuilding;

/// One building: level, upgrade and its count-down, and the hero dispatched to it.
class OverViewBuildingItem : public Component {
  REFLECTED;

 public:
  Ref<Image> BuildIcon, HeroHead, HeroHeadBg, HeroAdd;
  Ref<Text> Name, Level, LevelAndMaxLevel, HeroName, HeroLv, InLevelUpState, LevelUpTime;
  /// The edge of the square that the picture is fitted into.
  float IconSize = 100;
  Ref<ButtonEffect> LevelUpButton;
  Ref<Node> SpeedupButton;

  Ref<OverViewBuildingItem> Show(Ptr<CityBuilding> build);
  const Ptr<CityBuilding>& Building() const { return _building; }
  void UpdateBuildLevelUpState();
  void OnLeveUpButtonClicked();
  Task<> OnHeadClick();
  Task<> OnClickRemoveButton();
  /// The picture's size inside the square of edge `edge`, keeping its shape.
  static Vec2 FitInSquare(Vec2 size, float edge);
  /// Whether a hero may be dispatched to the building.
  static bool HasHeroSlot(int32_t type, int32_t bigType);

 protected:
  void OnUpdate() override;

 private:
  Ptr<CityBuilding> _building;
  BindableProperty<bool> _isBuildUping;
  BindableProperty<int> _buildUpNeedTime;
};

/// The building tab of the overview: every unlocked building, highest level first.
class OverViewBuilding : public Component {
  REFLECTED;

 public:
  Ref<OverViewBuildingItem> Mod;

  void Refresh(int32_t id);
  /// Those of `buildings` that are listed, in their order.
  static List<Ptr<CityBuilding>> Listed(List<Ptr<CityBuilding>> buildings);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<OverViewBuildingItem>> _pool;
};

}  // namespace game
