/*
 * Brings live, recorded and tutorial battles onto the screen and takes the player out of them
 * again. Each road sets the battle type, enters the scene through the director, and then hands its
 * data to the controller that the scene has put into the static instance. InitBattle yields the
 * root system, which runs each frame while isUpdating_ is set. battleSerial_ goes up with each
 * battle; the waits around a battle's end keep the number they began with and give up when it has
 * changed. The end result leads through ExecuteFightEnd to the result window and on to Back.
 */
#include "battle/view/GameplayController.h"

#include "assets/AC_Audio.h"
#include "assets/AC_Battle.h"
#include "assets/AC_Scenes.h"
#include "assets/AudioManagerExtension.h"
#include "battle/camera/FormationRectCameraSystem.h"
#include "battle/camera/GameplayCameraTrans.h"
#include "battle/data/GameplayConfig.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/BattleSystems.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/result/GameEndWindow.h"
#include "battle/tutorial/BattleTutorials.h"
#include "battle/view/BattleViews.h"
#include "battle/view/CharacterAnimation.h"
#include "battle/view/GameplaySceneLoadingHandler.h"
#include "common/pool/MaterialPool.h"
#include "common/value/RandomUtils.h"
#include "config/RowAssets.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reset.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "player/PlayerManager.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "protocol/player/Player.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(GameplayController, Component,
          OPTIONAL(GameSplatController, BattleRegion, CameraTrans, CameraEffect, GraphicInits, LeftWithdrawPosParent,
                   RightWithdrawPosParent, ScreenCopyDebug));

namespace {

constexpr TextId kNoSuchRecord{10611};
constexpr TextId kFightEnded{10613};
constexpr TextId kFightDiscarded{10616};
// Longer than a slow server takes to answer, so that a word on its way is seldom sent twice.
constexpr float kJoinAgainSeconds = 15;

// Built on first use, so it does not depend on the order in which statics of different source
// files are initialised.
Ref<GameplayController>& CurrentInstance() {
  static Ref<GameplayController> instance;
  return instance;
}

// Registered once per process, so it stands for every shut-down.
const bool kResetRegistered = [] {
  OnEveryReset([] {
    CurrentInstance() = nullptr;
    // The window hook goes back to its default as well, so a replacement set during one run does
    // not last into the next.
    GameplayController::ShowGameEndWindow = &GameEndWindow::ShowResult;
  });
  return true;
}();

int64_t OwnPlayerId() {
  const auto document = GameDocument::Instance();
  const Ref<PlayerManager> player = document ? document->PlayerManager : Ref<PlayerManager>();
  // 0 stands for no known player, when the document, the player manager or its data is not there
  // yet.
  return player && player->mPlayerData ? player->mPlayerData->Id : 0;
}

bool IsTutorialMode(BattleMode mode) {
  return mode == BattleMode::Tutorial || mode == BattleMode::FirstTutorial || mode == BattleMode::ResourceTutorial;
}

/// The world positions of a marker parent and of every node below it, inactive ones included, in hierarchy order.
void CollectWithdrawPoints(const Ref<Node>& node, List<Vec3>& into) {
  into.push_back(node->Position());
  for (const Ref<Node>& child : node->Children()) CollectWithdrawPoints(child, into);
}

Ptr<BattleRecord> ReadRecord(AC_Battle::Items item) {
  const Ref<TextAsset> asset = AC_Battle::GetAsset<TextAsset>(item);
  if (!asset) return nullptr;
  return BattleRecord::Parser.ParseFrom(AsBytes(asset->bytes));
}

// Empty arguments leave what was recorded: name id 0, an empty name and an empty image change
// nothing. Since 0 is also a player id worth writing, setPlayer says whether the id is replaced. A
// given name is applied after the one from nameId and so wins over it. A record without that side
// is left alone.
void SetSide(BattleRecord& record, int group, int64_t playerId, int nameId, std::string name, std::string headImg,
             bool setPlayer) {
  if (!record.InitData || !record.InitData->GroupDatas.HasIndex(group) || !record.InitData->GroupDatas[group]) return;
  GroupData& side = *record.InitData->GroupDatas[group];
  if (setPlayer) side.PlayerId = playerId;
  if (nameId != 0) {
    side.NameId = nameId;
    side.Name = ToLanguage(nameId);
  }
  if (!name.empty()) side.Name = std::move(name);
  if (!headImg.empty()) side.HeadImg = std::move(headImg);
}

}  // namespace

Task<> (*GameplayController::ShowGameEndWindow)(GameEndData data, bool challenge) = &GameEndWindow::ShowResult;

// ---- Roads into a battle

Ref<GameplayController> GameplayController::Instance() {
  (void)kResetRegistered;
  return CurrentInstance();
}

