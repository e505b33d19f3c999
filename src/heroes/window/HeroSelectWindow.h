#pragma once

#include "common/Prelude.h"
#include "config/store/RowList.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
}

namespace game {

class HeroSelectWindow;
class HeroShow;
class HeroTraitWindow;

/// One hero of a list that can be marked, with the window it reports taps to.
struct SelectVisitHeroListData {
  bool IsSelected = false;
  Maybe<const HeroDefine> Hero;
  Ref<HeroSelectWindow> contoler;
  /// Set in the trait window, which greys the heroes the player lacks.
  Ref<HeroTraitWindow> win;
};

/// A hero row of the picker.
class HeroVisitListViewItem : public BaseListViewItem {
  REFLECTED;

  Ref<HeroShow> heroShow;
  Ptr<SelectVisitHeroListData> data;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnHeroClicted();
};

/// Shows which heroes a pool or a party can bring, and lets the player mark one. It only displays.
class HeroSelectWindow : public WindowBase {
  REFLECTED;

  Ref<ListView> heroListView;
  Ref<Text> Tittle;

  void ShowHeros(const RowList<HeroDefine>& heros, std::string tittle);
  void SelectHero(const Ptr<SelectVisitHeroListData>& data);
  void OnClose();
  const List<Ptr<SelectVisitHeroListData>>& Heros() const { return *_heros; }

 private:
  Ptr<List<Ptr<SelectVisitHeroListData>>> _heros = New<List<Ptr<SelectVisitHeroListData>>>();
};

}  // namespace game
