/*
 * Shows the invasion event's window, with one page for each stage, from the panel message the
 * manager holds or fetches. The window asks for the message, uses its Stage both as a bit mask and
 * as an index to find the page, and hands the message to that page. While enabled, the window and
 * its pages each listen to OnPanelChange: the window acts only when the stage number changes, and
 * a page refreshes itself. Each page keeps the message in foreignData through the base Show, which
 * has to run before any step that reads it. Stage pages also open follow-up windows, such as the
 * score rewards, the army picker and the enemy map.
 */
#include "pve/invasion/ForeignWindow.h"

#include "army/window/DrillGroundWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/Invasion.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/events/Invasion.h"
#include "pve/invasion/EnemyMapWindow.h"
#include "pve/invasion/ForeignMnager.h"
#include "pve/invasion/ForeignPanels.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

// rewardGrid is optional because only some stages show a reward: SetReward returns early on a page
// that has no grid, and the first and third stages never call it.
COMPONENT(ForeignBaseStage, Component, FIELDS(leftPanel), OPTIONAL(rewardGrid), ACTIONS(GoWorld));
COMPONENT(ForeignFirstStage, ForeignBaseStage,
          FIELDS(wallSlider, heroPanel, soldierPanel, resPanel, HonorTxt, honorAddTxt, donateSelect, donateStage));
COMPONENT(ForeignSecondStage, ForeignBaseStage, FIELDS(wallSlider, recordGrid, timeTxt, scoreTxt), ACTIONS(ShowScore));
COMPONENT(ForeignThirdStage, ForeignBaseStage, FIELDS(contentTxt, wallSlider, recordGrid));
COMPONENT(ForeignFourthStage, ForeignBaseStage,
          FIELDS(itemPanel, sliderImg, sliderAddImg, actionNum, actionAdd, title, reattackBtn), ACTIONS(ReAttack));
COMPONENT(ForeignWindow, WindowBase, FIELDS(partSelect));
RECORD(ForeignScoreRewardItem::TransformData, FIELDS(itemShow, score, maxNum, currentNum));
COMPONENT(ForeignScoreRewardItem, UIGridItemBase, FIELDS(data));
RECORD(ForeignScoreRewardWindow::TransformData, FIELDS(currentScore, desc, itemGrid, scorll));
COMPONENT(ForeignScoreRewardWindow, WindowBase, FIELDS(data));
COMPONENT(EnemyConsoleWindow, WindowBase, FIELDS(txt));

namespace {

// The award entry that carries the player's honour.
constexpr int32_t kHonourAward = 27;
constexpr TextId kNoWallPos{11355};
constexpr TextId kAskCounterAttack{11356};
constexpr TextId kCounterAttackButton{11357};
constexpr TextId kDefenceNotStarted{11368};
constexpr TextId kDefenceOver{11369};
// Takes two values: the number of teams in red, then the remaining time in green.
constexpr TextId kDefenceRunning{11370};
constexpr TextId kLoopLabel{11372};
constexpr TextId kLoopNumber{11373};
constexpr TextId kLoopStartsIn{11374};
// Not shown on its own: it goes in red into kLoopOver as that text's second value.
constexpr TextId kNoLoopYet{11375};
constexpr TextId kLoopOver{11377};
constexpr TextId kScoreRule{12106};
// The counter-attack page's title, "{0}" the event's name.
constexpr TextId kCounterAttackTitle{11110};

// Server time in milliseconds, the clock that the message's EndTime and LoopTime are compared
// with, so a wrong device clock does not decide which state a stage shows.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Gives null while the document or its manager does not exist, so each caller tests the result
// before use.
Ref<ForeignMnager> Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ForeignMnager ? document->ForeignMnager : nullptr;
}

// Whole seconds, rounded down: 61999 ms are formatted as 61 seconds. The division comes before the
// cast to int, so that a long span in milliseconds is not cut off first.
std::string Seconds(int64_t remain) {
  return UIUtils::ToTimespanFormatStrInShort(static_cast<int>(remain / 1000), false);
}

}  // namespace

// ---- A stage

void ForeignBaseStage::Show(Ptr<SC_WKMainPanel> data) { foreignData = std::move(data); }