bool GameplayController::IsInBattle() { return static_cast<bool>(Instance()); }

bool GameplayController::IsUpdating() {
  const Ref<GameplayController> controller = Instance();
  return controller && controller->isUpdating_;
}

void GameplayController::ResetBattle() {
  if (const Ref<GameplayController> controller = Instance()) controller->ResetGameplay();
}

void GameplayController::JoinBattle(Ptr<SC_ReadyJoinBattle> data) { JoinBattleFlow(std::move(data)); }

// A battle that is still updating and has not reached its end time is let run out first, a frame
// at a time, before the scene is changed under it.
Task<> GameplayController::JoinBattleFlow(Ptr<SC_ReadyJoinBattle> data) {
  Log::Info("GameplayController::JoinBattle");
  while (IsUpdating() && GameplayContext::IsRunningTillEndTime()) co_await NextFrame();
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) co_return;
  auto handler = New<GameplaySceneLoadingHandler>(data->Preview);
  // Set before the scene is entered, because InitGraphics reads it while the new controller is
  // being created.
  GameplayContext::BattleType = data->BattleType;
  co_await director->EnterScene(ToBattleSceneItem(data->BattleType), true, handler);
  // Looked up after the wait, since the controller belongs to the scene just entered; without one
  // there is nothing to join.
  if (const Ref<GameplayController> controller = Instance()) controller->ReadyToBattle(data);
}

void GameplayController::ReadyToBattle(Ptr<SC_ReadyJoinBattle> data) {
  currentLiveBattleId_ = data->Id;
  // Clears a battle that still stands. It does not touch joiningLive_, which is raised afterwards
  // and stays up until the initial data comes or the scene is left.
  ResetGameplay();
  joiningLive_ = true;
  // Until it begins the viewer may leave it: a battle that the server no longer has would never begin.
  if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->InitBattleMode(BattleMode::Live);
  SendReadyToJoin();
  KeepJoining(currentLiveBattleId_);
}

// A ready word that the server refused or never took leaves the viewer in an empty battle with no way out: until the
// battle's initial data comes, the word is sent again now and then.
Task<> GameplayController::KeepJoining(int64_t battleId) {
  while (true) {
    co_await WaitRealSeconds(kJoinAgainSeconds, this);
    // Any of three events ends the loop: RunBattleLive or RunBattleRecord took up a battle, the
    // scene was left, or another battle's id took the place of this one.
    if (!joiningLive_ || currentLiveBattleId_ != battleId) co_return;
    Log::Info("GameplayController: battle {} has not begun; asking to join it again", battleId);
    SendReadyToJoin();
  }
}

// Both go in safe mode: on a line that is down they are dropped, and are sent again once it is back.
void GameplayController::SendReadyToJoin() const {
  ServerConnector::SendToGameSvr(CS_ReadyJoinBattle{.Id = currentLiveBattleId_}, true);
  ServerConnector::SendToGameSvr(CS_PlayerFightState{.Id = currentLiveBattleId_}, true);
}

void GameplayController::PlayRecord(std::string recordName) { PlayRecordByName(std::move(recordName)); }

Task<> GameplayController::PlayRecordByName(std::string recordName) {
  Log::Info("GameplayController::PlayRecord");
  ServerConnector::SendToGameSvr(CS_GetBattleRecord{.RecordName = recordName}, true);
  auto reply = co_await WithAwaiter<SC_GetBattleRecord>(ServerConnector::GameSvrMsgSender(), true, kNoOwner);
  if (reply.IsSuccess() && reply.Result && reply.Result->Record) {
    co_await PlayRecord(reply.Result->Record);
  } else {
    UIUtils::SimpleTips(ToLanguage(kNoSuchRecord));
  }
}

Task<> GameplayController::PlayRecord(Ptr<BattleRecord> record) {
  // The scene travels as a name, made here from the record's battle type and turned back into a
  // scene item by the overload below.
  co_await PlayRecord(record, std::string(AC_Scenes::ToStringQuick(ToBattleSceneItem(record->BattleType))), false);
}

Task<> GameplayController::PlayRecord(Ptr<BattleRecord> record, std::string scene, bool test) {
  // A test may replace the battle that is on; an ordinary replay is refused.
  if (IsInBattle() && !test) {
    Log::Error("is in battle, PlayRecord canceled!");
    co_return;
  }
  if (!record || !record->InitData) {
    Log::Error("PlayRecord: the record has no initial data");
    co_return;
  }
  const int64_t playerId = OwnPlayerId();
  GameplayContext::BattleType = record->BattleType;
  auto handler = New<GameplaySceneLoadingHandler>(*record->InitData);
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) co_return;
  co_await director->EnterScene(AC_Scenes::ParseToScenesItemQuick(scene), true, handler);
  if (const Ref<GameplayController> controller = Instance()) controller->RunBattleRecord(record, playerId);
}

