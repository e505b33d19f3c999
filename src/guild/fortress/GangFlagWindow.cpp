/*
 * Shows a guild's fortress level by level, with its shield, experience, defence and bonuses, and
 * in a second window the armies stationed there. Fortress panels enter through ShowData, which
 * stores the panel and picks the level; InitData then redraws everything from that panel and the
 * table row of the level being viewed. The arrows change just the index and call InitData again.
 * The drawing steps share flagData, flagDefine, current and isSelf, so these must be set before
 * them. Both windows listen to the guild manager while enabled.
 */
#include "guild/fortress/GangFlagWindow.h"

#include "app/scenes/SceneDirector.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guild/Guild.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/Sliders.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/ui/Migrate.h"

namespace game {

RECORD(FlagBar, FIELDS(fill, text));
COMPONENT(GangFlagBuffItem, UIGridItemBase, FIELDS(label));
COMPONENT(GangFlagWindow, WindowBase,
          FIELDS(flagIcon, titleLbl, shieldTimeObj, shieldTitleLbl, shieldTimeLbl, shieldBtn, shieldLbl, descLbl,
                 leftArrow, rightArrow, expBar, addExpBtn, expCdObj, expCdLbl, defenceBar, recoverLbl, posLbl, areaLbl,
                 goPosBtn, relocateBtn, createBtn, buffGrid, rightObj, noFlagObj, fundObj),
          ACTIONS(LeftClick, RightClick, AddExp, OpenShield, ToWorld, CreateCastle, ChangeCastleLoc, Close));
COMPONENT(GangFlagTeamItem, UIGridItemBase, FIELDS(headImg, nameLbl, armyLbl, powerLbl, recallBtn),
          ACTIONS(CallBack, ShowDetail));
COMPONENT(GangFlagTeamWindow, WindowBase,
          FIELDS(flagIcon, titleLbl, defenceBar, countLbl, descLbl, armyGrid, noArmyObj), ACTIONS(Join, Close));

namespace {

constexpr TextId kLevelTitle{11383}, kNoFortress{11385}, kShieldOn{11387}, kShieldOnLabel{11388};
constexpr TextId kShieldCooling{11389}, kShieldCoolingLabel{11390}, kShieldReady{11391}, kNoRight{11392};
constexpr TextId kArmyName{11379}, kNoArmyData{11381};
constexpr int kFlagTip = 22001, kGarrisonTip = 22002, kAddExpAsk = 20302, kShieldAsk = 20303;
// The configured item whose held amount is shown as the guild's fund.
constexpr int kGuildFund = 21;
// The picker shows this as its own "March" label.
constexpr std::string_view kMarchLabel = "出 征";

int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
int64_t OwnGangId() {
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  return player ? player->GangId : 0;
}
Maybe<const GangDutyDefine> OwnDuty() { return ToGangDutyDefine(Guild().GetGangDuty()); }
/// The duty's right, asked of the guild record the server last sent.
bool DutyAllows(int32_t GangDutyDefine::* right) {
  const auto& active = Guild().activeInfo;
  if (!active || active->Duty < 1) return false;
  const Maybe<const GangDutyDefine> duty = ToGangDutyDefine(active->Duty);
  return duty && (*duty).*right >= 1;
}

}  // namespace

// A maximum of 0 or less gives an empty bar instead of a division by zero. Only the fill is
// clamped: 150 of 100 fills the bar, while the text still reads 150/100.
void FlagBar::Set(int64_t value, int64_t max) const {
  if (fill)
    fill->SetFillAmount(max > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.f, 1.f) : 0.f);
  if (text) text->SetText(Format("{0}/{1}", value, max));
}

// ---- The fortress

Task<> GangFlagWindow::Open() {
  const Ptr<SC_GangCastlePanel> panel = co_await Guild().GetGangFlagPanel(0);
  // Without a panel there is nothing to draw, so the window is not opened at all.
  if (!panel) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangFlagWindow>(UIUtils::kMaskHideTop)) {
    window->ShowData(panel);
  }
}

void GangFlagWindow::DoEnable() {
  WindowBase::DoEnable();
  // Added here and removed in DoDisable, so a disabled window is not redrawn by a later panel.
  Guild().OnGangFlagPanelChange.Add(this, &GangFlagWindow::ShowData);
  Guild().OnBeKick.Add(this, &GangFlagWindow::OnBeKicked);
}

