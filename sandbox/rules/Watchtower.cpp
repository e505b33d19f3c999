// The watchtower's warnings of marches at the city. "attack 3" sends a march of three hero-led groups at the city,
// arriving in five minutes, when its warning is released; "retreat <id>" calls it off. A help request is opened once
// per warning. A guild mate's city is attacked a quarter of an hour after the lord joins a guild, and again an hour
// after each such march has landed: the mate who leads the guild's rally calls for help against it in the guild's
// chat, as his own window's help button posts the call, and the guild's help page lists it until the march arrives,
// five minutes on. An army of the lord's answers it by setting out to reinforce that city, where it stays until it is
// recalled. "callforhelp" raises the call at once.

#include <algorithm>

#include "common/text/Parse.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Events.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Chat.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildWar.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int64_t kMarch = 5 * kMinute;
constexpr std::string_view kArrivalJob = "warningArrives";
constexpr std::string_view kMatesCallJob = "matesCallEnds";
// When a mate's city is next attacked: after the lord joins a guild, and after each call's march has landed.
constexpr std::string_view kMateAttackedJob = "mateAttacked";
constexpr int64_t kFirstMateAttacked = 15 * kMinute, kNextMateAttacked = 60 * kMinute;
// The march on the mate's city, which names his call for help, and the most armies that may answer it.
constexpr int64_t kMatesAttacker = 9002;
constexpr int32_t kMatesAttackerArmy = 1;
constexpr int32_t kMostHelpers = 5;

// A guild mate's call for help against the march on his city, until the march arrives; and the army of the lord's
// that answered it.
struct MatesCall {
  int64_t id = 0;  // 0: no call is open
  int64_t mate = 0, matePower = 0;
  std::string mateName;
  int32_t x = 0, y = 0;
  int64_t startedAt = 0, endsAt = 0;
  int32_t helper = 0;
  int64_t helperArrives = 0;
  SAVED(id, mate, matePower, mateName, x, y, startedAt, endsAt, helper, helperArrives);
};

MatesCall& Call(Player& player) { return player.State<MatesCall>(); }

// When the next march on a mate's city sets out; 0 while none is planned (the lord serves no guild).
struct NextMateAttacked {
  int64_t at = 0;
  SAVED(at);
};
// The call stands until its march arrives, while the mate's city stands where the call placed it: a lord who left the
// guild, or whose mate no longer stands there, hears it no more.
bool CallOpen(Player& player) {
  const MatesCall& call = Call(player);
  if (call.id == 0 || Now() >= call.endsAt) return false;
  const Ptr<SC_ViewMoveOne> city = MateCityAt(player, call.x, call.y);
  return city && city->Id == call.mate;
}
// Whether the lord's army still answers the call: on its way to the mate's city or standing there.
bool Answered(Player& player) {
  const MatesCall& call = Call(player);
  return call.helper != 0 && ArmyBoundFor(player, call.helper, call.x, call.y);
}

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

constexpr const char* kMatesAttackerName = "Baron Kell";
constexpr const char* kMatesAttackerFortress = "Greywater Keep";
constexpr int64_t kMatesAttackerPower = 46000;

// The mate's call as his guild sees it: his city, the march's arrival, and who answers it, he first.
SC_WarnHelpInfoMore MatesCallInfo(Player& player) {
  const MatesCall& call = Call(player);
  SC_WarnHelpInfoMore info{.JijieEndTime = call.endsAt,
                           .Posx = call.x,
                           .Posy = call.y,
                           .NameTar = call.mateName,
                           .StartTime = call.startedAt,
                           .MaxNum = kMostHelpers,
                           .AttPlayerId = kMatesAttacker,
                           .AttArmyId = kMatesAttackerArmy,
                           .Id = call.id,
                           .DefPlayerId = call.mate};
  auto mate = New<MassUnitInfo>(MassUnitInfo{.PlayerId = call.mate, .Power = call.matePower, .Lead = 1});
  mate->Name = call.mateName;
  mate->Head = FaceOf(call.mateName);
  info.Units.push_back(std::move(mate));
  if (Answered(player)) info.Units.push_back(ArmyEntry(player, call.helper, call.helperArrives));
  info.CurrNum = info.Units.Count();
  return info;
}

