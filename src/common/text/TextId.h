#pragma once

namespace game {

// The id of a text in the language file. Declare one as a named constant beside the code that shows it.
// Tables and messages carry text ids as plain integers, so it converts both ways.
struct TextId {
  int value = 0;

  constexpr TextId() = default;
  constexpr TextId(int id) : value(id) {}
  constexpr operator int() const { return value; }
};

}  // namespace game
