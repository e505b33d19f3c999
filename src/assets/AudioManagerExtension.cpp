/*
 * Finds clips by name in two containers, and plays sounds and music by enum item, passing the
 * audio manager the item's name.
 */
#include "assets/AudioManagerExtension.h"

#include "assets/AC_Characters.h"
#include "common/audio/AudioManager.h"
#include "engine/audio/AudioClip.h"

namespace game::AudioManagerExtension {

Ref<AudioClip> AudioLoader::LoadAudioClip(std::string_view assetName) {
  // Asked first, so a name listed in both containers gives this one's clip.
  if (AC_Audio::IsIn_AC_Audio(assetName)) return AC_Audio::GetAssetFromAudio<AudioClip>(assetName);
  if (AC_Characters::IsIn_AC_Characters(assetName)) return AC_Characters::GetAssetFromCharacters<AudioClip>(assetName);
  return {};
}

Ref<AudioSource> PlaySound(AC_Audio::Items item, bool loop) {
  return AudioManager::PlaySound(AC_Audio::ToStringQuick(item), loop);
}

Ref<AudioSource> PlayBgm(AC_Audio::Items item) { return AudioManager::PlayBgm(AC_Audio::ToStringQuick(item)); }

}  // namespace game::AudioManagerExtension
