#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class LongPressEventTrigger;
class ItemShowControler;

/// What an item icon offers to be drawn into. Every getter may give none; the controller skips what a view lacks.
class IItemShowView {
 public:
  virtual ~IItemShowView() = default;

  virtual Ref<Image> GetNomalItemImageView() = 0;
  virtual Ref<Image> GetHeroItemImageView() = 0;
  virtual Ref<Image> GetNomalItemImageViewBG() = 0;
  virtual Ref<Image> GetHeroItemImageViewBG() = 0;
  virtual Ref<Text> GetItemNameText() = 0;
  virtual Ref<Text> GetItemNumText() = 0;
  virtual Ref<Text> GetItemDecText() = 0;
  virtual Ref<Text> GetItemLevelText() = 0;
  virtual Ref<Node> GetItemLevelGameObject() = 0;
  virtual Ref<Button> GetItemActionButton() = 0;
  virtual Ref<LongPressEventTrigger> GetLongPressEventTrigger() = 0;
  virtual Ref<Node> GetEquipStrenthText() = 0;
  virtual Ref<Image> GetHeroSlectedImg() = 0;
  virtual Ref<Image> GetItemSelectedImg() = 0;
  virtual Ref<Text> GetHeadText() = 0;
  virtual Ref<Image> GetHeadTextBG() = 0;
  /// What the controller scales.
  virtual Ref<Node> GetTransform() = 0;
  virtual Ref<Image> GetBgEffect() = 0;
  virtual Ptr<ItemShowControler> GetControler() = 0;
  virtual void SetControler(Ptr<ItemShowControler> controler) = 0;
  virtual void TryInitView() = 0;
  /// Whether a plain tap also opens the details.
  virtual bool IsClickShowDetail() = 0;
  virtual const List<Ref<Node>>& GetHideWhenEnglish() = 0;
  /// Where the grade effects are found.
  virtual Ref<Node> GetViewTransform() = 0;
};

}  // namespace game
