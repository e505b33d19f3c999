/*
 * Switches named display commands on and off for a formation. AddDisplayCmd and RemoveDisplayCmd
 * look the name up in a table of overrides; a name found there runs its own functions, and other
 * names become an effect entity created by AddEffect. The effects are listed in the target's
 * displayCmdsOwner component and carry their command name, by which RemoveEffect finds them again.
 * Removal only marks an effect as pending; its destroy callback takes it off the list.
 */
#include "battle/logic/DisplayCmdsProcessor.h"

#include "assets/AC_Battle.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameEntity.h"
#include "battle/view/GameplayController.h"
#include "common/containers/OrderedMap.h"
#include "config/battle/Battle.h"

namespace game::DisplayCmdsProcessor {

namespace {

// A null function means that the command has nothing to do on that side, not that the default
// effect handling applies.
struct OverrideFunctions {
  void (*AddFunc)(GameEntity&, const std::string&, int32_t) = nullptr;
  void (*RemoveFunc)(GameEntity&, const std::string&) = nullptr;
};

// Built on the first call rather than at program start, so the names taken from AC_Battle are not
// read during static initialization.
const OrderedMap<std::string, OverrideFunctions>& OverrideDisplayCmdsDic() {
  static const OrderedMap<std::string, OverrideFunctions> dic = [] {
    OrderedMap<std::string, OverrideFunctions> map;
    map.Add(std::string(PushKeyword), {&AddPushCmd, nullptr});
    map.Add(std::string(ShakeKeyword), {&AddShakeCmd, nullptr});
    map.Add(std::string(SplashKeyword), {&AddSplash, nullptr});
    map.Add(std::string(ChongfengKeyword()), {&AddChongfengCmd, &RemoveChongfengCmd});
    map.Add(std::string(SilentKeyword()), {&AddSilentCmd, &RemoveSilentCmd});
    return map;
  }();
  return dic;
}

// Null while there is no gameplay controller, so callers check it before use.
IGameplayCameraEffect* CameraEffect() {
  const Ref<GameplayController> controller = GameplayController::Instance();
  return controller ? controller->CameraEffects() : nullptr;
}

// Sets the flag on the formation and on its children alike. A formation without children just gets
// its own flag.
void SetRush(GameEntity& target, bool rush) {
  target.isRushFlag(rush);
  if (!target.hasFormationChildren() || !target.formationChildren().Children) return;
  for (const Ref<GameEntity>& child : *target.formationChildren().Children) {
    if (child) child->isRushFlag(rush);
  }
}

}  // namespace

std::string_view ChongfengKeyword() { return AC_Battle::ToStringQuick(AC_Battle::Items::qibing_chongfeng); }
std::string_view SilentKeyword() { return AC_Battle::ToStringQuick(AC_Battle::Items::chengmo); }

List<std::string> AllOverrideCmds() {
  List<std::string> names;
  for (const auto& [name, functions] : OverrideDisplayCmdsDic()) names.push_back(name);
  return names;
}

// An overridden name returns even when it has no add function, so it never falls through to a
// plain effect of the same name.
void AddDisplayCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId) {
  const auto& dic = OverrideDisplayCmdsDic();
  if (dic.contains(cmdName)) {
    if (const auto add = dic.at(cmdName).AddFunc) add(target, cmdName, fromActorId);
    return;
  }
  AddEffect(target, cmdName);
}

// Push, shake and splash have no remove function, so switching them off does nothing.
void RemoveDisplayCmd(GameEntity& target, const std::string& cmdName) {
  const auto& dic = OverrideDisplayCmdsDic();
  if (dic.contains(cmdName)) {
    if (const auto remove = dic.at(cmdName).RemoveFunc) remove(target, cmdName);
    return;
  }
  RemoveEffect(target, cmdName);
}

void RemoveAllDisplayCmds(GameEntity& target) {
  if (!target.hasDisplayCmdsOwner() || !target.displayCmdsOwner().CmdEntities) return;
  // Works on a copy, because an effect's destroy callback removes it from the owner's list, which
  // would upset a loop over the list itself.
  const List<Ref<GameEntity>> entities = *target.displayCmdsOwner().CmdEntities;
  for (const Ref<GameEntity>& e : entities) {
    // Goes through RemoveDisplayCmd rather than RemoveEffect, so the rush and silent flags are
    // cleared too. With two effects of one name, the first pass marks one and the second pass
    // marks the other.
    if (e && e->hasDisplayCmdEntityFlag()) RemoveDisplayCmd(target, e->displayCmdEntityFlag().CmdName);
  }
}

