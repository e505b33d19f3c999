// The watchtower's warnings of marches at the city. "attack 3" sends a march of three hero-led groups at the city,
// arriving in five minutes, when its warning is released; "retreat <id>" calls it off. A help request is opened once
// per warning.

#include <algorithm>

#include "common/text/Parse.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int64_t kMarch = 5 * kMinute;
constexpr std::string_view kArrivalJob = "warningArrives";

SC_TowerInfo& Tower(Player& player) { return player.State<SC_TowerInfo>(); }

// The warning of a march that has gone, called off or arrived, leaves the tower.
void Release(Player& player, int64_t id) {
  auto& towers = Tower(player).TowerInfo;
  const int at = towers.IndexWhere([&](const Ptr<TowerInfo>& t) { return t->WarningInfo && t->WarningInfo->Id == id; });
  if (at >= 0) towers.RemoveAt(at);
  player.CancelTimer(kArrivalJob, id);
  player.Send(SC_WarningRelease{.Id = id});
}

// A march that reached the city is over; one that arrived while the lord was away is gone before the tower is shown.
void ForgetArrived(Player& player) {
  Tower(player).TowerInfo.RemoveWhere([](const Ptr<TowerInfo>& t) {
    return !t->WarningInfo || (t->WarningInfo->ArriveTime > 0 && t->WarningInfo->ArriveTime <= Now());
  });
}

}  // namespace

// The one path by which a lord's tower hears of a march on his city, whoever sent it: a warning of the same id is
// replaced, as when the march is sped up.
void WarnOfMarch(Player& lord, const Ptr<WarningInfo>& info) {
  if (!info) return;
  auto& towers = Tower(lord).TowerInfo;
  towers.RemoveWhere([&](const Ptr<TowerInfo>& t) { return t->WarningInfo && t->WarningInfo->Id == info->Id; });
  towers.push_back(New<TowerInfo>(TowerInfo{.WarningInfo = info}));
  lord.StartTimer(kArrivalJob, info->Id, info->ArriveTime);
  lord.Send(SC_WarningInfo{.WarningInfo = info});
}

void CallOffWarning(Player& lord, int64_t id) {
  if (Tower(lord).TowerInfo.Find([&](const Ptr<TowerInfo>& t) { return t->WarningInfo && t->WarningInfo->Id == id; }))
    Release(lord, id);
}

namespace {

// The march sets out from a fortress a little way off and heads for the city where it stands.
void Attack(Player& player, const List<std::string>& arguments) {
  const int groups = arguments.empty() ? 1 : game::ParseInt(arguments.at(0));
  const PlayerData& data = player.Data();
  const int fromX = std::clamp(data.X - 8, 1, kWorldSide - 1), fromY = std::clamp(data.Y + 12, 1, kWorldSide - 1);
  auto info = New<WarningInfo>(
      WarningInfo{.Enemy = New<WarningPlayerInfo>(WarningPlayerInfo{
                      .PlayerId = 9001, .Name = "Lord Varn", .Fortress = "Iron Ford", .Power = 48000}),
                  .FromPos = New<WarningPosInfo>(WarningPosInfo{.X = fromX, .Y = fromY, .Name = "Iron Ford"}),
                  .ToPos = New<WarningPosInfo>(WarningPosInfo{.X = data.X, .Y = data.Y, .Name = data.Name}),
                  .ArriveTime = Now() + kMarch,
                  .HeroNum = groups,
                  .Id = player.NewId(),
                  .Avatar = FaceOf("Lord Varn")});
  for (int i = 0; i < groups; ++i) {
    info->GroupInfo.push_back(New<WarningGroupInfo>(
        WarningGroupInfo{.GroupInfo = New<GroupInfo>(GroupInfo{.SoldId = 1001 + i % 2, .SoldNum = 400})}));
  }
  WarnOfMarch(player, info);
}

// "retreat <id>"
void Retreat(Player& player, const List<std::string>& arguments) { Release(player, game::ParseInt64(arguments.at(0))); }

SC_WarnHelp AskHelp(Player& player, const CS_WarnHelp& request) {
  const auto tower = Tower(player).TowerInfo.Find(
      [&](const Ptr<TowerInfo>& t) { return t->WarningInfo && t->WarningInfo->Id == request.GenerateId; });
  if (!tower || tower->NeedHelp) return {};
  tower->NeedHelp = true;
  return {.Result = 1, .PlayerId = tower->WarningInfo->Enemy->PlayerId, .ArmyId = 1};
}

// The help request as the guild sees it: the attack, where it lands and when.
SC_WarnHelpInfoMore HelpInfo(Player& player, const CS_WarnHelpInfoMore& request) {
  const auto tower = Tower(player).TowerInfo.Find([&](const Ptr<TowerInfo>& t) {
    return t->WarningInfo && t->WarningInfo->Enemy && t->WarningInfo->Enemy->PlayerId == request.PlayerId;
  });
  if (!tower) return {};
  const auto& info = *tower->WarningInfo;
  return {.Posx = info.ToPos ? info.ToPos->X : 0,
          .Posy = info.ToPos ? info.ToPos->Y : 0,
          .NameTar = player.Data().Name,
          .StartTime = Now(),
          .MaxNum = 5,
          .AttPlayerId = request.PlayerId,
          .AttArmyId = request.ArmyId,
          .Id = info.Id,
          .DefPlayerId = player.Data().Id};
}

// A warning that the tower shows.
bool Warned(Player& player, int64_t id) {
  return Tower(player).TowerInfo.Find(
             [&](const Ptr<TowerInfo>& t) { return t->WarningInfo && t->WarningInfo->Id == id; }) != nullptr;
}
// The lord whose attack a warning shows.
bool Attacking(Player& player, int64_t lord) {
  return Tower(player).TowerInfo.Find([&](const Ptr<TowerInfo>& t) {
    return t->WarningInfo && t->WarningInfo->Enemy && t->WarningInfo->Enemy->PlayerId == lord;
  }) != nullptr;
}

}  // namespace

SANDBOX_RULES(Watchtower) {
  rules.On(HelpInfo, Fields<CS_WarnHelpInfoMore>{{"PlayerId", kind::Other("lord", Attacking)},
                                                 {"ArmyId", kind::Index(0, kHighestArmy)}});
  rules.On(AskHelp, Fields<CS_WarnHelp>{{"GenerateId", kind::Other("warning", Warned)}});
  rules.On([](Player&, const CS_WarnHelpInfo&) { return SC_WarnHelpInfo{}; });
  // Help goes to another member's city under attack. The only help requests here are the player's own, which the
  // help window does not offer to answer, and no march leaves for another city: every offer is refused.
  rules.On([](Player&, const CS_WarnHelpApply&) { return false; },
           Fields<CS_WarnHelpApply>{{"MyArmyId", kind::ArmyAtHomeWithSoldiers()},
                                    {"TarPlayerId", kind::Other("lord", [](Player&, int64_t) { return false; })},
                                    {"TarArmyId", kind::Index(1, kHighestArmy)}});
  rules.OnLogin([](Player& player) {
    ForgetArrived(player);
    player.Send(Tower(player));
  });
  rules.OnTimer(std::string(kArrivalJob), Release);
  rules.OnCommand("attack", Attack);
  rules.OnCommand("retreat", Retreat);
}

}  // namespace sandbox
