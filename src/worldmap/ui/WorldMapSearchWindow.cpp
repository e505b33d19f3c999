/*
 * Lets the player choose a kind of map target and a level, sends the search, and lists the cities
 * of a city search's answer. OnClick_SwitchTag fills the grid with one tab's table rows, and a
 * chosen row travels from its toggle through OnClick_SelectType to RefreshData. That sets the row,
 * level and monster sub-kind which the send methods read later. Picking a found city moves the map
 * there and closes both windows.
 */
#include "worldmap/ui/WorldMapSearchWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/SmallSwitches.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/menu/WorldMapTable.h"

namespace game {

RECORD(SearchTypeItem::UI, FIELDS(name, icon, toggle));
COMPONENT(SearchTypeItem, EasyGridItem, FIELDS(ui), ACTIONS(OnToggle));
RECORD(WorldMapSearchWindow::UI, FIELDS(types, slider, sliderObj, monsterMode, normalMode), OPTIONAL(monsterSwitch));
COMPONENT(WorldMapSearchWindow, WindowBase, FIELDS(ui, tabs),
          ACTIONS(OnClick_SwitchTag, OnTab, SetLv, OnClick_SelectMonsterType, OnClick_SendSearch, OnClick_Close));
RECORD(SearchCityItem::UI, FIELDS(cityIcon, cityName, cityOwner, cityPos));
COMPONENT(SearchCityItem, BaseListViewItem, FIELDS(ui), ACTIONS(OnClick_GotoCity));
RECORD(WorldMapSearchCityWindow::UI, FIELDS(cityList));
COMPONENT(WorldMapSearchCityWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Close));

namespace {

// Monster kinds, whose sub-kind the switch chooses.
constexpr int32_t kMonsterFirst = 12000, kMonsterLast = 12999;
// What the tutorial's first search looks for, whatever is chosen.
constexpr int32_t kGuidedType = 12003, kGuidedArg = 1, kGuidedLevel = 1;
constexpr TextId kNoGuild = 2073;
constexpr Vec3 kMonsterIconScale{0.45f, 0.45f, 1};
constexpr Vec3 kMonsterIconPosition{0, 20, 0};

// A missing document or guide manager counts as no tutorial, and the player's own choice is then
// sent.
bool GuidingFirstSearch() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->GuideManager && document->GuideManager->IsFirstSearch();
}

}  // namespace

// ---- A kind of target

void SearchTypeItem::SetData(const std::any& entry) {
  // An entry of another type gives a null pointer here, and the item keeps the row it had.
  if (const auto* row = std::any_cast<Maybe<const MapSearchDefine>>(&entry)) data = *row;
  RefreshUI();
}

void SearchTypeItem::RefreshUI() {
  if (!data) return;
  if (ui.name) ui.name->SetText(ToLanguage(data->NameId));
  if (ui.icon) {
    ui.icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(data->Icon));
    // At the picture's own size: the monsters' pictures are drawn large, for the smaller scale below.
    ui.icon->SetNativeSize();
    const bool monster = data->BigType == WorldMapSearchWindow::kMonsterTab;
    ui.icon->node->SetLocalScale(monster ? kMonsterIconScale : Vec3(1));
    ui.icon->node->SetLocalPosition(monster ? kMonsterIconPosition : Vec3(0));
  }
  // Cleared without a report, because redrawing is not a choice and must not reach OnToggle.
  // OnClick_SwitchTag selects an item afterwards.
  if (ui.toggle) ui.toggle->SetOnWithoutNotify(false);
}

// Unlike the clearing in RefreshUI, this lets the toggle report its change, which is how the
// window learns of the row.
void SearchTypeItem::Select() {
  if (ui.toggle) ui.toggle->SetOn(true);
}

void SearchTypeItem::OnToggle(bool isOn) {
  // The window is looked up among the parents; an item outside one ignores its toggle.
  if (const Ref<WorldMapSearchWindow> window = node->GetInParent<WorldMapSearchWindow>()) {
    window->OnClick_SelectType(this, isOn);
  }
}

// ---- The search window

void WorldMapSearchWindow::OnStart() {
  WindowBase::OnStart();
  // When InitTagAndLv has run before this, its tab and row must stay, so the first tab is opened
  // only if it has not.
  if (!inited) OnClick_SwitchTag(kFirstTab);
}

void WorldMapSearchWindow::OnClick_SwitchTag(int32_t index) {
  const std::vector<Maybe<const MapSearchDefine>> found = WorldMapTable::GetSearchConfig(index);
  const List<Maybe<const MapSearchDefine>> rows(found.begin(), found.end());
  if (ui.types) {
    ui.types->UpdateList(rows);
    for (const Ref<EasyGridItem>& item : ui.types->ui.list) {
      // Takes the first item in use: entries that are missing or switched off are passed over, and
      // an empty tab selects none.
      if (rows.empty() || !item || !item->node->ActiveSelf()) continue;
      item->Select();
      break;
    }
  }
  // A toggle that the group kept on reports no change: the first row is taken all the same.
  if (!rows.empty() && (!searchData || &*searchData != &*rows[0])) RefreshData(rows[0]);
  // OnTab compares against this index, and OnClick_SendSearch uses it to choose between the two
  // requests.
  curIndex = index;
}

void WorldMapSearchWindow::OnTab(int32_t index) {
  // Tabs count from 1 and the list from 0, so tab 3 is tabs[2]. The current tab is left alone,
  // since loading it again would put the choice back to its first row.
  if (tabs.HasIndex(index - 1) && tabs[index - 1] && tabs[index - 1]->IsOn() && index != curIndex) {
    OnClick_SwitchTag(index);
  }
}

