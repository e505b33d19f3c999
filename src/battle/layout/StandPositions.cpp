/*
 * Turns layout files into slot positions, pairs the slots of two layouts, and looks up pairings
 * baked earlier. Both loaders fetch an asset and pass its bytes to `GetDaoByByte`, which picks a
 * parser and scales the points. The two map builders then see a layout only through its name,
 * `Count` and `GetPoint`, and treat slot 0 apart from the rest. Baked maps are found by layout
 * name, so a layout must be loaded under the name its map was baked with.
 */
#include "battle/layout/StandPositions.h"

#include <fmt/format.h>

#include <limits>

#include "assets/AC_BattleStandFiles.h"
#include "assets/BundleAssetContainer.h"
#include "common/text/Parse.h"
#include "common/value/RandomUtils.h"
#include "engine/core/Error.h"
#include "engine/io/Bytes.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Reflect.h"
#include "protocol/battle/StandPositions.h"

namespace game {

COMPONENT(StandPositionSample, Component);

namespace {

// This prefix alone tells the CSV form from the binary one: `ToCsv` writes it, `GetDaoByByte`
// tests for it and `ParseCsv` strips it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCsvHeader = " type,x,y, 0:the aim position . 1:normal unit  2: hero unit";

// Cuts only the tail, so Windows line ends vanish while leading spaces stay. The result is a view
// into the caller's text.
std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string UnitEntity::ToString() const { return fmt::format("type:{} x:{} y:{}", unitType, position.x, position.y); }

int32_t StandPositionDAO::idMark_ = 0;

// Ids count up from 1 in order of construction, so loading one file twice gives two ids under the
// same name.
StandPositionDAO::StandPositionDAO() : id_(++idMark_) {}

Ptr<StandPositionDAO> StandPositionDAO::GetStandPositionDao(std::string_view fileName, float randomOffset) {
  const Ref<TextAsset> file = AC_BattleStandFiles::GetAssetFromBattleStandFiles<TextAsset>(fileName, {}, true);
  if (!file) throw KeyError(fmt::format("no stand-position layout named {}", fileName));
  return GetDaoByByte(file->bytes, randomOffset, fileName);
}

// The name is taken by value because the coroutine still needs it after `co_await`, when a view's
// source might be gone.
Task<Ptr<StandPositionDAO>> StandPositionDAO::GetStandPositionDaoAsync(std::string fileName, float randomOffset) {
  const Ref<TextAsset> file =
      co_await AC_BattleStandFiles::GetAssetAsyncFromBattleStandFiles<TextAsset>(fileName, {}, true);
  if (!file) throw KeyError(fmt::format("no stand-position layout named {}", fileName));
  co_return GetDaoByByte(file->bytes, randomOffset, fileName);
}

Ptr<StandPositionDAO> StandPositionDAO::GetDaoByByte(std::string_view bytes, float randomOffset,
                                                     std::string_view fileName) {
  auto dao = std::make_shared<StandPositionDAO>();
  List<Vec2> points;
  if (bytes.starts_with(kByteOrderMark)) {
    // No aim point is passed, so the file's type 0 line is dropped here and takes no slot.
    for (const UnitEntity& unit : ParseCsv(bytes)) points.push_back(unit.position);
  } else {
    const auto map = proto::BattleStandingMap::Parser.ParseFrom(AsBytes(bytes));
    for (const auto& entry : map->BattleStandingPositionList) points.push_back({entry->X, entry->Y});
  }
  dao->posArray_.reserve(points.Count());
  for (const Vec2& point : points) {
    // Drawn separately for each axis and added after scaling, so the offset is in layout units.
    // With an offset of 0.1, a file x of 0.75 becomes 0.5 and lands between 0.4 and 0.6.
    const float u1 = RandomUtils::Range(-randomOffset, randomOffset);
    const float u2 = RandomUtils::Range(-randomOffset, randomOffset);
    dao->posArray_.push_back({-1 + 2 * point.x + u1, -1 + 2 * point.y + u2});
  }
  dao->name_ = fileName;
  return dao;
}

List<UnitEntity> StandPositionDAO::ParseCsv(std::string_view text, UnitEntity* aimPoint) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  List<UnitEntity> units;
  bool header = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimLine(text.substr(0, end));
    // A last line without a line end leaves `end` at npos; emptying the text then ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The first line is dropped whatever it holds. The exchange stands left of the `||` so that it
    // runs on every pass.
    if (std::exchange(header, false) || line.empty()) continue;
    const size_t first = line.find(',');
    // A missing first comma carries npos into `second`, so one check covers both. In "1,0.25,0.75"
    // the commas sit at 1 and 6, and x is the four characters between them.
    const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos) throw FormatError(fmt::format("a layout line needs type,x,y: {}", line));
    UnitEntity unit{
        .unitType = ParseInt(line.substr(0, first)),
        .position = {ParseFloat(line.substr(first + 1, second - first - 1)), ParseFloat(line.substr(second + 1))}};
    // If several lines have type 0, the last one wins. Every other type is kept in file order,
    // which becomes the slot order.
    if (unit.unitType == 0) {
      if (aimPoint) *aimPoint = unit;
    } else {
      units.push_back(unit);
    }
  }
  return units;
}