void GameplayController::PlayTutorial(std::string headImg, std::string playerName, std::function<void()> onBattleBack) {
  PlayTutorialFlow(BattleMode::Tutorial, std::move(headImg), std::move(playerName), std::move(onBattleBack));
}

void GameplayController::PlayTutorialFirst(std::function<void()> onBattleBack) {
  PlayTutorialFlow(BattleMode::FirstTutorial, {}, {}, std::move(onBattleBack));
}

void GameplayController::PlayTutorialResouce(std::function<void()> onBattleBack) {
  PlayTutorialFlow(BattleMode::ResourceTutorial, {}, {}, std::move(onBattleBack));
}

// The three tutorials differ in their record, the edits to its two sides and their battle type,
// and share the road after the switch. The strings and the callback are taken by value, because
// the coroutine outlives the call and references to the caller's temporaries would dangle.
Task<> GameplayController::PlayTutorialFlow(BattleMode mode, std::string headImg, std::string playerName,
                                            std::function<void()> onBattleBack) {
  const auto& config = *GameplayConfig::Value();
  Ptr<BattleRecord> record;
  int battleType = 0;
  switch (mode) {
    case BattleMode::FirstTutorial:
      Log::Info("GameplayController::PlayTutorialFirst");
      if (IsInBattle()) {
        Log::Info("GameplayController::PlayTutorial already in PlayTutorialFirst, return!");
        co_return;
      }
      record = ReadRecord(AC_Battle::Items::TutorialFirstRecord);
      if (record && record->InitData) {
        // ReadRecord has parsed the record afresh from its asset, so these edits hold for this
        // play alone. Actors with soldier id 507 take the field as 405.
        for (const auto& actor : record->InitData->ActorDatas) {
          if (actor && actor->SoldierConfigId == 507) actor->SoldierConfigId = 405;
        }
        // Side 0 gets player id 0, the same id that InitBattle is given below. Its name becomes
        // the text of id 15799 and its image "Head02"; side 1 keeps its recorded player id.
        SetSide(*record, 0, 0, 15799, {}, "Head02", true);
        SetSide(*record, 1, 0, 734, {}, "Head79", false);
      }
      battleType = config.TutorialFirstBattleType;
      break;
    case BattleMode::ResourceTutorial:
      Log::Info("GameplayController::PlayTutorialResouce");
      if (IsInBattle()) {
        Log::Info("GameplayController::PlayTutorial already in PlayTutorialResouce, return!");
        co_return;
      }
      record = ReadRecord(AC_Battle::Items::ResourceUnlockBattle);
      if (record) {
        SetSide(*record, 0, 0, 735, {}, "Head06", true);
        SetSide(*record, 1, 0, 4880, {}, "Head202", false);
      }
      battleType = config.TutorialResourceBattleType;
      break;
    default:
      Log::Info("GameplayController::PlayTutorial");
      if (IsInBattle()) {
        Log::Info("GameplayController::PlayTutorial already in tutorial, return!");
        co_return;
      }
      record = ReadRecord(AC_Battle::Items::TutorialRecord);
      if (record) {
        // The caller's name and image go to side 0; where either is empty, the recorded one stays.
        SetSide(*record, 0, 0, 0, playerName, headImg, true);
        SetSide(*record, 1, 0, 0, {}, "Head200", false);
      }
      battleType = config.TutorialBattleType;
      break;
  }
  if (!record || !record->InitData) {
    Log::Error("PlayTutorial: the tutorial record cannot be read");
    co_return;
  }
  // The configured type replaces the recorded one, in the record and in the context, before the
  // scene is chosen from it.
  record->BattleType = battleType;
  GameplayContext::BattleType = battleType;
  auto handler = New<GameplaySceneLoadingHandler>(*record->InitData);
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) co_return;
  co_await director->EnterScene(ToBattleSceneItem(battleType), true, handler);
  const Ref<GameplayController> controller = Instance();
  if (!controller) co_return;
  // Without a recorded end a tutorial would wait for ever: an empty one ends it.
  controller->fightEnd_ = record->End ? record->End : New<proto::FightEnd>();
  controller->onBattleBack_ = std::move(onBattleBack);
  controller->battleSerial_++;
  controller->rootSystem_ =
      GameplayContext::InitBattle(0, record->InitData, mode, CreateViewSystems(mode), controller.Get());
  // Kept for the checks after the wait below, during which this battle may be left or replaced by
  // another.
  const int serial = controller->battleSerial_;
  TutorialScript& script = controller->TutorialOf(mode);
  try {
    // RunBattleRecord calls CreateFormation itself; here the script gets the actors and the root
    // system to do the staging, and the battle does not start until it has finished.
    co_await script.Init(record->InitData->ActorDatas, controller->rootSystem_);
  } catch (const std::exception& e) {
    // A battle that cannot be staged would stand in its set-up for ever: leave it.
    Log::Error("PlayTutorial: the tutorial battle cannot be staged: {0}", e.what());
    if (controller && serial == controller->battleSerial_) controller->Back();
    co_return;
  }
  // After the wait, the ticks must not go into a context that was reset or that now belongs to
  // another battle.
  if (!controller || serial != controller->battleSerial_ || !GameplayContext::IsInit) co_return;
  GameplayContext::AddTickCache(record->Ticks, false);
  controller->BattleStart();
}