// Doesn't check for an effect of the same name: adding a command twice creates two effects, and
// each needs its own removal.
void AddEffect(GameEntity& target, const std::string& cmdName) {
  if (!target.hasDisplayCmdsOwner()) target.AddDisplayCmdsOwner(New<List<Ref<GameEntity>>>());
  // The callback keeps this Ref instead of the plain reference, since the effect may be destroyed
  // after its owner; it then finds no enabled holder and leaves.
  const Ref<GameEntity> owner = &target;
  GameEntity* effect =
      GameplayFactory::CreateEffect(SceneObjectContainerType::Battle, cmdName, target, [owner](GameEntity& destroyed) {
        GameEntity* holder = owner.Get();
        if (!holder || !holder->isEnabled() || !holder->hasDisplayCmdsOwner()) return;
        const auto& list = holder->displayCmdsOwner().CmdEntities;
        if (list) list->Remove(Ref<GameEntity>(&destroyed));
      });
  if (!effect) return;
  // RemoveEffect and RemoveAllDisplayCmds skip entities without this flag, so it must be set for
  // the effect to be switched off by name.
  effect->AddDisplayCmdEntityFlag(cmdName);
  target.displayCmdsOwner().CmdEntities->push_back(effect);
}

void RemoveEffect(GameEntity& target, const std::string& cmdName) {
  if (!target.hasDisplayCmdsOwner() || !target.displayCmdsOwner().CmdEntities) return;
  for (const Ref<GameEntity>& e : *target.displayCmdsOwner().CmdEntities) {
    // Marked effects can stay listed until they are destroyed. Skipping them makes a second
    // removal in the meantime reach the next effect of that name.
    if (!e || e->isPendingDestroy() || !e->hasDisplayCmdEntityFlag()) continue;
    if (e->displayCmdEntityFlag().CmdName != cmdName) continue;
    e->isPendingDestroy(true);
    return;
  }
}

void AddPushCmd(GameEntity& target, const std::string&, int32_t fromActorId) {
  if (!target.hasPosition()) return;
  // Actor id 0 stands for no actor, and without a pusher the push has no direction.
  if (fromActorId == 0) {
    Log::Warning("AddPushCmd Display cmd push must specify 'fromActorId'");
    return;
  }
  GameEntity* pusher = GameplayContext::GetActorEntityById(fromActorId);
  // A pusher that names no formation pushes nothing.
  if (!pusher || !pusher->hasPosition()) return;
  const Vec3 pos = target.position().Pos;
  const auto rules = GameplayConfig::BattleConfigDefine();
  const float radius = rules ? rules->FormationRadius : 0;
  // The point lies half a formation radius from the target towards the pusher. With the target at
  // x 0, the pusher at x 10 and a radius of 4, it is x 2. If both stand on the same spot,
  // Normalize gives zero and the point is the target's own position.
  const Vec3 collision = pos + BattleMath::Normalize(pusher->position().Pos - pos) * radius * 0.5f;
  GameplayFactory::AddPosPushEffect(target, collision);
  // The children get the same collision point as the formation, not one worked out from their own
  // positions.
  if (target.hasFormationChildren() && target.formationChildren().Children) {
    for (const Ref<GameEntity>& child : *target.formationChildren().Children) {
      if (child) GameplayFactory::AddPosPushEffect(*child, collision);
    }
  }
  if (IGameplayCameraEffect* camera = CameraEffect()) camera->Shake();
}

void AddShakeCmd(GameEntity&, const std::string&, int32_t) {
  if (IGameplayCameraEffect* camera = CameraEffect()) camera->Shake();
}

void AddSplash(GameEntity&, const std::string&, int32_t) {
  if (IGameplayCameraEffect* camera = CameraEffect()) camera->Splash();
}

// Pairs an effect with the rush flag. The flag is set even if no effect could be created.
void AddChongfengCmd(GameEntity& target, const std::string& cmdName, int32_t) {
  AddEffect(target, cmdName);
  SetRush(target, true);
}

// Clears the rush flag at once, although the effect is only marked for destruction, and also when
// no such effect is found.
void RemoveChongfengCmd(GameEntity& target, const std::string& cmdName) {
  RemoveEffect(target, cmdName);
  SetRush(target, false);
}

// Unlike the rush flag, the silent flag is set on the formation alone and not on its children.
void AddSilentCmd(GameEntity& target, const std::string& cmdName, int32_t) {
  AddEffect(target, cmdName);
  target.isSilentFlag(true);
}

void RemoveSilentCmd(GameEntity& target, const std::string& cmdName) {
  RemoveEffect(target, cmdName);
  target.isSilentFlag(false);
}

}  // namespace game::DisplayCmdsProcessor
