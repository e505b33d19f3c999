// The player's VIP record and common buffs, pushed at log-in (the client never asks for them), and the titles.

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

// Held titles by id with their end (-1 for none), and the worn one.
struct Titles {
  std::map<int, int64_t> held;
  int worn = 0;
  SAVED(held, worn);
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
        New<CommonBuffData>(CommonBuffData{.BuffId = id, .Time = static_cast<int32_t>((end - Now()) / kSecond)}));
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
  player.State<CommonBuffs>().ends[game::ParseInt(arguments[0])] = Now() + game::ParseInt(arguments[1]) * kSecond;
  PushBuffs(player);
}

SC_PlayerTitlePanel TitlePanel(Player& player, const CS_PlayerTitlePanel& = {}) {
  Titles& titles = player.State<Titles>();
  SC_PlayerTitlePanel panel{.UseId = titles.worn};
  for (const auto& [id, end] : titles.held) {
    panel.Title.push_back(New<PlayerTitleData>(PlayerTitleData{.Id = id, .Time = end}));
  }
  return panel;
}

// A lapsed title can be neither worn nor kept.
bool WearTitle(Player& player, const CS_UsePlayerTitle& request) {
  Titles& titles = player.State<Titles>();
  std::erase_if(titles.held, [](const auto& title) { return title.second > 0 && title.second <= Now(); });
  if (!titles.held.contains(titles.worn)) titles.worn = 0;
  if (request.Id != 0 && !titles.held.contains(request.Id)) return false;
  titles.worn = request.Id;
  player.Send(TitlePanel(player));
  return true;
}

// "title 3 60" grants title 3 for a minute; "title 3" for good.
void GrantTitle(Player& player, const List<std::string>& arguments) {
  const int id = game::ParseInt(arguments[0]);
  player.State<Titles>().held[id] = arguments.size() > 1 ? Now() + game::ParseInt(arguments[1]) * kSecond : -1;
  player.Send(SC_NoticePlayerTitle{.Id = id});
}

}  // namespace

SANDBOX_RULES(Player) {
  rules.On(TitlePanel);
  rules.On(WearTitle);
  rules.OnCommand("title", GrantTitle);
  rules.OnCreate(StartRole);
  rules.OnLogin(LetIn);
  rules.OnCommand("buff", GiveBuff);
}

}  // namespace sandbox