// ---- The battle scene

GameplayController::GameplayController() = default;
// Defaulted here, where the types behind the unique pointers are complete, as their deletion
// requires.
GameplayController::~GameplayController() = default;

// Modes other than the two named get the ordinary tutorial. The scripts are made in OnCreate, so
// this must not be called before it.
TutorialScript& GameplayController::TutorialOf(BattleMode mode) {
  switch (mode) {
    case BattleMode::FirstTutorial: return *battleTutorialsFirst_;
    case BattleMode::ResourceTutorial: return *battleTutorialResource_;
    default: return *battleTutorials_;
  }
}

void GameplayController::OnCreate() {
  InitGraphics();
  // Checked before handlers are registered, so a scene without its markers fails without leaving
  // handlers behind.
  if (!LeftWithdrawPosParent || !RightWithdrawPosParent) {
    throw StateError("LeftWithdrawPosParent == null || RightWithdrawPosParent == null");
  }
  LeftWithdrawPosList.clear();
  RightWithdrawPosList.clear();
  CollectWithdrawPoints(LeftWithdrawPosParent, LeftWithdrawPosList);
  // The markers serve for their positions alone, so they are hidden once these have been read.
  LeftWithdrawPosParent->SetActive(false);
  CollectWithdrawPoints(RightWithdrawPosParent, RightWithdrawPosList);
  RightWithdrawPosParent->SetActive(false);
  GameplayContext::LeftWithdrawPosList = LeftWithdrawPosList;
  GameplayContext::RightWithdrawPosList = RightWithdrawPosList;
  AnimMapMaterialPool = std::make_unique<MaterialPool>();
  msgDispatcher_ = std::make_unique<MessageDispatcher>();
  // The handlers are gathered in a dispatcher of this component's own, which is then attached to
  // the connector as a whole, so that leaving the scene can detach them in one step.
  msgDispatcher_->On<SC_BattleInitData>(this, &GameplayController::OnBattleInitData);
  msgDispatcher_->On<SC_BattleTick>(this, &GameplayController::OnBattleTick);
  msgDispatcher_->On<SC_PlayerFightState>(this, &GameplayController::OnPlayerFightState);
  msgDispatcher_->On<SC_FightEnd>(this, &GameplayController::OnFightEnd);
  ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &GameplayController::OnServerStateChanged);
  ServerConnector::MsgDispatcher() += *msgDispatcher_;
  // Done before the HUD is opened, or the HUD would be closed along with the windows of the
  // previous scene.
  UIManager::Instance().FinishAllWindow();
  UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{.loadMaskLayer = false, .hideTop = true});
  AudioManagerExtension::PlayBgm(AC_Audio::Items::battle01);
  battleTutorials_ = std::make_unique<BattleTutorials>(this);
  battleTutorialsFirst_ = std::make_unique<BattleTutorialsFirst>(this);
  battleTutorialResource_ = std::make_unique<BattleTutorialResource>(this);
  // Set last: OnEnterScene waits for the instance, so whoever finds it finds the dispatcher, the
  // pools and the tutorial scripts ready.
  CurrentInstance() = this;
}

void GameplayController::OnDestroy() {
  // The battle context is shared by all controllers. When a later scene's controller has already
  // become the instance, the battle in the context is that one's and must not be reset from here.
  if (CurrentInstance().Get() == this) {
    ResetGameplay();
    CurrentInstance() = nullptr;
  }
  // Already null when OnExitScene has run, so the dispatcher is detached once.
  if (msgDispatcher_) {
    ServerConnector::MsgDispatcher() -= *msgDispatcher_;
    msgDispatcher_.reset();
  }
}

