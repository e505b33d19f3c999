// The player's bonuses, which the city's screens apply to what they show, and the steward's tools.

#include "common/text/Parse.h"
#include "config/city/Facilities.h"
#include "protocol/city/Automation.h"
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

constexpr int32_t kBuyBuild = 4;

// Which tools are switched on. The steward does no work here: it only remembers its switches.
struct Steward {
  List<int32_t> open;
  SAVED(open);
};

bool IsOpen(Player& player, int32_t type) {
  return std::ranges::find(player.State<Steward>().open, type) != player.State<Steward>().open.end();
}

SC_GetAllAutoToolInfo AllTools(Player& player, const CS_GetAllAutoToolInfo&) {
  SC_GetAllAutoToolInfo reply;
  for (const auto& row : Rows<AutoToolDefine>()) {
    if (row->Type == kBuyBuild) continue;
    reply.Info.push_back(New<AutoToolProInfo>(
        AutoToolProInfo{.Type = row->Type, .TotalTime = row->AutoTime, .Open = IsOpen(player, row->Type) ? 1 : 0}));
  }
  return reply;
}

bool Switch(Player& player, const CS_CtrlAutoTool& request) {
  const auto type = static_cast<int32_t>(request.Type);
  if (!FindRow<AutoToolDefine>([&](const AutoToolDefine& row) { return row.Type == type; })) return false;
  auto& open = player.State<Steward>().open;
  std::erase(open, type);
  if (request.Open == 1) open.push_back(type);
  return true;
}

SC_AutoToolInfo OneTool(Player& player, const CS_GetAutoToolInfo&) {
  const auto base = [&](AutoConfigType type) {
    return New<BaseAutoToolInfo>(BaseAutoToolInfo{.Open = IsOpen(player, static_cast<int32_t>(type)) ? 1 : 0});
  };
  SC_AutoToolInfo reply{.BuyBuild = base(AutoConfigType::BuyBuild),
                        .Build = base(AutoConfigType::Build),
                        .Science = base(AutoConfigType::Science)};
  reply.Gather = New<GatherAutoToolInfo>(GatherAutoToolInfo{.Open = IsOpen(player, 3) ? 1 : 0});
  return reply;
}

}  // namespace

SANDBOX_RULES(Hud) {
  rules.On(AllTools);
  rules.On(Switch);
  rules.On(OneTool);
  rules.OnLogin([](Player& player) {
    player.Send(player.State<SC_Additives>());
    player.Send(player.State<SC_CommonBuffList>());
  });
  rules.OnCommand("buff", SetBuff);
}

}  // namespace sandbox
