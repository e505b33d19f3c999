// The player's bonuses, which the city's screens apply to what they show.

#include "common/text/Parse.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

// "buff 201 0 1500" gives food production 15 %; the whole set is pushed, as the server does on every change.
void SetBuff(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 3) throw ArgumentError("buff TYPE VALUE RATE");
  auto& buffs = player.State<SC_Additives>();
  const int type = game::ParseInt(arguments[0]);
  std::erase_if(buffs.All, [&](const Ptr<Additive>& buff) { return buff->Type == type; });
  buffs.All.push_back(New<Additive>(
      Additive{.Type = type, .Value = game::ParseInt(arguments[1]), .ValuePer = game::ParseInt(arguments[2])}));
  player.Send(buffs);
}

}  // namespace

SANDBOX_RULES(Hud) {
  rules.OnLogin([](Player& player) {
    player.Send(player.State<SC_Additives>());
    player.Send(player.State<SC_CommonBuffList>());
  });
  rules.OnCommand("buff", SetBuff);
}

}  // namespace sandbox
