/*
 * Opens the first market of the config table from either of two building buttons, and gives no
 * detail text for the building's level.
 */
#include "items/market/ItemMarketCityBuilding.h"

#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"
#include "items/market/ItemMarketManager.h"
#include "ui/helpers/Navigation.h"

namespace game {

COMPONENT(ItemMarketCityBuilding, CityBuildBase);

void ItemMarketCityBuilding::FunctionBtnClick_1() {
  const auto& rows = TableLoader::Config().Market();
  // An empty table has no first row to read, so the click does nothing.
  if (rows.empty()) return;
  UIUtils::OpenMarket(static_cast<MarketType>(rows.begin()->Get()->Id), std::nullopt);
}

void ItemMarketCityBuilding::FunctionBtnClick_3() { FunctionBtnClick_1(); }

std::optional<std::string> ItemMarketCityBuilding::GetThisLevelDetail() { return std::nullopt; }

}  // namespace game
