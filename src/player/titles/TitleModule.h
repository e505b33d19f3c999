#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace game {

/// The badge of a title: a plate coloured by its quality with the title's lettering in the player's language.
class TitleModule : public Component {
  REFLECTED;

 public:
  Ref<Image> Img_Back, Img_Font;

  /// Hides the badge for an id without a row.
  void SetTitle(int id);
  /// The plate of a title quality.
  static std::string_view PlateOf(int quality);
};

}  // namespace game
