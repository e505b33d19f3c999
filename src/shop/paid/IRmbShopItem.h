#pragma once

#include <any>

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace game {

/// What the paid shop asks of every offer view of its templates.
class IRmbShopItem {
 public:
  virtual ~IRmbShopItem() = default;
  /// The offer: a `RmbShopDefine` row for the kinds 2 to 5, a `RmbShopClientCacheItem` for kind 1.
  virtual void SetData(const std::any& inputData) = 0;
  /// The shop's scroll area, for views that pass drags on to it.
  virtual void SetScrollRect(Ref<Node> scrollArea) = 0;
};

}  // namespace game
