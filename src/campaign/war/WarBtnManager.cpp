/*
 * Runs the command bar of the war map: which buttons show, which are greyed, and what a click
 * does. SetBtnsState takes a bit mask of the buttons to show and has the visible ones that carry a
 * rule work out target, energy and time limit, which each button stores. A click is judged by
 * those stored flags: either RefusalTip gives a text to show, or onClick is raised and a handler
 * passes the command to the selection manager. The switch for automatic battle runs beside this,
 * with its own cooldown display.
 */
#include "campaign/war/WarBtnManager.h"

#include <algorithm>

#include "campaign/GodsWarManager.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarSelectManager.h"
#include "campaign/war/WarTimeManager.h"
#include "common/text/Format.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/campaign/GodsWar.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/TextEffects.h"

namespace game {
namespace {

constexpr int32_t kNoTarget = 11559, kWithMove = 11560, kNoEnergy = 11561, kWrongTime = 11562;
constexpr int32_t kSwitchedOn = 11563, kSwitchedOff = 11564, kNotYet = 11565;
constexpr int32_t kMoveOper = 1;

GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

// Null while no war view exists, so the handlers ask again at each click and do nothing then.
WarSelectManager* Selection() {
  auto* war = GodsWarInstance::Instance();
  return war ? war->SelectManager.Get() : nullptr;
}

int32_t CurrentTime() {
  const auto* war = GodsWarInstance::Instance();
  return war && war->TimeManager ? war->TimeManager->currentTime : 0;
}

std::string OperName(const Maybe<const GodsWarOperDefine>& row) {
  return ColorUtils::withColor(row ? LanguageManager::ToLanguage(row->NameId) : std::string(), ColorUtils::BLUE);
}

}  // namespace

COMPONENT(WarBtnItem, Component, OPTIONAL(btn, btnEffect));
COMPONENT(WarBtnManager, Component,
          FIELDS(normalAttackBtn, nightAttackBtn, nightRest, normalRest, cancleBtn, nextBtn, firstAttackBtn, moveBtn,
                 autoBtn, cdBtn, autoOn, autoOff, cdText, cdImage, mask),
          ACTIONS(AutoBtn, CdClick));

// ---- One button

void WarBtnItem::OnCreate() {
  if (!btn || !btnEffect) Reset();
  if (btn) btn->onClick.Add(this, &WarBtnItem::BtnClick);
}

void WarBtnItem::Reset() {
  if (!btn) btn = node->Get<Button>();
  if (!btnEffect) btnEffect = node->Get<ButtonEffect>();
}

void WarBtnItem::SetBtnState(int32_t energy, bool hasTarget, bool withMove) {
  // No row, as for operation 0, means no energy or time rule; only a missing target can still grey
  // the button.
  const Maybe<const GodsWarOperDefine> row = operId > 0 ? ToGodsWarOperDefine(operId) : nullptr;
  const Maybe<const GodsWarOperDefine> moving = ToGodsWarOperDefine(kMoveOper);
  if (!row) {
    SetGray(hasTarget, true, true, withMove);
    return;
  }
  // A move made along with the operation is paid in the same sum: with 2 for an attack and 1 for
  // the move the cost is 3, so an energy of 2 is not enough. The move operation itself is not
  // charged twice.
  const int32_t cost = row->EnergyRed + (withMove && operId != kMoveOper && moving ? moving->EnergyRed : 0);
  // An operation that gives energy passes whatever the energy is; the rest buttons, which are
  // handed 0, count on that or on a cost of 0.
  const bool enough = row->EnergyAdd > 0 || energy >= cost;
  const int32_t time = CurrentTime();
  // A limit of 0 stands for any time. An empty list matches nothing and so forbids the operation
  // at all times.
  const bool allowed = std::ranges::any_of(row->TimeLimt, [&](int32_t t) { return t == 0 || t == time; });
  SetGray(hasTarget, enough, allowed, withMove);
}

void WarBtnItem::SetGray(bool hasTarget, bool energy, bool allowed, bool withMove) {
  target = hasTarget;
  energyEnaugh = energy;
  timeLimit = allowed;
  move = withMove;
  // A wrong time does not grey the button; the player learns of it from the tip after a click.
  if (btnEffect) btnEffect->SetStatus(!(target && energyEnaugh), false);
}

std::string WarBtnItem::RefusalTip() const {
  // Operation 0, used by the cancel and next buttons, is never refused.
  if (operId == 0) return {};
  // The order decides which reason is told when several apply: target, then energy, then time.
  if (!target) return LanguageManager::ToLanguage(kNoTarget);
  const Maybe<const GodsWarOperDefine> row = ToGodsWarOperDefine(operId);
  const Maybe<const GodsWarOperDefine> moving = ToGodsWarOperDefine(kMoveOper);
  if (!energyEnaugh) {
    const std::string movePart =
        move ? Format(LanguageManager::ToLanguage(kWithMove), OperName(moving)) : std::string();
    // Must stay the same sum as in SetBtnState, or the tip would name another cost than the one
    // checked. MoveState passes withMove as false, so the move's own cost is not doubled here.
    const int32_t cost = (row ? row->EnergyRed : 0) + (move && moving ? moving->EnergyRed : 0);
    return Format(LanguageManager::ToLanguage(kNoEnergy), OperName(row), movePart,
                  ColorUtils::withColor(std::to_string(cost), ColorUtils::LightYellow));
  }
  if (!timeLimit) {
    const auto& info = War().warInfo;
    // The flag dates from the button's last update, while the name is looked up from warInfo at
    // the click; it stays empty if either the info or the row is missing.
    const Maybe<const GodsWarTimeDefine> time = info ? ToGodsWarTimeDefine(info->TimeType) : nullptr;
    const std::string timeName = time ? LanguageManager::ToLanguage(time->NameId) : std::string();
    return Format(LanguageManager::ToLanguage(kWrongTime), OperName(row),
                  ColorUtils::withColor(timeName, ColorUtils::GREEN));
  }
  return {};
}

void WarBtnItem::BtnClick() {
  if (const std::string tip = RefusalTip(); !tip.empty()) {
    UIUtils::SimpleTips(tip);
    return;
  }
  onClick.Raise();
}

// ---- The bar

void WarBtnManager::OnCreate() {
  normalAttackBtn->onClick.Add(this, &WarBtnManager::NormalAttack);
  nightAttackBtn->onClick.Add(this, &WarBtnManager::NormalAttack);
  nightRest->onClick.Add(this, &WarBtnManager::NightRest);
  normalRest->onClick.Add(this, &WarBtnManager::NormalRest);
  cancleBtn->onClick.Add(this, &WarBtnManager::Cancle);
  nextBtn->onClick.Add(this, &WarBtnManager::Next);
  firstAttackBtn->onClick.Add(this, &WarBtnManager::FirstActtck);
  moveBtn->onClick.Add(this, &WarBtnManager::Next);
  // The id picks the table row with the cost and the time limits; the three attack buttons share
  // operation 3 and so the same rules.
  normalAttackBtn->SetOperId(3);
  nightAttackBtn->SetOperId(3);
  nightRest->SetOperId(5);
  normalRest->SetOperId(6);
  cancleBtn->SetOperId(0);
  nextBtn->SetOperId(0);
  firstAttackBtn->SetOperId(3);
  moveBtn->SetOperId(kMoveOper);
}

void WarBtnManager::SetBtnsState(int32_t state, int32_t action, bool hasTarget, bool withMove) {
  NextSate(state);
  CancleState(state);
  NormalRestState(state);
  NightRestState(state);
  NormalAttackState(state, action, hasTarget, withMove);
  NightAttackState(state, action, hasTarget, withMove);
  FirstAttackState(state, action, hasTarget, withMove);
  MoveState(state, action);
}

// Each step shows its button for its flag; a hidden button keeps the flags of its last update.

void WarBtnManager::NextSate(int32_t state) { nextBtn->node->SetActive((state & WarBtnType::Next) != 0); }

void WarBtnManager::CancleState(int32_t state) { cancleBtn->node->SetActive((state & WarBtnType::Cancle) != 0); }

void WarBtnManager::NormalRestState(int32_t state) {
  // One Rest flag serves two buttons: IsNight picks between them, so they never show together.
  const bool shown = (state & WarBtnType::Rest) != 0 && !War().IsNight();
  normalRest->node->SetActive(shown);
  if (shown) SetBtnGray(normalRest, 0, true, false);
}

void WarBtnManager::NightRestState(int32_t state) {
  const bool shown = (state & WarBtnType::Rest) != 0 && War().IsNight();
  nightRest->node->SetActive(shown);
  if (shown) SetBtnGray(nightRest, 0, true, false);
}

void WarBtnManager::NormalAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove) {
  const bool shown = (state & WarBtnType::NormalAttack) != 0;
  normalAttackBtn->node->SetActive(shown);
  if (shown) SetBtnGray(normalAttackBtn, action, hasTarget, withMove);
}

