/*
 * Runs what a tap on a map menu button does and builds the button lists the menus show. On first
 * use the singleton fills a table of handlers by operation number, then binds those handlers to
 * the buttons of the menu rows. Tile handlers read the map's current selection, while march
 * handlers read the tapped march line. Sending an army usually passes the guards first, then the
 * army picker, then a request through WorldMapControl. Windows and server answers take time, so
 * later steps either read the selection again or carry a target kept from before.
 */
#include "worldmap/menu/WorldMapMenuOperation.h"

#include <optional>

#include "army/window/DrillGroundWindow.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/court/Offices.h"
#include "config/events/Invasion.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/core/Reset.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/GangManager.h"
#include "guild/fortress/GangFlagWindow.h"
#include "guild/mass/MassInfoWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/profile/SignatureWindow.h"
#include "protocol/events/Invasion.h"
#include "protocol/guild/Fortress.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/SystemArmies.h"
#include "protocol/worldmap/View.h"
#include "pve/invasion/ForeignMnager.h"
#include "pve/invasion/ForeignWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetWindow.h"
#include "worldmap/contest/CityInfoWindow.h"
#include "worldmap/county/CountyManager.h"
#include "worldmap/county/SecondCityWindow.h"
#include "worldmap/county/WorldDeploymentWindow.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapTable.h"
#include "worldmap/relic/RelicManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"
#include "worldmap/ui/Migrate.h"
#include "worldmap/ui/MonsterDetail.h"
#include "worldmap/views/WorldMapItem.h"

