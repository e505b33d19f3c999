#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ForeignHeroPanel;
class ForeignItemPanel;
class ForeignLeftPanel;
class ForeignResPanel;
class ForeignSoldierPanel;
class ForeignWallSlider;
class ItemShowView;
class UISelectGroup;
class UIToggleGroup;

/// A stage's page. While it is shown, every panel that arrives refills it, whatever stage the panel is of.
class ForeignBaseStage : public Component {
  REFLECTED;

 public:
  Ref<ForeignLeftPanel> leftPanel;
  Ref<UIGridCount> rewardGrid;
  Ptr<SC_WKMainPanel> foreignData;

  virtual void Show(Ptr<SC_WKMainPanel> data);
  virtual void AddListener();
  virtual void RemoveListener();
  /// Enters the world map at the event's wall.
  void GoWorld();
  void SetReward();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPanel(const Ptr<SC_WKMainPanel>& data);
  /// Fills a record grid with the papers, a running index over the rows shown.
  static void ShowPapers(UIGridCount& grid, const List<Ptr<WokouPaper>>& papers);
};

/// Stage 1: resources, soldiers or heroes for honour and the wall's defence.
class ForeignFirstStage : public ForeignBaseStage {
  REFLECTED;

 public:
  Ref<ForeignWallSlider> wallSlider;
  Ref<ForeignHeroPanel> heroPanel;
  Ref<ForeignSoldierPanel> soldierPanel;
  Ref<ForeignResPanel> resPanel;
  Ref<Text> HonorTxt, honorAddTxt;
  Ref<UIToggleGroup> donateSelect;
  Ref<UISelectGroup> donateStage;
  int32_t currentType = 0;

  void Show(Ptr<SC_WKMainPanel> data) override;
  void AddListener() override;
  void RemoveListener() override;
  void SetDonate(std::string type);
  void SetCurrentDonateType(int32_t type);
  void OnChange(int32_t honour, int32_t defence);
  void SetHonor(int32_t honour, int32_t add);
  static int32_t CurrentHonour(const SC_WKMainPanel& data);
};

/// Stage 2: the defence, its count-down and news, and the score.
class ForeignSecondStage : public ForeignBaseStage {
  REFLECTED;

 public:
  Ref<ForeignWallSlider> wallSlider;
  Ref<UIGridCount> recordGrid;
  Ref<Text> timeTxt, scoreTxt;

  void Show(Ptr<SC_WKMainPanel> data) override;
  void ShowScore();
};

/// Stage 3: the loops of attackers and their news.
class ForeignThirdStage : public ForeignBaseStage {
  REFLECTED;

 public:
  Ref<Text> contentTxt;
  Ref<ForeignWallSlider> wallSlider;
  Ref<UIGridCount> recordGrid;

  void Show(Ptr<SC_WKMainPanel> data) override;
};

/// Stage 4: items for action points, and the counter-attack.
class ForeignFourthStage : public ForeignBaseStage {
  REFLECTED;

 public:
  Ref<ForeignItemPanel> itemPanel;
  Ref<Image> sliderImg, sliderAddImg;
  Ref<Text> actionNum, actionAdd, title;
  Ref<ButtonEffect> reattackBtn;
  int32_t currentAction = 0;
  int32_t maxAction = 0;

  void Show(Ptr<SC_WKMainPanel> data) override;
  void OnChange(int32_t actions, int32_t defence);
  Task<> ReAttack();
  Task<> ArmySubmit(int32_t armyId);

 private:
  void OnArmyChosen(int armyId);
};

/// The foreign invasion: one page per stage of the event.
class ForeignWindow : public WindowBase {
  REFLECTED;

 public:
  /// Position 0 is no stage; stages 1 to 4 follow.
  Ref<UISelectGroup> partSelect;

  void Show(Ptr<SC_WKMainPanel> data);
  void ShowFirstStateWithType(Ptr<SC_WKMainPanel> data, int32_t type);
  Task<> GetServerData();

 protected:
  void DynamicCall(const List<std::string>& param) override;
  void DoReactive() override;
  void DoEnable() override;
  void DoDisable() override;

 private:
  Ref<ForeignBaseStage> ShownStage(int32_t stage) const;
  /// A panel pushed in another stage than the one shown turns to that stage's page.
  void OnPanel(const Ptr<SC_WKMainPanel>& data);
  int32_t shownStage_ = -1;
};

/// The rewards of stage 2's score: each tier's item, the score it takes, its maximum and what was received.
class ForeignScoreRewardItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<ItemShowView> itemShow;
    Ref<Text> score, maxNum, currentNum;
  };
  TransformData data;
  Ptr<SC_WKMainPanel> foreignData;
  List<int32_t> rewards;

  using UIGridItemBase::ShowData;
  void ShowData(Ptr<SC_WKMainPanel> panel, List<int32_t> tier);
  void SetItem();
  void SetScore();
  void SetCurrentNum();
};

class ForeignScoreRewardWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> currentScore, desc;
    Ref<UIGridCount> itemGrid;
    Ref<ScrollRect> scorll;
  };
  TransformData data;
  Ptr<SC_WKMainPanel> foreignData;
  Maybe<const WokouDefine> define;
  List<List<int32_t>> rewards;

  void ShowData(Ptr<SC_WKMainPanel> panel);
  void AnalysisReward();
  void SetCurrentScore();
  void SetDesc();
  void SetReward();
  /// Tiers of "item:amount:maximum:score", comma-separated; empty parts are skipped and a tier of fewer than four
  /// numbers is dropped.
  static List<List<int32_t>> ParseTiers(std::string_view text);
};

/// A notice from the server, shown as it came.
class EnemyConsoleWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> txt;

  void Show(Ptr<SC_GMmsg> message);
};

}  // namespace game
