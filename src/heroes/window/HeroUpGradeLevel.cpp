#include "heroes/window/HeroUpGradeLevel.h"

#include <cmath>

#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kLevel{6660}, kAtCap{11262}, kNothingChosen{11267}, kNoneChosen{11268}, kNoExpItem{11272};

Ref<GameDocument> Document() { return GameDocument::Instance(); }

// Shortest form of a real number: 1500, 12.5.
std::string Shortest(float value) { return fmt::format("{}", value); }

}  // namespace

// ---- One item kind

COMPONENT(HeroUpLevelProp, Component, FIELDS(icon, iconBg, selected, propName, addExp, num),
          ACTIONS(OnClick, OnLongPress));

void HeroUpLevelProp::Show(Maybe<const tables::ItemDefine> itemDefine, Callback<void(Ref<HeroUpLevelProp>)> cb) {
  callback = std::move(cb);
  _def = itemDefine;
  if (!_def) return;
  propName->SetText(ColorUtils::withColor(ToLanguage(_def->NameId), _def->Grade));
  iconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(_def->Grade, UIUtils::ItemIconType::Item));
  propId = _def->Id;
  const auto items = Document()->ItemManager;
  icon->SetSprite(items->GetSpriteByConfigID(propId));
  addExp->SetText(Concat("+", _def->Data));
  itemBase = items->GetItemBaseByModelID(propId);
  num->SetText(itemBase ? ToText(itemBase->ItemNumer()) : "0");
}

float HeroUpLevelProp::Worth() const { return _def ? TryParseFloat(_def->Data).value_or(0.f) : 0.f; }

void HeroUpLevelProp::ShowSelected(bool show) { selected->SetEnabled(show); }

void HeroUpLevelProp::OnClick() {
  if (callback) callback(this);
}

void HeroUpLevelProp::OnLongPress() {
  if (_def) UIUtils::OpenItemDetailWindow(_def->Id, false);
}

// ---- The panel

COMPONENT(HeroUpGradeLevel, Component,
          FIELDS(headIcon, bgHead, heroName, lv, next_lv, addExp, maxPropNum, slider_exp, slider_addExp,
                 heroUpLevelProps_Parent, panelMask, NumInputSlider),
          OPTIONAL(Effect, noItemsNote, countGroup), ACTIONS(HeroUpLevel, OneKeyHeroUpLevel, Close));

void HeroUpGradeLevel::OnCreate() {
  heroUpLevelProps = heroUpLevelProps_Parent->GetAllInChildren<HeroUpLevelProp>(true);
  itemDefines = ItemManager::GetItemDefinesByKind(ItemType::ItemHeroexp);
}

void HeroUpGradeLevel::OnEnable() {
  Document()->ItemManager->OnItemChangeAction.Add(this, &HeroUpGradeLevel::OnItemChange);
}

void HeroUpGradeLevel::OnDisable() {
  if (const auto document = Document(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &HeroUpGradeLevel::OnItemChange);
  }
}

void HeroUpGradeLevel::OnItemChange() {
  if (hero && !_requesting && !_levelBarAnimating) Refresh();
}

void HeroUpGradeLevel::Show(Ptr<Hero> sourHero) {
  node->SetActive(true);
  hero = std::move(sourHero);
  const auto info = hero->dynamicData();
  headIcon->SetSprite(UIUtils::GetHeroHeadIcon(info->HeroId));
  if (const auto row = hero->staticData())
    bgHead->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  heroName->SetText(hero->NameWithColor());
  Refresh();
}

void HeroUpGradeLevel::Refresh() {
  if (hero->dynamicData()->Level >= Hero::ToCanLevelUpMaxLevel()) {
    UIUtils::SimpleTips(ToLanguage(kAtCap));
    Close();
    return;
  }
  bool anyHeld = false;
  for (size_t i = 0; i < itemDefines.size() && i < heroUpLevelProps.size(); ++i) {
    heroUpLevelProps[i]->Show(itemDefines[i], {this, &HeroUpGradeLevel::SelectItem});
    anyHeld = anyHeld || heroUpLevelProps[i]->itemBase;
  }
  if (noItemsNote) noItemsNote->SetActive(!anyHeld);
  if (countGroup) countGroup->SetActive(anyHeld);
  // The chosen widget stays chosen while it still has a stack.
  const auto kept = std::ranges::find(heroUpLevelProps, currSelectItem);
  if (currSelectItem && kept != heroUpLevelProps.end() && (*kept)->itemBase) {
    SelectItem(*kept);
  } else if (!heroUpLevelProps.empty()) {
    SelectItem(heroUpLevelProps.front());
  }
}

void HeroUpGradeLevel::SelectItem(Ref<HeroUpLevelProp> itemBase) {
  currSelectItem = itemBase;
  if (!itemBase || !itemBase->itemBase) {
    NumInputSlider->Set(0, 0, nullptr, 0, 1);
    maxPropNum->SetText("0");
  } else {
    const auto info = hero->dynamicData();
    const int owned = itemBase->itemBase->ItemNumer();
    const int need = hero->HeroUpLevelToTargetLevelNeedItemNum(
        info->Level, Hero::ToCanLevelUpMaxLevel(), static_cast<float>(hero->GetCurrAttrVal(propKey::CurrExp)),
        itemBase->Worth());
    NumInputSlider->Set(0, std::min(owned, need), this, 1, 1);
    maxPropNum->SetText(ToText(owned));
  }
  RefreshDynamicUI();
}

