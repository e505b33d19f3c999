// The guild at war: rallies that the player opens or joins, which guild mates join too and which, when the gathering
// ends, march into a battle played back like any other. A guild mate keeps one rally of their own open for the player.
// The guild's fortress: built, moved, given experience and shielded, with a guild mate's army in its garrison; other
// guilds' fortresses stand at level 3. The fund shop sells for guild fund and keeps the guild's log of purchases. The
// treasury pays a salary a day.

#include "sandbox/rules/GuildWar.h"
#include "config/guild/Guild.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Rallies.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr std::string_view kRallyJob = "rally";
constexpr int32_t kRallySize = 5;
constexpr int64_t kMateId = 7'700'001;
constexpr int32_t kMateArmy = 2;
constexpr int64_t kMateRallyTime = 30 * kMinute;

struct Mate {
  int64_t id;
  const char* name;
  int64_t power;
};
constexpr Mate kMates[] = {
    {kMateId, "Edric Vane", 182'000}, {7'700'002, "Bryn Ashford", 96'000}, {7'700'003, "Maud Tarrow", 121'000}};

struct Rallies {
  List<Ptr<SC_MassInfo>> open;
  bool seeded = false;
  SAVED(open, seeded);
};

Rallies& State(Player& player) { return player.State<Rallies>(); }
bool InGuild(Player& player) { return player.Data().GangId > 0 && player.State<SC_GangMain>().Gang; }
std::string GuildName(Player& player) {
  const auto& gang = player.State<SC_GangMain>().Gang;
  return gang ? gang->Name : std::string();
}

Ptr<MassUnitInfo> Unit(const Mate& mate, int64_t arrives, int32_t lead) {
  return New<MassUnitInfo>(MassUnitInfo{.PlayerId = mate.id,
                                        .Power = mate.power,
                                        .Name = mate.name,
                                        .Head = "RandomHead",
                                        .GoEndTime = arrives,
                                        .Lead = lead});
}

Ptr<MassUnitInfo> Own(Player& player, int32_t army, int32_t lead, int64_t arrives) {
  const PlayerData& data = player.Data();
  return New<MassUnitInfo>(MassUnitInfo{.PlayerId = data.Id,
                                        .Power = data.Power,
                                        .Name = data.Name,
                                        .Head = data.Avatar,
                                        .GoEndTime = arrives,
                                        .Lead = lead,
                                        .ArmyInfo = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = army})});
}

std::string TargetName(Player& player, int x, int y) {
  const Ptr<SC_ViewMoveOne> object = ObjectAt(player, x, y);
  if (object && !object->Name.empty()) return object->Name;
  return "Red Hand raiders";
}

Ptr<SC_MassInfo> Find(Player& player, int64_t massId) {
  return State(player).open.Find([&](const Ptr<SC_MassInfo>& rally) { return rally->MassId == massId; });
}

bool Joined(const SC_MassInfo& rally, int64_t playerId) {
  return std::ranges::any_of(rally.Units, [&](const Ptr<MassUnitInfo>& unit) { return unit->PlayerId == playerId; });
}

void Count(SC_MassInfo& rally) { rally.CurrNum = static_cast<int32_t>(rally.Units.size()); }

