/*
 * Shows a team gathered against a map target, or the form for founding one, and sends the player's
 * choices to TeamManager. ShowCreateData and ShowData both end in InitData, which stores the
 * target and redraws the window; a null teamData stands for founding mode. While enabled, the
 * window listens to OnTeamChange and OnQuit, so changes arrive as a whole new record through
 * UpdateData. ShowData rejects a record without BaseInfo, which is why the actions may read it
 * after testing teamData alone. Actions that ask a question first test teamData and fetch the
 * manager again after the answer.
 */
#include "army/team/TeamInfoWindow.h"

#include <charconv>

#include "army/DrillGroundManager.h"
#include "army/TeamManager.h"
#include "army/boss/BossModelStage.h"
#include "army/formation/FormationBuffList.h"
#include "army/team/TeamSettingWindow.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "battle/view/CharacterAnimation.h"
#include "common/text/Format.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Teams.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/SmallAnimations.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

RECORD(TeamInfoGroupHeadItem::TransformData, FIELDS(head, headBg, select));
COMPONENT(TeamInfoGroupHeadItem, Component, FIELDS(data), ACTIONS(SetTeam));
RECORD(TeamInfoGroupItem::TransformData,
       FIELDS(emptySelect, captain, disconnect, headIcon, name, power, stateTxt, powerLimitTxt, heads, kickBtn,
              detailBtn),
       OPTIONAL(emptyPowerLimitTxt));
COMPONENT(TeamInfoGroupItem, UIGridItemBase, FIELDS(data));
COMPONENT(TeamInfoBuffItem, UIGridItemBase, FIELDS(select, hint), OPTIONAL(animation), ACTIONS(ShowHint));
RECORD(TeamInfoWindow::TransformData,
       FIELDS(bossName, bossLv, bossCord, power, countDown, grid, buffGrid, powerBtn, worldBtn, gangBtn, startBtn,
              cancelBtn, armyBtn, joinBtn, createBtn, quitBtn, effectDetailBtn, rendererTool, rawImage, buffRect,
              killedObj, countDownObj));
COMPONENT(TeamInfoWindow, WindowBase, FIELDS(data));

namespace {

constexpr TextId kMarchingTip{8362}, kTargetFallen{13248}, kAskSmallTeam{13203}, kAskQuit{13226}, kAskDisband{13217},
    kAskKick{13197}, kQuitByCaptain{13249}, kLeftTeam{13250}, kGuildCoolDown{11390}, kTakePart{11600},
    kLimitSaved{10600}, kMemberMarching{10985}, kOffline{13242}, kPowerLimit{13245};
constexpr std::string_view kMarchLabel = "出 征";
// Two members or fewer are asked before they leave or start.
constexpr int kSmallTeam = 2;
constexpr int kWorldChannel = 1, kGuildChannel = 2;
const Vec3 kHintOffset{-0.55f, 0.6875f, 0};

Ref<GameDocument> Document() { return GameDocument::Instance(); }

// Null once the document or its manager is gone. Callers test the result and fetch it anew instead
// of keeping it, which matters after a co_await.
Ref<TeamManager> Teams() {
  const Ref<GameDocument> document = Document();
  return document && document->TeamManager ? document->TeamManager : nullptr;
}

Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = Document();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

int64_t OwnId() {
  const Ptr<PlayerData> player = OwnPlayer();
  return player ? player->Id : 0;
}

// The team's handler, not the application's quit hook of the same name.
constexpr void (TeamInfoWindow::*kOnQuit)(int) = &TeamInfoWindow::OnQuit;

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

}  // namespace

// ---- A hero place

void TeamInfoGroupHeadItem::ShowData(Maybe<const HeroDefine> head, bool empty, Action onClick) {
  // Stored before the early return, so an empty place answers a tap as well.
  OnClick = std::move(onClick);
  if (empty || !head) {
    data.select->Show(kEmpty);
    return;
  }
  data.select->Show(kShown);
  data.head->SetSprite(AC_UI::GetAssetFromUI<Sprite>(head->HeadIcon));
  data.headBg->SetSprite(UIUtils::GetItemIconBgByQuatity(head->Grade, UIUtils::ItemIconType::Hero));
}

