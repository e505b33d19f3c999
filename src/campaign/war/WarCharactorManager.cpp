/*
 * Keeps the views of units and camps on the war map in step with the areas the campaign manager
 * holds. An update fetches the area by server id and passes it to SetData, which places the view
 * on its cell; a unit then copies the area into a WarCharactor that its overhead panel shares, and
 * refreshes its effects, colour and fog. Overhead panels and camp labels may stand on a layer of
 * their own, so they follow their view's position late in the frame. A fallen unit plays an
 * effect, is dropped from the manager's maps and is released after a short delay, while a fallen
 * camp stays. SetData has to run before a view is filed, because it sets the server id used as the
 * key.
 */
#include "campaign/war/WarCharactorManager.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarBuffIconManager.h"
#include "campaign/war/WarEffectManager.h"
#include "campaign/war/WarFogManager.h"
#include "campaign/war/WarObjManager.h"
#include "common/text/Utf8.h"
#include "config/army/Armies.h"
#include "config/campaign/GodsWar.h"
#include "config/heroes/Heroes.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

// The army type that counts as the player's; a unit of another type gets the enemy look and goes
// into the enemy map.
constexpr int32_t kOwnSide = 6;
// Upper limit for the pips overhead; the detail panel writes the energy as a number without this
// limit.
constexpr int kMostPips = 10;
// How long the fall of a unit shows where it stood.
constexpr float kDieEffectSeconds = 1;
// The looks of a unit's panel: the player's, the enemy's.
constexpr int kOwnLook = 1, kEnemyLook = 2;
// Opacity of a unit's head on terrain type 3.
constexpr float kTreeAlpha = 0.4f;
// Seconds before a fallen unit's view is released. This is shorter than the effect's own time, so
// the effect, created apart from the view, can outlast it.
constexpr float kLeaveDelay = 0.5f;

Ref<GodsWarManager> War() { return GameDocument::Instance()->GodsWarManager; }

// Null while no war instance exists, so callers test it before looking up cells.
WarDataManager* Data() {
  auto* war = GodsWarInstance::Instance();
  return war ? war->DataManager.Get() : nullptr;
}

}  // namespace

RECORD(WarCharactorUI::TransformData,
       OPTIONAL(soldierIcon, heroName, selfHpSlider, enemyHpSlider, energyCount, flagSelect, hpSelect, buffGrid));
COMPONENT(WarCharactorBase, Component, OPTIONAL(HpObj));
COMPONENT(WarCharactorUI, Component, FIELDS(data, Root), OPTIONAL(charactor));
COMPONENT(WarCharactorItem, WarCharactorBase, FIELDS(HpUI, headIcon, Root));
RECORD(WarCharactorBaseUI::TransformData,
       OPTIONAL(soldierIcon, soldierName, soldierCount, soldierType, heroIcon, heroName, hpSlider, actionCount));
COMPONENT(WarCharactorBaseUI, Component, FIELDS(data));
COMPONENT(WarCharactorManager, Component, OPTIONAL(hpParent));
RECORD(WarCampUI::TransformData, OPTIONAL(campName, campType, flagGroup, camp));
COMPONENT(WarCampUI, Component, FIELDS(data));
COMPONENT(WarCampItem, WarCharactorBase, FIELDS(image, HpUI));
COMPONENT(WarCampManager, Component, OPTIONAL(hpParent));

// ---- Base

void WarCharactorBase::SetData(const Ptr<GodsWarArea>& area) {
  if (!area) return;
  // The cell id must be set before the terrain lookup that uses it; an area without a point gets
  // 0. Id and death are stored before that lookup too, so they are up to date even when no cell is
  // found.
  posId = area->CurrPoint ? GodsWarUtil::GodsWarPointToIntId(*area->CurrPoint) : 0;
  serverId = area->Id;
  isDied = area->IsDie == GodsWarUtil::DIED_INDEX;
  warTerrain = Data() ? Data()->GetTerrain(posId) : nullptr;
  if (!warTerrain) {
    Log::Error("warTerrain == null {0} posid = {1} area point:{2}:{3}", true, posId,
               area->CurrPoint ? area->CurrPoint->X : 0, area->CurrPoint ? area->CurrPoint->Y : 0);
    // Leaving here keeps the old position, since SetPosition dereferences the terrain.
    return;
  }
  SetPosition();
}

