// The badges that the server keeps, and the titles' panel that the client asks for before them. The prayers' state is
// the quests' (Quests.cpp). The features reckon the badges of what waits to be claimed (Badges.h); a badge that the
// command set stands over what they reckon, and every change of a reckoned one is pushed.

#include <algorithm>
#include <limits>
#include <map>

#include "common/text/Parse.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int kAllTypes = 0;
// A badge's state is 0 or 1.
constexpr int kNotReckoned = std::numeric_limits<int>::min();

// The badge types that the client's red dots ask for: 0 for all, the server's own and those that the client reckons
// itself, which a window's dot asks all the same.
constexpr int kBadgeTypes[] = {kAllTypes, 1,     2,     100,   101,   102,   103,   104,   105,   1001,  1002,
                               1003,      1004,  1005,  1006,  1007,  2001,  2002,  2003,  2004,  2005,  2006,
                               2007,      2008,  2009,  2010,  2011,  2012,  2013,  3001,  3002,  3003,  4001,
                               30003,     30100, 30200, 30300, 30400, 30500, 30600, 30601, 30602, 30603, 30604,
                               30605,     30606, 30607, 30608, 30609, 30610, 30700, 30900, 31000, 31100, 31200,
                               31300,     31401, 31402, 31403, 31404, 31405, 31406, 31407, 32000, 33001, 33002};

bool IsBadgeType(Player&, int64_t type) { return std::ranges::find(kBadgeTypes, type) != std::end(kBadgeTypes); }

// Badge type to state: those that the command "badge <type> <state>" set, and the reckoned ones as last sent. What
// was sent is the line's bookkeeping, not the lord's: it is not saved, and an account opened again pushes its badges
// once more.
struct Badges {
  std::map<int, int> states;
  std::map<int, int> sent;
  // The last reckoning, kept so that the next one, before every push, reuses its entries.
  std::map<int, int> reckoned;
  SAVED(states);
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
  // Only a reckoned badge is pushed when it changes; a type that nobody reckons is answered 0 and kept nowhere.
  for (const auto& state : reply.States) {
    if (states.contains(state->RedPointType)) badges.sent[state->RedPointType] = state->State;
  }
  return reply;
}

// The reckoned badges that changed since they were last sent: a claim puts one out, a deed or a payment lights one.
void PushChanges(Player& player) {
  Badges& badges = player.State<Badges>();
  // Every badge that a feature keeps is set again; one that none set this time is dropped.
  std::map<int, int>& reckoned = badges.reckoned;
  for (auto& [type, state] : reckoned) state = kNotReckoned;
  player.Raise(BadgesReckoned{reckoned});
  std::erase_if(reckoned, [](const auto& entry) { return entry.second == kNotReckoned; });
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
  rules.On(Answer, Fields<CS_getRedPointState>{
                       {"RedPointType", kind::Choice(IsBadgeType).Named("badge").AtMostEntries(kMostAskedAtOnce)}});
  rules.Reads<CS_getRedPointState>();
  rules.BeforePush(PushChanges);
  rules.OnCommand("badge", SetBadge);
}

}  // namespace sandbox