void ForeignBaseStage::OnEnable() { AddListener(); }

void ForeignBaseStage::OnDisable() { RemoveListener(); }

void ForeignBaseStage::AddListener() {
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnPanelChange.Add(this, &ForeignBaseStage::OnPanel);
}

// Removes exactly the owner and method pair that AddListener registered. With the manager already
// gone there is nothing to remove.
void ForeignBaseStage::RemoveListener() {
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnPanelChange.Remove(this, &ForeignBaseStage::OnPanel);
}

// A null message leaves the page as it was, which lets the Show methods of the stages read the
// message without testing it.
void ForeignBaseStage::OnPanel(const Ptr<SC_WKMainPanel>& data) {
  if (data) Show(data);
}

void ForeignBaseStage::GoWorld() {
  // Without a message the row stays empty too, so a page not yet filled, an unknown event and a
  // blank position all end in the same tip.
  const auto row = foreignData ? ToWokouDefine(foreignData->WaidiId) : Maybe<const WokouDefine>();
  if (!row || Trim(row->GreatWallPos).empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoWallPos));
    return;
  }
  // The position is two numbers parted by a colon, so "120:340" leads to x 120 and y 340. A text
  // that gives no pair ends in the tip and never reaches the map.
  const Ptr<IntPair> tile = ParseExcelStringTool::ToVec2(row->GreatWallPos, ':');
  if (!tile) {
    UIUtils::SimpleTips(ToLanguage(kNoWallPos));
    return;
  }
  WorldMapControl::Instance().EnterWorldMap(tile->x, tile->y, true);
}

void ForeignBaseStage::SetReward() {
  if (!rewardGrid || !foreignData) return;
  const auto row = ToWokouDefine(foreignData->WaidiId);
  // The final defence has its own award: IsLast of 1 picks SuccAwardIdLast, and any other value,
  // or a message without StageDY, picks SuccAwardId.
  const bool last = foreignData->StageDY && foreignData->StageDY->IsLast == 1;
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<DropGroupData> group =
      row && document && document->DropManager
          ? document->DropManager->GetGroupDataById(last ? row->SuccAwardIdLast : row->SuccAwardId)
          : nullptr;
  // With no event row, drop manager or group the list is empty, and the grid is still set to 0
  // cells so that rewards from an earlier message do not stay. The callback keeps its own copy of
  // the list.
  const List<IntPair> items = group ? group->fixItems : List<IntPair>{};
  rewardGrid->SetCount(static_cast<int>(items.size()), {this, [items](Ref<UIGridItemBase> cell, int i) {
                                                          const Ref<ItemShowView> view =
                                                              cell->node->Get<ItemShowView>();
                                                          if (!view) {
                                                            cell->node->SetActive(false);
                                                            return;
                                                          }
                                                          // In each pair x is the item's id and y its amount.
                                                          view->SetConfigId(items[i].x, items[i].y, true);
                                                          cell->node->SetLocalScale({0.78f, 0.78f, 1});
                                                        }});
}

void ForeignBaseStage::ShowPapers(UIGridCount& grid, const List<Ptr<WokouPaper>>& papers) {
  // Counts only the rows really filled, so a null paper uses up no index: for paper, null, paper
  // the rows get 0 and 1. The callback holds this local by reference, so it may only run while
  // SetCount is still running.
  int shown = 0;
  grid.SetCount(static_cast<int>(papers.size()), {kNoOwner, [papers, &shown](Ref<UIGridItemBase> cell, int i) {
                                                    const Ref<ForeignRecordItem> row = cell.As<ForeignRecordItem>();
                                                    if (!row || !papers[i]) {
                                                      cell->node->SetActive(false);
                                                      return;
                                                    }
                                                    row->ShowData(papers[i], shown++);
                                                  }});
}

// ---- Stage 1

int32_t ForeignFirstStage::CurrentHonour(const SC_WKMainPanel& data) {
  // Takes the first matching entry and skips null ones. A player without honour has no entry and
  // counts as 0.
  for (const auto& award : data.Awards) {
    if (award && award->Id == kHonourAward) return award->Num;
  }
  return 0;
}