void GangFlagWindow::DoDisable() {
  WindowBase::DoDisable();
  Guild().OnGangFlagPanelChange.Remove(this, &GangFlagWindow::ShowData);
  Guild().OnBeKick.Remove(this, &GangFlagWindow::OnBeKicked);
}

// Every panel that arrives passes here: only the guild shown, or the own guild's before any is shown, is drawn.
void GangFlagWindow::ShowData(const Ptr<SC_GangCastlePanel>& data) {
  if (!data || !data->Base) return;
  // The ids are compared only when both are set; a panel with guild id 0 passes and is treated as
  // the player's own below.
  if (flagData && flagData->Base && flagData->Base->GangId != 0 && data->Base->GangId != 0 &&
      data->Base->GangId != flagData->Base->GangId) {
    return;
  }
  flagData = data;
  // The index is the level less one: level 5 gives 4, and no fortress gives -1. Each accepted
  // panel therefore brings the view back to the guild's real level, even if the player had moved
  // away with the arrows.
  currentIndex = data->Base->Level - 1;
  isSelf = data->Base->GangId == 0 || data->Base->GangId == OwnGangId();
  InitData();
}

void GangFlagWindow::InitData() {
  if (!flagData || !flagData->Base) return;
  const GangCantleBase& base = *flagData->Base;
  // The row is taken before the arrows clamp the index: without a fortress it is the level-0 row.
  flagDefine = ToGangCastleDefine(currentIndex + 1);
  // The table counts the level-0 row too. With rows for levels 0 to 10 this is 10, while the index
  // of the last level is 9.
  maxIndex = TableLoader::Config().GangCastle().Count() - 1;
  if (!flagDefine) return;
  // True while the viewed level is the one the guild has. The steps below use it to tell live
  // values from a preview of another level.
  current = flagDefine->Level == base.Level;
  const bool create = base.Level < 1;
  SetFlagCreate(create);
  fundObj->SetActive(isSelf);
  if (isSelf) {
    // The amount is looked up just for the own guild, since it comes from the player's own items.
    if (const Ref<Text> fund = fundObj->Find("amount")->Get<Text>()) {
      fund->SetText(std::to_string(UIUtils::GetItemNumByConfigId(kGuildFund)));
    }
  }
  SelectCurrentLevel(create);

  SetLocalChangeDuty();
  flagIcon->SetSprite(UIUtils::GetIconByString(flagDefine->Icon));
  titleLbl->SetText(flagDefine->Level < 1 ? ToLanguage(kNoFortress)
                                          : Format(ToLanguage(kLevelTitle), flagDefine->Level));
  SetBtn();
  SetExp();
  SetWallDefence();
  SetLocation();
  SetBuffCount(flagDefine->Buff);
  descLbl->SetText(UIUtils::GetTipsById(kFlagTip));
}

// Swaps the fortress details for the no-fortress notice. The create button needs the own guild as
// well, so another guild's empty panel shows just the notice.
void GangFlagWindow::SetFlagCreate(bool create) {
  rightObj->SetActive(!create);
  noFlagObj->SetActive(create);
  createBtn->SetActive(create && isSelf);
}

void GangFlagWindow::SetLocalChangeDuty() {
  const Maybe<const GangDutyDefine> duty = OwnDuty();
  relocateBtn->SetActive(isSelf && duty && duty->TwonFlagBuil == 1);
}

// Lifts the -1 of a missing fortress to 0. The inner maximum keeps the upper bound from falling
// below the lower one when the table is empty, which std::clamp does not allow. With a maxIndex of
// 10 the right arrow goes off at index 9, the last level.
void GangFlagWindow::SelectCurrentLevel(bool create) {
  currentIndex = std::clamp(currentIndex, 0, std::max(maxIndex, 0));
  leftArrow->SetActive(currentIndex >= 1 && !create && isSelf);
  rightArrow->SetActive(currentIndex < maxIndex - 1 && !create && isSelf);
}

// Picks one of three shield states from the panel's two end times, in milliseconds. If now is
// 1000000, the shield ended at 990000 and the cooldown ends at 1060000, the button shows a
// cooldown of 60 seconds. A preview or another guild's fortress stops after hiding the button and
// the time.
void GangFlagWindow::SetBtn() {
  const int level = flagData->Base->Level;
  const bool shown = current && level > 0 && isSelf;
  shieldBtn->node->SetActive(shown);
  shieldTimeObj->SetActive(shown);
  if (!current || !isSelf) return;
  if (flagData->ShieldLastTime - Now() > 0) {
    SetOpenBtnLast();
  } else if (flagData->ShieldCdTime - Now() < 1) {
    SetOpenBtnNormal();
  } else {
    SetOpenBtnCD();
  }
}

