/*
 * Runs the window in which the player picks a cart, a destination and an army for a personal
 * escort. Opening clears the lists and asks for data; the pushed counts, state and carts arrive
 * through `EscortManager`. Choosing a cart asks the server for its destination, and the answer
 * comes back through `RefreshTarget`. The start button depends on the state and on the three
 * choices together, so a method that changes one of them must have `RefreshStartBtn` run
 * afterwards. A cart's `Index` doubles as its position in the list.
 */
#include "worldmap/escort/EscortWindow.h"

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Expeditions.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Escort.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/escort/EscortManager.h"

namespace game {

RECORD(EscortCarItem::UI, FIELDS(icon, name, effect, escortingObj, toggle));
COMPONENT(EscortCarItem, EasyGridItem, FIELDS(ui), ACTIONS(OnClick_Select));
// The last three labels are optional because a layout may show only the hero's icon and level;
// `SetData` tests them for null.
RECORD(EscortGenItem::UI, FIELDS(icon, lv), OPTIONAL(name, soldierName, soldierCount));
COMPONENT(EscortGenItem, EasyGridItem, FIELDS(ui));
COMPONENT(EscortAwardItem, EasyGridItem, FIELDS(item));
COMPONENT(EscortRewardPreviewItem, EasyGridItem, FIELDS(item));
RECORD(EscortWindow::UI, FIELDS(carList, awardList, genList, targetName, targetTime, targetCost, targetReward,
                                armyPower, useCount, robCount, hintContent, refreshHint1, refreshHint2, startBtn,
                                refreshBtn, shadeObj, addArmyObj, escortingObj, powerTitleObj));
COMPONENT(EscortWindow, WindowBase, FIELDS(ui),
          ACTIONS(OnClick_Close, OnClick_Refresh, OnClick_SelectArmy, OnClick_Start, OnClick_OpenLobby));

namespace {

constexpr TextId kRefreshHint{10499}, kRefreshFailed{13108}, kPickArmy{11070}, kLevel{10603};
constexpr int kPersonalEscort = 1;

// The first number of an "item:count" setting, or 0.
int ItemOf(std::string_view setting) {
  // Only the part before the first colon matters: "501:2" gives 501, and text that is no number
  // gives 0.
  const List<std::string> parts = Split(setting, ':');
  return parts.empty() ? 0 : TryParseInt(Trim(parts[0])).value_or(0);
}

std::string ItemName(int itemId) {
  const Maybe<const ItemDefine> item = ToItemDefine(itemId);
  return item ? ToLanguage(item->NameId) : std::string();
}

// Two different states both count as being on the road.
bool OutOnEscort(const EscortCarInfo& car) { return car.State == 1 || car.State == 2; }

}  // namespace

// ---- A cart on offer.

void EscortCarItem::SetData(const std::any& entry) {
  // Casting through a pointer gives null for an entry of another type instead of throwing. The
  // item then drops its data and keeps its last look.
  const auto* car = std::any_cast<Ptr<EscortCarInfo>>(&entry);
  data = car ? *car : nullptr;
  if (!data) return;
  const auto grade = static_cast<int>(data->Grade);
  // A grade without a table row leaves the icon as it was, so a reused item may still show its
  // earlier picture.
  if (const Maybe<const PersonCarGradeDefine> row = ToPersonCarGradeDefine(grade)) {
    ui.icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->ImgName));
    ui.icon->SetNativeSize();
  }
  const Maybe<const PersonCarTypeDefine> type = ToPersonCarTypeDefine(static_cast<int>(data->Type));
  ui.name->SetText(type ? ToLanguage(type->DesId) : std::string());
  for (int i = 0; i < ui.effect.Count(); ++i) {
    // Effects are stored from 0 and grades count from 1: grade 3 lights `effect[2]` and turns the
    // others off.
    if (ui.effect[i]) ui.effect[i]->SetActive(grade == i + 1);
  }
  ui.escortingObj->SetActive(OutOnEscort(*data));
}

void EscortCarItem::Select() {
  if (const Ref<EscortWindow> window = Window(); window && data) window->OnClick_SelectCar(data->Index);
}

void EscortCarItem::OnClick_Select(bool isOn) {
  // Moving from one cart to another also switches a toggle off; reacting to that would request the
  // cart being left.
  if (isOn) Select();
}

Ref<EscortWindow> EscortCarItem::Window() const { return node->GetInParent<EscortWindow>(); }

// ---- A troop group of the army.