void ForeignFirstStage::Show(Ptr<SC_WKMainPanel> data) {
  ForeignBaseStage::Show(data);
  // A first opening starts on type 1, while a later refresh keeps a chosen type of 2 or more, so a
  // new message does not throw the player back to the first tab.
  if (currentType < 2) currentType = 1;
  wallSlider->Show(data->WaidiId, data->Defense);
  SetDonate(Format("{0}", currentType));
  leftPanel->Show(data);
  // Comes last so that the honour is drawn without an addition, whatever the donation panel
  // reported while it was being filled.
  SetHonor(CurrentHonour(*data), 0);
}

void ForeignFirstStage::AddListener() {
  ForeignBaseStage::AddListener();
  // OnSelect holds a single handler and is assigned, not added to. RemoveListener clears it, so a
  // disabled page no longer reacts to the tabs.
  donateSelect->OnSelect = {this, &ForeignFirstStage::SetDonate};
}

void ForeignFirstStage::RemoveListener() {
  ForeignBaseStage::RemoveListener();
  donateSelect->OnSelect = {};
}

void ForeignFirstStage::SetDonate(std::string type) {
  // The selector passes the type as text. Text that is not a number becomes 0, which falls to the
  // last branch below.
  currentType = TryParseInt(type).value_or(0);
  const Callback<void(int32_t, int32_t)> changed{this, &ForeignFirstStage::OnChange};
  if (foreignData) {
    if (currentType == 2) {
      soldierPanel->Show(foreignData, changed);
    } else if (currentType == 1) {
      resPanel->Show(foreignData, changed);
    } else {
      heroPanel->Show(foreignData, changed);
    }
  }
  // Turns the type into a one-bit mask: 1 gives 1, 2 gives 2 and 3 gives 4. The clamp keeps the
  // shift between 0 and 30, so that type 0 cannot shift by a negative count.
  donateStage->Show(1 << std::clamp(currentType - 1, 0, 30));
}

// Types count from 1 and the selector's entries from 0, so type 3 selects entry 2. A type of 0 or
// less selects the first entry.
void ForeignFirstStage::SetCurrentDonateType(int32_t type) { donateSelect->Select(std::max(0, type - 1)); }

// Only a preview: both additions are drawn on top of the values in the message, which stays
// unchanged until the server sends a new one.
void ForeignFirstStage::OnChange(int32_t honour, int32_t defence) {
  if (!foreignData) return;
  wallSlider->SetSliderAdd(foreignData->Defense, defence);
  SetHonor(CurrentHonour(*foreignData), honour);
}

void ForeignFirstStage::SetHonor(int32_t honour, int32_t add) {
  HonorTxt->SetText(Format("{0}", honour));
  // Without a gain the text is emptied, so no "+0" shows and an older preview disappears.
  honorAddTxt->SetText(add >= 1 ? Format("+{0}", add) : std::string());
}

// ---- Stage 2

void ForeignSecondStage::Show(Ptr<SC_WKMainPanel> data) {
  ForeignBaseStage::Show(data);
  leftPanel->Show(data);
  wallSlider->Show(data->WaidiId, data->Defense);
  SetReward();
  const Ptr<StageDataDY> defence = data->StageDY;
  // An end time of 0 stands for a defence that has not begun, and a message without StageDY is
  // treated the same way.
  const int64_t end = defence ? defence->EndTime : 0;
  const Ref<UITextTime> countDown = timeTxt->node->GetOrAdd<UITextTime>();
  if (end < 1) {
    // The count-down component stays on the text node between calls, so one started by an earlier
    // message must be stopped or it would write over the text set here.
    countDown->Stop();
    timeTxt->SetText(ToLanguage(kDefenceNotStarted));
  } else if (end > ServerNow()) {
    // defence cannot be null here: end is above 0 only when it was read from StageDY.
    const std::string teams = ColorUtils::withColor(Format("{0}", defence->MonNum), ColorUtils::RED);
    countDown->SetTimeWithTarMilliTimestamp(
        end, {this, [this, teams](int64_t remain) {
                // The same callback handles the last tick, so the text changes to "over" when time
                // runs out without waiting for a new message.
                timeTxt->SetText(remain < 1 ? ToLanguage(kDefenceOver)
                                            : FormatText(kDefenceRunning, teams,
                                                         ColorUtils::withColor(Seconds(remain), ColorUtils::GREEN)));
              }});
  } else {
    countDown->Stop();
    timeTxt->SetText(ToLanguage(kDefenceOver));
  }
  ShowPapers(*recordGrid, defence ? defence->Papers : List<Ptr<WokouPaper>>{});
  scoreTxt->SetText(Format("{0}", defence ? defence->Jifen : 0));
}

