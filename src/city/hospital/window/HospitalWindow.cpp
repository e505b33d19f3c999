/*
 * Shows either a running healing with its countdown or a choice of wounded, and sends the heal,
 * finish-now and give-up requests. `Refresh` rebuilds the view from the hospital record: resource
 * rows, then the mode, then one `HospitalSoldierData` per soldier kind. A changed count leads to
 * `RefreshRes`, which sums costs and time over `leftList` and sets the `isResEnough` and
 * `goldNeed` that the finish-now button reads. After an accepted timed heal the window builds the
 * new state itself and hands it to the manager, whose change event leads back to `Refresh`.
 */
#include "city/hospital/window/HospitalWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "assets/AC_UI.h"
#include "city/buildings/BuildingManager.h"
#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/troops/Soldier.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/army/Armies.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/city/Hospital.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(HospitalInjuredListViewItem, Component,
          FIELDS(viewSoldierName, viewSoldierLev, viewPower, viewSoldierAvatar, NumInputSlider));
COMPONENT(HospitalResItem, Component, FIELDS(EnoughObj, NotEnoughButton, ResIcon, ResNameText, ResNumText));
COMPONENT(HospitalWindow, WindowBase,
          FIELDS(soldierMod, soldierParent, resMod, resParent, SelectAllTxt, SoldierNumTxt, cureNeedTimeTxt, NeedTime2,
                 cureNeedGoldTxt, SpeedUpBtnTimeTxt, inHealingMask, emptyObj, notNeedResObj, CureQuikBtn, inCureObjs,
                 toCureObjs, toCureBtns),
          ACTIONS(OnCureBtnClick, OnQuikCureBtnClick, InHealSoldierSpeedUp, OnSelectAll, GiveUpSelectedSoldier,
                  OnClose));

namespace {

// The row's name prefix has an id of its own: 10660 is the level mark that the hero and steward rows share.
constexpr TextId kNamePrefix{19741};
constexpr TextId kSelectAll{11013};
constexpr TextId kDeselectAll{11045};
constexpr TextId kResourcesShort{11015};
constexpr TextId kAskHealNow{11039};
constexpr TextId kGoldShort{10845};
constexpr TextId kNothingChosen{11042};
constexpr TextId kHealFailed{11043};
constexpr TextId kAskGiveUp{12808};
constexpr int kHospitalLand = 117;

Hospital& Ward() { return *GameDocument::Instance()->HospitalManager->Hospital; }

// Gives 0 when the document or the player manager is gone, so a positive cost then counts as not
// covered.
int Held(ItemResType type) {
  const auto document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->ResourceNum(type) : 0;
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }

}  // namespace

// ---- Rows

HospitalSoldierData::HospitalSoldierData(int id, int maxNum, Ref<HospitalWindow> window)
    : win(window), id(id), max(maxNum) {
  // Set before the listener is added below, so the starting count does not set off a cost sum in a
  // window that does not hold this row yet.
  curNum.SetValue(maxNum);
  if (const auto row = SoldierDef()) {
    if (const auto pairs = ParseExcelStringTool::GetIntVec2(row->CureConsume, ',', ':')) cureConsume = *pairs;
  }
  curNum.OnValueChanged.Add(this, [this](int, int) {
    if (win) win->RefreshRes();
  });
}

Maybe<const SoldierDefine> HospitalSoldierData::SoldierDef() const { return ToSoldierDefine(id); }

void HospitalInjuredListViewItem::Show(Ptr<HospitalSoldierData> data) {
  _data = std::move(data);
  const auto row = _data->SoldierDef();
  viewSoldierName->SetText(ToLanguage(kNamePrefix) + (row ? ToLanguage(row->NameId) : std::string()));
  viewSoldierLev->SetText(row ? std::to_string(row->Level) : std::string());
  viewPower->SetText(row ? ToText(row->Power) : std::string());
  if (row) viewSoldierAvatar->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
  NumInputSlider->Set(0, _data->max, this, _data->curNum.Value(), 1);
  // The chooser shows the chosen count whoever changes it, select all included: the chooser's own `ChangeValue` only
  // tells its listeners, so its value is set.
  const Ref<HospitalInjuredListViewItem> self = this;
  _data->curNum.OnValueChanged.Add(this, [self](int, int now) {
    if (self && self->NumInputSlider) self->NumInputSlider->Num.SetValue(now);
  });
}