// The order of `units` must be the slot order, as the reader numbers slots by line. The aim point
// closes the text without a line end, which `ParseCsv` accepts.
std::string StandPositionDAO::ToCsv(const List<UnitEntity>& units, const UnitEntity& aimPoint) {
  std::string text{kByteOrderMark};
  text += kCsvHeader;
  text += "\r\n";
  for (const UnitEntity& unit : units)
    text += fmt::format("{},{},{}\r\n", unit.unitType, unit.position.x, unit.position.y);
  text += fmt::format("0,{},{}", aimPoint.position.x, aimPoint.position.y);
  return text;
}

Vec2 StandPositionDAO::GetPoint(int32_t index) const {
  // Must come before the clamp, whose upper bound would be -1 for an empty layout. With five
  // slots, index 9 reads slot 4 and index -1 reads slot 0.
  if (posArray_.empty()) return {};
  return posArray_[std::clamp(index, 0, posArray_.Count() - 1)];
}

OldAndNewStandPositionMapPair OldAndNewStandPositionMapPair::GetMapListRealTime(
    const StandPositionDAO& oldStandPosition, const StandPositionDAO& newStandPosition) {
  OldAndNewStandPositionMapPair pair{.OldName = oldStandPosition.Name(), .NewName = newStandPosition.Name()};
  const int32_t oldCount = oldStandPosition.Count();
  const int32_t newCount = newStandPosition.Count();
  pair.Maps.reserve(oldCount);
  if (oldCount > 0) pair.Maps.push_back({0, 0});
  std::vector<bool> used(std::max(newCount, 1), false);
  for (int32_t i = 1; i < oldCount; ++i) {
    const Vec2 from = oldStandPosition.GetPoint(i);
    // 0 doubles as "nothing found yet", which works because candidates start at 1. It is also
    // never marked used, so several old slots can fall back to it.
    int32_t chosen = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t j = 1; j < newCount; ++j) {
      if (used[j]) continue;
      const float distance = glm::distance(from, newStandPosition.GetPoint(j));
      // The strict comparison keeps the lower index on a tie. Earlier picks are not revised: with
      // old slots at x 0.4 and 0.5 and new ones at 0.5 and 0, the first takes 0.5 and the second
      // must walk to 0, 0.6 in total where the swap costs 0.4.
      if (chosen == 0 || distance < nearest) {
        chosen = j;
        nearest = distance;
      }
    }
    if (chosen != 0) used[chosen] = true;
    pair.Maps.push_back({i, chosen});
  }
  return pair;
}

OldAndNewStandPositionMapPair OldAndNewStandPositionMapPair::GetMapListBake(const StandPositionDAO& oldStandPosition,
                                                                            const StandPositionDAO& newStandPosition,
                                                                            int64_t trials) {
  const int32_t oldCount = oldStandPosition.Count();
  const int32_t newCount = newStandPosition.Count();
  // Slot 0 on either side costs nothing, so it may go anywhere.
  std::vector<float> dist(static_cast<size_t>(oldCount) * newCount, 0.f);
  // One row per old slot, `newCount` wide: with five new slots, old 2 to new 3 sits at index 13.
  // Filling it once spares every trial the distance calculation.
  for (int32_t i = 1; i < oldCount; ++i) {
    for (int32_t j = 1; j < newCount; ++j)
      dist[i * newCount + j] = glm::distance(oldStandPosition.GetPoint(i), newStandPosition.GetPoint(j));
  }
  List<int32_t> slots;
  for (int32_t j = 0; j < newCount; ++j) slots.push_back(j);
  List<int32_t> best;
  float bestSum = std::numeric_limits<float>::max();
  for (int64_t trial = 0; trial < trials; ++trial) {
    List<int32_t> candidate = RandomUtils::RandomItems(slots, slots.Count());
    float sum = 0;
    // `candidate[i]` is the new slot tried for old slot i. When the layouts differ in size, only
    // indices present in both are summed.
    for (int32_t i = 1; i < oldCount && i < candidate.Count(); ++i) sum += dist[i * newCount + candidate[i]];
    if (sum < bestSum) {
      best = std::move(candidate);
      bestSum = sum;
    }
  }
  OldAndNewStandPositionMapPair pair{.OldName = oldStandPosition.Name(), .NewName = newStandPosition.Name()};
  pair.Maps.reserve(oldCount);
  // Old slots beyond the best ordering keep their own index. From six slots to four, slots 4 and 5
  // map to themselves, and `GetPoint` on the new layout then reads its last slot.
  for (int32_t i = 0; i < oldCount; ++i) pair.Maps.push_back({i, i < best.Count() ? best[i] : i});
  return pair;
}

