/*
 * Fills a list of the city's buildings and keeps it in step with the building manager. While the
 * tab is enabled, a changed building rebuilds the whole list: Refresh recycles the pooled rows,
 * Listed filters and sorts the buildings, and Show binds a row to each one that remains. Between
 * rebuilds a row polls its own building on update, so the count-down runs without an event. Clicks
 * open the upgrade window or send a hero dispatch; the dispatch writes nothing into the row, which
 * waits for the manager's next change event.
 */
#include "city/overview/OverViewBuilding.h"

#include "city/windows/HeroSelectToDispatchWindow.h"

#include <algorithm>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Format.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

constexpr TextId kHeroLevel{10980};
// Not listed: the city's decorations.
constexpr int32_t kHiddenTypes[] = {1012, 1013};
// Take no hero.
constexpr int32_t kNoHeroTypes[] = {1016, 1017, 1018, 1019};

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(OverViewBuildingItem, Component,
          FIELDS(BuildIcon, HeroHead, HeroHeadBg, HeroAdd, Name, Level, LevelAndMaxLevel, HeroName, HeroLv,
                 InLevelUpState, LevelUpTime, LevelUpButton, SpeedupButton),
          OPTIONAL(IconSize), ACTIONS(OnLeveUpButtonClicked, OnHeadClick, OnClickRemoveButton));

// A size with a zero or negative side falls back to the full square, which also keeps the
// divisions below from dividing by zero. With edge 100, a 200 x 100 picture becomes 100 x 50 and a
// 50 x 200 one becomes 25 x 100.
Vec2 OverViewBuildingItem::FitInSquare(Vec2 size, float edge) {
  if (size.x <= 0 || size.y <= 0) return {edge, edge};
  return size.x >= size.y ? Vec2(edge, edge * size.y / size.x) : Vec2(edge * size.x / size.y, edge);
}

// Both conditions must hold: type 1016 has no slot whatever its bigType, and a bigType of 0 has
// none whatever its type.
bool OverViewBuildingItem::HasHeroSlot(int32_t type, int32_t bigType) {
  return bigType != 0 && std::ranges::find(kNoHeroTypes, type) == std::end(kNoHeroTypes);
}

Ref<OverViewBuildingItem> OverViewBuildingItem::Show(Ptr<CityBuilding> build) {
  _building = std::move(build);
  // Rows are pooled, so Show can run again on this object for another building. Without the
  // clearing, each run would add one more handler.
  _buildUpNeedTime.OnValueChanged.Clear();
  _buildUpNeedTime.OnValueChanged.Add(
      this, [this](int, int seconds) { LevelUpTime->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false)); });
  _isBuildUping.OnValueChanged.Clear();
  _isBuildUping.OnValueChanged.Add(this, [this](bool, bool upgrading) {
    LevelUpButton->node->Parent()->SetActive(!upgrading);
    InLevelUpState->SetActive(upgrading);
    SpeedupButton->SetActive(upgrading);
    if (!upgrading) LevelUpTime->SetText("--");
  });
  UpdateBuildLevelUpState();
  // Both handlers are run by hand so that a reused row is painted whatever the previous building
  // left. The time goes first: for a building that is not upgrading, the state handler then
  // replaces the formatted time with "--".
  _buildUpNeedTime.invokeThisValue();
  _isBuildUping.invokeThisValue();

  const BuildingData& data = *_building->buildingData;
  if (const auto icon = UIUtils::GetBuildingIcon(data)) {
    BuildIcon->SetSprite(icon->first);
    const Rect rect = icon->first->rect;
    BuildIcon->node->SetSizeDelta(FitInSquare({rect.width, rect.height}, IconSize));
  }
  const auto row = _building->StaticData();
  // Without a config row the current level stands in as the maximum, so a level 7 building shows
  // 7/7 and counts as topped out.
  const int32_t maxLevel = row ? row->Maxlevel : data.Level;
  if (row) Name->SetText(ToLanguage(row->NameId));
  Level->SetText(ToText(data.Level));
  LevelAndMaxLevel->SetText(Format("{0}/{1}", data.Level, maxLevel));
  const bool top = data.Level == maxLevel;
  LevelUpButton->SetStatus(top, top);

  // 0 means that no hero is dispatched. The head and the add button exclude each other, while the
  // add button's parent follows the slot rule alone.
  const int32_t hero = data.GeneralId;
  const bool slot = row && HasHeroSlot(row->Id, row->BigType);
  HeroHead->node->Parent()->SetActive(hero != 0);
  HeroAdd->SetActive(hero == 0);
  HeroAdd->node->Parent()->SetActive(slot);
  if (hero != 0) {
    if (const auto heroRow = TableLoaderExtension::ToHeroDefine(hero)) {
      HeroName->SetText(ToLanguage(heroRow->NameId));
      HeroHeadBg->SetSprite(UIUtils::GetItemIconBgByQuatity(heroRow->Grade, UIUtils::ItemIconType::Hero));
    }
    const auto owned = Document()->HeroTrainManager->GetHeroById(hero);
    // A hero that the roster does not hold, or one without dynamic data, is shown at level 0.
    const auto info = owned ? owned->dynamicData() : nullptr;
    HeroLv->SetText(Concat(ToLanguage(kHeroLevel), info ? info->Level : 0));
    HeroHead->SetSprite(UIUtils::GetHeroHeadIcon(hero));
  }
  return this;
}

