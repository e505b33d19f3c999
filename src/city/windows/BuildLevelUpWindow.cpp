/*
 * Fills the window that upgrades one city building and carries out its buttons.
 * OpenBuildLevelupWindow stores the building, then Fill works out time, prices and conditions into
 * fields that the button handlers read later, so a tap acts on the figures of the last fill.
 * FillConditions rebuilds _conditionList, which the list view shows and both upgrade checks test,
 * and missing_, which prices and makes up the resource purchase. While the window is enabled,
 * resource and queue events refill it through Refill. A list row draws one condition and passes a
 * tap on its remedy button to the action stored in that condition.
 */
#include "city/windows/BuildLevelUpWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/queues/FuncQueueManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/BuildingUpLevelSpeedUpMenu.h"
#include "city/ui/CityCameraMoves.h"
#include "city/windows/BuildingBaseDetail.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/value/CommonUtils.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/city/Facilities.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

// The two OPTIONAL labels may be unset, so FillLevelEffects tests them before use; the FIELDS it
// fills are used untested.
COMPONENT(BuildLevelUpWindow, WindowBase,
          FIELDS(ViewRawImage, viewBuildingName, viewBuildingLv, viewPowerAddThisLevel, viewPowerAddNextLevel,
                 viewSpecialEffet, viewSpecialEffetMNext, viewBuildingTimeNeed, vBuildingMaxLevel, listView, LvUpAtOnce,
                 lvUpOnceName, costObj, LevelUpAtOnceGoldText, AddResToEnougth, AddResAtOnceGoldText, lvUpBtnObj,
                 freeBtnObj),
          OPTIONAL(viewPlayerExpAddThisLevel, viewPlayerExpAddNextLevel),
          ACTIONS(OnLvUpClicked, OnUseGoldLvUpClicked, OnAddResToEnoughClicked, OnClose));
COMPONENT(BuildingLevelUpListViewItem, BaseListViewItem,
          FIELDS(viewText, viewIcon, viewEnough, viewNotEnough, remedyButton), ACTIONS(OnNotEnougthButtonClicked));

namespace {

// Compared with Kind in the queue table. A queue of another kind neither counts as free nor gets a
// row.
constexpr int32_t kBuildingQueueKind = 1;
/// The building queue whose VIP level the VIP row asks for.
constexpr int32_t kVipQueueId = 2;
// A tip id for GetTipsById, not a TextId for ToLanguage. Both upgrade buttons show it while a
// condition is still unmet.
constexpr int32_t kConditionsMet = 20019;

constexpr TextId kNotEnoughGold{10393};
constexpr TextId kUpgradeAtOnce{10888};
constexpr TextId kFinishFree{10889};
constexpr TextId kHighestLevel{10890};
constexpr TextId kBuildingQueue{10891};
constexpr TextId kNoLevelRow{10894};
constexpr TextId kNoLevelRowEnd{10896};
constexpr TextId kAskGoldUpgrade{10897};
constexpr TextId kAskBuyResources{10898};
constexpr TextId kNothingToUpgrade{10900};
constexpr TextId kAskMainBuilding{13109};
constexpr TextId kVipNeeded{14758};
constexpr TextId kVipReached{14759};

constexpr std::string_view kBuildingIcon = "TB0048_IconJianzhu01";
constexpr std::string_view kVipIcon = "TB0057_Iconchui_highlighted";

// Wood, food, stone and iron, in the order of the rows.
constexpr ItemResType kResources[] = {ItemResType::Wood, ItemResType::Food, ItemResType::Stone, ItemResType::Iron};

BuildingManager& Buildings() { return *GameDocument::Instance()->BuildingManager; }

// Without a document or a BuffManager the result is an empty BuffData, so the callers calculate
// with it directly and need no check of their own.
BuffData Buff(int32_t type) {
  const auto document = GameDocument::Instance();
  return document && document->BuffManager ? document->BuffManager->GetBuffPairByType(type) : BuffData{};
}

// A resource without an entry in the dictionary counts as 0 held, so its condition shows as short
// instead of failing on a null entry.
int64_t Held(ItemResType type) {
  const auto entry = GameDocument::Instance()->PlayerManager->ResourceDataDic.Get(type);
  return entry ? entry->Num() : 0;
}

// A resource added to kResources needs a case here as well; otherwise its cost reads as 0, as if
// the upgrade did not use it.
int32_t ResourceColumn(const BuildingTimeDefine& row, ItemResType type) {
  switch (type) {
    case ItemResType::Wood: return row.Wood;
    case ItemResType::Food: return row.Food;
    case ItemResType::Stone: return row.Stone;
    case ItemResType::Iron: return row.Iron;
    default: return 0;
  }
}

// Asks for membership before loading, so a name outside the atlas gives a null sprite and the row
// is still built.
Ref<Sprite> UiSprite(std::string_view name) {
  return AC_UI::IsIn_AC_UI(name) ? AC_UI::GetAssetFromUI<Sprite>(name) : Ref<Sprite>{};
}

int32_t VipLevel() { return GameDocument::Instance()->PlayerManager->VipLevel(); }

// Searches by the Level column, so the rows need not be sorted or start at a given level. Null
// means that the table has no such level; for Level + 1, FillLevelEffects takes it as the end of
// the table.
Maybe<const BuildingTimeDefine> LevelRow(const List<Maybe<const BuildingTimeDefine>>& rows, int32_t level) {
  for (const auto& row : rows) {
    if (row->Level == level) return row;
  }
  return nullptr;
}

// The result is a reference, so a type without rows gets a static empty list that outlives the
// call. LevelRow then finds nothing in it and returns null.
const List<Maybe<const BuildingTimeDefine>>& LevelRows(int32_t type) {
  static const List<Maybe<const BuildingTimeDefine>> none;
  const auto& map = BuildingBaseDetail::GetBuildingTimeListMap();
  const auto found = map.find(type);
  return found != map.end() ? found->second : none;
}

}  // namespace

