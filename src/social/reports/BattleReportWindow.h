#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "protocol/Fwd.h"
#include "social/mail/MailBaseWindow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIContentHeightFitter;
class UIGridCount;
class UIHeadItem;
class UIKeyValueItem;
class UISelectGroup;

/// A battle's report: where and when, both sides with their power and marks, the troop figures, captures, the wall,
/// what was plundered or lost, and one foldable row per engagement with its replay.
class BattleReportWindow : public MailBaseWindow {
  REFLECTED;

 public:
  /// Titles of the figure rows, read in the current language whenever a report view is made.
  static inline std::string FightSoldName, FightSoldLastName, WallName, WallLastName, EnemyAllName, EnemyLostName;
  static constexpr float TopHeight = 163.54f;
  static constexpr float BottomHeight = 83.44f;
  static constexpr float NoBtnBottomHeight = 13.8f;

  struct Data {
    REFLECTED;
    Ref<Button> fightCordBtn;
    Ref<Text> fightCordLbl, timeLbl;
    Ref<UIHeadItem> selfHeadItem, targetHeadItem;
    Ref<Node> arrowTrans;
    Ref<UIKeyValueItem> soldierNum, soldierLast, soldierHurtChange, soldierHurt, soldierDied, targetCountTxt,
        targetDiedCountTxt;
    Ref<Text> catchTxt, becatchTxt, wallDefenceTxt, contentTxt, fightPosName, itemTitle;
    Ref<UIGridCount> gridCount, groupGrid;
    Ref<UIContentHeightFitter> teamHeightFitter, infoHeightFitter, itemGridHeightFitter, itemHeightFitter;
    Ref<Node> scrollRect, bottomBtnsObjs;
    Ref<Image> massIcon;
    Ref<Text> massName, selfTeamCount, tarTeamCount;
  };
  Data data;
  Ptr<FightMailInfo> specialMailData;
  Ptr<FightObjectInfo> self, target;
  Ptr<List<IntPair>> itemDatas;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  virtual void FightCordBtn();
  void SetGroupHeight();

  /// The battle record of a report by its kind; a kind without its own falls back to the plain one.
  static Ptr<FightMailInfo> BattleOf(const SpecialMail& special);
  /// "(x,y)", or "(???,???)" when either is negative.
  static std::string CordText(int x, int y);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  /// The scroll area follows the view's height once laid out.
  void OnUpdate() override;

  void InitHeightAndRecieveBtn();
  void InitTop(int posx, int posy);
  void InitKeyStr();
  void InitInfos(int fulu, int beiFulu, int wallValue);
  void InitItemDatas();
  void InitItems();
  void InitArmyGroup(const List<Ptr<ArmyFightInfo>>& groups);
  void SetScrollHeight();

 private:
  void IdentifySides();
  void InitParticipants();

  bool bottomShown_ = false;
  float viewHeight_ = -1;
  /// What the wall line says in the template, for reports of battles outside a wall.
  std::string wallText_;
};

/// A rally's report: the rally leader's banner, the two sides' army counts and win marks instead of two heads.
class MassReportWindow : public BattleReportWindow {
  REFLECTED;

 public:
  Ptr<MassFightMailInfo> massInfo;
  /// The two sides' win marks, in place of the heads.
  Ref<UISelectGroup> self, tar;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void FightCordBtn() override;
};

/// A report view that shows nothing of its own.
class BattleReportOtherWindow : public MailBaseWindow {
  REFLECTED;

 public:
  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
};

}  // namespace game
