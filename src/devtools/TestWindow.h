#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

/// The window that the patch tests open by name: it shows the texts it was given.
class TestWindow : public WindowBase {
  REFLECTED;

  Ref<engine::Text> paramText;

  void DynamicCall(const List<std::string>& param) override;
};

}  // namespace game
