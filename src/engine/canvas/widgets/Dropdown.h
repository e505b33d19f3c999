#pragma once

#include <string>

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"
#include "engine/core/List.h"

namespace engine {

class Text;

/// A choice of one text among several: the caption shows the chosen one, and a click opens the list of all of them
/// below it. The list's first child is the row template; its first text shows the option.
class Dropdown : public Selectable, public ClickHandler {
  REFLECTED;

 public:
  Ref<Text> caption;
  Ref<Node> list;
  List<std::string> options;
  int value = 0;
  /// Told of the chosen index, also when the same one is chosen again.
  Event<int> onValueChanged;

  void SetOptions(const List<std::string>& texts);
  /// Chooses without telling `onValueChanged`.
  void SetValueWithoutNotify(int index);
  void Choose(int index);
  void Show(bool open);
  bool IsOpen() const;
  const std::string& Chosen() const;

  void OnPointerClick(PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  void Rebuild();
  List<Ref<Node>> rows_;
};

}  // namespace engine
