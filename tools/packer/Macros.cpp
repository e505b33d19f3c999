/*
 * Expands the small macro language of the documents into plain elements. Collect takes the part
 * definitions out of a document and has to run before anything that calls them is expanded. Walk
 * handles let, if, else and for, and passes other elements to a visitor with the scope they stand
 * in. ExpandInto is such a visitor: it fills in values and hands calls to Call, which expands the
 * part's body through ExpandInto again, with the call's children as slot content.
 */
#include "packer/Macros.h"

#include <algorithm>

namespace tools {
namespace {

constexpr int kDeepestCall = 40;
// Limits the difference of the two ends, so 0..10000 passes with 10001 values.
constexpr int kLongestRange = 10000;

// The element with its values filled in, without its children.
Element Substituted(const Element& raw, const Scope& scope) {
  return raw.where.Blame([&] {
    Element element{raw.tag, Substitute(raw.text, scope), {}, {}, raw.where};
    for (const auto& [name, value] : raw.attributes) element.attributes.emplace_back(name, Substitute(value, scope));
    return element;
  });
}

// "a b c", "1..4 9", or "a b; c d" when the values have blanks in them.
std::vector<std::string> LoopValues(std::string_view list) {
  // With a semicolon the pieces are taken as they are, and ranges in them are not expanded.
  if (list.contains(';')) return Split(list, ";");
  std::vector<std::string> values;
  for (const std::string& word : Split(list)) {
    size_t dots = word.find("..");
    if (dots == word.npos) {
      values.push_back(word);
      continue;
    }
    float first = Number(word.substr(0, dots)), last = Number(word.substr(dots + 2));
    if (last - first > kLongestRange) Fail("the range {} is too long", word);
    // Both ends are included, and a range that runs backwards, such as 4..1, gives no values.
    for (int value = static_cast<int>(first); value <= static_cast<int>(last); ++value)
      values.push_back(std::to_string(value));
  }
  return values;
}

}  // namespace

void Macros::Collect(Element& root) {
  for (const Element& child : root.children) {
    if (child.tag != "part") continue;
    // The capital letter is what tells a call from an ordinary element in ExpandInto.
    const std::string& name = child.Require("name");
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0])))
      child.where.Fail("a part's name begins with a capital letter");
    auto [known, added] = parts_.try_emplace(name, child);
    if (!added) child.where.Fail("the part {} is already defined at {}", name, known->second.where.ToString());
    // What remains are the parameters with their defaults; Call treats every attribute of a part
    // as one.
    known->second.Take("name");
  }
  std::erase_if(root.children, [](const Element& child) { return child.tag == "part"; });
}

void Macros::Walk(const Element& parent, const Scope& outer, const Visitor& visit) {
  // A let is seen by later siblings and what is inside them, and ends with its parent. One inside
  // an if or for is therefore unknown after it.
  Scope scope{&outer};
  // Starts as true so that an else without an if before it is skipped.
  bool lastTest = true;
  for (const Element& child : parent.children) {
    if (child.tag == "let") {
      for (const auto& [name, value] : child.attributes)
        scope.values[name] = child.where.Blame([&] { return Substitute(value, scope); });
    } else if (child.tag == "if") {
      lastTest = IsTrue(child.where.Blame([&] { return Evaluate(child.Require("test"), scope); }));
      if (lastTest) Walk(child, scope, visit);
    } else if (child.tag == "else") {
      if (!lastTest) Walk(child, scope, visit);
    } else if (child.tag == "for") {
      // The first list sets the number of rounds; the others run beside it and start over when they are shorter.
      std::vector<std::pair<std::string, std::vector<std::string>>> lists;
      for (const auto& [name, list] : Substituted(child, scope).attributes)
        lists.emplace_back(name, child.where.Blame([&] { return LoopValues(list); }));
      if (lists.empty()) child.where.Fail("<for> needs a variable, as in i=\"1..3\"");
      // With i="1..4" c="red blue" the rounds are 1 red, 2 blue, 3 red and 4 blue. The index
      // counts from 0, and a variable called index replaces it.
      for (size_t round = 0; round < lists[0].second.size(); ++round) {
        Scope loop{&scope, {{"index", std::to_string(round)}}};
        for (const auto& [name, values] : lists)
          loop.values[name] = values.empty() ? "" : values[round % values.size()];
        Walk(child, loop, visit);
      }
    } else {
      visit(child, scope);
    }
  }
}

// The scope lives only as long as the visit, so the visitor must not keep a reference to it.
void Macros::ForEachItem(const Element& root, const ItemVisitor& use) const {
  Walk(root, palette_, [&](const Element& raw, const Scope& scope) { use(Substituted(raw, scope), raw, scope); });
}

std::vector<Element> Macros::Expand(const Element& parent, const Scope& scope, const Scope& shared) const {
  std::vector<Element> out;
  ExpandInto(out, parent, scope, {shared, nullptr, 0});
  return out;
}

void Macros::ExpandInto(std::vector<Element>& out, const Element& parent, const Scope& outer,
                        const Context& context) const {
  Walk(parent, outer, [&](const Element& raw, const Scope& scope) {
    if (raw.tag == "slot") {
      // The content was expanded where the call stands, so it is copied as it is, once for each
      // slot. Outside a part a slot yields nothing.
      if (context.slot) out.insert(out.end(), context.slot->begin(), context.slot->end());
      return;
    }
    Element element = Substituted(raw, scope);
    // Children are expanded in the caller's scope, before the part is entered.
    ExpandInto(element.children, raw, scope, context);
    if (element.tag == "call") {
      element.tag = element.Require("part");
      element.Take("part");
      // The part's name can be a computed value; "none" or an empty one draws nothing.
      if (IsTrue(element.tag)) Call(out, std::move(element), context);
    } else if (!element.tag.empty() && std::isupper(static_cast<unsigned char>(element.tag[0]))) {
      Call(out, std::move(element), context);
    } else {
      out.push_back(std::move(element));
    }
  });
}

void Macros::Call(std::vector<Element>& out, Element call, const Context& context) const {
  auto found = parts_.find(call.tag);
  if (found == parts_.end()) call.where.Fail("there is no part {}", call.tag);
  if (context.depth > kDeepestCall) call.where.Fail("the part {} calls itself without end", call.tag);
  const Element& part = found->second;

  // Once the parameters are taken out below, only placement attributes can remain on the call.
  std::string allowed = placement_;
  for (const auto& [name, fallback] : part.attributes) allowed += " " + name;
  call.AllowOnly(allowed);

  // A part sees the shared scope and its parameters, not the caller's local values.
  Scope parameters{&context.shared};
  for (const auto& [name, fallback] : part.attributes) {
    std::optional<std::string> given = call.Take(name);
    // A default may use parameters declared before it, as in w="10" h="$w". A given value was
    // already filled in by the caller.
    parameters.values[name] = given ? *given : part.where.Blame([&] { return Substitute(fallback, parameters); });
  }
  // The group exists only to carry placement attributes; without them the body goes straight into
  // the output.
  Element group{"g", "", std::move(call.attributes), {}, call.where};
  bool placed = !group.attributes.empty();
  try {
    ExpandInto(placed ? group.children : out, part, parameters, {context.shared, &call.children, context.depth + 1});
  } catch (const ContentError& error) {
    // Only the outermost call adds its place, so the message grows once however deep the error
    // lies.
    if (context.depth > 0) throw;
    throw ContentError(fmt::format("{} (in <{}> at {})", error.what(), call.tag, call.where.ToString()));
  }
  if (placed) out.push_back(std::move(group));
}

}  // namespace tools
