#pragma once

#include <map>

namespace sandbox {

// The badges that the server keeps and that a feature reckons from its own state: whether something waits to be
// claimed. The badges' rules raise this when the client asks and before each push; a feature listens with
// `rules.OnEvent` and sets the state (0 or 1) of each type that it keeps.
struct BadgesReckoned {
  std::map<int, int>& states;
};

}  // namespace sandbox
