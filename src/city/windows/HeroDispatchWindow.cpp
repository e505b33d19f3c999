/*
 * Lists the city's buildings that take a hero and lets the player post one or remove it. The
 * window picks one record per building type, each row fills itself from its record, and the row's
 * hero block turns building and hero into texts. Clicks go out through DispatchHero and change no
 * record here; OnBuildingDataChanged then rebuilds the list. The hero block needs SetBuildingData
 * before UpdateHero, since its values depend on the building's configuration. The hero picker uses
 * the same block, there also in preview mode.
 */
#include "city/windows/HeroDispatchWindow.h"

#include <cmath>
#include <tuple>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/windows/HeroSelectToDispatchWindow.h"
#include "common/containers/OrderedMap.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(DispatchHeroInfoPreview, Component,
          FIELDS(HeroIconBg, HeroIcon, HeroLvBg, HeroLv, HeroName, HeroAttributeKey, HeroAttributeValue, AdditiveKey,
                 AdditiveValue),
          OPTIONAL(AddSymbol));
COMPONENT(DispatchBuildingItemView, BaseListViewItem,
          FIELDS(BuildingIcon, BuildingNameText, HeroInfoPreview, RemoveButton, lockBtn),
          ACTIONS(OnLockClick, OnClickSelectHero, OnClickRemoveButton));
COMPONENT(HeroDispatchWindow, WindowBase, FIELDS(ListView, ToggleGroup));

namespace {

constexpr TextId kNameAndLevel{10459};
constexpr TextId kHeroLevel{10460};
constexpr TextId kWallAttribute{10461};
constexpr TextId kAttribute{10462};
constexpr TextId kTowerAdditive{10463};
constexpr TextId kAdditive{10464};
constexpr TextId kNoHero{1835};

BuildingManager& Buildings() { return *GameDocument::Instance()->BuildingManager; }

// Both checks must pass. The reasons they write are dropped here; InitLockData keeps them for the
// row.
bool Available(int32_t type) {
  std::string ignored;
  return Buildings().IsUnlock(type, ignored) && Buildings().IsDispatchUnlock(type, ignored);
}

// Builds the id list for the log: records 3, 7 and 9 give "3, 7, 9".
std::string Joined(const List<Ptr<BuildingData>>& group) {
  std::string ids;
  for (const auto& data : group) ids += (ids.empty() ? "" : ", ") + std::to_string(data->Id);
  return ids;
}

}  // namespace

// ---- The hero and bonus block

void DispatchHeroInfoPreview::SetBuildingData(const Ptr<BuildingData>& buildingData, bool isPreview) {
  _buildConfig = ToBuildingConfigDefine(buildingData->BuildingType);
  _isPreview = isPreview;
  // This is a copy, so a later change of the record's bonus shows only after another
  // SetBuildingData.
  _currentAdditiveValue = buildingData->Additive;
  // Both labels depend on the building alone and are set here; the values need the hero and wait
  // for UpdateHero or Clear.
  HeroAttributeKey->SetText(GetHeroAttributeKeyStr());
  AdditiveKey->SetText(GetAdditiveAttributeKeyStr());
}

void DispatchHeroInfoPreview::UpdateHero(Ptr<Hero> hero) {
  // A null hero means the empty block, so a caller can pass on a lookup that found nothing.
  if (!hero) {
    Clear();
    return;
  }
  // Stored before the texts are built, because the value getters below read _hero.
  _hero = std::move(hero);
  if (AddSymbol) AddSymbol->SetActive(false);
  HeroIcon->node->SetActive(true);
  HeroIconBg->node->SetActive(true);
  HeroLvBg->node->SetActive(true);
  HeroIcon->SetSprite(UIUtils::GetHeroHeadIcon(_hero->Id()));
  if (const auto row = _hero->staticData())
    HeroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  HeroLv->SetText(FormatText(kHeroLevel, _hero->dynamicData()->Level));
  HeroName->SetText(_hero->staticData() ? ToLanguage(_hero->staticData()->NameId) : std::string());
  HeroAttributeValue->SetText(GetHeroAttributeValueStr());
  AdditiveValue->SetText(GetAdditiveAttributeValueStr());
}

// Keeps _buildConfig, so the labels stay valid and UpdateHero can follow without a new
// SetBuildingData.
void DispatchHeroInfoPreview::Clear() {
  HeroIcon->node->SetActive(false);
  HeroIconBg->node->SetActive(false);
  HeroLvBg->node->SetActive(false);
  if (AddSymbol) AddSymbol->SetActive(true);
  HeroLv->SetText("");
  HeroName->SetText(ToLanguage(kNoHero));
  HeroAttributeValue->SetText("0");
  AdditiveValue->SetText("0");
  _hero = {};
}

// 0 means no hero, as it does in SelectedHeroId, so the picker can compare the two directly.
int DispatchHeroInfoPreview::CurHeroId() const {
  return _hero && _hero->dynamicData() ? _hero->dynamicData()->HeroId : 0;
}

