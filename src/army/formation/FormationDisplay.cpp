/*
 * Lays out the selected army on the grid and keeps figures, toggles, hints and bonus lines in step
 * with it. RefreshFormation takes the army from the drill ground manager and passes it to
 * InitFormation, which reuses or clones cards, places them and updates power and load; with
 * isActualPower set, that also runs CheckEffectChange. effectId remembers the bonus shown last, so
 * InitEffect has to run before a layout if opening an army should not count as a change. Hidden
 * cards wait in items and are matched to heroes by id.
 */
#include "army/formation/FormationDisplay.h"

#include <algorithm>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/EffectChangeAnimation.h"
#include "army/formation/FormationBuffList.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AudioManagerExtension.h"
#include "city/queues/FuncQueueManager.h"
#include "common/text/Format.h"
#include "config/army/Armies.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(FormationDisplay, Component, FIELDS(_generalObj, _formationPos, _cards, _power, _weight, _toggleGroup),
          OPTIONAL(_dragLayer, _locks, _window, _armyStateHint, _editHint, _effectAnimation, _formationBuffs, isCheck),
          ACTIONS(OnClick_SelectFormation, OnClick_HintMsg, OnClick_OpenTeamBuff));
COMPONENT(SelfFormation, Component);

namespace {

constexpr TextId kRegularHelp{11099}, kGarrisonHelp{11100};

DrillGroundManager& Army() { return *GameDocument::Instance()->DrillGroundManager; }

List<int> HeroIds(const ArmyFormation& team) {
  List<int> ids;
  if (const auto data = team.GetTeamData()) {
    for (const auto& group : data->ArmyInfo) ids.push_back(group->HeroId);
  }
  return ids;
}

}  // namespace

// ---- Enabling

void FormationDisplay::OnEnable() { AfterEnable(); }

Task<> FormationDisplay::AfterEnable() {
  co_await NextFrame(this);
  // The mark follows the army on show, which a use may have opened on another slot than the first.
  SetFormationTag(Army().CurTeamIndex);
  if (!_formationPos.empty() && _formationPos[0]) {
    if (const auto grid = _formationPos[0]->Parent()) grid->SetActive(true);
  }
  // The figures are drawn by the yard's camera, which knows nothing of the interface's scale: their root undoes
  // it and sits on the yard.
  if (const auto figures = FigureRoot()) {
    // At a canvas scale of 0.5 the root gets 2, and the product is 1. A scale of zero or less
    // cannot be inverted usefully, so the root then gets 1.
    const auto canvas = UICanvasRoot::Instance();
    const float scale = canvas ? canvas->node->WorldScale().x : 1.f;
    figures->SetLocalScale(Vec3{scale > 0 ? 1 / scale : 1.f});
    figures->SetPosition(kYardOrigin);
  }
}

Ref<Node> FormationDisplay::FigureRoot() const { return node->Find(kFigureRootName); }

void FormationDisplay::SetYardCamera(Ref<Camera> camera) {
  imageCam = camera;
  // This reaches hidden spares too, since they come back into use through RefreshGeneralItem,
  // which does not set the camera. Cards cloned later take it from imageCam.
  for (int i = 0; _cards && i < _cards->ChildCount(); ++i) {
    if (const auto card = _cards->Child(i)->Get<DrillGroundGeneralItem>()) card->imageCam = camera;
  }
}

// ---- Toggles

void FormationDisplay::RefreshLockState(int unlockNum) {
  for (int i = 0; i < _locks.Count(); ++i) {
    // unlockNum counts open slots from the first: with 2, marks 0 and 1 are hidden and those from
    // 2 on are shown.
    if (_locks[i]) _locks[i]->SetActive(i >= unlockNum);
  }
}

void FormationDisplay::HideToggle() {
  if (_toggleGroup) _toggleGroup->SetActive(false);
}

void FormationDisplay::ShowToggle() {
  if (_toggleGroup) _toggleGroup->SetActive(true);
}