// The other direction of the link made in `Show`: a count picked in the chooser goes into the row
// data, whose listener has the window sum its costs again.
void HospitalInjuredListViewItem::OnDataChanged(int newNum) {
  if (_data) _data->curNum.SetValue(newNum);
}

void HospitalResItem::Init(ItemResType itemResType) {
  resType = itemResType;
  ResIcon->SetSprite(UIUtils::GetItemIconByConfigID(static_cast<int>(itemResType)));
  const auto item = ToItemDefine(static_cast<int>(itemResType));
  ResNameText->SetText(item ? ToLanguage(item->NameId) : std::string());
  UpdataData();
}

void HospitalResItem::SetNeedRes(double num) {
  _aimNum = num;
  UpdataData();
}

void HospitalResItem::UpdataData() {
  _resHave = Held(resType);
  // Holding exactly the need is enough: 500 of 500 passes, 499 does not. The holding is read
  // afresh at each call.
  IsEnough = _aimNum <= _resHave;
  EnoughObj->SetActive(IsEnough);
  NotEnoughButton->node->Parent()->SetActive(!IsEnough);
  ResNumText->SetText(UIUtils::ResourceFormat(_aimNum) + "/" + UIUtils::ResourceFormatByInt(_resHave));
}

// `RefreshRes` switches these pooled rows on and off, so the click handler is added and removed
// along with that and does not pile up.
void HospitalResItem::OnEnable() {
  Component::OnEnable();
  if (NotEnoughButton) NotEnoughButton->onClick.Add(this, &HospitalResItem::OpenSupply);
}

void HospitalResItem::OnDisable() {
  if (NotEnoughButton) NotEnoughButton->onClick.RemoveAll(this);
  Component::OnDisable();
}

void HospitalResItem::OpenSupply() { UIUtils::OpenResourceSupplyWindow(_aimNum, resType, {}); }

// ---- The window

void HospitalWindow::OnAwake() {
  WindowBase::OnAwake();
  pool_ = GameObjectPool::CreateSetActivePool("hospitalPool", node);
  // The two templates serve only as patterns for the pool, so they stay hidden themselves.
  soldierMod->SetActive(false);
  resMod->SetActive(false);
}

void HospitalWindow::OnStart() {
  WindowBase::OnStart();
  InHealingTimeCountDown.OnValueChanged.Add(
      this, [this](int, int seconds) { SpeedUpBtnTimeTxt->SetText(UIUtils::ToTimespanFormatStr(seconds, true)); });
  Refresh();
}

// The window owns neither the hospital record nor the player manager, so both subscriptions made
// here have to be dropped in `DoDisable`.
void HospitalWindow::DoEnable() {
  WindowBase::DoEnable();
  Ward().HospitalDataChangeAction.Add(this, &HospitalWindow::OnHospitalChange);
  GameDocument::Instance()->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResChange(); });
  // A window that comes back to the top shows the hospital as it is now.
  if (winStatus != WindowStatus::Start) Refresh();
}

void HospitalWindow::DoDisable() {
  // Unlike in `DoEnable`, the document and its managers are checked, so a window closing after
  // they are gone still reaches the base call.
  if (const auto document = GameDocument::Instance(); document && document->HospitalManager) {
    document->HospitalManager->Hospital->HospitalDataChangeAction.Remove(this, &HospitalWindow::OnHospitalChange);
  }
  if (const auto document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->resourceEvent.RemoveAll(this);
  }
  WindowBase::DoDisable();
}

// Read from the record at each update instead of being counted down here, so a speed-up shows at
// once and time spent disabled is not lost.
void HospitalWindow::OnUpdate() { InHealingTimeCountDown.SetValue(static_cast<int>(Ward().healNeedTime())); }

