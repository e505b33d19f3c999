/*
 * Shows a guild's caravans, the chosen caravan's details, and the troops the player would bring to
 * it. RefreshCars takes the list and switches one entry on; the entry's toggle handler passes its
 * caravan id to the window, which requests that caravan, and RefreshUI draws a caravan's details.
 * A timer repeats that request while the window is enabled. The selected caravan, the chosen army
 * and the player state live in the window, while leadership lives on the shared EscortManager,
 * which the member entries and SetStatue both read. It therefore has to be set before either of
 * them runs.
 */
#include "guild/escort/GangEscortWindow.h"

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Carts.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "social/chat/ChatManager.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/escort/EscortManager.h"

namespace game {

COMPONENT(GangEscortCarItem, EasyGridItem, FIELDS(icon, name, toggle, selectImage), OPTIONAL(window),
          ACTIONS(OnClick_Toggle));
COMPONENT(GangEscortPlayerItem, EasyGridItem, FIELDS(icon, level, name), OPTIONAL(ready, kick),
          ACTIONS(OnClick_KickPlayer));
COMPONENT(GangEscortAwardItem, EasyGridItem, FIELDS(item));
COMPONENT(GangEscortArmyItem, EasyGridItem, FIELDS(icon, lv));
COMPONENT(GangEscortWindow, WindowBase,
          FIELDS(targetName, wallTime, armyPower, joinBtnName, startBtnName, carList, awardList, armyList, playerList,
                 carListMask, joinBtn, startBtn, addArmyTag, startMass, hintTag, createCar),
          OPTIONAL(powerTitleObj),
          ACTIONS(OnClick_CreateCar, OnClick_OpenSelecteArmy, OnClick_JoinCar, OnClick_StartEscort, OnClick_StartMass,
                  OnClick_Close));

namespace {

constexpr TextId kCarNumber{11124}, kJoin{11125}, kStart{11126}, kLeave{11127}, kReady{11129}, kShareText{11131},
    kShared{11132}, kCreateAsk{11133}, kKickAsk{13169}, kPickArmy{10847}, kArmyLevel{10603};
constexpr std::string_view kCarSprite = "Yabiao04";
constexpr float kRefreshSeconds = 3.0f, kHighlight = 1.5f;
constexpr int32_t kLeaderRole = 1, kReadyMark = 1;

// Gives 0 while the player's data is missing. RefreshUI compares the result with each member's
// PlayerId to find the player's own entry.
int64_t SelfId() {
  const Ptr<PlayerData> player = OwnPlayerData();
  return player ? player->Id : 0;
}

}  // namespace

// ---- A caravan

void GangEscortCarItem::OnCreate() { materialPool = New<MaterialPool>(); }

// The window binding is optional, so the entry looks for its window among its parents, and
// OnClick_Toggle tries again if this came too early.
void GangEscortCarItem::OnEnable() {
  if (!window) window = node->GetInParent<GangEscortWindow>();
}

void GangEscortCarItem::OnDestroy() {
  if (materialPool) materialPool->Clear();
  materialPool = nullptr;
}

void GangEscortCarItem::SetData(const std::any& entry) {
  // The pointer form of any_cast yields null for another type instead of throwing, so the list
  // must hold exactly Ptr<GangCar>. Anything else leaves the entry without data, and its toggle
  // then selects nothing.
  const auto* car = std::any_cast<Ptr<GangCar>>(&entry);
  data = car ? *car : nullptr;
  if (!data) return;
  icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(kCarSprite));
  name->SetText(Format(ToLanguage(kCarNumber), data->Index));
  // A refilled entry starts switched off; RefreshCars switches the chosen one on after the list is
  // filled.
  toggle->SetOn(false);
}