void GangFlagWindow::SetOpenBtnLast() {
  shieldTimeObj->SetActive(true);
  shieldTitleLbl->SetText(ToLanguage(kShieldOn));
  shieldLbl->SetText(ToLanguage(kShieldOnLabel));
  shieldBtn->SetStatus(true, true);
  // When the shield runs out the button goes straight on to the cooldown, whose end time is
  // already in the same panel.
  UIUtils::SetCountDownTimeWithEnd(shieldTimeLbl, flagData->ShieldLastTime, {this, [this] { SetOpenBtnCD(); }});
}

void GangFlagWindow::SetOpenBtnCD() {
  shieldTimeObj->SetActive(true);
  shieldTitleLbl->SetText(ToLanguage(kShieldCooling));
  shieldLbl->SetText(ToLanguage(kShieldCoolingLabel));
  shieldBtn->SetStatus(true, true);
  // The end of the cooldown makes the button ready without waiting for a new panel.
  UIUtils::SetCountDownTimeWithEnd(shieldTimeLbl, flagData->ShieldCdTime, {this, [this] { SetOpenBtnNormal(); }});
}

void GangFlagWindow::SetOpenBtnNormal() {
  shieldTimeObj->SetActive(false);
  shieldBtn->SetStatus(false, false);
  shieldLbl->SetText(ToLanguage(kShieldReady));
}

// For the own guild, the level it has shows its real experience, a lower level a full bar and a
// higher one an empty bar. At level 3 with 40 experience, level 3 shows 40, level 2 is full and
// level 4 shows 0. Another guild's bar stays at 0.
void GangFlagWindow::SetExp() {
  const GangCantleBase& base = *flagData->Base;
  const bool below = flagDefine->Level < base.Level;
  if (current && isSelf) {
    expBar->SetData(base.Exp, flagDefine->Exp);
  } else if (below && isSelf) {
    expBar->SetData(flagDefine->Exp, flagDefine->Exp);
  } else {
    expBar->SetData(0, flagDefine->Exp);
  }
  const bool cooling = flagData->ExpAddTime - Now() > 0 && current;
  // The button and its cooldown exclude each other, and neither is shown on a previewed level.
  addExpBtn->SetActive(current && isSelf && !cooling);
  expCdObj->SetActive(cooling && isSelf);
  if (cooling && isSelf) SetExpTime(flagData->ExpAddTime);
}

// An end time already reached just switches to the ready state. Otherwise the countdown does so
// when it ends and asks for the panel again, so the stored times do not stay outdated.
void GangFlagWindow::SetExpTime(int64_t endTime) {
  const bool end = endTime <= Now();
  SetExpState(end);
  if (end) return;
  UIUtils::SetCountDownTimeWithEnd(expCdLbl, endTime, {this, [this] {
                                                         SetExpState(true);
                                                         Guild().GetGangFlagPanel(0);
                                                       }});
}

void GangFlagWindow::SetExpState(bool end) {
  // The countdown may end after the arrows have moved to another level, so the viewed level is
  // tested again before the button appears.
  addExpBtn->SetActive(end && current);
  expCdObj->SetActive(!end);
}

// Follows the same three cases as the experience bar, but without asking whose fortress it is:
// another guild's real defence is shown too.
void GangFlagWindow::SetWallDefence() {
  const GangCantleBase& base = *flagData->Base;
  if (current) {
    defenceBar.Set(base.Defence, flagDefine->Defence);
  } else if (flagDefine->Level < base.Level) {
    defenceBar.Set(flagDefine->Defence, flagDefine->Defence);
  } else {
    defenceBar.Set(0, flagDefine->Defence);
  }
  recoverLbl->SetText(Format("{0}", flagDefine->DefRecover));
}

void GangFlagWindow::SetLocation() {
  // The area belongs to the viewed level and changes with the arrows; the position comes from the
  // panel and stays the same.
  areaLbl->SetText(Format("{0}", flagDefine->Area));
  posLbl->SetText(UIUtils::GetPositionWithUnderLine(flagData->Base->PosX, flagData->Base->PosY, true));
}

