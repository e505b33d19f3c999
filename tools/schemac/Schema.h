#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/schemac/SourceFile.h"

namespace tools {

enum class FieldType { Int32, Int64, Bool, Float, String, Bytes, Enum, Message };

struct EnumSchema {
  struct Value {
    std::string name;
    int32_t number = 0;
  };

  Place place;
  std::string package;
  std::string name;
  std::string file;
  std::vector<Value> values;
};

struct MessageSchema;

struct FieldSchema {
  Place place;
  std::string name;
  int number = 0;
  bool repeated = false;
  bool secret = false;
  std::string typeName;  // As written.

  // Filled when the schema is linked.
  FieldType type = FieldType::Int32;
  const EnumSchema* enumeration = nullptr;
  const MessageSchema* message = nullptr;
};

struct MessageSchema {
  Place place;
  std::string package;
  std::string name;
  std::string file;
  std::vector<FieldSchema> fields;  // By rising number.
  std::vector<std::string> key;     // A table row's columns that must be unique together.
  bool singleRow = false;           // The table has one row, of which each feature fills its own columns.

  const FieldSchema* FindField(std::string_view fieldName) const;
  // "Item" for the row class tables.ItemDefine; none for anything that is not a row.
  std::optional<std::string> TableName() const;
};

struct SchemaFile {
  struct Import {
    Place place;
    std::string path;
  };

  std::string path;  // Relative to the source root, as imports name it.
  std::string package;
  std::vector<Import> imports;
  std::vector<EnumSchema> enums;
  std::vector<MessageSchema> messages;
};

// Reads the proto3 subset that the game uses: top-level messages and enums. Throws SourceError.
SchemaFile ParseSchemaFile(const std::string& path, std::string_view text);

// A set of schema files with every type name resolved.
class Schema {
 public:
  explicit Schema(std::vector<SchemaFile> files);
  Schema(Schema&&) = default;

  // Every .proto file in the given folders of `root`.
  static Schema Load(const std::filesystem::path& root, const std::vector<std::string>& folders);

  const std::vector<SchemaFile>& Files() const { return files_; }
  const MessageSchema* FindMessage(const std::string& fullName) const;

 private:
  void Declare(const SchemaFile& file);
  void CheckImports(const SchemaFile& file) const;
  void Resolve(const SchemaFile& file, FieldSchema& field) const;

  std::vector<SchemaFile> files_;
  std::map<std::string, const MessageSchema*> messages_;
  std::map<std::string, const EnumSchema*> enums_;
};

}  // namespace tools
