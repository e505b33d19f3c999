/*
 * Lists the campaign's chapters and unfolds the one that holds the current instance. Show asks the
 * manager for the progress and, once it has come, runs ShowData and then InitData; the order
 * matters, because InitData looks chapters up in the map that ShowData fills. Each chapter fills a
 * grid of its instances, and these read lock, best score and attempts from the manager. The
 * current instance's id is kept in the manager, where a press on an instance sets it and the
 * energy counter and the unfolding read it.
 */
#include "campaign/chapters/WarChapterWindow.h"

#include "assets/AC_UI.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterInfoWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/overlay/GuideOverlay.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(WarChapterWindow, WindowBase, FIELDS(itemGrid), OPTIONAL(energyNum), ACTIONS(OnGetConsumClicked));
RECORD(WarChapterItem::TransformData,
       FIELDS(rect, expandItem, toggle, fitter, select, lockObj, lockBtn, gridCount, bgImg, normalImg, lightImg),
       OPTIONAL(completeObj));
COMPONENT(WarChapterItem, Component, FIELDS(data));
RECORD(WarChapterCampItem::TransformData,
       FIELDS(icon, name, btn, btnEffect, lockGroup, lvGrid, count, countGrid, scoreBg), OPTIONAL(countObj));
COMPONENT(WarChapterCampItem, UIGridItemBase, FIELDS(data));

namespace {

constexpr TextId kChapterLocked{11344};
constexpr std::string_view kCampItem = "WarChapterCampItem";
// Without a progress record an instance has its full attempts of the day.
constexpr int32_t kDefaultAttempts = 3;
// The chapter banner and the instance marker both use these numbers, so both select groups must
// keep the unlocked look as 1 and the locked one as 2.
constexpr int kUnlockedLook = 1, kLockedLook = 2;

// Empty before the document or its manager exists, so callers have to check the result.
Ref<GodsWarManager> War() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->GodsWarManager ? document->GodsWarManager : nullptr;
}

Ref<Sprite> UISprite(std::string_view name) { return AC_UI::GetAssetFromUI<Sprite>(name); }

// What an entry spends: the cost item of the current instance, else of the campaign's first one.
int32_t EntryCostItem() {
  const Ref<GodsWarManager> war = War();
  Maybe<const GodsWarDefine> row = war ? ToGodsWarDefine(war->CurrentChapterId()) : Maybe<const GodsWarDefine>{};
  if (!row) {
    const auto chapters = GodsWarChapterDic();
    const List<int32_t> numbers = chapters ? chapters->Keys() : List<int32_t>{};
    if (!numbers.empty()) {
      const auto rows = chapters->Get(numbers[0]);
      if (!rows.empty()) row = rows[0];
    }
  }
  // The column holds item and count around a colon: "5:20" gives x = 5, and the count is not
  // needed here. A missing row or an unreadable cost ends as 0, meaning no item.
  const Ptr<IntPair> cost = row ? ParseExcelStringTool::ToVec2(row->Consume, ':') : nullptr;
  return cost ? cost->x : 0;
}

}  // namespace

// ---- The window

void WarChapterWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // A missing or non-numeric id becomes 0, the same value the result window passes to select the
  // newest open instance.
  const int32_t id = param.empty() ? 0 : TryParseInt(param[0]).value_or(0);
  const Ref<GodsWarManager> war = War();
  if (!war) return;
  // Only a call that names an instance asks for the pointing hand. The flag and the current id are
  // both set before Show, because the end of the fill reads them.
  if (!param.empty()) war->ShowChapterHand = true;
  war->UpdateCurrentChapterId(id);
  Show(true);
}

void WarChapterWindow::DoReactive() {
  WindowBase::DoReactive();
  Show(true);
}

// Its chapters' progress comes with its opening's question, which a lost line or a time-out may have left unanswered:
// it asks again.
void WarChapterWindow::ReadWhatItShows() {
  WindowBase::ReadWhatItShows();
  // Only a window that is active asks again; any other is filled by its next Show.
  if (winStatus == WindowStatus::Active) Show(true);
}

void WarChapterWindow::OnStart() { WindowBase::OnStart(); }

void WarChapterWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Add(this, &WarChapterWindow::ShowEnergy);
  }
  // Item changes are not heard while the window is disabled, so the number is read afresh on each
  // enabling.
  ShowEnergy();
}

void WarChapterWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->ItemManager) {
    // Mirrors the subscription in DoEnable; left in place, it would keep calling a closed window
    // and be added again at the next opening.
    document->ItemManager->OnItemChangeAction.Remove(this, &WarChapterWindow::ShowEnergy);
  }
}

void WarChapterWindow::ShowEnergy() {
  const int32_t item = EntryCostItem();
  // Without a cost item the text shows 0 rather than asking for the count of item 0.
  if (energyNum) energyNum->SetText(UIUtils::ResourceFormatByInt(item > 0 ? UIUtils::GetItemNumByConfigId(item) : 0));
}

Task<> WarChapterWindow::Show(bool /*GoNewChapter*/) {
  const Ref<GodsWarManager> war = War();
  if (!war) co_return;
  // Nothing has been touched yet when the question fails, so the list keeps what it showed before.
  if (!co_await war->QuestChapterProgress()) co_return;
  ShowData();
  InitData();
}

void WarChapterWindow::ShowData() {
  const auto chapters = GodsWarChapterDic();
  const List<int32_t> numbers = chapters ? chapters->Keys() : List<int32_t>{};
  itemGrid->SetCount(static_cast<int>(numbers.Count()));
  // Emptied before the refill, so InitData cannot find a chapter that has left the table.
  items.clear();
  for (int i = 0; i < itemGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> entry = itemGrid->ItemUsed[i];
    const Ref<WarChapterItem> item = entry->Get<WarChapterItem>();
    // An entry without the chapter component is hidden and stays out of the map, so it cannot be
    // unfolded.
    if (!item) {
      entry->SetActive(false);
      continue;
    }
    // Entry i stands for the i-th chapter number, which relies on the grid having been sized to
    // that list just above.
    const int32_t number = numbers[i];
    item->ShowData(chapters->Get(number), number);
    items.Set(number, item);
  }
}

void WarChapterWindow::InitData() {
  const Ref<GodsWarManager> war = War();
  if (!war) return;
  const Maybe<const GodsWarDefine> row = ToGodsWarDefine(war->CurrentChapterId());
  // An instance of chapter 3 unfolds chapter 3. No current instance, or a chapter number below 1,
  // falls back to chapter 1, as does a chapter that has no entry in the map.
  const int32_t chapter = row ? std::max(1, row->Chapter) : 1;
  Ref<WarChapterItem> entry = items.Get(chapter);
  if (!entry) entry = items.Get(1);
  if (!entry) return;
  // Only turns the toggle on; the unfolding itself runs in ExpandItem, which listens to the
  // toggle's change.
  entry->ExpandData();
  SetHandPointShow(entry);
}

Task<> WarChapterWindow::SetHandPointShow(Ref<WarChapterItem> item) {
  // The hand is placed a frame after the chapter was told to unfold. The entry and the manager are
  // checked after the wait, since either may have gone by then.
  co_await NextFrame(this);
  const Ref<GodsWarManager> war = War();
  if (!item || !war) co_return;
  for (const Ref<WarChapterCampItem>& camp : item->CampItems()) {
    if (!camp->define || camp->define->Id != war->CurrentChapterId()) continue;
    if (war->ShowChapterHand) {
      // Cleared before the hand is shown, so one request points once and later refreshes of the
      // list do not bring it back.
      war->ShowChapterHand = false;
      if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance(); root && root->HandPointShow)
        root->HandPointShow->ShowUI(camp->node);
    }
    co_return;
  }
}

Ref<WarChapterCampItem> WarChapterWindow::GetCurrentItem() const {
  // The open chapter is read from the toggles and not from the manager's current instance, so it
  // follows whatever the player has unfolded by hand.
  Ref<WarChapterItem> open;
  for (const auto& [number, item] : items) {
    if (item && item->data.toggle && item->data.toggle->IsOn()) open = item;
  }
  const Ref<GodsWarManager> war = War();
  if (!open || !war) return {};
  Ref<WarChapterCampItem> first;
  for (const Ref<WarChapterCampItem>& camp : open->CampItems()) {
    if (!camp->define || !war->IsChapterUnLocked(camp->define->NeedId)) continue;
    if (!first) {
      first = camp;
      continue;
    }
    const Ptr<GodsWarJindu> progress = war->GetChapter(camp->define->Id);
    if (!progress || progress->BestScore < 1) return camp;
  }
  return first;
}

