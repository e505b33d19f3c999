/*
 * Drives the battle display of one hero: portrait, level, health, energy, skill cooldown and state
 * effects. `Init` finds the hero's formation, fills the fixed parts and stores the maxima by which
 * `UpdateEnergy` and `UpdateHp` divide, so it has to run before them. `OnUpdate` then refreshes
 * the effects and the cooldown until `Clear` drops the hero. The widgets are optional, each tested
 * before use.
 */
#include "battle/aim/HeroSkillIndicator.h"

#include "assets/AC_UI.h"
#include "battle/logic/GameplayContext.h"
#include "common/scene/DelayAction.h"
#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"
#include "ui/helpers/Icons.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(HeroSkillIndicator, Component,
          FIELDS(IconBg, HeadIcon, ReleaseEffect, DeadEffect, ControlledEffect, HeroLevel, SkillCD, SkillCDTxt, HpBar,
                 EnergyBar, SoldierKindIcon),
          ACTIONS(OnPress));

void HeroSkillIndicator::Init(GameEntity& heroEntity, Ref<Node> origin) {
  (void)origin;
  _hero = &heroEntity;
  // Health, status and actor data are read from the formation; the hero entity itself serves for
  // the enabled test and the cooldown.
  GameEntity* formation = GameplayContext::GetFormationByReference(heroEntity);
  _formation = formation;
  // Leaves the widgets and maxima as they were, but both entities are already stored, so
  // `OnUpdate` can still show the state effects.
  if (!formation || !formation->hasActor() || !formation->actor().ActorData) return;
  const proto::ActorData& actor = *formation->actor().ActorData;
  const auto hero = ToHeroDefine(actor.HeroConfigId);
  if (HeroLevel) HeroLevel->SetText(Format("{0}", actor.HeroLevel));
  if (hero) {
    if (IconBg) IconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero));
    if (HeadIcon) HeadIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(hero->HeadIcon));
    _heroSkillCost = static_cast<float>(hero->Energy);
  }
  // Without a maximum this is zero, which `UpdateHp` shows as an empty bar.
  _heroMaxHp = formation->hasMaxHp() ? static_cast<float>(formation->maxHp().MaxHp) : 0.f;
  SkillConfig = ToSkillConfig(actor.SquareSkillId);
  if (SoldierKindIcon) {
    const bool soldiers = GameplayContext::HasSoldierInFormation(*formation);
    SoldierKindIcon->node->SetActive(soldiers);
    if (soldiers) {
      const auto soldier = ToSoldierDefine(actor.SoldierConfigId);
      // A soldier id without a definition clears the sprite, so the picture of an earlier one does
      // not stay.
      OrloUtils::SetSpriteAndColor(SoldierKindIcon,
                                   soldier ? AC_UI::GetAssetFromUI<Sprite>(soldier->KindIcon) : Ref<Sprite>());
    }
  }
}

void HeroSkillIndicator::UpdateEnergy(float energy) {
  Energy = energy;
  // With a cost of 80, an energy of 60 fills 0.75. Energy above the cost is passed on as more than
  // 1, and an unknown cost shows an empty bar.
  if (EnergyBar) EnergyBar->SetPercent(_heroSkillCost > 0 ? energy / _heroSkillCost : 0.f);
}

void HeroSkillIndicator::UpdateHp(int32_t hp) {
  if (HpBar) HpBar->SetPercent(_heroMaxHp > 0 ? static_cast<float>(hp) / _heroMaxHp : 0.f);
}

void HeroSkillIndicator::ShowReleaseEffect() {
  if (!ReleaseEffect) return;
  // An effect with a `DelayAction` is restarted through it. Any other is switched off and on,
  // since activating one that is already active would change nothing.
  if (const Ref<DelayAction> delay = ReleaseEffect->Get<DelayAction>()) {
    delay->Reset();
  } else {
    ReleaseEffect->SetActive(false);
    ReleaseEffect->SetActive(true);
  }
}

// `OnUpdate` returns at once from here on, leaving the widgets as they last were.
void HeroSkillIndicator::Clear() { _hero = nullptr; }

void HeroSkillIndicator::OnPress() {}

bool HeroSkillIndicator::IsAlive() const {
  // A missing formation or status counts as alive, so the dead effect needs a reported death.
  return !(_formation && _formation->hasStatus() && _formation->status().Status == proto::StatusEnum::SDeath);
}

bool HeroSkillIndicator::IsControlled() const {
  if (!_formation) return false;
  // Either source is enough: the controlled status or the silent flag.
  return (_formation->hasStatus() && _formation->status().Status == proto::StatusEnum::SControlled) ||
         _formation->isSilentFlag();
}

bool HeroSkillIndicator::CanReleaseSkill() const {
  // `IsInit` is tested before the stage, so the stage is not asked of a context that is not set
  // up.
  return IsAlive() && IsEnergyEnough() && !IsControlled() && GameplayContext::IsInit &&
         GameplayContext::Stage() == BattleStage::Playing;
}

void HeroSkillIndicator::OnUpdate() {
  if (!_hero || !_hero->isEnabled()) return;
  if (ControlledEffect) ControlledEffect->SetActive(IsControlled());
  if (DeadEffect) DeadEffect->SetActive(!IsAlive());
  const float cd = GameplayContext::GetCurSkillCD(*_hero);
  // The cooldown shows only when it is the one thing holding the skill back; a hero who is dead,
  // controlled or short of energy shows none.
  const bool showCd = cd > 0 && CanReleaseSkill();
  if (SkillCD) SkillCD->SetActive(showCd);
  if (showCd && SkillCDTxt) SkillCDTxt->SetText(Format("{0:N1}", cd));
}

}  // namespace game