void GameplayController::InitGraphics() {
  if (GraphicInits.empty()) return;
  const auto row = ToBattleSceneConfig(GameplayContext::BattleType);
  const int weather = row ? row->WeatherIndex : -1;
  // A row with WeatherIndex 1 turns on entry 1 and turns the others off. A negative index, or a
  // battle type without a row, picks an entry at random.
  const int chosen = weather < 0 ? RandomUtils::RandomInt(0, GraphicInits.Count()) : weather;
  for (int i = 0; i < GraphicInits.Count(); ++i) {
    if (GraphicInits[i]) GraphicInits[i]->SetActive(i == chosen);
  }
}

// Entering is finished when OnCreate has set the instance, so code that goes on from there can
// rely on finding the controller.
Task<> GameplayController::OnEnterScene() {
  while (!IsInBattle()) co_await NextFrame();
}

Task<> GameplayController::OnExitScene() {
  // Lowered first, so that KeepJoining and a returning connection stop asking for a battle the
  // viewer has left.
  joiningLive_ = false;
  ResetGameplay();
  // With the instance cleared here, a later OnDestroy skips its own reset.
  CurrentInstance() = nullptr;
  UIManager::Instance().FinishAllWindow();
  ServerConnector::GameSvrConnector().OnServerStateChanged.Remove(this, &GameplayController::OnServerStateChanged);
  if (msgDispatcher_) {
    ServerConnector::MsgDispatcher() -= *msgDispatcher_;
    msgDispatcher_.reset();
  }
  co_return;
}

void GameplayController::ResetGameplay() {
  Log::Info("ResetGameplay");
  // Without a battle in the context there is nothing to undo, so repeated calls do no harm to a
  // scene that is still being set up.
  if (!GameplayContext::IsInit) return;
  StopPlayFightingSound();
  isUpdating_ = false;
  if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->Reset();
  // The member is emptied before the teardown begins, so OnUpdate and OnLateUpdate no longer reach
  // the systems being taken down.
  const Ptr<entities::Systems> systems = std::exchange(rootSystem_, nullptr);
  // The reactive systems are switched off before the context is cleared, so that the clearing is
  // not gathered as changes for them to handle. TearDown follows once the context is empty.
  if (systems) systems->DeactivateReactiveSystems();
  GameplayContext::ResetContext();
  if (systems) systems->TearDown();
  if (AnimMapMaterialPool) AnimMapMaterialPool->Clear();
  // The slow motion of WipeoutEffect may still be on, and that coroutine does not restore the
  // speed once a new battle has begun.
  Time::SetScale(1);
  Log::Info("ResetGameplay Done");
}

Ptr<entities::Systems> GameplayController::CreateViewSystems(BattleMode) {
  auto views = New<entities::Systems>("GameplayViews");
  // The scene objects and their animation come first, the camera framing and the HUD after the game delta time.
  views->Add(New<SceneObjectSystem>(GameplayContext::Game()));
  views->Add(New<AnimMapPlaySystem>());
  views->Add(New<DelatGameTimeViewSystem>(GameplayContext::Game()));
  const Ref<GameplayController> controller = Instance();
  // The camera node may be unset; the framing system is then given null instead of a camera.
  const Ref<Node> rig = controller ? controller->CameraTrans : Ref<Node>();
  views->Add(New<FormationRectCameraSystem>(GameplayContext::Game(), rig ? rig->Get<GameplayCameraTrans>() : nullptr));
  views->Add(New<UpdateHudSystem>());
  return views;
}

void GameplayController::RunBattleLive(Ptr<BattleInitData> initData, bool isTest, int64_t playerId) {
  joiningLive_ = false;
  // LeaveLiveBattle and WatchBattleEnd take a set fightEnd_ as the end of the current battle, so
  // the previous one must be gone before this battle starts.
  fightEnd_ = nullptr;
  // Raised before the old result window is closed: ExecuteFightEnd, still waiting on that window,
  // then sees another serial and does not call Back on the new battle.
  battleSerial_++;
  GameEndWindow::CloseResults();
  const BattleMode mode = isTest ? BattleMode::Test : BattleMode::Live;
  rootSystem_ = GameplayContext::InitBattle(playerId, initData, mode, CreateViewSystems(mode), this);
  GameplayContext::CreateFormation(*rootSystem_, *initData);
  ChallengeEvent(*initData);
  // A live battle stays in its Ready stage until the first tick message starts it; a test starts
  // at once.
  if (isTest) BattleStart();
}

void GameplayController::RunBattleRecord(Ptr<BattleRecord> record, int64_t playerId) {
  joiningLive_ = false;
  // A replay knows its end from the start; WatchBattleEnd holds it back until the clock has run
  // out.
  fightEnd_ = record->End;
  battleSerial_++;
  GameEndWindow::CloseResults();
  rootSystem_ = GameplayContext::InitBattle(playerId, record->InitData, BattleMode::Record,
                                            CreateViewSystems(BattleMode::Record), this);
  GameplayContext::CreateFormation(*rootSystem_, *record->InitData);
  // The whole battle's ticks are handed over at once, before the clock starts.
  GameplayContext::AddTickCache(record->Ticks, false);
  BattleStart();
}