void FormationDisplay::SetFormationTag(int index) {
  if (!_toggleGroup || _toggleGroup->ChildCount() == 0) return;
  // A negative index falls back to the first toggle; one past the end is stored but marks none.
  index = std::max(index, 0);
  curSelectToggle = index;
  for (int i = 0; i < _toggleGroup->ChildCount(); ++i) {
    if (const auto mark = _toggleGroup->Child(i)->Find("mark")) mark->SetActive(i == index);
  }
}

void FormationDisplay::OnClick_SelectFormation(int index) {
  if (index == Army().CurTeamIndex || !_window) return;
  const Ref<FormationDisplay> self = this;
  _window->SelectTeam(index,
                      {this,
                       [self, index] {
                         // The switch may first put a question to the player, and the panel can be
                         // gone by the time it is answered.
                         if (!self) return;
                         self->curSelectToggle = index;
                         // The callback counts armies from 1, so index 0 reaches it as 1.
                         if (self->toggleCallback) self->toggleCallback(index + 1);
                         self->SetFormationTag(self->curSelectToggle);
                         if (Army().CurTeamIndex != index) self->RefreshFormation();
                       }},
                      isCheck);
}

void FormationDisplay::OnClick_HintMsg() {
  const auto type = Army().GetUseTeamType();
  const std::string text = type == TeamType::Regular    ? ToLanguage(kRegularHelp)
                           : type == TeamType::Garrison ? ToLanguage(kGarrisonHelp)
                                                        : std::string();
  UIUtils::MsgWindowConfirm(text, nullptr);
}

void FormationDisplay::OnClick_OpenTeamBuff() {
  const auto team = Army().GetSelectTeam();
  UIUtils::OpenTeamBuffWindow(team ? HeroIds(*team) : List<int>{}, true, true, true);
}

// ---- Cards

Ref<Node> FormationDisplay::Slot(int pos) const {
  const auto entry = DrillGroundManager::FormationSlot(pos);
  // Position 2003 is row 2, column 3 and so entry 23. Codes that map outside the list give no
  // cell, and InitFormation skips their groups.
  if (!entry || *entry < 0 || *entry >= _formationPos.Count()) return {};
  return _formationPos[static_cast<size_t>(*entry)];
}

Ref<DrillGroundGeneralItem> FormationDisplay::CardOf(int heroId) const {
  if (!_cards) return {};
  for (int i = 0; i < _cards->ChildCount(); ++i) {
    const auto card = _cards->Child(i)->Get<DrillGroundGeneralItem>();
    // Spares keep the data of the hero they last showed, so a hidden card must not count as that
    // hero's card.
    if (card && card->node->ActiveSelf() && card->heroData && card->heroData->Id() == heroId) return card;
  }
  return {};
}

Ptr<Hero> FormationDisplay::HeroOf(int heroId, int level) const {
  // The window's own model of a hero takes precedence over the one in HeroTrainManager; a model
  // built from id and level is the last resort.
  if (_window) {
    if (auto hero = _window->GetHeroById(heroId)) return hero;
  }
  if (auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId)) return hero;
  // Another lord's hero comes with no skills of its own to show; an empty slot stands for them.
  auto record = New<HeroInfoOne>(HeroInfoOne{.HeroId = heroId, .Level = level});
  record->Skills.push_back(New<HeroSkill>());
  return New<Hero>(record);
}

Ref<DrillGroundGeneralItem> FormationDisplay::CreateGeneralItem(const Ptr<Hero>& data) {
  const auto card = _generalObj->node->Instantiate(_cards)->Get<DrillGroundGeneralItem>();
  card->imageCam = imageCam;
  card->node->SetActive(true);
  // Its tap opens the unit editor through the panel's screen (`DrillGroundGeneralItem::OnClick_Edit`).
  card->Init(data);
  return card;
}

