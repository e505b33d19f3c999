#pragma once

#include "engine/scene/Node.h"

/// The first line of a class or record that templates may fill; `COMPONENT`, `RECORD` or `SETTINGS` from
/// "engine/scene/Reflect.h" goes in its source file. What follows it is public.
#define REFLECTED \
 public:          \
  static const ::engine::TypeInfo& Reflection()

namespace engine {

class TypeInfo;

/// Behaviour attached to a node, which owns it. A failure in any step is logged and the frame goes on.
class Component : public Object {
  REFLECTED;

  /// Set before the creation step; not yet in the constructor.
  Ref<Node> node;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled on an active node: between its enable and disable steps.
  bool IsRunning() const { return running_; }
  /// Shorthand for `node->SetActive`.
  void SetActive(bool active);

  /// Removes this component alone, at the end of the frame or now.
  void Destroy();
  void DestroyNow();

  /// The registered class, or its nearest registered base.
  const TypeInfo& Type() const;

  /// Its fields were written by name after creation, as a clip does.
  virtual void OnFieldsChanged() {}

 protected:
  /// Once, when its node is first active, even if the component is disabled. Template fields are set by then.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before its first update.
  virtual void OnFirstFrame() {}
  virtual void OnDisable() {}
  /// Only if it was created. References to it and to its relatives still hold during this step.
  virtual void OnDestroy() {}

  /// Its own node changed. Told only while running.
  virtual void OnNodeChanged(NodeChange) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

 private:
  friend class SceneGraph;

  // Override these freely. They are private because the versions here take the component off the frame's lists.
  virtual void OnUpdate();
  virtual void OnLateUpdate();

  mutable const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool dying_ = false;
  bool updates_ = true;
  bool lateUpdates_ = true;
  bool listed_ = false;
};

}  // namespace engine
