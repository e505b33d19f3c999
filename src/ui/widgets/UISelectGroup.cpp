/*
 * Gives each child a bit by its position and shows the children whose bits are in the mask.
 */
#include "ui/widgets/UISelectGroup.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(UISelectItem, Component, OPTIONAL(Index));
COMPONENT(UISelectGroup, Component);

void UISelectGroup::OnCreate() { AddToDic(); }

void UISelectGroup::AddToDic() {
  const List<Ref<Node>> children = node->Children();
  // Stops at 31 because `1 << 30` is the last positive power of two in a 32-bit `int`.
  for (int i = 0; i < children.Count() && i < 31; ++i) {
    const Ref<UISelectItem> item = children[i]->GetOrAdd<UISelectItem>();
    item->Index = 1 << i;
    // A repeated call updates the entry for a bit instead of adding a second.
    const int at = dics.IndexWhere([&](const auto& entry) { return entry.first == item->Index; });
    if (at >= 0) {
      dics[at].second = item;
    } else {
      dics.emplace_back(item->Index, item);
    }
  }
}

void UISelectGroup::Show(int mask) {
  if (dics.empty()) AddToDic();
  index = mask;
  for (const auto& [bit, item] : dics) {
    if (!item) continue;
    const bool shown = (mask & bit) != 0;
    item->SetActive(shown);
    // Mask 5 shows children 0 and 2 and leaves child 2 current; mask 0 keeps the former one.
    if (shown) currentItem = item;
  }
}

List<Ref<UISelectItem>> UISelectGroup::GetChildrens() const {
  List<Ref<UISelectItem>> items;
  for (const auto& [bit, item] : dics) items.push_back(item);
  return items;
}

}  // namespace game