void ForeignSecondStage::ShowScore() {
  static constexpr OpenFlags kOver{.loadMaskLayer = true};
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ForeignScoreRewardWindow>(kOver)) {
    // foreignData may be null if no message has come yet; the reward window then shows a score of
    // 0 and no tiers.
    window->ShowData(foreignData);
  }
}

// ---- Stage 3

void ForeignThirdStage::Show(Ptr<SC_WKMainPanel> data) {
  ForeignBaseStage::Show(data);
  leftPanel->Show(data);
  const std::string label = ToLanguage(kLoopLabel);
  if (const Ptr<StageDataRQ> loops = data->StageRQ) {
    const Ref<UITextTime> countDown = contentTxt->node->GetOrAdd<UITextTime>();
    const std::string loop = ColorUtils::withColor(Format("{0}", loops->CurrLoop), ColorUtils::RED);
    // Once LoopTime has passed the loop is running and only its number is shown. Before that, the
    // text counts down to LoopTime.
    if (ServerNow() >= loops->LoopTime) {
      countDown->Stop();
      contentTxt->SetText(FormatText(kLoopNumber, label, loop));
    } else {
      // The callback captures values, not the message, so it goes on describing the loop it was
      // started for until a later Show replaces it.
      const int32_t current = loops->CurrLoop;
      countDown->SetTimeWithTarMilliTimestamp(
          loops->LoopTime, {this, [this, label, loop, current](int64_t remain) {
                              // While time remains the count-down is shown. At its end a loop
                              // number such as 2 is shown as the current loop, while number 0
                              // gives the text that there is no loop yet.
                              if (remain >= 1) {
                                contentTxt->SetText(FormatText(
                                    kLoopStartsIn, label, ColorUtils::withColor(Seconds(remain), ColorUtils::GREEN)));
                              } else if (current != 0) {
                                contentTxt->SetText(FormatText(kLoopNumber, label, loop));
                              } else {
                                contentTxt->SetText(FormatText(
                                    kLoopOver, label, ColorUtils::withColor(ToLanguage(kNoLoopYet), ColorUtils::RED)));
                              }
                            }});
    }
  } else {
    // Without loop data the loop text is left alone, but the wall and an empty news list are still
    // drawn below.
    Log::Error("抵御消息为空，请确认是否调整了服务器时间！跳过了该阶段！");
  }
  wallSlider->Show(data->WaidiId, data->Defense);
  ShowPapers(*recordGrid, data->StageRQ ? data->StageRQ->Papers : List<Ptr<WokouPaper>>{});
}

// ---- Stage 4

void ForeignFourthStage::Show(Ptr<SC_WKMainPanel> data) {
  ForeignBaseStage::Show(data);
  leftPanel->Show(data);
  SetReward();
  itemPanel->Show(data, {this, &ForeignFourthStage::OnChange});
  currentAction = data->StageFG ? data->StageFG->Action : 0;
  maxAction = data->StageFG ? data->StageFG->ActionMax : 0;
  // Must follow the two assignments above, because OnChange reads them. Passing 0 also clears a
  // preview left from an earlier choice.
  OnChange(0, 0);
  reattackBtn->SetStatus(data->CanFG == 0, data->CanFG == 0);
  const auto row = ToWokouDefine(data->WaidiId);
  title->SetText(FormatText(kCounterAttackTitle, row ? ToLanguage(row->NameId) : std::string()));
}

