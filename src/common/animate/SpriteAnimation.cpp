/*
 * Advances a frame cursor on a timer and hands the resulting index to `SetSprite`, which the two
 * subclasses implement for a sprite renderer and an image. Playing, pausing and resuming only
 * change flags, so their effect shows in a later `OnUpdate`; `Stop` and `Rewind` also show the
 * first sprite at once.
 */
#include "common/animate/SpriteAnimation.h"

#include "common/containers/Sort.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "common/value/RandomUtils.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(SpriteAnimation, Component, FIELDS(FPS, SpriteFrames, Foward, AutoPlay, Loop, RandomFrameOffset, FrameOffset),
          ACTIONS(Play, PlayReverse, Pause, Resume, Stop, Rewind));
COMPONENT(U2DSpriteAnimation, SpriteAnimation);
COMPONENT(UGUISpriteAnimation, SpriteAnimation, FIELDS(nativeSize));

void SpriteAnimation::Play() {
  IsPlaying = true;
  Foward = true;
}

void SpriteAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void SpriteAnimation::Pause() { IsPlaying = false; }

void SpriteAnimation::Resume() { IsPlaying = true; }

void SpriteAnimation::Stop() {
  mCurFrame_ = 0;
  IsPlaying = false;
  if (!SpriteFrames.empty()) SetSprite(0);
}

void SpriteAnimation::Rewind() {
  Stop();
  Play();
}

void SpriteAnimation::Sort() {
  StableSort(SpriteFrames, [](const auto& a, const auto& b) { return CompareText(a.Name(), b.Name()); });
}

void SpriteAnimation::OnFirstFrame() {
  FrameTime = 1 / FPS;
  if (RandomFrameOffset != 0) FrameOffset = RandomUtils::Range(0, RandomFrameOffset);
  if (AutoPlay) {
    Play();
  } else {
    Pause();
  }
}

void SpriteAnimation::OnUpdate() {
  if (!IsPlaying || SpriteFrames.empty()) return;
  mDelta_ += Time::Delta();
  if (mDelta_ <= FrameTime) return;
  mDelta_ = 0;

  mCurFrame_ += Foward ? 1 : -1;
  if (!SpriteFrames.HasIndex(mCurFrame_)) {
    if (!Loop) {
      // Parks the cursor one past the end it reached: with 4 frames played forward it rests at 4,
      // and `PlayReverse` then begins at 3.
      mCurFrame_ = std::clamp(mCurFrame_, -1, FrameCount());
      return Pause();
    }
    mCurFrame_ = mCurFrame_ < 0 ? FrameCount() - 1 : 0;
  }
  // The offset shifts what is shown and not the cursor: cursor 3 with offset 2 in 4 frames shows
  // index 1. The sum is 64-bit so that it cannot overflow.
  SetSprite(WrapIndex(int64_t{mCurFrame_} + FrameOffset, FrameCount()));
}

void U2DSpriteAnimation::OnCreate() { spriteRenderer_ = node->Get<SpriteRenderer>(); }

void U2DSpriteAnimation::SetSprite(int idx) { spriteRenderer_->sprite = SpriteFrames[idx]; }

void UGUISpriteAnimation::OnCreate() { ImageSource = node->Get<Image>(); }

void UGUISpriteAnimation::SetSprite(int idx) {
  ImageSource->SetSprite(SpriteFrames[idx]);
  // Sprites may differ in size, so the image is resized at each step.
  if (nativeSize) ImageSource->SetNativeSize();
}

}  // namespace game