// Switching on lights the entry and reports its caravan to the window; switching off only removes
// the light. Switching on an entry without data does neither.
void GangEscortCarItem::OnClick_Toggle(bool isOn) {
  if (isOn && data) {
    UISpecialEffectExtension::SetLight(selectImage, kHighlight, materialPool.Get());
    if (!window) window = node->GetInParent<GangEscortWindow>();
    if (window) window->OnClick_SelectCar(data->Id);
  } else if (!isOn) {
    UISpecialEffectExtension::ResetSpecialEffect(selectImage, materialPool.Get());
  }
}

// ---- A member

void GangEscortPlayerItem::SetData(const std::any& entry) {
  const auto* member = std::any_cast<Ptr<CarMember>>(&entry);
  data = member ? *member : nullptr;
  if (!data) return;
  icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(data->Img));
  level->SetText(Format("Lv.{0}", data->Level));
  UIUtils::SetPlayerText(name, data->Name);
  if (ready) ready->SetActive(data->Ready == kReadyMark);
  const Ref<GameDocument> document = GameDocument::Instance();
  const bool leads = document && document->EscortManager && document->EscortManager->isLeader;
  // The kick button appears only when the player leads, and not on the leader's own entry.
  // Leadership comes from the shared manager, not from this member's data.
  if (kick) kick->node->SetActive(leads && data->Role != kLeaderRole);
}

void GangEscortPlayerItem::OnClick_KickPlayer() {
  if (!data) return;
  UIUtils::MsgWindowAsk(ToLanguage(kKickAsk), {this, [this] { Kick(data ? data->PlayerId : 0); }}, {});
}

// An id of 0 means the entry held no member when the question was answered, and nothing is sent.
Task<> GangEscortPlayerItem::Kick(int64_t playerId) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (playerId != 0 && document && document->EscortManager) co_await document->EscortManager->Send_KickPlayer(playerId);
}

// ---- Rewards and troop groups

void GangEscortAwardItem::SetData(const std::any& entry) {
  const auto* reward = std::any_cast<Ptr<EscortReward>>(&entry);
  if (reward && *reward) item->SetConfigId((*reward)->ItemModelId, (*reward)->ItemNum, true);
}

void GangEscortArmyItem::SetData(const std::any& entry) {
  const auto* group = std::any_cast<Ptr<GroupInfo>>(&entry);
  if (!group || !*group) return;
  const Maybe<const HeroDefine> row = ToHeroDefine((*group)->HeroId);
  // A hero without a config row is drawn with an empty icon name, so the entry still shows its
  // level.
  icon->SetSprite(UIUtils::GetIconByString(row ? std::string_view(row->HeadIcon) : std::string_view()));
  // A group that does not say its level has its hero's.
  int level = (*group)->Level;
  const Ref<GameDocument> document = GameDocument::Instance();
  // The hero is looked up only when the group's level is 0. A group at level 12 shows 12; a group
  // at 0 whose hero is at 30 shows 30; if the hero is not found, 0 stays.
  const Ptr<Hero> hero = level == 0 && document && document->HeroTrainManager
                             ? document->HeroTrainManager->GetHeroById((*group)->HeroId)
                             : nullptr;
  if (hero && hero->dynamicData()) level = hero->dynamicData()->Level;
  lv->SetText(Format(ToLanguage(kArmyLevel), level));
}

// ---- The window

Ref<EscortManager> GangEscortWindow::Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->EscortManager : nullptr;
}

void GangEscortWindow::DoEnable() {
  WindowBase::DoEnable();
  // Polls the selected caravan so that changes made by other members appear. DoDisable kills the
  // timer, and each enable starts a new one.
  timer = Timer::EndlessRepeat(kRefreshSeconds, {this, [this] { RequestCarData(); }})->BindHost(this);
}

void GangEscortWindow::DoDisable() {
  WindowBase::DoDisable();
  if (timer) timer->Kill();
  timer = nullptr;
}

void GangEscortWindow::CloseTipsItem() {}

void GangEscortWindow::ReadWhatItShows() {
  WindowBase::ReadWhatItShows();
  Init(initIndex);
}

