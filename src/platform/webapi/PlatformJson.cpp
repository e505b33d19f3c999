/*
 * Moves records to and from JSON text through one visitor interface. A record passes its members
 * to Field in order, and Writer or Reader decides which way the value goes. Nested records and
 * lists arrive as a JsonSlot, for which either visitor starts a new one of its own kind on the
 * inner JSON value. ToJsonText and FromJsonText wrap that walk, and FromJsonText reports parser
 * and conversion errors as FormatError.
 */
#include "platform/webapi/PlatformJson.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

class Writer final : public JsonFields {
 public:
  // The target becomes an object before any field arrives, so a record without members gives {}
  // and not null.
  explicit Writer(Json& target) : json_(target) { json_ = Json::object(); }

  void Field(std::string_view key, std::string& value) override { json_[std::string(key)] = value; }
  void Field(std::string_view key, std::optional<std::string>& value) override {
    json_[std::string(key)] = value ? Json(*value) : Json(nullptr);
  }
  void Field(std::string_view key, int32_t& value) override { json_[std::string(key)] = value; }
  void Field(std::string_view key, int64_t& value) override { json_[std::string(key)] = value; }
  void Field(std::string_view key, float& value) override { json_[std::string(key)] = value; }
  void Field(std::string_view key, bool& value) override { json_[std::string(key)] = value; }
  void Field(std::string_view key, JsonSlot& slot) override {
    // ordered_json keeps an object's members in a vector, so this reference lasts only until the
    // next key is added to json_. The nested writers add keys below it, never beside it.
    Json& out = json_[std::string(key)];
    if (!slot.IsPresent()) {
      out = nullptr;
    } else if (slot.IsList()) {
      out = Json::array();
      // Each new element starts as null and its Writer makes it an object. A present list without
      // elements stays [], while an absent one is written as null.
      for (int i = 0; i < slot.Count(); ++i) Writer(out.emplace_back()).Visit(slot.At(i));
    } else {
      Writer(out).Visit(slot.At(0));
    }
  }

  void Visit(JsonRecord record) { record.VisitFields(*this); }

 private:
  Json& json_;
};

bool SameKey(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

class Reader final : public JsonFields {
 public:
  // The check runs at each level, so a list element that is null or a bare number throws as well.
  explicit Reader(const Json& source) : json_(source) {
    if (!json_.is_object()) throw FormatError(fmt::format("a JSON object was expected, not {}", json_.type_name()));
  }

  void Field(std::string_view key, std::string& value) override {
    // A missing key and a null both leave the member as it was. Any other value that is no string
    // is kept as its JSON text, so 12 is read as "12".
    if (const Json* found = Find(key); found && !found->is_null())
      value = found->is_string() ? found->get<std::string>() : found->dump();
  }
  void Field(std::string_view key, std::optional<std::string>& value) override {
    if (const Json* found = Find(key); found && !found->is_null())
      value = found->is_string() ? found->get<std::string>() : found->dump();
  }
  void Field(std::string_view key, int32_t& value) override { Number(key, value); }
  void Field(std::string_view key, int64_t& value) override { Number(key, value); }
  void Field(std::string_view key, float& value) override { Number(key, value); }
  void Field(std::string_view key, bool& value) override {
    const Json* found = Find(key);
    if (!found || found->is_null()) return;
    if (found->is_boolean()) {
      value = found->get<bool>();
    } else if (found->is_number()) {
      value = found->get<double>() != 0;
    } else {
      throw FormatError(fmt::format("\"{}\" should be true or false", key));
    }
  }
  void Field(std::string_view key, JsonSlot& slot) override {
    const Json* found = Find(key);
    if (!found || found->is_null()) return;
    // Presence is set before the elements are read, so [] gives a present, empty list, while a
    // missing key or null returns above and leaves the slot untouched.
    slot.Reset();
    if (slot.IsList()) {
      if (!found->is_array()) throw FormatError(fmt::format("\"{}\" should be a list", key));
      for (const Json& element : *found) Reader(element).Visit(slot.Add());
    } else {
      Reader(*found).Visit(slot.Add());
    }
  }

  void Visit(JsonRecord record) { record.VisitFields(*this); }

 private:
  const Json* Find(std::string_view key) const {
    // The exact spelling wins over a looser match: with both "Data" and "data" in the object, key
    // "data" takes the second. Without an exact match the first one in document order is taken.
    if (const auto exact = json_.find(key); exact != json_.end()) return &*exact;
    for (const auto& [name, value] : json_.items()) {
      if (SameKey(name, key)) return &value;
    }
    return nullptr;
  }

  template <class T>
  void Number(std::string_view key, T& value) {
    const Json* found = Find(key);
    if (!found || found->is_null()) return;
    if (found->is_number()) {
      // The conversion is a plain cast, so 3.7 read into an integer member gives 3.
      value = found->get<T>();
    } else if (found->is_string() && TryParse(found->get<std::string>(), value)) {
      // Some servers send numbers as texts.
    } else {
      throw FormatError(fmt::format("\"{}\" should be a number", key));
    }
  }

  template <class T>
  static bool TryParse(const std::string& text, T& value) {
    const auto end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12" passes, while "12a" and the empty text make Number
    // throw.
    return error == std::errc() && rest == end;
  }

  const Json& json_;
};

}  // namespace

std::string ToJsonText(JsonRecord record) {
  Json json;
  Writer(json).Visit(record);
  return json.dump();
}

void FromJsonText(std::string_view text, JsonRecord record) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& error) {
    // The message quotes what it read last, which may be part of a token.
    const std::string_view message = error.what();
    // When the marker does not occur, find gives npos and substr keeps the whole message.
    throw FormatError(std::string(message.substr(0, message.find("; last read"))));
  }
  try {
    // Members are filled as they are visited, so those read before a throw keep their new values.
    Reader(json).Visit(record);
  } catch (const Json::exception& error) {
    throw FormatError(error.what());
  }
}

}  // namespace game
