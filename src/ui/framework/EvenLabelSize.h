#pragma once

#include <string>
#include <vector>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

/// Draws the shrink-to-fit labels of that name below it at one size, the smallest that any shown one of them fits at,
/// as a row of buttons' captions should read: a short "Shop" is then no larger than "First Recharge" beside it. The
/// sizes are worked out again only when a label's words, width or visibility change.
class EvenLabelSize : public Component {
  REFLECTED;

  std::string labelName = "label";

  /// The size that the shown labels share now; 0 before the first measure.
  int SharedSize() const { return shared_; }

 private:
  struct Label {
    Ref<engine::Text> text;
    int designed = 0;  // its own font size, as its template gave it
    std::string words;
    float width = 0;
    bool shown = false;
  };

  void OnEnable() override;
  void OnNodeChanged(NodeChange change) override;
  void OnLateUpdate() override;

  void Gather();
  bool Changed() const;
  void Even();

  std::vector<Label> labels_;
  int64_t invalidations_ = -1, rebuilds_ = -1;
  bool gather_ = true, remeasure_ = true;
  int shared_ = 0;
};

}  // namespace game