void HeroUpGradeLevel::RefreshDynamicUI() {
  currPropNum = NumInputSlider->Num.Value();
  float pending = 0;
  if (currSelectItem && currSelectItem->itemBase) pending = currSelectItem->Worth() * static_cast<float>(currPropNum);
  _pendingAddExp = pending;
  const auto info = hero->dynamicData();
  _currentLevel = info->Level;
  _currExp = static_cast<float>(hero->GetCurrAttrVal(propKey::CurrExp));
  _upLvTargetExp = hero->HeroUpLevelExp(_currentLevel);
  _nextLevel = hero->HeroUpLevelToLevel(_currentLevel, _currExp, pending);
  addExp->SetText(pending > 0 ? Concat("+", Shortest(pending)) : std::string());
  lv->SetText(Concat(ToLanguage(kLevel), _currentLevel));
  // The level after the one the chosen tomes reach, never past the cap.
  next_lv->SetText(Concat(ToLanguage(kLevel), std::min(Hero::ToCanLevelUpMaxLevel(), _nextLevel + 1)));
  slider_exp->SetValue(_upLvTargetExp > 0 ? _currExp / _upLvTargetExp : 0);
  slider_addExp->SetValue(_upLvTargetExp > 0 ? (_currExp + pending) / _upLvTargetExp : 0);
  UpdateAllHeroUpLevelProps();
}

void HeroUpGradeLevel::UpdateAllHeroUpLevelProps() {
  for (const auto& prop : heroUpLevelProps) prop->ShowSelected(prop == currSelectItem);
}

void HeroUpGradeLevel::OnDataChanged(int) { RefreshDynamicUI(); }

Task<> HeroUpGradeLevel::HeroUpLevel() {
  if (!currSelectItem) {
    UIUtils::SimpleTips(ToLanguage(kNothingChosen));
  } else if (currPropNum < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoneChosen));
  } else {
    co_await UpLevel();
  }
}

Task<bool> HeroUpGradeLevel::Request(int heroId, int64_t itemId, int itemNum) {
  BakeLevelBarSnapShot();
  const auto roster = Document()->HeroTrainManager;
  roster->SetStartLvupHeroId(heroId);
  roster->startLvupHeroLv = _currentLevel;
  const CS_HeroUpLv request{.HeroId = heroId, .ItemId = itemId, .ItemNum = itemNum};
  _requesting = true;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, request, true);
  _requesting = false;
  // Only the answer to this request counts.
  co_return reply.IsSuccess() && reply.Result->State == 1 &&
      reply.Result->MsgId == MessageHub::MsgTypeToId<CS_HeroUpLv>();
}

Task<> HeroUpGradeLevel::UpLevel() {
  const int heroId = hero->dynamicData()->HeroId;
  const int64_t item = currSelectItem && currSelectItem->itemBase ? currSelectItem->itemBase->id : 0;
  if (!co_await Request(heroId, item, currPropNum)) co_return;
  const auto roster = Document()->HeroTrainManager;
  if (const auto now = roster->GetHeroById(heroId)) hero = now;
  Close();
  roster->TryShowHeroLvAttriPanale(heroId);
}

Task<> HeroUpGradeLevel::OneKeyHeroUpLevel() {
  if (Document()->ItemManager->GetItemsByItemType(ItemType::ItemHeroexp).empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoExpItem));
    co_return;
  }
  const int heroId = hero->dynamicData()->HeroId;
  const auto roster = Document()->HeroTrainManager;
  if (co_await Request(heroId, 0, 0)) {
    if (const auto now = roster->GetHeroById(heroId)) hero = now;
    next_lv->SetText(
        Concat(ToLanguage(kLevel), std::min(Hero::ToCanLevelUpMaxLevel(), hero->dynamicData()->Level + 1)));
    Close();
  }
  roster->TryShowHeroLvAttriPanale(heroId);
}

void HeroUpGradeLevel::Close() {
  node->SetActive(false);
  currSelectItem = nullptr;
}

void HeroUpGradeLevel::BakeLevelBarSnapShot() {
  StartLevel = _currentLevel;
  StartPercent = slider_exp->Value();
}

void HeroUpGradeLevel::SetLevelBarAnimating(bool animating) {
  _levelBarAnimating = animating;
  panelMask->SetActive(animating);
}

void HeroUpGradeLevel::LevelUpEffect() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::wujiang_shengji);
  if (Effect) Effect->Play();
}

Task<> HeroUpGradeLevel::LevelBarAnimation(int endLevel, float endPercent, float delay) {
  SetLevelBarAnimating(true);
  AudioManagerExtension::PlaySound(AC_Audio::Items::jingyan_zhengjia);
  const float total = (endPercent - StartPercent) + static_cast<float>(endLevel - StartLevel);
  int shown = StartLevel;
  float done = 0;
  while (true) {
    const int level = StartLevel + static_cast<int>(std::floor(done + StartPercent));
    if (level != shown) {
      shown = level;
      if (shown == endLevel) LevelUpEffect();
    }
    lv->SetText(Concat(ToLanguage(kLevel), shown));
    slider_addExp->SetValue(shown == endLevel ? endPercent : 1.f);
    const float progress = done + StartPercent;
    slider_exp->SetValue(progress - std::floor(progress));
    const float speed = std::max(0.5f, 2.f * (total - done));
    done = std::min(total, done + speed / static_cast<float>(std::max(Time::TargetFrameRate(), 1)));
    co_await WaitForUpdate(this);
    if (std::abs(total - done) <= 0.001f) break;
  }
  slider_exp->SetValue(slider_addExp->Value());
  lv->SetText(Concat(ToLanguage(kLevel), endLevel));
  if (shown != endLevel) LevelUpEffect();
  co_await WaitForSeconds(this, delay);
  SetLevelBarAnimating(false);
}

}  // namespace game
