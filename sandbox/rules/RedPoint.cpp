// The badges that the server keeps, and the titles' panel that the client asks for before them. The prayers' state is
// the quests' (Quests.cpp). The features reckon the badges of what waits to be claimed (Badges.h); a badge that the
// command set stands over what they reckon, and every change of a reckoned one is pushed.

#include <map>

#include "common/text/Parse.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int kAllTypes = 0;

// Badge type to state: those that the command "badge <type> <state>" set, and the reckoned ones as last sent.
struct Badges {
  std::map<int, int> states;
  std::map<int, int> sent;
  SAVED(states, sent);
};

// Every badge: the reckoned ones under those that the command set.
std::map<int, int> Reckon(Player& player) {
  std::map<int, int> states;
  player.Raise(BadgesReckoned{states});
  for (const auto& [type, state] : player.State<Badges>().states) states[type] = state;
  return states;
}

constexpr size_t kMostAskedAtOnce = 256;

SC_getRedPointState Answer(Player& player, const CS_getRedPointState& request) {
  SC_getRedPointState reply;
  const std::map<int, int> states = Reckon(player);
  Badges& badges = player.State<Badges>();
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
  for (const auto& state : reply.States) badges.sent[state->RedPointType] = state->State;
  return reply;
}

// The reckoned badges that changed since they were last sent: a claim puts one out, a deed or a payment lights one.
void PushChanges(Player& player) {
  std::map<int, int> reckoned;
  player.Raise(BadgesReckoned{reckoned});
  Badges& badges = player.State<Badges>();
  SC_getRedPointState push;
  for (const auto& [type, state] : reckoned) {
    if (badges.states.contains(type)) continue;
    const auto sent = badges.sent.find(type);
    if (sent != badges.sent.end() && sent->second == state) continue;
    badges.sent[type] = state;
    push.States.push_back(New<RedPointState>(RedPointState{.RedPointType = type, .State = state}));
  }
  if (!push.States.empty()) player.Send(push);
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
  // A red dot's type, or 0 for all; the client asks a few at a time.
  rules.On(Answer,
           Fields<CS_getRedPointState>{{"RedPointType", kind::Index(0, kInt32Top).AtMostEntries(kMostAskedAtOnce)}});
  rules.BeforePush(PushChanges);
  rules.OnCommand("badge", SetBadge);
}

}  // namespace sandbox
