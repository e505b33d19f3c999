/*
 * Builds the feature managers from recipes collected by static registrations, and replaces them
 * all on each Init. Init tears down the old set, creates the new one in field order, raises the
 * reload event, then lets each manager subscribe and initialise. The document and the managers
 * share one resettable registry, which the static methods read.
 */
#include "network/GameDocument.h"

#include "common/containers/OrderedMap.h"
#include "engine/scene/FrameLoop.h"

namespace game {
namespace {

struct Recipe {
  const char* name;
  ManagerRegistration::FieldOf field;
  ManagerRegistration::Create create;
};

// A function-local static, because registrations run during static initialisation, when a global
// in this file might not be constructed yet.
std::vector<Recipe>& Recipes() {
  static std::vector<Recipe> recipes;
  return recipes;
}

struct Registry {
  Ptr<GameDocument> document;
  OrderedMap<std::string, Ptr<BaseManager>> managers;
  Event<> onReload;
};
Resettable<Registry> registry;

// Catches whatever a hook throws, so one failing manager does not keep the others from their turn.
void CallHook(const std::string& name, BaseManager& manager, void (BaseManager::*hook)(), std::string_view hookName) {
  try {
    (manager.*hook)();
  } catch (...) {
    Log::Error("{}在{}方法内报错，报错详见:", name, hookName);
    LogCaught(name);
  }
}

void TearDown() {
  registry->document = nullptr;
  // A copy, so the hooks can run and the managers be marked destroyed after the registry is
  // emptied.
  const auto old = registry->managers;
  for (const auto& [name, manager] : old) {
    CallHook(name, *manager, &BaseManager::RemoveListener, "RemoveListener");
    CallHook(name, *manager, &BaseManager::OnGameDocRemove, "OnGameDocRemove");
  }
  registry->managers.clear();
  for (const auto& [name, manager] : old) manager->MarkDestroyed();
  // The caller may be one of them, so their memory stays until the next frame.
  if (!old.empty()) FrameLoop::Post([kept = old.Values()] {});
}

Ptr<GameDocument> Build() {
  const auto document = New<GameDocument>();
  std::vector<Recipe> recipes = Recipes();
  // Sorts by field address. Later members lie at higher addresses, so the header's order decides,
  // whatever order the source files registered in.
  std::ranges::sort(recipes, std::less<>(), [&](const Recipe& recipe) { return recipe.field(*document); });
  for (const Recipe& recipe : recipes) GameDocument::Register(recipe.name, recipe.create(*document));
  return document;
}

}  // namespace

ManagerRegistration::ManagerRegistration(const char* name, FieldOf field, Create create) {
  Recipes().push_back({name, field, create});
}

void GameDocument::Init() {
  TearDown();
  registry->document = Build();
  registry->onReload.Raise();
  // Walks a copy, so a hook may register a manager without disturbing the loop. Each manager
  // subscribes just before its own OnGameDocInit, when those after it have not subscribed yet.
  for (const auto& [name, manager] : OrderedMap(registry->managers)) {
    CallHook(name, *manager, &BaseManager::InitMessageDispatcher, "InitMessageDispatcher");
    CallHook(name, *manager, &BaseManager::OnGameDocInit, "OnGameDocInit");
  }
}

Ref<GameDocument> GameDocument::Instance() { return registry->document; }

const OrderedMap<std::string, Ptr<BaseManager>>& GameDocument::Managers() { return registry->managers; }

void GameDocument::Register(const std::string& name, Ptr<BaseManager> manager) {
  registry->managers.Add(name, std::move(manager));
}

Event<>& GameDocument::OnGameDocReload() { return registry->onReload; }

bool GameDocument::AllManagerInitCompleted() {
  return std::ranges::all_of(Managers().Values(), [](const auto& manager) { return manager->InitCompleted(); });
}

void GameDocument::PrintNotInitCompleted() {
  for (const auto& [name, manager] : Managers()) {
    if (!manager->InitCompleted()) Log::Info(name);
  }
}

}  // namespace game
