/*
 * Writes an attribute's name and value into two text fields; whole numbers are turned into text
 * here, while a caller formats decimals first with the shared helper.
 */
#include "items/equipment/EquipAttrNameAndNum.h"

#include <fmt/format.h>

#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(EquipAttrNameAndNum, Component, FIELDS(Name, Num));

void EquipAttrNameAndNum::Show(std::string name, int value) { ShowStr(std::move(name), std::to_string(value)); }

void EquipAttrNameAndNum::ShowStr(std::string name, std::string value) {
  Name->SetText(name);
  Num->SetText(value);
}

std::string EquipAttrNameAndNum::Decimal(float value) { return fmt::format("{:.7g}", value); }

}  // namespace game
