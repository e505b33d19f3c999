#pragma once

#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

namespace game {

/// One star of one divine weapon: its row of the weapon table and what the screens derive from it, each worked out on
/// first use and then kept. One entry exists for each weapon and star for the whole run (`Hero2treasureView::GetData`).
class EquipOnlyCatchData {
 public:
  explicit EquipOnlyCatchData(Maybe<const EquipOnlyDefine> row);

  Maybe<const EquipOnlyDefine> def;

  /// Base attribute to its value at the start and at the end of this star; a repeated attribute keeps its last value.
  const OrderedMap<int, int>& MinProps();
  const OrderedMap<int, int>& MaxProps();
  /// The item that stands for the weapon at this star: the weapon's item of the star's quality. None, logged, when
  /// the item table has none; the next call looks again.
  Maybe<const tables::ItemDefine> ItemDefine();
  /// The same weapon at its highest star.
  Ptr<EquipOnlyCatchData> GetMaxStarData() const;
  /// The extra attributes in force at this star. A piece that is no number throws.
  const List<int>& GetAddProps();
  /// What one forging step and the next star cost, read anew each time; a cell that cannot be read is logged and costs
  /// nothing.
  List<ParseExcelStringTool::Paras> CosumeItems() const;
  List<ParseExcelStringTool::Paras> StarUpCosumeItems() const;

 private:
  List<ParseExcelStringTool::Paras> ParseCost(const std::string& cell) const;

  std::optional<OrderedMap<int, int>> _minProps;
  std::optional<OrderedMap<int, int>> _maxProps;
  Maybe<const tables::ItemDefine> _itemDefine;
  std::optional<List<int>> _addProps;
};

}  // namespace game