void GameplayController::BattleStart() {
  // Callers may come here after a reset; then there is no battle to start.
  if (!GameplayContext::IsInit) return;
  GameplayContext::Game().ReplaceBattleStage(BattleStage::Playing);
  GameplayContext::GameRealTime(0);
  GameplayContext::GameTimePaused(false);
  // Raised last, so the first Execute finds the stage set to Playing, the clock at 0 and the pause
  // lifted.
  isUpdating_ = true;
}

void GameplayController::ChallengeEvent(const BattleInitData& initData) {
  if (initData.JinNang.empty()) return;
  // The map is keyed by tick, and its single entry shows the buffs when the battle reaches the
  // configured one.
  auto events = New<OrderedMap<int32_t, std::function<void()>>>();
  // The closure needs a list of its own, since it runs long after this call and initData is a mere
  // reference.
  const List<int32_t> buffs = initData.JinNang;
  const Ref<GameplayController> self = this;
  events->Add(GameplayConfig::Value()->FirstTickToPlayChallengeEvent, [self, buffs] {
    // The controller may have been destroyed by the time the tick comes.
    if (self) self->OnChallengeEvent(buffs);
  });
  GameplayContext::Game().ReplaceTickOrderEvent(events);
}

void GameplayController::OnChallengeEvent(const List<int32_t>& buffs) {
  if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->ShowChallengeBuff(buffs);
}

void GameplayController::OnBattleInitData(const Ptr<SC_BattleInitData>& message) {
  if (!message->InitData) {
    Log::Error("SC_BattleInitData without initial data");
    return;
  }
  // Joining may be asked for more than once, so initial data can come for a battle that already
  // stands; it is then rebuilt from the start.
  if (GameplayContext::IsInit) ResetGameplay();
  RunBattleLive(message->InitData, false, OwnPlayerId());
}

void GameplayController::OnBattleTick(const Ptr<SC_BattleTick>& message) {
  if (!GameplayContext::IsInit) return;
  // The first tick starts the battle. The stage is tested as well because ExecuteFightEnd lowers
  // isUpdating_ while the result is shown, and ticks that still come then must not start the
  // battle again.
  if (!isUpdating_ && GameplayContext::Stage() == BattleStage::Ready) BattleStart();
  GameplayContext::AddTickCache(message->Ticks, message->HasPreTick == 1);
}

void GameplayController::OnPlayerFightState(const Ptr<SC_PlayerFightState>& message) {
  const auto state = static_cast<FightStateRespond>(message->State);
  // Other states mean there is nothing to tell the viewer. On these two, the battle is left when
  // the message box is confirmed.
  if (state != FightStateRespond::End && state != FightStateRespond::Discard) return;
  const TextId text = state == FightStateRespond::End ? kFightEnded : kFightDiscarded;
  UIUtils::MsgWindowConfirm(ToLanguage(text), Action(this, &GameplayController::Back));
}

void GameplayController::OnServerStateChanged(ServerState state) {
  if (state != ServerState::Verified) return;
  // The line went down before the battle's initial data came, perhaps before the word that the viewer is ready left:
  // the battle is joined again, or its state says that it has ended.
  if (joiningLive_) {
    SendReadyToJoin();
    return;
  }
  // Once the line is back, a running live battle asks whether the server still has it. Replays and
  // tutorials carry their ticks with them and need no such question.
  if (!isUpdating_ || !GameplayContext::IsInit) return;
  if (GameplayContext::Mode() != BattleMode::Live) return;
  ServerConnector::SendToGameSvr(CS_PlayerFightState{.Id = currentLiveBattleId_}, true);
}

void GameplayController::OnFightEnd(const Ptr<SC_FightEnd>& message) {
  fightEnd_ = message->End;
  // With no battle on the screen there is nothing to play out and no result to show, so the viewer
  // is taken back at once.
  if (!GameplayContext::IsInit) {
    Back();
    return;
  }
  // This timed wait and the watcher started by OnBattleStage run side by side; whichever gets to
  // ExecuteFightEnd first shows the result.
  if (GameplayContext::Mode() == BattleMode::Live) WaitFightEnd(battleSerial_);
}

Task<> GameplayController::WaitFightEnd(int serial) {
  co_await WaitSeconds(GameplayConfig::Value()->GameEndWindowWaitTime, this);
  // If another battle has begun during the wait, fightEnd_ is no longer this one's, but the old
  // serial makes ExecuteFightEnd drop the call.
  co_await ExecuteFightEnd(fightEnd_, serial);
}

