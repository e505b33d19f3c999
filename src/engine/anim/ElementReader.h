/*
 * Gives hand-written parsers checked access to one element's attributes. The constructor refuses
 * names outside `known`, so a parser must list even those that it reads from the element directly.
 * The reader keeps a reference, so the element must outlive it.
 */
#pragma once

#include <algorithm>
#include <initializer_list>

#include "engine/scene/Fields.h"

namespace engine {

/// Reads the attributes of a hand-parsed element. A misspelt or missing one throws `FormatError`.
class ElementReader {
 public:
  ElementReader(const Markup& element, std::initializer_list<std::string_view> known) : element_(element) {
    for (const Markup::Attribute& attribute : element.attributes) {
      if (std::ranges::find(known, attribute.name) == known.end()) {
        throw FormatError("<" + element.name + "> has no attribute \"" + attribute.name + "\"");
      }
    }
  }

  const std::string& Required(std::string_view name) const {
    if (const Markup::Attribute* attribute = element_.Find(name)) return attribute->value;
    throw FormatError("<" + element_.name + "> needs the attribute \"" + std::string(name) + "\"");
  }

  template <class T>
  T Optional(std::string_view name, T value) const {
    // `value` is both default and target: its type picks the parser, and it comes back unchanged
    // when the attribute is absent.
    if (const Markup::Attribute* attribute = element_.Find(name)) detail::ParseText(attribute->value, value);
    return value;
  }

 private:
  const Markup& element_;
};

}  // namespace engine
