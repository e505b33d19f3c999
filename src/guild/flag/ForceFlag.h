#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class JointedFigure;
}  // namespace engine

namespace game {

/// A guild's flag from its three table rows: the pole, and the looping figure of the cloth and the pattern on it, in
/// the flag's colour.
class ForceFlag : public Component {
  REFLECTED;

 public:
  static constexpr int32_t kColourType = 1;
  static constexpr int32_t kPatternType = 2;
  static constexpr int32_t kShapeType = 3;

  Ref<Image> flagpole;
  /// Optional: plays the shape's and the pattern's animation, tinted; a flag without it shows its pole only.
  Ref<JointedFigure> skeleton;

  void ShowFlag(const Ptr<FlagData>& flagData);
  /// A flag with a zero id is not drawn: the widget keeps what it showed.
  void ShowFlag(int32_t flagId, int32_t Design, int32_t colorId);

  /// The looping animation of a flag: the shape's name, "_" and the pattern's.
  static std::string AnimationOf(const ForceFlagDefine& shape, const ForceFlagDefine& pattern);
  /// The two sprites of a shape row, pole first and cloth second.
  static std::pair<std::string, std::string> ShapeSprites(std::string_view name);
};

}  // namespace game
