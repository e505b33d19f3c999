#pragma once

#include <optional>
#include <utility>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One resource's icon and an amount of it.
class ResourcesShow : public Component {
  REFLECTED;

 public:
  Ref<Text> value;
  Ref<Image> icon;
  /// The resource's item id and the amount.
  std::optional<std::pair<int32_t, int64_t>> resData;

  /// Nothing hides the view.
  void Init(std::optional<std::pair<int32_t, int64_t>> data);
  void OnShow();
  void OnHide();
  void UpdateShow();
};

}  // namespace game
