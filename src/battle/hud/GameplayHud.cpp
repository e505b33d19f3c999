/*
 * Shows the state of a running battle over the field: the sides' panels, a bar for each hero, the
 * clock, and the numbers and texts that rise from the fighting. UpdateHudSystem looks for the open
 * window, fills it once from the battle's groups, then passes on the remaining time at each
 * Execute and the groups' hit points through a listener. GameplayHud hands rising texts to the
 * controller it makes in OnAwake. The heroes' bars follow their heroes in their own update; in the
 * late update the window shifts those that overlap, and each bar undoes its shift before it
 * follows again.
 */
#include "battle/hud/GameplayHud.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "army/ArmyFormation.h"
#include "army/formation/EffectChangeAnimation.h"
#include "army/formation/FormationBuffList.h"
#include "assets/AC_UI.h"
#include "battle/aim/HeroSkillIndicator.h"
#include "battle/camera/GameplayCameraEffect.h"
#include "battle/data/GameplayConfig.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/TickEventProcessor.h"
#include "battle/model/GameContext.h"
#include "battle/view/GameplayController.h"
#include "battle/view/RaiseObjViewController.h"
#include "common/containers/Sort.h"
#include "common/scene/DelayAction.h"
#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/RowAssets.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/heroes/Heroes.h"
#include "config/pve/Challenge.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(HudPlayerInfo, Component,
          FIELDS(PlayerName, PlayerPower, PlayerHeadImg, HpBar, HpText, TeamPlayersHead, TeamPlayersInfo),
          OPTIONAL(BuffList, MaxHp));
COMPONENT(HeroStatusIndicator, WorldPosTracker,
          FIELDS(HeadIcon, HeroBarImage, HeroFlag, SoldierKindIcon, HeroNameTxt, HpBar, ChargingBar, ChargingBarParent,
                 ChargingDisappearImage, ChargingDisappearEffect, Content));
COMPONENT(GameplayHud, WindowBase,
          FIELDS(HeroStatusIndicators, HeroSkillIndicators, EnergyBar, TimeText, MyHudPlayerInfo, EnemyHudPlayerInfo,
                 ExitButton, WithdrawUI, Tweeners, Bottom, LeftLoseEffectParent, RightLoseEffectParent),
          OPTIONAL(EffectChangeAnimation, JoiningSign), ACTIONS(OnExitClick));

namespace {

constexpr TextId kExitAsk{10618};
/// The heroes' bars show this long after they were made, once the figures stand.
constexpr float kStatusShowDelay = 0.5f;
constexpr float kExpandDelay = 0.5f;
constexpr float kChallengeBuffInterval = 0.2f;

/// A missing sprite leaves the image black.
void SetUISprite(const Ref<Image>& image, std::string_view name) {
  if (!image) return;
  OrloUtils::SetSpriteAndColor(image, name.empty() ? Ref<Sprite>() : AC_UI::GetAssetFromUI<Sprite>(name));
}

std::string HeadOf(const GameEntity& entity) { return entity.hasHeroHead() ? entity.heroHead().headIcon : ""; }

/// A fallen formation's hero is told in its side's column of the open HUD.
void RaiseLoseTextOnHud(GameEntity& hero, const std::string& text) {
  // Without an open HUD the text is dropped.
  if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->RaiseLoseText(hero, text);
}

// Runs while the program's static data is set up, so the hook is in place before any window opens;
// the reset handler sets it again, so that it outlasts a reset.
const bool kLoseTextHooked = [] {
  RaiseLoseText = &RaiseLoseTextOnHud;
  OnEveryReset([] { RaiseLoseText = &RaiseLoseTextOnHud; });
  return true;
}();

}  // namespace

// ---- Side panel

void HudPlayerInfo::Init(const proto::GroupData& groupData, int32_t maxHp) {
  // A side without a text of ours is a lord, named as he wrote it.
  const std::string name =
      groupData.NameId >= 1 ? LanguageManager::ToLanguage(groupData.NameId) : UIUtils::PlayerTextInRich(groupData.Name);
  Init(name, groupData, maxHp);
}

