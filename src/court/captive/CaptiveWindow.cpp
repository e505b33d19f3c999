/*
 * Shows the captives as a list with escape count-downs and, for the selected one, the figure, the
 * lord and the orders its state allows. While enabled, the window is registered with the captive
 * manager; each list that arrives rebuilds the rows and selects the first captive. Selecting
 * redraws the rows, switches the order groups and starts an asynchronous figure load. Count-downs
 * are recomputed on each update and drawn through change handlers. Orders go to the manager with
 * the window as sender, and the results come back through `Tell`.
 */
#include "court/captive/CaptiveWindow.h"

#include "assets/AC_UI.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "common/text/Format.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/CaptiveManager.h"
#include "court/captive/CaptiveRansonWindow.h"
#include "court/captive/ExecutionHeroWindow.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Captives.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"

namespace game {

COMPONENT(CaptiveHeroListItem, BaseListViewItem,
          FIELDS(HeroShowView, SelectImg, EscapCountDownSlider, EscapCountDownText, PlayerNameText), ACTIONS(Onclick));
COMPONENT(CaptiveHeroInfoBse, Component, FIELDS(PlayerName, HeroShow), OPTIONAL(AttrObjList));
COMPONENT(CaptiveWindow, WindowBase,
          FIELDS(LeftListView, ReleaseButton, ExcutButton, RansomButton, HeroNameText, HeroLevelText, CutHeadTimeSlider,
                 CutHeadTimeText, CutDetailButton, WaitForRansomButton, PrisonerMaxText, HeroPlayerNameText,
                 HeroPlayerDetailButton, LoadingHero, RenderTextureTool, Empty, NotEmpty, CancelRansomButton,
                 OrderGroup, RansomWaitGroup, ExecutionGroup),
          ACTIONS(OnExcutButton, OnRansomButton, OnCancelRansomButton, OnReleaseButton, OnCutDetailButton,
                  OnHeroPlayerDetailButton, OnWaitForRansomButton, OnClose));

namespace {

constexpr TextId kStillLoading{10941}, kChooseFirst{10942}, kAskRelease{10943}, kReleased{10944}, kOrderRefused{10397},
    kExecuted{10946}, kOrderGiven{10947}, kTryAgain{10940};
constexpr int kPrisonBuildingType = 1013;
// Must equal the value by which the captive manager recognises a finished execution, or the notice
// would not appear.
constexpr int32_t kExecutionOver = 3;
constexpr std::string_view kModelStage = "HeroModelStage";

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }

Ref<CaptiveManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->CaptiveManager : Ref<CaptiveManager>();
}

// How far a count-down of `whole` seconds has run with `left` to go.
float Progress(int whole, int left) { return static_cast<float>((whole + 0.01 - left) / (whole + 0.01)); }

}  // namespace

// ---- A row

void CaptiveHeroListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto* entry = std::any_cast<Ptr<CaptiveHeroListData>>(&data);
  // Data of another type leaves the row without a captive, which the other methods check for.
  _data = entry ? *entry : nullptr;
  if (!_data || !_data->CaptiveDataEntity) return;
  const CaptiveData& record = *_data->CaptiveDataEntity->CaptiveData;
  // Compares the row objects themselves, not the captives' ids, so the window must set its
  // selection before it updates the list.
  SelectImg->SetActive(_data->Window && _data->Window->SelectedHero() == _data);
  UIUtils::SetPlayerText(PlayerNameText, record.EnemyName);
  HeroShowView->SetHeroDefine(ToHeroDefine(record.EnemyHeroId), record.Star);
  _escapCountDownTime.SetValue(GetCountDownTime());
  // Drawn directly as well, because a reused row may receive a captive with the same seconds left
  // as its last one, and the bar also depends on `RunTime`.
  ShowEscape(0, _escapCountDownTime.Value());
}

int CaptiveHeroListItem::GetCountDownTime() const {
  return _data && _data->CaptiveDataEntity ? _data->CaptiveDataEntity->EscapeSecondsLeft() : 0;
}

void CaptiveHeroListItem::OnEnable() {
  BaseListViewItem::OnEnable();
  // Paired with the removal in `OnDisable`, so that a row enabled again does not draw each change
  // twice.
  _escapCountDownTime.OnValueChanged.Add(this, &CaptiveHeroListItem::ShowEscape);
}

void CaptiveHeroListItem::OnDisable() {
  _escapCountDownTime.OnValueChanged.Remove(this, &CaptiveHeroListItem::ShowEscape);
  BaseListViewItem::OnDisable();
}

void CaptiveHeroListItem::OnUpdate() {
  // The value is in whole seconds, so it changes about once a second although it is set on each
  // update.
  if (_data && _data->CaptiveDataEntity) _escapCountDownTime.SetValue(GetCountDownTime());
}

