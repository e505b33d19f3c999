/*
 * Drives two detail windows for one technology: the first starts its next level or buys it
 * outright for gold, the second counts down a level being learned. SetData hands a window its
 * item, and the manager's events later make it fetch that item again. Orders go to the manager as
 * LearnScienceAsync with a mode, and the windows react only once the awaited answer is in. A
 * started research opens the second window from the first. Both windows listen to the managers
 * only between DoEnable and DoDisable, so a new subscription needs its removal in DoDisable.
 */
#include "city/research/ScienceResearhWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "city/buildings/BuildingManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/research/ScienceInfoPanels.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearchSteps.h"
#include "city/research/ScienceSpeedUpMenu.h"
#include "city/speedup/SpeedUpWindow.h"
#include "config/app/Global.h"
#include "config/city/Science.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/TextEffects.h"

namespace game {

RECORD(ScienceResearhWindow::TransformData,
       FIELDS(topInfo, scrollInfo, maxLbl, bottomObj, closeBtn, reseasrchBtn, researchImmediatelyBtn, normalIconImg,
              specialIconImg, normalNumLbl, specialNumLbl));
COMPONENT(ScienceResearhWindow, WindowBase, FIELDS(data), ACTIONS(CloseBtn, ResearchBtn, ReseaarchImmediatelyBtn));
RECORD(ScienceResearhingWindow::TransformData,
       FIELDS(topInfo, scrollInfo, closeBtn, speedBtn, cancleBtn, researchLbl, slider, time));
COMPONENT(ScienceResearhingWindow, WindowBase, FIELDS(data), ACTIONS(CloseBtn, SpeedBtn, CancleBtn));

namespace research {

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }

std::string NameOf(const Ptr<ScienceBlockData>& item) { return ToLanguage(item->scienceDefine->DesId); }

void Tip(TextId id, const Ptr<ScienceBlockData>& item) { UIUtils::SimpleTips(FormatText(id, NameOf(item))); }

// A type with no entry, or with an empty one, counts as 0 held, so the price treats it as wholly
// missing.
int32_t Held(int32_t type) {
  const auto entry = GameDocument::Instance()->PlayerManager->ResourceDataDic.Find(static_cast<ItemResType>(type));
  return entry && *entry ? (*entry)->Num() : 0;
}

// Level 0 gives null without a lookup, so users of currentLevelDefine must accept a technology not
// yet learned.
Maybe<const ScienceLevelDefine> CurrentLevel(const ScienceBlockData& item) {
  return item.level() > 0 ? ScienceManager::GetScienceLevelDefine(item.Id, item.level()) : nullptr;
}

Maybe<const ScienceLevelDefine> LevelAbove(const ScienceBlockData& item) {
  return ScienceManager::GetScienceLevelDefine(item.Id, item.level() + 1);
}

// Each row is floored at zero, so a surplus of one resource never pays for another: needing 500
// with 300 held adds 200 units' worth, needing 500 with 600 held adds nothing. anyShort is only
// ever raised here, so the caller has to clear it first.
float ShortfallWorth(const List<Ptr<ScienceScrollItemData>>& rows, const std::function<int(int)>& need,
                     bool& anyShort) {
  float worth = 0;
  for (const auto& row : rows) {
    // Rows of other types are requirements that add nothing to the price and do not raise
    // anyShort.
    if (row->type != ScienceScrollItemData::Type::Resource) continue;
    const int have = Held(row->id);
    const int needed = need(row->needCount);
    worth += UIUtils::GetValueByID(row->id) * static_cast<float>(std::max(0, needed - have));
    if (have < needed) anyShort = true;
  }
  return worth;
}

// Turns the seconds into worth, adds them to the shortfall and divides by the worth of one gold. A
// total of 950 with gold at 100 gives 9. Gold worth 0 gives a price of 0 instead of a division by
// zero.
float WholeGoldPrice(float worth, int seconds) {
  worth += TableLoader::GlobalConfig().TimeToWorth * static_cast<float>(seconds);
  // Rounded down, unlike the other gold prices.
  const float gold = UIUtils::GetValueByID(kGold);
  return gold == 0 ? 0 : std::floor(worth / gold);
}

// The price is passed as a function so that it can be read again after this call. At 0 or below
// there is nothing to follow, so a plain question is asked with an amount of 0. Both ways end in
// the same confirmed action, which does not receive the gold amount.
void AskToFinishNow(Object* owner, Callback<int64_t()> price, Callback<std::string(int64_t)> question,
                    Action confirmed) {
  if (price() <= 0) {
    UIUtils::MsgWindowAsk(question(0), confirmed, {});
    return;
  }
  UIUtils::MsgWindowAskFinishNow(price, question, {owner, [confirmed](int64_t) { confirmed(); }});
}

void StartCountDown(Text& time, int64_t levelUpTime, Callback<void(int64_t)> onRemaining) {
  time.node->SetActive(true);
  // GetOrAdd reuses the timer already on the node, so calling this again aims it at a new end
  // instead of adding a second one. The target is a timestamp in milliseconds.
  time.node->GetOrAdd<UITextTime>()->SetTimeWithTarMilliTimestamp(levelUpTime, onRemaining);
}

// Returns true once no time is left, and only then. With 30,000 ms left of a 120-second level the
// text shows 30 seconds and the bar stands at 1 - 30/120 = 0.75.
bool ShowRemaining(int64_t milliseconds, Text& time, Image& slider, Maybe<const ScienceLevelDefine> next) {
  const int64_t t = std::max<int64_t>(milliseconds, 0);
  if (t < 1) {
    slider.SetFillAmount(1);
    return true;
  }
  // The division drops the fraction: with 999 ms left this is 0 and the bar is already full, yet
  // the result is still false until the time reaches 0.
  const int64_t seconds = t / 1000;
  time.SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(seconds), false));
  const float total = next ? static_cast<float>(next->NeedTime) : 0;
  // A level without a duration has nothing to measure against.
  slider.SetFillAmount(total <= 0 ? 1 : std::min(1.0f, 1 - static_cast<float>(seconds) / total));
  return false;
}

