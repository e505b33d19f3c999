/*
 * Collects received bytes in one fixed buffer and hands on each complete frame without its length
 * field. The reader fills FreeSpace and then reports the number of bytes to OnReceived, which
 * delivers what is whole and moves the remainder to the front.
 */
#include "network/transport/TCPSocketBuffer.h"

#include <fmt/format.h>

#include <cstring>

#include "common/net/NetBufferExtension.h"
#include "engine/core/Error.h"

namespace game {

TCPSocketBuffer::TCPSocketBuffer(std::string tag, std::function<void(engine::ByteView)> onWholePacketDataReceived)
    : tag_(std::move(tag)), onWholePacketDataReceived_(std::move(onWholePacketDataReceived)), buffer_(MaxBufferSize) {}

std::span<uint8_t> TCPSocketBuffer::FreeSpace() { return std::span(buffer_).subspan(offset_); }

void TCPSocketBuffer::OnReceived(size_t count) {
  offset_ += static_cast<int>(count);
  int start = 0;
  // Given a 10-byte frame and 3 bytes of the next, one pass delivers 6 bytes and moves start to
  // 10; the remaining 3 cannot hold a length, so they wait.
  while (offset_ - start >= HeaderBytesCount) {
    wholeLengthExpected_ = CheckedLengthAt(start);
    if (offset_ - start < wholeLengthExpected_) break;
    onWholePacketDataReceived_(std::span(buffer_).subspan(start, wholeLengthExpected_).subspan(HeaderBytesCount));
    start += std::exchange(wholeLengthExpected_, 0);
  }
  if (start == 0) return;
  offset_ -= start;
  std::memmove(buffer_.data(), buffer_.data() + start, offset_);
}

void TCPSocketBuffer::Reset() { offset_ = wholeLengthExpected_ = 0; }

TCPSocketBuffer::State TCPSocketBuffer::CurState() const {
  if (offset_ < HeaderBytesCount) return State::FillingHeader;
  return offset_ < wholeLengthExpected_ ? State::FillingWhole : State::Complete;
}

int TCPSocketBuffer::CheckedLengthAt(int position) const {
  const int length = NetBufferExtension::ReadInt32At(buffer_, position);
  if (length > MaxBufferSize) {
    throw engine::FormatError(fmt::format("One packet overflow, tag:{}, size: {} / {}", tag_, length, MaxBufferSize));
  }
  // This also stops zero and negative lengths, which would keep the loop in OnReceived from
  // advancing.
  if (length < kMinFrameSize)
    throw engine::FormatError(fmt::format("Packet too short, tag:{}, size: {}", tag_, length));
  return length;
}

}  // namespace game
