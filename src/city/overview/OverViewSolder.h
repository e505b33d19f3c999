#pragma once

#include <memory>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "engine/scene/Component.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tables {
struct SoldierDefine;
}

namespace game {

class Soldier;
class SortArrowView;

/// One troop kind's counts.
struct OverViewSolderData {
  int32_t SolderId = 0;
  Maybe<const tables::SoldierDefine> Soldier;
  int32_t ActiveNum = 0, InjuredNum = 0, InArmyNum = 0;
};

/// One troop kind: its level and kind, idle and deployed, injured, the idle troops' upkeep and its tags.
class OverViewSolderItem : public Component {
  REFLECTED;

 public:
  Ref<Text> SolderName, Level, SolderType, Num, InjuredNum, ResUse;
  Ref<Image> HeadIcon, HeadBg;
  /// The text of each troop `Type`.
  List<int32_t> SoldierTypeId;
  /// A text and an image each.
  List<Ref<Node>> SoldierTypes;

  Ref<OverViewSolderItem> SetSolderData(const OverViewSolderData& data);

 private:
  void ShowTags(const tables::SoldierDefine& soldier);
};

/// The troop tab of the overview, sorted by kind or by tags.
class OverViewSolder : public Component {
  REFLECTED;

 public:
  Ref<OverViewSolderItem> Mod;
  Ref<Node> EmptyObj;
  Ref<SortArrowView> SortArrowView1, SortArrowView2;

  void Refresh();
  void SoldChange(const List<Ptr<Soldier>>& soldiers);
  void HealSoldChange(const List<Ptr<Soldier>>& soldiers);
  List<OverViewSolderData> GetSortedList(const OrderedMap<int, OverViewSolderData>& datas) const;
  void OnTypeSortClicked();
  void OnLevelSortClicked();
  /// The tag key by which the tag column sorts.
  static int32_t TagKey(const List<int32_t>& tags);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<OverViewSolderItem>> _pool;
  List<Ref<OverViewSolderItem>> _items;
  int32_t _sortType = 1, _sortTypeDir = 1, _sortLevelDir = 1;
};

}  // namespace game
