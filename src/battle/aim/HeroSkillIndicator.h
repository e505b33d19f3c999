#pragma once

#include "battle/model/GameEntity.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ProgressBar;

/// The skill button of one of the viewer's heroes: level, frame, head and troop kind, health, the energy toward the
/// skill's cost, the cool-down, and overlays while the hero is controlled or dead.
class HeroSkillIndicator : public Component {
  REFLECTED;

  Ref<Image> IconBg;
  Ref<Image> HeadIcon;
  Ref<Node> ReleaseEffect;
  Ref<Node> DeadEffect;
  Ref<Node> ControlledEffect;
  Ref<Text> HeroLevel;
  float Energy = 0;
  Ref<Node> SkillCD;
  Ref<Text> SkillCDTxt;
  Ref<ProgressBar> HpBar;
  Ref<ProgressBar> EnergyBar;
  Ref<Image> SoldierKindIcon;
  Maybe<const tables::SkillConifgDefine> SkillConfig;

  /// `origin`, the hero's figure, is not read.
  void Init(GameEntity& heroEntity, Ref<Node> origin);
  void UpdateEnergy(float energy);
  void UpdateHp(int32_t hp);
  void ShowReleaseEffect();
  /// Forgets the hero: the button keeps its last look.
  void Clear();
  /// Pressing the button does nothing: skills go off as the battle's record says.
  void OnPress();

  bool IsEnergyEnough() const { return Energy >= _heroSkillCost; }
  bool IsAlive() const;
  bool IsControlled() const;
  bool CanReleaseSkill() const;

 protected:
  void OnUpdate() override;

 private:
  float _heroSkillCost = 10;
  float _heroMaxHp = 0;
  Ref<GameEntity> _hero;
  Ref<GameEntity> _formation;
};

}  // namespace game