// ---- Filling

void BuildLevelUpWindow::OpenBuildLevelupWindow(Ptr<CityBuilding> building) {
  // The building must not be null, as it is dereferenced at once. Calling this on an open window
  // switches it to another building, which is how GoToBuilding works.
  cityBuilding = std::move(building);
  thisBuildingID = cityBuilding->buildingData->Id;
  Fill();
}

// Runs on opening and again on each refill, so the steps below have to overwrite what an earlier
// fill left. The BuildingBaseDetail constructor throws when it finds no building for the id.
void BuildLevelUpWindow::Fill() {
  buildingBaseDetail = New<BuildingBaseDetail>(thisBuildingID, viewBuildingName, viewBuildingLv);
  // Set before showView, which leaves the picture out while rawImg is null.
  buildingBaseDetail->rawImg = ViewRawImage;
  buildingBaseDetail->showView();
  mainBuiding = nullptr;
  for (const auto& [land, building] : Buildings().CityBuildingDic) {
    if (building->buildingData->BuildingType == mainCityId) {
      mainBuiding = building;
      break;
    }
  }
  // Has to come before FillConditions, which prints the _levelUpAtOnceGoldNeed that is calculated
  // here.
  FillLevelEffects();
  FillConditions();
}

// Time comes from the row of the current level, while power and effect are shown from both the
// current and the next row.
void BuildLevelUpWindow::FillLevelEffects() {
  const BuildingData& data = *cityBuilding->buildingData;
  const auto& rows = LevelRows(data.BuildingType);
  const auto current = LevelRow(rows, data.Level);
  const auto next = LevelRow(rows, data.Level + 1);
  // Blanked first, because the early return for a missing next row would otherwise leave the
  // figures of the building shown before.
  if (viewPlayerExpAddThisLevel) viewPlayerExpAddThisLevel->SetText("");
  if (viewPlayerExpAddNextLevel) viewPlayerExpAddNextLevel->SetText("");
  viewPowerAddThisLevel->SetText("");
  viewPowerAddNextLevel->SetText("");

  const BuffData speed = Buff(AdditiveTypeDefine::TimeBuild);
  const float base = current ? static_cast<float>(current->Time) : 0.f;
  const float p = speed.ValuePer;  // already a fraction
  // The percentage divides the time, then the flat bonus is taken off, and the result is rounded
  // up. A base of 100 with ValuePer 0.25 and Value 10 gives 100 / 1.25 - 10 = 70.
  const auto upgradeTime = static_cast<int32_t>(std::ceil(base / (1.f + p) - static_cast<float>(speed.Value)));
  const int32_t free = Buff(AdditiveTypeDefine::BuildFreeTime).Value;
  // Free time decides between full price and none; it is not deducted. With an upgrade time of 70,
  // a free time of 60 prices the full 70, and a free time of 70 gives a price of 0.
  _levelUpAtOnceGoldNeed =
      free < upgradeTime ? UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(upgradeTime), kGold) : 0;
  if (!next) {
    FinishWindow();
    return;
  }
  viewPowerAddThisLevel->SetText(current ? std::to_string(current->TotalPower) : std::string("0"));
  viewPowerAddNextLevel->SetText(std::to_string(next->TotalPower));
  viewSpecialEffet->SetText(current && current->EffectId != 0 ? ToLanguage(current->EffectId) : std::string());
  viewSpecialEffetMNext->SetText(next->EffectId != 0 ? ToLanguage(next->EffectId) : std::string());
  viewBuildingTimeNeed->SetText(UIUtils::ToTimespanFormatStrInShort(upgradeTime, false));
  const bool paid = free < upgradeTime;
  lvUpOnceName->SetText(ToLanguage(paid ? kUpgradeAtOnce : kFinishFree));
  costObj->SetActive(paid);
}