void WarCharactorBase::UpdateNewArea() {
  if (isDied) return;
  // SetData is virtual, so a unit or camp runs its own full refresh from here. If the manager no
  // longer knows the id, the view keeps its last state.
  if (const Ptr<GodsWarArea> area = War()->GetAreaFromAllById(serverId)) SetData(area);
}

// Needs a terrain, which SetData has checked before it calls this.
void WarCharactorBase::SetPosition() { node->SetAnchoredPosition(GodsWarUtil::ToVector2(*warTerrain)); }

// ---- Overhead panel

// ---- The detail panel

void WarCharactorBaseUI::ShowData(Ptr<WarCharactor> shown) {
  warCharactor = std::move(shown);
  // With null the panel keeps what it last showed. The setters below read warCharactor without a
  // test, so they may be called directly only after a unit was given.
  if (!warCharactor) return;
  SetSoldierIcon();
  SetSoldierName();
  SetSoldierType();
  SetSoldierHp();
  SetHeroIcon();
  SetHeroName();
  SetEnergyCount();
}

void WarCharactorBaseUI::SetSoldierIcon() {
  const Maybe<const SoldierDefine> soldier = ToSoldierDefine(warCharactor->soldId);
  // A missing row or sprite leaves the former icon in place, whereas the name and type texts are
  // emptied in that case.
  if (data.soldierIcon && soldier && AC_UI::IsIn_AC_UI(soldier->IconName)) {
    data.soldierIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(soldier->IconName));
  }
}

void WarCharactorBaseUI::SetSoldierName() {
  const Maybe<const SoldierDefine> soldier = ToSoldierDefine(warCharactor->soldId);
  if (data.soldierName) data.soldierName->SetText(soldier ? LanguageManager::ToLanguage(soldier->NameId) : "");
}

void WarCharactorBaseUI::SetSoldierType() {
  const Maybe<const SoldierDefine> soldier = ToSoldierDefine(warCharactor->soldId);
  if (data.soldierType) data.soldierType->SetText(soldier ? ToSoldierTypeStr(soldier->Type) : "");
}

void WarCharactorBaseUI::SetSoldierHp() {
  if (data.hpSlider) data.hpSlider->SetFillAmount(SoldierFill(*warCharactor));
}

float WarCharactorBaseUI::SoldierFill(const WarCharactor& shown) {
  if (shown.soldNumMax <= 0) return 0;
  // 30 soldiers left of 120 give 0.25. The casts prevent integer division, which would give 0, and
  // the clamp holds a count above the maximum at a full bar.
  return std::clamp(static_cast<float>(shown.soldNum) / static_cast<float>(shown.soldNumMax), 0.f, 1.f);
}

void WarCharactorBaseUI::SetHeroIcon() {
  const Maybe<const HeroDefine> hero = ToHeroDefine(warCharactor->heroId);
  if (data.heroIcon && hero && AC_UI::IsIn_AC_UI(hero->HeadIcon)) {
    data.heroIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(hero->HeadIcon));
  }
}

void WarCharactorBaseUI::SetHeroName() {
  const Maybe<const HeroDefine> hero = ToHeroDefine(warCharactor->heroId);
  if (data.heroName) data.heroName->SetText(hero ? LanguageManager::ToLanguage(hero->NameId) : "");
}

void WarCharactorBaseUI::SetEnergyCount() {
  if (data.actionCount) data.actionCount->SetText(std::to_string(warCharactor->energyCount));
}

// ---- The overhead panel

float WarCharactorUI::HpFill(const WarCharactor& shown) {
  // Hero and soldiers share one bar: a hero at 300 of 1000 with 200 of 1000 soldiers gives 500 /
  // 2000 = 0.25. The detail panel's bar counts the soldiers alone.
  const auto max = static_cast<float>(shown.heroHpMax + shown.soldNumMax);
  if (max <= 0) return 0;
  return std::clamp(static_cast<float>(shown.heroHp + shown.soldNum) / max, 0.f, 1.f);
}

void WarCharactorUI::OnLateUpdate() {
  // The panel follows nothing until the manager has given it a unit node. Following late in the
  // frame picks up moves made in the ordinary update, and the comparison avoids writing an
  // unchanged position.
  if (!charactor) return;
  const Vec2 at = charactor->AnchoredPosition() + GodsWarUtil::HP_OFFSET_POS;
  if (node->AnchoredPosition() != at) node->SetAnchoredPosition(at);
}

