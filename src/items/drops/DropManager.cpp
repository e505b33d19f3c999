/*
 * Groups the drop table's rows by team when the manager is constructed, and stores for each team
 * its rows and two item lists. Later lookups read that store: the fixed list is returned as kept,
 * while the shown list is worked out anew on each call from the rows' Quality cells. Such a cell
 * is split at '|' into a kind and a value, and a row of another kind than the two named below adds
 * nothing.
 */
#include "items/drops/DropManager.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "ui/helpers/ItemCounts.h"

namespace game {

REGISTER_MANAGER(DropManager);

namespace {

constexpr std::string_view kByGrade = "1", kOneItem = "2";

}  // namespace

DropManager::DropManager() { InitDatas(); }

void DropManager::InitDatas() {
  OrderedMap<int32_t, RowList<DropGroupDefine>> teams;
  for (const auto row : TableLoader::Config().DropGroup()) teams[row->TeamId].push_back(row);
  for (const auto& [team, rows] : teams) {
    if (!rows.empty()) AddToDropGroupDatas(rows);
  }
}

// Needs at least one row, since the team id is read from the first; InitDatas checks this.
void DropManager::AddToDropGroupDatas(const RowList<DropGroupDefine>& rows) {
  const int32_t id = rows.front()->TeamId;
  if (dropGroupDatas.contains(id)) return;
  auto data = New<DropGroupData>(rows);
  data->randomItems = UIUtils::ToRandomDropItemsList(id);
  data->fixItems = UIUtils::ToFixedDropItemsList(id);
  dropGroupDatas.Add(id, data);
}

Ptr<DropGroupData> DropManager::GetGroupDataById(int32_t id) const { return dropGroupDatas.Get(id); }

const List<IntPair>& DropManager::GetFixedtems(int32_t id) const {
  // The result is a reference, so an unknown id needs an empty list that outlives the call.
  static const List<IntPair> kNone;
  const auto data = GetGroupDataById(id);
  return data ? data->fixItems : kNone;
}

List<IntPair> DropManager::GetShowItems(int32_t id) const {
  List<IntPair> shown;
  const auto data = GetGroupDataById(id);
  if (!data) return shown;
  for (const auto& row : data->group) {
    const auto parts = Split(row->Quality, '|');
    if (parts.empty()) continue;
    // Tested before the value is read, because parts.at(1) would throw on a cell that is just "1".
    // The row is logged and skipped, and the other rows still count.
    if ((parts[0] == kByGrade || parts[0] == kOneItem) && parts.size() < 2) {
      Log::Error("DropGroup row of team {} has no value after its kind: {}", row->TeamId, row->Quality);
      continue;
    }
    if (parts[0] == kByGrade) {
      const auto drops = TableLoaderExtension::ToDropItemDefine(row->GroupId);
      if (!drops) continue;
      // For "1|3,4" the items of the row's group with grade 3 or 4 are shown.
      const auto grades = GetQuality(parts.at(1));
      for (const auto& drop : *drops) {
        const auto item = GameDocument::Instance()->ItemManager->GetItemDefineByID(drop->ItemId);
        if (item && grades.Contains(item->Grade)) shown.push_back({drop->ItemId, 1});
      }
    } else if (parts[0] == kOneItem) {
      // For "2|1001" item 1001 is shown without a lookup; a value that is no number gives item id
      // 0.
      shown.push_back({TryParseInt(parts.at(1)).value_or(0), 1});
    }
  }
  return shown;
}

List<IntPair> DropManager::GetAllItems(int32_t id) const {
  // A copy, so that appending leaves the team's stored list unchanged.
  List<IntPair> all = GetFixedtems(id);
  for (const auto& item : GetShowItems(id)) all.push_back(item);
  return all;
}

List<std::tuple<int32_t, int32_t, bool>> DropManager::GetAllItemsAndTag(int32_t id) const {
  List<std::tuple<int32_t, int32_t, bool>> all;
  for (const auto& item : GetFixedtems(id)) all.emplace_back(item.x, item.y, true);
  for (const auto& item : GetShowItems(id)) all.emplace_back(item.x, item.y, false);
  return all;
}

List<int32_t> DropManager::GetQuality(std::string_view text) {
  List<int32_t> grades;
  for (const auto& piece : Split(text, ',')) {
    const int grade = TryParseInt(piece).value_or(0);
    if (!grades.Contains(grade)) grades.push_back(grade);
  }
  return grades;
}

}  // namespace game