void ReadStateTexts(std::string& running, std::string& complete) {
  running = ToLanguage(kResearching);
  complete = ToLanguage(kResearchComplete);
}

// The item is taken by value because the coroutine uses it after the wait, when a caller's
// reference might be gone. A refusal is told to the player here, so callers just stop on false.
Task<bool> Learn(Ptr<ScienceBlockData> item, int32_t mode) {
  const bool done = co_await Research().LearnScienceAsync(item->Id, mode);
  if (!done) Tip(kRefused, item);
  co_return done;
}

// Completion is tested before the item, so a finished research gets its notice even when no item
// is held.
void AskToCancel(bool complete, const Ptr<ScienceBlockData>& item, Action confirmed) {
  if (complete) return UIUtils::SimpleTips(ToLanguage(kAlreadyComplete));
  if (!item) return;
  UIUtils::MsgWindowAsk(FormatText(kAskCancel, NameOf(item)), confirmed, {});
}

void OpenSpeedUp(bool complete, const Ptr<ScienceBlockData>& item, Callback<void(bool)> done) {
  if (complete) return UIUtils::SimpleTips(ToLanguage(kAlreadyComplete));
  SpeedUpWindow::Open(New<ScienceSpeedUpMenu>(item, done));
}

}  // namespace research

using namespace research;

// Starting a research.

int ScienceResearhWindow::ResearchSeconds(const ScienceLevelDefine& next) {
  return UIUtils::ToTimeWithBuffAndBuild(next.NeedTime, AdditiveTypeDefine::TimeScience, kCollegeLand);
}

void ScienceResearhWindow::DoEnable() {
  WindowBase::DoEnable();
  // A change of resources goes to UpdateGoldPrice alone; a change of the research data goes to
  // UpdateData, which fetches the item again.
  GameDocument::Instance()->PlayerManager->resourceEvent.Add(this, [this](const auto&) { UpdateGoldPrice(); });
  Research().DataChange.Add(this, &ScienceResearhWindow::UpdateData);
}