void HospitalWindow::OnHospitalChange() { Refresh(); }
void HospitalWindow::OnResChange() { RefreshRes(); }

void HospitalWindow::Refresh() {
  // Comes first: it empties the cost table and the resource rows that `RefreshRes` fills at the
  // end.
  InitResView();
  // New rows start with their full count chosen, so this state starts as true with them.
  _isSelecAll = true;
  SelectAllTxt->SetText(ToLanguage(kSelectAll));
  const Hospital& ward = Ward();
  // The mode follows the time left on the device clock, not the `inHeal` flag: a refresh after the
  // count has reached 0 offers the choice again even if the end message has not come.
  const bool healing = ward.nearlyMessage && ward.healNeedTime() > 0;
  // A kind that the server still lists with no one wounded, as after it was healed or given up, has nothing to heal.
  List<Ptr<Soldier>> woundedKinds;
  for (const auto& soldier : ward.needHealingList) {
    if (soldier && soldier->num > 0) woundedKinds.push_back(soldier);
  }
  const int wounded = woundedKinds.Count();
  // Exactly one of `healing`, `empty` and `toHeal` holds, and the views below rely on that.
  const bool empty = !healing && wounded == 0;
  const bool toHeal = !healing && wounded > 0;
  for (const auto& object : inCureObjs) object->SetActive(healing);
  for (const auto& object : toCureObjs) object->SetActive(toHeal || empty);
  for (const auto& button : toCureBtns) button->SetStatus(empty, empty);
  if (healing) {
    int64_t sum = 0;
    for (const auto& entry : ward.nearlyMessage->TreatData) sum += entry->Num;
    SoldierNumTxt->SetText(std::to_string(sum));
  } else {
    int64_t sum = 0;
    if (toHeal) {
      for (const auto& soldier : woundedKinds) sum += soldier->num;
    }
    // Wounded over capacity: kinds of 30 and 12 with a capacity of 500 read "42/500". The capacity
    // is 0 until a state is stored.
    SoldierNumTxt->SetText(std::to_string(sum) + "/" +
                           std::to_string(ward.nearlyMessage ? ward.nearlyMessage->Capacity : 0));
  }
  emptyObj->SetActive(empty);
  inHealingMask->SetActive(healing);

  List<Ptr<HospitalSoldierData>> rows;
  // A running healing lists the kinds under treatment. A state without entries, such as one
  // started by a speed-up, falls back to the wounded list.
  if (healing && !ward.nearlyMessage->TreatData.empty()) {
    for (const auto& entry : ward.nearlyMessage->TreatData) {
      rows.push_back(New<HospitalSoldierData>(entry->SoldId, entry->Num, this));
    }
  } else {
    for (const auto& soldier : woundedKinds) {
      rows.push_back(New<HospitalSoldierData>(soldier->soldierId, soldier->num, this));
    }
  }
  // Must precede `RefreshRes`, which sums over the `leftList` stored here.
  ShowLeftSoldiers(rows);
  RefreshRes();
}

void HospitalWindow::ShowLeftSoldiers(const List<Ptr<HospitalSoldierData>>& list) {
  leftList = list;
  // The counts of a running healing are settled: their choosers are dimmed and take no taps.
  const bool settled = Ward().nearlyMessage && Ward().healNeedTime() > 0;
  pool_->ConstrainAndGetList<HospitalInjuredListViewItem>(soldierMod, soldierParent, list.Count(),
                                                          [&](Ref<HospitalInjuredListViewItem> row, int i) {
                                                            row->node->SetActive(true);
                                                            row->Show(list[i]);
                                                            const Ref<Node> chooser = row->NumInputSlider->node;
                                                            // A pooled row may still have the group from an
                                                            // earlier showing, so one is added only if missing,
                                                            // and the settings below are written for both cases
                                                            // to undo the last use.
                                                            auto group = chooser->Get<CanvasGroup>();
                                                            if (!group) group = chooser->Add<CanvasGroup>();
                                                            group->SetInteractable(!settled);
                                                            group->SetBlocksRaycasts(!settled);
                                                            group->SetAlpha(settled ? 0.45f : 1.0f);
                                                          });
}

