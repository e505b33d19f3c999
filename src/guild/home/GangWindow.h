#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ForceFlag;

/// Base of the guild's windows that close when the player is removed from the guild.
class GangBaseWindow : public WindowBase {
  REFLECTED;

 public:
  virtual void DoOnEnable();
  virtual void DoOnDisable();
  void BeKicked();

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

/// The guild's card, level-up, notice and flag, and the buttons to every other guild screen.
class GangMainView : public Component {
  REFLECTED;

 public:
  Ptr<SC_GangMain> gangData;
  Maybe<const GangLvDefine> gd;
  Ptr<FlagData> flagData;
  Ref<Text> nameTxt, simpleName, levelTxt, expTxt, powerTxt, leaderTxt, memberTxt, cityTxt, contributeTxt, battleTxt,
      contentTxt;
  Ref<Image> expProgress;
  Ref<Button> levelUpBtn, flagEditBtn, contentEditBtn;
  Ref<ButtonEffect> levelUpEffect;
  Ref<ForceFlag> flag;

  void ShowData(Ptr<SC_GangMain> data);
  void InitData();
  /// A player's notice is drawn without markup inside the colour.
  void SetNoticeText(std::string_view text, Color colour);
  void SetBtnState(bool isMax);

  void LevelUpBtn();
  void FlagEditBtn();
  void NoticeEditBtn();
  Task<> ScienceBtn();
  void ShopBtn();
  Task<> TopBtn();
  void MemberBtn();
  Task<> QuestsBtn();
  Task<> GangBoss();
  Task<> TreasureBtn();
  Task<> ActiveBtn();
  Task<> HistoryBtn();
  void HelpBtn();

  Task<> LevelUP();
  Task<> SetFlag(Ptr<FlagData> data);
  Task<> Notice(std::string text);

  /// Towards the next level: the fill of the bar, full at the top level.
  static float ExpFill(int32_t currExp, int32_t need);
};

/// The home of a guild member: the main view, kept current while it is shown.
class GangWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<GangMainView> mainView;

  void ShowMainView(Ptr<SC_GangMain> data);
  void ShowMainView();
  void UpdateMainView();
  void Refresh();
  void CloseWindow();
  void OnBeKicked();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

 private:
  Task<> RequestMain();
};

}  // namespace game