void EscortGenItem::SetData(const std::any& entry) {
  const auto* group = std::any_cast<Ptr<GroupInfo>>(&entry);
  data = group ? *group : nullptr;
  if (!data) return;
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<Hero> hero =
      document && document->HeroTrainManager ? document->HeroTrainManager->GetHeroById(data->HeroId) : nullptr;
  int level = data->Level;
  // A group that carries no level of its own borrows that of the player's hero, if the hero is
  // found and has live data.
  if (level == 0 && hero && hero->dynamicData()) level = hero->dynamicData()->Level;
  const Maybe<const HeroDefine> row = ToHeroDefine(data->HeroId);
  ui.icon->SetSprite(UIUtils::GetIconByString(row ? std::string_view(row->HeadIcon) : std::string_view()));
  ui.lv->SetText(Format(ToLanguage(kLevel), level));
  // The name label decides for all three: without it the soldier labels are left alone, even if
  // they are present.
  if (!ui.name) return;
  ui.name->SetText(row ? ToLanguage(row->NameId) : std::string());
  const Maybe<const SoldierDefine> soldier = ToSoldierDefine(data->SoldId);
  if (ui.soldierName) ui.soldierName->SetText(soldier ? ToLanguage(soldier->NameId) : std::string());
  if (ui.soldierCount) ui.soldierCount->SetText(Format("{0}", data->SoldNum));
}

// ---- Rewards.

void EscortAwardItem::SetData(const std::any& entry) {
  const auto* reward = std::any_cast<Ptr<EscortReward>>(&entry);
  data = reward ? *reward : nullptr;
  if (data) item->SetConfigId(data->ItemModelId, data->ItemNum, true);
}

void EscortRewardPreviewItem::SetData(const std::any& entry) {
  // `x` is the item's id and `y` its count.
  if (const auto* pair = std::any_cast<IntPair>(&entry)) item->SetConfigId(pair->x, pair->y, true);
}

// ---- The window.

Ref<EscortManager> EscortWindow::Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->EscortManager : nullptr;
}

Ref<BuffManager> EscortWindow::Buffs() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->BuffManager : nullptr;
}

void EscortWindow::DoEnable() {
  WindowBase::DoEnable();
  // The lists are emptied before the request goes out, so nothing of an earlier showing stays
  // visible while the answer is awaited.
  RefreshCar(nullptr);
  RefreshGen(nullptr);
  Init();
}

void EscortWindow::DoDisable() {
  WindowBase::DoDisable();
  SwitchChoiceOff();
}

Task<> EscortWindow::Init() {
  // Read before the first wait, because the pushed counts need its limits; until then the limits
  // count as 0.
  define = ToEscortDefine(kPersonalEscort);
  curCarId = 0;
  // A showing starts afresh: the army and destination of an earlier one are forgotten.
  curArmyId = 0;
  targetId = 0;
  RefreshStartBtn();
  // The cars and counts come with the push that follows.
  if (const Ref<EscortManager> manager = Manager()) co_await manager->Send_RequestEscortData();
}

void EscortWindow::RefreshUseCount(int value) {
  // The limit is the table's number plus the player's bonus: a table value of 3 with a bonus of 1
  // and a count of 2 shows "2/4".
  const int bonus = Buffs() ? Buffs()->GetBuffPairByType(AdditiveTypeDefine::PersonEscortTime).Value : 0;
  ui.useCount->SetText(Format("{0}/{1}", value, (define ? define->Time : 0) + bonus));
}

void EscortWindow::RefreshRobCount(int value) {
  const int bonus = Buffs() ? Buffs()->GetBuffPairByType(AdditiveTypeDefine::PersonRobTime).Value : 0;
  ui.robCount->SetText(Format("{0}/{1}", value, (define ? define->RobTime : 0) + bonus));
}

void EscortWindow::RefreshState(int value) {
  // A trip that ends takes its cart's choice with it: the carts that come next are chosen afresh, as an opening
  // chooses them, and the destination shown is that of the cart chosen now, not the one the trip went to.
  if (state == kUnderWay && value != kUnderWay) {
    SwitchChoiceOff();
    curCarId = 0;
  }
  // Assigned only after the comparison above, which needs the old state to notice the end of a
  // trip.
  state = value;
  RefreshStartBtn();
  ui.shadeObj->SetActive(state == kUnderWay);
}

