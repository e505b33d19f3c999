/*
 * Draws the stage challenge as a scrolling map of pages with points and star boxes, a dial for the
 * difficulty, and a page selector. Opening the window fills the stages from the table, asks the
 * server for the chosen difficulty, marks each stage passed, current or locked, and then chooses a
 * stage and its page. Clicking a point selects it and asks for its details, which arrive as a
 * separate push that opens the stage page. Pages, points and dial read the window's stage map and
 * selected difficulty, so states and stars must be in place before the map is drawn. The last
 * difficulty, stage and army live in BreakThroughManager and survive the window.
 */
#include "pve/stages/BreakThroughWindow.h"

#include <limits>

#include "army/ArmyFormation.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AudioManagerExtension.h"
#include "city/hud/MyCityResView.h"
#include "common/audio/AudioManager.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/pve/Challenge.h"
#include "config/records/ArmyStruct.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/ArmyFormationUI.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/RankViews.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(BreakThroughPoint, Component,
          FIELDS(name, nameShadow, HeroIcon, MutIconImg, selectedObj, selectedObj2, UnSelectObj, LockObj, passedObj,
                 inChalengeObj, starList),
          OPTIONAL(stageNameTxt), ACTIONS(OnClicked));
COMPONENT(ChallengeBoxView, Component, FIELDS(starText, CanOpen, CanNotOpen, Opened), ACTIONS(OnClicked));
COMPONENT(BreakThroughPage, HListViewItem, FIELDS(points, boxMod, StarText, sliderFill, leftMark, righteftMark));
COMPONENT(BreackDifficultUISelection, Component, FIELDS(nameTxt, selected, normal), ACTIONS(OnSelected));
COMPONENT(BreackDifficultUI, Component, FIELDS(selections, bg, normalColor, selectedColor, HUEColors),
          OPTIONAL(initR, curve, aniTime, isForget));
COMPONENT(StageSelectItem, Component, FIELDS(text, SelectObj), OPTIONAL(NarmalC, SelectedC), ACTIONS(OnClicked));
COMPONENT(BreakThroughWindow, WindowBase,
          FIELDS(LoadingObj, StagePage, scrollContent, HlistView, pageMod, difficultUI, resView, StageSelectCotent,
                 LeftArrow, RightArrow, StageSelectItemMod, pageLabel, indexTxt, canFightNumTxt, encourageTxt,
                 NeedItemNum, rewardLabelTxt, myPowerText, NeedItemicon, FightBtn2, encourageBtn, keyBtnObj, keyOpenObj,
                 keyCloseObj, myArmy, enamyArmy, myFormationText, enamyFormationText, enamyPowerText, FightBtn1,
                 AddChallengeBtn, GoldIcon, GoldTxt, RewadMod, scrollRect, rankRoot, noOneRank, rankArmyInfoPanel,
                 rankOverViewItemMod, rankAmyInfoItemMod),
          OPTIONAL(isTest),
          ACTIONS(OnSliderHeadClicked, OnArrowClicked, OnBackButtonClicked, OnChangeHeroClick, OnBtnRightClick,
                  OnBtnLeftClick, OnEncourageBtnClick, OnAddChallengeBtnClicked, OnGetConsumClicked, ShowKey, ShowStory,
                  CloseRankArmyInfo, CloseStagePage));

namespace {

constexpr TextId kStageLocked{10820}, kNoLadder{10821}, kStarsMismatch{10822}, kStageUnreachable{10823},
    kPageLabel{10856}, kStageNotOpen{12898}, kLadderLocked{13131}, kDifficultyNeedsOffice{14983};
// The names of the difficulties, in the order they first appear in the stage table.
constexpr int kDifficultyNames[] = {13073, 3965, 12778, 13218};
// The ladder's row of the city's button unlocks.
constexpr int kLadderUnlockRow = 3;
// Page labels count ten stages whatever the page holds.
constexpr int kStagesPerLabel = 10;
// HideView puts the map here, and InitStages starts its rise from the same place.
constexpr Vec2 kMapOutOfSight{0, -800};
constexpr float kMapRiseSeconds = 0.5f;

// Needs a document with a manager; OnDestroy tests for both instead of calling this.
BreakThroughManager& Stages() { return *GameDocument::Instance()->BreakThroughManager; }

}  // namespace

// ---- A stage

const Ptr<ChallengeBase>& StageData::BaseData() const {
  // The base inside the details wins once they have arrived. OnAllData writes states through this
  // method, so it changes the same object that readers see.
  return FullData && FullData->Base ? FullData->Base : _baseData;
}

// Falls back from the base data to the table row, and to -1 when the stage has neither.
int32_t StageData::Id() const { return BaseData() ? BaseData()->Id : Define ? Define->Id : -1; }

// ---- A point

int32_t BreakThroughPoint::Id() const { return _data ? _data->Id() : -1; }