void WarChapterWindow::OnGetConsumClicked() { UIUtils::OpenEnergyShopWindow(); }

Ref<Node> UIUtils::GetWarChapterItem() {
  const Ref<WarChapterWindow> window = UIManager::Instance().FindWindow<WarChapterWindow>();
  if (!window) return {};
  const Ref<WarChapterCampItem> item = window->GetCurrentItem();
  return item ? item->node : Ref<Node>{};
}

// ---- A chapter

void WarChapterItem::OnCreate() {
  if (data.toggle) data.toggle->onValueChanged.Add(this, &WarChapterItem::ExpandItem);
  if (data.lockBtn) data.lockBtn->onClick.Add(this, &WarChapterItem::LockBtn);
}

void WarChapterItem::ShowData(List<Maybe<const GodsWarDefine>> rows, int32_t chapter) {
  chapters = std::move(rows);
  chapterId = chapter;
  SetData();
  SetIconAndName();
}

void WarChapterItem::SetData() {
  SetGrid();
  const Ref<GodsWarManager> war = War();
  // Chapter 1 is open even without a manager; any other chapter needs the manager to find its rows
  // unlocked.
  isActive = chapterId == 1 || (war && war->IsChapterUnLocked(chapters));
  SetLock(!isActive);
}

// The grid passes each row on to WarChapterCampItem::ShowData, whose cast expects exactly this
// list's element type; changing one side means changing the other.
void WarChapterItem::SetGrid() { data.gridCount->SetCount(kCampItem, chapters); }

void WarChapterItem::SetLock(bool locked) {
  data.lockObj->SetActive(locked);
  data.select->Show(locked ? kLockedLook : kUnlockedLook);
}

void WarChapterItem::ExpandItem(bool on) {
  // A locked chapter ignores being switched on but still obeys being switched off, so it can
  // always be folded.
  if (isActive || !on) ExpandContent(on);
}

void WarChapterItem::ExpandContent(bool on) {
  // Folded, the picture is both squeezed to zero width and inactive; both have to be undone for it
  // to show again.
  data.expandItem->SetLocalScale(on ? Vec3(1, 1, 1) : Vec3(0, 1, 1));
  data.expandItem->SetActive(on);
  data.rect->SetWidth(on ? expand : normal);
  // Comes last, so that the fitter works with the width just set: 870 unfolded or 113 folded.
  data.fitter->Change();
}

void WarChapterItem::ExpandData() { data.toggle->SetOn(true); }

void WarChapterItem::LockBtn() { UIUtils::SimpleTips(ToLanguage(kChapterLocked), 0.6f, 1.2f); }

void WarChapterItem::SetIconAndName() {
  const std::string number = std::to_string(chapterId);
  List<std::string> found;
  // Entries are parted by bars and their fields by colons. From "1:a:b:c|2:d:e:f", chapter 2 takes
  // d as background, e as normal name and f as lit name. Entries with fewer than four fields are
  // skipped, and of two entries for one chapter the later wins.
  for (const auto& entry : Split(TableLoader::GlobalConfig().GodsWarChapterNameImg, '|')) {
    List<std::string> fields = Split(entry, ':');
    if (fields.Count() > 3 && fields[0] == number) found = std::move(fields);
  }
  if (found.empty()) return;
  if (const Ref<Sprite> bg = UISprite(found[1])) data.bgImg->SetSprite(bg);
  // The name pictures contain text, so their asset names go through the language lookup, unlike
  // the background's. A sprite that is not found leaves the image as it was.
  if (const Ref<Sprite> name = UISprite(LanguageManager::ToLanguageAssetName(found[2], false))) {
    data.normalImg->SetSprite(name);
  }
  if (const Ref<Sprite> lit = UISprite(LanguageManager::ToLanguageAssetName(found[3], false))) {
    data.lightImg->SetSprite(lit);
  }
}