// A player without a guild, or whose data is missing, has nothing to see here: the window closes
// and the join window opens in its place.
void GangEscortWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  const Ptr<PlayerData> player = OwnPlayerData();
  if (!player || player->GangId == 0) {
    FinishWindow();
    UIUtils::QuestsQuickOpen({"1", "GangJoinWindow"});
    return;
  }
  Init(0);
}

// Resets the view before asking for the list, so nothing stale shows while the request runs. The
// army chosen earlier is kept and drawn again. The index is remembered only after a successful
// load, and a failed load closes the window.
Task<> GangEscortWindow::Init(int index) {
  const Ref<GameDocument> document = GameDocument::Instance();
  const int32_t duty = document && document->GangManager ? document->GangManager->GetGangDuty() : 0;
  const Maybe<const GangDutyDefine> row = ToGangDutyDefine(duty);
  // Founding a caravan depends on the player's guild duty: the control shows only if the duty's
  // config row has BuyEscort equal to 1. A missing row hides it.
  createCar->SetActive(row && row->BuyEscort == 1);
  SetStatue(PlayerState::Idle);
  ApplyArmy(curArmyId);
  const Ref<EscortManager> manager = Manager();
  if (!manager) co_return;
  const bool loaded = co_await manager->Send_RequestGangData();
  // The window may have been destroyed during the wait, so its node is checked before any member
  // is touched again.
  if (!node) co_return;
  if (!loaded) {
    FinishWindow();
    co_return;
  }
  initIndex = index;
}

// The ready mark outranks membership when the state is chosen: ready 1 gives Ready whatever carId
// is, ready 0 with a nonzero carId gives Join, and ready 0 with carId 0 gives Idle.
void GangEscortWindow::RefreshCars(List<Ptr<GangCar>> cars, int index, int64_t carId, int armyId, int ready, int role) {
  carsData = std::move(cars);
  hintTag->SetActive(carsData.empty());
  carList->UpdateList(carsData);
  // Without a caravan the detail has nothing to head: its headings go with its values and come back with a caravan.
  for (const Ref<Node>& line : targetName->node->Parent()->Children()) line->SetActive(!carsData.empty());
  if (carsData.empty()) {
    // The caravan last shown has gone: its panel goes with it, and there is nothing to join.
    ClaerUI();
    ApplyArmy(0);
    curCarId = 0;
    // Has to follow ClaerUI, whose Idle state sets this button to false, false and would undo the
    // block.
    joinBtn->SetStatus(true, true);
    return;
  }
  SelectEntry(index);
  // A nonzero remembered index overrides the one passed in. An index beyond the list is ignored by
  // SelectEntry, which leaves the first selection standing.
  if (initIndex != 0) SelectEntry(initIndex);
  if (armyId != curArmyId) ChangeArmy(armyId);
  // Set before SetStatue, which reads it to decide whether startMass shows.
  if (const Ref<EscortManager> manager = Manager()) manager->isLeader = role == kLeaderRole;
  SetStatue(ready == kReadyMark ? PlayerState::Ready : carId != 0 ? PlayerState::Join : PlayerState::Idle);
}

void GangEscortWindow::RefreshUI(const Ptr<GangCar>& car) {
  // A caravan that the list no longer holds (one given up, or gone on the road) is not drawn again.
  if (!car || !carsData.Find([&car](const Ptr<GangCar>& listed) { return listed && listed->Id == car->Id; })) return;
  UIUtils::SetPlayerText(targetName, car->Name);
  wallTime->SetText(UIUtils::ToTimespanFormatStrInShort(car->NeedTime, false));
  awardList->UpdateList(car->Reward);
  bool leads = false, inCar = false;
  int32_t ready = 0;
  const int64_t self = SelfId();
  // The player's own role and readiness are taken from the member list. If the player is not in
  // it, all three values keep their defaults and the state becomes Idle.
  for (const Ptr<CarMember>& member : car->Member) {
    if (!member || member->PlayerId != self) continue;
    leads = member->Role == kLeaderRole;
    ready = member->Ready;
    inCar = true;
  }
  // The member entries read the leadership, so it is set before they are drawn.
  if (const Ref<EscortManager> manager = Manager()) manager->isLeader = leads;
  playerList->UpdateList(car->Member);
  SetStatue(ready == kReadyMark ? PlayerState::Ready : inCar ? PlayerState::Join : PlayerState::Idle);
}