// The first number reported by the item panel is used here as actions, and the defence is ignored.
// With 40 of 100 and 15 chosen, the texts are "+15" and "40/100", and the bars fill to 0.4 and
// 0.55.
void ForeignFourthStage::OnChange(int32_t actions, int32_t /*defence*/) {
  actionAdd->SetText(actions >= 1 ? Format("+{0}", actions) : std::string());
  actionNum->SetText(Format("{0}/{1}", currentAction, maxAction));
  sliderImg->SetFillAmount(ForeignWallSlider::Fill(currentAction, maxAction));
  // Added as double, so that two large int32 values cannot overflow.
  sliderAddImg->SetFillAmount(ForeignWallSlider::Fill(static_cast<double>(actions) + currentAction, maxAction));
}

Task<> ForeignFourthStage::ReAttack() {
  const int32_t action = foreignData && foreignData->StageFG ? foreignData->StageFG->Action : 0;
  // Declining ends the task here, before an army picker opens.
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskCounterAttack, action))) co_return;
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kFullScreen)) {
    picker->InitDefaultFight({this, &ForeignFourthStage::OnArmyChosen}, ToLanguage(kCounterAttackButton), false, true);
  }
}

// Adapts the coroutine to the picker's plain callback; nothing waits for the returned task.
void ForeignFourthStage::OnArmyChosen(int armyId) { ArmySubmit(armyId); }

Task<> ForeignFourthStage::ArmySubmit(int32_t armyId) {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager || !foreignData) co_return;
  // The map opens only after the manager reports that the counter-attack has started; on failure
  // the player stays on this page.
  if (!co_await manager->StartFG(foreignData->WaidiId, armyId)) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EnemyMapWindow>(kFullScreen)) {
    window->ShowMap(foreignData->WaidiId, false);
  }
}

// ---- The window

void ForeignWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnPanelChange.Add(this, &ForeignWindow::OnPanel);
}

void ForeignWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnPanelChange.Remove(this, &ForeignWindow::OnPanel);
}

void ForeignWindow::OnPanel(const Ptr<SC_WKMainPanel>& data) {
  // An update within the same stage is left to the page, which listens to the same event; showing
  // it here too would fill the page twice.
  if (data && data->Stage != shownStage_) Show(data);
}

void ForeignWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  AsksOnOpening({this, &ForeignWindow::GetServerData});
  GetServerData();
}

void ForeignWindow::DoReactive() {
  WindowBase::DoReactive();
  GetServerData();
}

Task<> ForeignWindow::GetServerData() {
  const Ref<ForeignMnager> manager = Manager();
  const Ptr<SC_WKMainPanel> panel = manager ? co_await manager->GetPanel() : nullptr;
  // No manager, no message or an event id of 0 or less means there is no event to show, so the
  // window closes instead of staying empty.
  if (panel && panel->WaidiId > 0) {
    Show(panel);
  } else {
    FinishWindow();
  }
}

// The stage number is also the page's index among the selector's children, so their order in the
// scene must follow the stages. A number outside the list or an empty slot gives a null page,
// which callers test for.
Ref<ForeignBaseStage> ForeignWindow::ShownStage(int32_t stage) const {
  const auto pages = partSelect->GetChildrens();
  if (stage < 0 || stage >= static_cast<int32_t>(pages.size()) || !pages[stage]) return {};
  return pages[stage]->node->Get<ForeignBaseStage>();
}

void ForeignWindow::Show(Ptr<SC_WKMainPanel> data) {
  if (!data) return;
  // Recorded before the page is filled, so that OnPanel compares later messages with the stage now
  // on show.
  shownStage_ = data->Stage;
  // Stage 3 gives the mask 8. Numbers outside 0 to 30 give 0, with no page's bit set, because a
  // shift by a negative or too large count is undefined.
  partSelect->Show(data->Stage >= 0 && data->Stage < 31 ? 1 << data->Stage : 0);
  if (const Ref<ForeignBaseStage> page = ShownStage(data->Stage)) page->Show(data);
}

void ForeignWindow::ShowFirstStateWithType(Ptr<SC_WKMainPanel> data, int32_t type) {
  Show(data);
  // The donation type exists only on the page of stage 1. Show has to run first, since filling
  // that page applies its own current type, which the selection here then replaces.
  if (!data || data->Stage != 1) return;
  if (const Ref<ForeignFirstStage> first = ShownStage(1).As<ForeignFirstStage>()) first->SetCurrentDonateType(type);
}

