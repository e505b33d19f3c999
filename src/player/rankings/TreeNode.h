#pragma once

#include "common/Prelude.h"
#include "common/text/Format.h"

namespace game {

/// A node of a small tree that owns its children and knows its parent.
template <class T>
class TreeNode : public Object {
 public:
  Ptr<List<Ptr<TreeNode>>> Children;
  std::optional<T> Elem;
  TreeNode* Parent = nullptr;

  Ptr<TreeNode> Add(T item) {
    if (!Children) Children = New<List<Ptr<TreeNode>>>();
    auto child = New<TreeNode>();
    child->Elem = std::move(item);
    child->Parent = this;
    Children->push_back(child);
    return child;
  }

  /// This node first, then each child's subtree in order.
  template <class Visit>
  void ForEach(Visit&& action, int level = 0) {
    action(*this, level);
    if (!Children) return;
    for (const Ptr<TreeNode>& child : *Children) child->ForEach(action, level + 1);
  }

  /// One line per node: its level, "____" per level, ": " and the element.
  std::string ToString() {
    std::string text;
    ForEach([&](TreeNode& node, int level) {
      text += Format("{0}", level);
      for (int i = 0; i < level; ++i) text += "____";
      text += ": ";
      if (node.Elem) text += ToText(*node.Elem);
      text += "\r\n";
    });
    return text;
  }
};

}  // namespace game