void TeamInfoGroupHeadItem::SetTeam() {
  if (OnClick) OnClick();
}

// ---- A member's place

bool TeamInfoGroupItem::IsSelf() const { return unitInfo && unitInfo->PlayerId == OwnId(); }
// Tells whether the member in this place leads the team; HasCaptainPower below asks the same of
// the player who is looking.
bool TeamInfoGroupItem::IsCaptain() const { return baseInfo && unitInfo && unitInfo->PlayerId == baseInfo->PlayerId; }
bool TeamInfoGroupItem::HasCaptainPower() const { return baseInfo && baseInfo->PlayerId == OwnId(); }
bool TeamInfoGroupItem::IsEmpty() const { return !baseInfo || !unitInfo; }
bool TeamInfoGroupItem::Disconnect() const { return unitInfo && unitInfo->Online == 0; }
bool TeamInfoGroupItem::Working() const { return baseInfo && baseInfo->State == 1; }

void TeamInfoGroupItem::OnEnable() {
  data.detailBtn->onClick.Add(this, &TeamInfoGroupItem::ShowDetail);
  data.kickBtn->onClick.Add(this, [this] { Kick(); });
}

// Undoes OnEnable by owner. Without it, enabling the row again would add a second set of handlers
// and one tap would act twice.
void TeamInfoGroupItem::OnDisable() {
  data.detailBtn->onClick.RemoveAll(this);
  data.kickBtn->onClick.RemoveAll(this);
}

void TeamInfoGroupItem::ShowData(Ptr<TeamListInfo> team, Ptr<TeamUnitInfo> member) {
  baseInfo = std::move(team);
  unitInfo = std::move(member);
  // Filled or empty, a place of a team tells the captain's limit.
  const std::string limit = baseInfo
                                ? Concat(ToLanguage(kPowerLimit), " ",
                                         ColorUtils::withColor(Format("{0}", baseInfo->PowerLimit), ColorUtils::RED))
                                : std::string();
  data.powerLimitTxt->SetText(limit);
  if (data.emptyPowerLimitTxt) data.emptyPowerLimitTxt->SetText(limit);
  if (IsEmpty()) {
    data.emptySelect->Show(kEmptyRow);
    return;
  }
  data.emptySelect->Show(kFilled);
  data.captain->SetActive(IsCaptain());
  data.disconnect->SetActive(Disconnect());
  data.headIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(unitInfo->Head));
  const List<Ptr<GroupInfo>> groups =
      unitInfo->ArmyInfo ? List<Ptr<GroupInfo>>(unitInfo->ArmyInfo->ArmyInfo) : List<Ptr<GroupInfo>>{};
  for (int i = 0; i < data.heads.Count(); ++i) {
    if (!data.heads[i]) continue;
    // Heads without a group are drawn empty, and groups beyond the number of heads are not shown:
    // with five heads and three groups, heads 3 and 4 are empty.
    const bool has = i < groups.Count() && groups[i];
    data.heads[i]->ShowData(has ? ToHeroDefine(groups[i]->HeroId) : Maybe<const HeroDefine>(), !has, {});
  }
  UIUtils::SetPlayerText(data.name, unitInfo->Name);
  data.power->SetText(Format("{0}", unitInfo->Power));
  // A captain gets no kick button on his own row; the window offers him CancelTeam instead.
  data.kickBtn->node->SetActive(HasCaptainPower() && !IsSelf());
  // Offline wins over marching; a member back online on a resting team shows nothing.
  std::string state;
  if (Working()) state = ToLanguage(kMemberMarching);
  if (Disconnect()) state = ToLanguage(kOffline);
  data.stateTxt->SetText(state);
}

