#pragma once

#include <functional>
#include <memory>
#include <string>

#include "battle/model/Components.h"
#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}
namespace engine::entities {
class Systems;
}

namespace proto {
struct BattleInitData;
struct BattleRecord;
struct FightEnd;
struct ItemSturct;
struct SC_BattleInitData;
struct SC_BattleTick;
struct SC_FightEnd;
struct SC_PlayerFightState;
struct SC_ReadyJoinBattle;
class MessageDispatcher;
}  // namespace proto

namespace game {

class BattleTutorialResource;
class BattleTutorials;
class BattleTutorialsFirst;
class GameEntity;
class TutorialScript;
class MaterialPool;
enum class ServerState;

/// What the result window shows of a battle's result.
struct GameEndData {
  bool IsWinner = false;
  int64_t NowExp = 0;
  int32_t AddExp = 0;
  int32_t NowLevel = 0;
  List<Ptr<proto::ItemSturct>> Items;
  int32_t Star = 0;
};

/// The battle camera rig as the scene controller drives it at the end of a battle.
class IGameplayCameraRig {
 public:
  virtual ~IGameplayCameraRig() = default;
  /// Frames the whole field.
  virtual void SetFullBounds() = 0;
  /// The centre of the current framing.
  virtual Vec3 BoundsCenter() const = 0;
};

/// The battle camera's effects as the scene controller and the display commands use them.
class IGameplayCameraEffect {
 public:
  virtual ~IGameplayCameraEffect() = default;
  virtual void Shake() = 0;
  virtual void Splash() = 0;
  virtual void StartRadialBlur(Vec3 center) = 0;
  virtual void StopRadialBlur() = 0;
};

/// Values of `SC_PlayerFightState.State`.
enum class FightStateRespond { None = 0, End = 1, Fighting = 2, Discard = 3 };

/// Runs a battle scene: sets it up, listens to the battle messages, builds the battle, steps its pipeline once a
/// frame, shows the end and the result window and leaves again. Its static operations are the roads into a battle.
class GameplayController : public Component, public IBattleStageListener {
  REFLECTED;

  // ---- Set in the scene

  Ref<Node> GameSplatController;
  Ref<Node> BattleRegion;
  /// Carries the camera rig (`IGameplayCameraRig`).
  Ref<Node> CameraTrans;
  /// Carries the camera effects (`IGameplayCameraEffect`).
  Ref<Node> CameraEffect;
  List<Ref<Node>> GraphicInits;
  Ref<Node> LeftWithdrawPosParent;
  Ref<Node> RightWithdrawPosParent;
  /// Flipped by the console's screen-copy debug command.
  Ref<Node> ScreenCopyDebug;
  List<Vec3> LeftWithdrawPosList;
  List<Vec3> RightWithdrawPosList;
  /// The shared materials of the baked-animation figures; made at set-up, emptied at each reset.
  std::unique_ptr<MaterialPool> AnimMapMaterialPool;

  // ---- Roads into a battle (any scene)

  /// Named by the controller of the loaded battle scene, between its set-up and its exit.
  static Ref<GameplayController> Instance();
  static void JoinBattle(Ptr<proto::SC_ReadyJoinBattle> data);
  /// Fetches a stored record; tip 10611 when there is none.
  static void PlayRecord(std::string recordName);
  static Task<> PlayRecord(Ptr<proto::BattleRecord> record);
  /// `test` replays even while a battle scene is loaded.
  static Task<> PlayRecord(Ptr<proto::BattleRecord> record, std::string scene, bool test);
  static void PlayTutorial(std::string headImg, std::string playerName, std::function<void()> onBattleBack);
  static void PlayTutorialFirst(std::function<void()> onBattleBack);
  static void PlayTutorialResouce(std::function<void()> onBattleBack);
  static bool IsInBattle();
  static bool IsUpdating();
  static void ResetBattle();

  /// Opens the result window (the stage-challenge one when `challenge`) and completes when the player has dismissed
  /// it. The result windows fill it in; without it the battle leaves with no window.
  static Task<> (*ShowGameEndWindow)(GameEndData data, bool challenge);

  // ---- The battle scene

