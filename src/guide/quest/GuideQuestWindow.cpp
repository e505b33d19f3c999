/*
 * Shows the current chapter with its quests and rewards, lets the player claim them and points a
 * finger at the next useful button. While the window is enabled, each change reported by
 * QuestsManager fills the page again through InitData, which rebuilds the rows and starts a new
 * pointing. A pointing waits for the layout, picks a button, scrolls it into view and follows it
 * until a touch or a newer pointing ends it. Claims go through QuestsManager, and whatever is
 * needed after the answer is read before the request, because the page may show another chapter by
 * then.
 */
#include "guide/quest/GuideQuestWindow.h"

#include <algorithm>

#include "app/scenes/SceneDirector.h"
#include "assets/AC_Scenes.h"
#include "city/queues/FuncQueueManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/utils/GuideUtils.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/connection/MessageAwaitRequest.h"
#include "protocol/city/Queues.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr TextId kRewardTitle{10639}, kClaimFailed{10831}, kChaptersDone{11545}, kChapterNumber{11546},
    kItemsGained{11548}, kLastChapterClaimed{11549};
constexpr std::string_view kClaimWord = "领取";
constexpr int kLookGo = 1, kLookClaim = 2, kLookClaimed = 4;
constexpr int kLookAllComplete = 1, kLookNotYet = 2;
constexpr float kRewardScale = 0.7f;
constexpr int kRewardsWithoutScroll = 3;
// How long rows that the pointing scrolled must stand still before their buttons answer: the time a player needs to
// see what now lies under the finger, which a quick second tap on a claim would otherwise press.
constexpr double kSettleSeconds = 0.5;
// Chapter guides that play in the city: outside it the player goes there first.
constexpr std::string_view kCityGuides[] = {"706", "501"};

Ref<QuestsManager> Quests() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->QuestsManager : Ref<QuestsManager>();
}

const List<IntPair>& FixedItems(int group) { return GameDocument::Instance()->DropManager->GetFixedtems(group); }

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text)); }

// Fills a grid with one copy per item. Copies and items are matched by index, so SetCount must
// come first; a copy without an ItemShowView is hidden and its item is not shown.
void FillItems(const Ref<UIGridCount>& grid, const List<IntPair>& items, float scale) {
  grid->SetCount(items.Count());
  for (int i = 0; i < grid->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = grid->ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view) {
      copy->SetActive(false);
      continue;
    }
    copy->SetLocalScale(scale);
    view->SetConfigId(items[i].x, items[i].y, true);
  }
}

}  // namespace

RECORD(GuideQuestItem::Parts, FIELDS(stateObj, content, num, recieveSelect, goBtn, recieveBtn, gridCount, scroll));
COMPONENT(GuideQuestItem, Component, FIELDS(data), ACTIONS(GoBtn, RecieveBtn, ShowReward));
RECORD(GuideQuestWindow::Parts,
       FIELDS(chapter, chapterName, content, questCount, questGrid, rewardGrid, rewardBtnSelect, recieveAllBtn));
COMPONENT(GuideQuestWindow, WindowBase, FIELDS(mask, guidePointDown, data), ACTIONS(RecieveAllReward));

// ---- One quest

void GuideQuestItem::ShowData(int id) {
  questsData = Quests()->GetQuestsById(id);
  questsDefine = ToQuestsDefine(id);
  data.content->SetText(questsDefine ? ToLanguage(questsDefine->DescId) : std::string());
  // Progress beyond the goal is capped, so 12 of 10 shows as 10/10.
  const int current = questsData ? std::min(questsData->currentValue, questsData->maxValue) : 0;
  const int maximum = questsData ? questsData->maxValue : 0;
  data.num->SetText(Format("{0}/{1}", ColorUtils::withColor(Format("{0}", current), ColorUtils::WHITE), maximum));
  const int state = questsData ? questsData->state : 0;
  data.stateObj->SetActive(quest_claim::QuestDone(state));
  data.recieveSelect->Show(quest_claim::QuestClaimable(state) ? kLookClaim
                           : state == quest_claim::kDelivered ? kLookClaimed
                                                              : kLookGo);
  SetAward();
}

// Matches the look chosen in ShowData for claimable and unfinished quests, the two kinds for which
// the window asks.
Ref<Node> GuideQuestItem::GetCurrentBtn() const {
  return questsData && quest_claim::QuestClaimable(questsData->state) ? data.recieveBtn : data.goBtn;
}

namespace {
bool RowsJustMoved() {
  const Ref<GuideQuestWindow> window = UIManager::Instance().FindWindow<GuideQuestWindow>();
  return window && window->RowsJustMoved();
}
}  // namespace