void WorldMapSearchWindow::InitTagAndLv(int32_t index, int32_t /*lv*/, Maybe<const MapSearchDefine> data) {
  // Switching the tab selects its first row, so the caller's row has to be set after it or it
  // would be replaced.
  OnClick_SwitchTag(index);
  RefreshData(data);
  inited = true;
}

void WorldMapSearchWindow::RefreshData(Maybe<const MapSearchDefine> data) {
  searchData = data;
  // An empty row clears the choice, and both send methods then do nothing. Level and slider stay
  // as they were.
  if (!data) return;
  searchLv = data->Min;
  // A row whose Min is 0 has its slider hidden, and its level starts at 0.
  if (ui.sliderObj) ui.sliderObj->SetActive(data->Min != 0);
  if (ui.slider) {
    ui.slider->Init(static_cast<float>(data->Min), static_cast<float>(data->Min), static_cast<float>(data->Level));
  }
  const bool monster = data->BigType == kMonsterTab;
  if (ui.monsterMode) ui.monsterMode->SetActive(monster);
  if (ui.normalMode) ui.normalMode->SetActive(!monster);
  if (monster) {
    if (ui.monsterSwitch) ui.monsterSwitch->SetSwitch(0);
    // Set after the switch is put back, so the sub-kind is 1 whatever the switch reports, and a
    // choice made for an earlier monster does not carry over.
    monsterType = 1;
  }
}

// The fraction is cut off, not rounded: 4.9 gives level 4.
void WorldMapSearchWindow::SetLv(float lv) { searchLv = static_cast<int32_t>(lv); }

void WorldMapSearchWindow::OnClick_SelectType(Ref<SearchTypeItem> item, bool isOn) {
  // A toggle going off carries no choice, so only the one going on changes the row.
  if (isOn && item) RefreshData(item->GetData());
}

void WorldMapSearchWindow::OnClick_SelectMonsterType(int32_t type) { monsterType = type; }

void WorldMapSearchWindow::OnClick_SendSearch() {
  if (curIndex == kCityTab) {
    SendSearchCity();
  } else {
    SendSearch();
  }
}

void WorldMapSearchWindow::SendSearch() {
  if (!searchData) return;
  CS_Search search{.SceneType = searchData->Type, .Level = searchLv, .Arg = searchData->Arg};
  // The sub-kind goes out only for kinds 12000 to 12999; for others the value left from an earlier
  // monster row must not be sent.
  search.TypeSub = searchData->Type >= kMonsterFirst && searchData->Type <= kMonsterLast ? monsterType : 0;
  // Replaces kind, argument and level at the last moment, leaving the window's own choice
  // untouched. A row must still be chosen, or the method has already returned.
  if (GuidingFirstSearch()) {
    search.SceneType = kGuidedType;
    search.Arg = kGuidedArg;
    search.Level = kGuidedLevel;
  }
  WorldMapControl::Instance().SendSearch(search);
}

// A city search carries only the kind; level and sub-kind play no part.
void WorldMapSearchWindow::SendSearchCity() {
  if (!searchData) return;
  WorldMapControl::Instance().SendSearchCity(CS_Seach_City{.SceneType = searchData->Type});
}

void WorldMapSearchWindow::OnClick_Close() { FinishWindow(); }

// ---- A city found

void SearchCityItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  SetActive(true);
  if (const auto* city = DataAs<Ptr<WorldInfo>>(entry)) data = *city;
  RefreshUI();
}

void SearchCityItem::RefreshUI() {
  if (!data) return;
  // A city without a table row has its icon hidden and its name blank, while owner and position
  // still show.
  const Maybe<const MapCityDefine> row = ToMapCityDefine(data->CityId);
  if (ui.cityIcon) {
    if (row) ui.cityIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->Icon));
    // Set both ways, so the icon returns when the same row is filled with a known city later.
    ui.cityIcon->SetActive(static_cast<bool>(row));
  }
  if (ui.cityName) ui.cityName->SetText(row ? ToLanguage(row->NameId) : std::string());
  // The holder's name is the guild's own words: its tags read as letters.
  if (ui.cityOwner) {
    ui.cityOwner->SetText(data->GangName.empty() ? ToLanguage(kNoGuild) : UIUtils::PlayerTextInRich(data->GangName));
  }
  if (ui.cityPos) ui.cityPos->SetText(fmt::format("({},{})", data->X, data->Y));
}

void SearchCityItem::OnClick_GotoCity() {
  if (!data) return;
  WorldMapControl::Instance().GotoTarget(data->X, data->Y);
  // Both windows are closed by type, as the row holds no reference to either.
  UIManager::Instance().FinishWindow<WorldMapSearchCityWindow>();
  UIManager::Instance().FinishWindow<WorldMapSearchWindow>();
}

// ---- The cities found

void WorldMapSearchCityWindow::Init(const Ptr<SC_Seach_City>& data) {
  List<Ptr<WorldInfo>> cities;
  // A null answer still updates the view, with an empty list, so earlier results do not stay on
  // show.
  if (data) {
    for (const Ptr<WorldInfo>& city : data->Citys) cities.push_back(city);
  }
  if (ui.cityList) ui.cityList->UpdateList(cities);
}

void WorldMapSearchCityWindow::Close() { FinishWindow(); }

void WorldMapSearchCityWindow::OnClick_Close() { Close(); }

}  // namespace game