void FormationDisplay::RefreshGeneralItem(const Ref<DrillGroundGeneralItem>& item, const Ptr<Hero>& data) {
  item->node->SetActive(true);
  item->Init(data);
}

void FormationDisplay::Place(const Ref<DrillGroundGeneralItem>& card, int pos) const {
  // A card stands on the layer over the cells, so that the cells after its own do not cover it; it spans the
  // 2 × 2 block whose top-left cell is its group's.
  int row = 0, column = 0;
  // With ten columns, a group in column 3 spans 0.3 to 0.5 of the width. Anchors count upwards
  // while rows count downwards, hence the subtraction from 1: a card in row 0 has its top edge at
  // 1.
  DrillGroundManager::GetPointValue(row, column, pos);
  constexpr float kWidth = DrillGroundManager::kColumns, kHeight = DrillGroundManager::kRows;
  card->node->SetAnchors({static_cast<float>(column) / kWidth, 1 - static_cast<float>(row + 2) / kHeight},
                         {static_cast<float>(column + 2) / kWidth, 1 - static_cast<float>(row) / kHeight});
  card->node->SetSizeDelta({0, 0});
  card->node->SetAnchoredPosition({0, 0});
  card->node->SetLocalScale(Vec3{1});
}

Task<> FormationDisplay::InitFormation(Ptr<ArmyFormation> team) {
  // Every card on show goes back to the spares, to be taken again by its hero.
  for (int i = 0; _cards && i < _cards->ChildCount(); ++i) {
    const auto card = _cards->Child(i)->Get<DrillGroundGeneralItem>();
    if (card && card->node->ActiveSelf() && !items.Contains(card)) items.push_back(card);
  }
  std::erase_if(items, [](const Ref<DrillGroundGeneralItem>& card) { return !card; });
  if (team && team->GetTeamData()) {
    for (const auto& group : team->GetTeamData()->ArmyInfo) {
      if (!Slot(group->Pos)) continue;
      const auto hero = HeroOf(group->HeroId, group->Level);
      Ref<DrillGroundGeneralItem> card;
      // A spare is taken again by the hero it showed before; a hero without one gets a new clone,
      // and the other spares are not given new data. Erasing the match from items keeps the loop
      // that hides spares away from it.
      const auto reuse = std::ranges::find_if(items, [&](const Ref<DrillGroundGeneralItem>& spare) {
        return spare->heroData && spare->heroData->Id() == hero->Id();
      });
      if (reuse != items.end()) {
        card = *reuse;
        items.erase(reuse);
        RefreshGeneralItem(card, hero);
      } else {
        card = CreateGeneralItem(hero);
      }
      Place(card, group->Pos);
      card->SetSoldier(group->SoldId, group->SoldNum);
      card->ResetInfoPosition();
      // A reused card still carries the position code of its last place, so both the drag and the
      // drop index have to be set again on each layout.
      if (card->_dragImage) card->_dragImage->Index = group->Pos;
      if (card->_dropImage) card->_dropImage->Index = group->Pos;
    }
  }
  // What is left has no group in this army. The cards stay in items, ready for a later layout.
  for (const auto& spare : items) spare->node->SetActive(false);
  // Without a team the field is cleared, while the power and load texts keep their last values.
  if (!team) co_return;
  if (isActualPower) {
    _power->SetText(team->ActualPower());
    CheckEffectChange();
  } else {
    _power->SetText(team->ServerPower());
  }
  _weight->SetText(std::to_string(team->SpaceSize()));
}

void FormationDisplay::RefreshFormation() {
  if (const auto team = Army().GetSelectTeam()) {
    InitFormation(team);
  } else {
    Log::Error("阵型初始化失败，阵型数据为空。");
  }
  if (!_armyStateHint) return;
  const auto team = Army().GetSelectTeam();
  // An army counts as away when it is of the regular type and its queue is busy; a missing team
  // counts as at home.
  const bool away = Army().GetUseTeamType() == TeamType::Regular && team &&
                    !GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(team->GetTeamId());
  _armyStateHint->SetActive(away);
  // Other lords' armies are shown read-only: how to edit one would be no help.
  if (_editHint) _editHint->SetActive(!away && Army().GetUseTeamType() != TeamType::Other);
}

