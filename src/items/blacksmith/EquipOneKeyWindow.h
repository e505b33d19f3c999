#pragma once

#include <memory>

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BlackSmithWindow;
class ItemBase;
class ShookAnimation;

/// One quality grade of the one-key dialog: how many items of it would go, and whether the player ticked it.
class EquipOneKeyItem : public Component {
  REFLECTED;

 public:
  List<Ref<Node>> SelectItems;
  List<Ref<Node>> UnSelectItems;
  bool IsSelect = false;
  int32_t Grade = 0;
  Ref<Text> name;
  Ref<Image> Icon;
  Ref<Text> num;
  Ref<ShookAnimation> shook;

  void Show(int32_t grade, bool isHero, bool isTakeApart);
  void Select(bool on);
  void OnClick();
  int32_t ItemNum() const { return _itemnum; }
  /// Whether a piece of equipment may be recycled: a blue piece only once it was levelled, strengthened or socketed.
  static bool CanRecycle(const ItemBase& item);

 private:
  int32_t _itemnum = 0;
};

/// Takes apart or recycles, in one request, every unworn item of the grades the player ticks.
class EquipOneKeyWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> tittleTxt;
  Ref<Text> btnTxt;
  Ref<EquipOneKeyItem> ItemMod;

  /// With the smithy, its refresh waits until this window closes and then runs once.
  void Show(bool isHero, bool isTakeApart, Ref<BlackSmithWindow> blackSmith = {});
  std::string CmdName() const;
  void OnCofirmClick();
  Task<> TakePart(List<int32_t> grades);
  Task<> Recycle(List<int32_t> grades);
  void OnItemCHange();
  void CloseWindow();
  List<Ref<EquipOneKeyItem>> Options() const;

  void DoEnable() override;
  void DoDisable() override;

 private:
  std::unique_ptr<GoPool<EquipOneKeyItem>> _pool;
  bool _isTakeApart = true;
  bool _isHero = false;
  Ref<BlackSmithWindow> _blackSmith;
};

}  // namespace game