// Prepares the panel for a new battle. MaxHp has to be set here before UpdateHp runs, as that
// clamps and divides by it. The bar jumps to full without a fade, while the hit point text waits
// for the first UpdateHp.
void HudPlayerInfo::Init(std::string_view playerName, const proto::GroupData& groupData, int32_t maxHp) {
  if (PlayerName) PlayerName->SetText(playerName);
  SetUISprite(PlayerHeadImg, groupData.HeadImg);
  // Rounded to the nearest whole number before the digits are grouped: 1234.6 is shown as 1235.
  if (PlayerPower) PlayerPower->SetText(Format("{0:N0}", static_cast<int32_t>(std::llround(groupData.Power))));
  SetTeammateInfo(groupData);
  MaxHp = maxHp;
  if (HpBar) HpBar->SetPercent(1);
  SetBuffs({});
}

void HudPlayerInfo::SetBuffs(const List<FormationBuffData>& buffs) {
  if (BuffList) BuffList->SetData(buffs);
}

// Hides all slots first, so that a smaller team leaves nobody from an earlier one on show. A
// teammate's index is his slot in both lists, which may differ in length; a null entry leaves its
// slot hidden, and teammates beyond the slots are not shown.
void HudPlayerInfo::SetTeammateInfo(const proto::GroupData& groupData) {
  for (const auto& head : TeamPlayersHead) {
    if (head) head->node->SetActive(false);
  }
  for (const auto& info : TeamPlayersInfo) {
    if (info) info->node->SetActive(false);
  }
  for (int i = 0; i < groupData.TeamPlayers.Count(); ++i) {
    const auto& mate = groupData.TeamPlayers[i];
    if (!mate) continue;
    if (i < TeamPlayersHead.Count() && TeamPlayersHead[i]) {
      SetUISprite(TeamPlayersHead[i], mate->HeadImg);
      TeamPlayersHead[i]->node->SetActive(true);
    }
    if (i < TeamPlayersInfo.Count() && TeamPlayersInfo[i]) {
      UIUtils::SetPlayerText(TeamPlayersInfo[i], mate->Name);
      TeamPlayersInfo[i]->node->SetActive(true);
    }
  }
}

void HudPlayerInfo::UpdateHp(int32_t hp) {
  // With MaxHp 1000, 1200 is shown as 1000 and -5 as 0. The inner max keeps the upper bound from
  // falling below the lower one, for which std::clamp has no defined result.
  const int32_t clamped = std::clamp(hp, 0, std::max(MaxHp, 0));
  if (HpText) HpText->SetText(Format("{0} / {1}", clamped, MaxHp));
  if (HpBar) HpBar->FadeToPercent(MaxHp > 0 ? static_cast<float>(clamped) / static_cast<float>(MaxHp) : 0.f);
}

// ---- A hero's bar

void HeroStatusIndicator::Init(const GameEntity& heroEntity) {
  const bool enemy = GameplayContext::IsEnemy(heroEntity);
  SetUISprite(HeroBarImage, enemy ? "TY141_Xuetiao03" : "TY141_Xuetiao04");
  SetUISprite(HeroFlag, enemy ? "TY268_Flag02" : "TY268_Flag01");
  const GameEntity* formation = GameplayContext::GetFormationByReference(heroEntity);
  // The flags are set by now, but without a formation there is nothing to fill in, and the
  // countdown to showing the bar is not started.
  if (!formation) return;
  MaxHp = formation->hasMaxHp() ? static_cast<float>(formation->maxHp().MaxHp) : 0.f;
  const float hp = formation->hasHp() ? static_cast<float>(formation->hp().Hp) : 0.f;
  if (HpBar) HpBar->SetPercent(MaxHp > 0 ? hp / MaxHp : 0.f);
  const auto& actor = formation->hasActor() ? formation->actor().ActorData : nullptr;
  // Without an actor or a table row this stays empty, and the head and the name below fall back to
  // a missing sprite and an empty text.
  const auto hero = actor ? ToHeroDefine(actor->HeroConfigId) : Maybe<const tables::HeroDefine>();
  SetUISprite(HeadIcon, hero ? std::string_view(hero->HeadIcon) : std::string_view());
  if (HeroNameTxt) {
    // A nickname on the formation goes before the hero's name from the table.
    if (formation->hasHeroNick()) {
      HeroNameTxt->SetText(formation->heroNick().NickName);
    } else {
      HeroNameTxt->SetText(hero ? HeroNameWithColor(*hero) : std::string());
    }
  }
  if (SoldierKindIcon) {
    const bool soldiers = GameplayContext::HasSoldierInFormation(*formation);
    SoldierKindIcon->node->SetActive(soldiers);
    if (soldiers && actor) {
      const auto soldier = ToSoldierDefine(actor->SoldierConfigId);
      SetUISprite(SoldierKindIcon, soldier ? std::string_view(soldier->KindIcon) : std::string_view());
    }
  }
  // Settles the order of bars at the same spot in StackHeroStatusIndicators.
  _heroIndex = heroEntity.creationIndex();
  // Starts the countdown in OnUpdate that turns Content on.
  _showIn = kStatusShowDelay;
}

