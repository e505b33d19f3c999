/*
 * Turns the server's battle data into the state, systems and entities of one battle.
 * `CreateContext` fills the battle-wide components and fixes the order of the systems; the other
 * methods then add entities to the same shared game context, so it has to run before them. A
 * formation is assembled from the bottom up: hero and soldiers are created first and handed to it
 * as references. Effects and bullets are created from a name during play, and the settings found
 * under that name decide how they move and when they go.
 */
#include "battle/logic/GameplayFactory.h"

#include <cmath>

#include "assets/AC_Battle.h"
#include "battle/logic/ActionSystems.h"
#include "battle/logic/BattleSystems.h"
#include "battle/logic/CacheTickProcessor.h"
#include "battle/logic/DisplayCmdsProcessor.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/Contexts.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEventSystems.h"
#include "battle/motion/LerpPosProcessors.h"
#include "battle/motion/MotionSystems.h"
#include "common/scene/TransfUtils.h"
#include "common/value/RandomUtils.h"
#include "config/army/Armies.h"
#include "config/battle/Battle.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Time.h"
#include "protocol/battle/LiveBattle.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

// The server's field is flat: its Y becomes the scene's Z, and the height is 0. A server position
// of (3, 5) becomes (3, 0, 5).
Vec3 ServerPosition(const proto::ActorData& actor) { return {actor.PosX, 0, actor.PosY}; }

// Text id 0 stands for no text and gives an empty string without a look-up.
std::string TextOf(int id) { return id != 0 ? ToLanguage(id) : std::string(); }

// A random offset to either side of zero: a range of 0.5 gives a value between -0.5 and 0.5.
float Spread(float range) { return RandomUtils::Range(-range, range); }

}  // namespace

// The creation methods below fetch their processors through this pointer, so replacing it changes
// the timed moves created afterwards, not those already under way.
Ptr<ILerpPosProcessor> (*GameplayFactory::LerpProcessor)(LerpKind kind) = &LerpExtension::MakeProcessor;

std::string GameplayFactory::GetLowModelName(std::string_view modelName) { return std::string(modelName) + "_low"; }

// ---- The battle and its pipeline

Ptr<entities::Systems> GameplayFactory::CreateContext(int64_t myPlayerId, Ptr<proto::BattleInitData> battleInitData,
                                                      BattleMode mode, Ptr<entities::Systems> viewSystems,
                                                      IBattleStageListener* battleStageListener) {
  GameContext& game = GameplayContext::Game();
  game.SetMyPlayerId(myPlayerId);
  game.SetBattleMode(mode);
  game.SetBattleInitData(battleInitData);
  game.SetBattleTotalTime(static_cast<float>(battleInitData->TotalTime));
  // The battle begins in `Ready` with its clock paused and its times at 0. The listener is
  // attached to the entity that holds the stage, after this first value is set.
  GameEntity& stage = game.SetBattleStage(BattleStage::Ready);
  game.SetGameTimePaused(true);
  if (battleStageListener) stage.AddBattleStageListener(battleStageListener);
  game.SetNetTimeScale(0, 1);
  game.SetGamePlayStartTimeStamp(0);
  game.SetGameTime(0);
  game.SetDeltaGameTime(0);
  game.SetCurMaxGameTime(0);
  game.SetTick(0);
  // The limit follows the battle's length, so keep this below the lines that set the init data and
  // the total time.
  game.SetCachedTicks(New<CacheTickProcessor>(GameplayContext::MaxTickOrder()));
  game.SetTickDeltaTime(0, static_cast<float>(Time::Now()));
  game.SetGameBlockingTime(0);
  // `BattleType` must already name the scene row here. Without a row the map size is 0 by 0, and
  // the battle is still built.
  const auto scene = ToBattleSceneConfig(GameplayContext::BattleType);
  game.SetPositionReversed(CheckNeedReverse(myPlayerId, *battleInitData), scene ? scene->MapWidth : 0,
                           scene ? scene->MapHeight : 0);

  // The order of these calls is the order of the pipeline. Ticks are taken in before the clock
  // advances, movement and actions work with the new time, and the destroy systems come after
  // both, so that what those two mark can be removed in the same pass.
  auto root = New<entities::Systems>("Gameplay");
  root->Add(New<InitGroupArrSystem>(game));
  root->Add(New<InitActorArrSystem>(game));
  root->Add(New<InitGroupDirSystem>(game));
  root->Add(New<ProcessTicksSystem>(game));
  // A live battle scales its time, other modes pause on a lost connection, and `Test` gets
  // neither.
  if (mode == BattleMode::Live) {
    root->Add(New<NetTimeScaleSystem>(game));
  } else if (mode != BattleMode::Test) {
    root->Add(New<PauseGameWhenDisconnect>());
  }
  root->Add(New<GameTimeSystem>(game));
  root->Add(New<SkillCDSystem>(game));
  root->Add(New<SoldierProxySystem>(game));
  root->Add(CreateMotionSystems(game));
  root->Add(CreateActionSystems(game));
  root->Add(New<DestroyByRealTimeSystem>(game));
  root->Add(New<DestroyByGameTimeSystem>(game));
  root->Add(New<DestroySystem>(game));
  root->Add(New<UpdateCacheProcessorSystem>(game));
  // The views come after the logic and its clean-up, so they read the finished state of the pass.
  // A battle without views passes null and simply has one entry less.
  if (viewSystems) root->Add(viewSystems);
  root->Add(New<GameEventSystems>(Contexts::sharedInstance()));
  return root;
}

