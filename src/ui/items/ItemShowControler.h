#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
}

namespace game {

class ItemBase;

class IItemShowView;

/// Draws an item into any item icon view: frame by grade, icon, coloured name, count, label, level and grade effect.
/// Everything it draws is set or hidden on every showing, so a pooled view keeps nothing of the item before.
class ItemShowControler : public Object {
 public:
  /// Opens the item's details on a long press.
  bool IsShowTips = true;

  static Ptr<ItemShowControler> GetNewItemShowControler(int64_t configIdOrUuid, bool isConfigID);

  Ptr<ItemShowControler> SetConfigID(int itemConfigId, int itemNum);
  /// From an owned item of the bag.
  Ptr<ItemShowControler> SetItemUUID(int64_t uuid);
  Ptr<ItemShowControler> ShowItemToView(IItemShowView& view);
  void ShowItem(int configID);
  void SetSelected(bool selected);
  void SetItemNum(int number);
  void SetItemLevel(int level);
  void SetItemStrenth(int strenth);
  /// Shows the child of "Effects" whose index is the grade.
  void ShowParticularEffect(int quatity);
  void HideName();
  /// By scale, so that layout and state stay.
  static void SetImgHide(Ref<Image> img, bool isHide);
  /// Gives a hero-style icon the puzzle-piece cut of hero heads. Item icons share its material through the item
  /// manager's pool; before the managers exist (the log-in screens) the icon gets one of its own.
  static void SetHeroHeadCut(Ref<Image> img);
  Vec2 LocalScale() const;
  void SetLocalScale(Vec2 scale);

  int ItemNum() const { return itemNum_; }
  int ConfigID = 0;
  int64_t Uuid = 0;
  bool GetHideWhenEnglish() const { return hideWhenEnglish; }
  bool hideWhenEnglish = false;

 private:
  Ptr<ItemShowControler> Self();

  IItemShowView* view_ = nullptr;
  Life viewLife_;
  int itemNum_ = 0;
  bool isSelected_ = false;
  /// The owned item given by its unique id, for an equipment piece's level and upgrade mark.
  Ptr<ItemBase> _itemData;
};

}  // namespace game