// Binds the point to a stage. With null data the visuals keep their last look, Id gives -1 and
// clicks do nothing.
void BreakThroughPoint::Show(Ptr<StageData> data, Ref<BreakThroughWindow> w) {
  _data = std::move(data);
  _w = std::move(w);
  if (!_data) return;
  const std::string number = std::to_string(BreakThroughWindow::GetStageNumById(_data->Id()));
  name->SetText(number);
  nameShadow->SetText(number);
  // A stage without base data is drawn as locked.
  const ChallengeState state = _data->BaseData() ? _data->BaseData()->State : ChallengeState::Unlock;
  inChalengeObj->SetActive(state == ChallengeState::Challenge);
  passedObj->SetActive(state == ChallengeState::Pass);
  LockObj->SetActive(state == ChallengeState::Unlock);
  if (stageNameTxt) stageNameTxt->SetText(_data->Define ? ToLanguage(_data->Define->NameId) : std::string());
  ShowFace(state == ChallengeState::Unlock);
  // The mark follows the window's selected id, so redrawing the points is enough to move it.
  SetSelect(_w && _data->Id() == _w->SelectedStageId());
  for (int i = 0; i < starList.Count(); ++i) {
    // The first Star entries light up: with 2 stars, indexes 0 and 1 are active and the rest are
    // not.
    if (starList[i]) starList[i]->SetActive(i < _data->Star);
  }
}

void BreakThroughPoint::ShowFace(bool locked) {
  // The face is found through the stage's army, its first hero's type and the first row of that
  // type. A gap anywhere in this chain hides the icon.
  const auto army = _data->Define ? GetArmyStructById(_data->Define->Army) : nullptr;
  const auto types = army && !army->Heros.empty() ? ToArmyHeroTypeDefine(army->Heros.front().HeroType) : nullptr;
  const auto type = types && !types->empty() ? types->front() : nullptr;
  HeroIcon->node->SetActive(type != nullptr);
  if (!type) return;
  HeroIcon->SetSprite(UIUtils::GetHeroHeadIcon(type->HeroId));
  // The effects take their materials from the window's pool, so without a window the icon keeps
  // its plain sprite.
  if (!_w) return;
  UISpecialEffectExtension::SetMultiplyTex(HeroIcon, MutIconImg->GetTexture(), &_w->Materials());
  // A locked stage loses its colour; saturation 1 gives it back when the same point is reused for
  // an open stage.
  UISpecialEffectExtension::SetSaturation(HeroIcon, locked ? 0.f : 1.f, &_w->Materials());
}

void BreakThroughPoint::SetSelect(bool isSelected) {
  selectedObj->SetActive(isSelected);
  selectedObj2->SetActive(isSelected);
  UnSelectObj->SetActive(!isSelected);
}

void BreakThroughPoint::OnClicked() {
  if (!_data || !_w) return;
  if (_data->BaseData() && _data->BaseData()->State == ChallengeState::Unlock) {
    UIUtils::SimpleTips(ToLanguage(kStageLocked));
    return;
  }
  // The selection has to change before the request, because OnOneStageData opens the page just for
  // the selected stage.
  _w->SetSelectedStageId(Id());
  _w->OpenStagePage(_w->SelectedStageId());
}

// ---- A star box

void ChallengeBoxView::Show(Maybe<const ChallengeHeroBoxDefine> box, ChallengeBoxState boxState) {
  // Stored even when null, which makes a later click on the box do nothing.
  define_ = box;
  state = boxState;
  if (!box) return;
  CanOpen->SetActive(state == ChallengeBoxState::CanOpen);
  CanNotOpen->SetActive(state == ChallengeBoxState::CanNotOpen);
  Opened->SetActive(state == ChallengeBoxState::Opened);
  starText->SetText(std::to_string(box->Star));
}

// ---- A page

BreakThroughPage::BreakThroughPage() = default;
BreakThroughPage::~BreakThroughPage() = default;

const OrderedMap<int, Maybe<const ChallengeHeroGroupDefine>>& BreakThroughPage::_challengeHeroGroupDefines() {
  static engine::Resettable<std::optional<OrderedMap<int, Maybe<const ChallengeHeroGroupDefine>>>> cache;
  // The group rows are indexed by id on first use, so that drawing a page does not search the
  // table.
  if (!cache->has_value()) {
    cache->emplace();
    for (const auto& row : TableLoader::Config().ChallengeHeroGroup()) {
      if (row) (*cache)->Set(row->Id, row);
    }
  }
  return **cache;
}

Maybe<const ChallengeHeroGroupDefine> BreakThroughPage::GetChanlengeGroupById(int id) {
  return _challengeHeroGroupDefines().Get(id, nullptr);
}

List<Maybe<const ChallengeHeroBoxDefine>> BreakThroughPage::GetBoxsByPageIndex(int pageIndex, int diff) {
  List<Maybe<const ChallengeHeroBoxDefine>> result;
  // Group ids count from 1 within a difficulty: page index 0 of difficulty 2 is group 2001, page
  // index 1 is 2002.
  const auto group = GetChanlengeGroupById(pageIndex + diff * 1000 + 1);
  if (!group) return result;
  for (const std::string& part : Split(group->Box, ',')) {
    const auto id = TryParseInt(part);
    // Parts that are not numbers, and ids without a row, are passed over: "12,x,14" can still give
    // boxes 12 and 14.
    if (!id) continue;
    if (const auto box = ToChallengeHeroBoxDefine(*id)) result.push_back(box);
  }
  return result;
}

