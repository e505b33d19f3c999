#pragma once

#include "packer/Element.h"
#include "packer/Expression.h"

namespace tools {

// The small language that pictures, films and models share: `$values`, <for>, <if>, <else>, <let> and <part>s.
class Macros {
 public:
  // A part's call may carry the `placement` attributes too; they go to a <g> around what the part draws.
  Macros(const Scope& palette, std::string placement) : palette_(palette), placement_(std::move(placement)) {}

  // Takes the <part>s out of a file's root. Every file can use them.
  void Collect(Element& root);

  // Calls `use` for each item of a file (a <sprite>, a <model>), following the loops around it. The item's attributes
  // are substituted; its children are `raw`'s, to be given to `Expand` with the scope.
  using ItemVisitor = std::function<void(const Element& head, const Element& raw, const Scope& scope)>;
  void ForEachItem(const Element& root, const ItemVisitor& use) const;

  // The children of `parent` with nothing of the language left. Parts see `shared` and their parameters only.
  std::vector<Element> Expand(const Element& parent, const Scope& scope, const Scope& shared) const;

  const Scope& Palette() const { return palette_; }
  bool HasPart(const std::string& name) const { return parts_.contains(name); }

 private:
  struct Context {
    const Scope& shared;
    const std::vector<Element>* slot;  // what the caller wrote inside the part's tag
    int depth;
  };
  using Visitor = std::function<void(const Element&, const Scope&)>;

  static void Walk(const Element& parent, const Scope& scope, const Visitor& visit);
  void ExpandInto(std::vector<Element>& out, const Element& parent, const Scope& scope, const Context& context) const;
  void Call(std::vector<Element>& out, Element call, const Context& context) const;

  const Scope& palette_;
  std::string placement_;
  std::map<std::string, Element> parts_;
};

}  // namespace tools
