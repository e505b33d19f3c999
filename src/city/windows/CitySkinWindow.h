#pragma once

#include "ui/framework/WindowBase.h"

namespace game {

/// The shell of the city's looks. The game opens it nowhere: a patch provides the looks window that the world map's
/// skin button opens by name, and may build on this one.
class CitySkinWindow : public WindowBase {
  REFLECTED;

 public:
  /// The template's elements; the shell has none of its own.
  struct UI {
    REFLECTED;
  };
  UI ui;

  void Init();
  void Close();
  void OnClick_Close();
};

}  // namespace game
