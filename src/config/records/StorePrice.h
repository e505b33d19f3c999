#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// What a store of one region asks for a product that it lists in won: the amount, in millionths of the region's
/// currency (as a store's receipt counts it), the currency's code and the text that the shop shows.
struct StorePrice {
  int64_t micros = 0;
  std::string currency;
  std::string text;

  double Amount() const { return static_cast<double>(micros) / 1'000'000; }
};

/// A won price as a store of `region` (two capital letters) sells it, in its price tier: whole amounts, rounded up to
/// the ten above, where the currency has no cents; else the tier just under the next whole unit (1,200 won is $0.99).
/// A region that the store does not know pays in dollars.
StorePrice StorePriceIn(std::string_view region, double won);

/// What an amount that a store charged is worth in US cents, the unit that the recharge tiers count in, at the rates
/// that the store prices by: $0.99 is 99, ₩5,900 is 472. A currency that no region pays in is worth nothing.
int64_t StoreChargeInCents(std::string_view currency, int64_t micros);

}  // namespace game