void EscortWindow::RefreshCar(const List<Ptr<EscortCarInfo>>* list) {
  // The window keeps a copy of the list, since the caller's list is a local that ends with the
  // push. A null list clears the carts.
  escortCars = list ? New<List<Ptr<EscortCarInfo>>>(*list) : nullptr;
  const int owned = UIUtils::GetItemNumByConfigId(ItemOf(TableLoader::GlobalConfig().EscortFreshItem));
  // The two conditions exclude each other, so exactly one of the hints shows, depending on whether
  // a refresh item is owned.
  ui.refreshHint1->SetActive(owned < 1);
  ui.refreshHint2->SetActive(owned > 0);
  ui.hintContent->SetText(ToLanguage(kRefreshHint));
  // The entries must be filled before the code below switches on the toggle of one of them.
  ui.carList->UpdateList(escortCars.Get());
  ui.escortingObj->SetActive(state == kUnderWay);
  ui.addArmyObj->SetActive(state == kFree);
  if (escortCars && !escortCars->empty()) {
    if (state == kUnderWay) {
      for (const Ptr<EscortCarInfo>& car : *escortCars) {
        // The cart on the road overrides any earlier choice. Its `Index` is used below as a
        // position in the list.
        if (OutOnEscort(*car)) curCarId = car->Index;
      }
    }
    // A position the list does not have chooses nothing.
    const auto& entries = ui.carList->ui.list;
    if (curCarId >= 0 && curCarId < entries.Count() && curCarId < escortCars->Count() && entries[curCarId]) {
      // Switching the toggle on takes the same path as a tap: the entry calls `OnClick_SelectCar`,
      // the server is asked, and its answer fills in the destination.
      if (const Ref<Toggle> toggle = entries[curCarId]->node->Get<Toggle>()) toggle->SetOn(true);
    }
  }
  RefreshStartBtn();
}

void EscortWindow::RefreshTarget(const Ptr<SC_SelectOneCar>& data) {
  const Ptr<LandShowInfo> target = data ? data->Info : nullptr;
  // Set before the awards, because `RefreshAward` already works out the start button from it.
  // Without a destination it becomes 0, which blocks the start.
  targetId = target ? target->Id : 0;
  List<Ptr<EscortReward>> rewards;
  if (target) {
    for (const Ptr<EscortReward>& reward : target->Reward) {
      if (reward) rewards.push_back(reward);
    }
  }
  RefreshAward(rewards);
  RefreshStartBtn();
  RefreshCost();
  UIUtils::SetPlayerText(ui.targetName, target ? target->Name : std::string());
  ui.targetTime->SetText(target ? UIUtils::ToTimespanFormatStrInShort(target->Time, false) : std::string());
  // The reward line joins two sources: the amount is that of the first reward, the name that of
  // the resource tied to the cart's type.
  const Ptr<EscortCarInfo> car = CurrentCar();
  const Maybe<const PersonCarTypeDefine> type = car ? ToPersonCarTypeDefine(static_cast<int>(car->Type)) : nullptr;
  // A destination without rewards shows none.
  ui.targetReward->SetText(
      rewards.empty() ? std::string() : Format("{0} {1}", rewards[0]->ItemNum, ItemName(type ? type->ResType : 0)));
}

// Only a strictly higher grade replaces the best so far, so ties go to the earlier entry: grades
// 2, 4, 4 give the second. An empty list gives a null node.
Ref<Node> EscortWindow::GetBestItem() const {
  Ref<EscortCarItem> best;
  for (const Ref<EasyGridItem>& entry : ui.carList->ui.list) {
    const Ref<EscortCarItem> item = entry ? entry->node->Get<EscortCarItem>() : nullptr;
    if (!item) continue;
    if (!best) {
      best = item;
    } else if (best->data && item->data && item->data->Grade > best->data->Grade) {
      best = item;
    }
  }
  return best ? best->node : Ref<Node>();
}

void EscortWindow::OnClick_Close() { Close(); }

Task<> EscortWindow::OnClick_Refresh() {
  const Ref<EscortManager> manager = Manager();
  if (!manager) co_return;
  if (co_await manager->Send_RefreshEscortData()) {
    // The old choice belongs to the old offer. With every toggle off and the position back at 0,
    // the next list chooses its first cart; a refusal leaves the choice alone.
    SwitchChoiceOff();
    curCarId = 0;
  } else {
    UIUtils::SimpleTips(ToLanguage(kRefreshFailed));
  }
}

void EscortWindow::OnClick_SelectArmy() {
  const auto chosen = [this](int team) {
    // Set before `RefreshGen`, which ends by working out the start button from it.
    curArmyId = team;
    const Ref<GameDocument> document = GameDocument::Instance();
    if (!document || !document->DrillGroundManager) return;
    const List<Ptr<ArmyFormation>> teams = document->DrillGroundManager->GetTeams(TeamType::Regular);
    // Teams are numbered from 1, so team 2 is `teams[1]`. A number outside the list clears the
    // troop display.
    RefreshGen(team >= 1 && team <= teams.Count() ? teams[team - 1] : nullptr);
  };
  // Over this window, which stays shown: showing it again would start it afresh.
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kPopUp)) {
    picker->InitDefaultFight({this, chosen}, ToLanguage(kPickArmy), true, true);
  }
}

