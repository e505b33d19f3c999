/*
 * Hands out byte-sized stamps that repeat after `max` + 1 calls, so equal stamps may come from
 * different calls.
 */
#pragma once

#include <cstdint>

namespace game {

// Counts 1, 2, ... `max`, 0, 1, ...
class StampGenerator {
 public:
  explicit StampGenerator(uint8_t max = 255) : max_(max) {}

  uint8_t GetStamp() { return index_ = index_ < max_ ? index_ + 1 : 0; }

 private:
  uint8_t index_ = 0;
  uint8_t max_;
};

}  // namespace game
