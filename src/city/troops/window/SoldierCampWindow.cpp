/*
 * Runs the training window for a camp of the player's own city or of a second city. Set stores
 * which camp is meant and builds the strip of kinds for its troop type, then selects an entry.
 * Every selection, by click, by centring or by the window itself, goes through the entry's
 * Selected to SelectSoldier, which shows the kind and passes it to the order panel. While enabled,
 * the window listens to the soldier manager and updates the count, or for a second city the camp's
 * state.
 */
#include "city/troops/window/SoldierCampWindow.h"

#include "assets/AC_UI.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierAttrPanel.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/time/TimeSpan.h"
#include "common/value/CommonUtils.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Training.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/lists/ScrollHelpers.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(SoldierUIItem, Component, FIELDS(soldierName, icon, selectedState, lock_go, iconBg), ACTIONS(Selected));
COMPONENT(SoldierCostInfoPanel, Component, FIELDS(foods, woods, stones, irons, time, costHour), ACTIONS(Hide));
COMPONENT(SoldierInfo, Component, FIELDS(des), ACTIONS(Hide));
COMPONENT(SoldierCampWindow, WindowBase,
          FIELDS(soldierItem, soldierItemPoolParent, mScrollRect, renderTextureTool, soldierName, soldierDesc,
                 kezhiTxt1, numTxt, soldierOperationPanel, soldierCostInfoPanel, soldierInfo, soldierAttrPanel,
                 MainPropers, OtherPropers),
          OPTIONAL(kezhiTxt2), ACTIONS(ChooseItem, OpenCostInPanel, OpenSoldierInfo, OpenAttrPanel, OnClose));

namespace {

constexpr TextId kNeedsCampLevel{10435};
constexpr TextId kUpkeepPerHour{10738};
constexpr TextId kNoCamp{10740};
constexpr std::string_view kModelStage = "SoldierModelStage";
// Attack, magic attack, defence, magic resistance and hit points, in bar order.
constexpr propKey kMainProps[] = {propKey::Attack, propKey::MagicAttack, propKey::Defense, propKey::MagicResistance,
                                  propKey::Hp};

std::string Number(float value) { return ToText(value); }

// A level below 0 lets the soldier decide by itself; from 0 up the kind is tested against the
// given camp level.
bool Trainable(Soldier& soldier, int campLv) {
  return campLv < 0 ? soldier.CanTraining() : Soldier::CanTraningCampLv(campLv, soldier.soldierId);
}

// The index counts from 0. A missing node or too few children give no text, so callers test the
// result before writing.
Ref<Text> ChildText(const Ref<Node>& node, int index) {
  if (!node || node->ChildCount() <= index) return {};
  return node->Child(index)->Get<Text>();
}

// One maximum per main attribute, in the order of kMainProps. The list is empty when the setting
// cannot be read as numbers, and the bars then stay empty.
List<int> BarMaxima() {
  List<int> maxima;
  if (const auto list = ParseExcelStringTool::ToIntList(TableLoader::GlobalConfig().SoldierPropMaxList, ',')) {
    maxima = *list;
  }
  return maxima;
}

}  // namespace

// ---- Strip entries

void SoldierUIItem::Set(Ptr<Soldier> soldier, Callback<void(Ref<SoldierUIItem>)> onSelect, int campLv) {
  // Tested before the next line moves the soldier away, after which the parameter is empty.
  const bool trainable = Trainable(*soldier, campLv);
  currSoldier = std::move(soldier);
  // Entries come from a pool and may still carry the selection mark of an earlier use.
  ResetState();
  const auto row = currSoldier->staticData();
  if (row) {
    icon->SetSprite(currSoldier->HeadIcon());
    // A kind that cannot be trained yet shows the camp level it needs in place of its name.
    soldierName->SetText(trainable ? ToLanguage(row->NameId) : FormatText(kNeedsCampLevel, row->Unlock));
    iconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Quality, UIUtils::ItemIconType::Sold));
  }
  lock_go->SetActive(!trainable);
  callback = std::move(onSelect);
}

void SoldierUIItem::Selected() {
  // The callback comes first because SelectSoldier clears the marks of all entries, this one
  // included; marking before it would lose the mark. When the kind is already selected, the
  // callback returns early and the mark is simply set again.
  if (callback) callback(this);
  SelectState();
}