// Both lists are emptied first because the Add methods append to them; without that, a refill
// would double the rows and the price of the missing resources.
void BuildLevelUpWindow::FillConditions() {
  _conditionList.clear();
  missing_.clear();
  const BuildingData& data = *cityBuilding->buildingData;
  const auto config = cityBuilding->StaticData();
  // Tests the level to be reached: with a Maxlevel of 25, a building at 24 goes on, since 25 > 25
  // is false, and one at 25 stops here with an empty list.
  if (config && data.Level + 1 > config->Maxlevel) {
    _isMaxLevel = true;
    listView->UpdateList(_conditionList);
    vBuildingMaxLevel->SetActive(true);
    UIUtils::SimpleTips(ToLanguage(kHighestLevel));
    FinishWindow();
    return;
  }
  _isMaxLevel = false;
  vBuildingMaxLevel->SetActive(false);

  bool anyQueueFree = false;
  AddQueueRows(anyQueueFree);
  if (const auto next = LevelRow(LevelRows(data.BuildingType), data.Level + 1)) AddBuildingRows(next->NeedBuild);
  AddResourceRows();
  // Depends on the flag set by AddQueueRows, so it must follow it. With an idle queue the upgrade
  // has a place to start, and no VIP level is asked for.
  if (!anyQueueFree) AddVipRow();
  listView->UpdateList(_conditionList);

  // Only resources decide which of the two buttons shows, so exactly one of them is active. A busy
  // queue or a missing building does not hide the instant upgrade; its handler checks the
  // conditions on the tap.
  const bool resourcesMet = missing_.empty();
  LvUpAtOnce->SetActive(resourcesMet);
  AddResToEnougth->SetActive(!resourcesMet);

  float worth = 0;
  // Converts the shortage to gold by relative worth and rounds up once, after the sum. If 205
  // units worth 0.5 are missing and gold is worth 10, then 102.5 / 10 = 10.25 becomes 11.
  for (const auto& [type, number] : missing_) {
    worth += UIUtils::GetValueByID(static_cast<int>(type)) * static_cast<float>(number);
  }
  _addResAtOnceGoldNeed = static_cast<int32_t>(std::ceil(worth / UIUtils::GetValueByID(kGold)));
  Log::Info("addResNeedGold:" + std::to_string(_addResAtOnceGoldNeed));

  const int64_t gold = Held(ItemResType::Gold);
  // Holding exactly the price counts as enough and shows green, in line with the handlers, which
  // refuse only when the gold held is below it.
  const auto showGold = [gold](const Ref<Text>& text, int32_t amount) {
    text->SetText(UIUtils::ResourceFormatByInt(amount));
    text->SetColor(gold >= amount ? ColorUtils::GREEN : ColorUtils::RED);
  };
  showGold(AddResAtOnceGoldText, _addResAtOnceGoldNeed);
  showGold(LevelUpAtOnceGoldText, _levelUpAtOnceGoldNeed);
}