Task<> TeamInfoGroupItem::Kick() {
  if (IsEmpty()) co_return;
  // Both records are held here because the row can be refilled with another member while the
  // question is open; the answer must apply to the member it names.
  const Ptr<TeamListInfo> team = baseInfo;
  const Ptr<TeamUnitInfo> member = unitInfo;
  if (!co_await UIUtils::MsgWindowAskAwait(Format(ToLanguage(kAskKick), member->Name))) co_return;
  const Ref<TeamManager> teams = Teams();
  if (!teams) co_return;
  co_await teams->KickTeam(team->TeamId, member->PlayerId, member->ArmyInfo ? member->ArmyInfo->TeamId : 0);
}

void TeamInfoGroupItem::ShowDetail() {
  const Ref<GameDocument> document = Document();
  if (IsEmpty() || !document || !document->DrillGroundManager) return;
  OtherArmyInfo army{.PlayerId = unitInfo->PlayerId, .Power = unitInfo->Power};
  army.Name = unitInfo->Name;
  army.Head = unitInfo->Head;
  army.ArmyInfoOne = unitInfo->ArmyInfo;
  document->DrillGroundManager->ShowOtherArmy(army, true, false, true);
}

// ---- A trait

void TeamInfoBuffItem::ShowData(Maybe<const HeroTeXinDefine> trait) {
  // Set even to null: a cell without a trait keeps its old picture, but ShowHint then does
  // nothing.
  define = trait;
  if (!define) return;
  // The group selects by bit flag: level 1 gives 1, level 3 gives 4. The clamp keeps the shift
  // between 0 and 30, inside a signed int, so level 0 is shown like level 1.
  select->Show(1 << std::clamp(define->Lv - 1, 0, 30));
  if (!select->currentItem) return;
  const Ref<Node> icon = select->currentItem->node->FindDeep("icon");
  if (const Ref<Image> image = icon ? icon->Get<Image>() : Ref<Image>()) {
    image->SetSprite(UIUtils::GetIconByString(FormationBuffUtils::TraitIconName(define->Icon)));
  }
}

void TeamInfoBuffItem::ShowHint() {
  if (!define) return;
  hint->SetText(HeroTraitWindow::GetTraitDes(*define));
  Node& shown = *hint->node;
  // Hidden first so that the activation below is a real change even when the hint is already open;
  // that change is what starts the animation again.
  shown.SetActive(false);
  shown.SetPosition(node->Position() + kHintOffset);
  shown.SetLocalScale(0.f);
  // Shown again, the hint plays its bounce from nothing.
  shown.SetActive(true);
  // With no animation to grow it, the hint would stay at scale 0.
  if (!animation) shown.SetLocalScale(1.f);
}

// ---- The window

bool TeamInfoWindow::IsFirstCreate() const { return !teamData; }

bool TeamInfoWindow::IsCaptain() const {
  return teamData && teamData->BaseInfo && teamData->BaseInfo->PlayerId == OwnId();
}

// Being listed is not enough: the entry needs at least one group. A captain or member without an
// army therefore counts as having no team and is offered the join button.
bool TeamInfoWindow::HasTeam() const {
  const Ptr<TeamUnitInfo> own = OwnEntry();
  return own && own->ArmyInfo && !own->ArmyInfo->ArmyInfo.empty();
}

// NeedTime is compared with the client clock in milliseconds. Once that moment has passed, the
// team no longer counts as marching here, even if the record still says state 1.
bool TeamInfoWindow::IsArmyWorking() const {
  return teamData && teamData->BaseInfo && teamData->BaseInfo->State == 1 &&
         UIUtils::ClientTimeMillisecond() < teamData->BaseInfo->NeedTime;
}

bool TeamInfoWindow::IsEnd() const { return teamData && teamData->BaseInfo && teamData->BaseInfo->TarDie == 1; }

bool TeamInfoWindow::IsChatBtnCD() const {
  const Ref<TeamManager> teams = Teams();
  return teamData && teams && teams->IsBtnInCD();
}

// Null both without a team and for a player who merely looks at one; HasTeam and QuitTeam rely on
// that.
Ptr<TeamUnitInfo> TeamInfoWindow::OwnEntry() const {
  if (!teamData) return {};
  const int64_t own = OwnId();
  return teamData->Units.Find([&](const Ptr<TeamUnitInfo>& unit) { return unit && unit->PlayerId == own; });
}

