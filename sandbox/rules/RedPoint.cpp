// The badges that the server keeps, and the titles' panel that the client asks for before them. The prayers' state is
// the quests' (Quests.cpp).

#include <map>

#include "common/text/Parse.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int kAllTypes = 0;

// Badge type to state. No feature of the sandbox raises badges yet: the command "badge <type> <state>" does.
struct Badges {
  std::map<int, int> states;
  SAVED(states);
};

SC_getRedPointState Answer(Player& player, const CS_getRedPointState& request) {
  SC_getRedPointState reply;
  const auto& states = player.State<Badges>().states;
  const auto add = [&](int type, int state) {
    reply.States.push_back(New<RedPointState>(RedPointState{.RedPointType = type, .State = state}));
  };
  for (const int type : request.RedPointType) {
    if (type == kAllTypes) {
      for (const auto& [known, state] : states) add(known, state);
    } else {
      const auto found = states.find(type);
      add(type, found == states.end() ? 0 : found->second);
    }
  }
  return reply;
}

void SetBadge(Player& player, const List<std::string>& arguments) {
  const int type = game::ParseInt(arguments.at(0)), state = game::ParseInt(arguments.at(1));
  player.State<Badges>().states[type] = state;
  SC_getRedPointState push;
  push.States.push_back(New<RedPointState>(RedPointState{.RedPointType = type, .State = state}));
  player.Send(push);
}

}  // namespace

SANDBOX_RULES(RedPoint) {
  rules.On(Answer);
  rules.OnCommand("badge", SetBadge);
}

}  // namespace sandbox
