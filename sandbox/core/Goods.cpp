/*
 * Turns price and reward cells into lists of item and count and back, and does the arithmetic on
 * them. Scaling stops at the limits of int64_t instead of wrapping. GoldWorth adds waiting time
 * and items into one sum of worth and divides it by the worth of one gold.
 */
#include "sandbox/core/Goods.h"

#include <cmath>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "sandbox/core/Tables.h"

namespace sandbox {

Goods::Goods(const std::string& cell) {
  // Empty pieces between pairs are dropped, so "13:500,,14:200," gives two amounts; a piece that
  // does not split in two throws.
  for (const std::string& pair : game::SplitAny(cell, ",;", game::EmptyPieces::Drop)) {
    const List<std::string> parts = game::SplitAny(pair, ":#");
    if (parts.Count() != 2) throw FormatError(fmt::format("\"{}\" is not a list of item:count pairs.", cell));
    push_back({game::ParseInt(parts[0]), game::ParseInt64(parts[1])});
  }
}

Goods Goods::operator*(int64_t times) const {
  Goods scaled = *this;
  for (Amount& amount : scaled) amount.count = game::SaturatingMultiply(amount.count, times);
  return scaled;
}

Goods Goods::operator+(const Goods& more) const {
  Goods sum = *this;
  sum.Append(more);
  return sum;
}

std::string Goods::ToString() const {
  std::string cell;
  for (const Amount& amount : *this) cell += fmt::format("{}{}:{}", cell.empty() ? "" : ",", amount.item, amount.count);
  return cell;
}

int64_t GoldWorth(int64_t seconds, const Goods& resources) {
  float worth = OnlyRow<GlobalConfigDefine>().TimeToWorth * static_cast<float>(seconds);
  for (const Amount& amount : resources) {
    worth += static_cast<float>(amount.count) * RowById<ItemDefine>(amount.item).Cost;
  }
  // Rounded once, on the total: a worth of 25 with gold at 10 gives 2.5, so 3.
  return game::SaturateCast<int64_t>(std::ceil(worth / RowById<ItemDefine>(kGold).Cost));
}

}  // namespace sandbox
