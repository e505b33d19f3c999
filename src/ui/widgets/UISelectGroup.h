#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// A state of a `UISelectGroup`: its bit is 2 to the power of its place among the children.
class UISelectItem : public Component {
  REFLECTED;

  int Index = 0;
};

/// Shows the child states whose bit is set in a mask: a button that reads claim, claimed or locked. At most 31 states.
class UISelectGroup : public Component {
  REFLECTED;

  Ref<UISelectItem> currentItem;
  int index = 0;

  void Show(int mask);
  void AddToDic();
  List<Ref<UISelectItem>> GetChildrens() const;

 protected:
  void OnCreate() override;

 private:
  /// By bit, in child order.
  List<std::pair<int, Ref<UISelectItem>>> dics;
};

}  // namespace game