namespace game {
namespace {

constexpr int kMapCityScene = 11;
// Compared with a record's SceneTypeSub, while kMapCityScene is compared with its SceneType.
constexpr int kCountyTown = 11003, kSmallCity = 11004;
constexpr int kCountyUnlock = 32, kSmallCityUnlock = 19, kRelicUnlock = 20;
constexpr int kProtectionBuff = 1013;
constexpr int kEnemyShieldTip = 1000001, kSelfShieldTip = 1000002;
constexpr TextId kTargetGone{10470}, kAskRecall{10473}, kNoFortressData{10390}, kOfficeTooLow{12791}, kMarching{8362};
constexpr TextId kNoGuildName{1835};

Ptr<MapItemData> Selected() {
  const Ref<WorldMapItem> item = WorldMapControl::Instance().OldSelectItem();
  return item ? item->data : nullptr;
}

// Null both with nothing selected and with a selected tile that has no dynamic data, so one check
// covers both cases. The result is the record of this moment; a step that runs after a wait has to
// ask again.
Ptr<SC_ViewMoveOne> Record() {
  const Ptr<MapItemData> tile = Selected();
  return tile ? tile->dynamicData : nullptr;
}

Ptr<PlayerData> OwnPlayer() { return MapItemData::playerData(); }

void ClearSelection() { WorldMapControl::Instance().SetOldSelectItem({}); }

// The holder is a static inside a function, so it exists from the first call on. It is returned by
// reference so that Instance can fill it and a reset can empty it.
Ptr<WorldMapMenuOperation>& Current() {
  static Ptr<WorldMapMenuOperation> current;
  return current;
}

}  // namespace

WorldMapMenuOperation& WorldMapMenuOperation::Instance() {
  Ptr<WorldMapMenuOperation>& operation = Current();
  if (!operation) {
    operation = New<WorldMapMenuOperation>();
    // Its rows belong to the tables of this boot; a reset runs once, so each boot's copy asks for its own.
    OnReset([] { Current() = nullptr; });
    // The handlers must be in place before the menus are built: InitMenu copies them out of
    // dicOperation, which starts as null member pointers.
    operation->InitOperation();
    operation->InitMenu();
  }
  return *operation;
}

// Only drops the instance. The next call of Instance builds the handlers and menus anew, so a
// pointer got from GetMenuOperationById must not be kept across this.
void WorldMapMenuOperation::Reset() { Current() = nullptr; }

void WorldMapMenuOperation::InitOperation() {
  // The position in this list is the operation number used by the configuration rows: 0 is
  // OnClick_Removal, 18 is OnClick_Gather and 32 is OnClick_EnterCounty. Inserting or reordering
  // entries would make existing buttons run other handlers, so a new one goes at the end, together
  // with a higher kOperationCount.
  dicOperation = {&WorldMapMenuOperation::OnClick_Removal,
                  &WorldMapMenuOperation::OnClick_Scout,
                  &WorldMapMenuOperation::OnClick_Expedition,
                  &WorldMapMenuOperation::OnClick_Check,
                  &WorldMapMenuOperation::OnClick_Recall,
                  &WorldMapMenuOperation::OnClick_CheckInfo,
                  &WorldMapMenuOperation::OnClick_MassArmy,
                  &WorldMapMenuOperation::OnClick_ArmySpeedUp,
                  &WorldMapMenuOperation::OnClick_ArmyRecall,
                  &WorldMapMenuOperation::OnClick_GoToAllies,
                  &WorldMapMenuOperation::OnClick_EscortRob,
                  &WorldMapMenuOperation::OnClick_EscortInfo,
                  &WorldMapMenuOperation::OnClick_NpcEvent,
                  &WorldMapMenuOperation::OnClick_EnterMyCity,
                  &WorldMapMenuOperation::OnClick_OpenCityInfo,
                  &WorldMapMenuOperation::OnClick_GotoDefend,
                  &WorldMapMenuOperation::OnClick_Contend,
                  &WorldMapMenuOperation::OnClick_GangEscortRob,
                  &WorldMapMenuOperation::OnClick_Gather,
                  &WorldMapMenuOperation::OnClick_OpenBlackMarket,
                  &WorldMapMenuOperation::OnClick_GangEscortInfo,
                  &WorldMapMenuOperation::OnClick_GangCastleInfo,
                  &WorldMapMenuOperation::OnClick_GangBossAttack,
                  &WorldMapMenuOperation::OnClick_EnterRelic,
                  &WorldMapMenuOperation::OnClick_DefenceGangCastle,
                  &WorldMapMenuOperation::OnClick_RelicInfo,
                  &WorldMapMenuOperation::OnClick_ChangeSkin,
                  &WorldMapMenuOperation::OnClick_Signature,
                  &WorldMapMenuOperation::OnClick_AtkPlayer,
                  &WorldMapMenuOperation::OnClick_OpenDeployment,
                  &WorldMapMenuOperation::OnClick_Tactics,
                  &WorldMapMenuOperation::OnClick_CountyDeployment,
                  &WorldMapMenuOperation::OnClick_EnterCounty};
}

void WorldMapMenuOperation::InitMenu() {
  for (const auto& [key, row] : WorldMapTable::GetMenuConfig()) {
    // Creates the entry even if the row lists no operations. Such a menu then has an empty button
    // list, which GetMenuOperationById tells apart from an unknown key, for which it returns null.
    std::vector<WorldMapMenuUI::MenuData>& buttons = dicMenu[key];
    for (const Maybe<const MapOperationDefine>& operation : WorldMapTable::GetMenuOperationById(key)) {
      // The number comes from configuration and becomes an array index below, so it is checked
      // first. With 33 operations 0 to 32 pass, while -1 or 33 throws and names the row.
      if (operation->Operation < 0 || operation->Operation >= kOperationCount) {
        throw ArgumentError(fmt::format("map operation {} runs no operation {}", operation->Id, operation->Operation));
      }
      // Copied into the callback by value, so a later tap does not depend on the loop's variables.
      const Handler handler = dicOperation[static_cast<size_t>(operation->Operation)];
      buttons.push_back({.buttonNameId = operation->NameId,
                         .iconName = operation->Icon,
                         .onClick = {this, [this, handler] { (this->*handler)(); }}});
    }
  }
}

// The pointer leads into dicMenu and is not a copy; it lives no longer than the current instance.
const std::vector<WorldMapMenuUI::MenuData>* WorldMapMenuOperation::GetMenuOperationById(int key) {
  const WorldMapMenuOperation& operation = Instance();
  const auto found = operation.dicMenu.find(key);
  return found == operation.dicMenu.end() ? nullptr : &found->second;
}

// ---- Guards

Task<bool> WorldMapMenuOperation::EnemyShieldCheck() {
  // True means stop here, the opposite sense of the two unlock checks below. A missing record
  // gives false, which is why callers test Record() before they ask.
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record || record->ProState != 1) co_return false;
  UIUtils::SimpleTips(UIUtils::GetTipsById(kEnemyShieldTip));
  co_return true;
}

