#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace game {

/// The terms consent of the start-up screen: it closes once both boxes stay ticked for 0.4 s.
class KoreanProto : public Component {
  REFLECTED;
  Ref<Toggle> personalToggle, protoToggle;

  void Show(Callback<void(bool)> callBack);

 protected:
  void OnUpdate() override;

 private:
  Task<> Consent();
  Callback<void(bool)> _callBack;
  bool waiting_ = false;
};

}  // namespace game
