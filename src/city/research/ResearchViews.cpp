/*
 * Drives two panels of the research window: one to start or buy a research, the other to follow,
 * speed up or cancel it. `SetData` gives a panel its item, and the shared steps fill in the
 * widgets through callbacks such as `InitBottom`. Listeners are added on enabling and removed on
 * disabling, so a hidden panel does not react to changes. When a research starts, ends or is
 * cancelled, the panels hand over to each other through `window`.
 */
#include "city/research/ResearchViews.h"

#include "city/hud/AdditiveTypeDefine.h"
#include "city/research/ScienceInfoPanels.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceResearchSteps.h"
#include "city/research/ScienceWindow.h"
#include "config/city/Science.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ResearchView, Component, FIELDS(data), ACTIONS(CloseBtn, ResearchBtn, ReseaarchImmediatelyBtn));
COMPONENT(ResearchingView, Component, FIELDS(data), ACTIONS(CloseBtn, SpeedBtn, CancleBtn));

using namespace research;

namespace {

/// Binds the buttons that the view's node has.
void Listen(Object* owner, std::initializer_list<std::pair<Ref<Button>, std::function<void()>>> buttons) {
  for (const auto& [button, action] : buttons) {
    if (button) button->onClick.Add(owner, action);
  }
}

// Removes by owner, so it needs the same owner as `Listen`. Without it, enabling the view again
// would add a second handler and one click would act twice.
void StopListening(Object* owner, std::initializer_list<Ref<Button>> buttons) {
  for (const auto& button : buttons) {
    if (button) button->onClick.RemoveAll(owner);
  }
}

}  // namespace

// The learn panel.

int ResearchView::ResearchSeconds(const ScienceLevelDefine& next) {
  return UIUtils::ToBuffAndBuildBuffValue(next.NeedTime, AdditiveTypeDefine::TimeScience, kCollegeLand, false);
}

void ResearchView::OnEnable() {
  Listen(this, {{data.closeBtn, [this] { CloseBtn(); }},
                {data.reseasrchBtn, [this] { ResearchBtn(); }},
                {data.researchImmediatelyBtn, [this] { ReseaarchImmediatelyBtn(); }}});
  // A change in resources can change what is missing, and with it the gold price.
  GameDocument::Instance()->PlayerManager->resourceEvent.Add(this, [this](const auto&) { UpdateGoldPrice(); });
  Research().DataChange.Add(this, &ResearchView::UpdateData);
  // Changes made while the view was disabled were not heard, so a view that has had an item sets
  // it again.
  if (initComplete) SetData(scienceData);
}

void ResearchView::OnDisable() {
  StopListening(this, {data.closeBtn, data.reseasrchBtn, data.researchImmediatelyBtn});
  // The document or its managers may already be gone when the view is disabled, so each is tested
  // first.
  if (const auto document = GameDocument::Instance()) {
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
    if (document->ScienceManager) document->ScienceManager->DataChange.RemoveAll(this);
  }
}

void ResearchView::SetData(const Ptr<ScienceBlockData>& item) {
  if (!item) return;
  // Set only once a real item has come, so the first enabling does not refresh an empty panel.
  initComplete = true;
  KeepLearnItem(*this, item);
}

void ResearchView::InitData() { FillLearnPanel(*this); }

void ResearchView::ShowMax(bool shown) { ShowMaxOn(*this, shown); }

void ResearchView::InitBottom() { FillLearnBottom(*this, true); }

// The resources count as asked, before any bonus, and the price is written as a plain number.
void ResearchView::SetSpecialLable() {
  goldPrice = 0;
  bool shortOfSome = false;
  // The counts pass through unchanged, which leaves any bonus out of the shortfall.
  const float worth = ShortfallWorth(itemDatas, [](int count) { return count; }, shortOfSome);
  // Without a next level the time part of the price is worked out from 0 seconds.
  goldPrice = WholeGoldPrice(worth, nextLevelDefine ? ResearchSeconds(*nextLevelDefine) : 0);
  data.specialNumLbl->SetText(Format("{0}", static_cast<int64_t>(goldPrice)));
}

void ResearchView::UpdateGoldPrice() { RefreshPrice(*this); }

void ResearchView::UpdateData() { RefetchLearnItem(*this); }

Task<> ResearchView::ResearchBtn() {
  // Held locally, because `scienceData` may change while the server answers; the panel and the tip
  // then still concern the item clicked.
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Learn(item, kLearn)) co_return;
  if (window) window->ShowResearching(item);
  Tip(kDoneInView, item);
}

