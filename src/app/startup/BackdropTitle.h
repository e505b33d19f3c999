#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// The game's title on the log-in backdrop gives way to a panel that opens over the backdrop (a sign-in choice, an
/// account form, a notice), whose frame would cut its letters off, and stands again once the panel has closed. The
/// title screen, laid straight on the backdrop, keeps it.
class BackdropTitle : public Component {
  REFLECTED;

 public:
  Ref<Node> title;

 protected:
  void OnUpdate() override;
};

}  // namespace game
