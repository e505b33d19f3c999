/*
 * Loads a numbered run of sprites and shows them in turn on one renderer. Init must fill the list
 * before Play, which shows the first picture; from then on the frame update counts down and steps
 * to the next while isPlaying is set.
 */
#include "worldmap/views/MapSpriteAnimation.h"

#include "assets/AC_WorldMap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(mapview::SpriteAnimation, Component, OPTIONAL(tartgetImage, waitFPS, index));

namespace mapview {

std::string SpriteAnimation::FrameName(AnimationType type, int32_t number, int32_t frame) {
  std::string_view prefix;
  if (type == AnimationType::Monster) prefix = "Monster_";
  if (type == AnimationType::SceneEffect) prefix = "Effect_";
  // For a monster, series 100 and frame 1 give "Monster_10001", and frame 12 gives
  // "Monster_10012".
  return fmt::format("{}{}{:02}", prefix, number, frame);
}

void SpriteAnimation::Init(int32_t number) {
  sprites.clear();
  for (int32_t frame = 1; frame <= kMaxFrames; ++frame) {
    const std::string name = FrameName(playType, number, frame);
    const Ref<Sprite> sprite =
        AC_WorldMap::Container().IsInContainer(name) ? AC_WorldMap::GetAssetFromWorldMap<Sprite>(name) : Ref<Sprite>();
    if (!sprite) break;
    sprites.push_back(sprite);
  }
}

void SpriteAnimation::Play() {
  if (!isPlaying) SetImage(0);
  isPlaying = true;
}

void SpriteAnimation::Stop() { isPlaying = false; }

void SpriteAnimation::SetImage(int32_t frame) {
  if (!CheckSpritesCount() || !sprites.HasIndex(frame)) return;
  if (tartgetImage) tartgetImage->sprite = sprites[frame];
}

void SpriteAnimation::NextImage() {
  // Keeps the remainder below from dividing by zero; an empty series also stops here.
  if (!CheckSpritesCount()) return;
  currentIndex = (currentIndex + 1) % sprites.Count();
  SetImage(currentIndex);
}

bool SpriteAnimation::CheckSpritesCount() {
  if (!sprites.empty()) return true;
  isPlaying = false;
  Log::Error("Data Error 待播放库为空");
  return false;
}

void SpriteAnimation::OnFirstFrame() {
  countDown = waitFPS;
  currentIndex = 0;
}

void SpriteAnimation::OnUpdate() {
  if (!isPlaying) return;
  // With waitFPS at 7 the count goes 7, 6, ... 0 and the picture changes on the eighth update.
  if (countDown == 0) {
    countDown = waitFPS;
    NextImage();
  } else {
    --countDown;
  }
}

}  // namespace mapview
}  // namespace game
