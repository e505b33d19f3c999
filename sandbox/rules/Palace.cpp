// The royal court: its seats and their holders, the national policy, the day's gifts and the visitors. Stand-in lords
// hold the seats at first; "king" makes the player the king, "post ID" seats the player on a post.

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "protocol/army/Armies.h"
#include "protocol/court/Offices.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int32_t kKing = 32, kTutor = 40, kOutcast = 50;
// An earned rank, which no seat of the court gives.
constexpr int32_t kMagistrate = 3;
constexpr int32_t kThroneType = 1, kHonourType = 2, kPunishmentType = 3;
constexpr int32_t kGiftsADay = 3;
constexpr int kVisitorsKept = 30;

struct CourtLord {
  int64_t id;
  std::string_view name;
  int32_t killScore;
};

// The map's lords, whom a search by name finds too.
constexpr CourtLord kCourtLords[] = {
    {9001, "Aldric", 5200}, {9002, "Brenna", 3100}, {9003, "Cedric", 2400},
    {9004, "Dagny", 800},   {9005, "Edmund", 1500}, {9006, "Freya", 400},
};

struct Seat {
  int64_t playerId = 0;
  std::string name;
  int32_t flowers = 0;
  SAVED(playerId, name, flowers);
};

// A strategy's uses today and what it did to each target.
struct Strategy {
  int64_t day = -1;
  int32_t used = 0, bought = 0;
  std::map<int64_t, int32_t> onTarget;
  SAVED(day, used, bought, onTarget);
};

struct Strategies {
  std::map<int32_t, Strategy> byId;
  std::map<int64_t, std::pair<int32_t, int64_t>> running;  // by target: the strategy and when its effect ends
  SAVED(byId, running);
};

struct Palace {
  std::map<int32_t, Seat> seats;  // by post
  int32_t guoce = 0;
  int64_t guoceEnds = 0;
  int64_t giftDay = -1;
  std::vector<int32_t> gifts;  // worship, congratulate, spurn: left today
  List<Ptr<HuangGongVisitor>> visitors;
  SAVED(seats, guoce, guoceEnds, giftDay, gifts, visitors);
};

// The day's gifts start anew as the day turns, before any request of the day reads them.
void TurnTheGiftDay(Palace& palace) {
  if (palace.giftDay == Today()) return;
  palace.giftDay = Today();
  palace.gifts.assign(3, kGiftsADay);
}

Palace& PalaceOf(Player& player) {
  const bool begun = player.Has<Palace>();
  Palace& palace = player.State<Palace>();
  if (!begun) TurnTheGiftDay(palace);
  return palace;
}

bool IsCourtPost(const GuanZhiDefine& row) {
  return row.Type == kThroneType || row.Type == kHonourType || row.Type == kPunishmentType;
}

int32_t OwnPost(Player& player) {
  for (const auto& [post, seat] : PalaceOf(player).seats) {
    if (seat.playerId == player.Data().Id) return post;
  }
  return 0;
}

bool IsKing(Player& player) { return OwnPost(player) == kKing; }

// The player is called by the court post held, else by the earned rank.
void Entitle(Player& player) {
  const int32_t post = OwnPost(player);
  player.Data().Guanzhi = post != 0 ? post : player.Data().TrueGuanzhi;
}

SC_HuangGong Court(Player& player) {
  Palace& palace = PalaceOf(player);
  SC_HuangGong court{.Myrole = OwnPost(player),
                     .Guoce = palace.guoceEnds > Now() ? palace.guoce : 0,
                     .GuoceTime = palace.guoceEnds,
                     .CanEnter = 1};
  for (const auto& row : Rows<GuanZhiDefine>()) {
    if (!IsCourtPost(*row)) continue;
    const Seat& seat = palace.seats[row->Id];
    court.Role.push_back(New<HuangGongPlayerData>(HuangGongPlayerData{
        .Name = seat.name, .Guan = row->Id, .Time = seat.flowers, .PlayerId = seat.playerId, .CanChangeTime = 3}));
  }
  for (const int32_t left : palace.gifts) court.GiftTime.push_back(left);
  return court;
}

void PushCourt(Player& player) {
  Entitle(player);
  player.Send(Court(player));
}