void SoldierUIItem::SelectState() { selectedState->SetActive(true); }
void SoldierUIItem::ResetState() { selectedState->SetActive(false); }

// ---- Small panels

void SoldierCostInfoPanel::Show(const Ptr<Soldier>& soldier) {
  node->SetActive(true);
  // A resource the kind does not cost shows as 0.
  foods->SetText(Number(soldier->trainCost.Get(ItemResType::Food, 0)));
  woods->SetText(Number(soldier->trainCost.Get(ItemResType::Wood, 0)));
  stones->SetText(Number(soldier->trainCost.Get(ItemResType::Stone, 0)));
  irons->SetText(Number(soldier->trainCost.Get(ItemResType::Iron, 0)));
  const auto row = soldier->staticData();
  time->SetText(row ? TimeSpan::FromSeconds(row->MakeTime).ToString() : std::string());
  // The upkeep an hour of one soldier; the idle count is on the window already.
  costHour->SetText(row ? Number(row->Wages) : std::string());
}

void SoldierCostInfoPanel::Hide() { node->SetActive(false); }

void SoldierInfo::Show(const Ptr<Soldier>& soldier) {
  node->SetActive(true);
  const auto row = soldier->staticData();
  des->SetText(row ? ToLanguage(row->SolLzId) : std::string());
}

void SoldierInfo::Hide() { node->SetActive(false); }

// ---- The window

void SoldierCampWindow::OnAwake() {
  WindowBase::OnAwake();
  soldierItemPool = GameObjectPool::CreateSetActivePool("soldierItemPool", node);
  // The order panel reaches back to the window through this pointer, so it is set before any kind
  // is selected.
  soldierOperationPanel->win = this;
  centerOnChild = mScrollRect->node->Get<UGUICenterOnChild>();
  // The snapping is optional; where it exists, the entry it centres becomes the selected one.
  if (centerOnChild) centerOnChild->OnCentered.Add(this, &SoldierCampWindow::ChooseItem);
  // The figure's stage stands in the world, where the window's camera can see it.
  stage_ = OpenModelStage(kModelStage, renderTextureTool);
}

void SoldierCampWindow::OnDestroy() {
  // The stage stands in the world and not inside the window, so it is destroyed explicitly.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void SoldierCampWindow::DoEnable() {
  WindowBase::DoEnable();
  auto& troops = *GameDocument::Instance()->SoldierManager;
  troops.idleEvent.Add(this, &SoldierCampWindow::OnSoldierChange);
  troops.OnSC_CitySimulateAction.Add(this, &SoldierCampWindow::OnCampDataChange);
  // Catches up with whatever changed while the window was disabled and not listening. Before the
  // first selection it does nothing.
  Refresh();
}

void SoldierCampWindow::DoDisable() {
  // The document or its manager may already be gone when the window is disabled, and then there is
  // nothing to unsubscribe from.
  if (const auto document = GameDocument::Instance(); document && document->SoldierManager) {
    document->SoldierManager->idleEvent.Remove(this, &SoldierCampWindow::OnSoldierChange);
    document->SoldierManager->OnSC_CitySimulateAction.Remove(this, &SoldierCampWindow::OnCampDataChange);
  }
  WindowBase::DoDisable();
}

void SoldierCampWindow::Set(int landId, int armType, bool isMainCityCamp, int campLv, Ptr<CitySimulateCamp> campData,
                            int cityId) {
  _landId = landId;
  currType = armType;
  _isMainCityCamp = isMainCityCamp;
  _campLv = campLv;
  _campData = std::move(campData);
  _cityId = cityId;
  if (_isMainCityCamp) {
    _soldierCamp = GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(landId);
    // Without a camp on the land the strip and the order panel are left as they were.
    if (!_soldierCamp) return;
  }
  // The order panel must know the land before the strip is built, because building it selects an
  // entry and hands that kind to the panel.
  soldierOperationPanel->Set(landId);
  SetSoldierTypePanel(armType);
}

