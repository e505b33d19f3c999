#pragma once

#include <any>
#include <string>

#include "engine/scene/Component.h"
#include "hotfix/HotMgr.h"

namespace hotfix {

/// Lets a patch be the behaviour of a node that compiled code drives by operation name, such as a list's row.
/// An operation is the entry point of that name in the type `script`; it takes `Ref<HotScript>` first.
class HotScript : public engine::Component {
  REFLECTED;

  std::string script;
  /// Whatever the patch wants to keep with this node.
  std::any state;

  template <class... Args>
  std::any Invoke(std::string_view operation, Args... args) {
    return HotMgr::Appdomain().Invoke(script, operation, engine::Ref<HotScript>(this), std::move(args)...);
  }
};

}  // namespace hotfix