List<Ref<WarChapterCampItem>> WarChapterItem::CampItems() const {
  List<Ref<WarChapterCampItem>> camps;
  // Follows the order of the grid's used entries and leaves out any without the instance
  // component.
  for (const Ref<Node>& entry : data.gridCount->ItemUsed) {
    if (const Ref<WarChapterCampItem> camp = entry->Get<WarChapterCampItem>()) camps.push_back(camp);
  }
  return camps;
}

// ---- An instance

void WarChapterCampItem::OnCreate() {
  if (data.btn) data.btn->onClick.Add(this, &WarChapterCampItem::OnClick);
}

void WarChapterCampItem::OnDestroy() {
  if (materialPool) materialPool->Clear();
  UIGridItemBase::OnDestroy();
}

void WarChapterCampItem::ShowData(const std::any& row) {
  UIGridItemBase::ShowData(row);
  // The cast yields null unless the row holds exactly this type. The instance is then emptied:
  // InitData leaves the view as it is, and OnClick does nothing.
  const auto* given = std::any_cast<Maybe<const GodsWarDefine>>(&row);
  define = given ? *given : Maybe<const GodsWarDefine>{};
  // Made once for each view and kept over refills. It must exist before InitData, which hands it
  // to the effects through SetGray.
  if (!materialPool) materialPool = std::make_unique<MaterialPool>();
  InitData();
}

void WarChapterCampItem::InitData() {
  if (!define) return;
  if (const Ref<Sprite> icon = UISprite(define->Icon)) data.icon->SetSprite(icon);
  data.name->SetText(ToLanguage(TextId{define->NameId}));
  // The table places the marker by its own coordinates, so its position does not depend on its
  // order in the grid.
  node->SetAnchoredPosition(Vec2(static_cast<float>(define->X), static_cast<float>(define->Y)));
  const Ref<GodsWarManager> war = War();
  const Ptr<GodsWarJindu> progress = war ? war->GetChapter(define->Id) : nullptr;
  const bool unlocked = war && war->IsChapterUnLocked(define->NeedId);
  data.lockGroup->Show(unlocked ? kUnlockedLook : kLockedLook);
  SetGray(!unlocked);
  const int32_t score = progress ? progress->BestScore : 0;
  data.lvGrid->SetCount(score);
  // The score's backing needs both a score and an open instance, so an instance without a win
  // shows no empty plate.
  data.scoreBg->SetActive(score > 0 && unlocked);
  // With 1 attempt left of 3 a day the text reads "1/3" and the grid below shows one mark.
  const int32_t remaining = progress ? progress->SurplusNum : kDefaultAttempts;
  data.count->SetText(Format("{0}/{1}", remaining, define->DayNum));
  data.countGrid->SetCount(remaining);
}

void WarChapterCampItem::SetGray(bool grey) {
  for (const Ref<Graphic>& each : node->GetAllInChildren<Graphic>(true)) {
    if (grey) {
      UISpecialEffectExtension::SetSaturation(each, 0, materialPool.get());
    } else {
      // Open instances are reset too, because the same view may have been greyed by an earlier
      // fill.
      UISpecialEffectExtension::ResetSpecialEffect(each, materialPool.get());
    }
    // This is what keeps presses off a locked instance: with no graphic taking the pointer, the
    // button gets no click. OnClick does not test the lock itself.
    each->SetRaycastTarget(!grey);
  }
}

void WarChapterCampItem::OnClick() {
  const Ref<GodsWarManager> war = War();
  if (!war || !define) return;
  // Set before the dialog opens, so the next Show unfolds this instance's chapter and the energy
  // counter follows its cost item.
  war->SetCurrentChapterId(define->Id);
  // The callback captures the plain id, so it does not depend on this grid view still showing the
  // same instance when it runs.
  const int32_t id = define->Id;
  // The instance's dialog stands over the campaign's map, which stays in sight behind it: hidden, it would uncover
  // whatever the campaign was opened over, such as the bag.
  UIManager::Instance().OpenWindow<WarChapterInfoWindow>(
      [id](const Ref<WarChapterInfoWindow>& window) { window->ShowData(id); }, UIUtils::kMaskKeepTop);
}

}  // namespace game
