#pragma once

// Internal to the scene layer.

#include "engine/scene/Markup.h"

namespace engine {

/// Replaces includes, parameters, slots, repeats, conditions and styles, leaving plain nodes. Each carries the
/// components it needs as "component" attributes. Mistakes are added to `problems`.
Markup ExpandTemplate(const Markup& source, std::string_view name, std::vector<std::string>& problems);

/// A child element that starts with a lower-case letter is a field of the node's component, not a node.
bool IsFieldElement(const Markup& element);

}  // namespace engine
