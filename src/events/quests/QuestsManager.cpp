/*
 * Server pushes are folded into the records held here, and views learn of changes through events,
 * then read the state back through the queries. Quests, score rewards and the chapter are kept
 * apart, with config rows looked up by id and tested for null. Claims are sent as tasks. A quest
 * or chapter claim whose line was lost is settled by reading what the new session reports, while a
 * score reward's claim marks the held record itself. The badge counts and the chapter guide are
 * worked out from the same records on each call.
 */
#include "events/quests/QuestsManager.h"

#include "common/containers/Sort.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "guide/utils/GuideUtils.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "platform/analytics/AdjustManager.h"
#include "protocol/player/Quests.h"
#include "ui/helpers/PlatformEvents.h"

namespace game {

REGISTER_MANAGER(QuestsManager);

namespace {

constexpr int32_t kAnalyticsChapter = 60045;

// The level row is found by a scan on both quest id and level. A level below 1 is read as 1, so a
// quest pushed with level 0 takes its level 1 row. The result is null when the table has no such
// pair.
Maybe<const QuestsLvDefine> LevelRow(int32_t questId, int32_t level) {
  const int32_t wanted = std::max(level, 1);
  for (const auto row : TableLoader::Config().QuestsLv()) {
    if (row->QuestsId == questId && row->Level == wanted) return row;
  }
  return nullptr;
}

// Finished first, Delivered last; Going and Unreceived between Unfinished and Delivered, Going first.
int StateRank(int32_t state) {
  switch (static_cast<QuestsState>(state)) {
    case QuestsState::Finished: return 0;
    case QuestsState::Unfinished: return 1;
    case QuestsState::Going: return 2;
    case QuestsState::Unreceived: return 3;
    case QuestsState::Delivered: return 5;
  }
  // A state without a case of its own sorts after the open ones but still ahead of Delivered.
  return 4;
}

bool Is(const QuestsData& quest, QuestsState state) { return quest.state == static_cast<int32_t>(state); }

// A quest without a config row gets 0, which is QuestsType::None, so it passes for no real kind.
int32_t TypeOf(const QuestsData& quest) { return quest.questsDefine ? quest.questsDefine->Type : 0; }

}  // namespace

namespace {

// Each quest id of a chapter row, in order, read from the row in place: the HUD's guide asks for them whenever a
// quest or the chapter changes. A blank list has none.
template <class Visit>
void ForEachChapterQuestId(const QuestsChapterDefine& chapter, Visit visit) {
  std::string_view rest = chapter.QuestsIds;
  // Without this test the loop would still visit once, with an empty piece, and a chapter without
  // quests would seem to have one.
  if (IsWhiteSpace(rest)) return;
  for (;;) {
    const size_t end = rest.find(',');
    // For the last id `end` is npos, and substr then takes all that is left: "101,102" visits 101,
    // cuts through the comma, visits 102 and returns.
    visit(static_cast<int32_t>(ParseInt(rest.substr(0, end))));
    if (end == std::string_view::npos) return;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

List<int32_t> ChapterQuestIds(const QuestsChapterDefine& chapter) {
  List<int32_t> ids;
  ForEachChapterQuestId(chapter, [&](int32_t id) { ids.push_back(id); });
  return ids;
}

// ---- Records

QuestsData::QuestsData(const SC_QuestsOne& message) : questsDefine(ToQuestsDefine(message.QuestsId)) {
  // The config row is set once in the initialiser, as the id of a record does not change. Refresh
  // fills in the rest, so a new record and an updated one are read from the message in the same
  // way.
  Refresh(message);
}

void QuestsData::Refresh(const SC_QuestsOne& message) {
  // The level may differ from the last push, so its row is looked up again each time along with
  // the state and progress.
  questsLvDefine = LevelRow(message.QuestsId, message.Level);
  state = message.State;
  level = message.Level;
  maxValue = message.MaxVal;
  currentValue = message.CurrVal;
}

// ---- Pushes

void QuestsManager::AddListener(MessageDispatcher& d) {
  d.On<SC_QuestsList>(this, &QuestsManager::OnSC_QuestsList);
  d.On<SC_QuestsOne>(this, &QuestsManager::OnSC_QuestsOne);
  d.On<SC_QuestsDel>(this, &QuestsManager::OnSC_QuestsDel);
  d.On<SC_QuestsSuiji>(this, &QuestsManager::OnSC_QuestsSuiji);
  d.On<SC_QuestsDaily>(this, &QuestsManager::OnSC_QuestsDaily);
  d.On<SC_QuestMainFinish>(this, &QuestsManager::OnSC_QuestsFinish);
  d.On<SC_QuestMainFinishOne>(this, &QuestsManager::OnSC_QuestsFinishOne);
  d.On<SC_QuestChapterInfo>(this, &QuestsManager::OnChapterId);
  // The hook captures nothing and finds the manager through the current document on each call, so
  // it does not depend on this object staying alive. With no document or manager it answers 0, the
  // same as for a quest that no chapter lists.
  CityBtnUnlockData::ChapterOfQuest = [](int questId) {
    const auto document = GameDocument::Instance();
    return document && document->QuestsManager ? document->QuestsManager->GetChapterIdByQuestsId(questId) : 0;
  };
}

void QuestsManager::AddToDics(const Ptr<SC_QuestsOne>& message) {
  // Id 0 is the server's refusal of a claim.
  if (!message || message->QuestsId == 0) return;
  // A known quest is updated in place rather than replaced: list rows hold a Ptr to the record and
  // would otherwise go on showing, and claiming from, an outdated object.
  if (const auto known = dics.Find(message->QuestsId)) {
    (*known)->Refresh(*message);
  } else {
    dics.Add(message->QuestsId, New<QuestsData>(*message));
  }
}

void QuestsManager::RemoveFromDics(int32_t id) { dics.erase(id); }

void QuestsManager::OnSC_QuestsList(const Ptr<SC_QuestsList>& message) {
  // The list is merged into what is held: a quest absent from it stays until a deletion names it.
  // The event comes once after the loop, so listeners redraw once and see the whole list.
  for (const auto& quest : message->QuestsAll) AddToDics(quest);
  OnChange.Raise();
}

void QuestsManager::OnSC_QuestsOne(const Ptr<SC_QuestsOne>& message) {
  AddToDics(message);
  OnChange.Raise();
}

void QuestsManager::OnSC_QuestsDel(const Ptr<SC_QuestsDel>& message) {
  for (const int32_t id : message->Ids) RemoveFromDics(id);
}

void QuestsManager::OnSC_QuestsSuiji(const Ptr<SC_QuestsSuiji>& message) {
  completeCount = message->FinishNum;
  refreshCount = message->RefNum;
  refreshGold = message->RefGold;
  OnRandomChange.Raise();
}

// The new score rewards are stored before anyone hears of the change, so that badges count them. A held box whose
// state changed with the score unchanged (as the re-read after a lost line tells a claim whose answer the line took)
// is a change too.
void QuestsManager::OnSC_QuestsDaily(const Ptr<SC_QuestsDaily>& message) {
  dailyRefreshTime = message->RefTime;
  bool boxesChanged = false;
  for (const auto& gear : message->Gear) {
    if (!gear) continue;
    // The held reward must be looked up before Set replaces it, or the new state would be compared
    // with itself and no change would ever show.
    const auto held = dailys.Find(gear->Score);
    boxesChanged = boxesChanged || (held && (*held)->State != gear->State);
    dailys.Set(gear->Score, gear);
    // The top score only grows. Rewards at 20, 60 and 100 leave it at 100, which is the full
    // length of the progress bar.
    maxDailyValue = std::max(maxDailyValue, gear->Score);
  }
  // SetCurrentDailyValue raises the event itself when the score differs, so the other branch is
  // needed just for changed boxes, and one push never raises it twice.
  if (message->Fenshu != currentDailyValue_) {
    SetCurrentDailyValue(message->Fenshu);
  } else if (boxesChanged) {
    OnDailyValueChange.Raise();
  }
}

void QuestsManager::AddFinished(int32_t id) {
  // Both the full list and the single push come through here and may name the same quest, so an id
  // already held is not added again.
  if (std::ranges::find(finishQuests, id) == finishQuests.end()) finishQuests.push_back(id);
}

void QuestsManager::OnSC_QuestsFinish(const Ptr<SC_QuestMainFinish>& message) {
  for (const int32_t id : message->MainIds) AddFinished(id);
  OnChange.Raise();
}

void QuestsManager::OnSC_QuestsFinishOne(const Ptr<SC_QuestMainFinishOne>& message) {
  AddFinished(message->MainId);
  OnChange.Raise();
}

void QuestsManager::OnChapterId(const Ptr<SC_QuestChapterInfo>& message) {
  chapterId = message->ChapterId;
  // The id must be set first, since the list is built from it, and the list must be ready before
  // the event, since listeners may walk it at once.
  SetChapterQuestIds();
  if (chapterId == kAnalyticsChapter) UIUtils::GameEvent(GameEventId::mission_9th);
  OnChapterChange.Raise();
}

void QuestsManager::SetChapterQuestIds() {
  if (chapterId < 1) return;
  const Maybe<const QuestsChapterDefine> chapter = ToQuestsChapterDefine(chapterId);
  if (!chapter) {
    Log::Warning("Chapter {} has no row", chapterId);
    // The previous chapter's ids are dropped, so that guides do not walk quests that no longer
    // belong to the current chapter.
    chapterQuestIds.clear();
    return;
  }
  // A rebuild brings back the ids that GetCurrentChapterByGuideInfo had removed as done; its next
  // walks drop them again.
  chapterQuestIds = ChapterQuestIds(*chapter);
}

void QuestsManager::SetCurrentDailyValue(int32_t value) {
  // An equal value raises nothing, so a caller that changed something besides the score has to
  // raise the event itself.
  if (value == currentDailyValue_) return;
  currentDailyValue_ = value;
  OnDailyValueChange.Raise();
}

float QuestsManager::progress() const {
  // The zero test avoids a division by zero before any reward is known. The result is not capped:
  // 120 points against a top reward of 100 give 1.2, so whoever draws it must clamp.
  return maxDailyValue == 0 ? 0.f : static_cast<float>(currentDailyValue_) / static_cast<float>(maxDailyValue);
}

// ---- Requests

Task<bool> QuestsManager::QuestsAward(int32_t id) { return QuestsAward(List<int32_t>{id}); }

Task<bool> QuestsManager::QuestsAward(List<int32_t> ids) {
  // A refusal and a lost answer both become false here. Callers that must tell them apart use
  // QuestsClaim.
  co_return co_await QuestsClaim(std::move(ids)) == RequestEnd::Done;
}

Task<RequestEnd> QuestsManager::QuestsClaim(List<int32_t> ids) {
  CS_QuestsAward request;
  request.Ids.assign(ids.begin(), ids.end());
  // A claim paid after its wait gave up still shows what came: its answer is the quest left claimed, or the refusal's
  // quest 0, never a push of some quest's progress.
  ReplyMatch answers{kNoOwner, [ids](const IMessage& message) {
                       const auto quest = message.As<SC_QuestsOne>();
                       return quest &&
                              (quest->QuestsId == 0 || (ids.Contains(quest->QuestsId) &&
                                                        quest->State == static_cast<int32_t>(QuestsState::Delivered)));
                     }};
  const auto reply =
      co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_QuestsOne>(true, {}, std::move(answers));
  if (reply.LineTookIt()) {
    // The new session has read the quests again: left claimed, they were paid by this claim, as only a claim leaves
    // them so.
    const auto document = GameDocument::Instance();
    // The manager is taken from the current document instead of `this`, since after a new session
    // the one in force need not be the one that sent the claim.
    const Ref<QuestsManager> now = document ? document->QuestsManager : Ref<QuestsManager>();
    // All the ids must be held and Delivered. One that is missing or still open leaves the outcome
    // unknown, and the caller gets LineTookIt rather than a false success.
    const bool paid = now && std::ranges::all_of(ids, [&](int32_t id) {
                        const auto quest = now->GetQuestsById(id);
                        return quest && Is(*quest, QuestsState::Delivered);
                      });
    co_return paid ? RequestEnd::Done : RequestEnd::LineTookIt;
  }
  // Success of the request alone is not enough, as a refusal also arrives as a regular answer,
  // with quest 0. The result is read only once the reply is known to have succeeded.
  co_return reply.IsSuccess() && reply.Result->QuestsId != 0 ? RequestEnd::Done : RequestEnd::Refused;
}

Task<bool> QuestsManager::QuestRandomRefresh() { return SendOperation(CS_QuestsSuijiRef{}); }

Task<bool> QuestsManager::QuestDailyAward(int32_t score) {
  if (!co_await SendOperation(CS_QuestsDaily{.Score = score})) co_return false;
  // The reward is looked up after the wait, because a push in the meantime may have replaced the
  // stored record. State 1 means claimed, so ClaimableGears stops counting it before listeners
  // redraw.
  if (const auto gear = dailys.Find(score)) (*gear)->State = 1;
  OnDailyValueChange.Raise();
  co_return true;
}

Task<bool> QuestsManager::GangDonateRecource(int32_t questId) { return SendOperation(CS_GangWzjx{.QuestId = questId}); }

Task<bool> QuestsManager::GangHeroHelp(int32_t questId, int32_t heroId) {
  return SendOperation(CS_GangJlxz{.QuestId = questId, .HeroId = heroId});
}

Task<bool> QuestsManager::GetChapterReward(int32_t chapter) {
  co_return co_await ChapterClaim(chapter) == RequestEnd::Done;
}

Task<RequestEnd> QuestsManager::ChapterClaim(int32_t chapter) {
  const RequestEnd end = co_await SendOperationEnd(CS_QuestChapterAward{.ChapterId = chapter});
  // Done and Refused are final; a lost line alone calls for a look at the chapter.
  if (end != RequestEnd::LineTookIt) co_return end;
  // The new session has read the chapter again: one moved past this chapter was paid by this claim.
  const auto document = GameDocument::Instance();
  const Ref<QuestsManager> now = document ? document->QuestsManager : Ref<QuestsManager>();
  // If the claim was for chapter 7, a re-read chapter of 8, or a negative one, proves it paid. A
  // chapter still at 7 leaves the outcome open.
  co_return now && now->IsChapterComplete(chapter) ? RequestEnd::Done : RequestEnd::LineTookIt;
}

// ---- Queries

Maybe<QuestsData> QuestsManager::GetQuestsById(int32_t id) const {
  const auto found = dics.Find(id);
  return found ? found->Get() : nullptr;
}

List<Ptr<QuestsData>> QuestsManager::GetListsByType(QuestsType type) const {
  List<Ptr<QuestsData>> list;
  for (const auto& [id, quest] : dics) {
    // Quests without a config row are left out, which is what lets the comparison in
    // AnalysisQuests read questsDefine without a test.
    if (quest->questsDefine && quest->questsDefine->Type == static_cast<int32_t>(type)) list.push_back(quest);
  }
  return list;
}

List<Ptr<QuestsData>> QuestsManager::AnalysisQuests(QuestsType type) const {
  List<Ptr<QuestsData>> list = GetListsByType(type);
  // Daily and gang lists keep their delivered quests, which sink to the end; the other kinds drop
  // them.
  if (type != QuestsType::Daily && type != QuestsType::GangTeam && type != QuestsType::GangCity) {
    std::erase_if(list, [](const Ptr<QuestsData>& quest) { return Is(*quest, QuestsState::Delivered); });
  }
  // State decides first. Random quests then go by falling quality: 4 against 2 gives 2 - 4 = -2,
  // so the 4 comes first, and equal ones keep their order. Other kinds go by rising Ad, then by
  // Id.
  StableSort(list, [type](const Ptr<QuestsData>& a, const Ptr<QuestsData>& b) -> int {
    if (a->state != b->state) return StateRank(a->state) - StateRank(b->state);
    if (type == QuestsType::Random) return b->questsDefine->Quality - a->questsDefine->Quality;
    if (a->questsDefine->Ad != b->questsDefine->Ad) return a->questsDefine->Ad - b->questsDefine->Ad;
    return a->questsDefine->Id - b->questsDefine->Id;
  });
  return list;
}

Maybe<QuestsData> QuestsManager::GetFirstMainData() const {
  const auto list = AnalysisQuests(QuestsType::Main);
  return list.empty() ? nullptr : list.front().Get();
}

int QuestsManager::ClaimableGears() const {
  int count = 0;
  for (const auto& [score, gear] : dailys) {
    if (quest_claim::ChestClaimable(gear->Score, currentDailyValue_, gear->State == 1)) ++count;
  }
  return count;
}

int QuestsManager::CountFinished(auto&& counts) const {
  int count = 0;
  for (const auto& [id, quest] : dics) {
    // The row is tested before the kind is read, so a quest without one adds to no badge. The
    // predicate alone decides which kinds count.
    if (quest->questsDefine && quest_claim::QuestClaimable(quest->state) &&
        counts(static_cast<QuestsType>(TypeOf(*quest)))) {
      ++count;
    }
  }
  return count;
}

int QuestsManager::NewMainCount() const {
  // With the chapter constant at 7, finished random quests count from chapter 8 on, or once all
  // chapters are done. Gang quests are left to NewGangCount.
  const bool randomCounts = IsChapterComplete(kRandomQuestsChapter);
  return CountFinished([&](QuestsType type) {
           return type == QuestsType::Main || type == QuestsType::Daily || (randomCounts && type == QuestsType::Random);
         }) +
         ClaimableGears();
}

int QuestsManager::NewCount(QuestsType type) const {
  return CountFinished([&](QuestsType kind) { return kind == type; }) +
         (type == QuestsType::Daily ? ClaimableGears() : 0);
}

int QuestsManager::NewGangCount() const {
  return CountFinished([](QuestsType type) { return type == QuestsType::GangTeam || type == QuestsType::GangCity; });
}

Maybe<QuestsData> QuestsManager::GetCurrentGuideQuest() const {
  if (chapterId < 1) return nullptr;
  const Maybe<const QuestsChapterDefine> chapter = ToQuestsChapterDefine(chapterId);
  if (!chapter) return nullptr;
  // Each state gets a full pass over the chapter before the next is tried. With 11 delivered, 12
  // unfinished and 13 finished, the answer is 13, although it is listed last. Quests in other
  // states are not returned.
  for (const QuestsState state : {QuestsState::Finished, QuestsState::Unfinished, QuestsState::Delivered}) {
    Maybe<QuestsData> found;
    ForEachChapterQuestId(*chapter, [&](int32_t id) {
      // The walk cannot be stopped from inside, so once a quest is found the remaining ids are
      // passed over and the first in row order wins.
      if (found) return;
      if (const auto quest = GetQuestsById(id); quest && Is(*quest, state)) found = quest;
    });
    if (found) return found;
  }
  return nullptr;
}

IntPair QuestsManager::GetCompleteGuideQuest(int32_t chapter) const {
  const Maybe<const QuestsChapterDefine> row = chapter >= 1 ? ToQuestsChapterDefine(chapter) : nullptr;
  if (!row) return {0, 0};
  int done = 0, all = 0;
  ForEachChapterQuestId(*row, [&](int32_t id) {
    // A quest the server has not reported counts in the total but not as done: of three ids with
    // one done and one unknown the result is {1, 3}. A missing row gives {0, 0}, so a total of
    // zero must be allowed for.
    ++all;
    const auto quest = GetQuestsById(id);
    if (quest && quest_claim::QuestDone(quest->state)) ++done;
  });
  return {done, all};
}

bool QuestsManager::IsChapterQuestsInState(int32_t questId, int32_t state) const {
  const auto quest = GetQuestsById(questId);
  return quest && quest->state == state;
}

bool QuestsManager::IsChapterQuestsComplete(int32_t questId) const {
  // A held record decides by its own state. Otherwise the chapter does: with chapter 5 current, an
  // unreported quest of chapter 3 is complete, while one of chapter 5, or of no chapter, is not.
  if (const auto quest = GetQuestsById(questId)) {
    return quest_claim::QuestDone(quest->state);
  }
  if (IsChapterEnd()) return true;
  const int32_t chapter = GetChapterIdByQuestsId(questId);
  return chapter != 0 && chapter < chapterId;
}

int32_t QuestsManager::GetChapterIdByQuestsId(int32_t id) const {
  // The chapter rows are scanned and their id lists parsed on each call; the first row that lists
  // the quest wins, and 0 means none does.
  for (const auto row : TableLoader::Config().QuestsChapter()) {
    bool found = false;
    ForEachChapterQuestId(*row, [&](int32_t each) { found = found || each == id; });
    if (found) return row->Id;
  }
  return 0;
}

bool QuestsManager::IsChapterGuideEnable(const QuestsDefine& define, std::string_view type, std::string_view data) {
  const auto guide = GuideUtils::GetGuideDataByType(define, type);
  // The guide's second part need only contain `data`, not equal it: "80" is found in "801".
  return guide && guide->size() >= 2 && (*guide)[1].find(data) != std::string::npos;
}

Maybe<const QuestsDefine> QuestsManager::GetCurrentChapterByGuideInfo(std::string_view type, std::string_view data) {
  Maybe<const QuestsDefine> found;
  // Done ids are gathered and erased after the walk, because erasing inside it would invalidate
  // the loop's iterators.
  List<int32_t> done;
  for (const int32_t id : chapterQuestIds) {
    const auto quest = GetQuestsById(id);
    // A quest not yet reported stays in the list, since a later push may still make it the one to
    // guide to.
    if (!quest) continue;
    if (Is(*quest, QuestsState::Unfinished)) {
      if (quest->questsDefine && quest->questsDefine->QuickOpen.size() >= 2 &&
          IsChapterGuideEnable(*quest->questsDefine, type, data)) {
        found = quest->questsDefine;
        // The walk ends at the match, so done quests listed after it stay in chapterQuestIds until
        // a later call passes them.
        break;
      }
    } else if (Is(*quest, QuestsState::Finished) || Is(*quest, QuestsState::Delivered) ||
               Is(*quest, QuestsState::Going)) {
      done.push_back(id);
    }
  }
  for (const int32_t id : done) {
    const auto at = std::ranges::find(chapterQuestIds, id);
    if (at != chapterQuestIds.end()) chapterQuestIds.erase(at);
  }
  return found;
}

}  // namespace game