void Visit(Player& player, int32_t post, std::string name) {
  Palace& palace = PalaceOf(player);
  palace.visitors.push_back(
      New<HuangGongVisitor>(HuangGongVisitor{.GuanzhiId = post, .Name = std::move(name), .Time = Now()}));
  while (palace.visitors.Count() > kVisitorsKept) palace.visitors.erase(palace.visitors.begin());
}

// The court as a new role finds it: a king, a tutor and an outcast, and a lord of no post; each lord of the court bears
// a name of his own, never the player's, and the visitors' log names each at the post that the board shows.
void Seed(Player& player) {
  List<const CourtLord*> lords;
  for (const CourtLord& lord : kCourtLords) {
    if (lord.name != player.Data().Name) lords.push_back(&lord);
  }
  Palace& palace = PalaceOf(player);
  const auto seat = [&](int32_t post, const CourtLord& lord, int32_t flowers) {
    palace.seats[post] = {.playerId = lord.id, .name = std::string(lord.name), .flowers = flowers};
  };
  seat(kKing, *lords[0], 12);
  seat(kTutor, *lords[1], 4);
  seat(kOutcast, *lords[3], 1);
  palace.guoce = 1;
  palace.guoceEnds = Now() + 20 * 60 * kMinute;
  Visit(player, kTutor, std::string(lords[1]->name));
  Visit(player, kMagistrate, std::string(lords[2]->name));
  Visit(player, kOutcast, std::string(lords[3]->name));
}

SC_HuangGong Enter(Player& player, const CS_HuangGong&) {
  Visit(player, player.Data().Guanzhi, player.Data().Name);
  Entitle(player);
  return Court(player);
}

SC_HuangGongVisitPanel Visitors(Player& player, const CS_HuangGongVisitPanel&) {
  SC_HuangGongVisitPanel panel{.Systemnow = Now()};
  for (const auto& visitor : PalaceOf(player).visitors) panel.Visitor.push_back(visitor);
  return panel;
}

// Worship, congratulate or spurn the seat's holder (a seat of the court held by another lord: the gate's), once each
// for the day's count.
SC_SayGuan Greet(Player& player, const CS_SayGuan& request) {
  Palace& palace = PalaceOf(player);
  const auto& row = RowById<GuanZhiDefine>(request.Id);
  Seat& seat = palace.seats[request.Id];
  const int gift = row.Type == kThroneType ? 0 : row.Type == kHonourType ? 1 : 2;
  if (palace.gifts[gift] <= 0) return {};
  --palace.gifts[gift];
  if (row.Type != kPunishmentType) ++seat.flowers;
  const Goods gains =
      row.Type == kThroneType ? Goods{{kGold, 20}, {kFood, 2000}} : Goods{{kSilver, 100}, {kFood, 1000}};
  player.Grant(gains);
  SC_SayGuan reply{.Result = 1};
  for (const Amount& amount : gains) {
    reply.Item.push_back(
        New<SayGuanItem>(SayGuanItem{.ItemId = amount.item, .ItemNum = static_cast<int32_t>(amount.count)}));
  }
  PushCourt(player);
  return reply;
}

// The king seats a lord of the ranking (the gate's): from the list, or by name at the post's price.
bool Appoint(Player& player, const CS_UpGuan& request) {
  const auto row = FindRow(&GuanZhiDefine::Id, request.GuanId);
  const CourtLord* lord = &*std::ranges::find(kCourtLords, request.PlayerId, &CourtLord::id);
  if (request.Type == 1 && !game::Trim(row->RmConsume).empty() && !player.Charge(Goods(row->RmConsume))) return false;
  Palace& palace = PalaceOf(player);
  for (auto& [post, seat] : palace.seats) {
    if (seat.playerId == lord->id) seat = {};
  }
  palace.seats[row->Id] = {.playerId = lord->id, .name = std::string(lord->name), .flowers = 0};
  PushCourt(player);
  return true;
}

// The king empties a held seat other than his own (the gate's).
bool Dismiss(Player& player, const CS_DownGuan& request) {
  PalaceOf(player).seats[request.Id] = {};
  PushCourt(player);
  return true;
}

bool Resign(Player& player, const CS_ByeGuan&) {
  PalaceOf(player).seats[OwnPost(player)] = {};
  PushCourt(player);
  return true;
}