void GameplayController::OnBattleStage(GameEntity&, BattleStage stage) {
  if (stage != BattleStage::End) return;
  const auto& end = GameplayContext::Game().gameEnd().GameEnd;
  // Run 1 is the end by withdrawal, which gets a camera shake, its own HUD and the full bounds.
  // Any other end, or one without data, gets the slow motion.
  if (end && end->Run == 1) {
    if (IGameplayCameraEffect* effect = CameraEffects()) effect->Shake();
    if (const Ref<GameplayHud> hud = GameplayHud::Find()) hud->ShowWithdrawUI();
    if (IGameplayCameraRig* rig = CameraRig()) rig->SetFullBounds();
  } else {
    WipeoutEffect();
  }
  WatchBattleEnd(battleSerial_);
}

// Looks once a frame until the clock has reached the end time and the result is there. In a replay
// the result is there from the start and the clock decides; live, the server's word may be the
// later of the two. The loop also ends when isUpdating_ falls, as it does when the other road has
// brought up the result.
Task<> GameplayController::WatchBattleEnd(int serial) {
  while (isUpdating_ && serial == battleSerial_ && !IsDestroyed()) {
    if (!GameplayContext::IsRunningTillEndTime() && fightEnd_) {
      co_await ExecuteFightEnd(fightEnd_, serial);
      co_return;
    }
    co_await NextFrame(this);
  }
}

Task<> GameplayController::WipeoutEffect() {
  const int serial = battleSerial_;
  Time::SetScale(0.3f);
  IGameplayCameraEffect* effect = CameraEffects();
  IGameplayCameraRig* rig = CameraRig();
  // Without a camera rig the blur is centred on the origin.
  if (effect) effect->StartRadialBlur(rig ? rig->BoundsCenter() : Vec3(0));
  // The wait runs in scaled time, so the factor 0.3 cancels the slowed clock. For a
  // GameEndBulletTime of 2 it waits 0.6 scaled seconds, which at scale 0.3 last 2 real seconds.
  co_await WaitSeconds(GameplayConfig::Value()->GameEndBulletTime * 0.3f, this);
  // A battle begun meanwhile has its own time scale, which an old effect must not change.
  if (serial == battleSerial_) Time::SetScale(1);
}

bool GameplayController::QuestionOpen() {
  // A box that is closing can still be found by the manager, so its status is looked at too.
  const Ref<MsgWindow> box = UIManager::Instance().FindWindow<MsgWindow>();
  return box && box->winStatus != WindowStatus::End && box->winStatus != WindowStatus::Destroyed;
}

Task<> GameplayController::ExecuteFightEnd(Ptr<proto::FightEnd> fightEnd, int serial) {
  // The end wait and the stage watcher both lead here: the result is taken up once, and never for an earlier battle.
  if (serial != battleSerial_ || fightEndServedSerial_ == serial || IsDestroyed()) co_return;
  // Marked before the first wait, so the other road finds this battle already served while this
  // one is suspended.
  fightEndServedSerial_ = serial;
  const BattleMode mode = GameplayContext::IsInit ? GameplayContext::Mode() : BattleMode::Live;
  // These cases have no result window: no end data, an end marked as not to be shown, a tutorial,
  // or no window hook. The player goes straight back if the connection can be verified, and is
  // logged out otherwise.
  if (!fightEnd || fightEnd->NotShow || IsTutorialMode(mode) || !ShowGameEndWindow) {
    const bool verified = co_await ServerConnector::EnsureNetworkState();
    if (verified) {
      Back();
    } else if (const Ref<LoginManager> login = GameDocument::Instance()->LoginManager) {
      co_await login->Logout();
    }
    co_return;
  }
  // A question open over the battle (its exit's, the back key's) is answered before the result comes: a result drawn
  // over it would hide its buttons under the result's mask, so that a tap meant for Cancel took the result away. The
  // fight goes on under the question; the result follows the answer, unless the answer left the battle.
  while (QuestionOpen() && serial == battleSerial_ && !IsDestroyed()) co_await NextFrame(this);
  // Things may have changed while the question was open. If its answer called Back, leftSerial_
  // holds this battle's number, although the scene may still be on its way out.
  if (serial != battleSerial_ || IsDestroyed() || leftSerial_ == serial) co_return;
  GameEndData data;
  // Win holds a group index, not a yes or no: with Win 1, the player of group 1 has won and the
  // player of group 0 has lost.
  data.IsWinner = GameplayContext::IsInit && fightEnd->Win == GameplayContext::MyGroupIndex();
  data.NowExp = fightEnd->NowExp;
  data.AddExp = fightEnd->AddExp;
  data.NowLevel = fightEnd->NowLevel;
  data.Items = fightEnd->Items;
  data.Star = fightEnd->ChallengeStar;
  // Stops the systems, so the battle stands still behind the result, and ends the loop of
  // WatchBattleEnd.
  isUpdating_ = false;
  StopPlayFightingSound();
  co_await ShowGameEndWindow(data, fightEnd->ChallengeStar >= 1);
  // A result closed for a later battle does not take the player out of that one.
  if (!IsDestroyed() && serial == battleSerial_) Back();
}

