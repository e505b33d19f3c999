// The warehouse's numbers on each resource record: what raiders cannot take grows with the warehouse, and each field
// of a resource yields its base output per hour. Troops eat food.

#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int kWarehouse = 1005;
constexpr int kProtectedPerLevel = 5000;
constexpr int kOutputPerFieldLevel = 300;
constexpr int kFoodUpkeep = 120;
// Each resource and the building type of its fields.
constexpr std::pair<int, int> kFields[] = {{13, 1016}, {14, 1017}, {15, 1018}, {16, 1019}, {12, 1006}};

void Stock(Player& player) {
  const auto& buildings = player.State<SC_TerritoryInfo>().BuildingData;
  int warehouse = 0;
  for (const auto& building : buildings) {
    if (building->BuildingType == kWarehouse) warehouse = building->Level;
  }
  for (const auto& [item, field] : kFields) {
    int output = 0;
    for (const auto& building : buildings) {
      if (building->BuildingType == field) output += kOutputPerFieldLevel * building->Level;
    }
    const int capacity = kProtectedPerLevel * warehouse, consume = item == 13 ? kFoodUpkeep : 0;
    ResourceData& record = player.Resource(item);
    // Touched only when they change, so that an unchanged city pushes nothing.
    if (record.Capacity == capacity && record.BaseProduce == output && record.Consume == consume) continue;
    record.Capacity = capacity;
    record.BaseProduce = output;
    record.Consume = consume;
  }
}

}  // namespace

SANDBOX_RULES(Warehouse) {
  rules.OnCreate(Stock, Order::Late);
  rules.OnLogin(Stock, Order::Early);
}

}  // namespace sandbox
