#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace proto {
enum class ItemResType : int32_t;
}

namespace game {

class GameResource;
class GameResourceSupllyWindow;

/// One resource pack of a top-up list.
struct GameResourceListViewItemData {
  /// 1 for the first top-up window's rows, 2 for the second's; not read by the row.
  int32_t WindowType = 1;
  int32_t ItemConfigID = 0;
  double resHave = 0;
  Ref<engine::Sprite> itemSprit;
  /// From 0; only the first row draws its top line.
  int32_t index = 0;
  Ptr<GameResource> res;
  /// What one pack gives, shortened.
  std::string itemEffectNumber;
  Maybe<const ItemDefine> item;
  int32_t ItemNumberHave = 0;
  std::string resName;
  /// None for the second window's rows, which then never count as having enough.
  Ref<GameResourceSupllyWindow> resWindow;
};

/// What a short cost opens: the resource owned against the amount needed, the packs that give it (used from the bag,
/// or bought and used at once) and a button that buys the whole shortfall for gold. Once enough is owned every button
/// only says so.
class GameResourceSupllyWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<engine::Image> viewResImage;
  Ref<engine::Text> viewResName, viewResHaveNumber, viewAimNumber;
  Ref<ListView> listview;
  Ref<Node> Aim0Show;
  /// Given by the opener; told how the window was closed.
  Callback<void(bool)> CloseAction;
  /// Set by the opener before the resource.
  double AimNumber = 0;
  Ptr<GameResource> res;
  /// The amount needed minus the amount owned; negative when more than enough is owned.
  double resNeed = 0;
  bool isEnougth = false;

  int32_t GoldNeedOfAddAtOnece() const { return _goldNeedOfAddAtOnece; }

  void SetResource(Ptr<GameResource> resource);
  void OnBuyToEnoughButtonClicked();
  void OnClose(bool flag);
  void OnResourceChange();
  void OnItemChanged();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  int32_t _goldNeedOfAddAtOnece = 0;
};

/// The same packs with the warehouse's capacity beside the owned amount, and no target. Nothing opens it.
class GameResourceSuplly2Window : public WindowBase {
  REFLECTED;

 public:
  Ref<engine::Image> viewResImage;
  Ref<engine::Text> viewResName, viewResHaveNumber, viewResMaxText, viewFillTimeMaxText;
  Ref<ListView> listview;
  Callback<void(bool)> CloseAction;
  /// The building whose level gives the capacity.
  int32_t ResHouseBuildingId = 1005;

  void SetResource(ItemResType type);
  void OnClose(bool flag);
  void OnResourceChange();
  void OnItemChanged();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  ItemResType _res{};
  bool _hasRes = false;
};

/// A resource button of a top-up layout; a click does nothing.
class ResSupllyButton : public Component {
  REFLECTED;

 public:
  ItemResType resType{};

 protected:
  void OnFirstFrame() override;
};

/// A pack row of either top-up window.
class ResourceSupplyListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Node> viewTopLine;
  Ref<engine::Image> viewIcon;
  Ref<engine::Text> viewItemEffctNember, viewItemEffectResName, viewItemEffctNember_2, viewItemNumber;
  Ref<Node> viewItemEmpty, viewItemNotEmpty;
  Ref<engine::Text> ViewGoldNum;
  Ref<class ItemShowView> itemSho;
  GameResourceListViewItemData data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void OnUseItemClicked();
  void OnBuyAddUse();

 private:
  /// Tips that enough is owned; a row without a window never has enough.
  bool SaysEnough() const;
};

}  // namespace game