void TeamInfoWindow::OnAwake() {
  WindowBase::OnAwake();
  if (data.rendererTool) stage_ = MountBossStage(*data.rendererTool, 80);
}

void TeamInfoWindow::OnDestroy() {
  // Mounted in OnAwake, the stage is destroyed by hand here, before the base class does its own
  // teardown.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void TeamInfoWindow::DoEnable() {
  WindowBase::DoEnable();
  // Handlers that are coroutines are wrapped in lambdas that drop the task; the plain ones are
  // bound directly. DoDisable removes both kinds by owner, so a button added here needs an entry
  // in its list too.
  data.worldBtn->onClick.Add(this, [this] { SendToWorld(); });
  data.gangBtn->onClick.Add(this, [this] { SendToGang(); });
  data.powerBtn->onClick.Add(this, &TeamInfoWindow::SetTeamPowerLimit);
  data.cancelBtn->onClick.Add(this, [this] { CancelTeam(); });
  data.startBtn->onClick.Add(this, [this] { StartFight(); });
  data.armyBtn->onClick.Add(this, &TeamInfoWindow::SetTeam);
  data.joinBtn->onClick.Add(this, &TeamInfoWindow::JoinTeam);
  data.createBtn->onClick.Add(this, &TeamInfoWindow::CreateTeam);
  data.quitBtn->onClick.Add(this, [this] { QuitTeam(); });
  data.effectDetailBtn->onClick.Add(this, &TeamInfoWindow::ShowEffectWindow);
  if (const Ref<TeamManager> teams = Teams()) {
    teams->OnTeamChange.Add(this, &TeamInfoWindow::UpdateData);
    teams->OnQuit.Add(this, kOnQuit);
  }
}

