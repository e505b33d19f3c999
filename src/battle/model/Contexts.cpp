/*
 * Builds the battle's two entity contexts and hands them out through one process-wide holder,
 * created on first request. Asking for the holder also registers a reset callback, which resets
 * the contexts but keeps the holder itself. The input context has no component kinds, so its name
 * and type lists stay empty.
 */
#include "battle/model/Contexts.h"

namespace game {
namespace {

// Allocated with new and never deleted, so the holder stays usable while static objects are
// destroyed at exit.
std::unique_ptr<Contexts>& Shared() {
  static std::unique_ptr<Contexts>& shared = *new std::unique_ptr<Contexts>();
  return shared;
}

bool& ResetPending() {
  static bool pending = false;
  return pending;
}

}  // namespace

const List<std::string>& InputComponentsLookup::componentNames() {
  static const List<std::string> names;
  return names;
}

const List<entities::ComponentFactory>& InputComponentsLookup::componentTypes() {
  static const List<entities::ComponentFactory> types;
  return types;
}

InputContext::InputContext()
    : Context(InputComponentsLookup::TotalComponents, 0,
              entities::ContextInfo{"Input", &InputComponentsLookup::componentNames(),
                                    &InputComponentsLookup::componentTypes()},
              [] -> std::shared_ptr<entities::Entity> { return std::make_shared<InputEntity>(); }) {}

entities::Matcher InputMatcher::AllOf(std::span<const int> indices) { return entities::Matcher::AllOf(indices); }

entities::Matcher InputMatcher::AllOf(std::initializer_list<const entities::Matcher*> matchers) {
  return entities::Matcher::AllOf(std::span(matchers.begin(), matchers.size()));
}

entities::Matcher InputMatcher::AnyOf(std::span<const int> indices) { return entities::Matcher::AnyOf(indices); }

entities::Matcher InputMatcher::AnyOf(std::initializer_list<const entities::Matcher*> matchers) {
  return entities::Matcher::AnyOf(std::span(matchers.begin(), matchers.size()));
}

Contexts& Contexts::sharedInstance() {
  std::unique_ptr<Contexts>& shared = Shared();
  if (!shared) shared = std::make_unique<Contexts>();
  // Keeps one callback registered at a time; the callback clears the flag, so the next request
  // after a reset registers again.
  if (!ResetPending()) {
    ResetPending() = true;
    OnReset([] {
      ResetPending() = false;
      if (Shared()) Shared()->Reset();
    });
  }
  return *shared;
}

// Destroys the contexts held before, so references from earlier sharedInstance() calls must not be
// used afterwards.
void Contexts::sharedInstance(std::unique_ptr<Contexts> contexts) { Shared() = std::move(contexts); }

Contexts::Contexts() : game_(std::make_unique<GameContext>()), input_(std::make_unique<InputContext>()) {}

std::array<entities::Context*, 2> Contexts::allContexts() { return {game_.get(), input_.get()}; }

void Contexts::Reset() {
  for (entities::Context* context : allContexts()) context->Reset();
}

}  // namespace game