void GuideQuestItem::GoBtn() {
  // A tap that comes just after the rows were scrolled is ignored, as it was probably meant for
  // what lay there before.
  if (!questsData || !questsDefine || RowsJustMoved()) return;
  UIManager::Instance().FinishWindow<GuideQuestWindow>();
  GuideUtils::OpenChapterQuickGuide(questsDefine->QuickOpen);
}

Task<> GuideQuestItem::RecieveBtn() {
  if (!questsDefine || RowsJustMoved()) co_return;
  // Read before the wait: the claim can cause the row to be filled with another quest, and the tip
  // must name the reward of the one claimed.
  const int group = questsDefine->Reward;
  switch (co_await Quests()->QuestsClaim({questsDefine->Id})) {
    case RequestEnd::Done: UIUtils::SimpleItemTipsResList(FixedItems(group)); break;
    case RequestEnd::Refused: Tip(kClaimFailed); break;
    // Paid or not, the row reads again what the server holds.
    case RequestEnd::LineTookIt: TellLineTookIt(); break;
  }
}

void GuideQuestItem::SetAward() {
  // When the quest has no definition the list is a temporary, which this reference keeps alive to
  // the end of the method.
  const List<IntPair>& items = questsDefine ? FixedItems(questsDefine->Reward) : List<IntPair>{};
  FillItems(data.gridCount, items, kRewardScale);
  // Three items leave the list fixed; a fourth turns scrolling on.
  data.scroll->SetEnabled(items.Count() > kRewardsWithoutScroll);
}

// Only shows what the quest pays; the claim itself is made by RecieveBtn.
void GuideQuestItem::ShowReward() {
  if (!questsDefine) return;
  const List<IntPair>& items = FixedItems(questsDefine->Reward);
  if (const Ref<RewardView> popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    RewardView::Items shown;
    for (const IntPair& item : items) shown.emplace_back(item.x, item.y);
    popup->SetItems(std::move(shown), {}, false, true, ToLanguage(kRewardTitle), kClaimWord);
  }
}

// ---- Window

void GuideQuestWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const Ref<QuestsManager> quests = Quests()) {
    quests->OnChange.Add(this, &GuideQuestWindow::InitData);
    quests->OnChapterChange.Add(this, &GuideQuestWindow::OnChapterChange);
  }
}

void GuideQuestWindow::DoDisable() {
  WindowBase::DoDisable();
  // Mirrors the two Adds in DoEnable, so a disabled window is no longer refilled by quest changes.
  if (const Ref<QuestsManager> quests = Quests()) {
    quests->OnChange.Remove(this, &GuideQuestWindow::InitData);
    quests->OnChapterChange.Remove(this, &GuideQuestWindow::OnChapterChange);
  }
  // Takes the finger and the press catcher away with the window; clearing canClick also ends a
  // pointing that is still following its button.
  OnGuideEnd();
}

void GuideQuestWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // The parameters do not choose the chapter; the page always opens on the one QuestsManager
  // holds.
  if (const Ref<QuestsManager> quests = Quests()) ShowData(quests->chapterId);
}

void GuideQuestWindow::ShowData(int chapterId) {
  id = chapterId;
  InitData();
}

// Reads the chapter's comma-separated ids in their order, skipping pieces that are not numbers and
// repeats: "3, 5,,3" gives 3 and 5. Repeats must go because the rows are kept by quest id and the
// counter would count them twice.
List<int> GuideQuestWindow::QuestIds() const {
  List<int> ids;
  if (!chapterDefine) return ids;
  for (const std::string& piece : Split(chapterDefine->QuestsIds, ',', EmptyPieces::Drop)) {
    if (const std::optional<int> quest = TryParseInt(Trim(piece)); quest && !ids.Contains(*quest)) {
      ids.push_back(*quest);
    }
  }
  return ids;
}

void GuideQuestWindow::InitData() {
  chapterDefine = ToQuestsChapterDefine(id);
  // An unknown chapter leaves the page as it was.
  if (!chapterDefine) return;
  const List<int> ids = QuestIds();
  data.chapterName->SetText(ToLanguage(chapterDefine->NameId));
  data.chapter->SetText(Format(ToLanguage(kChapterNumber), chapterDefine->Id));
  data.content->SetText(ToLanguage(chapterDefine->DescId));

  const int complete = static_cast<int>(std::ranges::count_if(ids, &GuideQuestWindow::IsComplete));
  data.questCount->SetText(Format("({0}/{1})", complete, ids.Count()));
  // A quest that the client holds no data for is passed on as nullopt, so the rule can tell it
  // from one with a state.
  const bool claimable = quest_claim::ChapterClaimable(ids, [](int quest) -> std::optional<int32_t> {
    const Maybe<QuestsData> held = Quests()->GetQuestsById(quest);
    return held ? std::optional<int32_t>(held->state) : std::nullopt;
  });
  data.rewardBtnSelect->Show(claimable ? kLookAllComplete : kLookNotYet);

  // Emptied before refilling, or the finger could pick a row by a quest of the chapter shown
  // before.
  itemList.clear();
  data.questGrid->SetCount(ids.Count());
  for (int i = 0; i < data.questGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = data.questGrid->ItemUsed[i];
    const Ref<GuideQuestItem> row = copy->Get<GuideQuestItem>();
    if (!row) {
      copy->SetActive(false);
      continue;
    }
    row->ShowData(ids[i]);
    itemList.Set(ids[i], row);
  }

  const Ptr<DropGroupData> reward = GameDocument::Instance()->DropManager->GetGroupDataById(chapterDefine->Awards);
  // The items are asked for only when the drop group exists; otherwise the reward grid is emptied.
  FillItems(data.rewardGrid, reward ? FixedItems(chapterDefine->Awards) : List<IntPair>{}, 1);
  // Not awaited: the page is complete here, and the pointing goes on by itself over the next
  // frames.
  WaitForPointDown();
}