Task<bool> WorldMapMenuOperation::AtkCityUnlockCheck() {
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record || record->SceneType != kMapCityScene) co_return true;
  // Zero stands for no condition. Sub type 11004, for example, asks for unlock 19, while a city of
  // a sub type other than the two named has no condition and passes.
  int unlock = 0;
  if (record->SceneTypeSub == kCountyTown) unlock = kCountyUnlock;
  if (record->SceneTypeSub == kSmallCity) unlock = kSmallCityUnlock;
  if (unlock == 0 || UIBtnUnlockUtils::IsUnlockId(unlock)) co_return true;
  UIUtils::SimpleTips(UIBtnUnlockUtils::GetDesc(unlock));
  co_return false;
}

Task<bool> WorldMapMenuOperation::EnterRelicCheck() {
  if (UIBtnUnlockUtils::IsUnlockId(kRelicUnlock)) co_return true;
  UIUtils::SimpleTips(UIBtnUnlockUtils::GetDesc(kRelicUnlock));
  co_return false;
}

Task<> WorldMapMenuOperation::SelfShieldCheck(Action action) {
  const Ref<GameDocument> document = GameDocument::Instance();
  // With no document or player manager the player counts as unshielded, and the action runs
  // without a question.
  const bool shielded =
      document && document->PlayerManager && document->PlayerManager->GetBuffLastTime(kProtectionBuff).first;
  if (!shielded) {
    action();
    co_return;
  }
  // The action is handed over as the first callback of the question, so it may run much later than
  // this call. Actions passed in should therefore read the selection themselves or carry their own
  // target.
  co_await UIUtils::MsgWindowAsk(UIUtils::GetTipsById(kSelfShieldTip), std::move(action), {});
}

// ---- Sending an army

void WorldMapMenuOperation::GotoTarget(GotoType gotoType) {
  // Only keeps the picker from opening with nothing selected. The target is not kept here:
  // MarchToSelection reads the selection when the team is chosen, so the army goes to the tile
  // selected then.
  if (!Selected()) return;
  DrillGroundWindow::OpenPicker({this, [this, gotoType](int team) { MarchToSelection(team, gotoType); }}, "出 征", true,
                                true);
}

void WorldMapMenuOperation::MarchToSelection(int team, GotoType gotoType) {
  const Ptr<MapItemData> tile = Selected();
  // The picker may have been open for a while, so tile and record are both checked again. The
  // sound below is played only when a march was requested.
  if (!tile || !tile->dynamicData) {
    UIUtils::SimpleTips(ToLanguage(kTargetGone));
    return;
  }
  WorldMapControl::Instance().SendGotoBattle(tile, team, gotoType);
  AudioManagerExtension::PlaySound(AC_Audio::Items::xingjun_kaishi);
}

// ---- March operations

void WorldMapMenuOperation::OnClick_Scout() { Scout(); }

Task<> WorldMapMenuOperation::Scout() {
  // The order matters: the record is tested first, and a protected target ends the operation
  // before the player is asked about their own protection.
  if (!Record() || co_await EnemyShieldCheck()) co_return;
  co_await SelfShieldCheck({this, &WorldMapMenuOperation::ScoutSelection});
}

// A method of its own so that SelfShieldCheck can take it as the action, to run at once or after
// the player's answer.
void WorldMapMenuOperation::ScoutSelection() { WorldMapControl::Instance().SendSpyon(); }

void WorldMapMenuOperation::OnClick_Expedition() {
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record) {
    // The object is gone from the tile, so the selection is dropped too, whereas most tile
    // handlers here simply return.
    ClearSelection();
    return;
  }
  if (const auto detail = UIManager::Instance().OpenWindowReturnWin<MonsterDetail>(kFullScreen)) {
    // The detail window gets GotoTarget as its callback, so a march started there goes through the
    // same army picker as the others.
    detail->Init(record->ModelId, {this, &WorldMapMenuOperation::GotoTarget}, record->Power);
  }
}

void WorldMapMenuOperation::OnClick_Recall() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ptr<PlayerData> player = OwnPlayer();
  if (!record || !player) return;
  int armyId = 0;
  // A gathering record names its army directly. In a city the list can hold armies of several
  // players, so the first one with the player's id is taken: with owners 7, 9, 9 and own id 9, the
  // second entry is recalled.
  if (record->Gather) {
    armyId = record->Gather->ArmyId;
  } else if (record->City) {
    for (const Ptr<ViewCityArmys>& army : record->City->Armys) {
      if (army && army->PlayerId == player->Id) {
        armyId = army->ArmyId;
        break;
      }
    }
  }
  // No army of the player's stands here: nothing to call back.
  if (armyId == 0) return;
  WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = armyId});
  ClearSelection();
}

