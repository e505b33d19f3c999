/*
 * Turns XML text into a tree of `Markup` whose elements and attributes know their file and line.
 * `Reader` parses its own copy of the text in place, so the name pointers from pugixml lie in
 * `buffer_` and their offsets can be turned into lines. `Convert` copies the strings out, so the
 * result outlives the reader.
 */
#include "engine/scene/Markup.h"

#include <pugixml.hpp>

#include "engine/core/Error.h"

namespace engine {
namespace {

// Bounds the recursion of `Convert`. The root has depth 0, so 101 levels pass and the next one
// fails.
constexpr int kMaxDepth = 100;

class Reader {
 public:
  Reader(std::string_view xml, std::string_view file) : buffer_(xml), file_(std::make_shared<std::string>(file)) {
    // In ascending order, which the binary search in `At` needs.
    for (size_t at = xml.find('\n'); at != xml.npos; at = xml.find('\n', at + 1)) lineEnds_.push_back(at);
  }

  Markup Read() {
    // Parsed in place, so that the address of a name tells its line.
    pugi::xml_document document;
    const auto result = document.load_buffer_inplace(
        buffer_.data(), buffer_.size(), pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
    if (!result) Fail(At(result.offset), result.description());
    if (const auto second = document.document_element().next_sibling(); second.type() == pugi::node_element) {
      Fail(Of(second.name()), "a file has one root element");
    }
    return Convert(document.document_element(), 0);
  }

 private:
  [[noreturn]] static void Fail(const SourceLine& where, std::string_view reason) {
    throw FormatError(fmt::format("{}: {}", where.ToString(), reason));
  }

  SourceLine At(size_t offset) const {
    return {file_, static_cast<int>(std::ranges::lower_bound(lineEnds_, offset) - lineEnds_.begin()) + 1};
  }
  SourceLine Of(const char* name) const { return At(name - buffer_.data()); }

  Markup Convert(pugi::xml_node node, int depth) const {
    Markup element{.name = node.name(), .text = node.text().get(), .source = Of(node.name())};
    if (depth > kMaxDepth) Fail(element.source, "elements are nested too deeply");
    for (const pugi::xml_attribute attribute : node.attributes()) {
      // pugixml accepts a repeated attribute, so it is looked for among those already converted.
      if (element.Find(attribute.name()))
        Fail(Of(attribute.name()), fmt::format("\"{}\" is given twice", attribute.name()));
      element.attributes.push_back({attribute.name(), attribute.value(), Of(attribute.name())});
    }
    for (const pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element) element.children.push_back(Convert(child, depth + 1));
    }
    return element;
  }

  std::string buffer_;
  std::shared_ptr<const std::string> file_;
  std::vector<size_t> lineEnds_;
};

}  // namespace

std::string SourceLine::ToString() const { return fmt::format("{}:{}", file ? *file : "?", line); }

Markup Markup::Parse(std::string_view xml, std::string_view file) { return Reader(xml, file).Read(); }

const Markup::Attribute* Markup::Find(std::string_view attribute) const {
  for (const Attribute& each : attributes) {
    if (each.name == attribute) return &each;
  }
  return nullptr;
}

// An attribute written as empty gives the empty text, not `fallback`. The view lasts no longer
// than the element or the fallback it came from.
std::string_view Markup::Value(std::string_view attribute, std::string_view fallback) const {
  const Attribute* found = Find(attribute);
  return found ? found->value : fallback;
}

}  // namespace engine
