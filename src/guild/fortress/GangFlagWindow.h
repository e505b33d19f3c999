#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class UITextSlider;

/// A bar that reads "{0}/{1}"; a maximum of 0 or less draws it empty.
struct FlagBar {
  REFLECTED;
  Ref<Image> fill;
  Ref<Text> text;

  void Set(int64_t value, int64_t max) const;
};

/// One effect of the fortress's level.
class GangFlagBuffItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> label;
};

/// The guild fortress: its levels, experience, shield, wall and buffs, where it stands, and building or moving it.
class GangFlagWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> flagIcon;
  Ref<Text> titleLbl;
  Ref<Node> shieldTimeObj;
  Ref<Text> shieldTitleLbl, shieldTimeLbl;
  Ref<ButtonEffect> shieldBtn;
  Ref<Text> shieldLbl;
  Ref<Text> descLbl;
  Ref<Node> leftArrow, rightArrow;
  Ref<UITextSlider> expBar;
  Ref<Node> addExpBtn;
  Ref<Node> expCdObj;
  Ref<Text> expCdLbl;
  FlagBar defenceBar;
  Ref<Text> recoverLbl, posLbl, areaLbl;
  Ref<Node> goPosBtn, relocateBtn, createBtn;
  Ref<UIGridCount> buffGrid;
  Ref<Node> rightObj, noFlagObj, fundObj;

  Ptr<SC_GangCastlePanel> flagData;
  int32_t currentIndex = 0;
  int32_t maxIndex = 0;
  Maybe<const GangCastleDefine> flagDefine;
  bool current = false;
  bool isSelf = false;

  /// The own guild's panel, then the window over the hidden top one; nothing without an answer.
  static Task<> Open();

  void ShowData(const Ptr<SC_GangCastlePanel>& data);
  void InitData();
  void LeftClick();
  void RightClick();
  void AddExp();
  Task<> AddExpQuest();
  void OpenShield();
  Task<> OpenShieldQuest();
  void ToWorld();
  Task<> CreateCastle();
  Task<> ChangeCastleLoc();
  void OnBeKicked();
  void Close();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void SetFlagCreate(bool create);
  void SelectCurrentLevel(bool create);
  void SetLocalChangeDuty();
  void SetBtn();
  void SetOpenBtnLast();
  void SetOpenBtnCD();
  void SetOpenBtnNormal();
  void SetExp();
  void SetExpTime(int64_t endTime);
  void SetExpState(bool end);
  void SetWallDefence();
  void SetLocation();
  void SetBuffCount(std::string_view buff);
  Task<> ToMigrate(int type);
};

/// One army in the fortress: its owner, its leading hero, its power; the owner may call it back.
class GangFlagTeamItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Image> headImg;
  Ref<Text> nameLbl, armyLbl, powerLbl;
  Ref<Node> recallBtn;

  Ptr<OtherArmyInfo> armyData;

  using UIGridItemBase::ShowData;
  void ShowData(const Ptr<OtherArmyInfo>& army);
  void CallBack();
  void ShowDetail();
};

/// The fortress's garrison: the armies stationed there, and sending one more.
class GangFlagTeamWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> flagIcon;
  Ref<Text> titleLbl;
  FlagBar defenceBar;
  Ref<Text> countLbl, descLbl;
  Ref<UIGridCount> armyGrid;
  Ref<Node> noArmyObj;

  Ptr<SC_GangCastleArmys> flagData;
  Maybe<const GangCastleDefine> flagDefine;
  Callback<void(int)> OnClick;

  void ShowData(const Ptr<SC_GangCastleArmys>& data, Callback<void(int)> onClick);
  void InitData(const Ptr<SC_GangCastleArmys>& data);
  void SetArmys(const SC_GangCastleArmys& data);
  void Join();
  void OnBeKicked();
  void Close();

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
