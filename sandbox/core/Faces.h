#pragma once

#include <string>
#include <string_view>

namespace sandbox {

// The portrait of a lord whom the sandbox makes up, by name: a lady's face for a woman's title or given name, a lord's
// otherwise. The same name always gets the same face.
std::string FaceOf(std::string_view name);

}  // namespace sandbox
