#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Texture;
}  // namespace engine

/// A picker of isometric grid cells laid over a preview image: a cell's press is handed to the one selection
/// callback, and the cells of given positions can be tinted.
namespace game {

/// One cell. A cell named "x,y" takes its grid position from the name.
class ImageEdit : public Component {
  REFLECTED;

  int x = 0, y = 0;
  Ref<engine::Image> image;
  Ref<engine::Button> button;

  IntPair GetPosition() const;
  /// Red at half opacity when set, fully clear otherwise.
  void SetColor(bool flag);
  void OnClick_Select();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The preview and its cells, which it collects from below itself when it is made.
class ImageEditManager : public Component {
  REFLECTED;

  Ref<engine::Image> preview;
  List<Ref<ImageEdit>> edits;

 protected:
  void OnCreate() override;
};

/// The picker's one control, made on first use. Its manager is the last one made.
class ImageEditControl {
 public:
  static ImageEditControl& Instance();

  /// Shows the image at its own size from its lower left corner and clears every tint.
  void Init(Ptr<engine::Texture> image, Callback<void(Ref<ImageEdit>)> onSelect);
  /// Tints the cells at these positions.
  void AddPosition(const List<IntPair>& positions);
  void OnSelect(Ref<ImageEdit> cell);

  Ref<ImageEditManager> manager;
  Callback<void(Ref<ImageEdit>)> callback;

 private:
  // The sprite lives as long as it is shown.
  Ptr<engine::Sprite> previewSprite_;
};

}  // namespace game