// Places a box along the bar in proportion to its stars: between -200 and 200, a box at 15 of 30
// stars lands at 0. A max of zero gives the left end and avoids the division.
float BreakThroughPage::BoxPosition(float left, float right, int star, int max) {
  if (max <= 0) return left;
  return left + (right - left) * static_cast<float>(star) / static_cast<float>(max);
}

// Fills one page of the map: its points from the rows of the chosen difficulty, then the star
// total, the bar and the boxes.
void BreakThroughPage::SetData(int index) {
  Index = index;
  node->SetName(Format("page{0}", index + 1));
  // A page that was not given its window looks for it among its parents, and stays unfilled if
  // there is none.
  if (!win) win = node->GetInParent<BreakThroughWindow>();
  if (!win) return;
  const auto rows = win->GetChanlengeDefByDiff();
  const int size = points.Count();
  int have = 0;
  for (int i = 0; i < size; ++i) {
    const auto& point = points[i];
    if (!point) continue;
    // Rows are dealt out by position: with 10 points to a page, point 3 of page index 1 takes row
    // 13. InitStages and GetPageNum rely on the same page size.
    const int k = i + index * size;
    // Points past the last row are hidden, which leaves the final page partly filled.
    const bool shown = k < rows.Count() && rows[k];
    point->node->SetActive(shown);
    if (!shown) continue;
    const auto stage = win->Stage(rows[k]->Id);
    point->Show(stage, win);
    if (stage) have += stage->Star;
  }

  const auto boxRows = GetBoxsByPageIndex(index, win->difficultUI ? win->difficultUI->SelectedDiff() : 0);
  int max = 0;
  // The bar is full at the dearest box, not at the sum of the boxes: with boxes at 10, 20 and 30
  // stars, 24 stars fill 0.8 of it.
  for (const auto& box : boxRows) max = std::max(max, box->Star);
  sliderFill->SetFillAmount(max > 0 ? std::clamp(static_cast<float>(have) / static_cast<float>(max), 0.f, 1.f) : 0.f);
  StarText->SetText(std::to_string(have));

  const float left = leftMark->AnchoredPosition().x;
  const float right = righteftMark->AnchoredPosition().x;
  if (!_boxPool) _boxPool = std::make_unique<GoPool<ChallengeBoxView>>(boxMod);
  _boxPool->RecycleAll();
  _boxes.clear();
  for (const auto& box : boxRows) {
    auto state = have < box->Star ? ChallengeBoxState::CanNotOpen : ChallengeBoxState::CanOpen;
    const auto reported = win->boxes.Get(box->Id);
    // The stars decide between closed and claimable; a reported claim overrides both.
    if (reported && reported->State == 2) state = ChallengeBoxState::Opened;
    const Ref<ChallengeBoxView> view = _boxPool->Get(true);
    view->node->SetName(Format("box{0}", _boxes.Count() + 1));
    // The height comes from the template; just the horizontal place depends on the stars.
    const Vec2 at = boxMod->node->AnchoredPosition();
    view->node->SetAnchoredPosition({BoxPosition(left, right, box->Star, max), at.y});
    // Lets AskReward record the claim in the window's box map.
    view->_win = win;
    view->Show(box, state);
    _boxes.push_back(view);
  }
}

// ---- The dial

void BreackDifficultUISelection::OnSelected() {
  if (diffUI) diffUI->Show(diffId);
}

// With isForget the dial goes by its own field; otherwise by the manager's value, which lasts
// after the window closes.
int BreackDifficultUI::SelectedDiff() const { return isForget ? _selectedDiff : Stages().lastSecectedDiff; }

// Both copies are written, so SelectedDiff gives the new value whichever way isForget is set.
void BreackDifficultUI::SetSelectedDiff(int value) {
  _selectedDiff = value;
  Stages().lastSecectedDiff = value;
}

// Lists each difficulty once, in the order of the stage table. An id divided by 1000 gives it:
// 2015 belongs to difficulty 2.
List<int> BreackDifficultUI::GetDiffNums() {
  List<int> diffs;
  for (const auto& row : TableLoader::Config().ChallengeHero()) {
    if (!row) continue;
    const int diff = row->Id / 1000;
    if (!diffs.Contains(diff)) diffs.push_back(diff);
  }
  return diffs;
}

List<int> BreackDifficultUI::GetDiffString() { return {std::begin(kDifficultyNames), std::end(kDifficultyNames)}; }

// Gives the angle that brings a slot to initR by the shorter way round. From 350 with initR 90 and
// slot angle 60 the difference is -320, which becomes +40, so the result is 390: the dial moves 40
// degrees on instead of 320 back.
float BreackDifficultUI::TurnTarget(float start, float initR, float slotAngle) {
  float delta = std::fmod(initR - slotAngle - start, 360.f);
  if (std::abs(delta) > 180) delta -= 360 * (delta > 0 ? 1.f : -1.f);
  return start + delta;
}

// Only notes the two ends and the time; OnUpdate does the turning from the angle the dial has now.
void BreackDifficultUI::StartTurn(float aim) {
  _startVal = bg->LocalEuler().z;
  _aimVal = aim;
  _startTime = Time::Now();
  _isAning = true;
}