// Sets the bar at once, unlike the side panel, which fades. At 0 or less the whole bar is switched
// off, not just emptied.
void HeroStatusIndicator::UpdateHp(int32_t hp) {
  if (HpBar) HpBar->SetPercent(MaxHp > 0 ? static_cast<float>(hp) / MaxHp : 0.f);
  node->SetActive(hp > 0);
}

void HeroStatusIndicator::ShowChargingBar(bool show) {
  if (ChargingBarParent) ChargingBarParent->SetActive(show);
}

void HeroStatusIndicator::ShowChargingBarDisappearEffect(Color color) {
  if (ChargingDisappearImage) ChargingDisappearImage->SetColor(color);
  if (ChargingDisappearEffect) ChargingDisappearEffect->Reset();
}

void HeroStatusIndicator::UpdateChargingProgress(float percent) {
  if (ChargingBar) ChargingBar->SetPercent(percent);
}

// Stops a running countdown too, so a bar switched on again stays blank until Init starts a new
// one.
void HeroStatusIndicator::OnDisable() {
  if (Content) Content->SetActive(false);
  _showIn = -1;
}

// The shift is undone only if the bar still stands where the stacking put it; if something else
// has moved it since, that position is kept.
void HeroStatusIndicator::OnUpdate() {
  // A bar whose hero is gone stays where it is; undoing the stacking first keeps it from sinking frame by frame.
  if (std::exchange(_isStacked, false) && node->LocalPosition() == _stacked) node->SetLocalPosition(_followed);
  // Has to start from the unshifted position; the new shift comes later in the frame, from the
  // window's late update.
  WorldPosTracker::OnUpdate();
  // A negative value means that no countdown runs. At 0.016 seconds a frame, the delay of 0.5 ends
  // in the 32nd frame.
  if (_showIn < 0) return;
  _showIn -= Time::Delta();
  if (_showIn > 0) return;
  _showIn = -1;
  if (Content) Content->SetActive(true);
}

// ---- The window

Ref<GameplayHud> GameplayHud::Find() {
  (void)kLoseTextHooked;
  return UIManager::Instance().FindWindow<GameplayHud>();
}

void GameplayHud::OnAwake() {
  WindowBase::OnAwake();
  // The window owns this controller. The Raise methods check for it, so a call before this point
  // shows nothing.
  _raise = std::make_unique<game::RaiseObjViewController>(node, LeftLoseEffectParent, RightLoseEffectParent);
}

