/*
 * Gives each operation a fixed, distinct share of the sum, so Total(4) is 1 + 40 + 100 = 141.
 */
#include "Stall.h"

namespace sample {

Stall::Stall(int stock) : stock(stock) {}
Stall::~Stall() = default;

int Stall::Tax() { return 1; }
int Stall::Price(int count) const { return 10 * count; }
int Stall::Greeting() const { return 100; }
int Stall::Total(int count) const { return Tax() + Price(count) + Greeting(); }

}  // namespace sample
