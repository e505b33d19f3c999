#pragma once

// Internal to the scene layer.

#include "engine/scene/Template.h"

namespace engine {

/// Builds the nodes of a template, in no scene. Mistakes go to the report, and the rest is still built.
std::shared_ptr<Node> BuildTemplate(const Markup& source, std::string_view name, TemplateReport& report, bool strict);

/// Throws `FormatError`.
Ptr<Settings> BuildSettings(const Markup& source);

}  // namespace engine