// A lord on a punishment post rises with an army and throws off the post; the post and the army, one of the lord's at
// home with soldiers as the army picker offers it, are the gate's.
void Revolt(Player& player, const CS_GuanZhiQiYi&) {
  PalaceOf(player).seats[OwnPost(player)] = {};
  PushCourt(player);
}

bool SetPolicy(Player& player, const CS_GuoCe& request) {
  const auto row = FindRow(&KingBuffDefine::Id, request.Id);
  if (!game::Trim(row->Consume).empty() && !player.Charge(Goods(row->Consume))) return false;
  Palace& palace = PalaceOf(player);
  palace.guoce = row->Id;
  palace.guoceEnds = Now() + int64_t{row->Time} * kSecond;
  PushCourt(player);
  return true;
}

// The grand assembly calls every lord to the court with an edict.
bool Assemble(Player& player, const CS_NoticeHuangGong&) {
  const auto throne = FindRow(&GuanZhiDefine::Id, kKing);
  if (!throne) return false;
  if (!game::Trim(throne->RmConsume).empty() && !player.Charge(Goods(throne->RmConsume))) return false;
  player.Send(SC_NoticeHuangGong{});
  return true;
}

SC_GetPlayerLevelRank Ranking(Player& player, const CS_GetPlayerLevelRank&) {
  SC_GetPlayerLevelRank ranking{.Time = Now(), .MaxCount = 50};
  int level = 40;
  for (const CourtLord& lord : kCourtLords) {
    ranking.Datas.push_back(New<PlayerLevelRankData>(PlayerLevelRankData{
        .PlayerId = lord.id, .Level = level--, .KillScore = lord.killScore, .PlayerName = std::string(lord.name)}));
  }
  ranking.Datas.push_back(New<PlayerLevelRankData>(PlayerLevelRankData{.PlayerId = player.Data().Id,
                                                                       .Level = player.Data().PlayerLevel,
                                                                       .KillScore = 9000,
                                                                       .PlayerName = player.Data().Name}));
  return ranking;
}

// A strategy's uses are the day's: one first used today begins with today, and all start anew as the day turns.
Strategy& StrategyOf(Player& player, int32_t id) {
  auto& byId = player.State<Strategies>().byId;
  const auto [at, made] = byId.try_emplace(id);
  if (made) at->second = {.day = Today()};
  return at->second;
}

void StartTheStrategiesDay(Player& player) {
  if (!player.Has<Strategies>()) return;
  for (auto& [id, strategy] : player.State<Strategies>().byId) {
    if (strategy.day != Today()) strategy = {.day = Today()};
  }
}

int32_t UsesLeft(const Strategy& strategy, const GuanzhiCelueDefine& row) {
  return std::max(0, row.UseTime + strategy.bought - strategy.used);
}
int32_t UsesLeft(Player& player, const GuanzhiCelueDefine& row) { return UsesLeft(StrategyOf(player, row.Id), row); }

// A strategy as it stands, for a read: one not yet used is today's, unused.
Strategy StrategyAsShown(Player& player, int32_t id) {
  if (!player.Has<Strategies>()) return {.day = Today()};
  const auto& byId = player.State<Strategies>().byId;
  const auto found = byId.find(id);
  return found == byId.end() ? Strategy{.day = Today()} : found->second;
}

SC_CeLuePanel StrategyPanel(Player& player, const CS_CeLuePanel& request) {
  SC_CeLuePanel panel{.Result = 1};
  for (const auto& row : Rows<GuanzhiCelueDefine>()) {
    const Strategy strategy = StrategyAsShown(player, row->Id);
    const auto onTarget = strategy.onTarget.find(request.SpritId);
    panel.CelueData.push_back(
        New<CelueData>(CelueData{.Id = row->Id,
                                 .Use = UsesLeft(strategy, *row),
                                 .TarUse = onTarget == strategy.onTarget.end() ? 0 : onTarget->second,
                                 .BuyTime = strategy.bought}));
  }
  if (!player.Has<Strategies>()) return panel;
  const auto running = player.State<Strategies>().running.find(request.SpritId);
  if (running != player.State<Strategies>().running.end() && running->second.second > Now()) {
    panel.BuffCelue = running->second.first;
    panel.BuffEndTime = running->second.second;
  }
  return panel;
}

