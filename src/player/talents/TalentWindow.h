#pragma once

#include <map>

#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceBlockManager.h"
#include "common/Prelude.h"
#include "player/talents/TalantManager.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class TalentWindow;
class UIToggleGroup;

/// One talent of a page at its cell of the tree.
class TalentBlockData : public BlockDataBase {
 public:
  Ptr<TalentData> TalentData;
  int32_t GroupId = 0;
  Ptr<TalentStaticData> StaticData;
};

/// A talent's node: open, learned as far as it goes now, or grey; its level in green, red or, at the top, orange.
class TalentItem : public BlockItemBase {
  REFLECTED;

 public:
  void SetIsActivity() override;
  void UpdateData() override;
};

/// A connector of the tree, lit while one of its end nodes is open.
class TalentLine : public BlockLineBase {
  REFLECTED;

 public:
  bool IsGray() const override;
};

/// One talent page's button: chosen, locked or in use.
class TalentTopButton : public Component {
  REFLECTED;

 public:
  Ref<engine::Button> Button;
  Ref<Node> HighLightImg, LockImg, InUseImage;
  Ref<Text> Name;
};

/// One condition of a talent's next level: the player's level or another talent's.
class TalentShowCondition : public Component {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<Text> Name;
  Ref<Node> OkTag, NotOkTag;
  Ref<engine::Button> NotOkButton;
};

/// The tapped talent: its level now and next, what the next level needs, and the learn button.
class TalentShow : public Component, public ITalentDataListener {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<Text> Name, Level, Line1Name, Line1Num1, Line1Num2, Line2Name, Line2Num1, Line2Num2;
  Ref<Node> Line1Arrow, MaxLevelObj, NotMaxLevelObj;
  Ref<engine::Button> LearnButton;
  Ref<game::TalentShowCondition> TalentShowConditionMod;
  Ref<TalentWindow> win;

  void Show(int groupId, int talentId);
  void OnLearnThis();
  void Onclose();
  void Refresh();
  void LearnTalent();

  void OnAllDataGet() override { Refresh(); }
  void OnOneDataGet(const Ptr<SC_TalentData>&) override { Refresh(); }
  void OnOnGroupDataGet(int) override { Refresh(); }

  bool AllConditionOk() const { return _allConditionOk; }
  int Conditions() const { return _conditions.Count(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<game::TalentShowCondition> AddCondition(std::string_view icon, std::string_view text, bool met);

  List<Ref<game::TalentShowCondition>> _conditions;
  int _inShowGroupId = 0;
  int _inShowTalent = 0;
  bool _allConditionOk = false;
};

/// The lord's talents: a button per page, tabs per category, the tree of the chosen page and category, and the detail
/// of the tapped talent. Learning is local until saved in one batch; unsaved learns go when the window closes.
class TalentWindow : public WindowBase, public ITalentDataListener {
  REFLECTED;

 public:
  Ref<UIToggleGroup> LeftToggleGroup;
  Ref<ScienceBlockManager> BlockManager;
  Ref<game::TalentShow> TalentShow;
  Ref<Text> PointsText;
  Ref<Node> ToggleButton;
  Ref<TalentTopButton> TopButtonMod;

  int SelectedGroup = 1;
  /// Talents learned here and not yet saved, in order; a talent raised twice stands twice.
  List<int32_t> editList;
  std::map<int, Ref<TalentTopButton>> TopToggleItems;
  Color _topButtonTexNormal = Color::FromBytes(115, 144, 181), _topButtonTexSelect = Color::FromBytes(234, 240, 242);

  static void TalentCheck();
  TalantManager& Manager() const;
  TalentType SelectType() const { return _selectType; }
  void SetSelectType(TalentType type);
  void Refresh();
  void SelectAGroup(int groupId);
  void OnTanlentClictd(int id);
  void OpenTalentPointShow(int groupId, int talentId);
  Task<> OnSaveBtnClick();
  Task<bool> SaveTalent();
  void OnResetClicked();
  Task<> ResetTalent();
  Task<> OnToggleGroup();
  Task<> ToggleGroup();
  Task<> OnClose();
  int GetInUseGroup() const;

  void OnAllDataGet() override { Refresh(); }
  void OnOneDataGet(const Ptr<SC_TalentData>&) override { Refresh(); }
  void OnOnGroupDataGet(int) override { Refresh(); }

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void InitTopToggle();
  Task<> RenderTalent();
  /// A reset or a switch that the server took: the unsent learns go, and the saved copy is what the server said.
  void DropUnsentLearns();

  TalentType _selectType = TalentType::Army;
  List<int> _talentGroups;
};

}  // namespace game