bool DispatchHeroInfoPreview::IsWall() const {
  return _buildConfig && _buildConfig->Id == TableLoader::GlobalConfig().WallOfCityId;
}

bool DispatchHeroInfoPreview::IsTower() const {
  return _buildConfig && _buildConfig->Id == TableLoader::GlobalConfig().WarningTowerId;
}

std::string DispatchHeroInfoPreview::GetHeroAttributeKeyStr() const {
  if (IsWall()) return ToLanguage(kWallAttribute);
  // Prefer names the attribute the building values; GetHeroAttributeValue casts the same number to
  // propKey to read it from the hero.
  const auto property = _buildConfig ? ToPropertyDefine(_buildConfig->Prefer) : Maybe<const PropertyDefine>();
  return FormatText(kAttribute, property ? ToLanguage(property->NameId) : std::string());
}

std::string DispatchHeroInfoPreview::GetAdditiveAttributeKeyStr() const {
  if (IsTower()) return ToLanguage(kTowerAdditive);
  const auto additive = _buildConfig ? ToAdditiveDefine(_buildConfig->Addid) : Maybe<const AdditiveDefine>();
  return additive ? ToLanguage(additive->DescId) + ":" : ToLanguage(kAdditive);
}

std::string DispatchHeroInfoPreview::GetHeroAttributeValueStr() const {
  if (IsWall()) return _hero && _hero->staticData() ? _hero->staticData()->Qixie : std::string();
  return Format("{0}", GetHeroAttributeValue());
}

// The order of the cases matters: the wall shows the hero's Qixie text, the tower repeats the
// attribute number, and only the other buildings reach the bonus, computed in a preview and taken
// from the record otherwise.
std::string DispatchHeroInfoPreview::GetAdditiveAttributeValueStr() const {
  if (IsWall()) return _hero && _hero->staticData() ? _hero->staticData()->Qixie : std::string();
  if (IsTower()) return Format("{0}", GetHeroAttributeValue());
  if (!_buildConfig) return {};
  const int value = _isPreview ? PreviewAdditive(*_buildConfig, GetHeroAttributeValue()) : _currentAdditiveValue;
  return ToAdditiveValueString(_buildConfig->Addid, value, true);
}

int DispatchHeroInfoPreview::GetHeroAttributeValue() const {
  if (!_hero || !_buildConfig) return 0;
  return _hero->GetCurrAttrVal(static_cast<propKey>(_buildConfig->Prefer));
}

int DispatchHeroInfoPreview::PreviewAdditive(const BuildingConfigDefine& row, int attribute) {
  if (std::fabs(row.NumA) < 0.001f) return 0;
  // Attribute 25 with NumA 200, NumB 0.5 and NumC 0.25 gives 0.125, then 0.0625, 0.3125 and 31.25,
  // which is floored to 31. The floor also takes negative results down: -0.5 becomes -1, where the
  // cast alone would give 0.
  const float value = ((static_cast<float>(attribute) / row.NumA) * row.NumB + row.NumC) * 100.f;
  return static_cast<int>(std::floor(value));
}

// ---- A building row

void DispatchBuildingItemView::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto record = DataAs<Ptr<BuildingData>>(data);
  // Without a usable record the row forgets its old one, and the hero and remove clicks then do
  // nothing.
  if (!record || !*record) {
    _buildingData = {};
    return;
  }
  _buildingData = *record;
  node->SetName(Format("{0}", _buildingData->BuildingType));
  // Has to come before UpdateHero or Clear, as it sets what the value texts read; false selects
  // the record's own bonus.
  HeroInfoPreview->SetBuildingData(_buildingData, false);
  const auto posted = _buildingData->GeneralId >= 1
                          ? GameDocument::Instance()->HeroTrainManager->GetHeroById(_buildingData->GeneralId)
                          : Ptr<Hero>();
  // A posted hero the roster does not know shows the empty block.
  if (posted) {
    HeroInfoPreview->UpdateHero(posted);
  } else {
    HeroInfoPreview->Clear();
  }
  // Follows the record and not the roster lookup, so a posted hero that the roster does not know
  // can still be removed.
  RemoveButton->SetActive(_buildingData->GeneralId >= 1);
  UpdateBuilding(*_buildingData);
  // Sets unlock, which the next two lines read to show either the lock or the hero block.
  InitLockData();
  lockBtn->SetActive(!unlock);
  HeroInfoPreview->node->SetActive(unlock);
}

void DispatchBuildingItemView::UpdateBuilding(const BuildingData& data) {
  if (const auto icon = UIUtils::GetBuildingIcon(data)) BuildingIcon->SetSprite(icon->first);
  const auto row = ToBuildingConfigDefine(data.BuildingType);
  const auto best = Buildings().GetBuildingDataById(data.BuildingType, false);
  // The level comes from the building the manager finds for this type; the record's own level is
  // the fallback.
  const int level = best ? best->buildingData->Level : data.Level;
  BuildingNameText->SetText(FormatText(kNameAndLevel, row ? ToLanguage(row->NameId) : std::string(), level));
}