void GameplayController::Back() {
  // Noted before BackFlow, which can wait for the clouds and the scene change; until those are
  // done the serial alone would not show that this battle has been left.
  leftSerial_ = battleSerial_;
  BackFlow();
}

Task<> GameplayController::LeaveLiveBattle() {
  // A battle that has not begun has nothing to show and no result to wait for: it is left at once. The server is told,
  // but its answer is not awaited; on a line that is down, or from a server that refuses or never answers, that answer
  // would never come and the viewer would stay in an empty battle for good.
  if (joiningLive_) {
    ServerConnector::SendToGameSvr(CS_LeaveFight{}, true);
    Back();
    co_return;
  }
  const int serial = battleSerial_;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_LeaveFight{}, true).WithAwaiter<SC_LeaveFight>(true);
  // The server sends the end of a battle it fights before its answer.
  if (!reply.IsSuccess() || IsDestroyed() || serial != battleSerial_ || fightEnd_) co_return;
  Back();
}

Task<> GameplayController::BackFlow() {
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director || !director->IsInGameplayScene()) {
    // With no battle scene to leave, running the callback is all there is to do.
    CallBattleBack();
    co_return;
  }
  // Read while the battle still stands, since leaving the scene resets the context that holds the
  // mode.
  const BattleMode mode = GameplayContext::IsInit ? GameplayContext::Mode() : BattleMode::Live;
  const bool cloud = mode == BattleMode::FirstTutorial || mode == BattleMode::ResourceTutorial;
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (cloud && canvas) {
    canvas->ShowCloud();
    co_await WaitSeconds(1);
  }
  // Moved into the coroutine's own frame, because the controller may be gone once the scene has
  // changed. The member is emptied, so a second Back does not run the callback again.
  std::function<void()> onBack = std::exchange(onBattleBack_, nullptr);
  // The first battle is where a new lord starts: it goes on to the introduction map, or to the town in a pack that has
  // no such map, and not back to the log-in that came before it.
  if (mode == BattleMode::FirstTutorial) {
    director->SceneBeforeBattle = AC_Scenes::IsIn_AC_Scenes(AC_Scenes::ToStringQuick(AC_Scenes::Items::GuideMap))
                                      ? AC_Scenes::Items::GuideMap
                                      : AC_Scenes::Items::MyCity;
  }
  co_await director->BackSceneBeforeBattleWithWait();
  if (cloud && canvas) co_await canvas->CloseCloud();
  // Runs after the earlier scene is back and the clouds have gone, so the callback can open its
  // windows there.
  if (onBack) onBack();
}

void GameplayController::CallBattleBack() {
  // Emptied before the call, so a callback that leads back here is not run twice.
  if (std::function<void()> onBack = std::exchange(onBattleBack_, nullptr)) onBack();
}

void GameplayController::StartPlayFightingSound() {
  // One fighting sound at a time: calls made while it is held do nothing until
  // StopPlayFightingSound lets go of it.
  if (fightingSound_) return;
  fightingSound_ = AudioManagerExtension::PlaySound(AC_Audio::Items::zhandou_daji, true);
}

void GameplayController::StopPlayFightingSound() {
  if (const Ref<AudioSource> sound = std::exchange(fightingSound_, nullptr)) sound->Stop();
}

IGameplayCameraRig* GameplayController::CameraRig() const {
  // Null when no camera node is set, so callers test the result before use.
  return CameraTrans ? CameraTrans->RawGet<IGameplayCameraRig>() : nullptr;
}

IGameplayCameraEffect* GameplayController::CameraEffects() const {
  return CameraEffect ? CameraEffect->RawGet<IGameplayCameraEffect>() : nullptr;
}

// ---- Per frame

void GameplayController::OnUpdate() {
  if (isUpdating_ && rootSystem_) rootSystem_->Execute();
}

void GameplayController::OnLateUpdate() {
  // Cleanup comes after the frame's Execute. If the battle was reset during that Execute,
  // rootSystem_ is null by now and the step is skipped.
  if (isUpdating_ && rootSystem_) rootSystem_->Cleanup();
}

}  // namespace game