// Rows are gathered in a local list because one idle queue, perhaps found last, makes them all
// needless. With one busy and one idle queue, no row is added.
void BuildLevelUpWindow::AddQueueRows(bool& anyQueueFree) {
  List<Ptr<BuildingLevelupConsitionEntity>> rows;
  for (const auto& queue : GameDocument::Instance()->FuncQueueManager->functionQueueList) {
    const auto config = queue->configData();
    if (!config || config->Kind != kBuildingQueueKind) continue;
    const bool usable = queue->staticData->State == 0;
    // A usable queue is free either when it has no data or when its data says idle.
    if (usable && (!queue->data || queue->data->State == QueueState::QsIdel)) {
      anyQueueFree = true;
      continue;
    }
    if (!queue->data) continue;  // a locked queue without a job
    auto row = New<BuildingLevelupConsitionEntity>(BuildConditionType::BuildingQueen, ToLanguage(kBuildingQueue),
                                                   UiSprite(config->Icon));
    row->BuildingLandId = queue->data->TypeId;
    row->QueueCityBuilding = Buildings().GetBuildingDataByLandId(row->BuildingLandId);
    // Copied into the action, which runs on a later tap, when the loop's variables are gone.
    const int32_t land = row->BuildingLandId;
    row->OnNotEnoughButtonClicted = {this, [this, land] { GoToLand(land); }};
    rows.push_back(std::move(row));
  }
  if (!anyQueueFree) _conditionList.insert(_conditionList.end(), rows.begin(), rows.end());
}

// Each pair names a building type and the level it must have. Blank or unreadable text adds no
// condition.
void BuildLevelUpWindow::AddBuildingRows(const std::string& needBuild) {
  if (CommonUtils::IsNullOrAllSpace(needBuild)) return;
  const auto pairs = ParseExcelStringTool::GetIntVec2(needBuild, ',', ':');
  if (!pairs) return;
  for (const auto& [type, level] : *pairs) {
    // The highest building of the type decides. If level 5 is required, buildings at 3 and 6 meet
    // it; with 3 and 4 the row is unmet and its remedy leads to the one at 4.
    Ptr<CityBuilding> best;
    for (const auto& [land, building] : Buildings().CityBuildingDic) {
      if (building->buildingData->BuildingType != type) continue;
      if (!best || building->buildingData->Level > best->buildingData->Level) best = building;
    }
    const auto config = ToBuildingConfigDefine(type);
    const std::string name = config ? ToLanguage(config->NameId) : std::to_string(type);
    // The MainBuilding kind is used here for a required building of any type, not just for
    // mainCityId.
    auto row = New<BuildingLevelupConsitionEntity>(BuildConditionType::MainBuilding, Format("{0} Lv.{1}", name, level),
                                                   UiSprite(kBuildingIcon));
    if (!best) Log::Error(Format("建筑id:{0} 找不到", type));
    // A type the city lacks gives an unmet row without an action, so SetData hides its remedy
    // button: there is no building to go to.
    row->IsEnough = best && best->buildingData->Level >= level;
    if (!row->IsEnough && best) row->OnNotEnoughButtonClicted = {this, [this, best] { GoToBuilding(best); }};
    _conditionList.push_back(std::move(row));
  }
}