// The stacking needs bars that have already followed their heroes in this frame, which is why it
// is done in the late update.
void GameplayHud::OnLateUpdate() {
  ShowWhileJoining();
  if (HeroStatusIndicators) {
    // In the bars' own units: the sides' panels and the clock, under which a bar drops below them, and the own skill
    // buttons and the way out, over which it rises.
    const auto measure = [&](const Ref<Node>& shown, List<Rect>& into) {
      // A hidden panel or button takes no room, so the bars may stand where it would be.
      if (!shown || !shown->ActiveInHierarchy()) return;
      const Rect at = CanvasSpace::ScreenRect(shown);
      const std::optional<Vec2> low = CanvasSpace::ScreenToLocal(HeroStatusIndicators, at.Min());
      const std::optional<Vec2> high = CanvasSpace::ScreenToLocal(HeroStatusIndicators, at.Max());
      // Both corners must convert. Sorting them again gives a proper rectangle even if the
      // conversion swaps an axis.
      if (low && high) into.push_back(Rect::FromMinMax(glm::min(*low, *high), glm::max(*low, *high)));
    };
    // The lists are members refilled at each late update, so the rectangles of the last one have
    // to go first.
    panelRects_.clear();
    for (const Ref<Node>& panel : Tweeners) measure(panel, panelRects_);
    footRects_.clear();
    if (HeroSkillIndicators) {
      for (const Ref<Node>& button : HeroSkillIndicators->Children()) measure(button, footRects_);
    }
    measure(EnergyBar ? EnergyBar->node : Ref<Node>(), footRects_);
    measure(ExitButton, footRects_);
    StackHeroStatusIndicators(*HeroStatusIndicators, panelRects_, footRects_);
  }
  // Comes after the stacking, so that the bonus lines avoid the bars where they finally stand.
  if (EffectChangeAnimation && EffectChangeAnimation->IsPlaying()) KeepEffectsClear();
}

// Until the battle's initial data comes the field stays empty, for a while where the ready word went unheard (it is
// said again only after a while) or is answered late: the player is told that the battle is coming, and keeps the way
// out.
void GameplayHud::ShowWhileJoining() {
  if (!JoiningSign) return;
  const Ref<GameplayController> controller = GameplayController::Instance();
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  // The waiting view already tells the player to wait, so the sign gives way to it.
  const bool screenWaits = root && root->WaitingView && root->WaitingView->IsWaiting() != 0;
  const bool joining = controller && controller->IsJoiningLive() && !screenWaits;
  if (JoiningSign->ActiveSelf() != joining) JoiningSign->SetActive(joining);
}

// The bonus lines rise where the field happens to be open: in a team battle the heroes stand all over the middle of
// the screen, so the lines step up or down past the heroes' bars, the sides' panels and the buttons.
void GameplayHud::KeepEffectsClear() {
  // Works in screen coordinates throughout, unlike the stacking, which uses the bars' own units.
  // The caller must have checked EffectChangeAnimation, which is used below without a test.
  List<Rect> taken;
  const auto take = [&](const Ref<Node>& shown) {
    if (shown && shown->ActiveInHierarchy()) taken.push_back(CanvasSpace::ScreenRect(shown));
  };
  if (HeroStatusIndicators) {
    for (const Ref<Node>& child : HeroStatusIndicators->Children()) {
      const Ref<HeroStatusIndicator> bar = child->Get<HeroStatusIndicator>();
      // Content is measured rather than the bar's node, so a bar still in its show delay does not
      // push the lines away.
      if (bar && bar->Content) take(bar->Content);
    }
  }
  for (const Ref<Node>& tweener : Tweeners) take(tweener);
  take(Bottom);
  take(ExitButton);
  EffectChangeAnimation->KeepClearOf(taken, CanvasSpace::ScreenRect(node));
}