void HospitalWindow::InitResView() {
  leftResItems.clear();
  resNeedDic = {};
  List<int> items;
  for (const auto row : TableLoader::Config().Item()) {
    if (row->IsResItem == 1) items.push_back(row->Id);
  }
  leftResItems = pool_->ConstrainAndGetList<HospitalResItem>(resMod, resParent, items.Count(),
                                                             [&](Ref<HospitalResItem> row, int i) {
                                                               row->Init(static_cast<ItemResType>(items[i]));
                                                               // Hidden until `RefreshRes` finds a need of at least
                                                               // 1.
                                                               row->node->SetActive(false);
                                                             });
  // Each resource gets an entry even at 0, so that `RefreshRes` can tell a resource not needed yet
  // from an item that is no resource.
  for (const int item : items) resNeedDic.Set(item, 0);
  resKeys = items;
}

void HospitalWindow::RefreshRes() {
  if (!_shouldRefres) return;
  for (auto& [item, need] : resNeedDic) need = 0;
  float seconds = 0;
  for (const auto& row : leftList) {
    const int chosen = row->curNum.Value();
    // A kind costing 20 of an item with 30 chosen adds 600 to that item's need; kinds that use the
    // same item add up in one entry.
    for (const auto& [item, amount] : row->cureConsume) {
      if (const auto need = resNeedDic.Find(item)) {
        *need += static_cast<int64_t>(amount) * chosen;
      } else {
        // Such an item is logged and left out of the need, so it does not hold the heal back here.
        Log::Error("包含不是资源的治疗消耗:soldierId:{},itemId:{}", row->id, item);
      }
    }
    // Fractions are summed over all rows and dropped once, in the cast below: 1.5 and 1.5 give 3,
    // not 1 + 1.
    if (const auto def = row->SoldierDef()) seconds += def->CureTime * static_cast<float>(chosen);
  }
  // The time label and the gold price both use this adjusted time, so they cannot disagree.
  const int time = UIUtils::ToBuffAndBuildBuffValue(static_cast<int>(seconds), AdditiveTypeDefine::HospitalTime,
                                                    kHospitalLand, false);

  bool isNeedRes = false;
  // True until a needed resource falls short, so a choice that costs nothing counts as covered.
  isResEnough = true;
  for (const auto& row : leftResItems) {
    const int64_t need = resNeedDic.Get(static_cast<int>(row->resType), 0);
    if (need < 1) {
      // A hidden row keeps its old `IsEnough`, which is why `HealSelectedSoldier` tests that flag
      // on shown rows only.
      row->node->SetActive(false);
      continue;
    }
    isNeedRes = true;
    row->node->SetActive(true);
    row->SetNeedRes(static_cast<double>(need));
    if (!row->IsEnough) isResEnough = false;
  }
  CureQuikBtn->SetActive(isResEnough);
  notNeedResObj->SetActive(!isNeedRes);
  // The price rests on the time alone. The resources are still needed, and `OnQuikCureBtnClick`
  // checks them separately.
  goldNeed = UIUtils::GetValueByTimeToResOrMoney(static_cast<float>(time), kGold);
  cureNeedGoldTxt->SetText(std::to_string(goldNeed));
  cureNeedGoldTxt->SetColor(Held(ItemResType::Gold) >= goldNeed ? ColorUtils::GREEN : ColorUtils::RED);
  cureNeedTimeTxt->SetText(UIUtils::ToTimespanFormatStr(time, true));
  NeedTime2->SetText(UIUtils::ToTimespanFormatStr(time, true));
}

void HospitalWindow::OnSelectAll() {
  // Each `SetValue` below would set off a full cost sum through the row's listener. The switch
  // holds these back and must be on again before the one sum at the end, which would otherwise
  // return at once.
  _shouldRefres = false;
  _isSelecAll = !_isSelecAll;
  for (const auto& row : leftList) row->curNum.SetValue(_isSelecAll ? row->max : 0);
  _shouldRefres = true;
  RefreshRes();
  SelectAllTxt->SetText(ToLanguage(_isSelecAll ? kSelectAll : kDeselectAll));
}