void TeamInfoWindow::DoDisable() {
  WindowBase::DoDisable();
  for (const Ref<Button>& button : {data.worldBtn, data.gangBtn, data.powerBtn, data.cancelBtn, data.startBtn,
                                    data.armyBtn, data.joinBtn, data.createBtn, data.quitBtn, data.effectDetailBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  if (const Ref<TeamManager> teams = Teams()) {
    teams->OnTeamChange.Remove(this, &TeamInfoWindow::UpdateData);
    teams->OnQuit.Remove(this, kOnQuit);
  }
}

void TeamInfoWindow::ShowCreateData(int type, int typeSub, const SC_BossInfo& boss) {
  // Cleared before InitData, whose helpers read teamData to choose between founding and an
  // existing team.
  teamData = nullptr;
  InitData(type, typeSub, boss.Posx, boss.Posy, boss.ModelId, boss.Power, boss.BossId);
}

void TeamInfoWindow::ShowData(Ptr<TeamInfoMsg> team) {
  if (!team || !team->BaseInfo) return;
  teamData = std::move(team);
  const TeamListInfo& base = *teamData->BaseInfo;
  // A missing Def falls back to this default record. It is a named local because def refers to it
  // until the function ends.
  const TeamUnitHallInfo none;
  const TeamUnitHallInfo& def = base.Def ? *base.Def : none;
  // Type, subtype and target id are 0 here: CreateTeam is what sends them, and its button is
  // hidden once a team record is present.
  InitData(0, 0, def.Posx, def.Posy, base.TarModel, def.Power, 0);
}

void TeamInfoWindow::UpdateData(Ptr<TeamInfoMsg> team) {
  if (!team || !team->BaseInfo) return;
  // News of another team is dropped. In founding mode there is no id to compare, so the first
  // valid record is taken and the window turns to that team.
  if (teamData && teamData->BaseInfo && team->BaseInfo->TeamId != teamData->BaseInfo->TeamId) return;
  ShowData(std::move(team));
}

void TeamInfoWindow::OnQuit(int i) {
  // Closed first: the window shown again below drops the tips that are still waiting.
  FinishWindow();
  Tip(i == 1 ? kQuitByCaptain : kLeftTeam);
}

// The fields are stored first since the setters read them, and AnalysisArmys must run before
// SetBuffCount, which derives the traits from armys. SetModel is not awaited, so texts and buttons
// need not wait for the model to load.
void TeamInfoWindow::InitData(int type, int typeSub, int posX, int posY, int model, int64_t targetPower,
                              int64_t target) {
  sceneType = type;
  sceneTypeSub = typeSub;
  x = posX;
  y = posY;
  modelId = model;
  power = targetPower;
  targetId = target;
  define = ToMonsterDefine(modelId);
  AnalysisArmys();
  SetModel();
  SetName();
  SetLv();
  SetPower();
  SetCord();
  SetTeamCount();
  SetBuffCount();
  BtnsState();
  SetBossKill();
  SetCountDown();
}

// Collects each hero once across the team: members with heroes 3, 5 and 5, 8 give 3, 5, 8. The
// list is emptied before the test for a team, so founding mode shows no traits of an earlier one.
void TeamInfoWindow::AnalysisArmys() {
  armys.clear();
  if (!teamData) return;
  for (const Ptr<TeamUnitInfo>& unit : teamData->Units) {
    if (!unit || !unit->ArmyInfo) continue;
    for (const Ptr<GroupInfo>& group : unit->ArmyInfo->ArmyInfo) {
      if (group && !armys.Contains(group->HeroId)) armys.push_back(group->HeroId);
    }
  }
}

Task<> TeamInfoWindow::SetModel() {
  data.rawImage->node->SetActive(true);
  if (!define) co_return;
  const Ref<Node> model = co_await data.rendererTool->SetModelAsync(define->ModelName, 1, false, false);
  if (const auto autoplay = model ? model->Get<AutoplayCharacterAnimation>() : nullptr)
    autoplay->Play(ActionEnum::Idle);
}

void TeamInfoWindow::SetName() {
  data.bossName->SetText(define ? ColorUtils::withColor(ToLanguage(define->NameId), define->Color) : std::string());
}

void TeamInfoWindow::SetLv() { data.bossLv->SetText(define ? Format("{0}", define->Level) : std::string()); }

void TeamInfoWindow::SetPower() { data.power->SetText(Format("{0}", power)); }

void TeamInfoWindow::SetCord() { data.bossCord->SetText(Format("({0},{1})", x, y)); }

void TeamInfoWindow::SetTeamCount() {
  // The number of places comes from count, not from the members: places without a unit are shown
  // empty, and units beyond count get no row.
  data.grid->SetCount(count);
  for (int i = 0; i < data.grid->ItemUsed.Count(); ++i) {
    const Ref<TeamInfoGroupItem> row = data.grid->ItemUsed[i]->Get<TeamInfoGroupItem>();
    if (!row) continue;
    if (!teamData) {
      // With no team even the power limit stays blank, while a vacant place of a real team is
      // given BaseInfo and shows it.
      row->ShowData(nullptr, nullptr);
      continue;
    }
    row->ShowData(teamData->BaseInfo, i < teamData->Units.Count() ? teamData->Units[i] : nullptr);
  }
}

void TeamInfoWindow::AnalysisTexin() { texin = UIUtils::GetValidTeXinByArmyIDs(armys); }

void TeamInfoWindow::SetBuffCount() {
  AnalysisTexin();
  data.buffGrid->SetCount(static_cast<int>(texin.Count()));
  for (int i = 0; i < data.buffGrid->ItemUsed.Count(); ++i) {
    if (const auto item = data.buffGrid->ItemUsed[i]->Get<TeamInfoBuffItem>()) item->ShowData(texin[i]);
  }
}

// Founding mode leaves the create button alone, and an outsider sees join. A member with an army
// gets army and quit; a captain with one gets army, power, start, cancel and world, plus the gang
// button if his GangId is at least 1. A captain without an army keeps world, start and cancel but
// sees join in place of army and power.
void TeamInfoWindow::BtnsState() {
  const bool captain = IsCaptain(), member = HasTeam();
  const Ptr<PlayerData> player = OwnPlayer();
  data.worldBtn->node->SetActive(captain);
  data.gangBtn->node->SetActive(player && player->GangId >= 1 && captain);
  data.cancelBtn->node->SetActive(captain);
  data.startBtn->node->SetActive(captain);
  data.armyBtn->node->SetActive(member);
  data.powerBtn->node->SetActive(captain && member);
  // The buff area gives up width exactly when the power button is shown, so this condition has to
  // match the one on the line above.
  data.buffRect->SetWidth(captain && member ? MIN_WIDTH : MAX_WIDTH);
  data.joinBtn->node->SetActive(!IsFirstCreate() && !member);
  data.createBtn->node->SetActive(IsFirstCreate() && !member);
  data.quitBtn->node->SetActive(member && !captain);
}

void TeamInfoWindow::SetBossKill() { data.killedObj->SetActive(IsEnd()); }

void TeamInfoWindow::SetCountDown() {
  const Ref<TeamManager> teams = Teams();
  if (!teamData || !teams || !teams->IsBtnInCD()) {
    data.countDownObj->SetActive(false);
    return;
  }
  data.countDownObj->SetActive(true);
  // The end is counted from the manager's time, not from now, so redrawing or reopening the window
  // continues the countdown instead of starting it afresh.
  UIUtils::SetCountDownTimeWithEnd(data.countDown, teams->GetTime() + TableLoader::GlobalConfig().TeamChatHrefTime,
                                   {this, [this] { data.countDownObj->SetActive(false); }});
}

// Shows the tip itself and returns true, so callers just leave. It guards joining, changing the
// army, quitting, disbanding and starting.
bool TeamInfoWindow::StopWhileMarching() const {
  if (!IsArmyWorking()) return false;
  Tip(kMarchingTip);
  return true;
}

void TeamInfoWindow::CreateTeam() {
  DrillGroundWindow::OpenPicker({this,
                                 [this](int armyId) {
                                   if (const Ref<TeamManager> teams = Teams())
                                     teams->CreateTeam(sceneType, sceneTypeSub, armyId, targetId, x, y, 0);
                                 }},
                                std::string(kMarchLabel), true, true);
}

void TeamInfoWindow::JoinTeam() {
  if (StopWhileMarching() || !teamData) return;
  // Held by the callback, so the join goes to the team that was on show at the tap, even if the
  // window is given another record while the picker is open.
  const Ptr<TeamListInfo> base = teamData->BaseInfo;
  DrillGroundWindow::OpenPicker({this, [this, base](int armyId) { JoinWith(armyId, base); }}, std::string(kMarchLabel),
                                true, true);
}

// A refused join asks for the team again, whose record redraws the window.
Task<> TeamInfoWindow::JoinWith(int armyId, Ptr<TeamListInfo> base) {
  const Ref<TeamManager> teams = Teams();
  if (!teams) co_return;
  if (co_await teams->JoinTeam(armyId, base->PlayerId, base->ArmyId, base->TeamId)) co_return;
  if (const Ref<TeamManager> again = Teams()) co_await again->GetTeamInfo(base->TeamId);
}

void TeamInfoWindow::SetTeam() {
  if (StopWhileMarching() || !teamData) return;
  const auto picker = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(UIUtils::kMaskKeepTop);
  if (!picker) return;
  picker->InitDefaultFight({this,
                            [this](int armyId) {
                              const Ref<TeamManager> teams = Teams();
                              if (!teams || !teamData) return;
                              const TeamListInfo& base = *teamData->BaseInfo;
                              // Decided when the player confirms, not when the picker opens,
                              // because a team change may arrive in between. A player who already
                              // has an army in the team causes a refresh by team id, and the
                              // picked army id is not passed on.
                              if (HasTeam()) {
                                teams->RefreshTeam(base.TeamId);
                              } else {
                                teams->JoinTeam(armyId, base.PlayerId, base.ArmyId, base.TeamId);
                              }
                            }},
                           ToLanguage(kTakePart), false, true);
}

Task<> TeamInfoWindow::QuitTeam() {
  if (StopWhileMarching() || !teamData) co_return;
  if (teamData->Units.Count() <= kSmallTeam && !co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskQuit))) co_return;
  // Read after the question, since the entry or the whole record may have changed while it was
  // open.
  const Ptr<TeamUnitInfo> own = OwnEntry();
  const Ref<TeamManager> teams = Teams();
  if (!own || !teams || !teamData) co_return;
  if (co_await teams->QuitTeam(teamData->BaseInfo->TeamId, own->ArmyInfo ? own->ArmyInfo->TeamId : 0)) FinishWindow();
}