// The text is a list of buff ids parted by commas: "101,102" makes two cells. An empty text is
// handled before the split, so it makes none.
void GangFlagWindow::SetBuffCount(std::string_view buff) {
  const List<std::string> parts = buff.empty() ? List<std::string>() : Split(buff, ',');
  buffGrid->SetCount(parts.Count(), {this, [&parts](Ref<UIGridItemBase> item, int index) {
                                       const auto cell = item.As<GangFlagBuffItem>();
                                       const auto id = TryParseInt(parts[index]);
                                       const auto row = id ? ToCommonBuffDefines(*id) : nullptr;
                                       // Just the first bonus of a buff row is described. An id
                                       // that does not parse, or has no buff or bonus row, hides
                                       // its cell and leaves the others in place.
                                       const auto additive =
                                           row && !row->Addid.empty() ? ToAdditiveDefine(row->Addid[0]) : nullptr;
                                       if (!cell || !cell->label || !additive) {
                                         item->node->SetActive(false);
                                         return;
                                       }
                                       cell->label->SetText(UIUtils::GetAdditiveDes(*additive));
                                     }});
}

// Redraws from the panel already held; nothing is asked of the server.
void GangFlagWindow::LeftClick() {
  currentIndex = std::max(0, currentIndex - 1);
  InitData();
}

void GangFlagWindow::RightClick() {
  currentIndex = std::min(currentIndex + 1, maxIndex);
  InitData();
}

// Nothing is sent until the player agrees to the question, which names the cost and the experience
// gained.
void GangFlagWindow::AddExp() {
  if (!flagDefine) return;
  UIUtils::MsgWindowAsk(Format(UIUtils::GetTipsById(kAddExpAsk), flagDefine->UpLvFund, flagDefine->ExpOnce),
                        {this, [this] { AddExpQuest(); }}, {});
}

void GangFlagWindow::OpenShield() {
  // The right is tested on the click, because the button is shown to members whatever their duty.
  if (!DutyAllows(&GangDutyDefine::TwonFlagPro)) {
    UIUtils::SimpleTips(ToLanguage(kNoRight));
    return;
  }
  if (!flagDefine) return;
  UIUtils::MsgWindowAsk(Format(UIUtils::GetTipsById(kShieldAsk), flagDefine->ProContinue, flagDefine->ProCd),
                        {this, [this] { OpenShieldQuest(); }}, {});
}

// The answer is not shown: the server's panel push redraws the window.
Task<> GangFlagWindow::AddExpQuest() { co_await Guild().AddFlagExp(); }
Task<> GangFlagWindow::OpenShieldQuest() { co_await Guild().OpenShield(); }

void GangFlagWindow::ToWorld() {
  WorldMapControl::Instance().EnterWorldMap(flagData->Base->PosX, flagData->Base->PosY, true);
}

Task<> GangFlagWindow::CreateCastle() {
  // The create button appears for any member of a guild without a fortress, so the duty is checked
  // here before the map is opened.
  if (!DutyAllows(&GangDutyDefine::TwonFlagBuil)) {
    UIUtils::SimpleTips(ToLanguage(kNoRight));
    co_return;
  }
  co_await ToMigrate(static_cast<int>(Migrate::MigrateType::CastleCreate));
}

Task<> GangFlagWindow::ChangeCastleLoc() { co_await ToMigrate(static_cast<int>(Migrate::MigrateType::CastleMigrate)); }

// Placing and moving the fortress both happen on the world map. If the player is already there,
// the main window is brought back; otherwise the map is entered and awaited, so that the placing
// window opens after the change of scene. The type tells that window which of the two it is for.
Task<> GangFlagWindow::ToMigrate(int type) {
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (director && director->IsInWorldMapScene()) {
    UIManager::Instance().BackToWindow<MainCityWindow>();
  } else {
    co_await WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
  }
  if (const Ref<Migrate> window = UIManager::Instance().OpenWindowReturnWin<Migrate>({})) {
    window->Init(static_cast<Migrate::MigrateType>(type));
  }
}

// The player no longer belongs to the guild shown, so this goes back to the main city window
// instead of just finishing this one.
void GangFlagWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

void GangFlagWindow::Close() { FinishWindow(); }

// ---- The garrison