// Adds a row for each resource the upgrade uses and notes shortages in missing_, from which
// FillConditions picks the button and sets the purchase price.
void BuildLevelUpWindow::AddResourceRows() {
  const BuildingData& data = *cityBuilding->buildingData;
  const auto current = LevelRow(LevelRows(data.BuildingType), data.Level);
  const BuffData saving = Buff(AdditiveTypeDefine::UseBuild);
  for (const ItemResType type : kResources) {
    int32_t base = 0;
    if (current) {
      base = ResourceColumn(*current, type);
    } else {
      Log::Error(FormatText(kNoLevelRow, data.BuildingType, data.Level) + ToLanguage(kNoLevelRowEnd));
    }
    // Only the percentage part is rounded up; the flat saving comes off afterwards. A base of 1000
    // with ValuePer 0.25 and Value 50 needs 750 - 50 = 700.
    const auto need =
        static_cast<int64_t>(std::ceil(base * (1.0 - static_cast<double>(saving.ValuePer)))) - saving.Value;
    // A cost of nothing, or one the savings cancel entirely, gets no row.
    if (need <= 0) continue;
    const int64_t have = Held(type);
    const auto item = ToItemDefine(static_cast<int>(type));
    const std::string haveText = UIUtils::ResourceFormat(static_cast<double>(have));
    const std::string needText = UIUtils::ResourceFormat(static_cast<double>(need));
    auto row = New<BuildingLevelupConsitionEntity>(BuildConditionType::Res, haveText + "/" + needText,
                                                   UiSprite(item ? item->IconName : std::string()));
    row->ResType = type;
    row->ResHave = have;
    row->ResNeed = need;
    row->IsEnough = have >= need;
    // With 500 held and 700 needed, the held part of the text turns red and 200 goes into
    // missing_. The supply window is given the full 700, not the 200.
    if (!row->IsEnough) {
      row->ConditionAlert = "<color=red>" + haveText + "</color>/" + needText;
      missing_.push_back({type, need - have});
      row->OnNotEnoughButtonClicted = {
          this, [need, type] { UIUtils::OpenResourceSupplyWindow(static_cast<double>(need), type, {}); }};
    }
    _conditionList.push_back(std::move(row));
  }
}

void BuildLevelUpWindow::AddVipRow() {
  // Queue ids are unique, so the row of that id is the only candidate.
  const auto queue = ToQueueConfigDefine(kVipQueueId);
  // If the queue row is absent or of another kind, the level asked for is 0.
  const int32_t needed = queue && queue->Kind == kBuildingQueueKind ? queue->Vip : 0;
  const bool met = VipLevel() >= needed;
  // Added whether met or not, since the text itself says which; SetData therefore leaves out the
  // met mark for this kind.
  auto row = New<BuildingLevelupConsitionEntity>(
      BuildConditionType::Vip, FormatText(met ? kVipReached : kVipNeeded, needed), UiSprite(kVipIcon));
  row->IsEnough = met;
  if (!met) {
    row->OnNotEnoughButtonClicted = {
        this, [] {
          if (const auto vip = UIManager::Instance().OpenWindowReturnWin<PlayerVipWindow>(kFullScreen)) vip->Show();
        }};
  }
  _conditionList.push_back(std::move(row));
}

// Entry point for events, which may arrive before a building is set or after the window has ended.
// Errors thrown by Fill are logged here, so they do not travel into the code that raised the
// event.
void BuildLevelUpWindow::Refill() {
  if (!cityBuilding || winStatus == WindowStatus::End) return;
  try {
    Fill();
  } catch (const std::exception& error) {
    Log::Error(std::string("BuildLevelUpWindow: ") + error.what());
  }
}

// ---- Look-ups

bool BuildLevelUpWindow::IsBuildUpWindow(int32_t buildId) const {
  return cityBuilding && BuildingManager::TypeMatches(cityBuilding->buildingData->BuildingType, buildId);
}

// Queue rows keep IsEnough at false, so their presence alone blocks the normal upgrade. An empty
// list passes.
bool BuildLevelUpWindow::AllConditionOk() const {
  return std::ranges::all_of(_conditionList, [](const auto& row) { return row->IsEnough; });
}

// Queue rows are passed over here, while resource and building rows still have to be met.
bool BuildLevelUpWindow::GoldConditionOk() const {
  return std::ranges::all_of(_conditionList, [](const auto& row) {
    return row->IsEnough || row->ConditionType == BuildConditionType::BuildingQueen;
  });
}

// ---- Actions

Task<bool> BuildLevelUpWindow::AskMainBuilding(Ptr<CityBuilding> building) {
  const BuildingData& data = *building->buildingData;
  // Asks only for the main building going from 7 to 8, since 7 + 1 equals askFoodLevel. In other
  // cases the answer is true at once, so callers can await this without a condition.
  if (data.BuildingType != mainCityId || data.Level + 1 != askFoodLevel) co_return true;
  co_return co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskMainBuilding));
}

