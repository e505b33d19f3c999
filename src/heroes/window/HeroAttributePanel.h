#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DimensionPropsPanel;
class GameObjectPool;
class Hero;
class HeroLoyalPanel;
class SkillUIItem;

/// An owned hero at a glance: class, name, stars, troop-type aptitudes, the attribute radar, loyalty out of 100 and
/// the hero's skills. An empty skill slot that is open leads to the skill books.
class HeroAttributePanel : public Component {
  REFLECTED;

 public:
  Ref<Image> typeIcon;
  Ref<Text> HeroName;
  Ref<Text> qiang, dao, gong, qi, qixie;
  Ref<Text> zhongcheng;
  Ref<Image> mSlider_zhongcheng;
  /// Its children are the star slots.
  Ref<Node> starsParent;
  Ref<DimensionPropsPanel> dimensionPropsPanel;
  Ref<HeroLoyalPanel> heroLoyalPanel;
  /// The skill cell copied once per skill, and where the copies go.
  Ref<SkillUIItem> skillItemMod;
  Ref<Node> skillItemParent;
  List<Ref<SkillUIItem>> skillUIItems;
  Ptr<Hero> currHero;

  void Set(Ptr<Hero> hero);
  void SetStar();
  void SetAttr();
  void SetSkill();
  void OpenSkillOperationPanel();
  void OpenSkillOperationPanel(Ref<SkillUIItem> item);
  void OpenLoyalPanel();

 protected:
  void OnCreate() override;

 private:
  Ref<GameObjectPool> skillPool;
};

}  // namespace game