// The rally as the battle list shows it: the leader's city against the target.
Ptr<MassUnitHall> Entry(Player& player, const SC_MassInfo& rally) {
  const Ptr<MassUnitInfo> leader = rally.Units.empty() ? nullptr : rally.Units.front();
  const bool own = rally.PlayerId == player.Data().Id;
  const int32_t leaderX = own ? player.Data().X : rally.Posx - 6, leaderY = own ? player.Data().Y : rally.Posy + 4;
  return New<MassUnitHall>(MassUnitHall{
      .CurrNum = rally.CurrNum,
      .MaxNum = rally.MaxNum,
      .StartTime = rally.StartTime,
      .EndTime = rally.JijieEndTime,
      .PlayerId = rally.PlayerId,
      .ArmyId = rally.ArmyId,
      .IsCanJion = !Joined(rally, player.Data().Id) && rally.CurrNum < rally.MaxNum ? 1 : 0,
      .AttInfo = New<MassUnitHallInfo>(MassUnitHallInfo{.Posx = leaderX,
                                                        .Posy = leaderY,
                                                        .Power = leader ? leader->Power : 0,
                                                        .Head = leader ? leader->Head : std::string(),
                                                        .Name = leader ? leader->Name : std::string(),
                                                        .GangName = GuildName(player)}),
      .DefInfo = New<MassUnitHallInfo>(MassUnitHallInfo{
          .Posx = rally.Posx, .Posy = rally.Posy, .Power = 12'000, .Head = rally.HeadTar, .Name = rally.NameTar}),
      .MassId = rally.MassId});
}

SC_MassList Listing(Player& player) {
  SC_MassList list;
  if (!InGuild(player)) return list;
  for (const auto& rally : State(player).open) list.Att.push_back(Entry(player, *rally));
  return list;
}

// A guild mate's rally on raiders near the player's city, open for the player to join.
void Seed(Player& player) {
  Rallies& rallies = State(player);
  if (rallies.seeded || !InGuild(player)) return;
  rallies.seeded = true;
  const int64_t now = Now();
  auto rally = New<SC_MassInfo>(SC_MassInfo{.JijieEndTime = now + kMateRallyTime,
                                            .Posx = player.Data().X + 3,
                                            .Posy = player.Data().Y - 2,
                                            .NameTar = "Red Hand raiders",
                                            .HeadTar = "SearchRaiders",
                                            .StartTime = now,
                                            .MaxNum = kRallySize,
                                            .PlayerId = kMateId,
                                            .ArmyId = kMateArmy,
                                            .MassId = player.NewId()});
  rally->Units.push_back(Unit(kMates[0], now, 1));
  rally->Units.push_back(Unit(kMates[2], now + 2 * kMinute, 0));
  Count(*rally);
  rallies.open.push_back(rally);
  player.StartTimer(kRallyJob, rally->MassId, rally->JijieEndTime);
}

SC_MassList Lists(Player& player, const CS_MassList&) {
  Seed(player);
  return Listing(player);
}

// The leader's army sets out; two guild mates answer the call on their way.
SC_MassInfo Open(Player& player, const CS_MassSend& request) {
  if (!InGuild(player) || request.ArmyId < 1) return {};
  const int64_t now = Now();
  const int64_t gathering = std::max(request.Time, 1) * kMinute;
  auto rally = New<SC_MassInfo>(SC_MassInfo{.JijieEndTime = now + gathering,
                                            .Posx = request.Posx,
                                            .Posy = request.Posy,
                                            .NameTar = TargetName(player, request.Posx, request.Posy),
                                            .HeadTar = "SearchRaiders",
                                            .StartTime = now,
                                            .MaxNum = kRallySize,
                                            .PlayerId = player.Data().Id,
                                            .ArmyId = request.ArmyId,
                                            .MassId = player.NewId()});
  rally->Units.push_back(Own(player, request.ArmyId, 1, now));
  rally->Units.push_back(Unit(kMates[1], now + std::min(gathering / 2, 2 * kMinute), 0));
  rally->Units.push_back(Unit(kMates[2], now + std::min(gathering, 4 * kMinute), 0));
  Count(*rally);
  State(player).open.push_back(rally);
  player.StartTimer(kRallyJob, rally->MassId, rally->JijieEndTime);
  player.Send(Listing(player));
  return *rally;
}

SC_MassInfo Details(Player& player, const CS_MassInfo& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != request.PlayerId || rally->ArmyId != request.ArmyId) return {};
  return *rally;
}

bool Join(Player& player, const CS_MassApply& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != request.TarPlayerId || rally->ArmyId != request.TarArmyId) return false;
  if (request.MyArmyId < 1 || rally->Type != 0 || rally->CurrNum >= rally->MaxNum) return false;
  if (Joined(*rally, player.Data().Id)) return false;
  rally->Units.push_back(Own(player, request.MyArmyId, 0, Now() + std::min(rally->JijieEndTime - Now(), kMinute)));
  Count(*rally);
  player.Send(*rally);
  player.Send(Listing(player));
  return true;
}

// Only the leader calls a rally off, and only while it gathers.
bool Cancel(Player& player, const CS_MassCancel& request) {
  const Ptr<SC_MassInfo> rally = Find(player, request.MassId);
  if (!rally || rally->PlayerId != player.Data().Id || rally->ArmyId != request.ArmyId || rally->Type != 0) {
    return false;
  }
  player.CancelTimer(kRallyJob, rally->MassId);
  State(player).open.Remove(rally);
  player.Send(Listing(player));
  return true;
}