// Empties the detail area and returns to Idle, but leaves curArmyId and curCarId alone;
// RefreshCars resets those itself.
void GangEscortWindow::ClaerUI() {
  targetName->SetText("");
  wallTime->SetText("");
  armyPower->SetText("");
  if (powerTitleObj) powerTitleObj->SetActive(false);
  addArmyTag->SetActive(true);
  awardList->UpdateList(List<Ptr<EscortReward>>{});
  playerList->UpdateList(List<Ptr<CarMember>>{});
  armyList->UpdateList(List<Ptr<GroupInfo>>{});
  SetStatue(PlayerState::Idle);
}

// The one place where the state changes, together with the join, start and share controls. Callers
// update the manager's leadership first, because startMass is shown to the leader alone in Join
// and Ready.
void GangEscortWindow::SetStatue(PlayerState value) {
  state = value;
  const bool leads = Manager() && Manager()->isLeader;
  switch (state) {
    case PlayerState::Idle:
      joinBtn->SetStatus(false, false);
      joinBtnName->SetText(ToLanguage(kJoin));
      startBtn->node->SetActive(false);
      startBtnName->SetText(ToLanguage(kStart));
      startMass->SetActive(false);
      break;
    case PlayerState::Join:
      joinBtn->SetStatus(false, false);
      joinBtnName->SetText(ToLanguage(kLeave));
      startBtn->node->SetActive(true);
      // Without an army the start button gets the same true, true pair that blocks joining in an
      // empty list. Picking an army later, while still in Join, releases it through ApplyArmy.
      startBtn->SetStatus(curArmyId == 0, curArmyId == 0);
      startBtnName->SetText(ToLanguage(kStart));
      startMass->SetActive(leads);
      break;
    case PlayerState::Ready:
      joinBtn->SetStatus(true, true);
      joinBtnName->SetText(ToLanguage(kLeave));
      startBtn->node->SetActive(true);
      startBtnName->SetText(ToLanguage(kReady));
      startMass->SetActive(leads);
      break;
  }
}

// In Idle the army is just a local choice and is applied at once. In Join or Ready the server has
// to accept it first; a refusal keeps the previous army on screen.
Task<> GangEscortWindow::ChangeArmy(int32_t armyId) {
  if (state != PlayerState::Idle) {
    const Ref<EscortManager> manager = Manager();
    if (!manager) co_return;
    const bool changed = co_await manager->Send_ChangeGangCarArmy(armyId);
    if (!changed || !node) co_return;
  }
  ApplyArmy(armyId);
}

void GangEscortWindow::ApplyArmy(int32_t armyId) {
  curArmyId = armyId;
  Ptr<ArmyFormation> army;
  if (armyId != 0) {
    const Ref<GameDocument> document = GameDocument::Instance();
    if (document && document->DrillGroundManager) {
      const List<Ptr<ArmyFormation>> teams = document->DrillGroundManager->GetTeams(TeamType::Regular);
      // Army ids count from 1 and the team list from 0: with five teams, id 3 takes teams[2],
      // while id 6 finds no army and empties the troop display. Id 0 means no army chosen.
      if (armyId >= 1 && armyId <= teams.Count()) army = teams[armyId - 1];
    }
  }
  List<Ptr<GroupInfo>> groups;
  if (army && army->GetTeamData()) {
    for (const Ptr<GroupInfo>& group : army->GetTeamData()->ArmyInfo) {
      // Empty places in the formation are dropped, so a team without any group counts as empty and
      // brings up addArmyTag.
      if (group) groups.push_back(group);
    }
  }
  const std::string power = army ? army->ActualPower() : std::string();
  armyPower->SetText(power);
  if (powerTitleObj) powerTitleObj->SetActive(army && !power.empty());
  armyList->UpdateList(groups);
  addArmyTag->SetActive(groups.empty());
  if (curArmyId != 0 && state == PlayerState::Join) startBtn->SetStatus(false, false);
}

