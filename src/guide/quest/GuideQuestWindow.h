#pragma once

#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class GuideMask;
class GuideOnPointDown;
class QuestsData;
class UIGridCount;
class UISelectGroup;

/// One quest of the chapter: its words, progress and reward, and a go or claim button.
class GuideQuestItem : public Component {
  REFLECTED;

  struct Parts {
    REFLECTED;
    Ref<Node> stateObj;
    Ref<Text> content, num;
    /// Look 1 go, 2 claim, 4 claimed.
    Ref<UISelectGroup> recieveSelect;
    Ref<Node> goBtn, recieveBtn;
    Ref<UIGridCount> gridCount;
    /// Scrolls only when the reward has more items than fit.
    Ref<ScrollRect> scroll;
  };

  Parts data;
  /// None when the client does not know the quest.
  Maybe<QuestsData> questsData;
  Maybe<const QuestsDefine> questsDefine;

  void ShowData(int id);
  /// The claim button of a finished quest, else the go button.
  Ref<Node> GetCurrentBtn() const;
  void GoBtn();
  Task<> RecieveBtn();
  void SetAward();
  void ShowReward();
};

/// A chapter of the story's quests over the city: each quest with its go or claim button, the chapter's own reward and
/// the claim-all button, which claims the chapter and then starts the chapter's guide. When it opens, and after each
/// change, the finger points at the most useful button until the next touch.
class GuideQuestWindow : public WindowBase {
  REFLECTED;

  struct Parts {
    REFLECTED;
    Ref<Text> chapter, chapterName, content, questCount;
    Ref<UIGridCount> questGrid, rewardGrid;
    /// Look 1 all quests complete, 2 not yet.
    Ref<UISelectGroup> rewardBtnSelect;
    Ref<Node> recieveAllBtn;
  };

  /// The quests that a queue attacking a monster makes wait.
  static constexpr int kSpecialQuests[] = {60019, 60034, 60043};

  Ref<GuideMask> mask;
  Ref<GuideOnPointDown> guidePointDown;
  Maybe<const QuestsChapterDefine> chapterDefine;
  int id = 0;
  /// The rows by quest id, in chapter order.
  OrderedMap<int, Ref<GuideQuestItem>> itemList;
  Parts data;

  void ShowData(int chapterId);
  // Opened by its name, it shows the chapter under way, as the city's chapter bar opens it.
  void DynamicCall(const List<std::string>& param) override;
  Ref<GuideQuestItem> GetItemById(int questId) const;
  /// The first finished quest's claim button, else the first unfinished quest's go button, else the claim-all button
  /// when no quest is unfinished; none when only quests that must wait are unfinished.
  Ref<Node> GetCurrentGuideObj() const;
  void DrawMask(int ShapeType, Vec2 origin, int width, int height, int radius, int maskType);
  static Vec2 CaculateOrigin(Ref<Node> obj);
  void RecieveAllReward();
  Task<> ChapterGuide();
  /// Claims the chapter's reward; false when the server refuses, and then the chapter's guide does not run.
  Task<bool> QuestToServerToRecieve();
  List<IntPair> GetAllRewards() const;
  static bool IsComplete(int questId);
  static bool SpecialQuest(int questId);
  void OnChapterChange();
  void OnGuideEnd();
  /// Whether the pointing lately scrolled other rows under the player's finger, who has not had the time to see them:
  /// a tap on a row's button then was aimed at the button that stood there before, and does nothing.
  bool RowsJustMoved() const;

  void DoEnable() override;
  void DoDisable() override;

 private:
  void InitData();
  Task<> WaitForPointDown();
  double rowsMovedAt_ = -1e9;
  /// Counts the pointings, the last of which alone draws and follows the finger.
  int pointings_ = 0;
  List<int> QuestIds() const;
};

}  // namespace game
