/*
 * Shows the bandit tasks, lets finished ones be claimed and sends the player to the map for the
 * next open one. The page gets its panel in two ways, as the answer it awaits before showing and
 * as later pushes from the manager; both pass through SetData and Init, which rebuild the sorted
 * list. A list item draws one task by joining the server's progress with the config row of the
 * same id. Claims go back through the manager.
 */
#include "worldmap/ui/BanditView.h"

#include <algorithm>

#include "common/text/Strings.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Expeditions.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/events/Bandits.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/Sliders.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/BanditManager.h"
#include "worldmap/links/HrefHub.h"

namespace game {

RECORD(BanditListItem::UI, FIELDS(reawrds, btnShowName, button, getBtn, unfinishedBtn, slider, progress, describe,
                                  state1, state2, redpoint));
COMPONENT(BanditListItem, EasyGridItem, FIELDS(ui), ACTIONS(OnClick_GetReward));
RECORD(BanditView::UI, FIELDS(countdown, banditList), OPTIONAL(topImage));
COMPONENT(BanditView, Component, FIELDS(ui), ACTIONS(OnClick_Goto));

namespace {

constexpr int kOpen = 0, kFinished = 1, kClaimed = 2;
constexpr TextId kNotFinished = 10903;
constexpr TextId kClaim = 10901;
constexpr TextId kClaimedText = 10902;
constexpr TextId kAllDone = 10904;
// A bandit search looks for any such target, whatever its argument.
constexpr int kAnyArg = -1;

Ref<BanditManager> Bandits() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->BanditManager : Ref<BanditManager>();
}

}  // namespace

// ---- A task

List<IntPair> BanditListItem::Rewards(std::string_view award) {
  List<IntPair> rewards;
  // A cell "101:5,102:3" gives (101, 5) and (102, 3). Pieces without a colon or with a part that
  // is no number are skipped without spoiling the others, and parts after the second are ignored.
  for (const std::string& piece : Split(award, ',', EmptyPieces::Drop)) {
    const List<std::string> parts = Split(piece, ':');
    if (parts.Count() < 2) continue;
    const auto id = HrefHub::ParseNumber<int32_t>(parts[0]);
    const auto count = HrefHub::ParseNumber<int32_t>(parts[1]);
    if (id && count) rewards.push_back({*id, *count});
  }
  return rewards;
}

void BanditListItem::SetData(const std::any& entry) {
  // An entry of another type leaves the previous task in place, and that one is drawn again.
  if (const auto* task = std::any_cast<Ptr<BanditOne>>(&entry)) data = *task;
  RefreshUI();
}

void BanditListItem::RefreshUI() {
  if (!data) return;
  const Maybe<const BanditDefine> row = ToBanditDefine(data->Id);
  // A task without a config row is not drawn, so the item keeps whatever it showed before.
  if (!row) return;
  if (ui.reawrds) ui.reawrds->UpdateList(Rewards(row->Award));
  if (ui.describe) ui.describe->SetText(ToLanguage(row->DescId));
  if (ui.progress) ui.progress->SetText(fmt::format("{0}/{1}", data->CurrNum, row->Num));
  if (ui.slider) ui.slider->Init(static_cast<float>(data->CurrNum), 0, static_cast<float>(row->Num));
  const bool open = data->State == kOpen;
  if (ui.state1) ui.state1->SetActive(open);
  if (ui.unfinishedBtn) ui.unfinishedBtn->SetActive(open);
  // Finished and claimed tasks share this state and the claim button; the red dot and the button's
  // label and status tell them apart.
  if (ui.state2) ui.state2->SetActive(!open);
  if (ui.getBtn) ui.getBtn->SetActive(!open);
  if (ui.redpoint) ui.redpoint->SetActive(data->State == kFinished);
  // An open task needs no branch here, since its claim button is hidden above.
  if (data->State == kFinished) {
    if (ui.button) ui.button->SetStatus(false, false);
    if (ui.btnShowName) ui.btnShowName->SetText(ToLanguage(kClaim));
  } else if (data->State == kClaimed) {
    if (ui.button) ui.button->SetStatus(true, true);
    if (ui.btnShowName) ui.btnShowName->SetText(ToLanguage(kClaimedText));
  }
}

void BanditListItem::OnClick_GetReward() {
  if (!data) return;
  if (data->State == kOpen) {
    UIUtils::SimpleTips(ToLanguage(kNotFinished));
    return;
  }
  // The claim names the task by Idx, whereas config rows are looked up by Id.
  if (const Ref<BanditManager> manager = Bandits()) manager->Send_GetRewardItem(data->Idx);
}

// ---- The page

void BanditView::OnCreate() {
  // The manager holds a single callback, so setting it replaces that of an earlier page.
  if (const Ref<BanditManager> manager = Bandits()) manager->push_callback = {this, &BanditView::SetData};
}

void BanditView::OnDestroy() {
  const Ref<BanditManager> manager = Bandits();
  // Clears the callback only while it is still this page's; otherwise a page that registered later
  // would stop getting pushes.
  if (manager && manager->push_callback == Callback<void(const Ptr<SC_BanditPanel>&)>{this, &BanditView::SetData}) {
    manager->push_callback = {};
  }
}

Task<bool> BanditView::WaitForShow() {
  const Ref<BanditManager> manager = Bandits();
  if (!manager) co_return false;
  const Ref<BanditView> self = this;
  data = co_await manager->Send_GetBanditPanel();
  // The page may have been destroyed during the wait, hence the check of self. Without a panel the
  // result is false and the page is not filled.
  if (!self || !data) co_return false;
  SetData(data);
  // Paused only once showing has succeeded; AllowExit resumes the tips when the page is left.
  UIUtils::PauseItemTips(true);
  co_return true;
}

bool BanditView::AllowExit() {
  UIUtils::ResumeItemTips();
  return true;
}

void BanditView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

void BanditView::SetData(const Ptr<SC_BanditPanel>& panel) {
  data = panel;
  Init();
}

void BanditView::Init() {
  if (!data) return;
  bandits.clear();
  for (const Ptr<BanditOne>& task : data->Bos) {
    // Null tasks must go before the sort, which reads each one's Id.
    if (task) bandits.push_back(task);
  }
  std::ranges::stable_sort(bandits, std::less<>(), [](const Ptr<BanditOne>& task) { return task->Id; });
  if (ui.countdown) UIUtils::SetCountDownTimeWithEndCh(ui.countdown, data->EndTime);
  if (ui.banditList) ui.banditList->UpdateList(bandits);
}

Task<> BanditView::OnClick_Goto() {
  // Copied before the wait, because a push arriving meanwhile rebuilds the member list.
  const List<Ptr<BanditOne>> tasks = bandits;
  co_await WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
  // The list is in id order, so this is the open task with the lowest id. The map has been entered
  // by now, so with nothing open the player gets the tip there.
  const Ptr<BanditOne> next = tasks.Find([](const Ptr<BanditOne>& task) { return task->State == kOpen; });
  if (!next) {
    UIUtils::SimpleTips(ToLanguage(kAllDone));
    co_return;
  }
  const Maybe<const BanditDefine> row = ToBanditDefine(next->Id);
  if (!row) co_return;
  WorldMapControl::Instance().SendSearch(CS_Search{.SceneType = row->Type, .Level = row->Lv, .Arg = kAnyArg});
}

}  // namespace game