void GangEscortWindow::SelectEntry(int index) {
  const auto& entries = carList->ui.list;
  // The drawn entries and carsData are separate lists, so the index has to fit both.
  if (index < 0 || index >= entries.Count() || index >= carsData.Count() || !entries[index]) return;
  if (const Ref<Toggle> toggle = entries[index]->node->Get<Toggle>()) toggle->SetOn(true);
}

// Shared by the timer and by selection. It asks for curCarId, so that must be set before the call;
// with no caravans listed it sends nothing.
Task<> GangEscortWindow::RequestCarData() {
  if (carsData.empty()) co_return;
  if (const Ref<EscortManager> manager = Manager()) co_await manager->Send_RequestGangCar(curCarId);
}

void GangEscortWindow::OnClick_SelectCar(int64_t carId) {
  curCarId = carId;
  RequestCarData();
}

void GangEscortWindow::OnClick_CreateCar() { CarateCar(); }

Task<> GangEscortWindow::CarateCar() {
  const List<std::string> cost = Split(TableLoader::GlobalConfig().MakeGangCarConsume, ':');
  // The amount is the part after the first colon: "7:200" puts "200" into the question. A setting
  // without a colon leaves the amount blank.
  const std::string count = cost.Count() > 1 ? cost[1] : std::string();
  if (!co_await UIUtils::MsgWindowAskAwait(Format(ToLanguage(kCreateAsk), count))) co_return;
  if (const Ref<EscortManager> manager = Manager()) co_await manager->Send_CreateCar();
}

void GangEscortWindow::OnClick_OpenSelecteArmy() {
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kPopUp)) {
    // The picked team number goes through ChangeArmy, so a player already in a caravan has the
    // change confirmed by the server before it is drawn.
    picker->InitDefaultFight({this, [this](int team) { ChangeArmy(team); }}, ToLanguage(kPickArmy), true, true);
  }
}

void GangEscortWindow::OnClick_JoinCar() { JoinGangCar(); }

Task<> GangEscortWindow::JoinGangCar() {
  const Ref<EscortManager> manager = Manager();
  if (!manager) co_return;
  // One request serves both joining and leaving. In Idle with army 2 it sends 2 to join; in Join,
  // where the button reads as leave, it sends army 0.
  co_await manager->Send_SelectGangCar(curCarId, state == PlayerState::Join ? 0 : curArmyId);
}

void GangEscortWindow::OnClick_StartEscort() { StartOrReady(); }

// Starting and getting ready send the same request, which carries neither a role nor a caravan id.
Task<> GangEscortWindow::StartOrReady() {
  if (const Ref<EscortManager> manager = Manager()) co_await manager->Send_StartGangCar();
}

void GangEscortWindow::OnClick_StartMass() { ShareToChat(); }

Task<> GangEscortWindow::ShareToChat() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->ChatManager) co_return;
  const bool shared =
      co_await document->ChatManager->SendShareHref(HrefEnum::escort, "", Format("i{0}__", kShareText.value));
  if (shared) UIUtils::SimpleTips(ToLanguage(kShared));
}

void GangEscortWindow::OnClick_KickPlayer(int64_t playerId) {
  UIUtils::MsgWindowAsk(ToLanguage(kKickAsk),
                        {this,
                         [playerId] {
                           const Ref<GameDocument> document = GameDocument::Instance();
                           if (document && document->EscortManager) {
                             document->EscortManager->Send_KickPlayer(playerId);
                           }
                         }},
                        {});
}

void GangEscortWindow::OnClick_Close() { FinishWindow(); }

}  // namespace game
