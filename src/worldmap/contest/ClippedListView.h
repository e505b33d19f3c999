#pragma once

#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"

namespace game {

/// A window's list that draws its rows again once its clip rectangle has its size, which it lacks in the window's
/// first frame, and whenever the screen changes it.
class ClippedListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;

 protected:
  void OnUpdate() override;
};

}  // namespace game