void WarCharactorUI::ShowData(Ptr<WarCharactor> shown) {
  // The pointer must not be null, as the setters below dereference it. The unit keeps the same
  // object and rewrites its fields, so the panel shows new values only when this is called again.
  warCharactor = std::move(shown);
  SetSoldierHp();
  SetEnergyCount();
  SetHeroName();
  SetSoldierIcon();
  SetFlag();
  SetBuff();
}

void WarCharactorUI::SetVisible(bool visible) {
  // Switches the inner root and not the panel's own node, so fog can hide the looks while the
  // component goes on following its unit.
  if (Root) Root->SetActive(visible);
}

void WarCharactorUI::SetSoldierHp() {
  const bool own = warCharactor->armyType == kOwnSide;
  // The look is chosen first, then only the bar belonging to that side is filled; the other keeps
  // its old value.
  if (data.hpSelect) data.hpSelect->Show(own ? kOwnLook : kEnemyLook);
  const Ref<Image> bar = own ? data.selfHpSlider : data.enemyHpSlider;
  if (bar) bar->SetFillAmount(HpFill(*warCharactor));
}

void WarCharactorUI::SetEnergyCount() {
  // An energy of 13 lights 10 pips, and a negative one lights none.
  if (data.energyCount) data.energyCount->SetCount(std::clamp(warCharactor->energyCount, 0, kMostPips));
}

void WarCharactorUI::SetHeroName() {
  if (!data.heroName) return;
  const Maybe<const HeroDefine> hero = ToHeroDefine(warCharactor->heroId);
  const std::string name = hero ? LanguageManager::ToLanguage(hero->NameId) : std::string();
  // Takes the first character through the UTF-8 helper, because cutting after one byte would break
  // a name whose first letter takes several.
  data.heroName->SetText(name.empty() ? std::string() : std::string(Utf8::Substring(name, 0, 1)));
}

void WarCharactorUI::SetSoldierIcon() {
  if (data.soldierIcon) {
    data.soldierIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(GodsWarUtil::SoldIdToSoldTypeIcon(warCharactor->soldId)));
  }
}

void WarCharactorUI::SetFlag() {
  if (data.flagSelect) data.flagSelect->Show(warCharactor->armyType == kOwnSide ? kOwnLook : kEnemyLook);
}

void WarCharactorUI::SetBuff() {
  if (!data.buffGrid) return;
  const List<Ref<WarBuffIconItem>> icons = WarBuffIconItem::Fill(data.buffGrid, warCharactor->buffs.Count());
  // Fill may return fewer icons than there are buffs, so the list of icons sets the limit.
  for (int i = 0; i < icons.Count(); ++i) icons[i]->ShowData(warCharactor->buffs[i]);
}

// ---- Units

void WarCharactorItem::SetData(const Ptr<GodsWarArea>& shown) {
  if (!shown) return;
  // Has to come before SetCharactorData, which overwrites the old buffs that this compares with.
  // The base then sets cell and position, which the steps after it read.
  AnalysisBuffGot(*shown);
  WarCharactorBase::SetData(shown);
  area = shown;
  SetCharactorData();
  if (HpUI) HpUI->ShowData(warCharactor);
  SerHero();
  UpdateActionState();
  UpdateCampBuff();
  UpdateMapBuff();
  SetTreeState();
  // Comes last because the buff steps above switch effects on, and a unit in the fog must have
  // them switched off again.
  UpdateFogView();
}

void WarCharactorItem::AnalysisBuffGot(const GodsWarArea& shown) {
  // Compares by id with the buffs of the update before: old ids 1 and 2 against new ids 2 and 3
  // leave only 3. On a view's first data there is no old state, so each buff present counts as
  // gained.
  buffGot.clear();
  for (const auto& buff : shown.BuffIds) {
    const bool had = warCharactor && std::ranges::any_of(warCharactor->buffs, [&](const auto& old) {
                       return old && buff && old->Id == buff->Id;
                     });
    if (buff && !had) buffGot.push_back(buff);
  }
}

