#include "app/dynamic/DynamicItems.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(DynamicListViewItem, BaseListViewItem);
COMPONENT(DynamicHListViewItem, HListViewItem);
COMPONENT(DynamicVListViewItem, VListViewItem);
COMPONENT(DynamicTabPageWindow, Component);
COMPONENT(DynamicRmbShopItem, hotfix::HotScript);
COMPONENT(HotAnimationCurve, Component, OPTIONAL(Curve1, Curve2, Curve3, curves));

hotfix::HotScript& DynamicScript::Of(const Component& item, std::string_view itemClass) {
  if (!script_) script_ = item.node->Get<hotfix::HotScript>();
  if (!script_) throw StateError(fmt::format("{} on \"{}\" has no HotScript to call", itemClass, item.node->Name()));
  return *script_;
}

void DynamicListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  script_.Of(*this, "DynamicListViewItem").Invoke("SetData", data);
}

void DynamicHListViewItem::SetData(int index) { script_.Of(*this, "DynamicHListViewItem").Invoke("SetData", index); }

void DynamicHListViewItem::DoSomeThing(int someThing) {
  script_.Of(*this, "DynamicHListViewItem").Invoke("DoSomeThing", someThing);
}

void DynamicVListViewItem::SetData(int index) { script_.Of(*this, "DynamicVListViewItem").Invoke("SetData", index); }

void DynamicVListViewItem::DoSomeThing(int someThing) {
  script_.Of(*this, "DynamicVListViewItem").Invoke("DoSomeThing", someThing);
}

bool DynamicTabPageWindow::AllowExit() {
  return std::any_cast<bool>(script_.Of(*this, "DynamicTabPageWindow").Invoke("AllowExit"));
}

void DynamicTabPageWindow::OnAddPage(int pageCode, const std::any& param) {
  script_.Of(*this, "DynamicTabPageWindow").Invoke("OnAddPage", std::pair<int, std::any>(pageCode, param));
}

Task<bool> DynamicTabPageWindow::WaitForShow() {
  return std::any_cast<Task<bool>>(script_.Of(*this, "DynamicTabPageWindow").Invoke("WaitForShow"));
}

void DynamicRmbShopItem::SetData(const std::any& inputData) { Invoke("SetData", inputData); }

void DynamicRmbShopItem::SetScrollRect(Ref<Node> scrollArea) { Invoke("SetScrollRect", std::move(scrollArea)); }

}  // namespace game
