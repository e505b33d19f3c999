#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TiggerHeroWindow;
class ToggleListItem;
class UIGridCount;
class UISelectGroup;
template <class T>
class GoPool;

/// The city's button of the hero event: the stage the server announces, its count-down and red point; it opens the
/// stage window.
class TiggerHeroCityBtn : public Component {
  REFLECTED;

  Ref<engine::Text> nameTxt;
  Ref<engine::Text> countDown;
  Ref<Node> btn;
  Ref<Node> redPoint;
  Ptr<SC_TiggerHeroBtn> btnData;
  bool pointEnable = true;

  void ShowData(const Ptr<SC_TiggerHeroBtn>& state);
  void OpenPanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> Open();
};

/// One target of a stage: what it asks, the progress, and its claim or go button.
class TiggerHeroItem : public Component {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<Node> stateObj;
    Ref<engine::Text> content;
    Ref<engine::Text> num;
    Ref<UISelectGroup> recieveSelect;
    Ref<Node> goBtn;
    Ref<Node> recieveBtn;
    Ref<TiggerHeroWindow> window;
  };

  Ptr<TiggerHeroTargetInfo> targetData;
  Maybe<const TiggerHeroTargetDefine> targetDefine;
  TransformData data;

  void ShowData(const Ptr<TiggerHeroTargetInfo>& target);
  void GoBtn();
  void RecieveBtn();
  void ShowReward();
  int Mask() const { return mask_; }

 private:
  Task<> Recieve();
  int mask_ = 0;
};

/// The stages of the hero event: the chain on the left; for the chosen stage its period, targets, final reward, the
/// claim of everything and the way to its ranking.
class TiggerHeroWindow : public WindowBase {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<engine::Text> title, chapterName, content, timeTxt, countDownTime;
    Ref<Node> lockTime, finishTime, inStageTime;
    Ref<engine::Text> questCount;
    Ref<UIGridCount> questGrid, rewardGrid;
    Ref<UISelectGroup> rewardBtnSelect;
    Ref<Node> recieveAllBtn;
    Ref<ToggleListItem> leftToggleItem;
  };

  Maybe<const TiggerHeroDefine> define;
  Ptr<SC_TiggerHeroPanel> selectedPanel;
  Ptr<SC_TiggerHeroPanel> inStageMes;
  bool isInited = false;
  TransformData data;

  TiggerHeroWindow();
  ~TiggerHeroWindow() override;

  void ShowData(const Ptr<SC_TiggerHeroPanel>& panel);
  void RefreshData(const Ptr<SC_TiggerHeroPanel>& panel);
  void OnPanelChange(const Ptr<SC_TiggerHeroPanel>& panel);
  bool IsInThisStage(int id) const;
  static bool IsComplete(const TiggerHeroTargetInfo& target);
  static int GetLevelOfTigerById(int id);
  void RecieveAllReward();
  void OnRankBtnClick();
  List<IntPair> GetAllRewards() const;

  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

  const List<Ref<ToggleListItem>>& Stages() const { return stages_; }

 private:
  void InitData();
  void BuildStages();
  void SetTime();
  Task<> RecieveLast();
  void AskAgain();

  std::unique_ptr<GoPool<ToggleListItem>> _leftItemPool;
  List<Ref<ToggleListItem>> stages_;
};

}  // namespace game
