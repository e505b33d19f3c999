#pragma once

#include "engine/anim/Curve.h"
#include "hotfix/HotScript.h"
#include "shop/paid/IRmbShopItem.h"
#include "ui/lists/ListView.h"
#include "ui/lists/PagedListViews.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace game {

/// Finds the patch script on the item's own node at the first call and keeps it.
class DynamicScript {
 public:
  /// Throws when the node carries no script.
  hotfix::HotScript& Of(const Component& item, std::string_view itemClass);

 private:
  Ref<hotfix::HotScript> script_;
};

/// Rows, pages and tab pages whose behaviour a patch writes: every call goes by name to the node's patch script.
class DynamicListViewItem : public BaseListViewItem {
  REFLECTED;
  /// The list itself is not passed on.
  void SetData(const std::any& data, Ref<ListView> listView) override;

 private:
  DynamicScript script_;
};

class DynamicHListViewItem : public HListViewItem {
  REFLECTED;
  void SetData(int index) override;
  void DoSomeThing(int someThing) override;

 private:
  DynamicScript script_;
};

class DynamicVListViewItem : public VListViewItem {
  REFLECTED;
  void SetData(int index) override;
  void DoSomeThing(int someThing) override;

 private:
  DynamicScript script_;
};

class DynamicTabPageWindow : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;
  bool AllowExit() override;
  /// Passes the page and its parameter as one pair.
  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;

 private:
  DynamicScript script_;
};

/// A paid-shop offer whose view a patch writes. It is itself the patch script of its node.
class DynamicRmbShopItem : public hotfix::HotScript, public IRmbShopItem {
  REFLECTED;
  void SetData(const std::any& inputData) override;
  void SetScrollRect(Ref<Node> scrollArea) override;
};

/// Patch code's values, set in the scene; nothing of the client reads them.
class HotAnimationCurve : public Component {
  REFLECTED;
  engine::Curve Curve1, Curve2, Curve3;
  List<engine::Curve> curves;
};

}  // namespace game
