#pragma once

#include <map>
#include <string>

#include "common/Prelude.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

/// Tagged lines drawn over the game: each tag keeps its latest text, in the order the tags first came.
class ConsoleLog : public engine::Component {
  REFLECTED;

  /// Made on first use, on a nameless node that outlives scenes.
  static ConsoleLog& Ins();
  static void Show(std::string_view value, std::string_view tag);
  /// Fills every pixel of the texture with the colour; it shows when the texture is next drawn.
  static void SetColor(engine::Texture& texture, engine::Color colour);

  void Log(std::string_view value, std::string_view tag);
  /// "log:\r\n" and then "tag:text\r\n" for each tag.
  std::string Text() const;

  /// In pixels from the top left.
  engine::Rect PositionRect{1, 301, 300, 650};

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Draw();
  List<std::pair<std::string, std::string>> lines_;
};

}  // namespace game