// Heroes locked in melee stand on one spot. The bars drop rather than rise, since the sides' panels fill the top of
// the screen. Each drop is strictly downward, to just below a bar or panel already placed, so placing a bar ends after
// at most one drop per bar or panel placed before it. The rise over the bottom's buttons is the same walk upward, from
// the lowest bar, so a bar that drops onto them rises again rather than sinking under them.
void GameplayHud::StackHeroStatusIndicators(const Node& parent, std::span<const Rect> panels,
                                            std::span<const Rect> footers) {
  // One bar during the stacking: `followed` stays where the tracking put it, while `at` is moved.
  // Only the height of `at` changes, so a bar stays in line with its hero.
  struct Bar {
    HeroStatusIndicator* indicator;
    Vec3 followed;
    Vec2 size;
    Vec3 at;
  };
  List<Bar> bars;
  for (const Ref<Node>& child : parent.Children()) {
    const Ref<HeroStatusIndicator> bar = child->Get<HeroStatusIndicator>();
    // Bars that are off or not yet shown are neither moved nor avoided.
    if (!child->ActiveSelf() || !bar || !bar->Content || !bar->Content->ActiveSelf()) continue;
    bars.push_back({bar.Get(), child->LocalPosition(), child->Size(), child->LocalPosition()});
  }
  // A single bar with nothing fixed around it cannot overlap.
  if (bars.empty() || (bars.Count() < 2 && panels.empty() && footers.empty())) return;
  // Moves each bar in turn, by `down` or up, to just past the rectangles and the bars placed before it that it covers.
  const auto stack = [&bars](std::span<const Rect> fixed, bool down) {
    List<std::pair<Vec3, Vec2>> placed;
    for (const Rect& rect : fixed) placed.push_back({Vec3(rect.Center(), 0), Vec2(rect.width, rect.height)});
    for (Bar& bar : bars) {
      // Goes through the whole list again after a move, since the new place may cover something
      // that was already passed.
      for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [other, size] : placed) {
          // Two boxes overlap when their centres are closer than half their summed sizes on both
          // axes, so a bar's position is taken as its centre. For two bars of 100 by 20 at the
          // same x and heights 50 and 45, the reach is 20, and the second drops to 50 - 20 = 30.
          // Boxes that just touch count as clear.
          const Vec2 reach = (size + bar.size) * 0.5f;
          if (std::fabs(other.x - bar.at.x) >= reach.x || std::fabs(other.y - bar.at.y) >= reach.y) continue;
          const float past = down ? other.y - reach.y : other.y + reach.y;
          // rounding: already as far as this one can push it
          if (down ? past >= bar.at.y : past <= bar.at.y) continue;
          bar.at.y = past;
          moved = true;
        }
      }
      // Once placed, a bar stays put for the rest of this pass; only later bars make way.
      placed.push_back({bar.at, bar.size});
    }
  };
  // The highest bar is placed first and keeps its place if no panel covers it; then the leftmost.
  // The hero's index decides between equal positions, so that bars on one spot do not trade places
  // from frame to frame.
  SortBy(bars, [](const Bar& bar) { return std::tuple(-bar.followed.y, bar.followed.x, bar.indicator->_heroIndex); });
  stack(panels, true);
  if (!footers.empty()) {
    // Sorted anew by the heights that the first pass left, lowest first, since a bar pushed up can
    // only run into those above it.
    SortBy(bars, [](const Bar& bar) { return std::tuple(bar.at.y, bar.at.x, bar.indicator->_heroIndex); });
    stack(footers, false);
  }
  for (const Bar& bar : bars) {
    // Only a bar that was really moved is marked, so that its next OnUpdate restores the followed
    // position before tracking.
    if (bar.at == bar.followed) continue;
    bar.indicator->_followed = bar.followed;
    bar.indicator->_stacked = bar.at;
    bar.indicator->_isStacked = true;
    bar.indicator->node->SetLocalPosition(bar.at);
  }
}

// Switches off what Expand and ExpandBottom switch on, so that the parts start hidden and appear
// afresh when the window is next used.
void GameplayHud::DoDisable() {
  WindowBase::DoDisable();
  if (Bottom) Bottom->SetActive(false);
  for (const auto& tweener : Tweeners) {
    if (tweener) tweener->SetActive(false);
  }
}

// The sign of `delta` chooses between healing and damage, and `kind` is read for damage only. A
// loss of 120 comes in as -120 and is raised as 120; a change of 0 shows nothing.
void GameplayHud::RaiseHpDelta(const GameEntity& entity, int32_t delta, int32_t kind) {
  if (delta == 0 || !_raise) return;
  const Vec3 pos = GameplayContext::GetCorrectedPosition(entity);
  const bool enemy = GameplayContext::IsEnemy(entity);
  if (delta > 0) {
    _raise->RaiseHealNumber(delta, pos, enemy);
    return;
  }
  const auto damage = static_cast<DamageEnum>(kind);
  if (damage == DamageEnum::Skill || damage == DamageEnum::Critical) {
    if (damage == DamageEnum::Skill) {
      _raise->RaiseSkillDamageNumber(-delta, pos, enemy);
    } else {
      _raise->RaiseCriticalDamageNumber(-delta, pos, enemy);
    }
    const Ref<GameplayController> controller = GameplayController::Instance();
    // The controller gives out an interface, while ShakeHalf belongs to the concrete class. With
    // no controller or another implementation the number still rises, just without the shake.
    if (auto* effect = controller ? dynamic_cast<GameplayCameraEffect*>(controller->CameraEffects()) : nullptr) {
      effect->ShakeHalf();
    }
    return;
  }
  _raise->RaiseDamageNumber(-delta, pos, enemy);
}

