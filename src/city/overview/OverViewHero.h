#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
}

namespace game {

class Hero;
class HeroLoyalPanel;
class HeroShow;
class HeroStateAndObjectsToShowProfile;
class HeroUpGradeLevel;
class OverViewHero;
class SlidDownUi;
class SortArrowView;

/// One key of the hero order: an attribute id, or -1 level, -2 stars, -3 grade.
struct HeroPropertySortData {
  int32_t Id = 0;
  /// +1 ascending, -1 descending.
  int32_t Vector = -1;
  int32_t Wight = 0;
  std::string Name;
};

/// One attribute of a hero row.
class OverViewHeroItemAttr : public Component {
  REFLECTED;

 public:
  Ref<Node> AddButton;
  Ref<Text> Name, Value;

  void OnAddButtonClicked();
};

/// One hero: portrait, state, chosen attributes, stars, and the way to its level-up and loyalty.
class OverViewHeroItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<HeroShow> HeroShow;
  Ref<Text> HeroState;
  List<Ref<OverViewHeroItemAttr>> AtrrList;
  Ref<Node> StarParent;
  Ref<OverViewHero> OverViewHero;
  Ref<HeroUpGradeLevel> UpGradeLevel;
  Ref<HeroLoyalPanel> HeroLoyalPanel;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnLevelUpButtonClicked();
  void OnLoyaltyAddClicked();

 private:
  /// False, with a tip, for a hero that may not be trained now.
  bool CanGrow();

  Ptr<Hero> _hero;
};

/// The hero tab of the overview: the player's heroes, sorted by keys the player reorders and flips.
class OverViewHero : public Component {
  REFLECTED;

 public:
  Ref<Node> EmptyItem;
  Ref<SortArrowView> SortArrowView;
  Ref<ListView> ListView;
  Ref<SlidDownUi> OrderSlide;
  List<int32_t> ShowHeroAttrs;
  AssetRef<HeroStateAndObjectsToShowProfile> HeroStateAndStateNameProfile;
  Ref<Text> HeroCount;
  /// The panels the rows open.
  Ref<HeroUpGradeLevel> UpGradeLevel;
  Ref<HeroLoyalPanel> LoyalPanel;

  /// The last entry is the primary key.
  List<HeroPropertySortData> PropertySort;
  /// The hero whose panel was opened last; the list scrolls back to it.
  int32_t CurrentHero = 0;

  List<HeroPropertySortData> GetDelfualtSortingList() const;
  void Refresh();
  void OnHero(const Ptr<Hero>& hero);
  List<Ptr<Hero>> GetSortedList(List<Ptr<Hero>> heros);
  void OnSlidSelected(int index);
  void SetSort(int id, bool justReDir);
  void OnSortDirChange();
  Task<> SortWithCro(List<Ptr<Hero>> heros);
  void OnSortFinished(List<Ptr<Hero>> heros);
  /// The value of one key for a hero.
  static int32_t KeyOf(Hero& hero, int32_t id);
  int32_t SortDir() const { return _sortDir; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isSorting = false;
  int32_t _sortDir = -1;
};

}  // namespace game
