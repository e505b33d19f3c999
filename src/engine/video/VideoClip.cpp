/*
 * Registers the decoder that makes a clip from an asset's bytes; the clip keeps its own copy of
 * them, still encoded, for a player to open.
 */
#include "engine/video/VideoClip.h"

namespace engine {
namespace {

const AssetDecoder kDecoder(VideoClip::kTypeName, [](const AssetData& data) -> Ptr<Asset> {
  return VideoClip::FromEncoded(data.bytes, data.name);
});

}  // namespace

Ptr<VideoClip> VideoClip::FromEncoded(std::string_view bytes, std::string_view name) {
  auto clip = New<VideoClip>();
  clip->name = name;
  clip->file = std::make_shared<const std::string>(bytes);
  return clip;
}

}  // namespace engine