void BreackDifficultUI::OnUpdate() {
  if (!_isAning) return;
  // A duration of zero or less ends the turn on the next update instead of dividing by it.
  float t = aniTime > 0 ? static_cast<float>((Time::Now() - _startTime) / aniTime) : 1;
  // The flag drops and t is held at 1, so a late frame does not carry the dial past the end of the
  // curve.
  if (t >= 1) {
    _isAning = false;
    t = 1;
  }
  // Without a curve the turn is even: from 0 to 40, half the time gives 20.
  const float eased = curve.IsEmpty() ? t : curve(t);
  bg->SetLocalEuler({0, 0, _startVal + eased * (_aimVal - _startVal)});
}

// Show ignores calls while a turn is marked as running, so a turn cut off by hiding the dial must
// not leave the mark set.
void BreackDifficultUI::OnEnable() { _isAning = false; }

void BreackDifficultUI::OnDisable() { _isAning = false; }

// Hands the difficulties to the dial's slots, once. The slots left over stay hidden with the id
// -1.
void BreackDifficultUI::InitSelections() {
  if (inited) return;
  inited = true;
  const List<int> diffs = GetDiffNums();
  const List<int> names = GetDiffString();
  for (const auto& slot : selections) {
    if (!slot) continue;
    slot->node->SetActive(false);
    slot->diffId = -1;
  }
  // Centres the difficulties among the slots: 4 in 7 slots start at index 1 and fill 1 to 4. With
  // more difficulties than slots the start can be negative, which the range check below handles.
  const int start = (selections.Count() - diffs.Count()) / 2;
  Ref<BreackDifficultUISelection> noted;
  for (int k = 0; k < diffs.Count(); ++k) {
    const int at = start + k;
    if (at < 0 || at >= selections.Count() || !selections[at]) continue;
    const auto& slot = selections[at];
    slot->diffId = diffs[k];
    // Names and colours go by position in the list, not by the difficulty's number. Where a list
    // is shorter, the name is empty and the colours stay as they were.
    slot->nameTxt->SetText(k < names.Count() ? ToLanguage(names[k]) : std::string());
    if (k < normalColor.Count()) slot->normalColor = normalColor[k];
    if (k < selectedColor.Count()) slot->selectedColor = selectedColor[k];
    if (k < HUEColors.Count()) {
      for (const std::string_view path : {"selecBg", "selecBg/selecBg (1)"}) {
        const Ref<Node> child = slot->node->Find(path);
        if (const auto image = child ? child->Get<engine::Image>() : Ref<engine::Image>()) {
          UISpecialEffectExtension::SetHue(image, HUEColors[k]);
        }
      }
    }
    slot->node->SetActive(true);
    if (slot->diffId == SelectedDiff()) noted = slot;
  }
  // Sets the dial to the remembered difficulty without a turn, so it does not spin on first being
  // shown.
  if (noted) bg->SetLocalEuler({0, 0, initR - noted->node->LocalEuler().z});
}

// Difficulty 0 is open to everyone. A higher one needs the player's office to allow it, and stays
// closed while there is no player or no office row.
bool BreackDifficultUI::CanDiffOpen(int diff) {
  if (diff == 0) return true;
  const auto player = OwnPlayerData();
  const auto office = player ? ToGuanZhiDefine(player->TrueGuanzhi) : nullptr;
  return office && office->ChallengeDifficult >= diff;
}

int BreackDifficultUI::GetMiniOfficialLevelOpenDifficult(int diff) {
  // Returns the first office that is high enough, in the order FilterOfficial gives them. With
  // none, the error is logged and -1 tells Show to leave out its tip.
  for (const auto& row : UIUtils::FilterOfficial(TableLoader::Config().GuanZhi())) {
    if (row && row->ChallengeDifficult >= diff) return row->Id;
  }
  Log::Error("控制过关斩将的的难度{0}开放的官职找不到!", diff);
  return -1;
}

// Selects a difficulty and turns the dial to it. Clicks on slots come here, as do the window's own
// calls to line the dial up with the value already selected.
void BreackDifficultUI::Show(int dif) {
  if (_isAning) return;
  InitSelections();
  if (!CanDiffOpen(dif)) {
    const int office = GetMiniOfficialLevelOpenDifficult(dif);
    if (office > 0) {
      const auto row = ToGuanZhiDefine(office);
      UIUtils::SimpleTips(FormatText(kDifficultyNeedsOffice, row ? ToLanguage(row->NameId) : std::string()));
    }
    return;
  }
  // Read before the new value is set; afterwards the comparison below would find no change.
  const int old = SelectedDiff();
  SetSelectedDiff(dif);
  for (const auto& slot : selections) {
    if (!slot) continue;
    const bool chosen = slot->diffId == dif;
    slot->selected->SetActive(chosen);
    slot->normal->SetActive(!chosen);
    slot->nameTxt->SetColor(chosen ? slot->selectedColor : slot->normalColor);
    if (chosen) StartTurn(TurnTarget(bg->LocalEuler().z, initR, slot->node->LocalEuler().z));
  }
  _shouldefresh = SelectedDiff() != old;
  if (AudioManager::IsInited()) AudioManagerExtension::PlaySound(AC_Audio::Items::shezhi_huadong);
  // Reloads on a real change alone. The window's Show calls back into this method through
  // InitAllStage with the value just selected, and this test keeps the two from calling each other
  // endlessly.
  if (_shouldefresh && _win) {
    // Drops the stage remembered from the previous difficulty, so InitStages goes to the newest
    // one.
    Stages().InChallengStageId = -1;
    _win->Show(-1);
  }
}

