#pragma once

#include <utility>
#include <vector>
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"

#include "sandbox/core/Goods.h"
#include "sandbox/core/Lords.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// The guild fund (item 21) is the guild's purse, not the lord's: each guild that the lord has served keeps its own,
// and a grant of it goes to the guild that he serves. (The rules of rules/Guild.cpp.)

// The guild that the lord serves, as he reads it (its duty his own), its members, the applications waiting, its join
// settings and its sciences; empty without one. A guild that
// accounts of this world founded is one record that all its members share.
SC_GangMain& GuildMain(Player& player);
SC_GangUnits& GuildMembers(Player& player);
SC_GangApplyList& GuildApplicants(Player& player);
SC_GangJoinLimit& GuildJoinSettings(Player& player);
SC_GangScience& GuildSciences(Player& player);

// For a guild that accounts of this world founded, the record that its members share (what is kept there beside the
// guild's own data is each rule's part), and the other accounts that serve it: all of them, open or saved (those
// saved are opened), or those signed in, who are told of a change at once. Null and none for a stand-in's guild,
// which each lord keeps for himself.
SharedRecord* SharedGuildRecord(Player& player);
std::vector<Player*> GuildAccounts(Player& player);
std::vector<Player*> GuildAccountsOnline(Player& player);

// A lord left the guild or was put out of it: the caravans that he led or rode in go on without him, and each of these
// members still in it is shown them as they now stand (rules/GuildCaravan.cpp).
void CaravansAfterLeaving(const std::vector<Player*>& members);

// The fund of the guild that the lord serves; 0 without one.
int64_t GuildFund(Player& player);
// From the fund of the guild that the lord serves: all or nothing, refused without a guild.
[[nodiscard]] bool ChargeGuildFund(Player& player, int64_t amount);
// A price that may name the guild fund beside the lord's own goods: the guild pays the fund and the lord the rest, all
// or nothing.
[[nodiscard]] bool ChargeWithGuildFund(Player& player, const Goods& price);

// ---- What the members of a guild that accounts of this world founded share

// A part of that record (a struct with SAVED and a `bool begun`), or null in a stand-in's guild. An older file kept
// the part as each member's own copy: `moveIn` takes a member's copy, if he still holds one, into the part and leaves
// his record without it. The asking lord's copy moves in at each use, and at the part's first use every member's.
template <class Part>
Part* SharedGuildPart(Player& player, void (*moveIn)(Player& member, Part& part)) {
  SharedRecord* record = SharedGuildRecord(player);
  if (!record) return nullptr;
  Part& part = record->State<Part>();
  moveIn(player, part);
  if (!std::exchange(part.begun, true)) {
    for (Player* mate : GuildAccounts(player)) moveIn(*mate, part);
  }
  return &part;
}

}  // namespace sandbox
