#pragma once

#include <optional>
#include <utility>

#include "packer/Support.h"

namespace tools {

// An XML element that remembers where it was written. A run of text is a child without a tag.
struct Element {
  std::string tag;
  std::string text;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Element> children;
  Location where;

  static Element Parse(std::string_view file, std::string_view xml);

  const std::string* Find(std::string_view name) const;
  std::string Get(std::string_view name, std::string_view fallback = "") const;
  const std::string& Require(std::string_view name) const;
  float GetNumber(std::string_view name, float fallback) const;
  bool GetFlag(std::string_view name) const { return Get(name) == "true"; }
  void Set(std::string_view name, std::string value);
  std::optional<std::string> Take(std::string_view name);
  // Fails on any other attribute, which is nearly always a typing mistake.
  void AllowOnly(std::string_view blankSeparatedNames) const;

  std::string InnerText() const;
  void AppendXml(std::string& out) const;
  std::string ToXml() const;
};

}  // namespace tools
