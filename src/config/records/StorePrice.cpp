/*
 * Converts a won price into the tier price of a region's currency, and checks a store's charge by
 * running the same conversion again. StorePriceIn picks the currency by region and
 * StoreChargeInCents by currency code, and both leave the arithmetic to PriceIn. The check
 * compares whole micros, so a charge matches exactly or not at all.
 */
#include "config/records/StorePrice.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// What a store region pays in: the currency's code and sign, how many won one unit of it is worth in the price tiers,
// and whether its prices have cents (a tier then ends in .99).
struct RegionCurrency {
  std::string_view code, sign;
  double wonPerUnit;
  bool cents;
};

constexpr RegionCurrency kDollar{"USD", "$", 1250, true};
constexpr std::array<RegionCurrency, 5> kCurrencies = {
    kDollar, RegionCurrency{"KRW", "₩", 1, false}, RegionCurrency{"JPY", "¥", 8, false},
    RegionCurrency{"GBP", "£", 1500, true}, RegionCurrency{"EUR", "€", 1250, true}};

// The code must be one in kCurrencies, because the search result is dereferenced without a check.
const RegionCurrency& Named(std::string_view code) {
  return *std::ranges::find(kCurrencies, code, &RegionCurrency::code);
}

const RegionCurrency& CurrencyOf(std::string_view region) {
  static constexpr std::array<std::string_view, 14> kEuro = {"AT", "BE", "DE", "ES", "FI", "FR", "GR",
                                                             "IE", "IT", "LU", "NL", "PT", "SI", "SK"};
  if (region == "KR") return Named("KRW");
  if (region == "JP") return Named("JPY");
  if (region == "GB") return Named("GBP");
  if (std::ranges::find(kEuro, region) != kEuro.end()) return Named("EUR");
  return kDollar;
}

StorePrice PriceIn(const RegionCurrency& currency, double won) {
  StorePrice price{.currency = std::string(currency.code)};
  if (!currency.cents) {
    // Won only loses its fraction, upward. Yen goes up to the next ten: 1,200 won is 150 and stays
    // 150, while 1,300 won is 162.5 and becomes 170.
    const auto units = static_cast<int64_t>(currency.wonPerUnit == 1 ? std::ceil(won)
                                                                     : std::ceil(won / currency.wonPerUnit / 10) * 10);
    price.micros = units * 1'000'000;
    price.text = fmt::format("{}{:L}", currency.sign, units);
    return price;
  }
  // 1,250 won is exactly one dollar and gives 99 cents; 1,300 won is 1.04, rounds up to two
  // dollars and gives 199.
  const int64_t cents = static_cast<int64_t>(std::ceil(won / currency.wonPerUnit)) * 100 - 1;
  price.micros = cents * 10'000;
  price.text = fmt::format("{}{}.{:02}", currency.sign, cents / 100, cents % 100);
  return price;
}

}  // namespace

StorePrice StorePriceIn(std::string_view region, double won) { return PriceIn(CurrencyOf(region), won); }

std::optional<int64_t> StoreChargeInCents(double won, std::string_view currency, int64_t micros) {
  const auto found = std::ranges::find(kCurrencies, currency, &RegionCurrency::code);
  // The currency must be found before it is dereferenced for PriceIn. Writing the test as !(won >
  // 0) turns away NaN along with zero and negative prices.
  if (found == kCurrencies.end() || !(won > 0) || micros != PriceIn(*found, won).micros) return std::nullopt;
  // The division leaves no remainder, since a dollar price is built from whole cents: 990,000
  // micros are 99.
  return PriceIn(kDollar, won).micros / 10'000;
}

}  // namespace game