void GameplayHud::RaiseMiss(const GameEntity& entity) {
  if (_raise) _raise->RaiseMiss(GameplayContext::GetCorrectedPosition(entity), GameplayContext::IsEnemy(entity));
}

void GameplayHud::RaiseSkillText(const GameEntity& entity, std::string_view text) {
  if (!_raise) return;
  // An entity without a hero grade is shown as grade 5.
  const int32_t grade = entity.hasHeroGrade() ? entity.heroGrade().grade : 5;
  _raise->RaiseSkillText(text, grade, HeadOf(entity), GameplayContext::GetCorrectedPosition(entity),
                         GameplayContext::IsEnemy(entity));
}

void GameplayHud::RaiseSkillTalk(const GameEntity& entity, std::string_view text) {
  if (_raise) {
    // The flag is turned round here: this call takes true for the viewer's own side, where the
    // other Raise calls take true for the enemy.
    _raise->RaiseSkillTalk(text, GameplayContext::GetCorrectedPosition(entity), !GameplayContext::IsEnemy(entity));
  }
}

void GameplayHud::RaiseLoseText(const GameEntity& entity, std::string_view text) {
  if (_raise) _raise->RaiseLoseText(text, HeadOf(entity), GameplayContext::IsEnemy(entity));
}

void GameplayHud::RaiseChallengeBuff(std::string_view content, Vec3 uiPos, bool self) {
  if (_raise) _raise->RaiseChallengeBuff(content, uiPos, self);
}

// Raises the lines one by one with a pause after each. The list is taken by value because the
// coroutine goes on after the caller has returned, when a reference could point to a list that is
// gone.
Task<> GameplayHud::ShowChallengeBuff(List<int32_t> buffs) {
  const auto& config = *GameplayConfig::Value();
  const Ref<GameplayHud> self = this;
  // Counts the lines across all groups, so that each stands below the one before: with an offset
  // of 40, the third line is 80 under the start.
  int index = 0;
  for (const int32_t groupId : buffs) {
    const auto group = ToChallengeHeroJinNangDefine(groupId);
    if (!group) continue;
    const Ptr<List<int>> ids = ParseExcelStringTool::ToIntList(group->Buff, ',');
    if (!ids) continue;
    for (const int buffId : *ids) {
      // The window may have gone during the wait, so this is checked before its members are used
      // again.
      if (!self) co_return;
      const auto buff = ToChallengeHeroJinNangBuffDefine(buffId);
      const bool isSelf = IsChallengeBuffSelf(group->Type);
      const Vec3 pos =
          config.ChallengeBuffStartPos - Vec3(0, static_cast<float>(config.ChallengeBuffPosOffsetY * index), 0);
      RaiseChallengeBuff(buff ? LanguageManager::ToLanguage(buff->Desc) : std::string(), pos, isSelf);
      co_await WaitSeconds(kChallengeBuffInterval, this);
      ++index;
    }
  }
}

bool GameplayHud::IsChallengeBuffSelf(int32_t type) { return type != 3 && type != 4; }

void GameplayHud::ShowWithdrawUI() {
  if (!WithdrawUI) return;
  // Switched off first, because switching on a node that is already on would change nothing and
  // the display would not start over.
  WithdrawUI->node->SetActive(false);
  WithdrawUI->node->SetActive(true);
}