void WarCharactorItem::UpdateCampBuff() {
  // Gathers the effects of armies on the cells around the unit. Two neighbours with the same
  // effect add its name once, and cells with an army type below 1 add none.
  List<std::string> names;
  if (warTerrain && Data()) {
    for (const Location near : GodsWarUtil::GetAround(GodsWarUtil::ToLocation(*warTerrain))) {
      const Ptr<WarTerrain> cell = Data()->GetTerrain(near);
      if (!cell || cell->ArmyType < 1) continue;
      const Maybe<const GodsWarArmyIconDefine> row = ToGodsWarArmyIconDefine(cell->ArmyType);
      if (row && !row->Effect.empty() && std::ranges::find(names, row->Effect) == names.end()) {
        names.push_back(row->Effect);
      }
    }
  }
  // Clears the view of effects from the last update before the current ones are shown.
  // UpdateMapBuff must therefore run afterwards, and the effect of a gained buff lasts until the
  // next update unless a neighbour also grants it.
  HideEffect(true);
  for (const std::string& name : names) SetBuff(name);
}

void WarCharactorItem::UpdateMapBuff() {
  for (const auto& buff : buffGot) {
    const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(buff->Id);
    if (row && !row->Effect.empty()) SetBuff(row->Effect);
  }
}

void WarCharactorItem::SetBuff(const std::string& effectName) {
  // An effect made earlier is switched on again instead of being created twice. An entry whose
  // node is gone falls through and is made anew.
  if (const auto found = effects.find(effectName); found != effects.end() && found->second) {
    found->second->SetActive(true);
    return;
  }
  CreateBuff(effectName);
}

void WarCharactorItem::CreateBuff(const std::string& effectName) {
  const auto* war = GodsWarInstance::Instance();
  if (!war || !war->EffectManager) return;
  // The effect hangs on the unit's node, so it moves along with it. If none is created nothing is
  // stored, and the next SetBuff with this name tries again.
  if (const Ref<Node> effect = war->EffectManager->CreateEffectWithParent(effectName, node, {0, 0}, 0)) {
    effect->SetActive(true);
    effects[effectName] = effect;
  }
}

// True hides the effects and false shows them; they stay in the map in both cases.
void WarCharactorItem::HideEffect(bool hide) {
  for (const auto& [name, effect] : effects) {
    if (effect) effect->SetActive(!hide);
  }
}

void WarCharactorItem::ReleaseEffect() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->EffectManager) {
    for (const auto& [name, effect] : effects) war->EffectManager->ReleaseEffect(effect);
  }
  // The entries are dropped even if the effect manager is gone, so no later call reaches a
  // released node.
  effects.clear();
}

void WarCharactorItem::OnDestroy() { ReleaseEffect(); }

void WarCharactorItem::SetCharactorData() {
  // One object serves the view for as long as it shows this unit, which lets the panel hold the
  // same pointer and AnalysisBuffGot find the former buffs.
  if (!warCharactor) warCharactor = New<WarCharactor>();
  WarCharactor& shown = *warCharactor;
  shown.Id = area->Id;
  shown.warTerrain = warTerrain;
  // An area without a hero leaves the hero and soldier values of the update before; on a new
  // object they are 0.
  if (const auto& hero = area->Hero) {
    shown.heroId = hero->HeroId;
    shown.heroHp = hero->HeroHp;
    shown.heroHpMax = hero->HeroHpMax;
    shown.soldId = hero->SoldId;
    shown.soldNum = hero->SoldNum;
    shown.soldNumMax = hero->SoldNumMax;
  }
  shown.energyCount = area->Energy;
  shown.armyType = area->ArmyType;
  shown.isDied = area->IsDie == GodsWarUtil::DIED_INDEX;
  shown.buffs.clear();
  for (const auto& buff : area->BuffIds) shown.buffs.push_back(buff);
  // The base has already set the position, which the death effect needs. UpdateNewArea stops at a
  // dead view, so later refreshes don't start the effect and the delayed release again.
  if (shown.isDied) Died();
}

void WarCharactorItem::SerHero() {
  const Maybe<const HeroDefine> hero = ToHeroDefine(warCharactor->heroId);
  if (hero && AC_UI::IsIn_AC_UI(hero->HeadIcon)) headIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(hero->HeadIcon));
}

