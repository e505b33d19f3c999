#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Asset.h"

namespace engine {

/// A film file in any common format (MP4, WebM, AVI).
class VideoClip : public Asset {
 public:
  static constexpr std::string_view kTypeName = "VideoClip";

  static Ptr<VideoClip> FromEncoded(std::string_view bytes, std::string_view name = {});

  /// Shared, so that a player can finish a clip whose bundle was closed.
  std::shared_ptr<const std::string> file;
};

}  // namespace engine