// The city's own camp supplies its list of kinds. For a second city the kinds come from the
// soldier table, as new records with a count of 0.
void SoldierCampWindow::SetSoldierTypePanel(int armType) {
  currType = armType;
  List<Ptr<Soldier>> kinds;
  if (_isMainCityCamp) {
    // The list is copied, so the filter below does not remove kinds from the camp's own.
    if (const auto list = _soldierCamp ? _soldierCamp->GetSoldierList(armType) : nullptr) kinds = *list;
  } else {
    for (const auto row : TableLoader::Config().Soldier()) {
      if (row->Type == armType) kinds.push_back(New<Soldier>(row->Id, 0));
    }
  }
  // Kinds without a table row or with a blank battle model are not offered.
  std::erase_if(kinds, [](const Ptr<Soldier>& kind) {
    const auto row = kind->staticData();
    return !row || CommonUtils::IsNullOrAllSpace(row->BattleModel);
  });
  const Ref<SoldierCampWindow> self = this;
  listGo = soldierItemPool->ConstrainAndGetList<SoldierUIItem>(
      soldierItem, soldierItemPoolParent, kinds.Count(), [&](Ref<SoldierUIItem> entry, int i) {
        entry->node->SetActive(true);
        entry->Set(kinds[i], Callback<void(Ref<SoldierUIItem>)>(self, &SoldierCampWindow::SelectSoldier), _campLv);
      });
  if (listGo.empty()) return;
  // Selects the highest trainable kind, which relies on trainable kinds standing first in the
  // list. With three of five trainable, index 2 is selected; with none, the lower bound of 0
  // selects the first entry.
  int trainable = 0;
  for (const auto& entry : listGo) {
    if (Trainable(*entry->currSoldier, _isMainCityCamp ? -1 : _campLv)) ++trainable;
  }
  listGo[std::max(trainable - 1, 0)]->Selected();
}

void SoldierCampWindow::SelectSoldier(Ref<SoldierUIItem> soldierItem) {
  // Selecting the kind already shown changes nothing, so its figure is not loaded again. Refresh
  // calls Show directly for this reason, as its kind is the current one.
  if (currSoldier && currSoldier->soldierId == soldierItem->currSoldier->soldierId) return;
  for (const auto& entry : listGo) entry->ResetState();
  Show(soldierItem->currSoldier);
  // Show has just made this kind the current one.
  soldierOperationPanel->SelectSolider(currSoldier);
}

void SoldierCampWindow::Show(Ptr<Soldier> soldier) {
  currSoldier = std::move(soldier);
  // Done before the row is tested, so the count is right even for a kind without a table row.
  RefreshSolderNum();
  const auto row = currSoldier->staticData();
  if (!row) return;
  kezhiTxt1->SetText(ToLanguage(row->SolLzId));
  // The template may show the counters once only.
  if (kezhiTxt2) kezhiTxt2->SetText(ToLanguage(row->SolLzId));
  soldierName->SetText(ToLanguage(row->NameId));
  soldierDesc->SetText(row->SolStr);
  // Loaded in the background; nothing waits for the figure.
  if (renderTextureTool) renderTextureTool->SetModelAsync(row->Model, 1, true, false);

  const List<int> maxima = BarMaxima();
  // Stops at the shorter of the two, so a template with fewer entries than attributes is accepted.
  for (int i = 0; i < std::min<int>(MainPropers.Count(), std::size(kMainProps)); ++i) {
    const propKey prop = kMainProps[i];
    const Ref<Node> entry = MainPropers[i];
    const auto property = ToPropertyDefine(prop);
    if (const auto name = ChildText(entry, 0)) name->SetText(property ? ToLanguage(property->NameId) : std::string());
    const float value = GetPropOfSoldier(currSoldier, static_cast<int>(prop));
    if (const auto text = ChildText(entry, 2)) text->SetText(Number(value));
    // A maximum of 0 or none shows an empty bar.
    const int maximum = i < maxima.Count() ? maxima[i] : 0;
    if (entry->ChildCount() > 1) {
      if (const auto bar = entry->Child(1)->Get<ProgressBar>()) {
        // The bar takes a fraction: a value of 150 against a maximum of 600 gives 0.25. The test
        // for 0 avoids a division by zero.
        bar->SetPercent(maximum == 0 ? 0.0f : value / static_cast<float>(maximum));
      }
    }
  }
  // The order must match the entries of OtherPropers, which are filled by index.
  const std::string others[] = {
      Number(GetPropOfSoldier(currSoldier, static_cast<int>(propKey::SoldierBroke))),
      Number(GetPropOfSoldier(currSoldier, static_cast<int>(propKey::SoldierWeight))),
      std::to_string(row->SpeedMap),
      Number(row->Wages) + ToLanguage(kUpkeepPerHour),
  };
  for (int i = 0; i < std::min<int>(OtherPropers.Count(), std::size(others)); ++i) {
    if (const auto text = ChildText(OtherPropers[i], 1)) text->SetText(others[i]);
  }
}

