#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>

#include "sandbox/core/Prelude.h"

// Names the members of a struct that go into the account's file. They may be numbers, enums, texts, messages, other
// such structs, and Ptrs, pairs, lists, sets and maps of those. A member that the file lacks keeps its initial value.
#define SAVED(...)                                     \
  auto SavedFields() { return std::tie(__VA_ARGS__); } \
  static constexpr std::string_view kSavedNames = #__VA_ARGS__

namespace sandbox {

// A text, or else a list of children, which have names if they are a struct's members.
struct SavedValue {
  std::string name;
  std::string text;
  std::vector<SavedValue> children;

  const SavedValue* Find(std::string_view childName) const;
  SavedValue& Add(std::string_view childName = {});
  // Throws FormatError when there is no such child.
  const SavedValue& At(size_t index) const;

  std::string ToJson() const;
  // Throws FormatError.
  static SavedValue FromJson(std::string_view json);
};

namespace saving {

std::string_view TakeName(std::string_view& names);
// What changed from one saved state (`ToJson`) to another, a line a change with its path; empty for none. A moment that
// only moved on to a time from `from` to `to` (milliseconds) is left out: it followed the clock (a reckoning of the
// yields brought up to now).
std::string StateChange(const std::string& before, const std::string& after, int64_t from, int64_t to);
// The same, but for a record that only begins to be kept: one added whole at the top whose every value is empty, zero,
// a day from `from` to `to` or a moment in that time. A question starts the day's record of a daily count so (the
// count starts on the day's first use), and nothing that the lord holds changes with it.
std::string StateChangeBeyondNewRecords(const std::string& before, const std::string& after, int64_t from, int64_t to);
// Made once for each type: every look-up of a lord's state asks it.
const std::string& NameOf(const std::type_info& type);
std::string ToText(int64_t number);
std::string ToText(double number);
std::string ToText(MessageView message);
int64_t ToInteger(const std::string& text);
double ToReal(const std::string& text);

template <class T>
void Write(SavedValue& out, const T& value) {
  if constexpr (requires { T::kSavedNames; }) {
    std::string_view names = T::kSavedNames;
    std::apply([&](auto&... fields) { (Write(out.Add(TakeName(names)), fields), ...); },
               const_cast<T&>(value).SavedFields());
  } else if constexpr (Generated<T>) {
    out.text = ToText(MessageView(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.text = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    out.text = ToText(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    out.text = ToText(static_cast<int64_t>(value));
  } else if constexpr (requires { value.Shared(); }) {
    if (value) Write(out.Add(), *value);
  } else if constexpr (requires { value.second; }) {
    Write(out.Add(), value.first);
    Write(out.Add(), value.second);
  } else {
    for (const auto& element : value) Write<typename T::value_type>(out.Add(), element);
  }
}

template <class T>
void Read(const SavedValue& in, T& value) {
  if constexpr (requires { T::kSavedNames; }) {
    std::string_view names = T::kSavedNames;
    auto readField = [&](auto& field) {
      if (const SavedValue* child = in.Find(TakeName(names))) Read(*child, field);
    };
    std::apply([&](auto&... fields) { (readField(fields), ...); }, value.SavedFields());
  } else if constexpr (Generated<T>) {
    value.MergeFrom(ByteString::FromBase64(in.text));
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = in.text;
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(ToReal(in.text));
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    value = static_cast<T>(ToInteger(in.text));
  } else if constexpr (requires { value.Shared(); }) {
    value = nullptr;
    if (!in.children.empty()) Read(in.At(0), *(value = New<std::remove_reference_t<decltype(*value)>>()));
  } else if constexpr (requires { value.second; }) {
    Read(in.At(0), value.first);
    Read(in.At(1), value.second);
  } else if constexpr (requires { typename T::mapped_type; }) {
    value.clear();
    for (const SavedValue& child : in.children) {
      typename T::key_type key{};
      Read(child.At(0), key);
      Read(child.At(1), value[key]);
    }
  } else {
    value.clear();
    for (const SavedValue& child : in.children) {
      typename T::value_type element{};
      Read(child, element);
      value.insert(value.end(), std::move(element));
    }
  }
}

}  // namespace saving

// How an account makes, stores and restores one piece of its state.
struct StateType {
  const std::type_info& type;
  std::shared_ptr<void> (*create)();
  void (*write)(SavedValue& out, const void* state);
  void (*read)(const SavedValue& in, void* state);
};

template <class T>
inline constexpr StateType kStateType = {
    typeid(T), []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
    [](SavedValue& out, const void* state) { saving::Write(out, *static_cast<const T*>(state)); },
    [](const SavedValue& in, void* state) { saving::Read(in, *static_cast<T*>(state)); }};

// The parts of a saved record, each made on first use from what was stored under its name; a part never used is
// saved as it was read.
class SavedStates {
 public:
  // In place of every part, the parts of that record.
  void Load(SavedValue saved);
  // The part of that type; `owner` names the record in the error of two types with one name.
  void* Get(const StateType& type, std::string_view owner);
  // Whether the record has that part, used or stored.
  bool Has(const StateType& type) const;
  SavedValue Save() const;

 private:
  struct Slot {
    const StateType* type = nullptr;
    std::shared_ptr<void> state;
    SavedValue stored;  // Until its first use, when the type becomes known.
  };
  std::map<std::string, Slot> slots_;
  std::map<const StateType*, void*> states_;
};

}  // namespace sandbox