// With groups owned by players 7 and 9, viewer 9 gets true and viewer 7 false. Viewer 5, who is in
// neither group, and viewer 0 see the battle unmirrored. A null first group counts as not the
// viewer's, so a viewer found in a later group still gets the mirrored view.
bool GameplayFactory::CheckNeedReverse(int64_t myPlayerId, const proto::BattleInitData& battleInitData) {
  const auto& groups = battleInitData.GroupDatas;
  if (myPlayerId == 0 || groups.empty()) return false;
  const bool inAnyGroup =
      std::ranges::any_of(groups, [myPlayerId](const auto& group) { return group && group->PlayerId == myPlayerId; });
  if (!inAnyGroup) return false;
  return !groups[0] || groups[0]->PlayerId != myPlayerId;
}

// ---- Entities

GameEntity& GameplayFactory::CreateGroup(int32_t groupIndex, Ptr<proto::GroupData> groupData,
                                         const List<Ptr<proto::ActorData>>& actorDatas) {
  GameEntity& group = GameplayContext::Game().CreateEntity();
  auto own = New<List<Ptr<proto::ActorData>>>();
  int32_t hp = 0, maxHp = 0;
  for (const auto& actor : actorDatas) {
    // A formation whose id is dropped never fights, and does not count for its side.
    if (!actor || actor->Group != groupIndex) continue;
    if (actor->FormationActorId <= 0 || actor->FormationActorId > GameplayContext::kMaxActorId) continue;
    own->push_back(actor);
    // The totals are the sums of the kept formations: 300 of 500 and 200 of 400 give the group 500
    // of 900. Later damage and healing shift the current total by the same amount as the
    // formation's own hp, so the two stay in step from this starting point.
    hp += actor->SquareHp;
    maxHp += actor->SquareMaxHp;
  }
  group.AddGroupFlag(groupIndex);
  group.AddGroupData(groupData, own);
  group.AddGroupTotalHp(hp);
  group.AddGroupTotalHpMax(maxHp);
  // `groupData` may be null; the group then has an empty name here.
  group.AddDebugInfo("group " + (groupData ? groupData->Name : std::string()));
  return group;
}