// The gathering ends: the rally marches, and a rally the player is in fights its target.
void March(Player& player, int64_t massId) {
  const Ptr<SC_MassInfo> rally = Find(player, massId);
  if (!rally) return;
  State(player).open.Remove(rally);
  player.Send(Listing(player));
  if (Joined(*rally, player.Data().Id)) StartBattle(player, SampleArmies(player), 1);
}

// ---- The fortress

constexpr int32_t kForeignLevel = 3;

SC_GangCastlePanel& Fortress(Player& player) {
  SC_GangCastlePanel& panel = player.State<SC_GangCastlePanel>();
  const int64_t guild = player.Data().GangId;
  if (!panel.Base || panel.Base->GangId != guild) {
    panel = SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.GangId = guild})};
  }
  panel.Base->Name = GuildName(player);
  return panel;
}

Ptr<GangCastleDefine> LevelRow(int32_t level) { return FindRow(&GangCastleDefine::Level, level); }

SC_GangCastlePanel Panel(Player& player, const CS_GangCastlePanel& request) {
  if (request.GangId == 0 || request.GangId == player.Data().GangId) {
    if (!InGuild(player)) return {};
    return Fortress(player);
  }
  const auto row = LevelRow(kForeignLevel);
  return SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.Level = kForeignLevel,
                                                                       .GangId = request.GangId,
                                                                       .Name = "Iron Wardens",
                                                                       .NameSimple = "IRW",
                                                                       .Exp = 0,
                                                                       .Defence = row ? row->Defence * 3 / 4 : 0,
                                                                       .PosX = player.Data().X + 9,
                                                                       .PosY = player.Data().Y + 7})};
}

// Founding at level 1 (with a full wall), or moving the fortress that stands.
bool Build(Player& player, const CS_GangCastleBuild& request) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  GangCantleBase& base = *panel.Base;
  if ((request.IsBuild == 0) != (base.Level < 1)) return false;
  if (request.IsBuild == 0) {
    base.Level = 1;
    const auto row = LevelRow(1);
    base.Defence = row ? row->Defence : 0;
  }
  base.PosX = request.Posx;
  base.PosY = request.Posy;
  player.Send(panel);
  return true;
}

bool AddExp(Player& player, const CS_GangCastleAddExp&) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  GangCantleBase& base = *panel.Base;
  const auto row = LevelRow(base.Level);
  if (base.Level < 1 || !row || panel.ExpAddTime > Now()) return false;
  base.Exp += row->ExpOnce;
  const auto next = LevelRow(base.Level + 1);
  if (next && row->Exp > 0 && base.Exp >= row->Exp) {
    base.Exp -= row->Exp;
    base.Level += 1;
  }
  panel.ExpAddTime = Now() + row->ExpCd * kSecond;
  player.Send(panel);
  return true;
}

bool Shield(Player& player, const CS_GangCastleOpenShield&) {
  if (!InGuild(player)) return false;
  SC_GangCastlePanel& panel = Fortress(player);
  const auto row = LevelRow(panel.Base->Level);
  if (panel.Base->Level < 1 || !row || panel.ShieldCdTime > Now()) return false;
  panel.ShieldLastTime = Now() + row->ProContinue * kHour;
  panel.ShieldCdTime = panel.ShieldLastTime + row->ProCd * kHour;
  player.Send(panel);
  return true;
}