void SoldierCampWindow::Refresh() {
  if (currSoldier) Show(currSoldier);
}

void SoldierCampWindow::RefreshSolderNum() {
  if (!currSoldier) return;
  // Per kind, as the player's totals keep them: a later record of a kind stands for it.
  const auto all = GameDocument::Instance()->PlayerManager->GetAllSoldier();
  const auto typed = all.Find(currSoldier->soldierId);
  // Injured soldiers are left out: 120 idle and 30 deployed show 150, whatever number is injured.
  // A kind the player does not have shows 0.
  numTxt->SetText(std::to_string(typed ? typed->Idle + typed->Deployed : 0));
}

void SoldierCampWindow::ChooseItem() {
  // Without the snapping the index is -1 and nothing is selected. The index is used directly on
  // listGo, so the strip's children must stand in the same order.
  const int at = centerOnChild ? centerOnChild->CurCenterChildIndex() : -1;
  if (at >= 0 && at < listGo.Count()) listGo[at]->Selected();
}

void SoldierCampWindow::OpenCostInPanel() {
  if (currSoldier) soldierCostInfoPanel->Show(currSoldier);
}

void SoldierCampWindow::OpenSoldierInfo() {
  if (currSoldier) soldierInfo->Show(currSoldier);
}

void SoldierCampWindow::OpenAttrPanel() {
  if (currSoldier) soldierAttrPanel->Show(currSoldier);
}

void SoldierCampWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // The first parameter is the troop type. When it is missing or not a number the type stays 0,
  // which accepts a camp of any type.
  int type = 0;
  if (!param.empty()) {
    if (const auto parsed = TryParseInt(param.front())) type = *parsed;
  }
  const auto camp = GameDocument::Instance()->SoldierCampManager->GetTrainingAndMaxLvCamp(type);
  if (!camp) {
    // The window has nothing to show without a camp, so it closes and a tip gives the reason.
    FinishWindow();
    UIUtils::SimpleTips(ToLanguage(kNoCamp));
    return;
  }
  const int land = camp->trainingCampData->Position;
  // The troop type is taken from the land and not from the parameter, which may be 0. The level of
  // -1 makes the soldiers decide for themselves whether they can be trained, and the city id is
  // not used for an own camp.
  Set(land, static_cast<int>(UIUtils::GetSoldierTypeByLandId(land)), true, -1, nullptr, 0);
}

float SoldierCampWindow::GetPropOfSoldier(const Ptr<Soldier>& s, int p) {
  // A lookup that adds nothing: a missing attribute is logged and read as 0, so the window still
  // draws.
  if (const auto value = s->baseAttrProps.Find(static_cast<propKey>(p))) return *value;
  Log::Error("士兵{}的属性中没有ID为{} 的属性", s->soldierId, p);
  return 0;
}

void SoldierCampWindow::OnCampDataChange(int32_t id) {
  // The event is raised for every second city whose state arrives, so other cities are ignored, as
  // is the event for an own camp.
  if (_isMainCityCamp || id != _cityId) return;
  _campData = nullptr;
  if (const auto state = GameDocument::Instance()->SoldierManager->GetSecondCityMesById(id)) {
    // A camp matches only while it has a kind set; a record with a kind id of 0 counts as not
    // found.
    _campData =
        state->Camps.Find([&](const Ptr<CitySimulateCamp>& camp) { return camp->Pos == _landId && camp->SoldId != 0; });
  }
  // An idle camp gets a record holding just its land, so _campData is set for whoever reads it
  // next.
  if (!_campData) _campData = New<CitySimulateCamp>(CitySimulateCamp{.Pos = _landId});
  Refresh();
  // Comes after _campData is replaced, so the panel can find the new state through its pointer to
  // the window.
  soldierOperationPanel->Refresh();
}

// Only the count depends on the soldier lists, so the figure and attributes are not redrawn. The
// list passed in is ignored because the count comes from the player's totals.
void SoldierCampWindow::OnSoldierChange(const List<Ptr<Soldier>>&) { RefreshSolderNum(); }

void SoldierCampWindow::OnClose() { FinishWindow(); }

}  // namespace game
