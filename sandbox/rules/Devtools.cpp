// The developer console's GM commands that hand out goods.

#include "common/text/Parse.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

// "addres 10 5" and "additem 4006401 10": the type or item, then how many.
void Add(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) throw ArgumentError("Give an item and a count.");
  const int64_t count = game::ParseInt(arguments[1]);
  if (count < 0) throw ArgumentError("A count cannot be negative.");
  player.Grant(static_cast<int>(game::ParseInt(arguments[0])), count);
}

}  // namespace

SANDBOX_RULES(Devtools) {
  rules.OnCommand("addres", Add);
  rules.OnCommand("additem", Add);
}

}  // namespace sandbox
