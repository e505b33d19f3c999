#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"

namespace game {

/// Base of the guild's recycling lists: one filled before its window was laid out draws again once it has its height,
/// so that every row in view is made and not only the first.
class GuildListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;

 protected:
  void OnUpdate() override;

 private:
  float clipHeight_ = 0;
};

}  // namespace game
