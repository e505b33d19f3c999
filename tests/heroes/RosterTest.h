#pragma once

#include "network/GameDocument.h"
#include "support/journey/SandboxClientTest.h"

namespace test {

/// The client's managers with the sample content, logged in to the sandbox as a new role.
class RosterTest : public SandboxClientTest {
 protected:
  static game::GameDocument& Document() { return *game::GameDocument::Instance(); }
};

}  // namespace test
