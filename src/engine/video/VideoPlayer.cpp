/*
 * Plays a film by keeping its decoder in step with the sound device. Play opens the film; each
 * update works out the present moment, and Advance moves the decoder there, uploads a changed
 * picture and queues the new sound. The playback state exists only while a film plays, whereas the
 * picture's texture lives outside it and so outlasts the film.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioOutput.h"
#include "engine/canvas/Image.h"
#include "engine/core/Error.h"
#include "engine/io/EngineModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/video/FilmDecoder.h"

namespace engine {

COMPONENT(VideoPlayer, Component, OPTIONAL(clip, target, loopPointReached));

struct VideoPlayer::Playback {
  std::shared_ptr<const std::string> file;
  // Declared after `file`, so it is destroyed before the bytes that it reads.
  std::unique_ptr<FilmDecoder> decoder;
  std::vector<uint8_t> pixels;
  double seconds = 0;
  double soundSeconds = 0;  ///< Handed to the device so far.
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
  if (playback_ || !clip || !IsRunning()) return;
  playback_ = std::make_unique<Playback>();
  playback_->file = clip->file;
  // After a failure the end is reported by the next update, as any end is: never inside this call.
  if (!Guard("Opening a film", [&] { Open(); })) playback_->decoder.reset();
}

void VideoPlayer::Stop() {
  if (std::exchange(playback_, nullptr)) AudioOutput::ClearStream();
}

bool VideoPlayer::IsPlaying() const { return playback_ != nullptr; }

Ref<Texture> VideoPlayer::Picture() const { return picture_; }

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnUpdate() {
  if (!playback_) return;
  // The picture follows the sound while there is any, so that a stutter cannot leave the two apart.
  const float unplayed = AudioOutput::QueuedStreamSeconds();
  // With 2.0 s handed over and 0.3 s still queued, the film stands at 1.7 s. With an empty queue
  // the clock runs on by the frame's unscaled time.
  playback_->seconds = unplayed > 0 ? playback_->soundSeconds - unplayed : playback_->seconds + Time::UnscaledDelta();

  bool goesOn = false;
  if (playback_->decoder) Guard("Playing a film", [&] { goesOn = Advance(); });
  if (goesOn) return;
  // Dropped before the event is raised, so that a handler can call Play again, which does nothing
  // while a playback exists.
  playback_.reset();
  loopPointReached.Raise();
}

void VideoPlayer::Open() {
  const auto open =
      reinterpret_cast<decltype(&OpenFilmDecoder)>(FindInEngineModule("libfilm_decoder.so", "OpenFilmDecoder"));
  playback_->decoder.reset(open(*playback_->file, AudioOutput::kSampleRate));
  picture_ = New<Texture>(playback_->decoder->Width(), playback_->decoder->Height(), TextureFormat::Rgba32);
  playback_->pixels.resize(static_cast<size_t>(picture_->Width()) * static_cast<size_t>(picture_->Height()) * 4);
  // Sound left in the queue would be subtracted from the new film's clock, so it goes before the
  // first Advance queues any.
  AudioOutput::ClearStream();
  Advance();
  if (target) target->SetTexture(Picture());
}

bool VideoPlayer::Advance() {
  FilmDecoder& decoder = *playback_->decoder;
  if (decoder.AdvanceTo(playback_->seconds)) {
    decoder.ReadPicture(playback_->pixels);
    picture_->Write(0, 0, picture_->Width(), picture_->Height(), playback_->pixels.data(), picture_->Width() * 4);
  }
  const std::vector<int16_t> sound = decoder.TakeSound();
  AudioOutput::QueueStream(sound);
  playback_->soundSeconds +=
      static_cast<double>(sound.size()) / (AudioOutput::kSampleRate * AudioOutput::kChannelCount);
  return !decoder.HasEnded();
}

}  // namespace engine