Task<> HospitalWindow::OnCureBtnClick() { co_await HealSelectedSoldier(false); }

void HospitalWindow::OnQuikCureBtnClick() {
  if (!isResEnough) return Tip(kResourcesShort);
  const auto gold = ToItemDefine(kGold);
  const std::string name = gold ? ToLanguage(gold->NameId) : std::string();
  // Tested before the question, so the player is not asked about a price that cannot be paid. The
  // gold is read now, the price comes from the last `RefreshRes`.
  if (Held(ItemResType::Gold) < goldNeed) {
    UIUtils::SimpleTips(FormatText(kGoldShort, name));
    return;
  }
  UIUtils::MsgWindowAsk(FormatText(kAskHealNow, goldNeed, name), Action(this, [this] { HealSelectedSoldier(true); }),
                        {});
}

Task<> HospitalWindow::HealSelectedSoldier(bool isTreatNow) {
  UIUtils::UnlockAchievement(UIUtils::LeaderboardEventEnum::FirstCure);
  for (const auto& row : leftResItems) {
    if (row->node->ActiveSelf() && !row->IsEnough) co_return Tip(kResourcesShort);
  }
  // 1 finishes the healing at once, 0 starts a timed one.
  CS_Treatment request{.TrainMode = isTreatNow ? 1 : 0};
  int sum = 0;
  for (const auto& row : leftList) {
    // Kinds with nothing chosen are left out of the request, so a sum of 0 below means an empty
    // one, which is not sent.
    if (row->curNum.Value() < 1) continue;
    request.TreatmentData.push_back(New<TreatmentData>(TreatmentData{.Id = row->id, .Num = row->curNum.Value()}));
    sum += row->curNum.Value();
  }
  if (sum == 0) co_return Tip(kNothingChosen);
  const auto reply = co_await SendWithAwaiter<SC_Treatment>(this, request);
  // A missing answer and a result other than 1 end alike: a tip, and the hospital record stays
  // untouched.
  if (!reply.IsSuccess() || reply.Result->Result != 1) co_return Tip(kHealFailed);
  if (isTreatNow) co_return;  // the server's soldier update brings the soldiers back
  const auto& held = Ward().nearlyMessage;
  // Built from the reply's time and the counts just sent. The capacity is carried over because
  // this state replaces the old one whole.
  auto state =
      New<SC_HospitalInfo>(SC_HospitalInfo{.TreatTime = reply.Result->NeedTime, .Capacity = held ? held->Capacity : 0});
  for (const auto& entry : request.TreatmentData) {
    state->TreatData.push_back(New<SoldTreatData>(SoldTreatData{.SoldId = entry->Id, .Num = entry->Num}));
  }
  // Takes the same path as a state from the server, so the start time, the heal flag and the
  // listeners are handled in one place. The list has an entry here, as a sum of 0 returned above,
  // so the manager marks the healing as running.
  GameDocument::Instance()->HospitalManager->OnHospitalDataUpdate(state);
}

void HospitalWindow::InHealSoldierSpeedUp() { HealSpeedMenu::Open(); }

Task<> HospitalWindow::GiveUpSelectedSoldier() {
  // Asked first: a refusal ends it before anything is gathered, and the counts are read after the
  // answer.
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskGiveUp))) co_return;
  CS_GiveUpTreatMent request;
  int sum = 0;
  for (const auto& row : leftList) {
    if (row->curNum.Value() < 1) continue;
    request.GiveUpData.push_back(New<TreatmentData>(TreatmentData{.Id = row->id, .Num = row->curNum.Value()}));
    sum += row->curNum.Value();
  }
  if (sum == 0) co_return Tip(kNothingChosen);
  // The reply is not read. The rows change through the hospital record's change event, not from
  // here.
  co_await SendWithAwaiter<SC_GiveUpTreatMent>(this, request);
}

void HospitalWindow::OnClose() { FinishWindow(); }

}  // namespace game
