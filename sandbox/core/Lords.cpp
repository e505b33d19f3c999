#include "sandbox/core/Lords.h"

namespace sandbox {
namespace {

LordsDirectory& Directory() {
  static LordsDirectory directory;
  return directory;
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

SharedRecord::SharedRecord(SavedValue saved) {
  for (SavedValue& part : saved.children) slots_[part.name].stored = std::move(part);
}

void* SharedRecord::StateOf(const StateType& type) {
  touched_ = true;
  const std::string name = saving::NameOf(type.type);
  Slot& slot = slots_[name];
  if (slot.type == &type) return slot.state.get();
  if (slot.type) throw StateError("Two kinds of shared sandbox state are named " + name);
  std::shared_ptr<void> state = type.create();
  if (!slot.stored.name.empty()) type.read(slot.stored, state.get());
  slot = {.type = &type, .state = std::move(state)};
  return slot.state.get();
}

SavedValue SharedRecord::Save() const {
  SavedValue saved;
  for (const auto& [name, slot] : slots_) {
    if (slot.type) {
      slot.type->write(saved.Add(name), slot.state.get());
    } else {
      saved.children.push_back(slot.stored);
    }
  }
  return saved;
}

SharedRecord& SharedRecordNamed(std::string_view name) {
  if (Directory().shared) return Directory().shared(name);
  // Rules driven without a server (a fuzzer's) share a record within the process.
  static std::map<std::string, SharedRecord, std::less<>> alone;
  const auto found = alone.find(name);
  return found != alone.end() ? found->second : alone[std::string(name)];
}

void FindLordsWith(LordsDirectory directory) { Directory() = std::move(directory); }

}  // namespace sandbox
