#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

/// A guild's flag from its three table rows: the pole, the cloth in the flag's colour and the pattern on it.
class ForceFlag : public Component {
  REFLECTED;

 public:
  static constexpr int32_t kColourType = 1;
  static constexpr int32_t kPatternType = 2;
  static constexpr int32_t kShapeType = 3;

  Ref<Image> flagpole;
  /// Optional: a flag without them shows its pole only.
  Ref<Image> cloth, pattern;

  void ShowFlag(const Ptr<FlagData>& flagData);
  /// A flag with a zero id is not drawn: the widget keeps what it showed.
  void ShowFlag(int32_t flagId, int32_t Design, int32_t colorId);

  /// The two sprites of a shape row, pole first and cloth second.
  static std::pair<std::string, std::string> ShapeSprites(std::string_view name);
};

}  // namespace game
