#include "sandbox/core/Faces.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sandbox {
namespace {

constexpr std::array<std::string_view, 3> kLadiesTitles{"Queen", "Dame", "Lady"};
// The women's given names among the sample world's made-up lords.
constexpr std::array<std::string_view, 24> kLadiesNames{
    "Aelith",  "Alys",    "Beatrice", "Brenna", "Dagny",  "Dara",     "Edith",  "Elspeth",
    "Elswyth", "Fenna",   "Freya",    "Hilda",  "Isolde", "Jorun",    "Liv",    "Maren",
    "Maud",    "Mildred", "Nessa",    "Odile",  "Petra",  "Rosamund", "Rowena", "Wynne"};
// Faces of their own, none of the four looks that a player chooses from.
constexpr std::array<std::string_view, 4> kLadies{"Head301", "Head302", "Head303", "Head304"};
constexpr std::array<std::string_view, 4> kLords{"Head311", "Head312", "Head313", "Head314"};

// Any word of the name will do: "Lady Isolde", "Maud of Wessex", "Brenna Holt".
bool IsLady(std::string_view name) {
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find(' ', start), name.size());
    const std::string_view word = name.substr(start, end - start);
    if (std::ranges::find(kLadiesTitles, word) != kLadiesTitles.end()) return true;
    if (std::ranges::find(kLadiesNames, word) != kLadiesNames.end()) return true;
    start = end + 1;
  }
  return false;
}

// FNV-1a, its bits mixed so that the low ones differ too: stable from run to run, unlike std::hash.
uint32_t Spread(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  hash = (hash ^ (hash >> 16)) * 0x45d9f3bu;
  return hash ^ (hash >> 16);
}

}  // namespace

std::string FaceOf(std::string_view name) {
  const auto pick = [&](const auto& faces) { return std::string(faces[Spread(name) % faces.size()]); };
  return IsLady(name) ? pick(kLadies) : pick(kLords);
}

}  // namespace sandbox
