#pragma once

#include <memory>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/ToggleList.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;
class HeroRelation;
class HeroShowView;
class HeroStarAtrrAddView;

/// The hero window's bond page: the hero's bonds as tabs; for the chosen one its partners joined to the hero by
/// lines, its description and its bonuses. Partners on the hero's side whom the player lacks are grey.
class Hero2JibanView : public Component {
  REFLECTED;

 public:
  /// One tab: the bond's name, and choosing it shows the bond.
  class ToggleData : public IToggleListData {
   public:
    ToggleData(Maybe<const HeroRelation> relation, Ref<Hero2JibanView> owner)
        : heroRelation(std::move(relation)), view(std::move(owner)) {}
    std::string Name() override;
    bool Selected() override;

    Maybe<const HeroRelation> heroRelation;
    Ref<Hero2JibanView> view;
  };

  Ref<HeroShowView> ThisHero, OtherHeroMod;
  Ref<Node> EnemyHeroLable, ThisHeroLable;
  Ref<ToggleList> Toggles;
  Ref<Node> NoJibanObg, HaveJibanObg;
  float uiScale = 0.1f;
  Ref<Text> DexTxt;
  List<Ref<HeroStarAtrrAddView>> AtrrAddViews;
  Ref<Node> TopLayOut;
  Color ThisColor{1, 1, 1, 1}, EnemyColor{1, 0, 0, 1};
  Ref<Node> midPoint;
  int lineW = 4;
  int shortLineLenth = 20;
  List<Ref<Image>> _lines;

  void Show(Ptr<Hero> hero);
  void ShowJiban();
  Task<> ShowLines(List<Ref<Node>> tras, bool isEnemy);
  void ShowLine(Vec3 position, float width, float height);

  Maybe<const HeroRelation> SelectedJiban() const { return _selectedJiban; }
  void SetSelectedJiban(Maybe<const HeroRelation> relation) { _selectedJiban = std::move(relation); }
  List<Ref<HeroShowView>> Partners() const;
  int LinesUsed() const { return _lineIndexTemp; }
  /// The connector images: the stub up, the bar, then a stub down to each partner.
  const List<Ref<Image>>& Lines() const { return _lines; }

 private:
  Maybe<const HeroDefine> _h;
  Maybe<const HeroRelation> _selectedJiban;
  std::unique_ptr<GoPool<HeroShowView>> _pool;
  int _lineIndexTemp = 0;
  int _drawing = 0;
};

}  // namespace game
