#include "city/research/ScienceWindow.h"

#include "city/research/ScienceBlockManager.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearhWindow.h"
#include "common/text/Parse.h"
#include "config/city/Science.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

RECORD(ScienceWindow::TransformData,
       FIELDS(toggleGroup, armyToggle, assistantToggle, developToggle, armyLbl, assistantLbl, developLbl, returnBtn,
              leftBtn, rightBtn, scroll, content, mainView));
// The buttons call their actions from the template.
COMPONENT(ScienceWindow, WindowBase, FIELDS(data, blockManager), ACTIONS(ReturnBtn));

namespace {
// The detail windows open over this one, which stays shown.
constexpr OpenFlags kOverThis{};

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }
}  // namespace

void ScienceWindow::DoEnable() {
  WindowBase::DoEnable();
  Research().DataChange.Add(this, &ScienceWindow::UpdateData);
  data.toggleGroup->OnSelect = Callback<void(std::string)>(this, &ScienceWindow::ToggleGroup);
  blockManager->OnClick.Add(this, &ScienceWindow::OpenDetailView);
  UpdateData();
}

void ScienceWindow::DoDisable() {
  if (const auto document = GameDocument::Instance(); document && document->ScienceManager) {
    document->ScienceManager->DataChange.RemoveAll(this);
  }
  data.toggleGroup->OnSelect = {};
  blockManager->OnClick.RemoveAll(this);
  WindowBase::DoDisable();
}

void ScienceWindow::ShowData() { InitData(); }

void ScienceWindow::DynamicCall(const List<std::string>&) { ShowData(); }

void ScienceWindow::InitData() { UpdateData(); }

void ScienceWindow::OpenWindowWithScienceId(int32_t id) {
  MoveToScience(id);
  OpenDetailView(id);
}

float ScienceWindow::ScrollPositionFor(float column, float maxWidth) {
  if (maxWidth == 0) return 0;
  return std::clamp((column - 0.5f) / maxWidth, 0.0f, 1.0f);
}

Ref<Node> ScienceWindow::MoveToScience(int32_t id) {
  const auto item = Research().GetDataById(id);
  if (!item) {
    UIManager::Instance().FinishWindow<ScienceWindow>();
    return {};
  }
  const int bigType = item->scienceDefine->BigType;
  data.toggleGroup->Select(bigType - 1);
  // The column less half a column, against the widest column of the tab: both count columns, not interface units.
  const float position = ScrollPositionFor(item->pos.x, Research().maxWidth.Get(bigType, 0));
  data.scroll->SetNormalizedPosition({position, data.scroll->NormalizedPosition().y});
  return blockManager->GetObjByData(item);
}

void ScienceWindow::OpenDetailView(int32_t id) {
  currentData = Research().GetDataById(id);
  Research().currentData = currentData;
  if (!currentData) return;
  if (currentData->underWay()) {
    ShowResearching(currentData);
  } else {
    ShowResearch(currentData);
  }
}

void ScienceWindow::ToggleGroup(std::string value) {
  type = static_cast<ScienceType>(TryParseInt(value).value_or(0));
  blockManager->SetData(Research().GetListByType(type));
}

void ScienceWindow::UpdateData() {
  const int index = static_cast<int>(type) - 1;
  // A tab of no big type has no toggle; its (empty) tree is drawn all the same.
  if (index < 0) return blockManager->SetData(Research().GetListByType(type));
  data.toggleGroup->Select(index);
}

void ScienceWindow::ShowResearch(const Ptr<ScienceBlockData>& item) {
  UIManager::Instance().OpenWindow<ScienceResearhWindow>([item](Ref<ScienceResearhWindow> w) { w->SetData(item); },
                                                         kOverThis);
}

void ScienceWindow::ShowResearching(const Ptr<ScienceBlockData>& item) {
  UIManager::Instance().OpenWindow<ScienceResearhingWindow>(
      [item](Ref<ScienceResearhingWindow> w) { w->SetData(item); }, kOverThis);
}

void ScienceWindow::UpdateResearching() { ShowResearching(currentData); }

// The detail windows stand over the tree without a mask, so this can be pressed under one of them. They close with
// the tree: a window finished under others would stay up, dead, until they went.
void ScienceWindow::ReturnBtn() {
  UIManager& windows = UIManager::Instance();
  const Ref<WindowBase> details[] = {windows.FindWindow<ScienceResearhingWindow>(),
                                     windows.FindWindow<ScienceResearhWindow>()};
  for (const Ref<WindowBase>& detail : details) {
    if (detail && detail->Order.Value() > Order.Value()) detail->FinishWindow();
  }
  windows.FinishWindow<ScienceWindow>();
}

void ScienceWindow::OnUpdate() {
  if (!data.scroll) return;
  const float p = data.scroll->NormalizedPosition().x;
  if (std::abs(scrollX - p) < 0.01f) return;
  scrollX = p;
  if (data.leftBtn) data.leftBtn->SetActive(p > 0.1f);
  if (data.rightBtn) {
    const auto viewport = data.scroll->viewport ? data.scroll->viewport : data.scroll->node;
    data.rightBtn->SetActive((1 - p) * data.content->Size().x > viewport->Size().x);
  }
}

}  // namespace game
