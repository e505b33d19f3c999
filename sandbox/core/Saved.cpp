/*
 * Carries saved state between typed objects and JSON through a tree of SavedValue, and lists what
 * differs between two saved records. SavedStates::Load files a record's parts by name, still
 * unread; Get builds the typed object from its part on first request, and Save writes the built
 * objects afresh and passes the unread parts through. Each leaf travels as text, which is why the
 * comparison has to parse numbers back out of strings.
 */
#include "sandbox/core/Saved.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "common/text/Parse.h"
#include "engine/io/Crypto.h"

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;

Json JsonOf(const SavedValue& value) {
  // An empty list or set therefore becomes "", which Fill turns back into a value without
  // children, and Read takes that as empty again.
  if (value.children.empty()) return value.text;
  // It starts as null and the first child settles its kind: an index makes it an array, a name an
  // object. Siblings must be all named or all unnamed, since a mix makes the library throw.
  Json json;
  for (const SavedValue& child : value.children) {
    (child.name.empty() ? json[json.size()] : json[child.name]) = JsonOf(child);
  }
  return json;
}

void Fill(SavedValue& value, const Json& json) {
  if (json.is_primitive()) {
    // A bare 5 in the file is taken as the text "5", so it reads the same as a quoted one.
    value.text = json.is_string() ? json.get<std::string>() : json.dump();
    return;
  }
  // For an array, items() hands out the indexes as keys; they are dropped, so list elements stay
  // nameless.
  for (const auto& [key, child] : json.items()) Fill(value.Add(json.is_object() ? key : ""), child);
}

}  // namespace

const SavedValue* SavedValue::Find(std::string_view childName) const {
  const auto found = std::ranges::find(children, childName, &SavedValue::name);
  return found == children.end() ? nullptr : &*found;
}

SavedValue& SavedValue::Add(std::string_view childName) { return children.emplace_back(std::string(childName)); }

const SavedValue& SavedValue::At(size_t index) const {
  if (index >= children.size()) throw FormatError("A saved value is incomplete.");
  return children[index];
}

// Bytes that are not valid UTF-8 are written as replacement characters; the library's default
// would throw and the whole save would fail.
std::string SavedValue::ToJson() const { return JsonOf(*this).dump(1, ' ', false, Json::error_handler_t::replace); }

SavedValue SavedValue::FromJson(std::string_view json) {
  // With exceptions off, malformed text yields a discarded value, which is no object either, so
  // both cases end in the FormatError below.
  const Json parsed = Json::parse(json, nullptr, false);
  if (!parsed.is_object()) throw FormatError("This is not a JSON object.");
  SavedValue value;
  Fill(value, parsed);
  return value;
}

