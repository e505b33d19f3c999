/*
 * Plays generated silent clips through the static AudioManager and checks which sources it uses,
 * reuses and adjusts. Clips stands in for the asset loader and is handed over before each test
 * body. Clip lengths of one and three seconds let a test choose, by advancing time, which sounds
 * have ended.
 */
#include "common/audio/AudioManager.h"

#include "common/containers/OrderedMap.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineTest.h"

namespace game {
namespace {

// A WAV file of 8-bit mono silence.
Ptr<AudioClip> Silence(int seconds) {
  // At one byte per sample the byte rate equals the sample rate, so kRate is written twice. The
  // packed words hold two 16-bit fields each, low half first, which needs a little-endian host.
  // Unsigned 8-bit samples rest at 0x80, not at 0.
  constexpr uint32_t kRate = 8000;
  const uint32_t size = kRate * seconds;
  const auto word = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  return AudioClip::FromEncoded("RIFF" + word(36 + size) + "WAVEfmt " + word(16) + word(0x10001) + word(kRate) +
                                word(kRate) + word(0x80001) + "data" + word(size) + std::string(size, '\x80'));
}

struct Clips : IAudioLoader {
  Ref<AudioClip> LoadAudioClip(std::string_view assetName) override { return byName.Get(std::string(assetName)); }
  OrderedMap<std::string, Ptr<AudioClip>> byName{{"click", Silence(1)}, {"march", Silence(3)}};
};

class Sound : public test::EngineTest {
 protected:
  Sound() { AudioManager::Init(clips); }
  static int Sources() { return AudioManager::GetAudioListener()->node->GetAll<AudioSource>().Count(); }

  Ptr<Clips> clips = New<Clips>();
};

TEST_F(Sound, EffectsReuseTheEarliestSilentSource) {
  // Clicks still play after this, so a null loader does not displace the one from the fixture.
  AudioManager::Init(nullptr);
  EXPECT_FALSE(AudioManager::PlaySound("unlisted"));
  EXPECT_EQ(Sources(), 0);

  const auto loop = AudioManager::PlaySound("click", true);
  const auto first = AudioManager::PlaySound("click");
  AudioManager::PlaySound("click");
  // Longer than the one-second click: both single clicks have ended while the loop goes on, so the
  // second source is the earliest free one.
  Advance(1.5s);
  EXPECT_EQ(AudioManager::PlaySound("click"), first);
  loop->Stop();
  EXPECT_EQ(AudioManager::PlaySound("march"), loop);
  EXPECT_EQ(Sources(), 3);
}

TEST_F(Sound, MusicHasOneSourceAndStaysPausedUntilTheNextTrack) {
  const auto music = AudioManager::PlayBgm("click");
  // Twice the clip's length, so music that still plays must be looping.
  Advance(2s);
  EXPECT_TRUE(music->IsPlaying());
  AudioManager::PauseBgm();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(AudioManager::PlayBgm("march"), music);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->clip.Get(), clips->byName.at("march").Get());
}

TEST_F(Sound, VolumesReachPlayingAndLaterSoundsOfTheirOwnChannel) {
  const auto music = AudioManager::PlayBgm("march");
  const auto effect = AudioManager::PlaySound("click");
  AudioManager::SetBgmVolume(0.5f);
  // A negative volume is clamped to 0, and the music set just before keeps its 0.5.
  AudioManager::SetSfxVolume(-0.2f);
  EXPECT_EQ(music->Volume(), 0.5f);
  EXPECT_EQ(effect->Volume(), 0);
  EXPECT_EQ(AudioManager::PlaySound("click")->Volume(), 0);
}

}  // namespace
}  // namespace game