void CaptiveHeroListItem::ShowEscape(int, int seconds) {
  // Once the time has run out, the last text and bar stay as they are; the row leaves only when a
  // new list comes without it.
  if (seconds < 0 || !_data || !_data->CaptiveDataEntity) return;
  EscapCountDownText->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
  // With `RunTime` 3000 and 750 seconds left, the bar stands at about 0.75. The 0.01 that
  // `Progress` adds avoids a division by zero: a whole of 0 with 0 left gives 1, a full bar.
  EscapCountDownSlider->SetFillAmount(Progress(_data->CaptiveDataEntity->CaptiveData->RunTime, seconds));
}

void CaptiveHeroListItem::Onclick() {
  // Goes through the window's checked entry, so a tap can be refused while a figure loads.
  if (_data && _data->Window) _data->Window->SetSelectedHero(_data);
}

// ---- The info block of the pop-ups

void CaptiveHeroInfoBse::Show(const CaptivDataEntity& data) {
  const CaptiveData& record = *data.CaptiveData;
  HeroShow->SetHeroDefine(ToHeroDefine(record.EnemyHeroId), record.Star);
  UIUtils::SetPlayerText(PlayerName, record.EnemyName);
  for (int index = 0; index < AttrObjList.Count(); ++index) {
    const Ref<Node>& row = AttrObjList[index];
    // Rows that are missing or lack the name and value children are passed over.
    if (!row || row->ChildCount() < 2) continue;
    const auto name = row->Child(0)->Get<engine::Text>();
    const auto value = row->Child(1)->Get<engine::Text>();
    // Rows past the record's attributes are emptied, so that no earlier captive's values stay.
    const bool shown = index < record.Property.Count() && record.Property[index];
    const auto property = shown ? ToPropertyDefine(static_cast<proto::propKey>(record.Property[index]->Key)) : nullptr;
    // An attribute whose key has no definition gets an empty name, but its value is still written
    // below.
    if (name) name->SetText(property ? ToLanguage(property->NameId) : std::string());
    if (value) value->SetText(shown ? std::to_string(record.Property[index]->Value) : std::string());
  }
}

// ---- The window

CaptiveWindow::CaptiveWindow() : _heroList(New<List<Ptr<CaptiveHeroListData>>>()) {}

void CaptiveWindow::OnAwake() {
  WindowBase::OnAwake();
  // One stage serves the window for its whole life, across disabling and enabling, and is
  // destroyed with it in `OnDestroy`.
  stage_ = OpenModelStage(kModelStage, RenderTextureTool);
}

