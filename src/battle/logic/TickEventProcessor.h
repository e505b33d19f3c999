#pragma once

#include <string>

#include "common/Prelude.h"

namespace proto {
struct DisplayCmdEvent;
struct EnergyEvent;
struct FormationTargetEvent;
struct GameEndEvent;
struct HealEvent;
struct KillEvent;
struct MissEvent;
struct MovingSpeedEvent;
struct RaiseDamageEvent;
struct StatusChangeEvent;
struct TickEvent;
}  // namespace proto

namespace game {

class GameEntity;

/// Applies the events of a tick to the battle's entities, one at a time. An event that names no formation is
/// skipped; a formation that lacks what the event needs raises an error, which ends the rest of the tick.
class TickEventProcessor {
 public:
  void Process(const proto::TickEvent& e);

  void HandleRaiseDamageEvent(const proto::RaiseDamageEvent& e);
  void HandleHealEvent(const proto::HealEvent& e);
  void HandleMovingSpeedEvent(const proto::MovingSpeedEvent& e);
  void HandleFormationTargetEvent(const proto::FormationTargetEvent& e);
  void HandleChangeStatusEvent(const proto::StatusChangeEvent& e);
  void HandleEnergyEvent(const proto::EnergyEvent& e);
  void HandleGameEndEvent(Ptr<proto::GameEndEvent> e);
  void HandleMissEvent(const proto::MissEvent& e);
  void HandleBuffEvent() {}
  void HandleDisplayCmd(const proto::DisplayCmdEvent& e);
  void HandleDisplayCmd(int32_t optionCmd, int32_t targetActorId, int32_t fromActorId, const std::string& cmdName);
  void HandleKillEvent(Ptr<proto::KillEvent> e);
  /// The hit effect of a hero skill's damage on `target`.
  void HandleHeroHitEffect(GameEntity& target, int32_t skillId, int32_t fromActorId, int32_t index);
};

/// Turns a formation's status into its own, its hero's action and its soldiers' actions.
namespace ActorStatusProcessor {
void FormationStatusEnterAction(GameEntity& formation, const proto::StatusChangeEvent& e);
void UpdateFormationStatus(GameEntity& formation, const proto::StatusChangeEvent& e);
void UpdateHeroStatus(GameEntity& formation, const proto::StatusChangeEvent& e);
void UpdateSoldiersStatus(GameEntity& formation);
/// Drops the fallen and fled children from the formation's layout.
void CheckClearRemovedChildren(GameEntity& formation);
}  // namespace ActorStatusProcessor

/// The text raised over a hero whose formation was killed; the battle HUD shows it.
using RaiseLoseTextHook = void (*)(GameEntity& hero, const std::string& text);
extern RaiseLoseTextHook RaiseLoseText;

}  // namespace game