void WorldMapMenuOperation::OnClick_MassArmy() { MassArmy(); }

Task<> WorldMapMenuOperation::MassArmy() {
  if (!Record() || co_await EnemyShieldCheck()) co_return;
  co_await SelfShieldCheck({this, &WorldMapMenuOperation::RallySelection});
}

void WorldMapMenuOperation::RallySelection() {
  // Read again, because the player's answer to the shield question may have come after the
  // selection changed.
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record) return;
  // Stays empty both for a target without city data and for a city without a guild name; the
  // window then gets the kNoGuildName text.
  const std::string holder = record->City ? record->City->GangName : std::string();
  UIUtils::OpenMassWindow(record->ModelId, record->Id, record->SceneType, record->SceneTypeSub, record->X, record->Y,
                          holder.empty() ? ToLanguage(kNoGuildName) : holder);
  ClearSelection();
}

// Gives the march the selected line holds at the moment of the call. A handler that waits for an
// answer must call this once at the start and keep the result.
Ptr<SC_PushArmyOne> WorldMapMenuOperation::TappedMarch() const {
  const Ref<ArmyItinerary> line = WorldMapControl::Instance().SelectArmy;
  return line ? line->armyData : nullptr;
}

void WorldMapMenuOperation::OnClick_ArmySpeedUp() {
  const Ptr<SC_PushArmyOne> march = TappedMarch();
  if (!march) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ArmySpeedUpWindow>(kPopUp)) {
    // The target is shown as text built from the march's end point: Endx 120 and Endy 45 give
    // "(120,45)".
    window->Show(New<ArmySpeedUpMenu>(*march), "", fmt::format("({},{})", march->Endx, march->Endy),
                 ToLanguage(kMarching));
  }
}

void WorldMapMenuOperation::OnClick_ArmyRecall() {
  // The march tapped, kept now: by the answer the line may show another march.
  AskRecall(TappedMarch());
}

void WorldMapMenuOperation::AskRecall(Ptr<SC_PushArmyOne> march) {
  if (!march) return;
  // The callback needs only the number, so it keeps that by value and not the march.
  const int armyId = march->ArmyId;
  UIUtils::MsgWindowAsk(
      ToLanguage(kAskRecall),
      {this, [armyId] { WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = armyId}); }}, {});
}

void WorldMapMenuOperation::OnClick_GoToAllies() { GotoTarget(GotoType::GotoPy); }

void WorldMapMenuOperation::OnClick_EscortRob() { RobMarch(TappedMarch(), false); }

void WorldMapMenuOperation::OnClick_GangEscortRob() { RobMarch(TappedMarch(), true); }

void WorldMapMenuOperation::RobMarch(Ptr<SC_PushArmyOne> march, bool guildCart) {
  if (!march) return;
  // The choice robs this very march, the cart tapped, whatever its line shows by then.
  const auto rob = [march, guildCart](int team) {
    if (guildCart) {
      WorldMapControl::Instance().SendGangEscortRob(march, team);
    } else {
      WorldMapControl::Instance().SendEscortRob(march, team);
    }
  };
  // Runs as the action of SelfShieldCheck, so the order is confirmation, then picker, then
  // request. The picker does not open until the own protection is settled.
  const auto pick = [this, rob] { DrillGroundWindow::OpenPicker({this, rob}, "出 征", true, true); };
  SelfShieldCheck({this, pick});
}

void WorldMapMenuOperation::OnClick_GotoDefend() { GotoTarget(GotoType::GotoDef); }

void WorldMapMenuOperation::OnClick_Gather() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ptr<PlayerData> player = OwnPlayer();
  if (!record || !player) return;
  const Maybe<const ResourcesModelDefine> row = ToResourceDefine(record->ModelId);
  // The row's Condition is the lowest office allowed: with Condition 5, a Guanzhi of 4 gets the
  // tip and 5 may march. A model without a row has no such limit.
  if (row && player->Guanzhi < row->Condition) {
    const Maybe<const GuanZhiDefine> office = ToGuanZhiDefine(row->Condition);
    // An office without a row leaves the name empty, so the tip still appears.
    const std::string name = office ? ColorUtils::withColor(ToLanguage(office->NameId), office->Grade) : "";
    UIUtils::SimpleTips(Format(ToLanguage(kOfficeTooLow), name));
    return;
  }
  GotoTarget(GotoType::GotoAtt);
}

