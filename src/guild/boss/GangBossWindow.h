#pragma once

#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "common/time/Timer.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class GangBossPanel;
class GangHistoryListView;
class RenderTextureTool;

/// One of the three places of the model row: its own stage, drawn into the image, and the killed mark.
class GangBossModelItem : public Component {
  REFLECTED;

 public:
  /// Stages stand this far apart, so that no camera sees another slot's boss.
  static constexpr float xDistance = 10000.0f;

  Ref<RenderTextureTool> rendererTool;
  Ref<RawImage> rawImage;
  Ref<Node> killImage;
  Ptr<Timer> timer;

  void Init(Ref<Node> parent, int index);
  /// No boss empties the slot; the current boss attacks once and then stands idle.
  void ShowData(Ptr<GangBossInfoMsg> boss, bool current);

  /// "x,y,z"; fewer than three parts give the origin, an unreadable number 0.
  static Vec3 ModelPosition(std::string_view text);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Task<> LoadModel(Ptr<GangBossInfoMsg> boss, bool current);
  void StopTimer();

  Ref<Node> stage_;
  /// Each load's number; a model that arrives after a newer request is not posed.
  int loads_ = 0;
};

/// The row of bosses: the chosen one in the middle, its neighbours beside it, and the arrows between them.
class GangBossModelView : public Component {
  REFLECTED;

 public:
  static constexpr int ModelCount = 3;

  List<Ref<GangBossModelItem>> modelItems;
  Ref<Node> rendererParent;
  Ref<Button> leftBtn, rightBtn;
  Ref<Image> nameImage;
  Ptr<SC_GangBossInfo> bossAll;
  Ptr<GangBossInfoMsg> bossOne;
  int currentIndex = -1;
  Callback<void(Ptr<GangBossInfoMsg>)> Select;

  /// Opens on the first boss that is out, else on the first.
  void ShowData(Ptr<SC_GangBossInfo> all, Callback<void(Ptr<GangBossInfoMsg>)> select);
  void ShowSelect(int index, bool update);
  void LeftSelect();
  void RightSelect();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// A boss that can be called: what it is, what it asks of the guild, the call and the call records.
class GangBossSelectPanel : public Component {
  REFLECTED;

 public:
  static constexpr TextId kNeedFortress{5493}, kNeedLevel{5492};
  /// How long a call's cover waits at most for the list that the server pushes after it.
  static constexpr float kListWaitSeconds = 10;

  Ref<Node> noBossObj, btnCostObj, BtnObj;
  Ref<Image> btnIcon;
  Ref<Text> btnNum, lvText, bossName, bossDesc, condition;
  Ref<ButtonEffect> callBtn;
  Ref<GangHistoryListView> recordList;
  Ref<Node> recordPanel, maskObj;

  Ptr<GangBossInfoMsg> bossOneData;
  Maybe<const GangBossDefine> bossDefine;
  int32_t GangLv = 0;
  int32_t GangCastle = 0;
  std::string conditionStr;
  /// Boss lists that the window has shown, which a call's cover waits for.
  int listsShown = 0;

  void ShowData(Ptr<GangBossInfoMsg> boss);
  /// A pushed list without bosses leaves nothing to call.
  void ShowNoBoss();
  void SetCost(int64_t fund);
  Task<> Submit();
  Task<> ShowRecordWindow();
  void HideRecordPanel();

  /// The unmet conditions: the level text, ";" and what came before it, so both read "level;fortress".
  static std::string Conditions(int32_t guildLevel, int32_t needLevel, int32_t fortressLevel);
  /// The guild's stock of its fund in the treasury; 0 when the treasury, its list or the entry is missing.
  static int64_t GuildFund();

 private:
  Task<> CallBoss(int32_t modelId);
};

/// The guild's bosses: the model row, and for the chosen boss either the call or, once it is out, its fight.
class GangBossWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr TextId kNoGuild{11395}, kNoReply{11398}, kNoBosses{11401};

  Ref<GangBossModelView> bossView;
  Ref<GangBossPanel> bossPanel;
  Ref<GangBossSelectPanel> selectPanel;
  Ptr<SC_GangBossInfo> bossData;
  Ptr<GangBossInfoMsg> bossOneData;
  bool isBossSelect = false;
  /// Over the window while the boss list loads (`CoverWhile`).
  Ref<Node> mask;

  void DynamicCall(const List<std::string>& param) override;
  Task<> ShowData(Ptr<SC_GangBossInfo> data);
  void InitData();
  void OnSelectBoss(Ptr<GangBossInfoMsg> boss);
  void OnBossCalled(const Ptr<SC_GangBossInfo>& data);
  void OnBeKicked();
  void OnGetConsumClicked();
  void Close();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> Load();
};

}  // namespace game
