/*
 * Evaluates, writes and frees formula nodes. Exec sends lists to the interpreter's Call and looks
 * symbols up in its Values, while other kinds stand for themselves; Write walks the tree
 * recursively under limits.
 */
#include "common/formula/Met.h"

#include "common/Prelude.h"
#include "common/formula/VoidLisp.h"
#include "common/text/Format.h"

namespace game {

Met::Met(std::weak_ptr<VoidLisp> eviroment, MetType type, std::string content)
    : Type(type), MetContent(std::move(content)), eviroment_(std::move(eviroment)) {}

// A loop can nest lists far deeper than the stack could unwind them, so elements are released from a work list.
Met::~Met() {
  while (!Mets.empty()) {
    const Ptr<Met> element = std::move(Mets.back());
    Mets.pop_back();
    if (!element.IsOnlyHolder()) continue;
    for (auto& inner : element->Mets) Mets.push_back(std::move(inner));
    // Leaves nothing for the element's own destructor to walk, so a chain of 1000 lists takes 1000
    // turns here and not 1000 nested destructors.
    element->Mets.clear();
  }
}

Ptr<Met> Met::Exec() {
  if (Type != MetType::BaseMat && Type != MetType::List) return shared_from_this();
  const auto interpreter = eviroment_.lock();
  if (!interpreter) throw StateError("The interpreter of this formula is gone.");
  if (Type == MetType::List) return interpreter->Call(shared_from_this());
  // An unbound name yields the node itself, which is how Call gets the name of a built-in.
  return interpreter->Values.Get(MetContent, shared_from_this());
}

bool Met::IsTrue() const { return MetContent == "T"; }

std::string Met::ToString() const {
  std::string text;
  Write(text, 0);
  return text;
}

void Met::Write(std::string& text, int depth) const {
  // Nodes can be shared, so a small tree may write a huge text; the size is tested before each
  // node.
  if (depth > VoidLisp::kMaxDepth || text.size() > VoidLisp::kMaxTextSize) {
    throw StateError("The value is too large to write.");
  }
  switch (Type) {
    case MetType::BaseMat: text += MetContent; return;
    case MetType::List:
      text += "( ";
      for (const auto& element : Mets) {
        element->Write(text, depth + 1);
        text += ' ';
      }
      text += ')';
      return;
    case MetType::StringMet: text += '"' + MetContent + '"'; return;
    case MetType::Number: text += ToText(Num); return;
    case MetType::CsObject: text += Obj ? Obj->ToString() : "null"; return;
  }
  throw ArgumentError(Concat("Unknown kind of node: ", Type));
}

}  // namespace game