void WorldMapMenuOperation::OnClick_GangBossAttack() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ptr<PlayerData> player = OwnPlayer();
  if (!record || !player) return;
  // A boss of the player's own guild is marched to without the shield question. Otherwise the
  // question comes first, and both ways end in the same kind of march.
  if (record->Monster && record->Monster->GangId == player->GangId) {
    GotoTarget(GotoType::GotoGangboss);
    return;
  }
  SelfShieldCheck({this, &WorldMapMenuOperation::BossSelection});
}

void WorldMapMenuOperation::BossSelection() { GotoTarget(GotoType::GotoGangboss); }

void WorldMapMenuOperation::OnClick_DefenceGangCastle() { DefenceGangCastle(); }

Task<> WorldMapMenuOperation::DefenceGangCastle() {
  const Ref<GameDocument> document = GameDocument::Instance();
  // The record is tested only to avoid asking the server for nothing; the target itself is read
  // after the answer.
  if (!Record() || !document || !document->GangManager) co_return;
  const Ptr<SC_GangCastleArmys> armies = co_await document->GangManager->GetCastleArmy();
  if (!armies) {
    UIUtils::SimpleTips(ToLanguage(kNoFortressData));
    co_return;
  }
  // The target as it is now: the garrison window may stay open while the view moves on, and the object may leave.
  const Ptr<MapItemData> tile = Selected();
  // Empty when the target has left during the wait. The garrison window then still opens, but
  // choosing a team sends nothing.
  std::optional<CS_GotoBattle> march;
  if (tile && tile->dynamicData) {
    march = CS_GotoBattle{.Posx = tile->Index().x,
                          .Posy = tile->Index().y,
                          .SceneType = tile->dynamicData->SceneTypeSub,
                          .Id = tile->dynamicData->Id,
                          .GotoType = static_cast<int32_t>(GotoType::GotoDef)};
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangFlagTeamWindow>(UIUtils::kMaskHideTop)) {
    window->ShowData(armies, {this, [march](int team) {
                                if (!march) return;
                                // The captured request is constant inside the callback, so a copy
                                // takes the chosen team. The stored target stays unchanged for a
                                // further choice from the same window.
                                CS_GotoBattle request = *march;
                                request.ArmyId = team;
                                ServerConnector::SendToGameSvr(request);
                              }});
  }
}

void WorldMapMenuOperation::OnClick_AtkPlayer() { AtkPlayer(); }

Task<> WorldMapMenuOperation::AtkPlayer() {
  if (!Record() || co_await EnemyShieldCheck()) co_return;
  // Comes before the own shield question, so the player isn't asked to confirm an attack that is
  // still locked.
  if (!co_await AtkCityUnlockCheck()) co_return;
  co_await SelfShieldCheck({this, &WorldMapMenuOperation::AttackSelection});
}

void WorldMapMenuOperation::AttackSelection() { GotoTarget(GotoType::GotoAtt); }

// ---- Information and windows

void WorldMapMenuOperation::OnClick_Removal() {
  const Ptr<MapItemData> tile = Selected();
  if (!tile) return;
  WorldMapControl::Instance().GotoTarget(tile->Index().x, tile->Index().y);
  if (const Ref<Migrate> window = UIManager::Instance().OpenWindowReturnWin<Migrate>({})) {
    window->Init(Migrate::MigrateType::City);
  }
  ClearSelection();
}

void WorldMapMenuOperation::OnClick_Check() {
  UIManager::Instance().OpenWindowReturnWin("WorldMapResDesWindow", kFullScreen);
}

void WorldMapMenuOperation::OnClick_RelicInfo() { OnClick_Check(); }

void WorldMapMenuOperation::OnClick_CheckInfo() {
  if (Record()) WorldMapControl::Instance().SendCheckPlayerInfo(0, 0);
}

void WorldMapMenuOperation::OnClick_EscortInfo() {
  if (const Ptr<SC_PushArmyOne> march = TappedMarch()) WorldMapControl::Instance().SendEscortInfo(march);
}

void WorldMapMenuOperation::OnClick_GangEscortInfo() {
  if (const Ptr<SC_PushArmyOne> march = TappedMarch()) WorldMapControl::Instance().SendGangEscortInfo(march);
}

void WorldMapMenuOperation::OnClick_NpcEvent() { NpcEvent(); }

