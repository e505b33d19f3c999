// The player's VIP record and common buffs, pushed at log-in; the client never asks for them.

#include "common/text/Parse.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

// Buffs are kept with the moment they end; the client is told the seconds left.
struct CommonBuffs {
  std::map<int, int64_t> ends;
  SAVED(ends);
};

void StartRole(Player& player) {
  SC_VipInfo& vip = player.State<SC_VipInfo>();
  vip.VipInfo = New<VipInfo>(VipInfo{.Level = 0, .LoginDays = 1});
}

void PushBuffs(Player& player) {
  SC_CommonBuffList list;
  auto& ends = player.State<CommonBuffs>().ends;
  std::erase_if(ends, [](const auto& buff) { return buff.second <= Now(); });
  for (const auto& [id, end] : ends) {
    list.BuffData.push_back(
        New<CommonBuffData>(CommonBuffData{.BuffId = id, .Time = static_cast<int32_t>(end - Now())}));
  }
  player.Send(list);
}

void LetIn(Player& player) {
  if (!player.State<SC_VipInfo>().VipInfo) StartRole(player);
  player.Send(player.State<SC_VipInfo>());
  PushBuffs(player);
}

// "buff 7 3600" gives buff 7 for an hour.
void GiveBuff(Player& player, const List<std::string>& arguments) {
  player.State<CommonBuffs>().ends[game::ParseInt(arguments[0])] = Now() + game::ParseInt(arguments[1]);
  PushBuffs(player);
}

}  // namespace

SANDBOX_RULES(Player) {
  rules.OnCreate(StartRole);
  rules.OnLogin(LetIn);
  rules.OnCommand("buff", GiveBuff);
}

}  // namespace sandbox
