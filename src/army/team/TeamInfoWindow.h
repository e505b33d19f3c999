#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class InputField;
class RawImage;
class Text;
}  // namespace engine

namespace tables {
struct MonsterModelDefine;
struct HeroDefine;
struct HeroTeXinDefine;
}  // namespace tables

namespace game {

class RenderTextureTool;
class UIAnimation;
class UISelectGroup;

/// One hero of a member's army, or an empty place.
class TeamInfoGroupHeadItem : public Component {
  REFLECTED;

 public:
  static constexpr int kShown = 1, kEmpty = 2;
  struct TransformData {
    REFLECTED;
    Ref<Image> head, headBg;
    Ref<UISelectGroup> select;
  };
  TransformData data;
  Action OnClick;

  void ShowData(Maybe<const HeroDefine> head, bool empty, Action onClick);
  void SetTeam();
};

/// One of the three places of a team: its member's head, name, power and heroes, whether the member leads or is
/// away, and the captain's button that removes the member.
class TeamInfoGroupItem : public UIGridItemBase {
  REFLECTED;

 public:
  static constexpr int kFilled = 1, kEmptyRow = 2;
  struct TransformData {
    REFLECTED;
    Ref<UISelectGroup> emptySelect;
    Ref<Node> captain, disconnect;
    Ref<Image> headIcon;
    Ref<Text> name, power, stateTxt, powerLimitTxt;
    /// The same limit where the empty look shows it: each look has its own place for it.
    Ref<Text> emptyPowerLimitTxt;
    List<Ref<TeamInfoGroupHeadItem>> heads;
    Ref<Button> kickBtn, detailBtn;
  };
  TransformData data;
  Ptr<TeamListInfo> baseInfo;
  Ptr<TeamUnitInfo> unitInfo;

  bool IsSelf() const;
  bool IsCaptain() const;
  bool HasCaptainPower() const;
  bool IsEmpty() const;
  bool Disconnect() const;
  bool Working() const;

  using UIGridItemBase::ShowData;
  void ShowData(Ptr<TeamListInfo> team, Ptr<TeamUnitInfo> member);
  Task<> Kick();
  void ShowDetail();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// One trait that the team's heroes bring together, with its description on a tap.
class TeamInfoBuffItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<UISelectGroup> select;
  Ref<Text> hint;
  Ref<UIAnimation> animation;
  Maybe<const HeroTeXinDefine> define;

  using UIGridItemBase::ShowData;
  void ShowData(Maybe<const HeroTeXinDefine> trait);
  void ShowHint();
};

/// One team battle against one target and everything done with it: creating, joining, choosing the army that takes
/// part, leaving, removing members, the power limit, invitations, disbanding and starting. Every change comes from
/// the server as a new team record, which redraws the whole window.
class TeamInfoWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int count = 3;
  static constexpr float MIN_WIDTH = 589, MAX_WIDTH = 708;

  struct TransformData {
    REFLECTED;
    Ref<Text> bossName, bossLv, bossCord, power, countDown;
    Ref<UIGridCount> grid, buffGrid;
    Ref<Button> powerBtn, worldBtn, gangBtn, startBtn, cancelBtn, armyBtn, joinBtn, createBtn, quitBtn, effectDetailBtn;
    Ref<RenderTextureTool> rendererTool;
    Ref<RawImage> rawImage;
    Ref<Node> buffRect, killedObj, countDownObj;
  };
  TransformData data;
  Ptr<TeamInfoMsg> teamData;
  int sceneType = 0, sceneTypeSub = 0;
  int x = 0, y = 0;
  int modelId = 0;
  Maybe<const MonsterModelDefine> define;
  int64_t power = 0;
  int64_t targetId = 0;
  List<Maybe<const HeroTeXinDefine>> texin;
  List<int> armys;

  bool IsFirstCreate() const;
  bool IsCaptain() const;
  bool HasTeam() const;
  bool IsArmyWorking() const;
  bool IsEnd() const;
  bool IsChatBtnCD() const;

  void ShowCreateData(int type, int typeSub, const SC_BossInfo& boss);
  void ShowData(Ptr<TeamInfoMsg> team);
  void UpdateData(Ptr<TeamInfoMsg> team);
  using WindowBase::OnQuit;
  void OnQuit(int i);
  void InitData(int type, int typeSub, int posX, int posY, int model, int64_t targetPower, int64_t target);

  Task<> SendToWorld();
  Task<> SendToGang();
  void SetTeamPowerLimit();
  Task<> CancelTeam();
  Task<> StartFight();
  void SetTeam();
  void JoinTeam();
  void CreateTeam();
  Task<> QuitTeam();
  void ShowEffectWindow();
  Task<> SetPowerToServer(int64_t limit);

  void DoEnable() override;
  void DoDisable() override;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  Ref<Node> stage_;
  void AnalysisArmys();
  void AnalysisTexin();
  Task<> SetModel();
  void SetName();
  void SetLv();
  void SetPower();
  void SetCord();
  void SetTeamCount();
  void SetBuffCount();
  void BtnsState();
  void SetBossKill();
  void SetCountDown();
  Task<> SendToChat(int channel);
  Task<> JoinWith(int armyId, Ptr<TeamListInfo> base);
  Ptr<TeamUnitInfo> OwnEntry() const;
  /// Tip 8362 and true while the team marches.
  bool StopWhileMarching() const;
};

}  // namespace game