// ---- Score rewards

List<List<int32_t>> ForeignScoreRewardWindow::ParseTiers(std::string_view text) {
  List<List<int32_t>> tiers;
  for (const std::string& tier : Split(text, ',')) {
    List<int32_t> numbers;
    for (const std::string& part : Split(tier, ':', EmptyPieces::Drop))
      numbers.push_back(TryParseInt(part).value_or(0));
    // The rows read indices 0 to 3 without testing the size, and this condition is what guarantees
    // them.
    if (numbers.size() > 3) tiers.push_back(std::move(numbers));
  }
  return tiers;
}

// The order matters: define must be set before AnalysisReward, which fills the tiers that
// SetReward then lays out. A null panel leaves no row and so no tiers.
void ForeignScoreRewardWindow::ShowData(Ptr<SC_WKMainPanel> panel) {
  foreignData = std::move(panel);
  define = foreignData ? ToWokouDefine(foreignData->WaidiId) : Maybe<const WokouDefine>();
  AnalysisReward();
  SetCurrentScore();
  SetDesc();
  SetReward();
}

void ForeignScoreRewardWindow::AnalysisReward() {
  rewards = define ? ParseTiers(define->DyJifenAward) : List<List<int32_t>>{};
}

void ForeignScoreRewardWindow::SetCurrentScore() {
  data.currentScore->SetText(Format("{0}", foreignData && foreignData->StageDY ? foreignData->StageDY->Jifen : 0));
}

void ForeignScoreRewardWindow::SetDesc() {}

void ForeignScoreRewardWindow::SetReward() {
  data.itemGrid->SetCount(static_cast<int>(rewards.size()), {this, [this](Ref<UIGridItemBase> cell, int i) {
                                                               const Ref<ForeignScoreRewardItem> item =
                                                                   cell.As<ForeignScoreRewardItem>();
                                                               if (!item) {
                                                                 cell->node->SetActive(false);
                                                                 return;
                                                               }
                                                               item->ShowData(foreignData, rewards[i]);
                                                             }});
  // Up to three tiers stay fixed; scrolling is allowed from the fourth on.
  data.scorll->vertical = rewards.size() > 3;
}

// Both members are set before the three setters, which read them. The tier must hold at least four
// numbers: item id, amount, upper count and score, in that order.
void ForeignScoreRewardItem::ShowData(Ptr<SC_WKMainPanel> panel, List<int32_t> tier) {
  foreignData = std::move(panel);
  rewards = std::move(tier);
  SetItem();
  SetScore();
  SetCurrentNum();
}

void ForeignScoreRewardItem::SetItem() { data.itemShow->SetConfigId(rewards.at(0), 0, true); }

void ForeignScoreRewardItem::SetScore() {
  const auto item = ToItemDefine(rewards.at(0));
  // Read as the game writes counts elsewhere, "50 pts = Army Bread ×5", so that an amount never runs into a name that
  // begins with a number.
  const std::string amount = UIUtils::ResourceFormatByInt(rewards.at(1));
  // For {301, 5, 20, 50} the line starts with 50 and ends with the item's name and ×5, and 20 goes
  // to maxNum. If the item table has no such id, the bare amount follows the equals sign.
  data.score->SetText(Concat(rewards.at(3), ToLanguage(kScoreRule), " = ",
                             item ? Concat(ToLanguage(item->NameId), " ×", amount) : amount));
  data.maxNum->SetText(UIUtils::ResourceFormatByInt(rewards.at(2)));
}

void ForeignScoreRewardItem::SetCurrentNum() {
  // Stays 0 when the player has received none of this item. The match is by item id alone, so two
  // tiers with the same item show the same count.
  int32_t received = 0;
  if (foreignData && foreignData->StageDY) {
    for (const auto& award : foreignData->StageDY->Jifenawards) {
      if (award && award->Id == rewards.at(0)) {
        received = award->Num;
        break;
      }
    }
  }
  data.currentNum->SetText(Format("{0}", received));
}

// ---- Server notices

void EnemyConsoleWindow::Show(Ptr<SC_GMmsg> message) {
  // A null message keeps the text already shown.
  if (message) txt->SetText(message->Info);
}

}  // namespace game
