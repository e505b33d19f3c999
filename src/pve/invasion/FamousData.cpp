/*
 * Converts the enemy maps between JSON text and a `FamousData`. Reading works from the outside in:
 * the document, its "maps" object, then each entry through `ReadMap`, so a broken entry costs just
 * itself while its neighbours still load. Numbers pass through small readers that turn an absent
 * or mistyped value into 0 without reporting it. `ToJson` writes the keys that the reading side
 * looks up, so its output can be parsed again.
 */
#include "pve/invasion/FamousData.h"

#include <nlohmann/json.hpp>

#include "common/text/Format.h"
#include "common/text/Parse.h"

namespace game {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Takes integers alone: 3 reads as 3, but 3.0 is a floating-point value to the JSON library and
// reads as 0.
int32_t IntOf(const Json& object, const char* key) {
  const auto value = object.find(key);
  return value != object.end() && value->is_number_integer() ? value->get<int32_t>() : 0;
}

float FloatOf(const Json& object, const char* key) {
  const auto value = object.find(key);
  return value != object.end() && value->is_number() ? value->get<float>() : 0.f;
}

// Logs the fault and keeps the first one for a caller that cannot accept a partial read.
void Fault(std::string* first, std::string text) {
  Log::Error("{0}", text);
  if (first && first->empty()) *first = std::move(text);
}

// Null means the entry was no object. An object without a "points" array still gives a map, with
// no points and no fault.
Ptr<FamousMapData> ReadMap(std::string_view key, const Json& entry, std::string* fault) {
  if (!entry.is_object()) {
    Fault(fault, Format("famousData: map {0} is not an object", key));
    return nullptr;
  }
  const auto map = New<FamousMapData>();
  map->id = IntOf(entry, "id");
  if (const auto name = entry.find("mapName"); name != entry.end() && name->is_string()) {
    map->mapName = name->get<std::string>();
  }
  const auto points = entry.find("points");
  if (points == entry.end() || !points->is_array()) return map;
  for (const Json& point : *points) {
    if (!point.is_object()) {
      Fault(fault, Format("famousData: a point of map {0} is not an object", key));
      continue;
    }
    map->points.push_back(New<FamousPointData>(FamousPointData{.id = IntOf(point, "id"),
                                                               .camp = static_cast<Camp>(IntOf(point, "camp")),
                                                               .x = FloatOf(point, "x"),
                                                               .y = FloatOf(point, "y")}));
  }
  return map;
}

}  // namespace

Ptr<FamousData> FamousData::Parse(std::string_view text, std::string* fault) {
  const auto data = New<FamousData>();
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Fault(fault, "famousData is not a JSON object; the enemy maps are empty");
    return data;
  }
  const auto maps = document.find("maps");
  if (maps == document.end() || !maps->is_object()) {
    Fault(fault, "famousData has no \"maps\" object; the enemy maps are empty");
    return data;
  }
  for (const auto& [key, entry] : maps->items()) {
    // The outer key decides where the map is stored; the "id" inside is kept but not compared with
    // it.
    const std::optional<int> id = TryParseInt(key);
    if (!id) {
      Fault(fault, Format("famousData: map key \"{0}\" is not a number", key));
      continue;
    }
    if (const Ptr<FamousMapData> map = ReadMap(key, entry, fault)) data->maps.Set(*id, map);
  }
  return data;
}

std::string FamousData::ToJson() const {
  // The ordered variant keeps the order of insertion; the plain one would sort the keys by name.
  OrderedJson root = OrderedJson::object();
  // This reference stays valid because no further key is added to `root`, whose storage could
  // move.
  OrderedJson& written = root["maps"] = OrderedJson::object();
  for (const auto& [id, map] : maps) {
    OrderedJson entry = OrderedJson::object();
    entry["id"] = map->id;
    entry["mapName"] = map->mapName;
    OrderedJson& points = entry["points"] = OrderedJson::array();
    for (const auto& point : map->points) {
      points.push_back(
          OrderedJson{{"id", point->id}, {"camp", static_cast<int>(point->camp)}, {"x", point->x}, {"y", point->y}});
    }
    written[std::to_string(id)] = std::move(entry);
  }
  return root.dump(2);
}

}  // namespace game
