#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SourceLine {
  std::shared_ptr<const std::string> file;
  int line = 0;

  /// "file:line".
  std::string ToString() const;
};

/// An XML element that remembers where it was written.
struct Markup {
  struct Attribute {
    std::string name;
    std::string value;
    SourceLine source;
    /// Which use of which template wrote it; a name is looked up there first.
    int scope = 0;
  };

  std::string name;
  std::vector<Attribute> attributes;
  std::vector<Markup> children;
  std::string text;
  SourceLine source;
  int scope = 0;

  /// Throws `FormatError` with file, line and reason.
  static Markup Parse(std::string_view xml, std::string_view file);

  /// Null when absent.
  const Attribute* Find(std::string_view attribute) const;
  std::string_view Value(std::string_view attribute, std::string_view fallback = {}) const;
};

}  // namespace engine
