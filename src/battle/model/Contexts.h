#pragma once

#include <array>
#include <memory>

#include "battle/model/GameContext.h"
#include "engine/entities/Context.h"
#include "engine/entities/Matcher.h"

namespace game {

/// A context with no component kinds; nothing creates its entities.
class InputEntity final : public entities::Entity {};

struct InputComponentsLookup {
  static constexpr int TotalComponents = 0;
  static const List<std::string>& componentNames();
  static const List<entities::ComponentFactory>& componentTypes();
};

class InputContext final : public entities::Context {
 public:
  InputContext();
};

struct InputMatcher {
  static entities::Matcher AllOf(std::span<const int> indices);
  static entities::Matcher AllOf(std::initializer_list<const entities::Matcher*> matchers);
  static entities::Matcher AnyOf(std::span<const int> indices);
  static entities::Matcher AnyOf(std::initializer_list<const entities::Matcher*> matchers);
};

/// The battle's contexts. The shared holder lives from its first use to the end of the run; when the client shuts down
/// its contexts are reset, so that a later boot in the same process starts with no entities.
class Contexts {
 public:
  static Contexts& sharedInstance();
  static void sharedInstance(std::unique_ptr<Contexts> contexts);

  Contexts();

  GameContext& game() { return *game_; }
  InputContext& input() { return *input_; }
  void game(std::unique_ptr<GameContext> context) { game_ = std::move(context); }
  void input(std::unique_ptr<InputContext> context) { input_ = std::move(context); }
  /// Game, then input.
  std::array<entities::Context*, 2> allContexts();
  void Reset();

 private:
  std::unique_ptr<GameContext> game_;
  std::unique_ptr<InputContext> input_;
};

}  // namespace game