void ResearchView::ReseaarchImmediatelyBtn() {
  if (!scienceData) return;
  // Passed as a function, so each call reads the current `goldPrice` rather than the one at the
  // click.
  const Callback<int64_t()> price{this, [this] { return static_cast<int64_t>(goldPrice); }};
  const Callback<std::string(int64_t)> question{this, [this](int64_t gold) {
                                                  return FormatText(kAskBuyInView, gold,
                                                                    scienceData ? NameOf(scienceData) : std::string());
                                                }};
  AskToFinishNow(this, price, question, {this, [this] { ReseaarchImmediately(); }});
}

Task<> ResearchView::ReseaarchImmediately() {
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Learn(item, kBuy)) co_return;
  // Unlike an ordinary start, a purchase stays on this panel and fetches the item again to show
  // its new level.
  UpdateData();
  Tip(kDoneInView, item);
}

void ResearchView::CloseBtn() { node->SetActive(false); }

// The research under way.

void ResearchingView::OnCreate() { ReadStateTexts(ResearchingLbl, ResearchCompleteLbl); }

void ResearchingView::OnEnable() {
  Listen(this, {{data.closeBtn, [this] { CloseBtn(); }},
                {data.speedBtn, [this] { SpeedBtn(); }},
                {data.cancleBtn, [this] { CancleBtn(); }}});
  Research().LearnComplete.Add(this, &ResearchingView::LearnComplete);
  Research().OnScienceSpeedUpChange.Add(this, &ResearchingView::UpdateData);
  // Does nothing after an earlier disabling, which clears the item; the panel then waits for a new
  // `SetData`.
  if (initComplete) SetData(scienceData);
}

void ResearchingView::OnDisable() {
  StopListening(this, {data.closeBtn, data.speedBtn, data.cancleBtn});
  // Answers and events that arrive after the panel is hidden find no item and return early.
  scienceData = nullptr;
  if (const auto document = GameDocument::Instance(); document && document->ScienceManager) {
    document->ScienceManager->LearnComplete.RemoveAll(this);
    document->ScienceManager->OnScienceSpeedUpChange.RemoveAll(this);
  }
}

void ResearchingView::SetData(const Ptr<ScienceBlockData>& item) {
  if (!item) return;
  initComplete = true;
  isComplete = false;
  scienceData = item;
  // Both levels are worked out before `InitData`, so the panel is filled for the new item and not
  // the previous one.
  currentLevelDefine = CurrentLevel(*item);
  nextLevelDefine = LevelAbove(*item);
  InitData();
}

void ResearchingView::InitData() { FillResearchingPanel(*this); }

void ResearchingView::InitBottom() { SetCountDownTimer(); }

void ResearchingView::SetCountDownTimer() { CountDownOn(*this); }

void ResearchingView::CountDownComplete() { CompleteCountDownOn(*this); }

void ResearchingView::SpeedBtn() {
  OpenSpeedUp(isComplete, scienceData, Callback<void(bool)>(this, &ResearchingView::SpeedMenuCallBack));
}

void ResearchingView::SpeedMenuCallBack(bool done) {
  if (!done || !scienceData) return;
  // Kept before the switch, since hiding this view clears `scienceData` and the tip still needs
  // the item.
  const auto item = scienceData;
  BackToResearch(Research().GetDataById(item->Id));
  // After the opening, which drops the tips still waiting.
  Tip(kFinished, item);
}

void ResearchingView::CancleBtn() {
  AskToCancel(isComplete, scienceData, Action(this, [this] { Cancle(); }));
}

Task<> ResearchingView::Cancle() {
  const auto item = scienceData;
  // A refused request leaves the panel as it is, with the research still running.
  if (!item || !co_await Research().LearnScienceAsync(item->Id, kCancel)) co_return;
  BackToResearch(item);
  Tip(kCancelled, item);
}

void ResearchingView::LearnComplete() {
  const auto item = scienceData;
  if (!item) return;
  BackToResearch(item);
  Tip(kFinished, item);
}

void ResearchingView::UpdateData() {
  if (!scienceData) return;
  scienceData = Research().GetDataById(scienceData->Id);
  // A speed-up that leaves the research running restarts the count-down with the new time;
  // otherwise the learn panel comes back.
  if (scienceData && scienceData->learning) return SetCountDownTimer();
  BackToResearch(scienceData);
}

void ResearchingView::CloseBtn() { node->SetActive(false); }

void ResearchingView::BackToResearch(const Ptr<ScienceBlockData>& item) {
  // Without a window there is nothing to switch to, and the call does nothing.
  if (window) window->ShowResearch(item);
}

}  // namespace game