// A strategy runs on its target for an hour; the target may take only so many of one kind.
bool UseStrategy(Player& player, const CS_Celue& request) {
  const auto row = FindRow(&GuanzhiCelueDefine::Id, request.Id);
  if (UsesLeft(player, *row) <= 0) return false;
  Strategy& strategy = StrategyOf(player, row->Id);
  if (strategy.onTarget[request.TargetPlayer] >= row->GiveTime) return false;
  ++strategy.used;
  ++strategy.onTarget[request.TargetPlayer];
  player.State<Strategies>().running[request.TargetPlayer] = {row->Id, Now() + 60 * kMinute};
  return true;
}

bool BuyStrategyUse(Player& player, const CS_BuyCelueTime& request) {
  Strategy& strategy = StrategyOf(player, request.Id);
  const auto offer = FindRow<GuanZhiBuyDefine>(
      [&](const GuanZhiBuyDefine& row) { return row.CelueId == request.Id && row.Time == strategy.bought + 1; });
  if (!offer || !player.Charge(Goods(offer->Consume))) return false;
  ++strategy.bought;
  return true;
}

void TakeThrone(Player& player, const List<std::string>&) {
  Palace& palace = PalaceOf(player);
  for (auto& [post, seat] : palace.seats) {
    if (seat.playerId == player.Data().Id) seat = {};
  }
  palace.seats[kKing] = {.playerId = player.Data().Id, .name = player.Data().Name, .flowers = 0};
  PushCourt(player);
}

void TakePost(Player& player, const List<std::string>& arguments) {
  const int32_t post = arguments.empty() ? 40 : game::TryParseInt(arguments[0]).value_or(40);
  Palace& palace = PalaceOf(player);
  for (auto& [id, seat] : palace.seats) {
    if (seat.playerId == player.Data().Id) seat = {};
  }
  palace.seats[post] = {.playerId = player.Data().Id, .name = player.Data().Name, .flowers = 0};
  PushCourt(player);
}

// "acted GIVETYPE": another lord's strategy or judgement reaches the player.
void ActedOn(Player& player, const List<std::string>& arguments) {
  const int32_t type = arguments.empty() ? 2 : game::TryParseInt(arguments[0]).value_or(2);
  player.Send(SC_ShowGivePanel{.GiveType = type,
                               .ItemId = kSilver,
                               .ItemNum = 400,
                               .FromGuanzhiId = kKing,
                               .FromPlayerName = std::string(kCourtLords[0].name)});
}

}  // namespace

namespace {

// ---- What the court's windows offer, for the gate

// The throne's buttons: appointing, dismissing, the policies and the grand assembly are the king's alone.
auto KingsOnly() {
  return kind::Needs("a lord not on the throne", [](Player& player, const auto&) { return IsKing(player); });
}

bool IsPost(int64_t id, std::initializer_list<int32_t> types) {
  const auto row = id <= kInt32Top ? FindRow(&GuanZhiDefine::Id, static_cast<int32_t>(id)) : nullptr;
  return row && std::ranges::find(types, row->Type) != types.end();
}

// A seat of the court with a lord on it, whom the seat's buttons greet or dismiss.
bool HeldSeat(Player& player, int64_t post) {
  const auto& seats = PalaceOf(player).seats;
  const auto seat = seats.find(static_cast<int32_t>(post));
  return IsPost(post, {kThroneType, kHonourType, kPunishmentType}) && seat != seats.end() && seat->second.playerId != 0;
}

// A lord of the court's ranking, the lord himself left out; an honour post from the list goes only to one with the
// kills that the settings ask, while a lord found by name may take any post.
bool Appointable(Player& player, const CS_UpGuan& request, int64_t id) {
  const auto lord = std::ranges::find(kCourtLords, id, &CourtLord::id);
  if (lord == std::end(kCourtLords) || id == player.Data().Id) return false;
  return request.Type != 0 || !IsPost(request.GuanId, {kHonourType}) ||
         lord->killScore >= OnlyRow<GlobalConfigDefine>().UpGuanNeedDayKill;
}

// A lord's city on the map, whose menu offers the tactics window: not the lord's own, and only to a lord of an office.
bool StrategyTarget(Player& player, int64_t id) {
  return player.Data().Guanzhi > 0 && id != player.Data().Id && StandInLordOf(id).has_value();
}

// The tactics window offers the strategies of the lord's earned rank; the king has them all.
bool StrategyOpen(Player& player, int64_t id) {
  if (!FindRow(&GuanzhiCelueDefine::Id, static_cast<int32_t>(id))) return false;
  if (player.Data().Guanzhi == kKing) return true;
  const auto rank = FindRow(&GuanZhiDefine::Id, player.Data().TrueGuanzhi);
  if (!rank) return false;
  return std::ranges::any_of(game::Split(rank->Celue, ','),
                             [&](const std::string& part) { return game::TryParseInt(game::Trim(part)) == id; });
}

}  // namespace

