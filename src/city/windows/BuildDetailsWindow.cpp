/*
 * Shows one building in two tabs, its description and the table of its levels.
 * OpenBuildDescription has to run first, since it makes the buildingBaseDetail from which both
 * tabs take the building's table row; until then a tab only switches the visible nodes. While the
 * window is enabled, the toggle group chooses the tab.
 */
#include "city/windows/BuildDetailsWindow.h"

#include <algorithm>

#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/windows/BuildingBaseDetail.h"
#include "config/city/Buildings.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/city/Buildings.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(BuildDetailsWindow, WindowBase,
          FIELDS(ViewRawImage, viewBuildingName, viewBuildingLv, viewBuildingDescription, viewBuildingDescriptionShort,
                 viewTab1, viewTab2, ViewUiToggleGroup, listView),
          ACTIONS(ShowTab1, ShowTab2, OnClose));
COMPONENT(BuildingDetailListViewItem, BaseListViewItem, FIELDS(viewlevel, viewPower, viewEffect));

namespace {
constexpr TextId kLevel{10460};
}

void BuildDetailsWindow::OpenBuildDescription(int32_t buildingID, Ref<CityBuildBase> building) {
  city = std::move(building);
  buildingBaseDetail = New<BuildingBaseDetail>(buildingID, viewBuildingName, viewBuildingLv);
  buildingBaseDetail->rawImg = ViewRawImage;
  buildingBaseDetail->showView();
  ShowTab1();
}

void BuildDetailsWindow::ShowTab1() {
  viewTab1->SetActive(true);
  viewTab2->SetActive(false);
  if (!buildingBaseDetail) return;
  const auto row = buildingBaseDetail->cityBuilding->StaticData();
  if (!row) return;
  viewBuildingDescription->SetText(ToLanguage(row->DescriptionId));
  // The building's own text for its present level goes before the short description from the
  // table, which is used when there is no building or it has no such text.
  const auto detail = city ? city->GetThisLevelDetail() : std::nullopt;
  viewBuildingDescriptionShort->SetText(detail ? *detail : ToLanguage(row->ShortDescriptionId));
}

void BuildDetailsWindow::ShowTab2() {
  viewTab1->SetActive(false);
  viewTab2->SetActive(true);
  if (!buildingBaseDetail) return;
  const auto row = buildingBaseDetail->cityBuilding->StaticData();
  if (!row) return;
  const auto& levels = BuildingBaseDetail::GetBuildingTimeListMap();
  const auto found = levels.find(row->Id);
  // A building without level rows passes an empty list, so rows shown earlier for another building
  // do not remain.
  listView->UpdateList(found != levels.end() ? found->second : List<Maybe<const BuildingTimeDefine>>{});
}

void BuildDetailsWindow::OnClose() { FinishWindow(); }

void BuildDetailsWindow::DoEnable() {
  WindowBase::DoEnable();
  ViewUiToggleGroup->OnSelect = {this, [this](std::string value) {
                                   // The value "1" stands for the first tab; any other value opens
                                   // the second.
                                   if (value == "1") {
                                     ShowTab1();
                                   } else {
                                     ShowTab2();
                                   }
                                 }};
}

void BuildDetailsWindow::DoDisable() {
  // The callback captures this window, so it is taken off before the window goes out of use.
  ViewUiToggleGroup->OnSelect = {};
  BuildingBaseDetail::CloseCam();
  WindowBase::DoDisable();
}

void BuildingDetailListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // The type must match the list that ShowTab2 passes, as the result of the cast is dereferenced
  // directly.
  const auto row = *DataAs<Maybe<const BuildingTimeDefine>>(data);
  viewlevel->SetText(FormatText(kLevel, row->Level));
  viewPower->SetText(std::to_string(row->TotalPower));
  // An EffectId of 0 means that the level has no effect text, so the label is emptied.
  viewEffect->SetText(row->EffectId != 0 ? ToLanguage(row->EffectId) : std::string());
}

}  // namespace game
