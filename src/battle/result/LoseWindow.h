#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// Why a battle was lost and where to grow stronger; its button only repeats the hint.
class LoseWindow : public WindowBase {
  REFLECTED;

  void OnClickPromptButton();
  void OnClickMask();
  void OnClickClose();
};

/// The battle's statistics, shown on request.
class BattleAnalysisWindow : public WindowBase {
  REFLECTED;

  void OnClickClose();
};

/// The layout editor's note of the file in hand.
class MesBoard {
 public:
  Ref<Text> view;
  std::string fileName;

  void show();
};

}  // namespace game