void EscortWindow::OnClick_Start() {
  if (const Ref<EscortManager> manager = Manager()) {
    // The choices are sent as they stand. Closing is left to the manager, which does it only once
    // the server has agreed.
    manager->Send_StartEscort(CS_StartPersonEscort{.Index = curCarId, .CityId = targetId, .ArmyId = curArmyId});
  }
}

void EscortWindow::OnClick_OpenLobby() {
  if (const Ref<EscortManager> manager = Manager()) manager->EnterLobby();
}

void EscortWindow::OnClick_SelectCar(int carIndex) {
  // Set before the request, because `RefreshTarget` reads the cart's type and grade through
  // `CurrentCar` when the answer comes.
  curCarId = carIndex;
  if (const Ref<EscortManager> manager = Manager()) manager->Send_SelectCar(carIndex);
}

void EscortWindow::RefreshAward(const List<Ptr<EscortReward>>& list) {
  ui.awardList->UpdateList(list);
  RefreshStartBtn();
}

// A null army, or one without team data, gives an empty list; a null army also blanks the power
// text and hides its title.
void EscortWindow::RefreshGen(const Ptr<ArmyFormation>& army) {
  List<Ptr<GroupInfo>> groups;
  if (army && army->GetTeamData()) {
    for (const Ptr<GroupInfo>& group : army->GetTeamData()->ArmyInfo) {
      if (group) groups.push_back(group);
    }
  }
  ui.genList->UpdateList(groups);
  const std::string power = army ? army->ActualPower() : std::string();
  ui.armyPower->SetText(power);
  ui.addArmyObj->SetActive(groups.empty());
  ui.powerTitleObj->SetActive(army && !power.empty());
  RefreshStartBtn();
}

// The deposit is a comma-separated list with one "item:amount" entry a grade. With "13:100,13:250"
// and grade 2 the second entry is split and 250 is shown. A missing cart, type or amount ends as
// 0.
void EscortWindow::RefreshCost() {
  const Ptr<EscortCarInfo> car = CurrentCar();
  const Maybe<const PersonCarTypeDefine> type = car ? ToPersonCarTypeDefine(static_cast<int>(car->Type)) : nullptr;
  int amount = 0;
  if (type) {
    const List<std::string> grades = Split(type->Deposit, ',');
    const int grade = static_cast<int>(car->Grade);
    // A grade without an entry costs nothing that can be shown.
    if (grade >= 1 && grade <= grades.Count()) {
      const List<std::string> parts = Split(grades[grade - 1], ':');
      if (parts.Count() > 1) amount = TryParseInt(Trim(parts[1])).value_or(0);
    }
  }
  // An amount other than 0 proves that `type` was found, so it may be dereferenced here. For 0 the
  // label shows "--".
  ui.targetCost->SetText(amount != 0 ? Format("{0} {1}", amount, ItemName(type->ResType)) : std::string("--"));
}

void EscortWindow::RefreshStartBtn() {
  // 0 means no army and no destination, but for the cart it is the first position, hence the
  // different comparison. Refreshing the offer depends on the state alone.
  const bool mayStart = state == kFree && curArmyId != 0 && curCarId >= 0 && targetId != 0;
  ui.startBtn->SetStatus(!mayStart, !mayStart);
  ui.refreshBtn->SetStatus(state != kFree, state != kFree);
}

void EscortWindow::Close() { FinishWindow(); }

// Choosing follows a toggle switched on, so the next list must find every toggle off to choose its cart afresh,
// whichever entry was chosen last.
void EscortWindow::SwitchChoiceOff() {
  for (const Ref<EasyGridItem>& entry : ui.carList->ui.list) {
    if (!entry) continue;
    if (const Ref<Toggle> toggle = entry->node->Get<Toggle>()) toggle->SetOn(false);
  }
}

// Null before the first list has come and for a position outside it, so callers must test the
// result.
Ptr<EscortCarInfo> EscortWindow::CurrentCar() const {
  if (!escortCars || curCarId < 0 || curCarId >= escortCars->Count()) return nullptr;
  return (*escortCars)[curCarId];
}

}  // namespace game

namespace game::UIUtils {

Ref<Node> GetBestEscortItem() {
  const Ref<EscortWindow> window = UIManager::Instance().FindWindow<EscortWindow>();
  // Gives a null node while the window is not open.
  return window ? window->GetBestItem() : Ref<Node>();
}

}  // namespace game::UIUtils
