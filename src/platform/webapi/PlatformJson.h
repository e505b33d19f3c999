#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/scene/Reflect.h"

// The records that travel as JSON between the client and the platform. A record lists its members once, in the order
// they are written, and the names are the JSON keys:
//
//     struct Input {
//       std::string passportId;
//       std::optional<std::string> deviceName;   // null when absent
//       int32_t source = 0;
//       JSON_FIELDS(passportId, deviceName, source)
//     };
//
// Reading matches keys without regard to letter case, skips keys that the record lacks and leaves members whose key is
// absent at their zero value. A nested record or list that is absent stays `std::nullopt`, not empty.
namespace game {

class JsonFields;

/// Any record, seen without its type.
struct JsonRecord {
  void* self = nullptr;
  void (*visit)(void* self, JsonFields& fields) = nullptr;

  void VisitFields(JsonFields& fields) const { visit(self, fields); }
};

template <class T>
JsonRecord RecordOf(T& record) {
  return {&record, [](void* self, JsonFields& fields) { static_cast<T*>(self)->VisitFields(fields); }};
}

/// A nested record or a list of them, seen without its type.
class JsonSlot {
 public:
  virtual ~JsonSlot() = default;
  virtual bool IsList() const = 0;
  virtual bool IsPresent() const = 0;
  /// Makes it present and empty.
  virtual void Reset() = 0;
  /// 1 for a present record.
  virtual int Count() const = 0;
  virtual JsonRecord At(int index) = 0;
  /// The record itself, or a new last element of the list.
  virtual JsonRecord Add() = 0;
};

class JsonFields {
 public:
  virtual ~JsonFields() = default;
  virtual void Field(std::string_view key, std::string& value) = 0;
  virtual void Field(std::string_view key, std::optional<std::string>& value) = 0;
  virtual void Field(std::string_view key, int32_t& value) = 0;
  virtual void Field(std::string_view key, int64_t& value) = 0;
  virtual void Field(std::string_view key, float& value) = 0;
  virtual void Field(std::string_view key, bool& value) = 0;
  virtual void Field(std::string_view key, JsonSlot& value) = 0;

  template <class T>
  void Field(std::string_view key, std::optional<T>& value);
  template <class T>
  void Field(std::string_view key, std::optional<List<T>>& value);
};

template <class T>
void JsonFields::Field(std::string_view key, std::optional<T>& value) {
  struct Slot final : JsonSlot {
    explicit Slot(std::optional<T>& held) : value(held) {}
    bool IsList() const override { return false; }
    bool IsPresent() const override { return value.has_value(); }
    void Reset() override { value.emplace(); }
    int Count() const override { return value ? 1 : 0; }
    JsonRecord At(int) override { return RecordOf(*value); }
    JsonRecord Add() override { return RecordOf(value ? *value : value.emplace()); }
    std::optional<T>& value;
  } slot(value);
  Field(key, static_cast<JsonSlot&>(slot));
}

template <class T>
void JsonFields::Field(std::string_view key, std::optional<List<T>>& value) {
  struct Slot final : JsonSlot {
    explicit Slot(std::optional<List<T>>& held) : value(held) {}
    bool IsList() const override { return true; }
    bool IsPresent() const override { return value.has_value(); }
    void Reset() override { value.emplace(); }
    int Count() const override { return value ? static_cast<int>(value->size()) : 0; }
    JsonRecord At(int index) override { return RecordOf((*value)[index]); }
    JsonRecord Add() override { return RecordOf(value->emplace_back()); }
    std::optional<List<T>>& value;
  } slot(value);
  Field(key, static_cast<JsonSlot&>(slot));
}

/// Compact JSON text of the record.
std::string ToJsonText(JsonRecord record);
/// Fills the record from JSON text of an object. Throws `FormatError` for text that is no object (JSON null and the
/// empty text included) or a value of the wrong kind.
void FromJsonText(std::string_view text, JsonRecord record);

template <class T>
  requires(!std::is_same_v<T, JsonRecord>)
std::string ToJsonText(T& record) {
  return ToJsonText(RecordOf(record));
}
template <class T>
  requires(!std::is_same_v<T, JsonRecord>)
void FromJsonText(std::string_view text, T& record) {
  FromJsonText(text, RecordOf(record));
}

}  // namespace game

#define GAME_JSON_FIELD(member) fields.Field(#member, member)
/// The members of a record, in the order they are written.
#define JSON_FIELDS(...) \
  void VisitFields(::game::JsonFields& fields) { ENGINE_EACH(GAME_JSON_FIELD, __VA_ARGS__); }
/// The same for a record that adds members to a base record's.
#define JSON_FIELDS_AFTER(Base, ...)                       \
  void VisitFields(::game::JsonFields& fields) {           \
    Base::VisitFields(fields);                             \
    __VA_OPT__(ENGINE_EACH(GAME_JSON_FIELD, __VA_ARGS__);) \
  }
