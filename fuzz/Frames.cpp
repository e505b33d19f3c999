// However a stream is cut into receives, the same frames must come out. The first byte picks the size of the pieces.

#include <cstdlib>

#include "engine/core/Error.h"
#include "network/transport/TCPSocketBuffer.h"

namespace {

std::vector<engine::Bytes> Reassemble(engine::ByteView stream, size_t pieceSize) {
  std::vector<engine::Bytes> packets;
  game::TCPSocketBuffer buffer("fuzz", [&](engine::ByteView packet) {
    if (packet.size() < 2) std::abort();
    packets.emplace_back(packet.begin(), packet.end());
  });
  try {
    while (!stream.empty()) {
      const size_t count = std::min({pieceSize, stream.size(), buffer.FreeSpace().size()});
      if (count == 0) std::abort();
      std::ranges::copy(stream.first(count), buffer.FreeSpace().begin());
      stream = stream.subspan(count);
      buffer.OnReceived(count);
    }
  } catch (const engine::FormatError&) {
    packets.emplace_back();
  }
  return packets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const engine::ByteView stream(data + 1, size - 1);
  if (Reassemble(stream, data[0] + 1) != Reassemble(stream, SIZE_MAX)) std::abort();
  return 0;
}