Task<> WorldMapMenuOperation::NpcEvent() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!record || !record->Npc || !document || !document->ForeignMnager) co_return;
  // Taken before the wait, so the window matches the event that was tapped even if the selection
  // changes meanwhile.
  const int eventId = record->Npc->EventId;
  const Ptr<SC_WKMainPanel> panel = co_await document->ForeignMnager->GetPanel();
  // Without the event's panel there is nothing to show it on.
  if (!panel) co_return;
  const Maybe<const WokouNpcDefine> row = ToWokouNpcDefine(eventId);
  // Only types 1 to 4 have a view: 4 opens the panel as a whole, 1 to 3 open it with that type
  // passed along. Another type or a missing row opens no window.
  if (!row || row->FuncType < 1 || row->FuncType > 4) co_return;
  const auto window = UIManager::Instance().OpenWindowReturnWin<ForeignWindow>(kFullScreen);
  if (!window) co_return;
  if (row->FuncType == 4) {
    window->Show(panel);
  } else {
    window->ShowFirstStateWithType(panel, row->FuncType);
  }
}

void WorldMapMenuOperation::OnClick_EnterMyCity() { WorldMapControl::Instance().ExitWorldMap(); }

void WorldMapMenuOperation::OnClick_OpenCityInfo() {
  if (const Ptr<SC_ViewMoveOne> record = Record()) UIUtils::ShowCityInfo(record->ModelId);
}

void WorldMapMenuOperation::OnClick_Contend() {
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<CityBetWindow>(kFullScreen)) {
    window->SetDataById(record->ModelId);
  }
}

void WorldMapMenuOperation::OnClick_OpenBlackMarket() {
  const Ptr<SC_ViewMoveOne> record = Record();
  if (!record || !record->Npc) return;
  const int shop = record->Npc->ShopType;
  // The shop number serves twice, as the market to open and as the single entry of the list:
  // ShopType 3 gives market 3 with the list {3}.
  UIUtils::OpenMarket(static_cast<MarketType>(shop), List<int>{shop});
}

void WorldMapMenuOperation::OnClick_GangCastleInfo() { GangCastleInfo(); }

Task<> WorldMapMenuOperation::GangCastleInfo() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!record || !document || !document->GangManager) co_return;
  const Ptr<SC_GangCastlePanel> panel =
      co_await document->GangManager->GetGangFlagPanel(record->Castle ? record->Castle->GangId : 0);
  if (!panel || !panel->Base) {
    UIUtils::SimpleTips(ToLanguage(kNoFortressData));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangFlagWindow>(UIUtils::kMaskHideTop)) {
    window->ShowData(panel);
  }
}

void WorldMapMenuOperation::OnClick_EnterRelic() { EnterRelic(); }

Task<> WorldMapMenuOperation::EnterRelic() {
  // Needs no selected tile. The unlock check shows its own tip, so a refusal simply ends here.
  if (!co_await EnterRelicCheck()) co_return;
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->RelicManager) {
    co_await document->RelicManager->EnterRelicAsync();
  }
}

void WorldMapMenuOperation::OnClick_ChangeSkin() {
  UIManager::Instance().OpenWindowByStrAndParam("HotCitySkinWindow", {}, kFullScreen);
}

void WorldMapMenuOperation::OnClick_Signature() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SignatureWindow>(kFullScreen)) window->Init();
}

void WorldMapMenuOperation::OnClick_OpenDeployment() { OpenDeployment(); }

Task<> WorldMapMenuOperation::OpenDeployment() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!record || !document || !document->DeploymentManager) co_return;
  // The model id is read before the wait, so the answer belongs to the tapped object.
  const Ptr<SC_SysArmyDef> reply = co_await document->DeploymentManager->Send_RequestDeployment(record->ModelId);
  // Without an answer there is no army to show.
  if (!reply) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WorldDeploymentWindow>(kFullScreen)) {
    window->Init(reply);
  }
}

void WorldMapMenuOperation::OnClick_Tactics() {
  if (const Ptr<SC_ViewMoveOne> record = Record()) UIUtils::OpenStategyWindow(record->Player, record->Id, record->Name);
}

void WorldMapMenuOperation::OnClick_CountyDeployment() {
  const Ptr<SC_ViewMoveOne> record = Record();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (record && document && document->CountyManager) document->CountyManager->OpenCityDef(record->ModelId);
}

void WorldMapMenuOperation::OnClick_EnterCounty() {
  if (const Ptr<SC_ViewMoveOne> record = Record()) UIUtils::OpenSmallCity(record->ModelId);
}

}  // namespace game