SANDBOX_RULES(Palace) {
  rules.Reads<CS_CeLuePanel, CS_GetPlayerLevelRank, CS_HuangGongVisitPanel>();
  rules.OnEvent([](Player& player, const NewDay&) { StartTheStrategiesDay(player); });
  rules.OnUpkeep([](Player& player) {
    if (player.Has<Palace>()) TurnTheGiftDay(player.State<Palace>());
  });
  rules.On(Enter);
  rules.On(Visitors);
  // A seat's greeting goes to the lord on it, never to the lord himself.
  rules.On(Greet, Fields<CS_SayGuan>{{"Id", kind::Choice([](Player& player, int64_t post) {
                                              return HeldSeat(player, post) &&
                                                     PalaceOf(player).seats[static_cast<int32_t>(post)].playerId !=
                                                         player.Data().Id;
                                            }).Named("post")}});
  rules.On(Appoint, Fields<CS_UpGuan>{
                        {"", KingsOnly()},
                        {"GuanId", kind::Choice([](Player&, int64_t post) {
                                     return IsPost(post, {kHonourType, kPunishmentType});
                                   }).Named("post")},
                        {"Type", kind::OneOf({0, 1})},
                        {"PlayerId", kind::Other("lord", Appointable)},
                    });
  rules.On(Dismiss, Fields<CS_DownGuan>{
                        {"", KingsOnly()},
                        {"Id", kind::Choice([](Player& player, int64_t post) {
                                 return post != kKing && HeldSeat(player, post);
                               }).Named("post")},
                    });
  rules.On(Resign,
           Fields<CS_ByeGuan>{{"", kind::Needs("a lord of no post but the throne", [](Player& player, const auto&) {
                                 return OwnPost(player) != 0 && !IsKing(player);
                               })}});
  // Only a punishment post offers a rising, with an army of the picker's.
  rules.On(
      Revolt,
      Fields<CS_GuanZhiQiYi>{
          {"", kind::Needs("a lord on no punishment post",
                           [](Player& player, const auto&) { return IsPost(OwnPost(player), {kPunishmentType}); })},
          {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
      });
  rules.On(SetPolicy, Fields<CS_GuoCe>{
                          {"", KingsOnly()},
                          {"Id", kind::Choice([](Player&, int64_t id) {
                                   return FindRow(&KingBuffDefine::Id, static_cast<int32_t>(id)) != nullptr;
                                 }).Named("policy")},
                      });
  rules.On(Assemble, Fields<CS_NoticeHuangGong>{{"", KingsOnly()}});
  rules.On(Ranking);
  rules.On(StrategyPanel, Fields<CS_CeLuePanel>{{"SpritId", kind::Other("lord", StrategyTarget)}});
  // The tactics window hides the use button of a strategy that the lord's rank leaves locked.
  rules.On(UseStrategy, Fields<CS_Celue>{
                            {"TargetPlayer", kind::Other("lord", StrategyTarget)},
                            {"Id", kind::Choice(StrategyOpen).Named("strategy")},
                            {"Param", kind::OneOf({0})},
                        });
  // Its buy button is there for every strategy, locked or not; the window opens only to a lord of an office.
  rules.On(BuyStrategyUse, Fields<CS_BuyCelueTime>{
                               {"", kind::Needs("a lord of no office",
                                                [](Player& player, const auto&) { return player.Data().Guanzhi > 0; })},
                               {"Id", kind::Choice([](Player&, int64_t id) {
                                        return FindRow(&GuanzhiCelueDefine::Id, static_cast<int32_t>(id)) != nullptr;
                                      }).Named("strategy")}});
  rules.OnCreate(Seed);
  rules.OnCommand("king", TakeThrone);
  rules.OnCommand("post", TakePost);
  rules.OnCommand("acted", ActedOn);
}

}  // namespace sandbox