// ---- The page selector

void StageSelectItem::OnClicked() {
  if (!Window) return;
  Window->ToggleToIndex(PageIndex);
  Window->SetSliderOpen(false);
}

// The map calls this when its page changes, so a swipe updates the arrows, label and selector just
// as ToggleToIndex does.
void BreakThroughWindow::OnIndexChange(int /*oldIndex*/, int newIndex) {
  SelectSliderIndex = newIndex;
  SetSliderOpen(false);
  ShowSelection();
}

// ---- The window

void BreakThroughWindow::OnStart() {
  WindowBase::OnStart();
  Stages().Load();
}

void BreakThroughWindow::DoEnable() {
  WindowBase::DoEnable();
  // Comes before the listener is added, so pushed details find the stages already in the map.
  InitAllStage();
  ServerConnector::MsgDispatcher().On<SC_RefreshChallengeInfo>(this, &BreakThroughWindow::OnOneStageData);
  if (HlistView) HlistView->ListenersFacecade.AddListener(this);
}

void BreakThroughWindow::DoDisable() {
  WindowBase::DoDisable();
  // Matches the subscription in DoEnable; a hidden window no longer receives details, and enabling
  // it again does not subscribe twice.
  ServerConnector::MsgDispatcher().Off<SC_RefreshChallengeInfo>(this, &BreakThroughWindow::OnOneStageData);
  if (HlistView) HlistView->ListenersFacecade.RomoveListener(this);
}

void BreakThroughWindow::OnDestroy() {
  // The window can be destroyed after the document is gone, so both pointers are tested before
  // saving.
  if (const auto document = GameDocument::Instance(); document && document->BreakThroughManager) {
    document->BreakThroughManager->Save();
    document->BreakThroughManager->SaveDialogPassed();
  }
  WindowBase::OnDestroy();
}

// The entry from outside: it closes the window with a tip if the ladder's button is still locked
// for the player.
void BreakThroughWindow::DynamicCall(const List<std::string>& param) {
  const auto row = ToCityBtnUnlockDefine(kLadderUnlockRow);
  if (row && UIBtnUnlockUtils::IsUnlock(*row)) return ShowDynamic(param);
  UIUtils::SimpleTips(ToLanguage(kLadderLocked));
  FinishWindow();
}

void BreakThroughWindow::ShowDynamic(const List<std::string>& param) {
  // -1 means no particular stage. It stays when there is no parameter or when the first one is not
  // a number.
  int32_t stage = -1;
  if (!param.empty()) {
    if (const auto id = TryParseInt(param[0])) stage = *id;
  }
  Show(stage);
}

// Opens the map at a stage, or at one that InitStages picks when the id is -1. The order is
// difficulty, hidden map, stage data, then the request.
Task<> BreakThroughWindow::Show(int32_t gotoStageId) {
  co_await EndOfFrame(this);
  // Read again it asks for the difficulty chosen, and the page the player opened stays.
  AsksOnOpening({this, [this] { AskMes(-1); }});
  GotoStageId = gotoStageId;
  // Set before InitAllStage, which turns the dial to the selected difficulty and would otherwise
  // turn it to the old one.
  if (gotoStageId > 0) difficultUI->SetSelectedDiff(GetDifficultById(gotoStageId));
  HideView();
  InitAllStage();
  resView->Init(cosumId);
  if (isTest) {
    co_await TestAskMes();
  } else {
    co_await AskMes(gotoStageId);
  }
}

Task<> BreakThroughWindow::TestAskMes() {
  co_await WaitSeconds(1, this);
  Log::Info("test ask all data");
  const auto reply = New<SC_GetAllChallengeInfo>();
  // Pretends that stage 88 of the difficulty is the current one, so OnAllData marks those below it
  // as passed.
  reply->Data = New<ChallengeBase>(
      ChallengeBase{.Id = difficultUI->SelectedDiff() * 1000 + 88, .State = ChallengeState::Challenge});
  OnAllData(reply, -1);
}

void BreakThroughWindow::HideView() {
  StagePage->SetActive(false);
  scrollContent->SetAnchoredPosition(kMapOutOfSight);
}

void BreakThroughWindow::SetLoading(bool loading) { LoadingObj->SetActive(loading); }