// Clears what belongs to one battle: bars, skill buttons, clock and energy. The exit button stays
// hidden until InitBattleMode decides whether the next mode has one.
void GameplayHud::Reset() {
  for (const Ref<Node>& parent : {HeroStatusIndicators, HeroSkillIndicators}) {
    if (!parent) continue;
    for (const auto& child : parent->Children()) child->Destroy();
  }
  UpdateTime(0);
  if (EnergyBar) EnergyBar->SetPercent(0);
  if (ExitButton) ExitButton->SetActive(false);
}

// Waits a frame and then the delay before the panels are switched on; the waits are tied to this
// window.
Task<> GameplayHud::Expand() {
  co_await NextFrame(this);
  co_await WaitSeconds(kExpandDelay, this);
  for (const auto& tweener : Tweeners) {
    if (tweener) tweener->SetActive(true);
  }
}

Task<> GameplayHud::ExpandBottom() {
  co_await NextFrame(this);
  co_await WaitSeconds(kExpandDelay, this);
  if (Bottom && !Bottom->ActiveSelf()) Bottom->SetActive(true);
}

Ref<HeroStatusIndicator> GameplayHud::GetHeroStatusIndicator() {
  return AC_UI::GetAsset<HeroStatusIndicator>(AC_UI::Items::HeroStatusIndicator, HeroStatusIndicators);
}

Ref<HeroSkillIndicator> GameplayHud::GetHeroSkillIndicator() {
  return AC_UI::GetAsset<HeroSkillIndicator>(AC_UI::Items::HeroSkillIndicator, HeroSkillIndicators);
}

void GameplayHud::InitBattleMode(BattleMode mode) {
  const bool tutorial =
      mode == BattleMode::Tutorial || mode == BattleMode::FirstTutorial || mode == BattleMode::ResourceTutorial;
  // The tutorial battles offer no way out.
  if (ExitButton) ExitButton->SetActive(!tutorial);
}

void GameplayHud::InitGroupData(const proto::GroupData& groupData, bool isEnemy, int32_t maxHp) {
  InitGroupData(groupData, isEnemy, maxHp, {});
}

void GameplayHud::InitGroupData(const proto::GroupData& groupData, bool isEnemy, int32_t maxHp,
                                const List<FormationBuffData>& buffs) {
  if (const Ref<HudPlayerInfo> info = GetHudPlayerInfo(isEnemy)) {
    info->Init(groupData, maxHp);
    // Must follow Init, which empties the buff list.
    info->SetBuffs(buffs);
  }
}

void GameplayHud::ShowFormationEffect(const List<int32_t>& heroes, const List<int32_t>& soldierTypes) {
  UIUtils::ShowEffectChange(EffectChangeAnimation, heroes, soldierTypes);
}

void GameplayHud::UpdateGroupTotalHp(int32_t hp, bool isEnemy) {
  if (const Ref<HudPlayerInfo> info = GetHudPlayerInfo(isEnemy)) info->UpdateHp(hp);
}

void GameplayHud::UpdateTime(int32_t timeRemain) {
  // Called at each Execute, but the text is built again only when the whole second changes.
  if (timeRemain == _timeRemain) return;
  _timeRemain = timeRemain;
  if (TimeText) TimeText->SetText(UIUtils::ToTimespanFormatStr(timeRemain, true));
}

Ref<HudPlayerInfo> GameplayHud::GetHudPlayerInfo(bool isEnemy) const {
  return isEnemy ? EnemyHudPlayerInfo : MyHudPlayerInfo;
}

void GameplayHud::OnExitClick() {
  UIUtils::MsgWindowAsk(LanguageManager::ToLanguage(kExitAsk), Action(this, &GameplayHud::ConfirmExit), Action());
}

void GameplayHud::ConfirmExit() {
  const Ref<GameplayController> controller = GameplayController::Instance();
  // Checked when the answer comes, since the battle may have ended while the question was open.
  if (!GameplayController::IsInBattle() || !controller) return;
  // The mode is read only once the context is set up. Before that, a live battle still being
  // joined is known by the controller alone, and it too has to be left as a live one.
  if ((GameplayContext::IsInit && GameplayContext::Mode() == BattleMode::Live) || controller->IsJoiningLive()) {
    controller->LeaveLiveBattle();
  } else {
    controller->Back();
  }
}

