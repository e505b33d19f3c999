// Server tip messages, pushed on demand: "tip 20022 0 Ann" sends tip 20022 at its table's position, filled with "Ann".

#include "common/text/Parse.h"
#include "protocol/app/Session.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

void PushTip(Player& player, const List<std::string>& arguments) {
  if (arguments.empty()) throw ArgumentError("tip <id> [position] [parameters...]");
  SC_TipMsg tip{.MsgId = game::ParseInt(arguments[0])};
  if (arguments.Count() > 1) tip.Position = game::ParseInt(arguments[1]);
  for (int i = 2; i < arguments.Count(); ++i) tip.Param.push_back(arguments[i]);
  player.Send(tip);
}

}  // namespace

SANDBOX_RULES(Tips) { rules.OnCommand("tip", PushTip); }

}  // namespace sandbox