Task<> BuildLevelUpWindow::OnLvUpClicked() {
  if (!cityBuilding) co_return;
  if (!AllConditionOk()) {
    UIUtils::SimpleTips(UIUtils::GetTipsById(kConditionsMet));
    co_return;
  }
  // The window can switch to another building while a question is open. The local copy keeps the
  // question and the request on the building that was tapped.
  const Ptr<CityBuilding> building = cityBuilding;
  if (!co_await AskMainBuilding(building)) co_return;
  if (!co_await Buildings().Request_UpdagerBuilding(building->buildingData->Id)) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_kaishi);
  // The window may be destroyed while the request is under way, so this is checked before it is
  // touched again.
  if (!IsDestroyed()) FinishWindow();
}

Task<> BuildLevelUpWindow::OnUseGoldLvUpClicked() {
  if (!cityBuilding) co_return;
  if (!GoldConditionOk()) {
    UIUtils::SimpleTips(UIUtils::GetTipsById(kConditionsMet));
    co_return;
  }
  if (Held(ItemResType::Gold) < _levelUpAtOnceGoldNeed) {
    UIUtils::SimpleTips(ToLanguage(kNotEnoughGold));
    co_return;
  }
  // A price of 0 means that the upgrade time lies within the free time, so there is no payment to
  // confirm and the request follows directly.
  if (_levelUpAtOnceGoldNeed >= 1) {
    const Ptr<CityBuilding> building = cityBuilding;
    if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskGoldUpgrade, _levelUpAtOnceGoldNeed))) co_return;
    if (!co_await AskMainBuilding(building)) co_return;
  }
  co_await UpgradeWithGold();
}

Task<> BuildLevelUpWindow::UpgradeWithGold() {
  const Ptr<CityBuilding> building = cityBuilding;
  if (!co_await Buildings().Request_UseGoldUpdagerBuilding(building->buildingData->Id)) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_chenggong);
  // Opens the same building again to show the level after the one just bought, unless the window
  // was destroyed or ended during the request.
  if (!IsDestroyed() && winStatus != WindowStatus::End) OpenBuildLevelupWindow(building);
}

Task<> BuildLevelUpWindow::OnAddResToEnoughClicked() {
  // Built before the question is awaited. A refill in the meantime may rebuild missing_, but the
  // request keeps the amounts for which the price was quoted.
  CS_BuyManyRes request;
  for (const auto& [type, number] : missing_) {
    request.Res.push_back(
        New<BuyRes>(BuyRes{.ResId = static_cast<int32_t>(type), .ResNum = static_cast<int32_t>(number)}));
  }
  Log::Info("补足资源");
  if (Held(ItemResType::Gold) < _addResAtOnceGoldNeed) {
    UIUtils::SimpleTips(ToLanguage(kNotEnoughGold));
    co_return;
  }
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskBuyResources, _addResAtOnceGoldNeed))) co_return;
  // The resources that come back fill the window again.
  ServerConnector::SendToGameSvr(request);
}

void BuildLevelUpWindow::OnClose() { FinishWindow(); }

// Shows the target in this same window, unless it is being upgraded already; then the speed-up
// menu opens on its scene object, if there is one.
void BuildLevelUpWindow::GoToBuilding(Ptr<CityBuilding> building) {
  if (!building) return;
  if (building->buildingState != BuildingState::BdstUpgrade) {
    OpenBuildLevelupWindow(building);
    return;
  }
  const auto scene = CitySceneManager::Instance();
  if (const auto object = scene ? scene->GetCityBuildBase(building->buildingData->Id) : Ref<CityBuildBase>{}) {
    BuildingUpLevelSpeedUpMenu::OpenFor(object);
  }
}

void BuildLevelUpWindow::GoToLand(int32_t landId) {
  for (const auto& [land, building] : Buildings().CityBuildingDic) {
    // Compares the building's own Id, not the key of the dictionary. Without a match nothing
    // happens.
    if (building->buildingData->Id == landId) {
      GoToBuilding(building);
      return;
    }
  }
}