GameEntity& GameplayFactory::CreateFormation(Ptr<proto::ActorData> actorData) {
  const proto::ActorData& actor = *actorData;
  Ref<GameEntity> hero;
  auto children = New<List<Ref<GameEntity>>>();
  std::string heroName, soldierName;
  if (GameplayContext::HasHeroInFormation(actor)) {
    const auto heroDefine = ToHeroDefine(actor.HeroConfigId);
    // Thrown before any entity of this formation exists, so a missing row leaves no half-built
    // formation behind.
    if (!heroDefine) throw KeyError(fmt::format("CreateFormation: no hero row {0}", actor.HeroConfigId));
    heroName = TextOf(heroDefine->NameId);
    hero = &CreateHero(actorData, *heroDefine);
    children->push_back(hero);
  }
  const bool hasSoldiers = GameplayContext::HasSoldierInFormation(actor);
  List<Ref<GameEntity>> soldiers;
  if (hasSoldiers) {
    const auto soldierDefine = ToSoldierDefine(actor.SoldierConfigId);
    soldierName = TextOf(soldierDefine->NameId);
    soldiers = CreateSoldiers(actorData, *soldierDefine);
    // `children` lists the hero first and then the soldiers, while the soldier proxy further down
    // holds the soldiers alone.
    children->Append(soldiers);
  }

  GameEntity& formation = GameplayContext::Game().CreateEntity();
  const Vec3 pos = ServerPosition(actor);
  formation.AddObjTag(ObjTag::Formation);
  formation.AddEnergy(0);
  // Target id 0 means no target.
  formation.AddCurrentTarget(0, Vec3(0));
  formation.AddHp(actor.SquareHp);
  formation.AddMaxHp(actor.SquareMaxHp);
  formation.AddHpDelta(0, 0);
  formation.AddFormationChildren(hero, children);
  if (hasSoldiers) {
    // The count is read before the next line moves the list away; afterwards `soldiers` can no
    // longer be relied on to hold them.
    const int count = soldiers.Count();
    formation.AddSoldierProxy(New<List<Ref<GameEntity>>>(std::move(soldiers)));
    formation.AddDisplaySoldierAliveCount(count);
  }
  formation.AddFormationStatusLayout(0);
  formation.AddFormationStatusLayoutData({});
  formation.AddActor(actor.FormationActorId, actorData);
  LoadFormationLayouts(formation);
  formation.AddPosition(pos);
  formation.AddTickMovingSpeed(Vec3(0));
  // A move from the position to itself, starting and ending at time 0: the component is there from
  // the start, but the formation stands still until a real move replaces it.
  formation.AddLerpPos(pos, 0, pos, 0, LerpProcessor(LerpKind::Linear));
  formation.AddDir(0);
  formation.AddFormationLayoutDir(0);
  formation.AddGroupFlag(actor.Group);
  formation.AddGameObject(std::string(AC_Battle::ToStringQuick(AC_Battle::Items::Formation)),
                          SceneObjectContainerType::Battle, nullptr);
  formation.AddStatus(proto::StatusEnum::SIdle);
  // The ring differs for the enemy and the viewer's own side. The test has only the entity to go
  // by, so the group flag is added before it.
  const AC_Battle::Items ring =
      GameplayContext::IsEnemy(formation) ? AC_Battle::Items::difang_quan_1 : AC_Battle::Items::youfang_quan_1;
  DisplayCmdsProcessor::AddDisplayCmd(formation, std::string(AC_Battle::ToStringQuick(ring)), 0);
  formation.AddDebugInfo(fmt::format("{0} {1} + {2}", actor.FormationActorId, heroName, soldierName));
  // Starts as an empty list because `HandleKillEvent` throws for a formation without this
  // component.
  formation.AddHeroKillCount(New<List<Ptr<proto::KillEvent>>>());
  return formation;
}