// The help request as the guild sees it: the attack, where it lands and when.
SC_WarnHelpInfoMore HelpInfo(Player& player, const CS_WarnHelpInfoMore& request) {
  if (request.PlayerId == kMatesAttacker && CallOpen(player)) return MatesCallInfo(player);
  const auto tower = Tower(player).TowerInfo.Find([&](const Ptr<TowerInfo>& t) {
    return t->WarningInfo && t->WarningInfo->Enemy && t->WarningInfo->Enemy->PlayerId == request.PlayerId;
  });
  if (!tower) return {};
  const auto& info = *tower->WarningInfo;
  // The call's window counts down to the march's arrival, and closes when it lands.
  return {.JijieEndTime = info.ArriveTime,
          .Posx = info.ToPos ? info.ToPos->X : 0,
          .Posy = info.ToPos ? info.ToPos->Y : 0,
          .NameTar = player.Data().Name,
          .StartTime = Now(),
          .MaxNum = kMostHelpers,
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
// The lord whose attack a warning shows, or whose march a mate's open call names.
bool Attacking(Player& player, int64_t lord) {
  if (lord == kMatesAttacker && CallOpen(player)) return true;
  return Tower(player).TowerInfo.Find([&](const Ptr<TowerInfo>& t) {
    return t->WarningInfo && t->WarningInfo->Enemy && t->WarningInfo->Enemy->PlayerId == lord;
  }) != nullptr;
}

// The guild's open calls for help: the mate's, and the lord's own against the marches on his city.
SC_WarnHelpInfo HelpList(Player& player, const CS_WarnHelpInfo&) {
  SC_WarnHelpInfo list;
  if (CallOpen(player)) {
    const MatesCall& call = Call(player);
    const SC_WarnHelpInfoMore details = MatesCallInfo(player);
    auto entry = New<MassUnitHall>(MassUnitHall{.CurrNum = details.CurrNum,
                                                .MaxNum = kMostHelpers,
                                                .StartTime = call.startedAt,
                                                .EndTime = call.endsAt,
                                                .PlayerId = kMatesAttacker,
                                                .ArmyId = kMatesAttackerArmy,
                                                .IsCanJion = Answered(player) ? 0 : 1});
    entry->AttInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = std::clamp(call.x - 8, 1, kWorldSide - 1),
                                                            .Posy = std::clamp(call.y + 12, 1, kWorldSide - 1),
                                                            .Power = kMatesAttackerPower});
    entry->AttInfo->Name = kMatesAttackerName;
    entry->AttInfo->GangName = kMatesAttackerFortress;
    entry->AttInfo->Head = FaceOf(kMatesAttackerName);
    entry->DefInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = call.x, .Posy = call.y, .Power = call.matePower});
    entry->DefInfo->Name = call.mateName;
    entry->DefInfo->Head = FaceOf(call.mateName);
    entry->DefInfo->GangName = player.Data().GangName;
    list.Att.push_back(std::move(entry));
  }
  const PlayerData& data = player.Data();
  for (const auto& tower : Tower(player).TowerInfo) {
    if (!tower->NeedHelp || !tower->WarningInfo || !tower->WarningInfo->Enemy) continue;
    const WarningInfo& info = *tower->WarningInfo;
    auto entry = New<MassUnitHall>(MassUnitHall{.MaxNum = kMostHelpers,
                                                .StartTime = info.ArriveTime - kMarch,
                                                .EndTime = info.ArriveTime,
                                                .PlayerId = info.Enemy->PlayerId,
                                                .ArmyId = kMatesAttackerArmy});
    entry->AttInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = info.FromPos ? info.FromPos->X : 0,
                                                            .Posy = info.FromPos ? info.FromPos->Y : 0,
                                                            .Power = info.Enemy->Power});
    entry->AttInfo->Name = info.Enemy->Name;
    entry->AttInfo->GangName = info.Enemy->Fortress;
    entry->AttInfo->Head = info.Avatar;
    entry->DefInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = data.X, .Posy = data.Y, .Power = data.Power});
    entry->DefInfo->Name = data.Name;
    entry->DefInfo->Head = data.Avatar;
    entry->DefInfo->GangName = data.GangName;
    list.Att.push_back(std::move(entry));
  }
  return list;
}

// The call's march arrives at the mate's city; an army that answered stays there as any reinforcement does.
void CallEnds(Player& player, int64_t id) {
  if (Call(player).id == id) Call(player) = {};
}

// The guild mate who leads the guild's rally calls for help against a march on his city, which lands in five minutes;
// false when no mate leads one.
bool MateCallsForHelp(Player& player) {
  SeedMatesRally(player);
  const std::optional<MatesCity> city = RallyLeadersCity(player);
  if (!city) return false;
  Call(player) = MatesCall{.id = player.NewId(),
                           .mate = city->mate->PlayerId,
                           .matePower = city->mate->Power,
                           .mateName = city->mate->Name,
                           .x = city->x,
                           .y = city->y,
                           .startedAt = Now(),
                           .endsAt = Now() + kMarch};
  player.StartTimer(kMatesCallJob, Call(player).id, Call(player).endsAt);
  return true;
}