void BuildLevelUpWindow::DynamicCall(const List<std::string>& params) {
  WindowBase::DynamicCall(params);
  // Without a parameter the window picks the building itself through the manager; if there is none
  // to upgrade, it logs that and closes.
  if (params.empty()) {
    const auto lowest = Buildings().GetMinOrMaxLevelLandData(true, true);
    if (!lowest) {
      Log::Error(ToLanguage(kNothingToUpgrade));
      FinishWindow();
      return;
    }
    OpenBuildLevelupWindow(lowest);
    return;
  }
  // Text that is not a number falls back to the main building.
  const int32_t id = TryParseInt(Trim(params[0])).value_or(mainCityId);
  constexpr int32_t kSoldierCamps = 1002;
  const auto building =
      id == kSoldierCamps ? Buildings().GetSoldCampBuild(false) : Buildings().GetBuildingDataById(id, false);
  // A type the city lacks leaves nothing to show.
  if (!building) {
    FinishWindow();
    return;
  }
  UIUtils::MoveCameraToBuild(id);
  // A building already being upgraded has no next upgrade to offer, so its speed-up menu takes the
  // place of this window.
  if (building->buildingState == BuildingState::BdstUpgrade) {
    const auto scene = CitySceneManager::Instance();
    if (const auto object = scene ? scene->GetCityBuildBase(building->buildingData->Id) : Ref<CityBuildBase>{}) {
      FinishWindow();
      BuildingUpLevelSpeedUpMenu::OpenFor(object);
    }
    return;
  }
  OpenBuildLevelupWindow(building);
}

void BuildLevelUpWindow::DoEnable() {
  WindowBase::DoEnable();
  const auto document = GameDocument::Instance();
  // Both handlers are registered under this, the key by which DoDisable removes them. Each
  // registration needs its removal there, or a disabled window would go on refilling.
  document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { Refill(); });
  document->FuncQueueManager->functionQueueEvent.Add(this, [this](auto&) { Refill(); });
  // Values may have changed while the window was disabled and no events reached it. On a first
  // enabling without a building there is nothing to fill yet.
  if (cityBuilding) Refill();
}

void BuildLevelUpWindow::DoDisable() {
  if (const auto document = GameDocument::Instance()) {
    document->PlayerManager->resourceEvent.RemoveAll(this);
    document->FuncQueueManager->functionQueueEvent.RemoveAll(this);
  }
  BuildingBaseDetail::CloseCam();
  WindowBase::DoDisable();
}

// ---- The rows

void BuildingLevelUpListViewItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  entity = *DataAs<Ptr<BuildingLevelupConsitionEntity>>(data);
  // Rows can be given new data, so the last time shown is forgotten; otherwise a new queue with
  // the same time left would keep the plain text set below.
  _oldTime = 0;
  viewText->SetText(entity->ConditionAlert);
  viewIcon->SetSprite(entity->Icon);
  viewEnough->SetActive(entity->IsEnough && entity->ConditionType != BuildConditionType::Vip);
  viewNotEnough->SetActive(!entity->IsEnough);
  // Needs an action as well as an unmet condition, so a button that could do nothing is not shown.
  remedyButton->SetActive(!entity->IsEnough && static_cast<bool>(entity->OnNotEnoughButtonClicted));
}

void BuildingLevelUpListViewItem::OnNotEnougthButtonClicked() {
  if (entity && entity->OnNotEnoughButtonClicted) entity->OnNotEnoughButtonClicted();
}

void BuildingLevelUpListViewItem::OnUpdate() {
  if (!entity || entity->ConditionType != BuildConditionType::BuildingQueen || !entity->QueueCityBuilding) return;
  const int32_t left = entity->QueueCityBuilding->UpgradeTime();
  // Rebuilds the text only when the time left changes. Since _oldTime starts at 0, a building with
  // 0 left keeps the text from SetData.
  if (left == _oldTime) return;
  _oldTime = left;
  const auto config = entity->QueueCityBuilding->StaticData();
  viewText->SetText((config ? ToLanguage(config->NameId) : std::string()) + " " +
                    UIUtils::ToTimespanFormatStrInShort(left, false));
}

}  // namespace game
