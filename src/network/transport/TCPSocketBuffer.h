#pragma once

#include <functional>
#include <string>

#include "engine/io/Bytes.h"

namespace game {

// Cuts a byte stream into frames, in place. A frame is its whole length (4 bytes), a message id (2 bytes), both
// big-endian, and the message's body.
class TCPSocketBuffer {
 public:
  static constexpr int MaxBufferSize = 102'400;  // Also the largest frame.
  static constexpr int HeaderBytesCount = 4;
  static constexpr int kMinFrameSize = 6;

  enum class State { FillingHeader = 0, FillingWhole = 1, Complete = 2 };

  // The handler gets each frame's id and body, which last only for the call.
  TCPSocketBuffer(std::string tag, std::function<void(engine::ByteView packet)> onWholePacketDataReceived);

  // Where the next received bytes go. Never empty.
  std::span<uint8_t> FreeSpace();
  // Takes `count` new bytes and delivers every frame that is now whole. After a failure, which is a FormatError for a
  // bad length or whatever the handler throws, the stream is useless.
  void OnReceived(size_t count);
  void Reset();

  int CurLength() const { return offset_; }
  int AvailableSize() const { return MaxBufferSize - offset_; }
  State CurState() const;

 private:
  int CheckedLengthAt(int position) const;

  std::string tag_;
  std::function<void(engine::ByteView)> onWholePacketDataReceived_;
  engine::Bytes buffer_;
  int offset_ = 0;
  int wholeLengthExpected_ = 0;
};

}  // namespace game