// ---- The system

void UpdateHudSystem::GatherFormation(const List<Ptr<proto::ActorData>>& actors, List<int32_t>& heroes,
                                      List<int32_t>& soldierTypes) {
  // Adds each hero and each arm type once, keeping the order of first appearance. An actor without
  // soldiers still counts for his hero, and two soldier rows of the same type give one entry.
  for (const auto& actor : actors) {
    if (!actor) continue;
    if (actor->HeroConfigId != 0 && !heroes.Contains(actor->HeroConfigId)) heroes.push_back(actor->HeroConfigId);
    if (actor->SoldierConfigId == 0) continue;
    // The formation bonus is keyed by arm types, which the soldier rows give.
    const auto soldier = ToSoldierDefine(actor->SoldierConfigId);
    if (soldier && !soldierTypes.Contains(soldier->Type)) soldierTypes.push_back(soldier->Type);
  }
}

void UpdateHudSystem::Initialize() {
  // Once the window is found, later calls do nothing, so the groups are listened to only once.
  // While it is not open, each call looks again.
  if (_hud) return;
  _hud = GameplayHud::Find();
  if (!_hud) return;
  GameContext& game = GameplayContext::Game();
  _hud->InitBattleMode(GameplayContext::Mode());
  const auto scene = ToBattleSceneConfig(GameplayContext::BattleType);
  const bool effects = scene && scene->ShowFormationEffect > 0;
  if (game.hasGroupArr() && game.groupArr().GroupArr) {
    for (const Ref<GameEntity>& group : *game.groupArr().GroupArr) {
      if (!group || !group->hasGroupData() || !group->groupData().GroupData) continue;
      const bool enemy = GameplayContext::IsEnemy(*group);
      List<FormationBuffData> buffs;
      if (effects && group->groupData().OwnActors) {
        // A fault in one side's buff data is caught here, so that its panel is still filled and
        // the other groups get their turn.
        try {
          List<int32_t> heroes, soldierTypes;
          GatherFormation(*group->groupData().OwnActors, heroes, soldierTypes);
          // The bonus animation is for the viewer's side only, while the buff lists are built for
          // both.
          if (!enemy) _hud->ShowFormationEffect(heroes, soldierTypes);
          if (const auto formation =
                  FormationBuffUtils::ToFormationBuffData(ArmyFormationExtend::GetFormationDefine(soldierTypes))) {
            buffs.push_back(*formation);
          }
          for (auto& line : FormationBuffUtils::CreateBuffDataListByHeroes(heroes)) buffs.push_back(std::move(line));
        } catch (const std::exception& e) {
          // The list keeps what was added before the fault.
          Log::Error("UpdateHudSystem: the formation buffs of a side: {0}", e.what());
        }
      }
      // A group without a known maximum gets 0, which UpdateHp shows as an empty bar instead of
      // dividing by it.
      const int32_t maxHp = group->hasGroupTotalHpMax() ? group->groupTotalHpMax().Hp : 0;
      _hud->InitGroupData(*group->groupData().GroupData, enemy, maxHp, buffs);
      // From here on, changes of the group's hit points arrive in OnGroupTotalHp.
      group->AddGroupTotalHpListener(this);
    }
  }
  // Not awaited: the panels open on their own while the battle goes on.
  _hud->Expand();
}

void UpdateHudSystem::Execute() {
  if (!_hud) return;
  GameContext& game = GameplayContext::Game();
  const float total = game.hasBattleTotalTime() ? game.battleTotalTime().Time : 0.f;
  const float now = GameplayContext::GameTime();
  // Rounded up, so that the clock reaches 0 only when the time is really over: with a total of
  // 180, at 179.2 it still shows 1. Past the end it stays at 0.
  _hud->UpdateTime(std::max(0, static_cast<int32_t>(std::ceil(total - now))));
  _hud->SetGameTime(now);
}

void UpdateHudSystem::OnGroupTotalHp(GameEntity& entity, int32_t hp) {
  if (_hud) _hud->UpdateGroupTotalHp(hp, GameplayContext::IsEnemy(entity));
}

}  // namespace game
