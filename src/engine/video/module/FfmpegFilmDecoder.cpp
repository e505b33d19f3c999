/*
 * Decodes a film held in memory with FFmpeg, giving RGBA pictures and interleaved 16-bit stereo
 * sound. AdvanceTo takes the due pictures off a queue and calls ReadPacket until a later picture
 * is waiting and enough sound is decoded. ReadPacket feeds the codec of the packet's track, and
 * the resulting frames go to the picture queue or, resampled, to the sound buffer. ReadPicture
 * converts the current picture, and TakeSound hands the buffer over. Failures to open the file or
 * its picture track throw, while a packet that fails to decode later is passed over.
 */
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Error.h"
#include "engine/video/FilmDecoder.h"

namespace engine {
namespace {

// One deleter for all the FFmpeg handles, picked by pointer type. Most of these functions take the
// address of a pointer and null it, which here touches only the parameter.
struct Release {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
  void operator()(AVIOContext* reader) const {
    // Freed through the reader, since FFmpeg may have replaced the buffer that it was given, and
    // freeing the context does not free the buffer.
    av_freep(&reader->buffer);
    avio_context_free(&reader);
  }
};

template <class T>
using Owned = std::unique_ptr<T, Release>;

void Check(int result) {
  // FFmpeg reports errors as negative numbers; zero and positive results count as success.
  if (result >= 0) return;
  std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
  av_strerror(result, reason.data(), reason.size());
  throw FormatError(std::string("The film cannot be decoded: ") + reason.data());
}

// Lets FFmpeg read a block of memory as if it were a file. The reader keeps a pointer to this
// object, so the object must stay at its address, and it does not own the bytes.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {
    constexpr int kBufferSize = 32 * 1024;
    reader_.reset(avio_alloc_context(static_cast<unsigned char*>(av_malloc(kBufferSize)), kBufferSize, 0, this, Read,
                                     nullptr, Seek));
  }

  AVIOContext* Reader() const { return reader_.get(); }

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int capacity) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    // `copy` throws if the position lies past the end, but Seek and Read keep it at or before the
    // end. Exactly at the end it copies nothing, which is reported as the end of the file.
    const size_t count =
        file.bytes_.copy(reinterpret_cast<char*>(buffer), static_cast<size_t>(capacity), file.position_);
    file.position_ += count;
    return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const std::int64_t size = std::ssize(file.bytes_);
    // A question about the size, which must not move the position.
    if (whence == AVSEEK_SIZE) return size;
    // Only absolute positions are taken. One equal to the size is valid, and the next read then
    // finds the end.
    if (whence != SEEK_SET || offset < 0 || offset > size) return AVERROR(EINVAL);
    file.position_ = static_cast<size_t>(offset);
    return offset;
  }

  std::string_view bytes_;
  size_t position_ = 0;
  Owned<AVIOContext> reader_;
};

struct Track {
  const AVStream* stream = nullptr;
  Owned<AVCodecContext> codec;
};