  Task<> OnEnterScene();
  Task<> OnExitScene();
  /// Leaves the battle scene for the one shown before it.
  void Back();
  /// Gives a live battle up through the server, whose end of it leads out; one that the server no longer fights (it
  /// ended or was called off while the line was down) has no end to send, and is left once the server has answered.
  /// One that has not begun is left at once.
  Task<> LeaveLiveBattle();
  void StartPlayFightingSound();
  void StopPlayFightingSound();
  void OnBattleStage(GameEntity& entity, BattleStage stage) override;
  static Ptr<entities::Systems> CreateViewSystems(BattleMode mode);
  /// Chooses the scene's weather anew.
  void InitGraphics();
  void ResetGameplay();

  /// Builds a live battle from its initial data; `isTest` starts it at once.
  void RunBattleLive(Ptr<proto::BattleInitData> initData, bool isTest, int64_t playerId);
  void RunBattleRecord(Ptr<proto::BattleRecord> record, int64_t playerId);
  void BattleStart();

  IGameplayCameraRig* CameraRig() const;
  IGameplayCameraEffect* CameraEffects() const;
  const Ptr<proto::FightEnd>& GetFightEnd() const { return fightEnd_; }
  int64_t CurrentLiveBattleId() const { return currentLiveBattleId_; }
  /// A live battle is being joined and has not begun: no initial data has come for it yet.
  bool IsJoiningLive() const { return joiningLive_; }
  /// The number of the battle built in this scene, so that a wait of an earlier battle can tell it is stale.
  int BattleSerial() const { return battleSerial_; }

  void ReadyToBattle(Ptr<proto::SC_ReadyJoinBattle> data);
  void OnBattleInitData(const Ptr<proto::SC_BattleInitData>& message);
  void OnBattleTick(const Ptr<proto::SC_BattleTick>& message);
  void OnPlayerFightState(const Ptr<proto::SC_PlayerFightState>& message);
  void OnFightEnd(const Ptr<proto::SC_FightEnd>& message);
  void OnServerStateChanged(ServerState state);
  /// The challenge buffs of a stage challenge, shown once the battle has reached their tick.
  void OnChallengeEvent(const List<int32_t>& buffs);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 public:
  GameplayController();
  ~GameplayController() override;

 private:
  void OnUpdate() override;
  void OnLateUpdate() override;
  void ChallengeEvent(const proto::BattleInitData& initData);
  Task<> WatchBattleEnd(int serial);
  Task<> WaitFightEnd(int serial);
  Task<> WipeoutEffect();
  Task<> ExecuteFightEnd(Ptr<proto::FightEnd> fightEnd, int serial);
  /// A question box waits for the player's answer.
  static bool QuestionOpen();
  Task<> BackFlow();
  void CallBattleBack();
  void SendReadyToJoin() const;
  Task<> KeepJoining(int64_t battleId);
  static Task<> JoinBattleFlow(Ptr<proto::SC_ReadyJoinBattle> data);
  static Task<> PlayRecordByName(std::string recordName);
  static Task<> PlayTutorialFlow(BattleMode mode, std::string headImg, std::string playerName,
                                 std::function<void()> onBattleBack);

  /// The script that stages a tutorial battle of that mode.
  TutorialScript& TutorialOf(BattleMode mode);

  std::unique_ptr<BattleTutorials> battleTutorials_;
  std::unique_ptr<BattleTutorialsFirst> battleTutorialsFirst_;
  std::unique_ptr<BattleTutorialResource> battleTutorialResource_;
  std::function<void()> onBattleBack_;
  Ptr<entities::Systems> rootSystem_;
  bool isUpdating_ = false;
  Ptr<proto::FightEnd> fightEnd_;
  int64_t currentLiveBattleId_ = 0;
  /// A live battle is being joined and its initial data has not come yet.
  bool joiningLive_ = false;
  std::unique_ptr<proto::MessageDispatcher> msgDispatcher_;
  Ref<AudioSource> fightingSound_;
  int battleSerial_ = 0;
  /// The serial of the battle whose result has been taken up, so that the two routes to it run it once.
  int fightEndServedSerial_ = -1;
  /// The battle that the player has left, by its serial: its result, held back behind a question, is not shown.
  int leftSerial_ = -1;
};

}  // namespace game