// The mate's call in the guild's chat, the line that his window's help button posts: a link to the call, in the words
// "I am under attack by <attacker> at <place>. Send help!".
void PostMatesCall(Player& player) {
  const MatesCall& call = Call(player);
  const std::string place = "<color=#67D940FF>(" + std::to_string(call.x) + "," + std::to_string(call.y) + ")</color>";
  constexpr int kCallText = 10677;
  // The mate's earlier call is over: its line gives way to the new one, so that calls heard while the lord is away
  // leave the channels' history to what else was said.
  const std::string link = "{a href=help|" + std::to_string(kMatesAttacker) + ":";
  player.State<SC_ChatMsgRecord>().Msg.RemoveWhere(
      [&](const Ptr<ChatMsgNotice>& line) { return line && line->Msg.starts_with(link); });
  PostToChat(player, New<ChatMsgNotice>(ChatMsgNotice{
                         .Chanel = ChatChanel::GangChanel,
                         .SpeakTime = Now(),
                         .Msg = link + std::to_string(kMatesAttackerArmy) + ":" + std::to_string(call.id) + "}_i" +
                                std::to_string(kCallText) + "_" + place + "_" + kMatesAttackerName + "_{/a}",
                         .Link = true,
                         .Type = SpeakerType::PlayerSpk,
                         .Player = New<ChatPlayer>(ChatPlayer{.Name = call.mateName,
                                                              .Head = FaceOf(call.mateName),
                                                              .Gang = player.Data().GangName,
                                                              .PlayerId = call.mate})}));
}

void PlanMateAttacked(Player& player, int64_t at) {
  player.State<NextMateAttacked>().at = at;
  player.StartTimer(kMateAttackedJob, 0, at);
}

// A march sets out on a mate's city: he calls for help, and the next comes an hour after it lands. One that finds a
// call still open, or no mate leading a rally, waits for the next; a lord out of his guild hears none.
void MateAttacked(Player& player, int64_t) {
  if (player.Data().GangId <= 0) {
    player.State<NextMateAttacked>().at = 0;
    return;
  }
  // A march that landed before the lord came back into the game was never his to answer.
  if (!CallOpen(player) && Lateness() < kMarch && MateCallsForHelp(player)) {
    PostMatesCall(player);
    PlanMateAttacked(player, Call(player).endsAt + kNextMateAttacked);
    return;
  }
  PlanMateAttacked(player, Now() + kNextMateAttacked);
}

// "callforhelp": the guild mate who leads a rally calls for help at once.
void CallForHelp(Player& player, const List<std::string>&) {
  if (!MateCallsForHelp(player)) throw ArgumentError("callforhelp: no guild mate leads a rally");
}

// An army of the lord's answers the mate's call: it sets out to reinforce his city. One army answers at a time.
bool Help(Player& player, const CS_WarnHelpApply& request) {
  if (Answered(player)) return false;
  const int64_t arrives = ReinforceMatesCity(player, request.MyArmyId, Call(player).x, Call(player).y);
  if (arrives == 0) return false;
  Call(player).helper = request.MyArmyId;
  Call(player).helperArrives = arrives;
  return true;
}

}  // namespace

SANDBOX_RULES(Watchtower) {
  rules.On(HelpInfo, Fields<CS_WarnHelpInfoMore>{{"PlayerId", kind::Other("lord", Attacking)},
                                                 {"ArmyId", kind::Index(0, kHighestArmy)}});
  rules.On(AskHelp, Fields<CS_WarnHelp>{{"GenerateId", kind::Other("warning", Warned)}});
  rules.On(HelpList);
  // Help goes to another member's city under attack: the mate's call that the help page lists. The lord's own calls
  // the help window does not offer to answer.
  rules.On(Help, Fields<CS_WarnHelpApply>{{"MyArmyId", kind::ArmyAtHomeWithSoldiers()},
                                          {"TarPlayerId", kind::Other("lord",
                                                                      [](Player& player, int64_t lord) {
                                                                        return lord == kMatesAttacker &&
                                                                               CallOpen(player);
                                                                      })},
                                          {"TarArmyId", kind::OneOf({kMatesAttackerArmy})}});
  rules.OnLogin([](Player& player) {
    ForgetArrived(player);
    player.Send(Tower(player));
    // One saved in a guild before the mates' calls came hears his first as if he had just joined.
    if (player.State<NextMateAttacked>().at == 0 && player.Data().GangId > 0)
      PlanMateAttacked(player, Now() + kFirstMateAttacked);
  });
  rules.OnTimer(std::string(kArrivalJob), Release);
  rules.OnCommand("attack", Attack);
  rules.OnCommand("retreat", Retreat);
  rules.OnCommand("callforhelp", CallForHelp);
  rules.OnTimer(std::string(kMatesCallJob), CallEnds);
  rules.OnTimer(std::string(kMateAttackedJob), MateAttacked);
  // A lord who joins or founds a guild hears a mate's call a quarter of an hour on.
  rules.OnEvent([](Player& player, const Deed& deed) {
    if (deed.kind == Deed::Kind::GuildJoined) PlanMateAttacked(player, Now() + kFirstMateAttacked);
  });
}

}  // namespace sandbox
