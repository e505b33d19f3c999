#pragma once

#include <any>

namespace game {

// A receiver of messages of any type. The sender may be null.
class ISimActor {
 public:
  virtual ~ISimActor() = default;
  virtual void Tell(const std::any& message, ISimActor* sender) = 0;
};

// The bare actor: it understands nothing.
class SimActor : public ISimActor {
 public:
  void Tell(const std::any& message, ISimActor* sender) override;
  bool operator*(const std::any& value) const;
};

}  // namespace game