GameEntity& GameplayFactory::CreateHero(const Ptr<proto::ActorData>& actorData, const tables::HeroDefine& heroDefine) {
  const proto::ActorData& actor = *actorData;
  const auto& config = *GameplayConfig::Value();
  const auto& heroes = ActionConfigs::HeroActionInfos();
  // A hero whose actions the pack lacks is a content mistake, which is logged; he still leads his formation, standing
  // as he is, so that the battle plays to its result.
  const bool acts = heroes.contains(actor.HeroConfigId);
  if (!acts) Log::Error(TextOf(heroDefine.NameId) + " 动作配置初始化失败，可能是新加的英雄，但是忘了刷新动作配置");
  GameEntity& hero = GameplayContext::Game().CreateEntity();
  const Vec3 pos = ServerPosition(actor);
  hero.AddObjTag(ObjTag::Hero);
  hero.AddCurrentHeroSkill(0, 0);
  hero.AddCurrentHeroSkillTalk(TextOf(heroDefine.HeroSkillTalk));
  hero.AddCurrentTarget(0, Vec3(0));
  // The hero refers to his formation by actor id, as the formation entity is created after him.
  hero.AddFormationReference(actor.FormationActorId);
  hero.AddCharacterModel(heroDefine.Model);
  hero.AddGroupFlag(actor.Group);
  hero.AddPosition(pos);
  // Equal to the position, so the figure has no distance to make up when it appears.
  hero.AddTrackingPos(pos);
  hero.AddScale(Vec3(1) * config.HeroModelScale);
  const auto rules = GameplayConfig::BattleConfigDefine();
  // A grade equal to the threshold counts as top level. Without the rules row no hero does.
  hero.isTopLevelHeroFlag(rules && heroDefine.Grade >= rules->HeroTopGrade);
  hero.AddGameObject(GetLowModelName(heroDefine.Model), SceneObjectContainerType::Character, nullptr);
  hero.AddDir(0);
  hero.AddHeroGrade(heroDefine.Grade);
  hero.AddHeroHead(heroDefine.HeadIcon);
  // With no actions in the pack the hero gets an empty set of slots, so the rest of the code finds
  // the same components on him either way.
  ActionExtension::EnableAction(hero,
                                acts ? New<const ActionSlots>(heroes.at(actor.HeroConfigId)) : New<const ActionSlots>(),
                                0, ActionEnum::Idle);
  // The table gives the cool-down in milliseconds and the component takes seconds: 1500 becomes
  // 1.5. A hero whose skill has no row carries no cool-down component.
  if (const auto skill = ToSkillConfig(heroDefine.Skill)) {
    hero.AddSkillCD(heroDefine.Skill, static_cast<float>(skill->Skillcd) / 1000, 0);
  }
  hero.AddDebugInfo(fmt::format("Hero {0} {1}", actor.FormationActorId, TextOf(heroDefine.NameId)));
  return hero;
}

List<Ref<GameEntity>> GameplayFactory::CreateSoldiers(const Ptr<proto::ActorData>& actorData,
                                                      const tables::SoldierDefine& soldierDefine) {
  List<Ref<GameEntity>> soldiers;
  if (!GameplayContext::HasSoldierInFormation(*actorData)) return soldiers;
  // The number of figures follows the hp left, rounded up: 450 of 1000 hp with 9 units is 4.05,
  // which shows 5 soldiers. A formation that joins with losses thus starts with fewer figures.
  const int count = GameplayContext::CalculateDisplaySoldierCount(actorData->SquareHp, actorData->SquareMaxHp,
                                                                  soldierDefine.FormationUnits);
  const std::string name = TextOf(soldierDefine.NameId);
  // A negative count turned into `size_t` would ask for a huge reserve, so it is raised to 0; the
  // loop below does not run for it either.
  soldiers.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    soldiers.push_back(&CreateSoldier(actorData, soldierDefine, fmt::format("{0} {1}", name, i)));
  }
  return soldiers;
}

