/*
 * Builds tiny WAV and AVI files in memory and plays them through the audio source, the video
 * player and the film decoder. Most tests move time on with Advance and look at the state between
 * steps; the one with an open audio device waits in real time.
 */
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/EngineModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/video/FilmDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "io/ServicesTest.h"

namespace engine {
namespace {

constexpr uint32_t kRate = 8000;

// Copies the words in the machine's byte order, which matches RIFF only on a little-endian host.
std::string Words(std::initializer_list<uint32_t> words) {
  return {reinterpret_cast<const char*>(words.begin()), words.size() * 4};
}

// The length leaves out the tag and itself. No padding byte is added, so the content must have an
// even size.
std::string Chunk(const std::string& tag, const std::string& content) {
  return tag + Words({static_cast<uint32_t>(content.size())}) + content;
}

// Halves share a word, the low one first: PCM and one channel, then 2 bytes per sample and 16
// bits.
std::string MonoFormat() { return Words({0x1'0001, kRate, kRate * 2, 0x10'0002}); }

// Each 16-bit sample is 0x1010, or 4112: a constant level, well above silence.
std::string Samples(float seconds) { return std::string(static_cast<size_t>(seconds * kRate) * 2, '\x10'); }

Ptr<AudioClip> Tone(float seconds) {
  return AudioClip::FromEncoded(Chunk("RIFF", "WAVE" + Chunk("fmt ", MonoFormat()) + Chunk("data", Samples(seconds))));
}

/// One second with sound, in two pictures of 4 x 2 pixels: red below white, then blue below white.
std::string Film() {
  // The rate is passed as the length too, which is right only because the film lasts one second.
  const auto stream = [](const std::string& kind, uint32_t rate, uint32_t sampleSize, const std::string& format) {
    return Chunk("LIST", "strl" + Chunk("strh", kind + Words({0, 0, 0, 0, 1, rate, 0, rate, 0, 0, sampleSize, 0, 0})) +
                             Chunk("strf", format));
  };
  const std::string head = Chunk("avih", Words({500'000, 0, 0, 0, 2, 0, 2, 0, 4, 2, 0, 0, 0, 0})) +
                           stream("vids", 2, 0, Words({40, 4, 2, 0x20'0001, 0, 32, 0, 0, 0, 0})) +
                           stream("auds", kRate, 2, MonoFormat());
  std::string body;
  for (const uint32_t colour : {0xFFFF'0000u, 0xFF00'00FFu}) {
    // Rows are stored from the bottom up, so the coloured words are the lower row. Each picture is
    // followed by its half second of sound.
    body += Chunk("00db", Words({colour, colour, colour, colour, ~0u, ~0u, ~0u, ~0u})) + Chunk("01wb", Samples(0.5f));
  }
  return Chunk("RIFF", "AVI " + Chunk("LIST", "hdrl" + head) + Chunk("LIST", "movi" + body));
}

class Media : public ServicesTest {
 protected:
  Ref<AudioSource> source = Node::Create()->Add<AudioSource>();
  Ref<VideoPlayer> player = Node::Create()->Add<VideoPlayer>();
};

TEST_F(Media, WithoutADeviceASoundStillTakesItsLength) {
  const auto clip = Tone(1);
  // With the time scale at 0, the sound must still advance.
  Time::SetScale(0);
  source->clip = Ref<AudioClip>(clip);
  source->Play();
  Advance(0.6s);
  source->Pause();
  Advance(5s);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  // 0.6 s before the pause and 0.3 s now make 0.9 of 1 s; the paused 5 s do not count. The next
  // 0.2 s pass the end.
  Advance(0.3s);
  EXPECT_TRUE(source->IsPlaying());
  Advance(0.2s);
  EXPECT_FALSE(source->IsPlaying());

  source->loop = true;
  // A one-shot ignores the loop flag and ends after its second, while Play obeys it.
  source->PlayOneShot(clip);
  Advance(1.1s);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  Advance(5s);
  EXPECT_TRUE(source->IsPlaying());
  source->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Media, ADamagedSoundIsLoggedNotThrown) {
  const auto clip = AudioClip::FromEncoded("not a sound", "click");
  source->PlayOneShot(clip);
  EXPECT_FALSE(source->IsPlaying());
  ExpectError("\"click\" cannot be decoded");
}

TEST_F(Media, ADevicePlaysManySoundsEvenAfterTheirClipIsGone) {
  setenv("SDL_AUDIODRIVER", "no such driver", 1);
  EXPECT_FALSE(AudioOutput::Open());
  EXPECT_EQ(Logged("without sound"), 1);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(AudioOutput::Open());
  const auto music = Tone(0.01f);
  const auto looping = Node::Create()->Add<AudioSource>();
  looping->clip = Ref<AudioClip>(music);
  looping->loop = true;
  looping->Play();
  // Each tone's pointer is gone after its statement, so the playing sounds must keep their samples
  // alive themselves.
  for (int i = 0; i < 40; ++i) source->PlayOneShot(Tone(0.05f));
  while (source->IsPlaying()) std::this_thread::yield();
  source->Stop();
  EXPECT_TRUE(looping->IsPlaying());
  // The loop is still playing here, so the reboot has to cope with a sounding source before the
  // device closes.
  Reboot();
  AudioOutput::Close();
}

TEST_F(Media, AFilmShowsItsPicturesOnTimeAndReportsItsEndOnce) {
  const auto clip = VideoClip::FromEncoded(Film());
  int ends = 0;
  player->clip = Ref<VideoClip>(clip);
  player->loopPointReached.Add(kNoOwner, [&] { ++ends; });
  player->Play();
  Advance(0.4s);
  EXPECT_EQ(player->Picture()->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(player->Picture()->GetPixel(3, 1), (Color{1, 1, 1, 1}));
  // Pictures change at 0.5 s. This reaches 0.9 s, the second picture but not yet the end; the next
  // step reaches 1.4 s.
  Advance(0.5s);
  EXPECT_EQ(player->Picture()->GetPixel(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(ends, 0);
  Advance(0.5s);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(Media, AFilmsSoundIsConvertedForTheDevice) {
  const std::string file = Film();
  const auto open =
      reinterpret_cast<decltype(&OpenFilmDecoder)>(FindInEngineModule("libfilm_decoder.so", "OpenFilmDecoder"));
  const std::unique_ptr<FilmDecoder> decoder(open(file, 16'000));
  decoder->AdvanceTo(1);
  const std::vector<int16_t> sound = decoder->TakeSound();
  // One second at 16,000 Hz in two channels gives 32,000 values; the tolerance leaves room for
  // resampling at the edges.
  ASSERT_NEAR(static_cast<double>(sound.size()), 32'000, 200);
  EXPECT_GT(sound[1000], 2000);
  // Neighbouring values are the left and right of one moment, equal because the source is mono.
  EXPECT_EQ(sound[1000], sound[1001]);
}

TEST_F(Media, ADamagedFilmEndsInsteadOfBlockingTheGame) {
  // Forty bytes stop inside the main header, before any stream is described. The end must still be
  // reported, or a game waiting for it would never go on.
  const auto clip = VideoClip::FromEncoded(Film().substr(0, 40));
  int ends = 0;
  player->clip = Ref<VideoClip>(clip);
  player->loopPointReached.Add(kNoOwner, [&] { ++ends; });
  player->Play();
  Advance(0.2s);
  EXPECT_EQ(ends, 1);
  ExpectError("cannot be decoded");
}

}  // namespace
}  // namespace engine