void DispatchBuildingItemView::InitLockData() {
  const int32_t type = _buildingData->BuildingType;
  // Two strings keep the reasons apart, so the second check cannot overwrite the first one's text.
  std::string unlockWhy, dispatchWhy;
  const bool built = Buildings().IsUnlock(type, unlockWhy);
  const bool dispatchable = Buildings().IsDispatchUnlock(type, dispatchWhy);
  unlock = built && dispatchable;
  // When both checks fail, the reason from IsUnlock wins. When both pass the text is not read,
  // because OnLockClick tests unlock first.
  warningStr = !built ? unlockWhy : dispatchWhy;
}

void DispatchBuildingItemView::OnLockClick() {
  if (!unlock) UIUtils::SimpleTips(warningStr);
}

Task<> DispatchBuildingItemView::OnClickSelectHero() {
  if (!_buildingData) co_return;
  // Held across the wait: the list may call SetData while the picker is open and give this row
  // another record, but the hero must go to the building that was clicked.
  const Ptr<BuildingData> record = _buildingData;
  const int heroId = co_await UIUtils::ShowSelectHeroWindowsForDispatch(record);
  // The changed record comes back from the server and the window rebuilds its list.
  if (heroId != 0) co_await Buildings().DispatchHero(heroId, record->Id);
}

Task<> DispatchBuildingItemView::OnClickRemoveButton() {
  if (!_buildingData) co_return;
  // Hero id 0 stands for nobody and empties the post.
  co_await Buildings().DispatchHero(0, _buildingData->Id);
}

// ---- The window

void HeroDispatchWindow::DoEnable() {
  WindowBase::DoEnable();
  ToggleGroup->OnSelect = {this, [this](std::string value) { OnSelectToggle(std::move(value)); }};
  // Added on each enable and removed in DoDisable. The two must stay paired, or a disabled window
  // would go on rebuilding its list.
  Buildings().OnBuildingDataChanged.Add(this, &HeroDispatchWindow::UpdateCurrentTab);
  ShowFirstTab();
}

void HeroDispatchWindow::DoDisable() {
  WindowBase::DoDisable();
  ToggleGroup->OnSelect = {};
  // Tests the document and its manager first, since either may be gone by now and Buildings()
  // would dereference both unchecked.
  if (const auto document = GameDocument::Instance(); document && document->BuildingManager)
    document->BuildingManager->OnBuildingDataChanged.Remove(this, &HeroDispatchWindow::UpdateCurrentTab);
}

// DoEnable starts this without awaiting it, so enabling goes on and the list is filled a frame
// later.
Task<> HeroDispatchWindow::ShowFirstTab() {
  co_await NextFrame(this);
  OnUpdateTab(0);
}

void HeroDispatchWindow::OnSelectToggle(std::string value) {
  // A value that is not a number falls back to tab 0.
  const auto index = TryParseInt(value);
  OnUpdateTab(index ? *index : 0);
}

// The id is ignored: a change to one building rebuilds the whole list.
void HeroDispatchWindow::UpdateCurrentTab(int32_t /*id*/) { OnUpdateTab(_currentIndex); }

void HeroDispatchWindow::OnUpdateTab(int index) {
  ListView->UpdateList(DispatchBuildings());
  _currentIndex = index;
}

List<Ptr<BuildingData>> HeroDispatchWindow::DispatchBuildings() {
  OrderedMap<int32_t, List<Ptr<BuildingData>>> byType;
  for (const auto& [land, building] : Buildings().CityBuildingDic) {
    const auto row = ToBuildingConfigDefine(building->buildingData->BuildingType);
    // A building without a configuration row, or with BigType 0, stays out of the list.
    if (!row || row->BigType == 0) continue;
    byType[building->buildingData->BuildingType].push_back(building->buildingData);
  }
  List<Ptr<BuildingData>> shown;
  for (const auto& [type, group] : byType) {
    // A lone building stands for its type; only a type with several needs IsDispatchResBuildPos to
    // choose one. If none passes, the type is logged and left out.
    if (group.Count() == 1) {
      shown.push_back(group[0]);
      continue;
    }
    const auto listed =
        group.Find([](const Ptr<BuildingData>& data) { return TableLoaderExtension::IsDispatchResBuildPos(data->Id); });
    if (listed) {
      shown.push_back(listed);
    } else {
      Log::Error("[{}] 建筑代表找不到!", Joined(group));
    }
  }
  SortBy(shown, [](const Ptr<BuildingData>& data) {
    // false sorts before true, so the negation puts available types first, then type and level
    // decide. With 5 and 7 available and 2 locked, the order is 5, 7, 2.
    return std::tuple(!Available(data->BuildingType), data->BuildingType, data->Level);
  });
  return shown;
}

}  // namespace game
