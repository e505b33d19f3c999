#pragma once

#include <set>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Asset.h"
#include "heroes/window/HeroListRows.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AnimatableText;
class GameObjectPool;
class Hero;
class Hero2Window;
class HeroBaseAttributHaveHeroView;
class HeroBaseAttributView;
class Hero2StarView;
class Hero2SkillView;
class Hero2JibanView;
class Hero2treasureView;
class Hero2EquipView;
class HeroShowWithStar;
class ItemShowView;
class RenderTextureTool;
class UIToggleGroup;

/// A row of the hero window's list: a hero's portrait, or the icon of a fragment with its count.
class Hero2ListViewItem : public BaseListViewItem {
  REFLECTED;

  Ref<ItemShowView> ItemView;
  Ref<HeroShowWithStar> HeroShow;
  Ref<Hero2Window> Win;
  Ref<Node> RedPoint;
  Ref<Node> CanStarObj;
  Ref<Node> CanComposeObj;
  int index = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnClicked();
  const Ptr<Hero2ListViewData>& Data() const { return _data; }

  // What the tutorial looks for in a hero row.
  bool canStar() const;
  bool canEquipUp() const;
  bool canEquipOff() const;
  // Marks the row's name with "==", a developer's aid to find a row on the screen.
  void HighLight();

 private:
  Ptr<Hero2ListViewData> _data;
};

/// The heroes: the list of owned heroes or of fragments on the left, the picked hero's figure, power, state and traits
/// in the middle. The detail layout moves the figure to the left.
class Hero2Window : public WindowBase {
  REFLECTED;

 public:
  enum class LeftToggleEnum { Hero = 0, far = 1, near = 2, Frag = 3 };
  enum class RightViewEnum { Attri = 0, Skill = 1, Star = 2, Equip = 3, jiban = 4, treasure = 5 };

  Ref<UIToggleGroup> LeftToggle;
  Ref<UIToggleGroup> SortToggle;
  Ref<UIToggleGroup> SortToggle2;
  Ref<UIToggleGroup> RightViewToggle;
  Ref<UIToggleGroup> MidUpToggle;
  /// The help panel that `TipMsgShow` fills from a TipMsg row.
  Ref<Node> tipMsgPanel;
  Ref<Text> tipMsgPanelText, tipMsgPanelTitleText;
  Ref<ListView> listView;
  List<Ref<Node>> NotEmptyObjs;
  List<Ref<Node>> EmptyObjs;
  List<Ref<Node>> ViewsWhenSelectHero;
  Ref<Node> HeroShow;
  Ref<Node> HeroOnRightParent;
  Ref<Node> HeroOnLeftParent;
  Ref<RenderTextureTool> renderTextureTool;
  Ref<Node> BgImg;
  Ref<Node> ShowHeroDetailBtnObj;
  Ref<Node> ShowHeroDetailBtnObj2;
  Ref<Node> LeftSideHeroAndFrag;
  Ref<Node> HeroList;
  Ref<AnimatableText> HeroFightTxt;
  Ref<Text> HeroNameTxt;
  Ref<Text> HeroStateText;
  Ref<Node> stateUI;
  AssetRef<HeroStateAndObjectsToShowProfile> HeroStateAndStateNameProfile;
  List<Hero2WindowObjBindState> Hero2WindowObjBindStates;
  Ref<Node> ShowDetalRedPoint;
  Ref<Node> StarRedPoint;
  Ref<Node> EquipRedPoint;
  Ref<Node> LvRedPoint;
  Ref<Node> ChangeHeroLeftBtn;
  Ref<Node> ChangeHeroRightBtn;
  Ref<Node> TraitImgMod;
  Ref<Node> TraitParent;
  Ref<HeroBaseAttributHaveHeroView> HeroBaseAttributHaveHeroView;
  Ref<HeroBaseAttributView> HeroBaseAttributView;
  Ref<Hero2StarView> Hero2StarView;
  Ref<Hero2SkillView> Hero2SkillView;
  Ref<Hero2JibanView> Hero2JibanView;
  Ref<Hero2treasureView> Hero2treasureView;
  Ref<Hero2EquipView> Hero2EquipView;
  /// Blocks the window's input while a page plays out a change.
  Ref<Node> maskObj;
  /// Played again at each star the picked hero rises.
  Ref<Node> startUpEffct;
  Ref<Node> RighyViewsParentTran;
  /// Shown in the fragment list only.
  Ref<Node> ComposeBtnObj;
  /// Shown for a hero that an enemy exiled or executed.
  Ref<Node> RebirthBtnObj;

