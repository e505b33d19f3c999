#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/schemac/Schema.h"

namespace tools {

struct MessageId {
  int16_t id = 0;
  std::string enumName;
  const MessageSchema* message = nullptr;  // None for an id without a class and for a hot-fix id.
  bool hotFix = false;
};

// Reads lines of the form "<id> <enum name> <class | - | hotfix>". The result is sorted by id.
std::vector<MessageId> ParseMessageIds(const std::string& path, std::string_view text, const Schema& schema);

}  // namespace tools