// Runs on enabling and again in Show. The stage map is filled the first time only, so details
// already received are kept.
void BreakThroughWindow::InitAllStage() {
  if (_allStageData.empty()) {
    for (const auto& row : TableLoader::Config().ChallengeHero()) {
      if (!row) continue;
      const auto stage = New<StageData>();
      stage->Define = row;
      // Each stage starts locked, with a base of its own, until OnAllData sets the states.
      stage->_baseData = New<ChallengeBase>(ChallengeBase{.Id = row->Id, .State = ChallengeState::Unlock});
      _allStageData.Set(row->Id, stage);
    }
  }
  difficultUI->_win = Ref<BreakThroughWindow>(this);
  for (const auto& slot : difficultUI->selections) {
    if (slot) slot->diffUI = difficultUI;
  }
  pageMod->win = Ref<BreakThroughWindow>(this);
  // The dial turns to the selected difficulty; it is already selected, so nothing is loaded again.
  difficultUI->Show(difficultUI->SelectedDiff());
}

// Groups the table by difficulty once and returns the chosen group in table order. Pages and the
// reply's star list both address stages by their position in it.
List<Maybe<const ChallengeHeroDefine>> BreakThroughWindow::GetChanlengeDefByDiff() {
  if (!_diffDic) {
    _diffDic.emplace();
    for (const auto& row : TableLoader::Config().ChallengeHero()) {
      if (row) (*_diffDic)[row->Id / 1000].push_back(row);
    }
  }
  return _diffDic->Get(difficultUI->SelectedDiff());
}

Ptr<StageData> BreakThroughWindow::Stage(int32_t id) const { return _allStageData.Get(id); }

Task<> BreakThroughWindow::AskMes(int32_t gotoStageId) {
  if (gotoStageId > 0) {
    difficultUI->SetSelectedDiff(GetDifficultById(gotoStageId));
    // A stage of another difficulty: the turn that opening began was toward the one before.
    difficultUI->StopTurn();
    difficultUI->Show(difficultUI->SelectedDiff());
  }
  // The difficulty is read after the switch above, so the request matches the dial.
  const auto reply = co_await SendWithAwaiter<SC_GetAllChallengeInfo>(
      this, CS_GetAllChallengeInfo{.Difficult = difficultUI->SelectedDiff()}, true);
  OnAllData(reply.Result, gotoStageId);
}

void BreakThroughWindow::OnAllData(Ptr<SC_GetAllChallengeInfo> reply, int32_t gotoStageId) {
  SetLoading(false);
  // Without data there is nothing to draw, so the window closes with a tip.
  if (!reply) {
    UIUtils::SimpleTips(ToLanguage(kNoLadder));
    FinishWindow();
    return;
  }
  // Replaced as a whole, so no box of the difficulty shown before remains.
  boxes = {};
  for (const auto& box : reply->Box) {
    if (box) boxes.Set(box->BoxId, box);
  }
  // A reply without a current stage means that all are passed: the largest number puts every row
  // below it.
  const int32_t current = reply->Data ? reply->Data->Id : std::numeric_limits<int32_t>::max();
  const auto rows = GetChanlengeDefByDiff();
  for (const auto& row : rows) {
    const auto stage = Stage(row->Id);
    // The state shown: the details' once they arrived.
    if (!stage || !stage->BaseData()) continue;
    // The ids alone decide: with 2015 current, 2014 is passed and 2016 is locked.
    stage->BaseData()->State = row->Id < current    ? ChallengeState::Pass
                               : row->Id == current ? ChallengeState::Challenge
                                                    : ChallengeState::Unlock;
  }
  if (reply->Star.Count() != rows.Count()) Log::Warning("{0}", ToLanguage(kStarsMismatch));
  // Stars are matched by position, so the shorter list sets the limit; stages beyond it keep the
  // stars they had.
  const int count = std::min(reply->Star.Count(), rows.Count());
  for (int i = 0; i < count; ++i) {
    if (const auto stage = Stage(rows[i]->Id)) stage->Star = reply->Star[i];
  }
  // Comes last because the choice of stage, the page count and the drawing all read the states and
  // stars set above.
  InitStages(gotoStageId);
}

// At least 1, since callers divide by it.
int BreakThroughWindow::PageSize() const { return pageMod ? std::max(1, pageMod->points.Count()) : 1; }

int32_t BreakThroughWindow::GetMostNewStageId() {
  int32_t result = -1;
  // A fallback for a difficulty without usable stages: the last id in the whole map, or -1 for an
  // empty one.
  for (const auto& [id, stage] : _allStageData) result = id;
  for (const auto& row : GetChanlengeDefByDiff()) {
    const auto stage = Stage(row->Id);
    const auto base = stage ? stage->BaseData() : nullptr;
    if (!base) continue;
    // The first stage not yet passed is the newest. If all are passed, the loop leaves the last
    // row's id.
    if (base->State == ChallengeState::Challenge || base->State == ChallengeState::Unlock) return row->Id;
    result = row->Id;
  }
  return result;
}

// Counts pages only as far as the one holding the newest stage: if that is the 13th row, 10 to a
// page give (13 + 9) / 10 = 2 pages, even if the table goes on.
int BreakThroughWindow::GetPageNum() {
  const int32_t newest = GetMostNewStageId();
  int n = 0;
  for (const auto& row : GetChanlengeDefByDiff()) {
    ++n;
    if (row->Id == newest) break;
  }
  return (n + PageSize() - 1) / PageSize();
}