void GangFlagTeamItem::ShowData(const Ptr<OtherArmyInfo>& army) {
  armyData = army;
  // A missing army hides the cell. The empty record is kept as well, so the cell's actions do not
  // work on the army it showed before.
  if (!armyData) return node->SetActive(false);
  headImg->SetSprite(UIUtils::GetIconByString(armyData->Head));
  UIUtils::SetPlayerText(nameLbl, armyData->Name);
  std::string hero;
  // The army is named after the hero of its first troop group, so each step down to that group is
  // checked. A hero without a table row ends in the dash as well.
  if (armyData->ArmyInfoOne && !armyData->ArmyInfoOne->ArmyInfo.empty() && armyData->ArmyInfoOne->ArmyInfo[0]) {
    if (const auto row = ToHeroDefine(armyData->ArmyInfoOne->ArmyInfo[0]->HeroId)) hero = ToLanguage(row->NameId);
  }
  // An army without troop groups has no hero to name it by.
  armyLbl->SetText(hero.empty() ? std::string("—") : Format(ToLanguage(kArmyName), hero));
  powerLbl->SetText(Format("{0}", armyData->Power));
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  // Only the player's own army can be called back, so the button is hidden on the others.
  recallBtn->SetActive(player && armyData->PlayerId == player->Id);
}

void GangFlagTeamItem::CallBack() {
  if (!armyData || !armyData->ArmyInfoOne) return;
  // The recall uses the team id from the nested army record, which is why a cell without that
  // record does nothing.
  WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = armyData->ArmyInfoOne->TeamId});
}

void GangFlagTeamItem::ShowDetail() {
  if (!armyData || !armyData->ArmyInfoOne) {
    Log::Error("{}", ToLanguage(kNoArmyData));
    return;
  }
  GameDocument::Instance()->DrillGroundManager->ShowOtherArmy(*armyData, true, false, false);
}

void GangFlagTeamWindow::DoEnable() {
  WindowBase::DoEnable();
  // Pushes go straight to InitData and not through ShowData, so the opener's call-back survives a
  // refresh of the list.
  Guild().OnGangCastleArmyChange.Add(this, &GangFlagTeamWindow::InitData);
  Guild().OnBeKick.Add(this, &GangFlagTeamWindow::OnBeKicked);
}

void GangFlagTeamWindow::DoDisable() {
  WindowBase::DoDisable();
  Guild().OnGangCastleArmyChange.Remove(this, &GangFlagTeamWindow::InitData);
  Guild().OnBeKick.Remove(this, &GangFlagTeamWindow::OnBeKicked);
}

void GangFlagTeamWindow::ShowData(const Ptr<SC_GangCastleArmys>& data, Callback<void(int)> onClick) {
  // Being given the very same record again changes nothing, and the earlier call-back is kept too.
  if (data == flagData) return;
  OnClick = std::move(onClick);
  InitData(data);
}

void GangFlagTeamWindow::InitData(const Ptr<SC_GangCastleArmys>& data) {
  if (!data || !data->Base) return;
  // Stored before SetArmys, because the cells read their armies from flagData and not from the
  // argument.
  flagData = data;
  flagDefine = ToGangCastleDefine(data->Base->Level);
  // A level without a table row leaves the icon, title and defence as they were; the armies below
  // are still listed.
  if (flagDefine) {
    flagIcon->SetSprite(UIUtils::GetIconByString(flagDefine->Icon));
    titleLbl->SetText(Format(ToLanguage(kLevelTitle), flagDefine->Level));
    defenceBar.Set(data->Base->Defence, flagDefine->Defence);
  }
  SetArmys(*data);
  descLbl->SetText(UIUtils::GetTipsById(kGarrisonTip));
}

void GangFlagTeamWindow::SetArmys(const SC_GangCastleArmys& data) {
  countLbl->SetText(Format("{0}", data.Armys.size()));
  armyGrid->SetCount(static_cast<int>(data.Armys.size()), {this, [this](Ref<UIGridItemBase> item, int index) {
                                                             const auto cell = item.As<GangFlagTeamItem>();
                                                             if (!cell) {
                                                               item->node->SetActive(false);
                                                               return;
                                                             }
                                                             cell->ShowData(flagData->Armys[index]);
                                                           }});
  noArmyObj->SetActive(data.Armys.empty());
}

// Lets the player pick a team and passes its number to the opener's call-back. This window sends
// no march itself, and without a call-back the choice has no effect.
void GangFlagTeamWindow::Join() {
  DrillGroundWindow::OpenPicker({this,
                                 [this](int team) {
                                   if (OnClick) OnClick(team);
                                 }},
                                std::string(kMarchLabel), true, true);
}

void GangFlagTeamWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

void GangFlagTeamWindow::Close() { FinishWindow(); }

}  // namespace game
