#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;
class ItemBase;

/// The hero window's sorts; their weights make the score of `Hero2ListViewData::ComparerNum`.
enum class SortToggleEnum { Level = 0, Grade = 1, fight = 2 };

/// One entry of the hero window's list: an owned hero, or the fragments of one.
class Hero2ListViewData {
 public:
  int index = 0;
  bool IsHero = false;
  Ptr<class Hero> Hero;
  Maybe<const ItemDefine> Item;
  /// The bag stack of the fragment; none when the player owns none.
  Ptr<class ItemBase> ItemBase;
  /// Whether the stack could compose its hero when the list was built.
  bool CanCompose = false;

  int64_t Id() const;
  /// The hero's id, or the one that the fragments make (the number before ":" in the item's Data).
  int HeroId() const;
  /// Owned fragments: the stack's count, 0 without one.
  int FragNum() const;

  /// The hero sort's score of x against y; the window sorts by it, highest first.
  static int ComparerNum(const Hero2ListViewData& x, const Hero2ListViewData& y,
                         const std::map<SortToggleEnum, int>& sortWightMap, const std::map<int, float>& delfSort);
};

/// The name and colour of one hero state.
struct HeroStateAndStateName {
  REFLECTED;
  HeroState State{};
  std::string StateName;
  Color Color;
  int StateNameId = 0;
};

/// The states' names and colours that the hero screens share; the first entry of a state wins.
class HeroStateAndObjectsToShowProfile : public Settings {
  REFLECTED;

  List<HeroStateAndStateName> HeroStateAndObjects;

  /// None for a state without an entry.
  const HeroStateAndStateName* Find(HeroState state) const;
};

/// An object shown only while the hero is in one of the states.
struct Hero2WindowObjBindState {
  REFLECTED;
  Ref<Node> Obj;
  List<HeroState> ShowState;

  void Apply(HeroState state) const;
};

/// The text of a hero's type.
struct HeroTypeData {
  HeroType heroType{};
  std::string HeroTypeName;

  static HeroTypeData GetHeroType(int type);
};

/// A compact row of an owned hero: head, coloured name, level.
class HeroTrainHead : public BaseListViewItem {
  REFLECTED;

  Ref<Text> txt_Name;
  Ref<Text> txt_Lv;
  Ref<Image> image;
  Ptr<class Hero> hero;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void Refresh();
};

}  // namespace game
