#pragma once

#include <tuple>

#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "config/store/RowList.h"
#include "network/BaseManager.h"

namespace game {

/// The rows of one drop team, with its guaranteed items and the items that its random groups can give.
class DropGroupData {
 public:
  explicit DropGroupData(RowList<DropGroupDefine> group) : group(std::move(group)) {}

  RowList<DropGroupDefine> group;
  List<IntPair> fixItems;
  RowList<DropItemDefine> randomItems;
};

/// What a reward (a drop team id) holds, read from the drop tables so that windows can show it before the server
/// grants it. Built once with the managers; it keeps no server state.
class DropManager : public BaseManager {
 public:
  DropManager();

  OrderedMap<int32_t, Ptr<DropGroupData>> dropGroupDatas;

  /// None for an id without rows.
  Ptr<DropGroupData> GetGroupDataById(int32_t id) const;
  /// The team's own list, not a copy.
  const List<IntPair>& GetFixedtems(int32_t id) const;
  /// Each with a count of 1, in row order and then item order; nothing is merged.
  List<IntPair> GetShowItems(int32_t id) const;
  List<IntPair> GetAllItems(int32_t id) const;
  /// (item, count, fixed).
  List<std::tuple<int32_t, int32_t, bool>> GetAllItemsAndTag(int32_t id) const;

  /// Grades in the order they first appear; a piece that is no number stands for 0.
  static List<int32_t> GetQuality(std::string_view text);

 private:
  void InitDatas();
  void AddToDropGroupDatas(const RowList<DropGroupDefine>& rows);
};

}  // namespace game
