// What every role starts with, and the pushes that the client needs to enter the game.

#include "common/text/Parse.h"
#include "protocol/app/Session.h"
#include "protocol/guide/Progress.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

void StartRole(Player& player) {
  player.Data().PlayerLevel = 1;
  player.Data().CreateTime = Now();
  player.Grant({{kGold, 5'000}, {kSilver, 20'000}, {kCopper, 100'000}, {kStamina, 100}, {kEnergy, 100}});
  for (const int resource : {kFood, kWood, kStone, kIron}) player.Grant(resource, 100'000);
  // A new role has seen nothing of the tutorial; "guide 20111" makes one past it.
  player.State<SC_SaveMustNewPlayer>().Schedule = 0;
}

// Each account has a world of its own, which opened on the day that the role was made. Sent as the lord comes in and
// again at each midnight that he is online: the client learns the server's clock only as it logs in, and the new day
// count tells it that the day has turned, ahead of its own estimate if need be.
void TellTheDay(Player& player) {
  const auto day = static_cast<int>(Now() / kDay - player.Data().CreateTime / kDay + 1);
  player.Send(SC_OpenServerTime{.Day = day, .CreateDay = day});
}

void LetIn(Player& player) {
  TellTheDay(player);
  player.Send(player.State<SC_SaveMustNewPlayer>());
}

// "set 10 0" leaves no gold.
void SetCount(Player& player, const List<std::string>& arguments) {
  const int item = game::ParseInt(arguments[0]);
  const int64_t missing = game::ParseInt(arguments[1]) - player.Count(item);
  if (missing < 0 && !player.Charge(item, -missing)) throw ArgumentError("A count cannot be negative.");
  player.Grant(item, missing);
}

}  // namespace

SANDBOX_RULES(Account) {
  rules.OnCreate(StartRole, Order::First);
  rules.OnLogin(LetIn, Order::Last);
  rules.OnEvent([](Player& player, const NewDay&) { TellTheDay(player); });
  rules.OnCommand("grant", [](Player& player, const List<std::string>& arguments) { player.Grant(arguments[0]); });
  rules.OnCommand("set", SetCount);
}

}  // namespace sandbox