GameEntity& GameplayFactory::CreateSoldier(const Ptr<proto::ActorData>& actorData,
                                           const tables::SoldierDefine& soldierDefine, std::string debugInfo) {
  const auto& config = *GameplayConfig::Value();
  GameEntity& soldier = GameplayContext::Game().CreateEntity();
  const Vec3 pos = ServerPosition(*actorData);
  const std::string model = GetLowModelName(soldierDefine.BattleModel);
  soldier.AddCharacterModel(model);
  soldier.AddCurrentTarget(0, Vec3(0));
  soldier.AddPosition(pos);
  soldier.AddTrackingPos(pos);
  soldier.AddGameObject(model, SceneObjectContainerType::Character, nullptr);
  soldier.AddDir(0);
  // Drawn anew for each soldier, so that the figures of one squad turn and move at slightly
  // different speeds instead of in lockstep.
  soldier.AddTrackingAngleSpeedOffset(Spread(config.AngleTrackingSecSpeedOffset));
  soldier.AddTrackingPosSpeedOffset(Spread(config.MoveTrackingSecSpeedOffset));
  soldier.AddScale(Vec3(1) * config.SoldierModelScale);
  soldier.AddObjTag(ObjTag::Soldier);
  soldier.AddGroupFlag(actorData->Group);
  const auto& soldiers = ActionConfigs::SoldierActionInfos();
  // A soldier type without actions gets empty slots, as a hero does, but no error is logged.
  Ptr<const ActionSlots> actions = soldiers.contains(soldierDefine.Id)
                                       ? New<const ActionSlots>(soldiers.at(soldierDefine.Id))
                                       : New<const ActionSlots>();
  // The random offset keeps the squad's idle figures out of step with each other; the hero passes
  // 0 here.
  ActionExtension::EnableAction(soldier, actions, RandomUtils::Range(0.f, config.ActionOffset), ActionEnum::Idle);
  soldier.AddDebugInfo(std::move(debugInfo));
  return soldier;
}

// Callers must allow for a null result. The entity is created after the settings are found, so a
// missing effect leaves nothing behind, and `onDestroy` is then not called.
GameEntity* GameplayFactory::CreateEffect(SceneObjectContainerType containerType, const std::string& effectName,
                                          GameEntity& target, std::function<void(GameEntity&)> onDestroy) {
  const std::string configName = effectName + "_Config";
  const Ref<BattleEffectConfig> effect = GameplayConfig::GetBattleEffectConfig(containerType, configName);
  if (!effect) {
    Log::Warning("CreateEffect " + configName + " not found!");
    return nullptr;
  }
  const auto& config = *GameplayConfig::Value();
  GameEntity& entity = GameplayContext::Game().CreateEntity();
  // A target without a position puts the effect at the origin.
  Vec3 pos = target.hasPosition() ? target.position().Pos : Vec3(0);
  if (effect->HasOffset) {
    // Two named draws keep the order of the random calls fixed: X first, then Z. C++ leaves the
    // order of arguments within one call open.
    const float rx = Spread(config.HitPosOffset);
    const float rz = Spread(config.HitPosOffset);
    pos += Vec3(rx, 0, rz);
  }
  entity.AddObjTag(ObjTag::Effect);
  entity.AddGameObject(effectName, containerType, nullptr);
  entity.AddPosition(pos);
  entity.AddDir(target.hasDir() ? target.dir().Angle : 0);
  if (target.hasScale()) entity.AddScale(target.scale().Scale);
  // Marks effects placed on a formation itself, as opposed to one of its figures.
  if (target.hasObjTag() && target.objTag().Tag == ObjTag::Formation) entity.isEffectInFormation(true);
  // The callback is copied into the handler, so it outlives this call. Whatever it captures must
  // still be valid when the effect is destroyed.
  if (onDestroy) entity.OnDestroy([onDestroy](entities::Entity& e) { onDestroy(static_cast<GameEntity&>(e)); });
  // An attached effect keeps a reference to its target; the others keep just the position taken
  // above.
  if (effect->Motion == BattleEffectConfig::MotionType::Attach) entity.AddAttachTarget(&target);
  // An override time within 0.001 of zero counts as not set, and no timed removal is added here.
  if (std::abs(effect->OverrideTime) >= 0.001f) entity.AddDestroyByRealTime(effect->OverrideTime);
  entity.AddDebugInfo("Effect " + effectName);
  return &entity;
}