void WarCharactorItem::UpdateActionState() {
  const Ref<GameDocument> document = GameDocument::Instance();
  MaterialPool* pool = document && document->ItemManager ? document->ItemManager->itemMatPool.get() : nullptr;
  // A unit that may not act this round shows its head without colour.
  if (War()->CanAction(area)) {
    // Takes off the grey of an earlier round, since the same image serves the unit throughout.
    UISpecialEffectExtension::ResetSpecialEffect(headIcon, pool);
  } else {
    UISpecialEffectExtension::SetSaturation(headIcon, 0, pool);
  }
}

void WarCharactorItem::SetTreeState() {
  // Starts from the present colour so that only the opacity changes. The value is written on each
  // update, so a unit that leaves terrain type 3 goes back to 1.
  Color color = headIcon->GetColor();
  color.a = warTerrain && warTerrain->TerrainType == 3 ? kTreeAlpha : 1.f;
  headIcon->SetColor(color);
}

void WarCharactorItem::UpdateFogView() {
  const auto* war = GodsWarInstance::Instance();
  // Without a war instance or a fog manager the unit counts as visible.
  const bool visible = !war || !war->FogManager || war->FogManager->IsLight(posId);
  if (Root) Root->SetActive(visible);
  if (HpUI) HpUI->SetVisible(visible);
  // Effects hang on the view's node, so hiding Root is not relied on to hide them. They are not
  // switched on here when the cell is lit, because the buff steps have already chosen which to
  // show.
  if (!visible) HideEffect(true);
}

void WarCharactorItem::Died() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->EffectManager) {
    // Created at the unit's position through the manager, not under its node as buff effects are,
    // so releasing the view doesn't take it along.
    war->EffectManager->CreateEffect(WarEffectType::Die, node->AnchoredPosition(), kDieEffectSeconds);
  }
  // Runs on unscaled time, so a changed game speed neither stretches nor shortens the delay.
  Tweens::DelayedCall(kLeaveDelay, {this, &WarCharactorItem::Leave}).SetUnscaled();
}

void WarCharactorItem::Leave() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->CharactorManager) {
    war->CharactorManager->ReleaseCharator(this);
  }
}

// ---- All units

void WarCharactorManager::CreateCharator(const Ptr<GodsWarArea>& area) {
  const auto* war = GodsWarInstance::Instance();
  const Ref<WarCharactorItem> view = war->ObjManager->armyCreater->CreateObj<WarCharactorItem>();
  // ReleaseCharator hands views back to the same creator, so this one may have served another
  // unit. Without the reset, that unit's buffs would be taken for this one's old ones and its hero
  // values could remain.
  view->warCharactor = nullptr;
  view->isDied = false;
  view->SetData(area);
  view->node->SetName(Format("unit{0}", area->Id));
  if (view->HpUI && hpParent) {
    view->HpUI->node->SetParent(hpParent);
    view->HpUI->node->SetName(Format("unit{0}", area->Id));
    // ReleaseCharator switches off a panel that stands outside its unit, so it has to be switched
    // on again here.
    view->HpUI->node->SetActive(true);
    view->HpUI->charactor = view->node;
  }
  AddToList(area, view);
}

void WarCharactorManager::AddToList(const Ptr<GodsWarArea>& area, const Ref<WarCharactorItem>& item) {
  // The unit is filed twice, by side and in the map of all units, and RemoveFromDictionary has to
  // clear both.
  AddToDic(item, area->ArmyType == kOwnSide ? selfs : enemys);
  AddToDic(item, all);
}

void WarCharactorManager::AddToDic(const Ref<WarCharactorItem>& item,
                                   std::map<int32_t, Ref<WarCharactorItem>>& dictionary) {
  // The key is the id that SetData stored in the view; a second view with the same id replaces the
  // first.
  dictionary[item->serverId] = item;
}

void WarCharactorManager::RemoveFromDictionary(int32_t serverId) {
  selfs.erase(serverId);
  enemys.erase(serverId);
  all.erase(serverId);
}

void WarCharactorManager::UpdateAllCharator() {
  // Dead ids are collected first, because erasing from the map inside the loop would invalidate
  // its iterator. Erasing only ends the lookups: the view itself goes when its delayed Leave runs.
  List<int32_t> dead;
  for (const auto& [id, view] : all) {
    if (!view) continue;
    view->UpdateNewArea();
    if (view->isDied) dead.push_back(id);
  }
  for (const int32_t id : dead) RemoveFromDictionary(id);
}