void ScienceResearhWindow::DoDisable() {
  WindowBase::DoDisable();
  // The document or either manager may already be gone when the window is disabled, so each is
  // tested before it is touched.
  if (const auto document = GameDocument::Instance()) {
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
    if (document->ScienceManager) document->ScienceManager->DataChange.RemoveAll(this);
  }
}

void ScienceResearhWindow::DoReactive() {
  WindowBase::DoReactive();
  UpdateData();
}

void ScienceResearhWindow::SetData(const Ptr<ScienceBlockData>& item) {
  if (item) KeepLearnItem(*this, item);
}

void ScienceResearhWindow::InitData() { FillLearnPanel(*this); }

void ScienceResearhWindow::ShowMax(bool shown) { ShowMaxOn(*this, shown); }

void ScienceResearhWindow::InitBottom() { FillLearnBottom(*this, false); }

// Both results are reset first, since ShortfallWorth can raise needRes but not lower it.
// ReseaarchImmediatelyBtn reads them later for its question, so they must match the price on the
// label.
void ScienceResearhWindow::SetSpecialLable() {
  goldPrice = 0;
  needRes = false;
  const auto& buffs = *GameDocument::Instance()->BuffManager;
  const float worth = ShortfallWorth(
      itemDatas,
      [&buffs](int count) { return buffs.GetCurrentValueByType(count, AdditiveTypeDefine::UseScience, false); },
      needRes);
  // The time is priced after the research-speed bonuses, so a faster college also lowers the gold.
  // Without a next level only the resources count.
  goldPrice = WholeGoldPrice(worth, nextLevelDefine ? ResearchSeconds(*nextLevelDefine) : 0);
  data.specialNumLbl->SetText(UIUtils::GetItemNumNeedString(static_cast<int>(goldPrice), kGold, false));
}

void ScienceResearhWindow::UpdateGoldPrice() { RefreshPrice(*this); }

void ScienceResearhWindow::UpdateData() { RefetchLearnItem(*this); }

Task<> ScienceResearhWindow::ResearchBtn() {
  // A copy is held across the wait, because a data change may replace scienceData meanwhile; the
  // new window and the tip must be about the technology that was ordered.
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Learn(item, kLearn)) co_return;
  UIManager::Instance().OpenWindow<ScienceResearhingWindow>(
      [item](Ref<ScienceResearhingWindow> window) { window->SetData(item); }, kReplaceTop);
  // After the opening, which drops the tips still waiting.
  Tip(kStarted, item);
}

// The question follows the price while it is open: resources that arrive meanwhile lower it, as they lower what the
// server takes.
void ScienceResearhWindow::ReseaarchImmediatelyBtn() {
  if (!scienceData) return;
  // Reads goldPrice afresh at every call. The price is already rounded down, so the cast loses
  // nothing.
  const Callback<int64_t()> price{this, [this] { return static_cast<int64_t>(goldPrice); }};
  // This can run again while the question is open, so scienceData is tested once more rather than
  // relied on from the button press.
  const Callback<std::string(int64_t)> question{
      this, [this](int64_t gold) {
        return FormatText(kAskBuy, gold, needRes ? ToLanguage(kShortOfResources) : std::string(),
                          scienceData ? NameOf(scienceData) : std::string());
      }};
  AskToFinishNow(this, price, question, {this, [this] { ReseaarchImmediately(); }});
}

Task<> ScienceResearhWindow::ReseaarchImmediately() {
  // The item is read at the confirmation, not at the button press, and may have gone in between.
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Learn(item, kBuy)) co_return;
  UpdateData();
  Tip(kFinished, item);
}

void ScienceResearhWindow::CloseBtn() { FinishWindow(); }

// The research under way.