// Looks up by place in the list, not by the stored `OldIndex`, so entry k has to describe old slot
// k; both builders fill it that way. A negative index reads the first entry, and an empty map
// answers 0.
int32_t OldAndNewStandPositionMapPair::GetNewIndexByOldIndex(int32_t OldIndex) const {
  if (Maps.empty()) return 0;
  if (OldIndex >= Maps.Count()) {
    Log::Warning("old index was larger than new standPosition's length.");
    return Maps.back().NewIndex;
  }
  return Maps[std::max(OldIndex, 0)].NewIndex;
}

BakedMapVisitor& BakedMapVisitor::LoadBakedMapVisitor() {
  static std::unique_ptr<BakedMapVisitor> testInstance;
  // Parsed on the first call and shared by later ones. If loading throws, the pointer stays null
  // and the next call tries again.
  if (!testInstance) {
    const auto file = AC_BattleStandFiles::GetAsset<TextAsset>(AC_BattleStandFiles::Items::BakedMaps, {}, true);
    if (!file) throw KeyError("no baked stand-position maps");
    testInstance = FromBytes(file->bytes);
  }
  return *testInstance;
}

std::unique_ptr<BakedMapVisitor> BakedMapVisitor::FromBytes(std::string_view bytes) {
  auto visitor = std::make_unique<BakedMapVisitor>();
  const auto baked = proto::BakedStandPositionMaps::Parser.ParseFrom(AsBytes(bytes));
  for (const auto& entry : baked->Pairs) {
    OldAndNewStandPositionMapPair pair{.OldName = entry->OldStandPositionName, .NewName = entry->NewStandPositionName};
    pair.Maps.reserve(entry->Map.Count());
    for (const auto& map : entry->Map) pair.Maps.push_back({map->OldIndex, map->NewIndex});
    // Keyed by old name, then new name, so a map from A to B says nothing about B to A.
    auto& inner = visitor->maps_[pair.OldName];
    if (inner.contains(pair.NewName)) {
      Log::Error("data error,it seems aan OldMap have one more NewMap");
      continue;
    }
    inner.emplace(pair.NewName, std::move(pair));
  }
  return visitor;
}

const OldAndNewStandPositionMapPair& BakedMapVisitor::GetMap(const StandPositionDAO& oldPosition,
                                                             const StandPositionDAO& newPosition) const {
  // Uses `find` at both levels because indexing would insert, which a const method cannot do. The
  // returned reference points into `maps_` and lives no longer than this visitor.
  const auto outer = maps_.find(oldPosition.Name());
  if (outer != maps_.end()) {
    const auto inner = outer->second.find(newPosition.Name());
    if (inner != outer->second.end()) return inner->second;
  }
  throw KeyError(fmt::format("no baked map from {} to {}", oldPosition.Name(), newPosition.Name()));
}

std::string BakedMapVisitor::ToString() const {
  std::string text;
  for (const auto& [oldName, inner] : maps_) {
    text += "-old stanpositionDAO name:" + oldName;
    for (const auto& [newName, pair] : inner) {
      text += "\n---new stanpositionDAO name:" + newName;
      for (const auto& map : pair.Maps)
        text += fmt::format("\n----- old and new index map\n------- oldIndex:{}\n------- newIndex:{}", map.OldIndex,
                            map.NewIndex);
    }
  }
  return text;
}

}  // namespace game
