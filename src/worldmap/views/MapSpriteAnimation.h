#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// The world map's own drawing helpers, apart from the interface's.
namespace game::mapview {

/// Steps a map object's renderer through a numbered series of world-map frames: "Monster_" + number + "01", "02", ...
/// up to the first that is missing. A picture lasts `waitFPS` + 1 frames; the series always loops.
class SpriteAnimation : public Component {
  REFLECTED;

 public:
  enum class AnimationType : int32_t { Monster = 0, SceneEffect = 1 };
  /// The longest series looked for.
  static constexpr int kMaxFrames = 20;

  Ref<SpriteRenderer> tartgetImage;
  List<Ref<Sprite>> sprites;
  int32_t waitFPS = 7;
  int32_t animationCount = 8;
  AnimationType playType = AnimationType::Monster;
  bool isPlaying = false;
  bool loop = true;
  int32_t index = 0;
  int32_t countDown = 0;
  int32_t currentIndex = 0;

  /// The frame name of a series number and a frame from 1.
  static std::string FrameName(AnimationType type, int32_t number, int32_t frame);

  void Init(int32_t number);
  void SetIndex() { Init(index); }
  void Play();
  void Stop();
  void SetImage(int32_t frame);
  void NextImage();
  /// False, with the playing stopped and the fault logged, for a series without frames.
  bool CheckSpritesCount();

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace game::mapview