Ref<WarCharactorItem> WarCharactorManager::GetCharItem(int32_t serverId) const {
  const auto found = all.find(serverId);
  // An unknown id, or that of a unit already removed as dead, gives an empty reference.
  return found == all.end() ? Ref<WarCharactorItem>() : found->second;
}

void WarCharactorManager::ReleaseCharator(Ref<WarCharactorItem> item) {
  const auto* war = GodsWarInstance::Instance();
  if (!item) return;
  // The panel stands on its own layer: it leaves with its unit.
  if (item->HpUI && item->HpUI->node->Parent() != item->node) item->HpUI->node->SetActive(false);
  if (war && war->ObjManager) war->ObjManager->armyCreater->ReleaseObj(item->node);
}

// ---- Camps

void WarCampUI::ShowData(const Ptr<GodsWarArea>& shown) {
  area = shown;
  // The area is stored even when the label is left alone. The setters below dereference define, so
  // they need a row to have been found here.
  if (!area || area->ArmyType == 0) return;
  define = ToGodsWarArmyIconDefine(area->ArmyType);
  if (!define) return;
  SetCampName();
  SetCampType();
  SetCampFlagType();
}

void WarCampUI::OnLateUpdate() {
  if (!data.camp) return;
  // The label follows its camp as a unit's panel does, and stays put until CreateCamp has set the
  // camp node.
  const Vec2 at = data.camp->AnchoredPosition() + GodsWarUtil::HP_OFFSET_POS;
  if (node->AnchoredPosition() != at) node->SetAnchoredPosition(at);
}

void WarCampUI::SetCampName() {
  if (data.campName) data.campName->SetText(LanguageManager::ToLanguage(define->NameId));
}

void WarCampUI::SetCampType() {
  if (data.campType) data.campType->SetText(LanguageManager::ToLanguage(define->ShortNameId));
}

void WarCampUI::SetCampFlagType() {
  for (int i = 0; i < data.flagGroup.Count(); ++i) {
    // Shows the flag whose place in the list, counted from 0, equals the row's type: type 2 lights
    // the third. A type outside the list hides them all.
    if (data.flagGroup[i]) data.flagGroup[i]->SetActive(i == define->Type);
  }
}

void WarCampItem::SetData(const Ptr<GodsWarArea>& shown) {
  WarCharactorBase::SetData(shown);
  // The base ignores a null area without telling the caller, so it is tested again before the
  // label is filled.
  if (!shown) return;
  if (HpUI) HpUI->ShowData(shown);
  SetCampIcon();
}

void WarCampItem::SetCampIcon() {
  // The picture follows the army type of the cell, while the label takes its own from the area.
  // With no terrain or no known sprite the image stays as it is.
  const std::string sprite = warTerrain ? GodsWarUtil::GetSpriteByArmyType(warTerrain->ArmyType) : std::string();
  if (!sprite.empty() && AC_UI::IsIn_AC_UI(sprite)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(sprite));
}

void WarCampManager::CreateCamp(const Ptr<GodsWarArea>& area) {
  const auto* war = GodsWarInstance::Instance();
  const Ref<WarCampItem> view = war->ObjManager->campCreater->CreateObj<WarCampItem>();
  view->SetData(area);
  view->node->SetName(Format("camp{0}", area->Id));
  // The label stands on the layer above every unit, over its camp.
  if (view->HpUI && hpParent) {
    view->HpUI->node->SetParent(hpParent);
    view->HpUI->node->SetName(Format("camp{0}", area->Id));
    // Gives the label the node it follows, which it needs once it no longer hangs under the camp.
    view->HpUI->data.camp = view->node;
  }
  // Filed after SetData, which fills in the server id used as the key.
  AddToDic(view);
}

void WarCampManager::UpdateAllCamp() {
  for (const auto& [id, view] : campDic) {
    // A fallen camp ignores the refresh, yet it stays in the map and can still be found by id.
    if (view) view->UpdateNewArea();
  }
}

Ref<WarCampItem> WarCampManager::GetCampItem(int32_t serverId) const {
  const auto found = campDic.find(serverId);
  return found == campDic.end() ? Ref<WarCampItem>() : found->second;
}

void WarCampManager::AddToDic(const Ref<WarCampItem>& item) { campDic[item->serverId] = item; }

}  // namespace game