class FfmpegFilmDecoder final : public FilmDecoder {
 public:
  FfmpegFilmDecoder(std::string_view file, int sampleRate) : file_(file), sampleRate_(sampleRate) {
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* format = avformat_alloc_context();
    // Set before opening, so that FFmpeg reads through the memory file and needs no file name.
    format->pb = file_.Reader();
    format->protocol_whitelist = av_strdup("none");  // a play list posing as a film must not open files or addresses
    // A failed open frees the context itself, so `format_` takes ownership only afterwards; doing
    // so earlier would free it twice.
    Check(avformat_open_input(&format, "", nullptr, nullptr));
    format_.reset(format);
    Check(avformat_find_stream_info(format, nullptr));

    Check(OpenTrack(AVMEDIA_TYPE_VIDEO, video_));
    // Sound is optional. Clearing the track also drops a codec that was set up but did not open,
    // and a null codec is what the other methods take to mean a silent film.
    if (OpenTrack(AVMEDIA_TYPE_AUDIO, audio_) < 0) audio_ = {};
    width_ = video_.codec->width;
    height_ = video_.codec->height;
    Check(width_ > 0 && height_ > 0 ? 0 : AVERROR_INVALIDDATA);
    const AVRational rate = av_guess_frame_rate(format, format->streams[video_.stream->index], nullptr);
    // 25 pictures a second give 0.04 s each, which is also the default when no rate is found.
    if (rate.num > 0 && rate.den > 0) pictureSeconds_ = av_q2d(av_inv_q(rate));
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  bool AdvanceTo(double seconds) override {
    // Reading ahead keeps the sound device fed between frames. The cap is for a film whose sound ends early.
    constexpr double kSoundLeadSeconds = 0.25;
    constexpr size_t kMostPicturesAhead = 32;
    now_ = seconds;
    bool changed = false;
    while (true) {
      // All due pictures leave the queue and the last one stays current, so a late call skips
      // some. With pictures at 0.00, 0.04, 0.08 and 0.12, moving to 0.10 shows 0.08 and leaves
      // 0.12 waiting.
      for (; !pictures_.empty() && pictures_.front().time <= seconds; pictures_.pop_front()) {
        current_ = std::move(pictures_.front());
        changed = true;
      }
      const bool wantsSound =
          audio_.codec && soundSeconds_ < seconds + kSoundLeadSeconds && pictures_.size() < kMostPicturesAhead;
      // A waiting picture lies after `seconds`, so only missing sound is then a reason to read on.
      // The end of the file stops the loop in any case.
      if (fileEnded_ || (!pictures_.empty() && !wantsSound)) return changed;
      ReadPacket();
    }
  }

  // The last picture gets its full length: at 25 a second, one that starts at 9.96 s ends the film
  // at 10 s.
  bool HasEnded() const override { return fileEnded_ && pictures_.empty() && now_ >= current_.time + pictureSeconds_; }

  void ReadPicture(std::span<std::uint8_t> pixels) override {
    const AVFrame* frame = current_.frame.get();
    const auto rowSize = static_cast<size_t>(width_) * 4;
    // Without a picture, or with a buffer of another size, the pixels are left as they are.
    if (!frame || pixels.size() != rowSize * static_cast<size_t>(height_)) return;
    // The old scaler is given up to this call, which returns it if the frame's size and format
    // still match, or else frees it and makes another.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), width_, height_, AV_PIX_FMT_RGBA,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    Check(scaler_ ? 0 : AVERROR_INVALIDDATA);
    const int* colours = sws_getCoefficients(frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    constexpr int kUnchanged = 1 << 16;
    // Contrast and saturation are in 16.16 fixed point, where 1 << 16 is 1.0; brightness is an
    // offset, so 0 leaves it alone.
    sws_setColorspaceDetails(scaler_.get(), colours, frame->color_range == AVCOL_RANGE_JPEG, colours, 1, 0, kUnchanged,
                             kUnchanged);

    // The scaler writes past the end of a row, so it gets a padded frame of its own.
    if (!rgba_->data[0]) {
      rgba_->format = AV_PIX_FMT_RGBA;
      rgba_->width = width_;
      rgba_->height = height_;
      Check(av_frame_get_buffer(rgba_.get(), 0));
    }
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, rgba_->data, rgba_->linesize);
    // Copied row by row because the frame's rows may be padded, and in reverse because the caller
    // wants the bottom row first: row 0 lands in the last place.
    for (int row = 0; row < height_; ++row) {
      std::copy_n(rgba_->data[0] + ptrdiff_t{row} * rgba_->linesize[0], rowSize,
                  &pixels[static_cast<size_t>(height_ - 1 - row) * rowSize]);
    }
  }

  std::vector<std::int16_t> TakeSound() override { return std::exchange(sound_, {}); }

 private:
  struct Picture {
    Owned<AVFrame> frame;
    double time = 0;
  };

  // Returns FFmpeg's error instead of throwing, so that the caller decides whether the film can do
  // without the track.
  int OpenTrack(AVMediaType type, Track& track) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format_.get(), type, -1, -1, &codec, 0);
    if (index < 0) return index;
    track.stream = format_->streams[index];
    track.codec.reset(avcodec_alloc_context3(codec));
    if (const int result = avcodec_parameters_to_context(track.codec.get(), track.stream->codecpar); result < 0)
      return result;
    track.codec->thread_count = 2;
    return avcodec_open2(track.codec.get(), codec, nullptr);
  }

  // A damaged packet is skipped, and a file that is cut short ends early.
  void ReadPacket() {
    const Owned<AVPacket> packet(av_packet_alloc());
    fileEnded_ = av_read_frame(format_.get(), packet.get()) < 0;
    for (Track* track : {&video_, &audio_}) {
      // Packets of other streams are dropped. At the end of the file both tracks take a turn,
      // whatever the packet says.
      if (!track->codec || (!fileEnded_ && packet->stream_index != track->stream->index)) continue;
      // Codecs hold frames back to reorder them. The null packet at the end makes them release the
      // rest, which would otherwise be lost.
      avcodec_send_packet(track->codec.get(), fileEnded_ ? nullptr : packet.get());
      // One packet can yield no frame, or several.
      while (true) {
        Owned<AVFrame> frame(av_frame_alloc());
        if (avcodec_receive_frame(track->codec.get(), frame.get()) < 0) break;
        track == &video_ ? AddPicture(std::move(frame)) : AddSound(*frame);
      }
    }
  }

  void AddPicture(Owned<AVFrame> frame) {
    // A picture without a time stamp follows the one before it by one picture length.
    double time = nextPictureTime_;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
      const double stamp = static_cast<double>(frame->best_effort_timestamp) * av_q2d(video_.stream->time_base);
      if (!firstStamp_) firstStamp_ = stamp;
      // Times count from the first stamp: if that is 1.40 s, a picture stamped 1.48 s stands at
      // 0.08 s.
      time = stamp - *firstStamp_;
    }
    nextPictureTime_ = time + pictureSeconds_;
    pictures_.push_back({std::move(frame), time});
  }

  void AddSound(AVFrame& frame) {
    // A frame that tells only its number of channels gets the usual layout for that number, such
    // as stereo for two.
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&frame.ch_layout, frame.ch_layout.nb_channels);
    const Owned<AVFrame> converted(av_frame_alloc());
    av_channel_layout_default(&converted->ch_layout, 2);
    converted->format = AV_SAMPLE_FMT_S16;
    converted->sample_rate = sampleRate_;
    // The first call sets up the resampler from the formats of these two frames.
    if (swr_convert_frame(resampler_.get(), converted.get(), &frame) < 0) {
      swr_close(resampler_.get());  // the format changed; the next frame sets it up anew
      return;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(converted->data[0]);
    // `nb_samples` counts per channel: 1024 of them add 2048 numbers here, but only 1024 /
    // sampleRate_ seconds below.
    sound_.insert(sound_.end(), samples, samples + ptrdiff_t{converted->nb_samples} * 2);
    soundSeconds_ += static_cast<double>(converted->nb_samples) / sampleRate_;
  }

  // Declared before `format_`, and so destroyed after it, because the format context reads through
  // it.
  MemoryFile file_;
  Owned<AVFormatContext> format_;
  Track video_;
  Track audio_;
  bool fileEnded_ = false;
  double now_ = 0;

  int width_ = 0;
  int height_ = 0;
  double pictureSeconds_ = 1.0 / 25;
  double nextPictureTime_ = 0;
  std::optional<double> firstStamp_;
  std::deque<Picture> pictures_;
  Picture current_;
  Owned<SwsContext> scaler_;
  Owned<AVFrame> rgba_{av_frame_alloc()};

  int sampleRate_;
  Owned<SwrContext> resampler_{swr_alloc()};
  std::vector<std::int16_t> sound_;
  double soundSeconds_ = 0;
};

}  // namespace

FilmDecoder* OpenFilmDecoder(std::string_view file, int sampleRate) { return new FfmpegFilmDecoder(file, sampleRate); }

}  // namespace engine