void ScienceResearhingWindow::OnAwake() {
  WindowBase::OnAwake();
  // The two texts are static, so each window that wakes refreshes them for every window of this
  // type.
  ReadStateTexts(ResearchingLbl, ResearchCompleteLbl);
}

void ScienceResearhingWindow::DoEnable() {
  WindowBase::DoEnable();
  Research().LearnComplete.Add(this, &ScienceResearhingWindow::LearnComplete);
  Research().OnScienceSpeedUpChange.Add(this, &ScienceResearhingWindow::UpdateData);
}

void ScienceResearhingWindow::DoDisable() {
  WindowBase::DoDisable();
  // Finished, it goes back to the pool: the next research it opens for must not find this one's item, or the closing
  // of the detail under it, which brings it back to the top, would finish it on this research's end.
  if (winStatus == WindowStatus::End) scienceData = nullptr;
  if (const auto document = GameDocument::Instance(); document && document->ScienceManager) {
    document->ScienceManager->LearnComplete.RemoveAll(this);
    document->ScienceManager->OnScienceSpeedUpChange.RemoveAll(this);
  }
}

void ScienceResearhingWindow::DoReactive() {
  WindowBase::DoReactive();
  UpdateData();
}

void ScienceResearhingWindow::SetData(const Ptr<ScienceBlockData>& item) {
  if (!item) return;
  // The window is reused from the pool, so the flag of an earlier research must be cleared before
  // this one is shown.
  isComplete = false;
  scienceData = item;
  currentLevelDefine = CurrentLevel(*item);
  if (item->isMaxLevel()) {
    FinishWindow();
    return Tip(kAtHighestLevel, item);
  }
  nextLevelDefine = LevelAbove(*item);
  InitData();
}

void ScienceResearhingWindow::InitData() { FillResearchingPanel(*this); }

void ScienceResearhingWindow::InitBottom() { SetCountDownTimer(); }

void ScienceResearhingWindow::SetCountDownTimer() { CountDownOn(*this); }

void ScienceResearhingWindow::CountDownComplete() { CompleteCountDownOn(*this); }

void ScienceResearhingWindow::SpeedBtn() {
  OpenSpeedUp(isComplete, scienceData, Callback<void(bool)>(this, &ScienceResearhingWindow::SpeedMenuCallBack));
}

// False comes after a cancel or a speed-up that leaves the research running, and needs nothing
// here. If the server's push has already finished the window, scienceData is null and a late true
// stops here too.
void ScienceResearhingWindow::SpeedMenuCallBack(bool done) {
  if (!done || !scienceData) return;
  scienceData = Research().GetDataById(scienceData->Id);
  TellFinished();
}

void ScienceResearhingWindow::CancleBtn() {
  AskToCancel(isComplete, scienceData, Action(this, [this] { Cancle(); }));
}

Task<> ScienceResearhingWindow::Cancle() {
  // Finishing the window clears scienceData, so the tip needs its own copy. A refused cancel
  // leaves the window open and counting.
  const auto item = scienceData;
  if (!item || !co_await Research().LearnScienceAsync(item->Id, kCancel)) co_return;
  FinishWindow();
  Tip(kCancelled, item);
}

// The event names no technology, so it ends the window for whichever item is held at that moment.
void ScienceResearhingWindow::LearnComplete() { TellFinished(); }

void ScienceResearhingWindow::TellFinished() {
  // Copied before FinishWindow, which leads to DoDisable clearing scienceData; read afterwards,
  // the tip would have no name to show.
  const auto item = scienceData;
  FinishWindow();
  if (item) Tip(kFinished, item);
}

// While the research still runs, the count-down is aimed again, as its end may have moved.
// Otherwise the window closes without a tip, since the ending is told by TellFinished or Cancle.
void ScienceResearhingWindow::UpdateData() {
  if (!scienceData) return;
  scienceData = Research().GetDataById(scienceData->Id);
  if (scienceData && scienceData->learning) return SetCountDownTimer();
  FinishWindow();
}

void ScienceResearhingWindow::CloseBtn() { FinishWindow(); }

}  // namespace game
