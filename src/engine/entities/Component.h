#pragma once

#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/core/List.h"

namespace engine::entities {

/// Base of every component class. A component holds public fields only; the context keeps spare instances of each
/// index for reuse, so an instance carries no value of its previous use once an add or replace has assigned it.
class IComponent {
 public:
  IComponent() = default;
  IComponent(const IComponent&) = delete;
  IComponent& operator=(const IComponent&) = delete;
  virtual ~IComponent() = default;

  /// A flag's one instance, shared by every entity that has the flag; it is never deleted.
  bool shared = false;
};

/// Makes a fresh instance of the class listed for one index.
using ComponentFactory = IComponent* (*)();

template <class T>
IComponent* MakeComponent() {
  return new T();
}

/// Names and classes of a context's component indices.
struct ContextInfo {
  std::string name;
  const List<std::string>* componentNames = nullptr;
  const List<ComponentFactory>* componentTypes = nullptr;

  std::string_view ComponentName(int index) const;
};

/// What the framework throws when it is misused: a message, then on its own line a hint at the remedy.
class ContextError : public StateError {
 public:
  ContextError(const std::string& message, const std::string& hint)
      : StateError(message + "\n" + hint), message_(message), hint_(hint) {}

  const std::string& Message() const { return message_; }
  const std::string& Hint() const { return hint_; }

 private:
  std::string message_;
  std::string hint_;
};

}  // namespace engine::entities