void CaptiveWindow::OnDestroy() {
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void CaptiveWindow::DoEnable() {
  WindowBase::DoEnable();
  // Forgets the old height, so the rows are realised again after each opening, even at the same
  // size.
  listHeight_ = 0;
  _cutHeadCountDown.OnValueChanged.Add(this, &CaptiveWindow::ShowCutHead);
  _loadingHeroModel.OnValueChanged.Add(this, &CaptiveWindow::ShowLoading);
  // Must follow the two handlers above. The manager confirms within this call, `Tell` then asks
  // for the list, and a list already held is shown before the call returns, which sets both
  // watched properties.
  if (const auto manager = Manager()) manager->Tell(MesListener::Of(this, true), this);
}

void CaptiveWindow::DoDisable() {
  // Unregistered first, so no broadcast reaches the window while its handlers are being taken off.
  if (const auto manager = Manager()) manager->Tell(MesListener::Of(this, false), this);
  _cutHeadCountDown.OnValueChanged.Remove(this, &CaptiveWindow::ShowCutHead);
  _loadingHeroModel.OnValueChanged.Remove(this, &CaptiveWindow::ShowLoading);
  WindowBase::DoDisable();
}

void CaptiveWindow::OnUpdate() {
  // The first list comes while the window opens, before the list has its size: the rows are realised again once it
  // has.
  if (const float height = LeftListView->GetClipRect().height; height != listHeight_ && LeftListView->Inited()) {
    // Remembering the height limits the refresh to once per change of size instead of once per
    // update.
    listHeight_ = height;
    LeftListView->RefreshAllItems();
  }
  // Only an execution needs the right-hand count-down; in other states the property keeps its last
  // value.
  if (_selectedHero && _selectedHero->CaptiveDataEntity &&
      _selectedHero->CaptiveDataEntity->CaptiveData->State == CaptiveState::CtCutHead) {
    _cutHeadCountDown.SetValue(GetCutHeadCountDown(*_selectedHero->CaptiveDataEntity));
  }
}

// Receives both broadcasts and answers to this window's own requests, told apart by the type held
// in `mes`.
void CaptiveWindow::Tell(const std::any& mes, ISimActor*) {
  if (const auto* list = std::any_cast<Ptr<CaptivDataIfoEntity>>(&mes)) {
    // Before the first list the manager answers with none, which changes nothing.
    if (*list) ReFresh(*list);
  } else if (const auto* back = std::any_cast<CaptiveMethodBack>(&mes)) {
    switch (back->MethodType) {
      case CaptiveMethod::Release: Tip(back->IsSuc ? kReleased : kOrderRefused); break;
      // The execution window closes as it sends; its answer comes here.
      case CaptiveMethod::Excut:
      case CaptiveMethod::CancelCutHead: Tip(back->IsSuc ? kOrderGiven : kTryAgain); break;
      // A ransom offer is answered to the ransom window, which shows its own notices.
      default: break;
    }
  } else if (const auto* result = std::any_cast<Ptr<SC_CaptiveResult>>(&mes)) {
    if (*result && (*result)->CtrType == kExecutionOver) Tip(kExecuted);
  } else if (const auto* value = std::any_cast<CaptiveManager::Mes>(&mes)) {
    if (*value == CaptiveManager::Mes::ListenAddSuc) {
      // The list is requested only once registration is confirmed, so no change can fall between
      // the answer and the first broadcast.
      if (const auto manager = Manager()) manager->Tell(AskCaptiveInfoMes{}, this);
    }
  }
}

// Rows are new objects each time, so an earlier selection cannot carry over and the choice returns
// to the first captive.
void CaptiveWindow::ReFresh(const Ptr<CaptivDataIfoEntity>& ifo) {
  // Set back first, so a city without a prison ends at 1. If several buildings have the type, the
  // last one visited gives the level.
  CellBuildingLevel = 1;
  if (const auto document = GameDocument::Instance(); document && document->BuildingManager) {
    for (const auto& [id, building] : document->BuildingManager->CityBuildingDic) {
      if (building && building->buildingData && building->buildingData->BuildingType == kPrisonBuildingType) {
        CellBuildingLevel = building->buildingData->Level;
      }
    }
  }
  _heroList = New<List<Ptr<CaptiveHeroListData>>>();
  if (ifo) {
    for (const auto& [id, entity] : ifo->AllDataDic) {
      _heroList->push_back(New<CaptiveHeroListData>(CaptiveHeroListData{.CaptiveDataEntity = entity, .Window = this}));
    }
  }
  Empty->SetActive(_heroList->empty());
  NotEmpty->SetActive(!_heroList->empty());
  const int capacity = ifo && ifo->CaptiveDataIfo ? ifo->CaptiveDataIfo->PrisonerMax : 0;
  // Eight captives in a prison for ten read "8/10"; without a message the capacity is 0.
  PrisonerMaxText->SetText(Format("{0}/{1}", _heroList->Count(), capacity));
  // A list from the server always shows: the first captive is selected even while a figure loads. An empty prison
  // lists no one, so no card of a captive that is gone stays beside its note.
  if (!_heroList->empty()) {
    // Calls `Select` and not `SetSelectedHero`, whose loading check would turn the new list away.
    // `Select` also updates the list view, which the empty branch has to do for itself.
    Select(_heroList->front());
  } else {
    _selectedHero = nullptr;
    LeftListView->UpdateList(_heroList);
  }
}

void CaptiveWindow::SetSelectedHero(Ptr<CaptiveHeroListData> value) {
  // Covers taps only; a list from the manager can still change the selection during a load.
  if (_loadingHeroModel.Value()) {
    Tip(kStillLoading);
    return;
  }
  Select(std::move(value));
}

void CaptiveWindow::Select(Ptr<CaptiveHeroListData> value) {
  // Must come before the list update, since each row compares itself with the selection as it is
  // filled, and before `RefreshRight`, whose count-down handler reads it.
  _selectedHero = std::move(value);
  LeftListView->UpdateList(_heroList);
  if (_selectedHero && _selectedHero->CaptiveDataEntity) RefreshRight(_selectedHero->CaptiveDataEntity);
}

// Fills the texts and order groups at once and waits only for the figure. Nothing of the record is
// read after the wait, when another captive may already be selected.
Task<> CaptiveWindow::RefreshRight(Ptr<CaptivDataEntity> entity) {
  const CaptiveData& record = *entity->CaptiveData;
  UIUtils::SetPlayerText(HeroPlayerNameText, record.EnemyName);
  const auto hero = ToHeroDefine(record.EnemyHeroId);
  if (!hero) {
    Log::Error("config hero not exit in table,HeoroId{}", record.EnemyHeroId);
    co_return;
  }
  // All groups are hidden first, so that at most one, the one for the present state, is visible
  // afterwards.
  DisplayRightBottonUi(false);
  // A captive in a state that no order leads to is shown with no orders.
  switch (record.State) {
    case CaptiveState::CtNull: OrderGroup->SetActive(true); break;
    case CaptiveState::CtRansom: RansomWaitGroup->SetActive(true); break;
    case CaptiveState::CtCutHead:
      ExecutionGroup->SetActive(true);
      _cutHeadCountDown.SetValue(GetCutHeadCountDown(*entity));
      // Forces a redraw even if the seconds equal those shown before. Two captives with 100
      // seconds left, one of 200 and one of 400, need bars at about 0.5 and 0.75.
      _cutHeadCountDown.invokeThisValue();
      break;
    default: break;
  }
  HeroLevelText->SetText("Lv." + std::to_string(record.Star));
  HeroNameText->SetText(ToLanguage(hero->NameId));
  // If a list arrives while load 1 runs, the new selection starts load 2. When load 1 ends, 1 no
  // longer equals 2 and the mark stays; load 2 lifts it.
  const int generation = ++loadGeneration_;
  _loadingHeroModel.SetValue(true);
  // Without a render tool there is nothing to wait for, and the mark is lifted again straight
  // away.
  if (RenderTextureTool) co_await RenderTextureTool->SetModelAsync(hero->Model, 1.0f, false, false);
  if (generation == loadGeneration_) _loadingHeroModel.SetValue(false);
}

void CaptiveWindow::DisplayRightBottonUi(bool isApear) {
  OrderGroup->SetActive(isApear);
  RansomWaitGroup->SetActive(isApear);
  ExecutionGroup->SetActive(isApear);
}

int CaptiveWindow::GetCutHeadCountDown(const CaptivDataEntity& enity) { return enity.CutHeadSecondsLeft(); }

void CaptiveWindow::ShowCutHead(int, int seconds) {
  // A negative count leaves the last drawn time and bar in place until the manager reports a
  // change.
  if (seconds < 0 || !_selectedHero || !_selectedHero->CaptiveDataEntity) return;
  CutHeadTimeSlider->SetFillAmount(Progress(_selectedHero->CaptiveDataEntity->CaptiveData->CtrlWholeTime, seconds));
  CutHeadTimeText->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
}

void CaptiveWindow::ShowLoading(bool, bool loading) { LoadingHero->SetActive(loading); }

void CaptiveWindow::OnExcutButton() {
  if (!_selectedHero) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ExecutionHeroWindow>(kPopUp)) {
    // The flag separates the two uses of this window: false when opened from the execution button,
    // true from the detail button of an execution under way.
    window->Show(_selectedHero, false);
  }
}

