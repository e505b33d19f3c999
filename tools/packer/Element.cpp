/*
 * Turns XML text into a tree of plain elements that remember their source position, offers lookups
 * and edits on their attributes, and writes the tree back as XML. Parse builds the tree through
 * Convert, which shares one LineCounter across the whole recursion. Text nodes become elements
 * with an empty tag, and both InnerText and AppendXml rely on that.
 */
#include "packer/Element.h"

#include <algorithm>
#include <pugixml.hpp>

namespace tools {
namespace {

// Offsets are asked for in rising order, so the text is walked once.
struct LineCounter {
  std::string_view file, text;
  size_t offset = 0;
  int line = 1;

  Location At(ptrdiff_t target) {
    for (; std::cmp_less(offset, target) && offset < text.size(); ++offset) line += text[offset] == '\n';
    return {file, line};
  }
};

Element Convert(pugi::xml_node node, LineCounter& lines) {
  Element element;
  element.tag = node.name();
  element.text = node.value();
  // Must come before the children are converted, as their offsets lie further on and the counter
  // can't go back.
  element.where = lines.At(node.offset_debug());
  for (pugi::xml_attribute attribute : node.attributes())
    element.attributes.emplace_back(attribute.name(), attribute.value());
  for (pugi::xml_node child : node.children()) element.children.push_back(Convert(child, lines));
  return element;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

Element Element::Parse(std::string_view file, std::string_view xml) {
  pugi::xml_document document;
  LineCounter lines{file, xml};
  pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
  if (!result) lines.At(result.offset).Fail("{}", result.description());
  return Convert(document.document_element(), lines);
}

// The first match wins. The pointer leads into the attributes, so Set or Take may invalidate it.
const std::string* Element::Find(std::string_view name) const {
  for (const auto& [key, value] : attributes)
    if (key == name) return &value;
  return nullptr;
}

std::string Element::Get(std::string_view name, std::string_view fallback) const {
  const std::string* value = Find(name);
  return value ? *value : std::string(fallback);
}

const std::string& Element::Require(std::string_view name) const {
  const std::string* value = Find(name);
  // Fail must not return, since a null value is dereferenced next.
  if (!value) where.Fail("<{}> needs the attribute '{}'", tag, name);
  return *value;
}

// The fallback stands in only for a missing attribute; an empty value still goes to Number.
float Element::GetNumber(std::string_view name, float fallback) const {
  const std::string* value = Find(name);
  return value ? where.Blame([&] { return Number(*value); }) : fallback;
}

// A replaced attribute moves to the end, so AppendXml writes it last.
void Element::Set(std::string_view name, std::string value) {
  Take(name);
  attributes.emplace_back(name, std::move(value));
}

std::optional<std::string> Element::Take(std::string_view name) {
  auto found = std::ranges::find_if(attributes, [&](const auto& attribute) { return attribute.first == name; });
  if (found == attributes.end()) return std::nullopt;
  // Moved out first, because erase invalidates the iterator.
  std::string value = std::move(found->second);
  attributes.erase(found);
  return value;
}

void Element::AllowOnly(std::string_view blankSeparatedNames) const {
  std::vector<std::string> allowed = Split(blankSeparatedNames);
  for (const auto& [key, value] : attributes)
    if (std::ranges::find(allowed, key) == allowed.end())
      where.Fail("<{}> has no attribute '{}' (it has: {})", tag, key, blankSeparatedNames);
}

std::string Element::InnerText() const {
  std::string all = text;
  for (const Element& child : children) all += child.InnerText();
  return all;
}

void Element::AppendXml(std::string& out) const {
  if (tag.empty()) return AppendEscaped(out, text);
  out.append("<").append(tag);
  for (const auto& [key, value] : attributes) {
    out.append(" ").append(key).append("=\"");
    AppendEscaped(out, value);
    out += '"';
  }
  out += '>';
  for (const Element& child : children) child.AppendXml(out);
  out.append("</").append(tag).append(">");
}

std::string Element::ToXml() const {
  std::string out;
  AppendXml(out);
  return out;
}

}  // namespace tools
