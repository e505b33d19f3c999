#pragma once

#include "common/Prelude.h"

// The tutorial's debug lines, written only while the developer console asks for them. They are for developers and
// are not translated.
namespace game::GuideLogging {

/// Off unless the console turns it on.
bool& Enabled();
void Log(std::string_view text);
void LogError(std::string_view text);

}  // namespace game::GuideLogging
