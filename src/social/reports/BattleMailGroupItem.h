#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIContentHeightFitter;
class UISelectGroup;

/// One hero-led square of an army in a battle report: the hero, what it gained, and its troops' fate.
class BattleMailTeamItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ptr<SquareFightInfo> teamInfo;
  Ref<Image> headIconImg, headBgImg;
  Ref<Text> nameTxt, lvTxt, loyalty, exp, soldierName, soldierCount, hurtSoldier, diedSoldier, lastSoldier;
  Ref<Node> bgObj;

  void ShowData(const std::any& data) override;
  void SetData();
  void SetHeroInfo();
  void SetBgObj(bool active);

  /// "+0" and up in green, below 0 in red, as a change of loyalty reads.
  static std::string LoyaltyText(int addLoyalty);
  /// "+12" for a gain, the number as it is otherwise.
  static std::string ExpText(int addExp);
};

/// One line of the effects in force for a side.
class BattleMailEffectDescItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> desc;
  Ref<UIContentHeightFitter> fitter;

  void ShowData(const std::any& str) override;
};

/// The bonds, traits and formation in force for one side of an engagement; a section without lines is hidden.
class BattleMailEffectItem : public Component {
  REFLECTED;

 public:
  List<int> selfs, enemys, formations;
  Ref<Node> relationTitle, texinTitle, formationTitle;
  Ref<UIGridCount> relationGrid, texinGrid, formationGrid;
  Ref<UIContentHeightFitter> relationFitter, texinFitter, formationFitter, fitter;

  void ShowData(List<int> selfIds, List<int> enemyIds, List<int> formationIds);
  void SetRelation();
  void SetTexin();
  void SetFormation();

 private:
  void FillSection(const List<std::string>& lines, const Ref<Node>& title, const Ref<UIGridCount>& grid,
                   const Ref<UIContentHeightFitter>& sectionFitter);
};

/// One engagement of a battle report: both armies' squares, their effects, a fold button and the replay.
class BattleMailGroupItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ptr<ArmyFightInfo> armyInfo;
  /// True while folded: the troop lists and their headers are hidden.
  bool fold = false;
  Callback<void()> OnHeightChange;
  Ref<Text> titleTxt, selfNameTxt, targetNameTxt;
  Ref<Button> replayBtn, foldBtn;
  Ref<UISelectGroup> foldSelect;
  Ref<Node> titleSelf, titleTarget;
  Ref<UIGridCount> selfTeamGrid, targetTeamGrid;
  Ref<UIContentHeightFitter> selfFitter, targetFitter, fitter;
  Ref<BattleMailEffectItem> selfEffect, enemyEffect;

  void ShowData(const std::any& data) override;
  void Replay();
  void Fold();

  /// The heroes of the squares, each once, in order of first appearance.
  static List<int> HeroIds(const List<Ptr<SquareFightInfo>>& squares);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FillTeam(const Ref<UIGridCount>& grid, const List<Ptr<SquareFightInfo>>& squares);
  void Refit();
};

/// An own number against an enemy one; the smallest integer stands for a number not known.
class BattleMailAnalysisItem : public Component {
  REFLECTED;

 public:
  static constexpr int kMissing = std::numeric_limits<int32_t>::min();
  Ref<Text> SelfLbl, TargetLbl;

  void SetData(int self, int target, bool hide);

 protected:
  void OnCreate() override;
};

/// An attribute with its count and the change, which shows the count with the change's sign.
class BattleMailAtributeItem : public Component {
  REFLECTED;

 public:
  struct Data {
    REFLECTED;
    Ref<Text> nameTxt, countTxt, addTxt;
  };
  Data data;

  void Show(std::string_view name, int count, int add);
  /// Finds the three texts by their names in the row, the row itself first.
  void Property();

 protected:
  void OnCreate() override;
};

/// A line of text in an analysis list.
class MailAnalysisSetItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> content;
  Ref<UIContentHeightFitter> fitter;

  void ShowData(const std::any& data) override;
};

/// A title and its number.
class MailAnalysisTitleNumItem : public Component {
  REFLECTED;

 public:
  Ref<Text> title, num;

  void ShowData(std::string_view titleText, std::string_view number);
};

/// An army's place in an analysis grid.
class MailAnalysisArmyItem : public UIGridItemBase {
  REFLECTED;
};

}  // namespace game
