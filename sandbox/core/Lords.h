#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "sandbox/core/Player.h"

namespace sandbox {

// Another lord of this stand-in: the role of another of its accounts that goes by the name, whether he is online,
// away or only saved; null when no other account's role does. A rule acts on him as on the lord who asked: what it
// changes is pushed to him if he is online, and kept.
Player* OtherLordNamed(const Player& asking, std::string_view name);

// The same, found by the lord's id (as a chat line or a guild's card shows it).
Player* OtherLordById(const Player& asking, int64_t id);

// The roles of every other account, open or saved, whose data `is` picks out; those only saved are opened.
std::vector<Player*> OtherLordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is);

// The roles of the other accounts that this stand-in has open (signed in since it started): those who hear the
// world's channel.
std::vector<Player*> OtherLordsOpen(const Player& asking);

// The server that keeps the accounts answers both while it runs (sandbox::GameServer sets itself).
struct LordsDirectory {
  std::function<Player*(const Player& asking, std::string_view name)> named;
  std::function<Player*(const Player& asking, int64_t id)> withId;
  std::function<std::vector<Player*>(const Player& asking, const std::function<bool(const PlayerData&)>& is)> where;
  std::function<std::vector<Player*>(const Player& asking)> open;
};
void FindLordsWith(LordsDirectory directory);

}  // namespace sandbox
