#pragma once

#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "network/connection/MessageAwaitRequest.h"

namespace proto {
struct QuestsDaily;
struct SC_QuestsOne;
struct SC_QuestsList;
struct SC_QuestsDel;
struct SC_QuestsSuiji;
struct SC_QuestsDaily;
struct SC_QuestMainFinish;
struct SC_QuestMainFinishOne;
struct SC_QuestChapterInfo;
}  // namespace proto

namespace game {

/// A quest's kind: the Type column of its row.
enum class QuestsType : int32_t { None = 0, Main = 1, Daily = 2, Random = 3, GangTeam = 4, GangCity = 5 };

/// One quest as the server last reported it. The record stays the same object while the quest lives.
class QuestsData {
 public:
  explicit QuestsData(const SC_QuestsOne& message);
  void Refresh(const SC_QuestsOne& message);

  Maybe<const QuestsDefine> questsDefine;
  /// Random quests take their text and reward from the row of their level.
  Maybe<const QuestsLvDefine> questsLvDefine;
  int32_t state = 0;
  int32_t level = 0;
  int32_t maxValue = 0;
  int32_t currentValue = 0;
};

/// The player's quests, chapters and daily score, as the server pushes them. It keeps nothing between log-ins.
class QuestsManager : public BaseManager {
 public:
  /// Random quests count on the main panel once this chapter is behind the player.
  static constexpr int32_t kRandomQuestsChapter = 7;

  OrderedMap<int32_t, Ptr<QuestsData>> dics;
  /// By score threshold.
  OrderedMap<int32_t, Ptr<QuestsDaily>> dailys;
  List<int32_t> finishQuests;
  int32_t completeCount = 0;
  int32_t refreshCount = 0;
  int32_t refreshGold = 0;
  int32_t maxDailyValue = 0;
  int64_t dailyRefreshTime = 0;
  /// 0 until the server tells; below 0 once every chapter is done.
  int32_t chapterId = 0;
  /// The current chapter's quests not yet seen done, which chapter guides walk.
  List<int32_t> chapterQuestIds;

  Event<> OnChange;
  Event<> OnDailyValueChange;
  Event<> OnRandomChange;
  Event<> OnChapterChange;

  int32_t currentDailyValue() const { return currentDailyValue_; }
  void SetCurrentDailyValue(int32_t value);
  /// 0 before any score reward is known.
  float progress() const;

  // Claims that tell a refusal from an answer that the lost line took.
  Task<RequestEnd> QuestsClaim(List<int32_t> ids);
  Task<RequestEnd> ChapterClaim(int32_t chapter);

  // Requests: true on the server's success.
  Task<bool> QuestsAward(int32_t id);
  Task<bool> QuestsAward(List<int32_t> ids);
  Task<bool> QuestRandomRefresh();
  Task<bool> QuestDailyAward(int32_t score);
  Task<bool> GangDonateRecource(int32_t questId);
  Task<bool> GangHeroHelp(int32_t questId, int32_t heroId);
  Task<bool> GetChapterReward(int32_t chapter);

  // Queries.
  Maybe<QuestsData> GetQuestsById(int32_t id) const;
  List<Ptr<QuestsData>> GetListsByType(QuestsType type) const;
  /// What the list of a kind shows, claimable first.
  List<Ptr<QuestsData>> AnalysisQuests(QuestsType type) const;
  Maybe<QuestsData> GetFirstMainData() const;
  int NewMainCount() const;
  int NewCount(QuestsType type) const;
  int NewGangCount() const;

  bool IsChapterEnd() const { return chapterId < 0; }
  bool IsChapterComplete(int32_t id) const { return chapterId < 0 || id < chapterId; }
  Maybe<QuestsData> GetCurrentGuideQuest() const;
  /// (done, total) of a chapter's quests.
  IntPair GetCompleteGuideQuest(int32_t chapter) const;
  IntPair GetCurrentCompleteGuideQuest() const { return GetCompleteGuideQuest(chapterId); }
  bool IsChapterQuestsInState(int32_t questId, int32_t state) const;
  bool IsChapterQuestsComplete(int32_t questId) const;
  int32_t GetChapterIdByQuestsId(int32_t id) const;
  /// The current chapter's first unfinished quest that guides at `data` (a building type or a window name) for the
  /// guide kind `type`. Forgets the chapter's done quests that it passes.
  Maybe<const QuestsDefine> GetCurrentChapterByGuideInfo(std::string_view type, std::string_view data);
  static bool IsChapterGuideEnable(const QuestsDefine& define, std::string_view type, std::string_view data);

  void AddToDics(const Ptr<SC_QuestsOne>& message);
  void RemoveFromDics(int32_t id);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnSC_QuestsList(const Ptr<SC_QuestsList>& message);
  void OnSC_QuestsOne(const Ptr<SC_QuestsOne>& message);
  void OnSC_QuestsDel(const Ptr<SC_QuestsDel>& message);
  void OnSC_QuestsSuiji(const Ptr<SC_QuestsSuiji>& message);
  void OnSC_QuestsDaily(const Ptr<SC_QuestsDaily>& message);
  void OnSC_QuestsFinish(const Ptr<SC_QuestMainFinish>& message);
  void OnSC_QuestsFinishOne(const Ptr<SC_QuestMainFinishOne>& message);
  void OnChapterId(const Ptr<SC_QuestChapterInfo>& message);
  void SetChapterQuestIds();
  void AddFinished(int32_t id);
  int ClaimableGears() const;
  int CountFinished(auto&& kindCounts) const;

  int32_t currentDailyValue_ = 0;
};

/// The quest ids of a chapter row, in order; empty for a blank list.
List<int32_t> ChapterQuestIds(const QuestsChapterDefine& chapter);

}  // namespace game