// ---- Bonuses

void FormationDisplay::InitEffect() {
  const auto team = Army().GetSelectTeam();
  const auto effect = team ? team->FormationEffect() : nullptr;
  effectId = effect ? effect->Id : -1;
  ShowBuffs();
}

void FormationDisplay::ShowBuffs() {
  if (!_formationBuffs) return;
  List<FormationBuffData> lines;
  if (const auto team = Army().GetSelectTeam()) {
    // The formation bonus goes first, then the traits in the order they are returned. With no team
    // the empty list still goes to SetData, which hides the old rows.
    if (auto line = FormationBuffUtils::ToFormationBuffData(team->FormationEffect())) lines.push_back(std::move(*line));
    for (auto& line : FormationBuffUtils::CreateBuffDataListByHeroes(HeroIds(*team))) lines.push_back(std::move(line));
  }
  _formationBuffs->SetData(lines);
}

void FormationDisplay::CheckEffectChange() {
  // Without isCheck neither the animation nor the bonus row is touched here, so such a panel
  // depends on a call to InitEffect or ShowBuffs.
  if (!isCheck) return;
  const auto team = Army().GetSelectTeam();
  const auto effect = team ? team->FormationEffect() : nullptr;
  // Going from bonus 3 to 5 plays the sound and the animation, going from 3 to no bonus the
  // animation alone, and staying at 3 or at none does neither.
  if (effect && effect->Id != effectId) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::hecheng);
    effectId = effect->Id;
    ShowEffectChange();
  } else if (!effect && effectId != -1) {
    effectId = -1;
    ShowEffectChange();
  }
  // Refreshed even if the formation bonus is the same, since swapping heroes can change the
  // traits.
  ShowBuffs();
}

void FormationDisplay::OnLateUpdate() {
  if (_effectAnimation && _effectAnimation->IsPlaying()) KeepEffectsClear();
}

// The lines rise over the field, where the cards stand wherever the player put them: they keep clear of every card's
// plate and of the rows above and below the field (the army toggles, the power, the buttons), and stay in the panel.
void FormationDisplay::KeepEffectsClear() {
  if (!_cards) return;
  List<Rect> taken;
  for (int i = 0; i < _cards->ChildCount(); ++i) {
    const auto card = _cards->Child(i)->Get<DrillGroundGeneralItem>();
    // Hidden spares drop out here, because their plates are not active in the hierarchy.
    if (card && card->_info && card->_info->ActiveInHierarchy()) taken.push_back(CanvasSpace::ScreenRect(card->_info));
  }
  // The spacers that share out the free room and what lies outside the layout (the figures' root) hold nothing.
  const Ref<Node> field = _cards->Parent();
  for (int i = 0; i < node->ChildCount(); ++i) {
    const Ref<Node> row = node->Child(i);
    // The field as a whole would block the very area the lines rise over; the plates of its cards
    // were added one by one above instead.
    if (row == field || !row->ActiveInHierarchy()) continue;
    if (const auto hint = row->Get<LayoutHint>(); hint && (hint->IgnoreLayout() || hint->Grow() > 0)) continue;
    taken.push_back(CanvasSpace::ScreenRect(row));
  }
  _effectAnimation->KeepClearOf(taken, CanvasSpace::ScreenRect(node));
}

void FormationDisplay::ShowEffectChange() {
  const auto team = Army().GetSelectTeam();
  if (!team || !_effectAnimation) return;
  UIUtils::ShowEffectChange(_effectAnimation, HeroIds(*team), ArmyFormationExtend::GetSoldiers(*team));
}

}  // namespace game