Task<> TeamInfoWindow::CancelTeam() {
  if (StopWhileMarching() || !teamData) co_return;
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskDisband))) co_return;
  const Ref<TeamManager> teams = Teams();
  if (!teams || !teamData) co_return;
  if (co_await teams->CancelTeam(teamData->BaseInfo->TeamId)) FinishWindow();
}

Task<> TeamInfoWindow::StartFight() {
  if (StopWhileMarching() || !teamData) co_return;
  if (IsEnd()) {
    Tip(kTargetFallen);
    co_return;
  }
  if (teamData->Units.Count() <= kSmallTeam && !co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskSmallTeam)))
    co_return;
  const Ref<TeamManager> teams = Teams();
  if (!teams || !teamData) co_return;
  // Keeps the record alive through the two waits below; OnTeamChange may replace teamData in the
  // meantime, and the march position is still needed at the end.
  const Ptr<TeamListInfo> base = teamData->BaseInfo;
  if (!co_await teams->StartTeam(base->TeamId)) co_return;
  const TeamUnitHallInfo none;
  const TeamUnitHallInfo& att = base->Att ? *base->Att : none;
  co_await WorldMapControl::Instance().EnterWorldMap(att.Posx, att.Posy, true);
}

void TeamInfoWindow::SetTeamPowerLimit() {
  const auto setting = UIManager::Instance().OpenWindowReturnWin<TeamSettingWindow>(UIUtils::kMaskKeepTop);
  if (!setting) return;
  const int64_t limit = teamData && teamData->BaseInfo ? teamData->BaseInfo->PowerLimit : 0;
  setting->ShowData(limit, {this, [this](int64_t value) { SetPowerToServer(value); }});
}

