/*
 * Routes look-ups of other lords and shared records to the callbacks that FindLordsWith installed.
 * While a callback is unset, a look-up finds nobody, and shared records come from a map kept in
 * this process. SharedRecord itself wraps saved parts and marks itself touched when one is handed
 * out.
 */
#include "sandbox/core/Lords.h"

namespace sandbox {
namespace {

LordsDirectory& Directory() {
  static LordsDirectory directory;
  return directory;
}

// What rules driven without a server (a fuzzer's) share, until the next server or the next directory.
std::map<std::string, SharedRecord, std::less<>>& Alone() {
  static std::map<std::string, SharedRecord, std::less<>> alone;
  return alone;
}

}  // namespace

Player* OtherLordNamed(const Player& asking, std::string_view name) {
  return Directory().named ? Directory().named(asking, name) : nullptr;
}

Player* OtherLordById(const Player& asking, int64_t id) {
  return Directory().withId && id != 0 ? Directory().withId(asking, id) : nullptr;
}

std::vector<Player*> OtherLordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is) {
  return Directory().where ? Directory().where(asking, is) : std::vector<Player*>{};
}

std::vector<Player*> OtherLordsOpen(const Player& asking) {
  return Directory().open ? Directory().open(asking) : std::vector<Player*>{};
}

SharedRecord::SharedRecord(SavedValue saved) { parts_.Load(std::move(saved)); }

void* SharedRecord::StateOf(const StateType& type) {
  // The caller gets a pointer it may write through, so even a read marks the record for saving.
  touched_ = true;
  return parts_.Get(type, "shared sandbox");
}

SavedValue SharedRecord::Save() const { return parts_.Save(); }

SharedRecord& SharedRecordNamed(std::string_view name) {
  if (Directory().shared) return Directory().shared(name);
  const auto found = Alone().find(name);
  // Map nodes do not move, so the reference stays valid while other names are added, until
  // FindLordsWith clears the map.
  return found != Alone().end() ? found->second : Alone()[std::string(name)];
}

void FindLordsWith(LordsDirectory directory) {
  Directory() = std::move(directory);
  Alone().clear();
}

}  // namespace sandbox
