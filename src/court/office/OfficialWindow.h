#pragma once

#include <map>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class EasyGrid;
class OfficialWinObj;
class Timer;
class UISelectGroup;
class UIToggleGroup;

/// The ladder of official ranks, one rank at a time: its neighbours, bonuses, what promotion out of it takes (or what
/// the dynamic rank above asks, with the time to its next change), its salary, and what the rank unlocks.
class OfficialWindow : public WindowBase {
  REFLECTED;

 public:
  struct Data {
    REFLECTED;
    Ref<Image> iconImage, iconImageLeft, iconImageRight;
    Ref<Text> nameTxt, conName, progress, timeTxt;
    Ref<Button> officialListBtn, leftBtn, rightBtn, salaryBtn, officialBtn, dynamicHelpBtn;
    Ref<EasyGrid> buffGrid, conditionGrid, salaryGrid, newFuncGrid, gotFuncGrid;
    /// States: 1 to collect, 2 collected (the salary button); 1 ready, 2 not ready (promotion); 1 ordinary rank,
    /// 2 the top, 4 a rank without promotion.
    Ref<UISelectGroup> btnSelect, upBtnSelect, topPanelSelect;
    Ref<UIToggleGroup> rightToggle;
    Ref<Node> conditionObj, funcObj, newFuncNoObj, gotFuncNoObj;
  };

  Data data;
  /// The promotion effect; a Korean one takes its place for Korean players when the template has one.
  Ref<OfficialWinObj> officialWinObj, officialWinObjKorean;
  Maybe<const GuanZhiDefine> define, defineLeft, defineRight;
  Ptr<GuanZhiInfo> officialData;
  Ptr<SC_GuanZhiPanel> officialPanel;
  List<IntPair> costList;
  bool canUp = false;
  int isCurrent = 0;
  int32_t minId = 0, maxId = 0;
  List<int32_t> ids;
  bool isNextDynamic = false;
  Ptr<Timer> dynamicTimer;
  /// The main city's buttons that each rank unlocks.
  std::map<int32_t, List<Maybe<const CityBtnUnlockDefine>>> NewFuncDic;

  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
  void DynamicCall(const List<std::string>& param) override;

  /// The player's own rank for -1.
  void Show(Ptr<SC_GuanZhiPanel> panel, int32_t defaultOpenLv);
  void Refresh(Ptr<SC_GuanZhiPanel> panel);
  void ShowOfficial(int32_t official);
  void SetConditionOrUp(List<Ptr<GuanZhiTargetInfo>> targets);
  void LeftClick();
  void RightClick();
  void OnRightMenuSelect(std::string value);
  Task<> GetSalary();
  Task<> GetOfficial();
  Task<> UpOfficial();
  void GetOfficialList();
  void OnDynamicHelpCLicked();
  void Test();
  void OnClose();
  static bool IsDynamyc(int32_t guanzhiId);
  Ref<OfficialWinObj> getOfficialWinObj() const;

 private:
  Task<> RefreshOnPanel();
  Task<> AskAgainAtTheShownRank();
  Task<> GetServerData();
  void ShowBuffs();
  void ShowConditions(const List<Ptr<GuanZhiTargetInfo>>& targets);
  void ShowDynamicConditions();
  void SetTitle(int done, int rows);
  void RefreshCountDown();
  void BuildNewFuncDic();
  Maybe<const GuanZhiDefine> Neighbour(int position) const;
};

}  // namespace game