namespace saving {

namespace {

std::string Changes(const std::string& before, const std::string& after, int64_t from, int64_t to, bool newRecords);

}  // namespace

std::string StateChange(const std::string& before, const std::string& after, int64_t from, int64_t to) {
  return Changes(before, after, from, to, true);
}

std::string StateChangeBeyondNewRecords(const std::string& before, const std::string& after, int64_t from, int64_t to) {
  return Changes(before, after, from, to, false);
}

namespace {

std::string Changes(const std::string& before, const std::string& after, int64_t from, int64_t to, bool newRecords) {
  if (before == after) return {};
  const nlohmann::json was = nlohmann::json::parse(before), is = nlohmann::json::parse(after);
  // Gives a number only if the whole string is one: "" and "12a" give none.
  const auto moment = [](const nlohmann::json& value) -> std::optional<int64_t> {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
  };
  std::string changed;
  for (const nlohmann::json& step : nlohmann::json::diff(was, is)) {
    const std::string path = step.at("path");
    if (step.at("op") == "replace") {
      const auto old = moment(was.at(nlohmann::json::json_pointer(path))), now = moment(step.at("value"));
      // Only a forward step is left out. With from 10000 and to 20000, 5000 becoming 9500 is
      // skipped thanks to the second of slack, while 5000 becoming 20001 is listed.
      if (old && now && *old < *now && *now >= from - kSecond && *now <= to) continue;
    }
    // A path with no second slash lies at the top: "/Daily" passes, "/Daily/0" does not.
    if (!newRecords && step.at("op") == "add" && path.find('/', 1) == std::string::npos) {
      const std::function<bool(const nlohmann::json&)> begun = [&](const nlohmann::json& value) {
        // Goes down through nested values; an empty list or object passes, as all_of holds for
        // nothing.
        if (value.is_object() || value.is_array()) return std::ranges::all_of(value, begun);
        if (value.is_string() && value.get_ref<const std::string&>().empty()) return true;
        const auto number = moment(value);
        return number && (*number == 0 || (*number >= from / kDay && *number <= to / kDay) ||
                          (*number >= from - kSecond && *number <= to));
      };
      if (begun(step.at("value"))) continue;
    }
    std::string value = step.contains("value") ? step.at("value").dump() : "";
    if (value.size() > 200) value = value.substr(0, 200) + "...";
    changed += fmt::format("{} {} {}\n", std::string(step.at("op")), path, value);
  }
  return changed;
}

}  // namespace

// Cuts the next name off the front: "job, key, moment" gives "job" and leaves ", key, moment".
// Write and Read call it once for each field in the order of SavedFields, which keeps names and
// fields paired, so at least one name must be left.
std::string_view TakeName(std::string_view& names) {
  names.remove_prefix(names.find_first_not_of(", "));
  const std::string_view name = names.substr(0, names.find_first_of(", "));
  names.remove_prefix(name.size());
  return name;
}

const std::string& NameOf(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> names;
  const std::scoped_lock lock(mutex);
  // The reference returned outlives the lock: entries are not erased, and an unordered_map leaves
  // its elements in place when it rehashes.
  const auto [entry, made] = names.try_emplace(std::type_index(type));
  if (made) {
    const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    const std::string name = full.get();
    // Keeps what follows the last colon, so "sandbox::Player::Role" gives "Role"; with no colon,
    // npos + 1 is 0 and the name stays whole. Parts are stored under this name, so a renamed state
    // type no longer finds its old part.
    entry->second = name.substr(name.rfind(':') + 1);
  }
  return entry->second;
}

std::string ToText(int64_t number) { return std::to_string(number); }

std::string ToText(double number) { return fmt::to_string(number); }

std::string ToText(MessageView message) { return Crypto::ToBase64(message.ToByteArray()); }

int64_t ToInteger(const std::string& text) { return game::ParseInt64(text); }

double ToReal(const std::string& text) { return game::ParseDouble(text); }

}  // namespace saving

void SavedStates::Load(SavedValue saved) {
  // The slots own the states, so pointers that Get returned earlier are invalid after this.
  states_.clear();
  slots_.clear();
  for (SavedValue& part : saved.children) slots_[part.name].stored = std::move(part);
}

void* SavedStates::Get(const StateType& type, std::string_view owner) {
  // The usual path: looking up by the StateType's address avoids NameOf and its lock.
  if (const auto known = states_.find(&type); known != states_.end()) return known->second;
  const std::string& name = saving::NameOf(type.type);
  Slot& slot = slots_[name];
  if (slot.type) throw StateError(fmt::format("Two kinds of {} state are named {}", owner, name));
  std::shared_ptr<void> state = type.create();
  // The slot is filled only after reading succeeds; if read throws, the stored part is still there
  // for Save.
  if (!slot.stored.name.empty()) type.read(slot.stored, state.get());
  slot = {.type = &type, .state = std::move(state)};
  return states_[&type] = slot.state.get();
}

bool SavedStates::Has(const StateType& type) const {
  return states_.contains(&type) || slots_.contains(saving::NameOf(type.type));
}

SavedValue SavedStates::Save() const {
  SavedValue saved;
  for (const auto& [name, slot] : slots_) {
    if (slot.type) {
      slot.type->write(saved.Add(name), slot.state.get());
    } else {
      // The stored part still carries its own name, so it goes in whole.
      saved.children.push_back(slot.stored);
    }
  }
  return saved;
}

}  // namespace sandbox
