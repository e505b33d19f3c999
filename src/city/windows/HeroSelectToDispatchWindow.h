#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DispatchHeroInfoPreview;
class Hero;

/// One idle hero of the picker; a tap selects it.
class DispatchSelectHeroItemView : public BaseListViewItem {
  REFLECTED;

 public:
  /// The hero selected in the picker, shared by its rows; 0 for none.
  static inline int SelectedHeroId = 0;

  Ref<Image> HeroIconBg, HeroIcon;
  Ref<Text> HeroLv, HeroName;
  Ref<Node> HighLight;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnHeroClicked();

 private:
  Ptr<Hero> _hero;
};

/// Chooses the hero to post to a building: the one posted now beside the one selected, with the bonus it would give.
/// It lives for one choice, which `Show` yields: a hero id, or 0 when the player leaves or chose none.
class HeroSelectToDispatchWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<DispatchHeroInfoPreview> CurrentHeroInfoPreview, NextHeroInfoPreview;
  Ref<ListView> HeroListView;
  Ref<Node> EmptyObj;

  Task<int> Show(Ptr<BuildingData> buildingData);
  void ShowHeroList();
  void OnClickConfirm();
  void OnClickExit();
  /// The idle heroes, the best at the building's attribute first.
  static List<Ptr<Hero>> IdleHeroes(int prefer);

 private:
  Ptr<BuildingData> _buildingData;
  int _confirmHeroId = 0;
  bool _allowExit = false;
  bool _choosing = false;  // while `Show` waits for the choice
};

namespace UIUtils {
/// Opens the picker over the current window, waits for the choice, closes it and returns the hero id (0 for none).
Task<int> ShowSelectHeroWindowsForDispatch(Ptr<BuildingData> buildingData);
}  // namespace UIUtils

}  // namespace game
