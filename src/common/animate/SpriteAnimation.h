#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Steps through sprites, at most one a frame: time beyond a step is dropped. Subclasses show them.
class SpriteAnimation : public Component {
  REFLECTED;

  void Play();
  void PlayReverse();
  void Pause();
  void Resume();
  // These two go back to the first sprite and show it, without `FrameOffset`.
  void Stop();
  void Rewind();
  // Orders the frames by name.
  void Sort();

  int FrameCount() const { return SpriteFrames.Count(); }

  // Read once, at the first frame.
  float FPS = 5;
  List<AssetRef<Sprite>> SpriteFrames;
  bool IsPlaying = false;
  bool Foward = true;
  bool AutoPlay = false;
  bool Loop = false;
  // When not 0, `FrameOffset` is drawn below it at the first frame, so that copies do not move in step.
  int RandomFrameOffset = 0;
  int FrameOffset = 0;
  float FrameTime = 0;

 protected:
  virtual void SetSprite(int /*idx*/) {}

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;

  int mCurFrame_ = 0;
  float mDelta_ = 0;
};

// On the sprite renderer of its own node.
class U2DSpriteAnimation : public SpriteAnimation {
  REFLECTED;

 private:
  void OnCreate() override;
  void SetSprite(int idx) override;

  Ref<SpriteRenderer> spriteRenderer_;
};

// On the image of its own node.
class UGUISpriteAnimation : public SpriteAnimation {
  REFLECTED;

  bool nativeSize = false;
  Ref<Image> ImageSource;

 private:
  void OnCreate() override;
  void SetSprite(int idx) override;
};

}  // namespace game