void WarBtnManager::NightAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove) {
  const bool shown = (state & WarBtnType::NightAttack) != 0;
  nightAttackBtn->node->SetActive(shown);
  if (shown) SetBtnGray(nightAttackBtn, action, hasTarget, withMove);
}

void WarBtnManager::FirstAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove) {
  const bool shown = (state & WarBtnType::FirstAttack) != 0;
  firstAttackBtn->node->SetActive(shown);
  if (shown) SetBtnGray(firstAttackBtn, action, hasTarget, withMove);
}

void WarBtnManager::MoveState(int32_t state, int32_t action) {
  const bool shown = (state & WarBtnType::Move) != 0;
  moveBtn->node->SetActive(shown);
  if (shown) SetBtnGray(moveBtn, action, true, false);
}

void WarBtnManager::SetBtnGray(const Ref<WarBtnItem>& btn, int32_t energy, bool hasTarget, bool withMove) {
  btn->SetBtnState(energy, hasTarget, withMove);
}

void WarBtnManager::SetAuto() {
  const bool on = War().IsAutoBattle();
  ShowAutoLook(on);
  if (mask) mask->SetActive(on);
  if (on && Selection()) Selection()->CancleAll();
  SetAutoCd();
}

void WarBtnManager::NormalAttack() {
  if (Selection()) Selection()->AttackClick(false);
}