// Raises the map, settles which stage is selected, and brings its page into view.
void BreakThroughWindow::InitStages(int32_t gotoStageId) {
  scrollContent->SetAnchoredPosition(kMapOutOfSight);
  scrollContent->SetLocalScale(0.2f);
  Tweens::AnchoredMove(scrollContent, {0, 0}, kMapRiseSeconds);
  Tweens::Scale(scrollContent, Vec3{1, 1, 1}, kMapRiseSeconds);
  // From here on OnOneStageData may redraw the pages.
  _isPagesInited = true;

  const int32_t newest = GetMostNewStageId();
  if (gotoStageId >= 0 && newest < gotoStageId) UIUtils::SimpleTips(FormatText(kStageNotOpen, gotoStageId));
  // No stage asked for, or one beyond the newest: take the remembered stage or the newest.
  if (gotoStageId < 0 || newest < gotoStageId) {
    const int32_t remembered = Stages().InChallengStageId;
    // The remembered stage must belong to this difficulty and lie at least two before the newest.
    // With 2015 newest, 2013 is kept, while 2014 gives way to 2015, so a player who has just moved
    // on lands on the new stage.
    const bool usable =
        remembered >= 1 && GetDifficultById(remembered) == difficultUI->SelectedDiff() && remembered < newest - 1;
    gotoStageId = usable ? remembered : newest;
  }
  _selectedStageId = gotoStageId;
  Stages().InChallengStageId = gotoStageId;
  SetSliderOpen(false);
  // Stage numbers start at 1 and page indexes at 0: number 13 with 10 to a page is (13 - 1) / 10 =
  // 1.
  SelectSliderIndex = std::max(0, (GetStageNumById(gotoStageId) - 1) / PageSize());
  // The list needs its page count before it can jump to an index.
  ShowPage();
  HlistView->ToggleToIndexQuik(SelectSliderIndex);
  ShowSelection();
}

// Also remembered in the manager, so that reopening the window can return to this stage.
void BreakThroughWindow::SetSelectedStageId(int32_t id) {
  _selectedStageId = id;
  Stages().InChallengStageId = id;
  ShowPage();
}

void BreakThroughWindow::ShowPage() {
  if (HlistView) HlistView->UpdateCount(GetPageNum());
}

Ref<BreakThroughPage> BreakThroughWindow::ShownPage() const {
  if (!HlistView) return {};
  for (const Ref<BreakThroughPage>& shown : HlistView->node->GetAllInChildren<BreakThroughPage>()) {
    // The template page can lie among the children and unused pages stay there inactive; neither
    // counts as shown.
    if (shown != pageMod && shown->node->ActiveSelf() && shown->Index == SelectSliderIndex) return shown;
  }
  return {};
}

List<Ref<StageSelectItem>> BreakThroughWindow::SelectorEntries() const {
  List<Ref<StageSelectItem>> entries;
  for (const Ref<Node>& child : StageSelectCotent->Children()) {
    const auto entry = child->Get<StageSelectItem>();
    // Leaves out the template and the entries waiting in the pool.
    if (entry && entry != StageSelectItemMod && child->ActiveSelf()) entries.push_back(entry);
  }
  return entries;
}

// Brings the arrows, the page label and the selector's entries into line with SelectSliderIndex,
// which has to be set first.
void BreakThroughWindow::ShowSelection() {
  const int pages = GetPageNum();
  LeftArrow->SetActive(SelectSliderIndex > 0);
  RightArrow->SetActive(SelectSliderIndex < pages - 1);
  pageLabel->SetText(FormatText(kPageLabel, kStagesPerLabel * SelectSliderIndex + 1,
                                kStagesPerLabel * SelectSliderIndex + kStagesPerLabel));
  // One entry a page, from the highest stages down.
  if (!_selectPool) _selectPool = std::make_unique<GoPool<StageSelectItem>>(StageSelectItemMod);
  _selectPool->RecycleAll();
  for (int p = pages - 1; p >= 0; --p) {
    const Ref<StageSelectItem> item = _selectPool->Get(true);
    item->node->SetName(Format("entry{0}", pages - p));
    // Reused entries keep their old place among the children; moving each to the end makes the
    // order follow the loop.
    item->node->SetAsLastSibling();
    item->PageIndex = p;
    item->Window = Ref<BreakThroughWindow>(this);
    item->text->SetText(FormatText(kPageLabel, kStagesPerLabel * p + 1, kStagesPerLabel * p + kStagesPerLabel));
    const bool chosen = p == SelectSliderIndex;
    item->SelectObj->SetActive(chosen);
    item->text->SetColor(chosen ? item->SelectedC : item->NarmalC);
  }
}

void BreakThroughWindow::SetSliderOpen(bool open) { StageSelectCotent->SetActive(open); }

void BreakThroughWindow::OnSliderHeadClicked() { SetSliderOpen(!StageSelectCotent->ActiveSelf()); }

void BreakThroughWindow::OnArrowClicked(int indexAdd) { ToggleToIndex(SelectSliderIndex + indexAdd); }