// Points the finger at the next button and keeps it there until it is touched or the page is
// refilled.
Task<> GuideQuestWindow::WaitForPointDown() {
  // Each pointing ends the one before: the rows were filled again.
  const int pointing = ++pointings_;
  // The rows take their places in the frame after they were filled.
  co_await NextFrame(this);
  co_await EndOfFrame(this);
  // If the page was filled again during the waits, the counter has moved on, say from 4 to 5, and
  // pointing 4 gives way to 5.
  if (pointing != pointings_) co_return;
  const Ref<Node> target = GetCurrentGuideObj();
  if (!target) co_return;
  // A quest below the list's edge is scrolled up first: the finger points only at what the player can tap.
  const Vec3 rowsAt = data.questGrid->node->LocalPosition();
  GuideUtils::BringIntoView(target);
  // The settling time starts only if the rows really moved; a button already in view answers at
  // once.
  if (data.questGrid->node->LocalPosition() != rowsAt) rowsMovedAt_ = Time::RealNow();
  constexpr int kCircle = 2, kWidth = 168, kHeight = 69;
  Vec2 origin = CaculateOrigin(target);
  // The circle uses only the radius, here 0; width and height would count for shape 1.
  DrawMask(kCircle, origin, kWidth, kHeight, 0, 0);
  // The touch calls OnGuideEnd, whose StopClick clears canClick, and the loop below ends on that.
  guidePointDown->SetClick({this, &GuideQuestWindow::OnGuideEnd});
  // Until the touch that ends it, the finger stays on its button as the page and its rows move into place.
  while (true) {
    co_await NextFrame(this);
    if (pointing != pointings_ || !guidePointDown->canClick) co_return;
    if (GuideUtils::FollowFinger(target, false, origin)) DrawMask(kCircle, origin, kWidth, kHeight, 0, 0);
  }
}

Ref<GuideQuestItem> GuideQuestWindow::GetItemById(int questId) const { return itemList.Get(questId); }

// Chooses what to point at. A claimable quest wins even over an unfinished one met earlier; next
// comes the first unfinished quest that SpecialQuest does not hold back. If only held-back quests
// are unfinished there is no target, and with none unfinished it is the chapter's reward button.
// Rows without quest data are passed over.
Ref<Node> GuideQuestWindow::GetCurrentGuideObj() const {
  Ref<GuideQuestItem> candidate;
  bool anyUnfinished = false;
  for (const auto& [questId, row] : itemList) {
    if (!row || !row->questsData) continue;
    if (quest_claim::QuestClaimable(row->questsData->state)) return row->GetCurrentBtn();
    if (row->questsData->state != quest_claim::kUnfinished) continue;
    anyUnfinished = true;
    if (!candidate && !SpecialQuest(questId)) candidate = row;
  }
  if (candidate) return candidate->GetCurrentBtn();
  return anyUnfinished ? Ref<Node>() : data.recieveAllBtn;
}

// The mask is started first, which also lets it find its canvas. Shape 2 is a circle and 1 a
// rectangle; any other value leaves the hole as last drawn.
void GuideQuestWindow::DrawMask(int ShapeType, Vec2 origin, int width, int height, int radius, int maskType) {
  mask->DoStart();
  if (ShapeType == 2) {
    mask->DrawCircle(origin, static_cast<float>(radius), maskType == 1);
  } else if (ShapeType == 1) {
    mask->DrawRectangle(origin, static_cast<float>(width), static_cast<float>(height), maskType == 1);
  }
}

Vec2 GuideQuestWindow::CaculateOrigin(Ref<Node> obj) { return GuideUtils::FingerOrigin(std::move(obj), false); }

void GuideQuestWindow::RecieveAllReward() { ChapterGuide(); }

