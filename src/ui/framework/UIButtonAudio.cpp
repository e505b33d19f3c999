/*
 * Ties sounds to interface events: one component subscribes to its node's button and toggle on its
 * first frame, the other plays its sound whenever it is enabled.
 */
#include "ui/framework/UIButtonAudio.h"

#include "assets/AC_Audio.h"
#include "common/audio/AudioManager.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(UIButtonAudio, Component, FIELDS(audioItem), OPTIONAL(btn, tog));

void UIButtonAudio::PlaySound() {
  // With an empty name, or before the audio manager is initialised, the press stays silent.
  if (!audioItem.empty() && AudioManager::IsInited()) AudioManager::PlaySound(audioItem);
}

void UIButtonAudio::PlaySound(bool b) {
  if (b) PlaySound();
}

void UIButtonAudio::SetBtns() {
  btn = node->Get<Button>();
  tog = node->Get<Toggle>();
}

void UIButtonAudio::OnFirstFrame() {
  // References that are already set are kept, and a node with both widgets subscribes to both.
  if (!btn) btn = node->Get<Button>();
  if (!tog) tog = node->Get<Toggle>();
  if (btn) btn->onClick.Add(this, [this] { PlaySound(); });
  if (tog) tog->onValueChanged.Add(this, [this](bool on) { PlaySound(on); });
}

COMPONENT(OnEnablePlaySound, Component, FIELDS(SoundName));

void OnEnablePlaySound::OnEnable() {
  if (AC_Audio::IsIn_AC_Audio(SoundName)) AudioManager::PlaySound(SoundName);
}

}  // namespace game
