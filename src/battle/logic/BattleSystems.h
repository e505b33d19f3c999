#pragma once

#include "battle/model/GameEntity.h"
#include "common/Prelude.h"
#include "engine/entities/Systems.h"

namespace game {

class GameContext;
enum class ServerState;

/// Fills the group array, by group index.
class InitGroupArrSystem final : public entities::IInitializeSystem {
 public:
  explicit InitGroupArrSystem(GameContext& context) : context_(context) {}
  void Initialize() override;

 private:
  GameContext& context_;
};

/// Fills the formation array, by actor id. An id that is negative or beyond the cap is logged once and left out.
class InitActorArrSystem final : public entities::IInitializeSystem {
 public:
  explicit InitActorArrSystem(GameContext& context) : context_(context) {}
  void Initialize() override;

 private:
  GameContext& context_;
};

/// Turns the viewer's side to 0 and the enemy to 180, so that they face each other.
class InitGroupDirSystem final : public entities::IInitializeSystem {
 public:
  explicit InitGroupDirSystem(GameContext& context) : context_(context) {}
  void Initialize() override;

 private:
  GameContext& context_;
};

/// Stamps the release time of a hero's skill.
class SkillCDSystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  explicit SkillCDSystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// Lets soldier figures fall or flee as their formation's health drops.
class SoldierProxySystem final : public entities::ReactiveSystem<GameEntity> {
 public:
  explicit SoldierProxySystem(GameContext& context);

 protected:
  bool Filter(GameEntity& e) override;
  void Execute(std::span<GameEntity* const> entities) override;
};

/// An effect that lives as long as its owner plays one action.
class DestroyByActionSystem final : public entities::IExecuteSystem {
 public:
  explicit DestroyByActionSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

class DestroyByRealTimeSystem final : public entities::IExecuteSystem {
 public:
  explicit DestroyByRealTimeSystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
};

class DestroyByGameTimeSystem final : public entities::IExecuteSystem {
 public:
  explicit DestroyByGameTimeSystem(GameContext& context);
  void Execute() override;

 private:
  GameContext& context_;
  entities::Group& group_;
};

/// Carries out the marks: a component removal first, a destruction in the frame after.
class DestroySystem final : public entities::IExecuteSystem {
 public:
  explicit DestroySystem(GameContext& context);
  void Execute() override;

 private:
  entities::Group& group_;
  std::vector<std::pair<Ptr<entities::Entity>, int>> removals_;
  std::vector<Ptr<entities::Entity>> destroys_;
};

/// Hands the game delta time to the views that follow the battle clock.
class DelatGameTimeViewSystem final : public entities::IExecuteSystem {
 public:
  explicit DelatGameTimeViewSystem(GameContext& context);
  void Execute() override;

 private:
  GameContext& context_;
  entities::Group& group_;
};

/// Replays and tutorials: the game clock stands while the game server's connection is not verified.
class PauseGameWhenDisconnect final : public Object,
                                      public entities::IInitializeSystem,
                                      public entities::ITearDownSystem {
 public:
  PauseGameWhenDisconnect() = default;
  ~PauseGameWhenDisconnect() override;
  void Initialize() override;
  void TearDown() override;
  void OnServerStateChanged(ServerState state);

 private:
  bool subscribed_ = false;
};

}  // namespace game
