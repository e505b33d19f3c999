#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class RawImage;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace game {

/// The full-screen player of the introduction film: a skip button after a delay, then a fade to black.
class CGPlayer : public Component {
  REFLECTED;
  Ref<RawImage> Img;
  Ref<VideoPlayer> Player;
  float fadingTime = 0.5f;
  float SkipShowTime = 3;
  Ref<Node> Skip;

  Task<> StartPlay(std::string res, bool unload);
  Task<> StartPlay(Ref<VideoClip> clip, bool unload);
  void OnClickSkip();

 private:
  bool _isSkip = false;
};

}  // namespace game
