#pragma once

#include "common/Prelude.h"

namespace game::NetworkLogger {

void Log(std::string_view tag, std::string_view content);
void Log(std::string_view color, std::string_view tag, std::string_view content);
std::string ColoredText(std::string_view color, std::string_view message);

// Once set, it colours each line by its tag.
Callback<std::string(std::string_view tag)>& GetColorFromTag();

// The developer console's log switch. While it answers true, every message sent and received is logged and metered.
Callback<bool()>& NeedToLog();

}  // namespace game::NetworkLogger
