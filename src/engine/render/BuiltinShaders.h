#pragma once

#include <span>
#include <string_view>

namespace engine {

// The sources of the shaders that need no content, in the format of Shader::Parse.
std::span<const std::string_view> BuiltinShaderSources();

}  // namespace engine
