#include "tools/schemac/Schema.h"

#include <algorithm>

namespace tools {

const FieldSchema* MessageSchema::FindField(std::string_view fieldName) const {
  const auto found = std::ranges::find(fields, fieldName, &FieldSchema::name);
  return found == fields.end() ? nullptr : &*found;
}

std::optional<std::string> MessageSchema::TableName() const {
  constexpr std::string_view kRowSuffix = "Define";
  if (package != "tables" || !name.ends_with(kRowSuffix)) return std::nullopt;
  return name.substr(0, name.size() - kRowSuffix.size());
}

Schema::Schema(std::vector<SchemaFile> files) : files_(std::move(files)) {
  for (const SchemaFile& file : files_) Declare(file);
  for (SchemaFile& file : files_) {
    CheckImports(file);
    for (MessageSchema& message : file.messages) {
      for (FieldSchema& field : message.fields) Resolve(file, field);
    }
  }
}

Schema Schema::Load(const std::filesystem::path& root, const std::vector<std::string>& folders) {
  std::vector<SchemaFile> files;
  for (const std::string& folder : folders) {
    for (const auto& path : FindSources(root / folder, ".proto")) {
      files.push_back(ParseSchemaFile(path.lexically_relative(root).generic_string(), ReadSource(path)));
    }
  }
  return Schema(std::move(files));
}

const MessageSchema* Schema::FindMessage(const std::string& fullName) const {
  const auto found = messages_.find(fullName);
  return found == messages_.end() ? nullptr : found->second;
}

void Schema::Declare(const SchemaFile& file) {
  auto declare = [&](auto& index, const auto& type) {
    const std::string name = file.package + "." + type.name;
    const Place* earlier = messages_.contains(name) ? &messages_.at(name)->place
                           : enums_.contains(name)  ? &enums_.at(name)->place
                                                    : nullptr;
    if (earlier) throw SourceError(type.place, type.name + " is already defined at " + earlier->ToString());
    index[name] = &type;
  };
  for (const EnumSchema& type : file.enums) declare(enums_, type);
  for (const MessageSchema& type : file.messages) declare(messages_, type);
}

void Schema::CheckImports(const SchemaFile& file) const {
  for (const SchemaFile::Import& import : file.imports) {
    if (!std::ranges::count(files_, import.path, &SchemaFile::path)) {
      throw SourceError(import.place, "there is no schema file " + import.path);
    }
  }
}

void Schema::Resolve(const SchemaFile& file, FieldSchema& field) const {
  static const std::map<std::string, FieldType> kScalars = {{"int32", FieldType::Int32},   {"int64", FieldType::Int64},
                                                            {"bool", FieldType::Bool},     {"float", FieldType::Float},
                                                            {"string", FieldType::String}, {"bytes", FieldType::Bytes}};
  if (const auto scalar = kScalars.find(field.typeName); scalar != kScalars.end()) {
    field.type = scalar->second;
    if (field.repeated && field.type == FieldType::Bool) throw SourceError(field.place, "bool cannot be repeated");
    return;
  }

  const std::string name = field.typeName.contains('.') ? field.typeName : file.package + "." + field.typeName;
  std::string home;
  if (const auto found = enums_.find(name); found != enums_.end()) {
    field.type = FieldType::Enum;
    field.enumeration = found->second;
    home = found->second->file;
  } else if (const MessageSchema* message = FindMessage(name)) {
    field.type = FieldType::Message;
    field.message = message;
    home = message->file;
  } else {
    throw SourceError(field.place, "unknown type " + field.typeName);
  }
  if (home != file.path && !std::ranges::count(file.imports, home, &SchemaFile::Import::path)) {
    throw SourceError(field.place, field.typeName + " needs import \"" + home + "\"");
  }
}

}  // namespace tools