void BreakThroughWindow::ToggleToIndex(int index) {
  const int pages = GetPageNum();
  // Needed before the clamp, whose upper bound must not be below its lower one.
  if (pages <= 0) return;
  // The map scrolls there smoothly; its listeners hear of the new page as it is chosen.
  SelectSliderIndex = std::clamp(index, 0, pages - 1);
  SetSliderOpen(false);
  HlistView->ToggleToIndex(SelectSliderIndex);
  ShowSelection();
}

// Asks for a stage's details; the page itself opens from OnOneStageData when they arrive. A
// refusal closes the whole window.
Task<> BreakThroughWindow::OpenStagePage(int32_t id) {
  showDialog = true;
  // A locked stage is shown from the table alone, since AskRight would refuse to ask for it.
  if (const auto stage = Stage(id); stage && stage->BaseData() && stage->BaseData()->State == ChallengeState::Unlock) {
    ShowStagePage(stage);
    co_return;
  }
  const auto stage = Stage(id);
  // Set before the request, because the details may come ahead of its reply and OnOneStageData
  // opens a closed page only for this id.
  _askedStageId = id;
  const bool asked = isTest ? co_await TestAskRight(id, stage ? stage->BaseData() : nullptr) : co_await AskRight(id);
  // After this, details that arrive can refresh an open page but not open one.
  _askedStageId = 0;
  if (!asked) {
    UIUtils::SimpleTips(ToLanguage(kStageUnreachable));
    Log::Error("empty");
    FinishWindow();
  }
}

Task<bool> BreakThroughWindow::AskRight(int32_t id) {
  Log::Info("asking");
  const auto stage = Stage(id);
  if (!stage || !stage->BaseData() || stage->BaseData()->State == ChallengeState::Unlock) co_return false;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_GetChallengeInfo{.Id = id}, true);
  // The reply says only whether the request was granted; the details travel in
  // SC_RefreshChallengeInfo.
  co_return reply.Result&& reply.Result->State == 1;
}

Task<bool> BreakThroughWindow::TestAskRight(int32_t id, Ptr<ChallengeBase> baseData) {
  co_await WaitSeconds(0.5f, this);
  const auto push = New<SC_RefreshChallengeInfo>();
  // Goes through the same handler as a real push, so the test takes the usual path to the page.
  push->Data = New<ChallengeLevelData>(
      ChallengeLevelData{.Base = baseData ? baseData : New<ChallengeBase>(ChallengeBase{.Id = id}), .Up = 8});
  OnOneStageData(push);
  co_return true;
}

void BreakThroughWindow::OnOneStageData(const Ptr<SC_RefreshChallengeInfo>& push) {
  if (!push || !push->Data || !push->Data->Base) return;
  const int32_t key = push->Data->Base->Id;
  if (const auto stage = Stage(key)) {
    stage->FullData = push->Data;
  } else {
    // A stage that is not in the table gets an entry without a row, so code that reads Define has
    // to allow for null.
    const auto added = New<StageData>();
    added->FullData = push->Data;
    _allStageData.Set(key, added);
  }
  // Details that come unasked (the new day's fights) refresh the page shown, and open none that the player closed.
  if (key == SelectedStageId() && (key == _askedStageId || StagePage->ActiveSelf())) ShowStagePage(Stage(key));
  // Before InitStages has run there is no chosen page to redraw.
  if (_isPagesInited) ShowPage();
}

// The first press closes an open stage page and the next one the window.
void BreakThroughWindow::OnBackButtonClicked() {
  if (StagePage->ActiveSelf()) return CloseStagePage();
  FinishWindow();
}

void BreakThroughWindow::CloseStagePage() { StagePage->SetActive(false); }

// Finds the point to show to callers outside, such as UIUtils::GetBreakThrougItem: the selected
// one if it is drawn, otherwise the open point with the highest id. Empty while the map is hidden.
Ref<BreakThroughPoint> BreakThroughWindow::GetPoint() {
  if (!HlistView || !HlistView->node->ActiveInHierarchy()) return {};
  Ref<BreakThroughPoint> best;
  for (const Ref<BreakThroughPage>& shown : HlistView->node->GetAllInChildren<BreakThroughPage>()) {
    if (shown == pageMod || !shown->node->ActiveSelf()) continue;
    for (const auto& point : shown->points) {
      if (!point || !point->node->ActiveSelf()) continue;
      if (point->selectedObj->ActiveSelf()) return point;
      // Kept as second choice while the search for the selected point goes on through the
      // remaining pages.
      if (!point->LockObj->ActiveSelf() && (!best || point->Id() > best->Id())) best = point;
    }
  }
  return best;
}

// Created on first use and shared by all points, whose face effects take their materials from
// here.
MaterialPool& BreakThroughWindow::Materials() {
  if (!_materialPool) _materialPool = std::make_unique<MaterialPool>();
  return *_materialPool;
}

// Empty when the window is not open or has no suitable point, so callers must test the result.
Ref<Node> UIUtils::GetBreakThrougItem() {
  const auto window = UIManager::Instance().FindWindow<BreakThroughWindow>();
  const auto point = window ? window->GetPoint() : Ref<BreakThroughPoint>();
  return point ? point->node : Ref<Node>();
}

}  // namespace game