void CaptiveWindow::OnRansomButton() {
  if (!_selectedHero) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<CaptiveRansonWindow>(kPopUp)) {
    // The ransom window takes the prison's level from this row's `Window`, so `CellBuildingLevel`
    // must be set by then, as `ReFresh` does before it builds any row.
    window->Show(_selectedHero);
  }
}

void CaptiveWindow::OnCutDetailButton() {
  if (!_selectedHero) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ExecutionHeroWindow>(kPopUp)) {
    window->Show(_selectedHero, true);
  }
}

void CaptiveWindow::OnCancelRansomButton() { Order(static_cast<int32_t>(CaptiveMethod::CancelRansom)); }

void CaptiveWindow::OnReleaseButton() {
  // Without a selection the player gets a notice and no question; otherwise the order is sent only
  // from the question's callback.
  if (!_selectedHero) return Tip(kChooseFirst);
  UIUtils::MsgWindowAsk(ToLanguage(kAskRelease),
                        Action(this, [this] { Order(static_cast<int32_t>(CaptiveMethod::Release)); }), {});
}

// Sends an order that needs no price, so `Money` is left unset. The outcome arrives later through
// `Tell`, and the display changes with the manager's broadcast, not here.
void CaptiveWindow::Order(int32_t method) {
  if (!_selectedHero || !_selectedHero->CaptiveDataEntity) return;
  if (const auto manager = Manager()) {
    manager->Tell(
        CS_Captive{.CtrlType = method, .GenerateId = _selectedHero->CaptiveDataEntity->CaptiveData->GenerateId}, this);
  }
}

void CaptiveWindow::OnHeroPlayerDetailButton() {
  if (!_selectedHero || !_selectedHero->CaptiveDataEntity || !_selectedHero->CaptiveDataEntity->CaptiveData) return;
  UIUtils::OpenPlayerInfoWindow(_selectedHero->CaptiveDataEntity->CaptiveData->EnemyId);
}

void CaptiveWindow::OnWaitForRansomButton() {}

void CaptiveWindow::OnClose() { FinishWindow(); }

}  // namespace game
