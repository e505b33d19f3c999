#pragma once

// Internal to the scene layer: the order of the life-cycle steps, and who owns what.

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneGraph {
 public:
  /// A node in no scene. It runs no steps until it is adopted.
  static std::shared_ptr<Node> NewNode(std::string_view name);
  /// Puts a node under a parent, or at the root of a scene, and runs the steps that follow from that.
  static void Adopt(std::shared_ptr<Node> node, Node* parent, Scene* scene = nullptr);
  static void AdoptChildren(Node& holder, Scene& scene);
  static std::shared_ptr<Node> Copy(const Node& original);

  static void AddComponent(Node& node, Component* component);
  static void RefreshActive(Node& node);
  static void RefreshRunning(Component& component);
  static void Notify(Node& node, NodeChange change);

  static void DestroyLater(Ref<Object> nodeOrComponent);
  static void Destroy(Node& node);
  static void Destroy(Component& component);

  static Ref<Scene> NewScene(std::string_view name);
  static void Unload(Scene& scene);
  static Scene& ActiveScene();
  static void SetActiveScene(Ref<Scene> scene);
  static Scene& PersistentScene();
  static List<Ref<Scene>> AllScenes();

  static void RunUpdates();
  static void RunLateUpdates();
  static void EndFrame();
  static void TellFocus(bool focused);
  static void TellPause(bool paused);
  static void Shutdown();

 private:
  struct Copier;

  static void Detach(Node& node);
  static void MarkActive(Node& node, bool parentActive, List<Ref<Node>>& changed);
  static void RunActivation(const List<Ref<Node>>& changed);
  static void NotifyTree(Node& node, NodeChange change);
  static void Stop(Component& component);
  static void Bury(Node& node);
  static List<Ref<Component>> Running();
};

}  // namespace engine
