#pragma once

#include "items/blacksmith/BlackSmithViews.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/ItemCounts.h"

namespace game {

/// The smithy: one tab per unlocked function, the list of recipes or pieces of that tab, and the selected entry with
/// what can be done with it: make, socket, take apart, compose and recycle.
class BlackSmithWindow : public WindowBase, public IBlaskSmithListener {
  REFLECTED;

 public:
  Ref<BlackSmithView> View;
  /// Set while the one-key window is shown: item changes then wait for its closing.
  bool refreshBlock = false;

  void DoEnable() override;
  void DoDisable() override;

  BlackSmithType SelectedBlackSmithType() const { return _selectedBlackSmithType; }
  void SetSelectedBlackSmithType(BlackSmithType type);
  int32_t SelectedEquipIndex() const { return _selectedEquipIndex; }
  void SetSelectedEquipIndex(int32_t value);
  const BlackSmithEquipListData* GetSelectedEquip() const;
  const List<BlackSmithEquipListData>& LeftDataList() const { return _leftDataList; }
  const List<Ref<BlackSmithToggleView>>& Toggles() const { return _toggles; }

  void InitToggles();
  void RefreshSmithType(BlackSmithType smithType);
  void InitializationLeftList(BlackSmithType blackSmithType);
  List<BlackSmithEquipListData> GetNewDataList(BlackSmithType blackSmithType);
  BlackSmithEquipListData GetDataByType(BlackSmithType type, Maybe<const ItemDefine> itemDefine, Ptr<ItemBase> item,
                                        Maybe<const ItemMakeDefine> itemMake, int index);
  void RefreshRightView(BlackSmithType smithType, const BlackSmithEquipListData* itemData);
  void ShowMake(const BlackSmithEquipListData& data);
  void ShowGem(const BlackSmithEquipListData& data);
  void RenderItemScroll(const List<ScrollItemData>& entries);
  /// The lowest quality with a socket row, worked out once per run.
  static int32_t GetHoleMiniGrade();
  const List<Ref<EquipHoleView>>& EquipHoles() const { return _equipHoles; }
  /// Gold for making the recipe at once: its whole time's worth, truncated, plus one.
  static int32_t MakeAtOncePrice(const ItemMakeDefine& recipe);
  /// The material that taking the piece apart yields: the sum of its attributes' worths, truncated.
  static int32_t TakeApartAmount(const ItemBase& item);

  void OnItemChange();
  void OnItemMakeDataChange() override;
  void OnTreasureClicked();
  void OnCloseClicked();

  // The compose, take-apart and recycle views.
  void ShowComposite(const BlackSmithEquipListData& data);
  Task<> ComposeItem(int fragItemId, int aimNumber, int resHave, int oneEquipResNeed, bool composeAll, int resId);
  void ShowTakeApart(const BlackSmithEquipListData& data);
  Task<> TakeApart(BlackSmithEquipListData data, List<UIUtils::ItemConfigIdAndNumber> gains);
  Task<> ShowRecycleing(BlackSmithEquipListData data);
  Task<> RecycleEquip(BlackSmithEquipListData data, List<UIUtils::ItemConfigIdAndNumber> gains);
  void ShowTakApartAndRecycle(const ItemBase& item);

 private:
  void OpenOneKey(bool isTakeApart);
  void SlideIn(Ref<Node> target, bool vertical, bool& playing);

  List<Ref<BlackSmithToggleView>> _toggles;
  List<BlackSmithEquipListData> _leftDataList;
  List<Ref<EquipHoleView>> _equipHoles;
  Ref<ListView> _inUseListView;
  BlackSmithType _oldSelected = BlackSmithType::Make;
  BlackSmithType _selectedBlackSmithType = BlackSmithType::Make;
  int32_t _selectedEquipIndex = -1;
  bool _isListViewAnimationPlaying = false;
  bool _isRightObjsAnimationPlaying = false;
  // Counts the recycle previews, so that one answered after another selection is dropped.
  int32_t _previewTicket = 0;
};

}  // namespace game
