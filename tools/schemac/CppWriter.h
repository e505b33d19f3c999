#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/schemac/MessageIds.h"
#include "tools/schemac/Schema.h"

namespace tools {

// Content by path below the output folder.
using GeneratedFiles = std::map<std::string, std::string>;

// For each schema file a header and a source; for each top folder Fwd.h and Registry.cpp; Tables.inc where a folder
// has table rows; MsgIdEnum and the id table in "protocol".
GeneratedFiles GenerateCpp(const Schema& schema, const std::vector<MessageId>& ids);

}  // namespace tools
