/*
 * Copies per-building offsets from a settings asset into a map keyed by CityBuildUniqueId, which
 * the first look-up fills if Load has not run by then.
 */
#include "city/scene/CityBuildOffsetConfigs.h"

#include "assets/AC_UI.h"
#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"

namespace game {

SETTINGS(CityBuildOffsetConfigs, FIELDS(Configs));
RECORD(CityBuildOffsetConfigs::CityBuildOffsetConfig, FIELDS(CityBuildUniqueId),
       OPTIONAL(UpGradeStateOffset, UITextNameOffset, FunBtnOffset));

namespace {

struct Table {
  bool loaded = false;
  std::map<int32_t, CityBuildOffsetConfigs::CityBuildOffsetConfig> map;
};
Resettable<Table> table;

}  // namespace

std::map<int32_t, CityBuildOffsetConfigs::CityBuildOffsetConfig>& CityBuildOffsetConfigs::Map() { return table->map; }

void CityBuildOffsetConfigs::Load() {
  // Set before the asset is fetched, so a missing asset leaves the map empty and later look-ups do
  // not fetch it again.
  table->loaded = true;
  Map().clear();
  const auto asset = AC_UI::GetAssetFromUI<CityBuildOffsetConfigs>("CityBuildOffsetConfigs");
  if (!asset) return;
  // When two entries share an id, emplace keeps the first.
  for (const auto& config : asset->Configs) Map().emplace(config.CityBuildUniqueId, config);
}

CityBuildOffsetConfigs::CityBuildOffsetConfig& CityBuildOffsetConfigs::GetCityBuildOffsetByUniqueId(int32_t uniqueId) {
  if (!table->loaded) Load();
  auto [entry, added] = Map().try_emplace(uniqueId);
  if (added) entry->second.CityBuildUniqueId = uniqueId;
  return entry->second;
}

}  // namespace game
