#include <algorithm>
#include <cctype>
#include <charconv>

#include "tools/schemac/Schema.h"

namespace tools {
namespace {

// Tags are precomputed as one or two bytes.
constexpr int kMaxFieldNumber = 2047;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'; }

class Parser {
 public:
  Parser(const std::string& path, std::string_view text) : rest_(text) {
    file_.path = path;
    Advance();
  }

  SchemaFile Parse() {
    Expect("syntax");
    Expect("=");
    Expect("\"proto3\"");
    Expect(";");
    Expect("package");
    file_.package = Name();
    Expect(";");
    while (!token_.empty()) {
      if (Accept("import")) {
        const Place place = Here();
        file_.imports.push_back({place, Quoted()});
        Expect(";");
      } else if (Accept("message")) {
        file_.messages.push_back(Message());
      } else if (Accept("enum")) {
        file_.enums.push_back(Enum());
      } else if (!Accept(";")) {
        Unexpected("import, message or enum");
      }
    }
    return std::move(file_);
  }

 private:
  MessageSchema Message() {
    MessageSchema message{.place = Here(), .package = file_.package, .name = Name(), .file = file_.path};
    Expect("{");
    while (!Accept("}")) {
      if (Accept("option")) {
        Option(message);
        continue;
      }
      FieldSchema field = Field();
      for (const FieldSchema& other : message.fields) {
        if (other.name == field.name) throw SourceError(field.place, "field " + field.name + " occurs twice");
        if (other.number == field.number) {
          throw SourceError(field.place, "number " + std::to_string(field.number) + " is taken by " + other.name);
        }
      }
      message.fields.push_back(std::move(field));
    }
    std::ranges::sort(message.fields, {}, &FieldSchema::number);
    for (const std::string& column : message.key) {
      if (!message.FindField(column)) throw SourceError(message.place, "key " + column + " is not a field");
    }
    return message;
  }

  void Option(MessageSchema& message) {
    if (Accept("key")) {
      Expect("=");
      for (const std::string& column : Split(Quoted(), ',')) message.key.emplace_back(Trim(column));
    } else if (Accept("single_row")) {
      Expect("=");
      Expect("true");
      message.singleRow = true;
    } else {
      Unexpected("key or single_row");
    }
    Expect(";");
  }

  FieldSchema Field() {
    FieldSchema field{.place = Here()};
    if (token_ == "message" || token_ == "enum" || token_ == "oneof" || token_ == "map" || token_ == "optional") {
      throw SourceError(Here(), std::string(token_) + " is not supported inside a message");
    }
    field.repeated = Accept("repeated");
    if (token_.empty() || !IsWordChar(token_[0])) Unexpected("a type");
    field.typeName = Take();
    field.name = Name();
    Expect("=");
    field.number = Number();
    if (field.number < 1 || field.number > kMaxFieldNumber) {
      throw SourceError(field.place, "field numbers run from 1 to " + std::to_string(kMaxFieldNumber));
    }
    if (Accept("[")) {
      for (const char* word : {"secret", "=", "true", "]"}) Expect(word);
      field.secret = true;
    }
    Expect(";");
    return field;
  }

  EnumSchema Enum() {
    EnumSchema result{.place = Here(), .package = file_.package, .name = Name(), .file = file_.path};
    Expect("{");
    while (!Accept("}")) {
      const Place place = Here();
      std::string name = Name();
      if (std::ranges::count(result.values, name, &EnumSchema::Value::name)) {
        throw SourceError(place, "value " + name + " occurs twice");
      }
      Expect("=");
      result.values.push_back({std::move(name), Number()});
      Expect(";");
    }
    return result;
  }

  std::string Name() {
    if (token_.empty() || !(std::isalpha(static_cast<unsigned char>(token_[0])) || token_[0] == '_') ||
        token_.find_first_of(".-") != std::string_view::npos) {
      Unexpected("a name");
    }
    return Take();
  }

  int32_t Number() {
    int32_t value = 0;
    const char* end = token_.data() + token_.size();
    const auto parsed = std::from_chars(token_.data(), end, value);
    if (parsed.ec != std::errc{} || parsed.ptr != end) Unexpected("a number");
    Advance();
    return value;
  }

  std::string Quoted() {
    if (!token_.starts_with('"')) Unexpected("a quoted text");
    const std::string text = Take();
    return text.substr(1, text.size() - 2);
  }

  std::string Take() {
    std::string text(token_);
    Advance();
    return text;
  }

  bool Accept(std::string_view text) {
    if (token_ != text) return false;
    Advance();
    return true;
  }

  void Expect(std::string_view text) {
    if (!Accept(text)) Unexpected("'" + std::string(text) + "'");
  }

  [[noreturn]] void Unexpected(const std::string& wanted) const {
    const std::string found = token_.empty() ? "the end of the file" : "'" + std::string(token_) + "'";
    throw SourceError(Here(), "expected " + wanted + " but found " + found);
  }

  Place Here() const { return {file_.path, line_}; }

  void Advance() {
    SkipBlanks();
    size_t length = std::min<size_t>(rest_.size(), 1);
    if (rest_.starts_with('"')) {
      length = rest_.find_first_of("\"\n", 1);
      if (length == std::string_view::npos || rest_[length] != '"') throw SourceError(Here(), "unclosed text");
      ++length;
    } else if (length > 0 && IsWordChar(rest_[0])) {
      while (length < rest_.size() && IsWordChar(rest_[length])) ++length;
    }
    token_ = rest_.substr(0, length);
    rest_.remove_prefix(length);
  }

  void SkipBlanks() {
    while (!rest_.empty()) {
      size_t length = 1;
      if (rest_.starts_with("//")) {
        length = std::min(rest_.find('\n'), rest_.size());
      } else if (rest_.starts_with("/*")) {
        length = rest_.find("*/", 2);
        if (length == std::string_view::npos) throw SourceError(Here(), "unclosed comment");
        length += 2;
      } else if (!std::isspace(static_cast<unsigned char>(rest_[0]))) {
        return;
      }
      line_ += static_cast<int>(std::ranges::count(rest_.substr(0, length), '\n'));
      rest_.remove_prefix(length);
    }
  }

  SchemaFile file_;
  std::string_view rest_;
  std::string_view token_;
  int line_ = 1;
};

}  // namespace

SchemaFile ParseSchemaFile(const std::string& path, std::string_view text) { return Parser(path, text).Parse(); }

}  // namespace tools
