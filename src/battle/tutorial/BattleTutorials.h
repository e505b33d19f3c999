#pragma once

#include <map>
#include <string>

#include "battle/aim/SkillAiming.h"
#include "battle/model/GameEntity.h"
#include "common/Prelude.h"

namespace engine::entities {
class Systems;
}

namespace proto {
struct ActorData;
}

namespace game {

/// What the scripted battles share: their host, the battle they were started for, their dialogs and entries.
class TutorialScript {
 public:
  explicit TutorialScript(Ref<Component> host) : _host(std::move(host)) {}
  virtual ~TutorialScript() = default;

  /// Stages the battle on its built but paused field; fails when the staging cannot be done.
  virtual Task<> Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) = 0;

  /// Opens a story dialog and completes when it has ended, by the player or after `autoCloseTime` seconds.
  static Task<> (*ShowDialog)(int dialogId, float autoCloseTime);

  /// Takes the first actor of that hero out of the list; throws when there is none.
  static Ptr<proto::ActorData> FindAndRemove(List<Ptr<proto::ActorData>>& actorData, int32_t heroId);
  /// Brings one army onto the field at once, under a column of light.
  static GameEntity& CreateFormationAndUpdate(Ptr<proto::ActorData> actorData, entities::Systems& rootSystems);
  /// "actorId:textId,..." into nicknames by actor id; an item that does not read is logged, and those before it kept.
  static std::map<int32_t, std::string> ParseNicknames(std::string_view text);

 protected:
  /// Engine seconds on the host: the wait ends with the host, and the script with it.
  Task<> WaitOnHost(float seconds);
  /// Engine seconds that outlast a paused battle clock, within the battle.
  Task<> WaitPlain(float seconds);
  /// Whether the battle this script staged still plays; a step or wait of an earlier one stops.
  bool IsCurrent() const;
  /// Every formation of the list, nicknamed where the map says, then one run of the pipeline.
  static void CreateFormations(const List<Ptr<proto::ActorData>>& actors, const std::map<int32_t, std::string>& nicks,
                               entities::Systems& rootSystems);
  /// Runs a step that stops the clock for its dialogs: the clock runs again however the step ends.
  Task<> RunStep(Task<> body);
  /// Marks the battle this script now stages.
  void Begin();

  Ref<Component> _host;
  int _battleSerial = -1;
};

/// The skill tutorial: three heroes enter one after another, and three of their skills are shown on the ground.
class BattleTutorials : public TutorialScript {
 public:
  using TutorialScript::TutorialScript;

  Task<> Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) override;
  void FirstSkill();
  void SecondSkill();
  void ThirdSkill();

  Ref<GameEntity> _firstHeroEntity, _secondHeroEntity, _thirdHeroEntity;

 private:
  Task<> FirstSkillBody();
  Task<> SecondSkillBody();
  Task<> ThirdSkillBody();
  Task<> SkillStep(int dialogId, float closingTime);

  /// The shown marker's aim and handler; they live with the script, as long as the scene's markers.
  TutorialIconOperationProvider _aim{Vec3(0, 0, 1)};
  TutorialSplatHandler _handler;
};

/// The very first battle: all armies at once, preparation dialogs, five dialogs during the fight.
class BattleTutorialsFirst : public TutorialScript {
 public:
  using TutorialScript::TutorialScript;

  Task<> Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) override;
  void FirstDialog();
  void SecondDialog();
  void ThirdDialog();
  void FourthDialog();
  void FifthDialog();

 private:
  Task<> TimedDialogs(std::string list);
  Task<> FirstDialogBody();
  Task<> SecondDialogBody();
  Task<> ThirdDialogBody();
  Task<> FourthDialogBody();
  Task<> FifthDialogBody();
};

/// The resource battle: one hero joins after the others, then the dialogs.
class BattleTutorialResource : public TutorialScript {
 public:
  using TutorialScript::TutorialScript;

  Task<> Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) override;
};

}  // namespace game