Task<> TeamInfoWindow::SetPowerToServer(int64_t limit) {
  const Ref<TeamManager> teams = Teams();
  if (!teams || !teamData) co_return;
  // On a refusal the settings window stays open and no success tip is shown, so the player can
  // send a value again.
  if (!co_await teams->SetPower(teamData->BaseInfo->TeamId, limit)) co_return;
  UIManager::Instance().FinishWindow<TeamSettingWindow>();
  Tip(kLimitSaved);
}

Task<> TeamInfoWindow::SendToWorld() { co_await SendToChat(kWorldChannel); }

Task<> TeamInfoWindow::SendToGang() {
  if (IsChatBtnCD()) {
    Tip(kGuildCoolDown);
    co_return;
  }
  // The time is set before the message goes out, so that a second tap meets the cooldown while the
  // first message is still being sent. SetCountDown then reads it to show the timer.
  if (const Ref<TeamManager> teams = Teams()) teams->SetTime();
  SetCountDown();
  co_await SendToChat(kGuildChannel);
}

Task<> TeamInfoWindow::SendToChat(int channel) {
  if (!teamData || !teamData->BaseInfo) co_return;
  const TeamListInfo& base = *teamData->BaseInfo;
  const Maybe<const MonsterModelDefine> target = ToMonsterDefine(base.TarModel);
  // The link is complete before the wait, so base, a reference into teamData, is not used after a
  // possible change of record. A target without a table row gives name id 0.
  const UIUtils::ChatLink link = UIUtils::JoinTeamHref(base.TeamId, target ? target->NameId : 0, base.PowerLimit);
  co_await UIUtils::SendToChat(link, static_cast<UIUtils::ChatChanel>(channel));
}

// Takes the heroes of the whole team as AnalysisArmys last collected them, not just the player's
// own.
void TeamInfoWindow::ShowEffectWindow() { UIUtils::OpenTeamBuffWindow(armys, false, true, true); }

}  // namespace game