GameEntity* GameplayFactory::CreateBulletEffect(const std::string& effectName, Vec3 from, Vec3 to, int32_t index) {
  const std::string configName = effectName + "_Config";
  const Ref<BattleEffectConfig> effect =
      GameplayConfig::GetBattleEffectConfig(SceneObjectContainerType::Character, configName);
  if (!effect) {
    Log::Warning("CreateBulletEffect " + configName + " not found!");
    return nullptr;
  }
  // Index 0 is the first section. An effect limited to it returns null for 1, 2 and so on, without
  // a warning, since this is a normal case.
  if (index != 0 && effect->OnlyFirstSection) return nullptr;
  const auto& config = *GameplayConfig::Value();
  Vec3 landing = to;
  if (effect->HasOffset) {
    const float rx = Spread(config.BulletPosOffset);
    const float rz = Spread(config.BulletPosOffset);
    landing += Vec3(rx, 0, rz);
  }
  GameEntity& entity = GameplayContext::Game().CreateEntity();
  entity.AddObjTag(ObjTag::Effect);
  entity.AddDir(TransfUtils::DirToAngle(to - from));
  entity.AddGameObject(effectName, SceneObjectContainerType::Character, nullptr);
  using Motion = BattleEffectConfig::MotionType;
  if (effect->Motion == Motion::Linear || effect->Motion == Motion::Curve) {
    entity.AddPosition(from);
    // Flight time is distance over speed: 12 units at speed 24 take 0.5 seconds. The distance is
    // measured to the aimed point, so the scatter does not change the time. A speed of 0 gives a
    // flight time of 0, so the move ends at the moment it starts.
    const float flight = BattleMath::SafeDivide(glm::distance(from, to), effect->GetSpeedOrDefault());
    const float now = GameplayContext::GameTime();
    const bool curve = effect->Motion == Motion::Curve;
    entity.AddLerpPos(from, now, landing, now + flight,
                      LerpProcessor(curve ? LerpKind::OneShotCurve : LerpKind::OneShotLinear));
    // The arc runs between the same two points as the timed move, so both must use `landing`; with
    // `to` the curve would end beside the scattered point.
    if (curve) {
      entity.AddCastAngle(0);
      entity.AddCastCurve(New<TransfUtils::QuadraticBezierCurve>(from, landing, effect->GetCurveHeightOrDefault()));
    }
  } else {
    // Other motions do not fly: the effect appears at the landing point and is removed by real
    // time, which is not the game clock that times a flight.
    entity.AddPosition(landing);
    entity.AddDestroyByRealTime(effect->OverrideTime);
  }
  entity.AddDebugInfo("BulletEffect " + effectName);
  return &entity;
}

void GameplayFactory::AddPosPushEffect(GameEntity& target, Vec3 collisionPos) {
  const auto& config = *GameplayConfig::Value();
  const Vec3 from = target.hasPosition() ? target.position().Pos : Vec3(0);
  // The push points from the collision to the target. A target at (4, 0, 0) hit from (1, 0, 0)
  // with a distance of 0.5 is offset by (0.5, 0, 0). When both points coincide the direction stays
  // zero: there is no shift, but the hit action still plays.
  const Vec3 offset = BattleMath::Normalize(from - collisionPos) * config.PushLerpDistance;
  const float now = GameplayContext::GameTime();
  // Replaced, not added: a second push during the first starts over from now instead of stacking.
  target.ReplacePosPushEffect(offset, now, now + config.PushLerpDuration);
  if (target.hasActionHierarchy()) {
    ActionExtension::SetActionInHierarchy(target, ActionEnum::Hit, ActionPlayPriority::Action, true, true);
  }
}

}  // namespace game