void OverViewBuildingItem::UpdateBuildLevelUpState() {
  if (!_building) return;
  _buildUpNeedTime.SetValue(_building->UpgradeTime());
  _isBuildUping.SetValue(_building->buildingState == BuildingState::BdstUpgrade);
}

void OverViewBuildingItem::OnUpdate() { UpdateBuildLevelUpState(); }

// The upgrade window, or its speed-up while the building is upgrading.
void OverViewBuildingItem::OnLeveUpButtonClicked() {
  if (_building) UIUtils::OpenBuildingLevelUpWindow(_building);
}

// The hero picker for the building; the hero chosen is sent there.
Task<> OverViewBuildingItem::OnHeadClick() {
  if (!_building) co_return;
  // Held in a local because this row may be bound to another building while the picker is open;
  // the hero still goes to the building that was clicked. A pick of 0 sends nothing.
  const Ptr<BuildingData> record = _building->buildingData;
  const int hero = co_await UIUtils::ShowSelectHeroWindowsForDispatch(record);
  // The row follows the building's record when it comes back; the answer itself is not shown.
  if (hero != 0) co_await Document()->BuildingManager->DispatchHero(hero, record->Id);
}

// Sends hero 0, the same value that Show reads as an empty slot.
Task<> OverViewBuildingItem::OnClickRemoveButton() {
  if (!_building) co_return;
  // The row follows the building's record when it comes back; the answer itself is not shown.
  co_await Document()->BuildingManager->DispatchHero(0, _building->buildingData->Id);
}

COMPONENT(OverViewBuilding, Component, FIELDS(Mod));

List<Ptr<CityBuilding>> OverViewBuilding::Listed(List<Ptr<CityBuilding>> buildings) {
  const auto manager = Document()->BuildingManager;
  std::erase_if(buildings, [&](const Ptr<CityBuilding>& building) {
    const int32_t type = building->buildingData->BuildingType;
    std::string missing;
    return std::ranges::find(kHiddenTypes, type) != std::end(kHiddenTypes) || !manager->IsUnlock(type, missing);
  });
  // Equal levels keep their incoming order: levels 3, 5, 3 give 5, then the first 3, then the
  // second.
  std::ranges::stable_sort(buildings, [](const Ptr<CityBuilding>& a, const Ptr<CityBuilding>& b) {
    return a->buildingData->Level > b->buildingData->Level;
  });
  return buildings;
}

// Refresh ignores the id it is given and rebuilds the full list, so 0 serves for the first fill.
void OverViewBuilding::OnEnable() {
  Document()->BuildingManager->OnBuildingDataChanged.Add(this, &OverViewBuilding::Refresh);
  Refresh(0);
}

// Must mirror OnEnable, or a disabled tab would go on rebuilding its rows.
void OverViewBuilding::OnDisable() {
  if (const auto document = Document(); document && document->BuildingManager)
    document->BuildingManager->OnBuildingDataChanged.Remove(this, &OverViewBuilding::Refresh);
}

void OverViewBuilding::Refresh(int32_t) {
  // Created on the first refresh, with Mod as the template. Recycling comes before the loop so
  // that the old rows are reused and do not stay beside the new ones.
  if (!_pool) _pool = std::make_unique<GoPool<OverViewBuildingItem>>(Mod);
  _pool->RecycleAll();
  const auto& all = Document()->BuildingManager->CityBuildingDic;
  List<Ptr<CityBuilding>> buildings;
  for (const auto& [land, building] : all) buildings.push_back(building);
  for (const auto& building : Listed(std::move(buildings))) _pool->Get(true)->Show(building);
}

}  // namespace game