  // The list and its sorts.
  LeftToggleEnum LeftType = LeftToggleEnum::Hero;
  SortToggleEnum SortTyoe = SortToggleEnum::Grade;
  RightViewEnum RightViewType = RightViewEnum::Attri;
  bool IsFageSortByGrad = true;
  bool IsInSelectHeroView = true;
  /// Optional: raised at the end of every detail update made in the selection layout.
  Action OnHeroDetailRefresh;
  /// The rows drawn since the list was last rebuilt, each once.
  List<Ref<Hero2ListViewItem>> inShowItems;
  std::set<int> RedPointHeros;

  void OnAwake() override;
  void Show(bool isOpen);
  void DynamicCall(const List<std::string>& param) override;

  int64_t SelectedId() const { return _selectedId; }
  void SetSelectedId(int64_t value);
  void Refresh();
  const List<Ptr<Hero2ListViewData>>& Entries() const { return *_listViewDatas; }
  /// The hero the entry stands for: itself in the hero lists, the hero its fragments make in the fragment list.
  int GetHeroIdByAnyId(int64_t id) const;
  int GetHeroIndex() const;
  /// The hero whose figure stands on the stage, 0 while none does.
  int ShownModelHeroId() const { return _inShowModelHeroId.Value(); }

  // Toggles and buttons.
  void OnLeftToggle(int type);
  void OnSortType(int type);
  void OnFragSort(std::string i);
  void OnRightViewType(int type);
  /// The hero-type toggles answer nothing.
  void OnHeroTypeToggle(int type);
  void OnShowHeroDetailBtnClicked();
  void OnBackButtonClicked();
  void OnChangeHeroBtnClicked(bool isLeft);
  void OnComposeHeroBtnClick();
  void OnHeroDesBtn();
  void OnHeroRansomButtonClicked();
  /// The army picker's caption follows the kind: a rescue, a revenge, or an attack.
  void OnAttakButtonClicked(std::string type);
  /// What the army picker calls back with the army the player chose.
  Task<> Attak(int armyId, int heroId);
  Task<> OnHeroResetClick();
  /// Bringing back a hero that fell, and saving one that is held.
  void OnHeroRebirthClicked();
  void OnHeroSaveClicked();
  void TipMsgShow(int msgId);
  void HideTipMsg();
  void ShowTraitHeros(int id);

  // The first row of the list whose hero the tutorial may lead to.
  Ref<Hero2ListViewItem> GetCanStarUpHeroItem() const;
  Ref<Hero2ListViewItem> GetCanEquipUpHeroItem() const;
  Ref<Hero2ListViewItem> GetCanEquipOffHeroItem() const;
  Ref<Hero2ListViewItem> GetCanMagicHeroItem() const;
  Ref<Hero2ListViewItem> GetCanStrenthUpHeroItem() const;
  Ref<Hero2ListViewItem> GetCanGemHeroItem() const;

 protected:
  void OnDestroy() override;
  void DoEnable() override;
  void DoDisable() override;

 private:
  void OnUpdate() override;
  bool SholdResetScroll();
  void ResetStates();
  void ResetHeroModSelect();
  void BindToggles(bool bind);
  void ShowHeroSelectView(bool isSelectView);
  void RefreshRight();
  void HideRightViews();
  void ShowHeroDetail(bool isNew);
  void ShowTraits(const HeroDefine& heroDef);
  void ShowState(const Ptr<Hero>& hero);
  void AdapterUiObjects(const Ptr<Hero>& hero);
  void UpdateTime();
  void UpdateLoadHeroModel();
  Task<> LoadHeroByName(std::string model);
  void ShowChangeHeroIndexBtn();
  void SortHeroes(List<Ptr<Hero2ListViewData>>& entries) const;
  void SortFragments(List<Ptr<Hero2ListViewData>>& entries) const;
  Ref<Hero2ListViewItem> FirstRow(const std::function<bool(Hero2ListViewItem&)>& test) const;
  Ptr<Hero> PickedHero() const;
  void OnHeroChange(Ptr<Hero> hero);
  void OnItemChange();

  int64_t _selectedId = 0;
  bool _sholdResetScroll = true;
  bool _sholdRightAnimation = true;
  Ptr<List<Ptr<Hero2ListViewData>>> _listViewDatas = New<List<Ptr<Hero2ListViewData>>>();
  Ptr<Hero> _hero;
  BindableProperty<int> _waidiTineCountDown;
  std::string stateLabel_;
  bool isTimeShow = false;
  int toShowheroModelHeroId = 0;
  BindableProperty<int> _inShowModelHeroId;
  bool _inLoading = false;
  Ref<GameObjectPool> _traitPool;
  Ref<Node> stage_;
  float listHeight_ = 0;
  // Hidden under a window that covers it while it stays open.
  bool hiddenInStack_ = false;
};

namespace UIUtils {
/// The row of the open hero window that the tutorial points at: kinds 1 to 6 look for a hero that can put on equipment,
/// rise a star, take equipment off, enchant, strengthen or socket it. None for any other kind or without the window.
Ref<Node> GetHeroWithType(int type);
}  // namespace UIUtils

}  // namespace game