// Claims the chapter's reward and then opens the chapter's guide, if it has one.
Task<> GuideQuestWindow::ChapterGuide() {
  if (!chapterDefine) co_return;
  // Copied before the claim, since a chapter change during the wait makes chapterDefine point to
  // the next chapter.
  const std::string guide = chapterDefine->Guide;
  if (IsWhiteSpace(guide)) {
    co_await QuestToServerToRecieve();
    co_return;
  }
  const List<std::string> parts = Split(guide, ':');
  // The chapter's guide runs only once its reward has been claimed.
  if (!co_await QuestToServerToRecieve()) co_return;
  // The second part names the guide, so a text such as "x:706" is one for the city. There, or
  // without a director, the window is closed; elsewhere the city is entered and waited for.
  if (parts.Count() > 1 && std::ranges::find(kCityGuides, parts[1]) != std::end(kCityGuides)) {
    const Ref<SceneDirector> director = SceneDirector::Current();
    if (!director || director->IsInCityScene()) {
      UIManager::Instance().FinishWindow<GuideQuestWindow>();
    } else {
      co_await director->EnterScene(AC_Scenes::Items::MyCity, true, nullptr);
    }
  }
  // Unlike the window's other waits this one is not given the window, which may have been finished
  // just above.
  co_await NextFrame();
  co_await UIUtils::QuestsQuickOpen(parts);
}

// Claims the chapter and shows what was won; false when the claim did not go through. It needs a
// chapterDefine, which ChapterGuide has checked.
Task<bool> GuideQuestWindow::QuestToServerToRecieve() {
  const int group = chapterDefine->Awards;
  // A NextId below 1 marks the last chapter. Like the reward group it is read now, before the
  // reply can change the chapter.
  const bool last = chapterDefine->NextId < 1;
  // Taken before the claim: the server pays the chapter's unclaimed quests with it, and its reply delivers them.
  const List<IntPair> allRewards = GetAllRewards();
  const RequestEnd end = co_await Quests()->ChapterClaim(chapterDefine->Id);
  if (end != RequestEnd::Done) {
    if (end == RequestEnd::LineTookIt) {
      TellLineTookIt();
    } else {
      Tip(kClaimFailed);
    }
    co_return false;
  }
  // The chapter's own reward and those of its unclaimed quests are shown separately, the latter
  // from the list taken before the claim.
  UIUtils::SimpleItemTipsResList(FixedItems(group));
  UIUtils::SimpleItemTipsList(allRewards);
  if (!allRewards.empty()) Tip(kItemsGained);
  if (last) {
    Tip(kLastChapterClaimed);
    FinishWindow();
  }
  co_return true;
}

// Collects the rewards of quests that are claimable but not yet claimed. Items are not added up:
// two quests paying the same item give two entries.
List<IntPair> GuideQuestWindow::GetAllRewards() const {
  List<IntPair> items;
  for (const int questId : QuestIds()) {
    const Maybe<QuestsData> quest = Quests()->GetQuestsById(questId);
    if (!quest || !quest_claim::QuestClaimable(quest->state) || !quest->questsDefine) continue;
    for (const IntPair& item : FixedItems(quest->questsDefine->Reward)) items.push_back(item);
  }
  return items;
}

// A quest the client holds no data for counts as not complete.
bool GuideQuestWindow::IsComplete(int questId) {
  const Maybe<QuestsData> quest = Quests()->GetQuestsById(questId);
  return quest && quest_claim::QuestDone(quest->state);
}

// True only for a listed quest while at least one army queue is in the state QsAttMon. The finger
// then passes the quest over; in any other state it is treated like the rest.
bool GuideQuestWindow::SpecialQuest(int questId) {
  if (std::ranges::find(kSpecialQuests, questId) == std::end(kSpecialQuests)) return false;
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->FuncQueueManager) return false;
  return std::ranges::any_of(
      document->FuncQueueManager->GetQueuesByType(QueueType::QtArmy),
      [](const Ptr<FunctionQueue>& queue) { return queue->data && queue->data->State == QueueState::QsAttMon; });
}

void GuideQuestWindow::OnChapterChange() {
  // The id is set before InitData, which looks the chapter up by it. Once the chapters are over,
  // the window closes with a tip instead of being filled.
  id = Quests()->chapterId;
  if (!Quests()->IsChapterEnd()) return InitData();
  Tip(kChaptersDone);
  FinishWindow();
}

// A tap 0.3 seconds after the scroll is refused; from 0.5 seconds on it counts.
bool GuideQuestWindow::RowsJustMoved() const { return Time::RealNow() - rowsMovedAt_ < kSettleSeconds; }

// Runs at the player's touch and when the window is disabled, so it has to bear being called twice
// and with parts unset.
void GuideQuestWindow::OnGuideEnd() {
  if (mask) mask->DoEnd();
  if (guidePointDown) guidePointDown->StopClick();
}

}  // namespace game
