#pragma once

#include <any>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "heroes/recruit/WishManager.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class RenderTextureTool;

/// One offer of the wish shop: a hero as a figure or an item as an icon, its price and the purchases left.
class WishShopItem : public UIGridItemBase {
  REFLECTED;

  Ref<engine::Image> itemIcon;
  Ref<RenderTextureTool> tool;
  Ref<engine::Text> itemName;
  Ref<engine::Image> costIcon;
  Ref<engine::Text> costNum;
  Ref<Node> soldOutObj;
  Ref<ButtonEffect> buyBtn;
  Maybe<const WishPoolShopDefine> define;
  int num = 0;
  std::string ItemNameStr;

  using UIGridItemBase::ShowData;
  void ShowData(Maybe<const WishPoolShopDefine> row, int left);
  Task<> Buy();

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The figure's own stage, made for the first hero shown.
  void EnsureStage();
  Ref<Node> stage_;
};

/// What the wish pool's currency buys; it redraws with every shop state that arrives while it is shown.
class WishShopWindow : public WindowBase {
  REFLECTED;

  Ref<UIGridCount> itemGrid;
  Ref<engine::Image> icon;
  Ref<engine::Text> num;
  Ptr<SC_WishPoolShop> shopData;
  List<Ref<WishShopItem>> itemlists;
  bool showTween = false;

  void ShowData(Ptr<SC_WishPoolShop> data);
  void UpdateShop();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> PopIn();
};

/// One line of the draw history.
class WishRecordListItem : public BaseListViewItem {
  REFLECTED;

  Ref<engine::Text> text;
  WishRecord data;
  int index = 0;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void InitData();
};

/// The history, newest first.
class WishRecordListView : public UGUIListView {
  REFLECTED;

  List<WishRecord> datas;

  void ShowData(const List<WishRecord>& records);
};

/// The draws that this device remembers.
class WishRecordWindow : public WindowBase {
  REFLECTED;

  Ref<WishRecordListView> listView;
  Ref<Node> noObjTip;

  void ShowData();

 protected:
  void DoEnable() override;
};

}  // namespace game