void WarBtnManager::NightActtck() {
  if (Selection()) Selection()->AttackClick(true);
}

void WarBtnManager::FirstActtck() {
  if (Selection()) Selection()->AttackClick(true);
}

void WarBtnManager::NightRest() {
  if (Selection()) Selection()->RestClick(true);
}

void WarBtnManager::NormalRest() {
  if (Selection()) Selection()->RestClick(false);
}

void WarBtnManager::Cancle() {
  if (Selection()) Selection()->CancleClick();
}

void WarBtnManager::Next() {
  if (Selection()) Selection()->NextClick();
}

Task<> WarBtnManager::AutoBtn() {
  const bool wanted = !War().IsAutoBattle();
  // Nothing on the bar changes until the request has succeeded; a failed one leaves the old look.
  // The wish is fixed before the wait, so what follows matches what was asked for.
  if (!co_await War().SetAuto(wanted)) co_return;
  ShowAutoLook(wanted);
  SetAutoCd();
  if (wanted && Selection()) Selection()->CancleAll();
}

void WarBtnManager::CdClick() {
  if (GetCdTime() <= 0) return;
  // Names the switch that has to wait: with automatic battle on, that is switching it off.
  const std::string state = LanguageManager::ToLanguage(War().IsAutoBattle() ? kSwitchedOff : kSwitchedOn);
  UIUtils::SimpleTips(Format(LanguageManager::ToLanguage(kNotYet), state));
}

int64_t WarBtnManager::GetCdTime() const {
  const auto& state = War().warAuto;
  if (!state) return 0;
  // Milliseconds left by the connector's server time; zero or less once the moment has passed.
  return state->InsTime - ServerConnector::GameSvrTime().ClientTimeMillisecond();
}

float WarBtnManager::CdFill(int64_t remaining, int64_t total) {
  // Avoids a division by zero when there is no cooldown. Otherwise 7500 left of 30000 gives 0.25.
  if (total <= 0) return 0;
  return std::clamp(static_cast<float>(remaining) / static_cast<float>(total), 0.f, 1.f);
}

void WarBtnManager::SetAutoCd() {
  // The total is what is left at this call, not the cooldown's full length, so the picture starts
  // full each time and shrinks to nothing.
  cdTotal_ = GetCdTime();
  const Ref<UITextTime> timer = cdText->node->GetOrAdd<UITextTime>();
  timer->SetTimeWithRemainMillisecond(std::max<int64_t>(cdTotal_, 0), {this, &WarBtnManager::OnCdTick});
}

void WarBtnManager::OnCdTick(int64_t remaining) {
  if (remaining <= 0) {
    cdText->SetText({});
    cdImage->SetFillAmount(0);
    cdImage->node->SetActive(false);
    return;
  }
  cdImage->node->SetActive(true);
  cdImage->SetFillAmount(CdFill(remaining, cdTotal_));
  // Whole seconds, rounded down: 7500 shows 7, and the last 999 milliseconds show 0.
  cdText->SetText(Format("{0}", remaining / 1000));
}

void WarBtnManager::ShowAutoLook(bool on) {
  if (autoOn) autoOn->SetActive(on);
  if (autoOff) autoOff->SetActive(!on);
}

}  // namespace game
