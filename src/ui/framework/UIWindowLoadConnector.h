#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace game {

/// How patch code loads interface templates by name.
class IUILoadConnector {
 public:
  virtual ~IUILoadConnector() = default;
  virtual Ref<Node> LoadUI(std::string_view name) = 0;
  virtual Task<Ref<Node>> AsyncLoadUI(std::string name) = 0;
  /// The root canvas if there is one, else that template.
  virtual Ref<Node> LoadCanvas(std::string_view name) = 0;
  virtual void Release() = 0;
};

class UIWindowLoadConnector : public IUILoadConnector {
 public:
  Ref<Node> LoadUI(std::string_view name) override;
  Task<Ref<Node>> AsyncLoadUI(std::string name) override;
  Ref<Node> LoadCanvas(std::string_view name) override;
  /// Always throws `NotImplementedError`.
  void Release() override;
};

}  // namespace game
