#pragma once

#include <cstdint>
#include <optional>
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

/// What a store's charge for a product that it lists at `won` counts toward the recharges, in US cents: the dollar
/// price of the product's tier ($0.99 is 99) when the charge is what a store of the currency's region asks for it
/// (₩1,200 and ¥150 are the $0.99 tier), since the recharge tiers are set against the price tiers, not against
/// exchange rates. None for a charge that is not that product's price in its currency, such as one that a receipt
/// from elsewhere names, or one in a currency that no region pays in.
std::optional<int64_t> StoreChargeInCents(double won, std::string_view currency, int64_t micros);

}  // namespace game
