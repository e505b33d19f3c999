/*
 * Turns the action definitions JSON into two tables, one for heroes and one for soldiers, held in
 * a shared cache. The accessors go through Ensure, which runs Load while the cache is not marked
 * done; Load fetches the asset, has Parse fill fresh maps and then moves them into the cache. Bad
 * content leaves as FormatError and a missing asset as IoError, so an accessor call can throw too.
 */
#include "battle/logic/ActionConfigs.h"

#include <nlohmann/json.hpp>

#include "assets/AssetBundleManager.h"

namespace game {
namespace {

struct Loaded {
  // Set last by Load, so it stays false after a failed first read and the next accessor call tries
  // again.
  bool done = false;
  OrderedMap<int, ActionSlots> heroes, soldiers;
};
Resettable<Loaded> loaded;

// A missing member and a null one both give the fallback, so an entry without characterType reads
// as 0, a hero. A value that cannot convert throws from get, which Parse turns into a FormatError.
template <class T>
T Member(const nlohmann::json& object, const char* name, T fallback = T()) {
  const auto found = object.find(name);
  return found == object.end() || found->is_null() ? fallback : found->get<T>();
}

ActionInfo Read(const nlohmann::json& entry) {
  ActionInfo info{
      .id = Member<int>(entry, "id"),
      .characterType = Member<int>(entry, "characterType"),
      .actionType = Member<int>(entry, "actionType"),
      .duration = Member<float>(entry, "duration"),
      .loop = Member<bool>(entry, "loop"),
      .actionEffect = Member<std::string>(entry, "actionEffect"),
  };
  if (const auto events = entry.find("actionEvents"); events != entry.end() && events->is_array()) {
    for (const auto& event : *events) {
      info.actionEvents.push_back({
          .type = Member<int>(event, "type"),
          .speed = Member<float>(event, "speed"),
          .time = Member<float>(event, "time"),
          .bulletEffect = Member<std::string>(event, "bulletEffect"),
          .hitEffect = Member<std::string>(event, "hitEffect"),
      });
    }
  }
  return info;
}

const Loaded& Ensure() {
  if (!loaded->done) ActionConfigs::Load();
  return *loaded;
}

}  // namespace

// Names are not deduplicated, and the event's type plays no part: a name used by two events is
// listed twice.
List<std::string> ActionInfo::GetAllEffect() const {
  List<std::string> effects;
  if (!actionEffect.empty()) effects.push_back(actionEffect);
  for (const auto& event : actionEvents) {
    if (!event.hitEffect.empty()) effects.push_back(event.hitEffect);
    if (!event.bulletEffect.empty()) effects.push_back(event.bulletEffect);
  }
  return effects;
}

namespace ActionConfigs {

void Parse(std::string_view json, OrderedMap<int, ActionSlots>& heroes, OrderedMap<int, ActionSlots>& soldiers) {
  nlohmann::json entries;
  try {
    entries = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& error) {
    throw FormatError(fmt::format("{} is not JSON: {}", Path, error.what()));
  }
  if (!entries.is_array()) throw FormatError(fmt::format("{} holds no list of actions", Path));
  // Cleared only once the text has proved to be a list, but a bad entry further on still leaves
  // the maps partly filled.
  heroes.clear();
  soldiers.clear();
  for (const auto& entry : entries) {
    ActionInfo info;
    try {
      info = Read(entry);
    } catch (const nlohmann::json::exception& error) {
      throw FormatError(fmt::format("{}: an action has a member of the wrong kind: {}", Path, error.what()));
    }
    OrderedMap<int, ActionSlots>* map = nullptr;
    if (info.characterType == ActionInfo::CharacterTypeHero) {
      map = &heroes;
    } else if (info.characterType == ActionInfo::CharacterTypeSoldier) {
      map = &soldiers;
    } else {
      throw FormatError(fmt::format("unknown character type:{}", info.characterType));
    }
    // Guards the array index below: 17 is the last action accepted, while 18 or -1 throws.
    if (info.actionType < 0 || info.actionType >= kActionCount) {
      throw FormatError(fmt::format("{}: action {} of {} is no action", Path, info.actionType, info.id));
    }
    const int slot = info.actionType;
    (*map)[info.id][static_cast<size_t>(slot)] = std::move(info);
  }
}

void Load() {
  const auto file = AssetBundleManager::LoadAssetInAssetBundle<TextAsset>(Path, BundleName, true);
  if (!file) throw IoError(fmt::format("the action definitions {} are missing", Path));
  // Parsing into locals keeps the cache as it was when Parse throws.
  OrderedMap<int, ActionSlots> heroes, soldiers;
  Parse(file->bytes, heroes, soldiers);
  loaded->heroes = std::move(heroes);
  loaded->soldiers = std::move(soldiers);
  loaded->done = true;
}

const OrderedMap<int, ActionSlots>& HeroActionInfos() { return Ensure().heroes; }

const OrderedMap<int, ActionSlots>& SoldierActionInfos() { return Ensure().soldiers; }

}  // namespace ActionConfigs
}  // namespace game
