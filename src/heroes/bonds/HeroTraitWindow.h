#pragma once

#include <memory>
#include <set>
#include <utility>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct SelectVisitHeroListData;

/// A property's flat and percent bonus; the percent is in hundredths.
struct TraitBonus {
  float flat = 0;
  float percent = 0;
};
using TraitPropTable = OrderedMap<int, TraitBonus>;

/// A trait row that an army reaches, with the army's heroes that carry the trait.
struct TraitWithHeros {
  Maybe<const HeroTeXinDefine> trait;
  List<int> heros;
};

/// One bonus line of a trait level: the property's icon and name, and the value.
class TraitDesPropItem : public Component {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> name, num;

  void Show(int propKey, std::string valStr);
};

/// One level of a trait: how many heroes it takes, whom it serves, and its bonuses.
class TraitDesItem : public Component {
  REFLECTED;

 public:
  Ref<TraitDesPropItem> propMod;
  List<Ref<Image>> icons;
  Ref<Text> desText;

  void Show(const HeroTeXinDefine& t, int index);

 private:
  std::unique_ptr<GoPool<TraitDesPropItem>> _pool;
};

/// A trait's heroes, owned ones first, and its levels with their bonuses. Its static operations describe and sum the
/// traits that armies reach.
class HeroTraitWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> heroListView;
  Ref<Text> Tittle;
  Ref<TraitDesItem> TraitMod;
  std::set<int> heroHave;

  void ShowHeros(int traitType);
  void SelectHero(const Ptr<SelectVisitHeroListData>& data);
  void OnClose();
  const List<Ptr<SelectVisitHeroListData>>& Heros() const { return *_heros; }
  List<Ref<TraitDesItem>> TraitRows() const;

  /// Each trait level the army reaches, with the heroes that carry it; a hero listed twice counts twice.
  static List<TraitWithHeros> GetTraitAndHeros(const List<int>& heros);
  /// Empty, after a logged error, when a bonus text cannot be read.
  static TraitPropTable GetTraitPropsDic(const HeroTeXinDefine& t);
  static List<std::pair<Maybe<const HeroTeXinDefine>, TraitPropTable>> GetTraiInfoOfArmy(const List<int>& heros);
  static List<std::pair<Maybe<const HeroTeXinDefine>, std::pair<List<int>, TraitPropTable>>> GetTraiInfoAndHeroOfArmy(
      const List<int>& heros);
  static TraitPropTable GetTraitPropsInArmy(const List<int>& heros);
  /// The bonuses of the bonds on the army's own side that the army completes.
  static TraitPropTable GetJibansInArmy(const List<int>& heros);
  /// The bonds that the heroes' rows list, hero by hero, each once. A 0 there marks a hero without bonds and names
  /// none.
  static List<int> BondIdsOf(const List<int>& heros);
  /// Each bonus as a coloured value, the flat one of a property before its percent one.
  static List<std::pair<int, std::string>> GetTraitProps(const HeroTeXinDefine& t);
  static std::string GetTraiTarByDefine(const HeroTeXinDefine& t);
  static std::array<std::string, 3> GetTraitDesWithHeroNameTuple(const HeroTeXinDefine& t, const List<int>& heros);
  static std::string GetTraitDes(const HeroTeXinDefine& t);
  static std::string GetTraitDesWithHeroName(const HeroTeXinDefine& t, const List<int>& heros);
  static std::string GetGreen();
  static std::string GetRed();

 private:
  Ptr<List<Ptr<SelectVisitHeroListData>>> _heros = New<List<Ptr<SelectVisitHeroListData>>>();
  std::unique_ptr<GoPool<TraitDesItem>> _traitDesPool;
};

}  // namespace game