SC_GangCastleArmys Garrison(Player& player, const CS_GangCastleArmys&) {
  if (!InGuild(player)) return {};
  SC_GangCastleArmys armies{.Base = Fortress(player).Base};
  if (armies.Base->Level < 1) return armies;
  auto group = New<GroupInfo>(GroupInfo{.HeroId = 10027, .SoldId = 1001, .SoldNum = 800});
  auto team = New<ArmyInfoOne>(ArmyInfoOne{.TeamId = kMateArmy});
  team->ArmyInfo.push_back(group);
  armies.Armys.push_back(New<OtherArmyInfo>(OtherArmyInfo{
      .PlayerId = kMates[0].id, .Name = kMates[0].name, .Head = "RandomHead", .ArmyInfoOne = team, .Power = 48'000}));
  return armies;
}

// ---- The fund shop

struct FundShop {
  List<Ptr<GangBuyFundRecord>> log;
  SAVED(log);
};

// The guild's purchases, newest first; a guild mate bought once before the player came.
SC_GangBuyFundRecord Purchases(Player& player, const CS_GangBuyFundRecord&) {
  SC_GangBuyFundRecord record;
  if (!InGuild(player)) return record;
  for (const auto& entry : player.State<FundShop>().log) record.Info.push_back(entry);
  return record;
}

constexpr int32_t kFundTooSmallTip = 8340000;

// A purchase that the fund cannot pay for is refused with a word, as a client shows nothing of its own.
bool BuyFund(Player& player, const CS_GangBuyFund& request) {
  if (!InGuild(player)) return false;
  const auto row = FindRow(&GangFundShopDefine::GoodsId, request.GoodsId);
  if (!row) return false;
  if (!player.Charge(Goods(row->Cost))) {
    player.Send(SC_TipMsg{.MsgId = kFundTooSmallTip});
    return false;
  }
  player.Grant(Goods(row->Give));
  auto& log = player.State<FundShop>().log;
  log.Insert(0, New<GangBuyFundRecord>(GangBuyFundRecord{.GoodsId = row->GoodsId,
                                                         .Duty = player.State<SC_GangMain>().Duty,
                                                         .Name = player.Data().Name,
                                                         .Time = Now()}));
  return true;
}

// ---- The treasury

constexpr int64_t kSalaryEvery = 24 * kHour;
constexpr int32_t kSalaryReady = 1, kSalaryTaken = 2;

struct Pay {
  int64_t nextAt = 0;  // 0: the first salary waits
  SAVED(nextAt);
};

Ptr<GangRes> Res(int32_t item, int32_t count) { return New<GangRes>(GangRes{.ItemId = item, .ItemNum = count}); }

// A leader is paid more than a member.
List<Ptr<GangRes>> SalaryOf(Player& player) {
  const int32_t scale = player.State<SC_GangMain>().Duty == 1 ? 2 : 1;
  return {Res(13, 5000 * scale), Res(14, 5000 * scale), Res(10, 20 * scale)};
}

bool ClaimSalary(Player& player, const CS_GangSalary&) {
  if (!InGuild(player)) return false;
  Pay& pay = player.State<Pay>();
  if (pay.nextAt > Now()) return false;
  for (const auto& res : SalaryOf(player)) player.Grant(res->ItemId, res->ItemNum);
  pay.nextAt = Now() + kSalaryEvery;
  player.Send(Treasury(player));
  return true;
}

}  // namespace

SC_GangHouse Treasury(Player& player) {
  if (!InGuild(player)) return {};
  const Pay& pay = player.State<Pay>();
  SC_GangHouse house{.Salary = pay.nextAt > Now() ? kSalaryTaken : kSalaryReady,
                     .CiityScore = 120,
                     .DutyOld = player.State<SC_GangMain>().Duty,
                     .CanTime = pay.nextAt};
  for (auto& res : List<Ptr<GangRes>>{Res(21, static_cast<int32_t>(player.Count(21))), Res(15, 42'000),
                                      Res(13, 180'000), Res(14, 150'000)}) {
    house.Stone.push_back(res);
  }
  for (const auto& res : SalaryOf(player)) house.DutyRes.push_back(res);
  auto city = New<GangHouseCity>(
      GangHouseCity{.Cityid = 2, .X = 384, .Y = 128, .RefTime = Now() + 6 * kHour, .CanGet = 1, .AwardId = 190003});
  city->Effects.push_back(64201);
  city->Effects.push_back(64203);
  house.Citys.push_back(city);
  return house;
}

namespace {}  // namespace

SANDBOX_RULES(GuildWar) {
  rules.On(Lists);
  rules.On(Open);
  rules.On(Details);
  rules.On(Join);
  rules.On(Cancel);
  rules.OnTimer(std::string(kRallyJob), March);
  rules.On(Panel);
  rules.On(Build);
  rules.On(AddExp);
  rules.On(Shield);
  rules.On(Garrison);
  rules.On(Purchases);
  rules.On(BuyFund);
  rules.On(ClaimSalary);
}

}  // namespace sandbox
