/*
 * Ties a wait to the activity of a node by giving it an owner object that dies when the node's
 * WaitScope is disabled. WaitOn takes that owner from the scope, or uses none when the runner
 * cannot run.
 */
#include "common/flow/ViewWaits.h"

#include "common/scene/OrloUtils.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

// Owns the waits begun on its node, for one spell of activity: deactivating ends them, even if the node comes back.
class WaitScope : public Component {
  REFLECTED;

  Owner Spell() {
    if (!spell_) spell_ = New<Object>();
    return spell_;
  }

 private:
  void OnDisable() override {
    // The field is emptied first, so a wait begun from now on gets a new owner.
    if (const Ptr<Object> ended = std::exchange(spell_, nullptr)) ended->MarkDestroyed();
  }

  Ptr<Object> spell_;
};

COMPONENT(WaitScope, Component);

bool CanRun(const Component& runner) {
  if (runner.Enabled() && runner.node->ActiveInHierarchy()) return true;
  Log::Warning("{} {} 没有激活，会导致协程启动失败。使用全局runner替换之，请速处理!", runner.node->Name(),
               runner.node->Name());
  return false;
}

template <class StartWait>
Task<> WaitOn(Ref<Component> runner, StartWait startWait) {
  if (OrloUtils::IsDestroyed(runner)) co_await Never();
  if (!CanRun(*runner)) co_return co_await startWait(kNoOwner);
  co_await startWait(runner->node->GetOrAdd<WaitScope>()->Spell());
  // The component alone may have been destroyed while its node, and so the spell, lived on.
  if (!runner) co_await Never();
}

}  // namespace

Task<> AsyncAwaitUtilPatchExtension::WaitForUpdate(Ref<Component> runner) {
  return WaitOn(runner, [](Owner owner) { return NextFrame(owner); });
}

Task<> AsyncAwaitUtilPatchExtension::WaitForSeconds(Ref<Component> runner, float time) {
  return WaitOn(runner, [time](Owner owner) { return WaitSeconds(time, owner); });
}

}  // namespace game
