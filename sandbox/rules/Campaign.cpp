// The chapter war campaign: its progress, bought attempts and sweeps, and its wars. An instance's attempts and the
// purchases of more are the day's: at midnight each instance has its row's DayNum again and nothing bought.
// A war runs in turns: the player's side (6) acts with the
// armies it brought, then a simple enemy (5) marches on the nearest of them and strikes when it stands beside one.
// Every resolved step is pushed as one action. A war left running is announced at log-in, so that the client returns
// to it; a counter-attack is the invasion rules'.

#include <algorithm>
#include <cstdlib>
#include <set>

#include "common/text/Parse.h"
#include "config/campaign/GodsWar.h"
#include "config/items/Items.h"
#include "protocol/app/Session.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Invasion.h"

namespace sandbox {
namespace {

// Attempts that can be bought for one instance.
constexpr int32_t kBuyableAttempts = 2;
// A sweep needs the full score.
constexpr int32_t kFullScore = 3;
// A drop row of this kind names one item that may come, "2|item".
constexpr std::string_view kOneItem = "2|";
constexpr int32_t kOwnSide = 6, kEnemySide = 5, kEnemySeat = 8;
constexpr int32_t kMove = 1, kAttack = 3, kNightRest = 5, kRest = 6;
constexpr int32_t kNight = 4;
constexpr int32_t kFullEnergy = 10;
constexpr int32_t kMaxArmies = 5;
// What one strike of the player's and one of the enemy's take from the struck army, what the struck army's answer
// takes back, and what a rest heals.
constexpr int32_t kOwnStrike = 45, kEnemyStrike = 20, kAnswer = 10, kRestHeal = 10;
// Report lines (TipMsg rows): a march, a strike, a rest.
constexpr int32_t kReportMarch = 8110001, kReportStrike = 8110002, kReportRest = 8110003;

struct RunningInstances {
  int32_t war = 0;
  SAVED(war);
};

/// The running war: its instance, the turn and whether the end is owed to the client.
struct CampaignWar {
  int32_t insId = 0;
  int32_t round = 0;
  int32_t timeType = 0;
  int32_t side = 0;
  int32_t isAuto = 0;
  int32_t result = 0;  // 0 running, 1 won, 2 lost: the end is sent once the client has played everything
  int32_t nextId = 0;
  SAVED(insId, round, timeType, side, isAuto, result, nextId);
};

struct StartCell {
  int32_t x, y;
};
constexpr StartCell kOwnStarts[kMaxArmies] = {{48, 64}, {47, 65}, {48, 66}, {46, 64}, {47, 63}};
constexpr StartCell kEnemyStart{50, 66};
constexpr int32_t kEnemyHero = 10079;
constexpr StartCell kEnemySeatCell{52, 69};

List<Ptr<GodsWarArea>>& Areas(Player& player) { return player.State<SC_GodsWarAreas>().Gwas; }

Ptr<GodsWarArea> FindArea(Player& player, int32_t id) {
  for (const auto& area : Areas(player)) {
    if (area->Id == id) return area;
  }
  return nullptr;
}

Ptr<GodsWarPoint> Point(int32_t x, int32_t y) { return New<GodsWarPoint>(GodsWarPoint{.X = x, .Y = y}); }

int32_t Steps(const GodsWarPoint& a, const GodsWarPoint& b) { return std::abs(a.X - b.X) + std::abs(a.Y - b.Y); }

Ptr<GodsWarJindu> Record(Player& player, int32_t instance);

SC_GodsWarJindu& Records(Player& player) { return player.State<SC_GodsWarJindu>(); }

// Each instance's attempts are refilled and its purchases cleared as the day turns, online or on the return.
void RefillTheDaysAttempts(Player& player) {
  for (const Ptr<GodsWarJindu>& record : Records(player).Data) {
    const Ptr<GodsWarDefine> row = record ? FindRow(&GodsWarDefine::Id, record->InsId) : nullptr;
    if (!row) continue;
    record->SurplusNum = row->DayNum;
    record->BuyNum = 0;
  }
  player.Send(Records(player));
}

// The instance's record, made with a day's attempts when it has none yet.
Ptr<GodsWarJindu> ProgressOf(Player& player, int32_t insId, int32_t dayNum) {
  if (const Ptr<GodsWarJindu> record = Record(player, insId)) return record;
  auto record = New<GodsWarJindu>(GodsWarJindu{.InsId = insId, .SurplusNum = dayNum, .BuyNumMax = kBuyableAttempts});
  Records(player).Data.push_back(record);
  return record;
}

Ptr<GodsWarArea> NewArmy(CampaignWar& war, int32_t side, StartCell cell, int32_t heroId, int32_t soldId,
                         int32_t soldiers) {
  return New<GodsWarArea>(GodsWarArea{.Id = ++war.nextId,
                                      .CurrPoint = Point(cell.x, cell.y),
                                      .Energy = kFullEnergy,
                                      .ArmyType = side,
                                      .Hero = New<GodsWarHero>(GodsWarHero{.HeroId = heroId,
                                                                           .HeroHp = 100,
                                                                           .HeroHpMax = 100,
                                                                           .SoldId = soldId,
                                                                           .SoldNum = soldiers,
                                                                           .SoldNumMax = soldiers,
                                                                           .AttDis = 1,
                                                                           .MoveDis = side == kOwnSide ? 3 : 2,
                                                                           .ViewDis = 3})});
}

void SendState(Player& player) {
  const CampaignWar& war = player.State<CampaignWar>();
  player.Send(player.State<SC_GodsWarAreas>());
  player.Send(SC_GodsWarInfo{.Round = war.round, .TimeType = war.timeType, .ArmyType = war.side});
  player.Send(player.State<SC_GodsWarBuffs>());
  player.Send(SC_GodsWarAuto{.IsAuto = war.isAuto, .InsTime = Now() + 5 * kSecond});
}

void Report(Player& player, int32_t line, List<std::string> values) {
  const auto report = New<GodsWarRepot>(GodsWarRepot{.Id = line, .Round = player.State<CampaignWar>().round});
  for (auto& value : values) report->Parm.push_back(std::move(value));
  player.Send(SC_GodsWarRepot{.Repots = {report}});
}

void Push(Player& player, GodsWarAction action) { player.Send(SC_GodsWarAction{.Gwa = New<GodsWarAction>(action)}); }

/// Walks along x, then along y, one cell at a time, and pushes the march.
void March(Player& player, const Ptr<GodsWarArea>& area, int32_t x, int32_t y) {
  GodsWarMove move;
  move.MovePath.push_back(Point(area->CurrPoint->X, area->CurrPoint->Y));
  int32_t cx = area->CurrPoint->X, cy = area->CurrPoint->Y;
  while (cx != x) move.MovePath.push_back(Point(cx += cx < x ? 1 : -1, cy));
  while (cy != y) move.MovePath.push_back(Point(cx, cy += cy < y ? 1 : -1));
  area->CurrPoint = Point(x, y);
  Push(player, {.Oper = kMove, .Att = area, .MoveInfo = New<GodsWarMove>(move)});
}

void Hurt(const Ptr<GodsWarArea>& area, int32_t amount) {
  area->Hero->HeroHp = std::max(0, area->Hero->HeroHp - amount);
  if (area->Hero->HeroHp == 0) area->IsDie = 1;
}

void Strike(Player& player, const Ptr<GodsWarArea>& attacker, const Ptr<GodsWarArea>& defender) {
  const bool night = player.State<CampaignWar>().timeType == kNight;
  Push(player, {.Oper = kAttack,
                .Att = attacker,
                .Def = defender,
                .AttInfo = New<GodsWarNight>(
                    GodsWarNight{.AttType = night ? 1 : 0, .AttNight = attacker->Id, .DefNight = defender->Id})});
  const int32_t strike = attacker->ArmyType == kOwnSide ? kOwnStrike : kEnemyStrike;
  Hurt(defender, strike);
  if (defender->IsDie != 1) Hurt(attacker, kAnswer);
  Push(player, {.Oper = kAttack,
                .Att = attacker,
                .Def = defender,
                .BattleResult = New<GodsWarBattleAll>(GodsWarBattleAll{
                    .Att = New<GodsWarBattleInfo>(
                        GodsWarBattleInfo{.Id = attacker->Id, .HeroHpHurt = defender->IsDie == 1 ? 0 : -kAnswer}),
                    .Def = New<GodsWarBattleInfo>(GodsWarBattleInfo{.Id = defender->Id, .HeroHpHurt = -strike})})});
}

bool SideAlive(Player& player, int32_t side) {
  return std::ranges::any_of(Areas(player), [&](const auto& area) { return area->ArmyType == side && !area->IsDie; });
}

/// Once a side has no army left the client is told to finish playing; the end follows its answer.
bool CheckEnd(Player& player) {
  CampaignWar& war = player.State<CampaignWar>();
  if (war.result == 0 && !SideAlive(player, kEnemySide)) war.result = 1;
  if (war.result == 0 && !SideAlive(player, kOwnSide)) war.result = 2;
  if (war.result != 0) player.Send(SC_GodsEndWait{.Time = Now()});
  return war.result != 0;
}

void EndOwnRoundWhenDone(Player& player) {
  const CampaignWar& war = player.State<CampaignWar>();
  if (CheckEnd(player)) return;
  const bool anyLeft = std::ranges::any_of(Areas(player), [&](const auto& area) {
    return area->ArmyType == kOwnSide && !area->IsDie && area->Round < war.round;
  });
  if (!anyLeft) player.Send(SC_GodsWarAddRound{.Round = war.round, .ArmyType = kOwnSide});
}

/// One army's turn as the server plays it: it marches on the nearest army of the other side and strikes it from
/// beside; an army with no foe left, or none within reach and no step to take, rests. False when the other side has
/// no army left.
bool ActOnItsOwn(Player& player, const Ptr<GodsWarArea>& army, int32_t foes) {
  CampaignWar& war = player.State<CampaignWar>();
  Ptr<GodsWarArea> prey;
  for (const auto& area : Areas(player)) {
    if (area->ArmyType != foes || area->IsDie) continue;
    if (!prey || Steps(*area->CurrPoint, *army->CurrPoint) < Steps(*prey->CurrPoint, *army->CurrPoint)) prey = area;
  }
  if (!prey) return false;
  int32_t x = army->CurrPoint->X, y = army->CurrPoint->Y;
  for (int32_t step = 0;
       step < army->Hero->MoveDis && std::abs(x - prey->CurrPoint->X) + std::abs(y - prey->CurrPoint->Y) > 1; ++step) {
    if (x != prey->CurrPoint->X && (std::abs(x - prey->CurrPoint->X) > 1 || y == prey->CurrPoint->Y)) {
      x += x < prey->CurrPoint->X ? 1 : -1;
    } else {
      y += y < prey->CurrPoint->Y ? 1 : -1;
    }
  }
  army->Round = war.round;
  const bool own = army->ArmyType == kOwnSide;
  const bool moves = x != army->CurrPoint->X || y != army->CurrPoint->Y;
  if (moves) {
    March(player, army, x, y);
    if (own) Report(player, kReportMarch, {std::to_string(x), std::to_string(y)});
  }
  if (Steps(*army->CurrPoint, *prey->CurrPoint) <= army->Hero->AttDis) {
    Strike(player, army, prey);
    if (own) Report(player, kReportStrike, {std::to_string(kOwnStrike)});
  } else if (!moves && own) {
    army->Hero->HeroHp = std::min(army->Hero->HeroHpMax, army->Hero->HeroHp + kRestHeal);
    Push(player, {.Oper = kRest,
                  .Att = army,
                  .AddSold = New<GodsWarBattleInfo>(GodsWarBattleInfo{.Id = army->Id, .HeroHpHurt = kRestHeal})});
    Report(player, kReportRest, {std::to_string(kRestHeal)});
  }
  return true;
}

/// Automatic play: every army of the player's that has not acted in this round acts as the enemy's do, one after
/// another, so that the round plays out on the map before the next one begins.
void AutoRound(Player& player) {
  const CampaignWar& war = player.State<CampaignWar>();
  for (const auto& army : List<Ptr<GodsWarArea>>(Areas(player))) {
    if (army->ArmyType != kOwnSide || army->IsDie || army->Round >= war.round) continue;
    if (!ActOnItsOwn(player, army, kEnemySide)) {
      CheckEnd(player);
      return;
    }
    if (CheckEnd(player)) return;
  }
  EndOwnRoundWhenDone(player);
}

/// The enemy's round: each army marches on the nearest of the player's and strikes it from beside.
void EnemyRound(Player& player) {
  CampaignWar& war = player.State<CampaignWar>();
  for (const auto& enemy : List<Ptr<GodsWarArea>>(Areas(player))) {
    if (enemy->ArmyType != kEnemySide || enemy->IsDie) continue;
    if (!ActOnItsOwn(player, enemy, kOwnSide)) {
      CheckEnd(player);
      return;
    }
    if (CheckEnd(player)) return;
  }
  player.Send(SC_GodsWarAddRound{.Round = war.round, .ArmyType = kEnemySide});
}

// ---- Requests

SC_GodsWarJindu Progress(Player& player, const CS_GodsWarJindu&) { return Records(player); }

// The instance's record; an instance never played has none.
Ptr<GodsWarJindu> Record(Player& player, int32_t instance) {
  return Records(player).Data.Find(
      [&](const Ptr<GodsWarJindu>& record) { return record && record->InsId == instance; });
}

void PushRecord(Player& player, const Ptr<GodsWarJindu>& record) { player.Send(SC_GodsWarJindu{.Data = {record}}); }

// One attempt more for today, while purchases are left and today's attempts are not full.
bool Buy(Player& player, const CS_GodsWarBuy& request) {
  const Ptr<GodsWarDefine> row = FindRow(&GodsWarDefine::Id, request.InsId);
  const Ptr<GodsWarJindu> record = Record(player, request.InsId);
  if (!row || !record || record->BuyNum >= record->BuyNumMax || record->SurplusNum >= row->DayNum) return false;
  if (!player.Charge(Goods(row->BuyCost))) return false;
  ++record->SurplusNum;
  ++record->BuyNum;
  PushRecord(player, record);
  return true;
}

// What one clear pays: the certain items of the drop, and one of each item it may give.
List<Ptr<GodsWarKV>> Award(int dropId) {
  List<Ptr<GodsWarKV>> items;
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->TeamId != dropId) continue;
    for (const Amount& amount : Goods(row->Items)) {
      items.push_back(New<GodsWarKV>(GodsWarKV{.Key = amount.item, .Val = static_cast<int32_t>(amount.count)}));
    }
    if (row->Quality.starts_with(kOneItem)) {
      items.push_back(New<GodsWarKV>(GodsWarKV{.Key = game::ParseInt(row->Quality.substr(kOneItem.size())), .Val = 1}));
    }
  }
  return items;
}

// A sweep of an instance won with the full score: attempts and entries are spent, and the clear's reward is paid.
// A refusal is an operation state, as the real server answers.
void Clear(Player& player, const CS_GodsWarClear& request) {
  const Ptr<GodsWarDefine> row = FindRow(&GodsWarDefine::Id, request.InsId);
  const Ptr<GodsWarJindu> record = Record(player, request.InsId);
  const int32_t times = request.Num;
  if (!row || !record || times < 1 || record->BestScore < kFullScore || record->SurplusNum < times ||
      !player.Charge(Goods(row->Consume) * times)) {
    player.Send(SC_OperState{.MsgId = CS_GodsWarClear::kMsgId, .State = 0});
    return;
  }
  record->SurplusNum -= times;
  SC_GodsWarClear reply;
  for (int32_t i = 0; i < times; ++i) {
    for (const Ptr<GodsWarKV>& item : Award(row->Award)) {
      player.Grant(item->Key, item->Val);
      reply.Items.push_back(item);
    }
  }
  player.Send(reply);
  PushRecord(player, record);
}

// "campaign 101 3 1" gives instance 101 a best score of 3 and 1 attempt left, with all purchases still open.
void SetProgress(Player& player, const List<std::string>& arguments) {
  const int32_t instance = game::ParseInt(arguments.at(0));
  Ptr<GodsWarJindu> record = Record(player, instance);
  if (!record) {
    record = New<GodsWarJindu>(GodsWarJindu{.InsId = instance, .BuyNumMax = kBuyableAttempts});
    Records(player).Data.push_back(record);
  }
  record->BestScore = game::ParseInt(arguments.at(1));
  record->SurplusNum = game::ParseInt(arguments.at(2));
  record->BuyNum = 0;
  PushRecord(player, record);
}

// The chapter window lets the lord in at the instance's level once the instance before it is cleared.
bool InstanceOpen(Player& player, int64_t id) {
  const Ptr<GodsWarDefine> row = FindRow(&GodsWarDefine::Id, static_cast<int32_t>(id));
  if (!row || player.Data().PlayerLevel < row->OpenLv) return false;
  if (row->NeedId == 0) return true;
  const Ptr<GodsWarJindu> before = Record(player, row->NeedId);
  return before && before->BestScore > 0;
}

// Its teams are checked at the gate: the lord's heroes, each once, with soldiers that he holds.
bool Join(Player& player, const CS_GodsWarJoin& request) {
  const auto row = FindRow<GodsWarDefine>([&](const auto& r) { return r.Id == request.InsId; });
  CampaignWar& war = player.State<CampaignWar>();
  if (!row || war.insId != 0) return false;
  const Ptr<GodsWarJindu> progress = ProgressOf(player, request.InsId, row->DayNum);
  if (progress->SurplusNum <= 0 || !player.Charge(Goods(row->Consume))) return false;
  --progress->SurplusNum;
  // The stage's window comes back when the war is left, and shows the attempts that it last heard of.
  PushRecord(player, progress);
  war = {.insId = request.InsId, .round = 1, .timeType = 1, .side = kOwnSide};
  auto& areas = Areas(player);
  areas.clear();
  for (size_t i = 0; i < request.Teams.size() && i < kMaxArmies; ++i) {
    const auto& team = request.Teams[i];
    areas.push_back(NewArmy(war, kOwnSide, kOwnStarts[i], team->HeroId, team->SoldId, team->SoldNum));
  }
  areas.push_back(NewArmy(war, kEnemySide, kEnemyStart, kEnemyHero, 0, 500));
  areas.push_back(New<GodsWarArea>(
      GodsWarArea{.Id = ++war.nextId, .CurrPoint = Point(kEnemySeatCell.x, kEnemySeatCell.y), .ArmyType = kEnemySeat}));
  player.State<SC_GodsWarBuffs>().Buffs = {
      New<GodsWarRefBuff>(GodsWarRefBuff{.CurrPoint = Point(49, 62), .BuffId = 1001})};
  player.State<RunningInstances>().war = war.insId;
  SendState(player);
  return true;
}

// The answer to an order comes before what the order did, as the real server sends it.
void Answer(Player& player, int16_t request, bool accepted) {
  player.Send(SC_OperState{.MsgId = request, .State = accepted ? 1 : 0});
}

void Oper(Player& player, const CS_GodsWarOper& request) {
  CampaignWar& war = player.State<CampaignWar>();
  const Ptr<GodsWarArea> area = FindArea(player, request.Id);
  if (war.insId == 0 || war.result != 0 || war.side != kOwnSide || !area || area->ArmyType != kOwnSide || area->IsDie ||
      area->Round >= war.round || !request.TarPoint) {
    Answer(player, CS_GodsWarOper::kMsgId, false);
    return;
  }
  const int32_t x = request.TarPoint->X, y = request.TarPoint->Y;
  const bool moves = x != area->CurrPoint->X || y != area->CurrPoint->Y;
  if (moves && Steps(*area->CurrPoint, *request.TarPoint) > area->Hero->MoveDis) {
    Answer(player, CS_GodsWarOper::kMsgId, false);
    return;
  }
  const Ptr<GodsWarArea> target = request.Oper == kAttack ? FindArea(player, request.OperTar) : nullptr;
  const bool known =
      request.Oper == kMove || request.Oper == kAttack || request.Oper == kRest || request.Oper == kNightRest;
  if (!known || (request.Oper == kAttack && (!target || target->IsDie || target->ArmyType == kOwnSide ||
                                             Steps(*request.TarPoint, *target->CurrPoint) > area->Hero->AttDis))) {
    Answer(player, CS_GodsWarOper::kMsgId, false);
    return;
  }
  Answer(player, CS_GodsWarOper::kMsgId, true);
  area->Round = war.round;
  if (moves) {
    area->Energy = std::max(0, area->Energy - 2);
    March(player, area, x, y);
    Report(player, kReportMarch, {std::to_string(x), std::to_string(y)});
  }
  switch (request.Oper) {
    case kAttack:
      area->Energy = std::max(0, area->Energy - 3);
      Strike(player, area, target);
      Report(player, kReportStrike, {std::to_string(kOwnStrike)});
      break;
    case kRest:
    case kNightRest:
      area->Energy = std::min(kFullEnergy, area->Energy + 2);
      area->Hero->HeroHp = std::min(area->Hero->HeroHpMax, area->Hero->HeroHp + kRestHeal);
      Push(player, {.Oper = request.Oper,
                    .Att = area,
                    .AddSold = New<GodsWarBattleInfo>(GodsWarBattleInfo{.Id = area->Id, .HeroHpHurt = kRestHeal})});
      Report(player, kReportRest, {std::to_string(kRestHeal)});
      break;
    default: break;
  }
  EndOwnRoundWhenDone(player);
}

/// The client confirms the end of a side's round: the other side's round begins. The gate holds the round and the
/// side to those that the map last heard of, in a map under way.
void AddRound(Player& player, const CS_GodsWarAddRound&) {
  CampaignWar& war = player.State<CampaignWar>();
  Answer(player, CS_GodsWarAddRound::kMsgId, true);
  if (war.side == kOwnSide) {
    war.side = kEnemySide;
    player.Send(SC_GodsWarInfo{.Round = war.round, .TimeType = war.timeType, .ArmyType = war.side});
    EnemyRound(player);
  } else {
    war.side = kOwnSide;
    ++war.round;
    war.timeType = (war.round - 1) % 4 + 1;
    player.Send(SC_GodsWarInfo{.Round = war.round, .TimeType = war.timeType, .ArmyType = war.side});
    if (war.isAuto) AutoRound(player);
  }
}

/// While automatic play is on the server plays the player's armies, from the round in which it is switched on.
void Auto(Player& player, const CS_GodsWarAuto& request) {
  CampaignWar& war = player.State<CampaignWar>();
  if (war.insId == 0 || war.result != 0) return Answer(player, CS_GodsWarAuto::kMsgId, false);
  // The switch's new state, then the answer, then the round that the server now plays for the player.
  war.isAuto = request.IsAuto == 1 ? 1 : 0;
  player.Send(SC_GodsWarAuto{.IsAuto = war.isAuto, .InsTime = Now() + 5 * kSecond});
  Answer(player, CS_GodsWarAuto::kMsgId, true);
  if (war.isAuto && war.side == kOwnSide) AutoRound(player);
}

void Finish(Player& player) {
  player.State<CampaignWar>() = {};
  player.State<RunningInstances>().war = 0;
  Areas(player).clear();
  player.State<SC_GodsWarBuffs>().Buffs.clear();
}

/// The client has played the whole war: the end and the new progress follow.
void EndWait(Player& player, const CS_GodsEndWait&) {
  const CampaignWar war = player.State<CampaignWar>();
  Answer(player, CS_GodsEndWait::kMsgId, war.insId != 0 && war.result != 0);
  if (war.insId == 0 || war.result == 0) return;
  const bool won = war.result == 1;
  const int32_t score = won ? std::clamp(5 - war.round, 1, 3) : 0;
  SC_GodsWarEnd end{.InsId = war.insId, .Round = war.round, .Score = score, .IsSucc = won ? 1 : 0};
  for (const auto& area : Areas(player)) {
    if (area->ArmyType == kOwnSide && area->Hero) end.Heros.push_back(area->Hero->HeroId);
  }
  const auto row = FindRow<GodsWarDefine>([&](const auto& r) { return r.Id == war.insId; });
  const Ptr<GodsWarJindu> progress = ProgressOf(player, war.insId, row ? row->DayNum : 0);
  if (won && row) {
    for (const Ptr<GodsWarKV>& item : Award(progress->BestScore > 0 ? row->Award : row->AwardFirst)) {
      player.Grant(item->Key, item->Val);
      end.Items.push_back(item);
    }
  }
  progress->BestScore = std::max(progress->BestScore, score);
  Finish(player);
  player.Send(end);
  player.Send(SC_GodsWarJindu{.Data = {progress}});
}

/// Leaving a war spends the attempt. The request names the war's map, so any running war is the one left.
bool Quit(Player& player, const CS_GodsWarQuit&) {
  if (player.State<CampaignWar>().insId == 0) return false;
  Finish(player);
  return true;
}

void LogIn(Player& player) {
  const RunningInstances& running = player.State<RunningInstances>();
  if (running.war > 0) {
    player.Send(SC_GodsWarRepeat{.InsId = running.war});
    if (player.State<CampaignWar>().insId == running.war) SendState(player);
  }
}

// "running war 3" or "running invasion 1" leaves an instance running for the next log-in; 0 ends it.
void Running(Player& player, const List<std::string>& arguments) {
  const int32_t instance = game::ParseInt(arguments.at(1));
  if (arguments.at(0) == "war") {
    player.State<RunningInstances>().war = instance;
  } else {
    SetCounterAttack(player, instance);
  }
}

// ---- What the chapter window and the war's map offer

// An instance that the lord has a record of, which the buy button's window reads; one won with the full score, which
// shows the sweep.
bool InstancePlayed(Player& player, int64_t id) {
  return InstanceOpen(player, id) && Record(player, static_cast<int32_t>(id)) != nullptr;
}
bool InstanceSwept(Player& player, int64_t id) {
  const Ptr<GodsWarJindu> record = InstanceOpen(player, id) ? Record(player, static_cast<int32_t>(id)) : nullptr;
  return record && record->BestScore >= kFullScore;
}

// One of the lord's armies still standing on the running war's map.
bool OwnWarArmy(Player& player, int64_t id) {
  const Ptr<GodsWarArea> area = FindArea(player, static_cast<int32_t>(id));
  return player.State<CampaignWar>().insId != 0 && area && area->ArmyType == kOwnSide && area->IsDie == 0;
}

// What an order strikes: for an attack, an army or camp of the other side still standing; for any other order, none.
bool OrderTarget(Player& player, const CS_GodsWarOper& request, int64_t id) {
  if (request.Oper != kAttack) return id == 0;
  const Ptr<GodsWarArea> area = FindArea(player, static_cast<int32_t>(id));
  return area && area->ArmyType != kOwnSide && area->IsDie == 0;
}

// A cell of the war's map: its key is x × 1000 + y.
constexpr int64_t kMapSide = 1000;

// What the map last heard of: the round and the side that the server's last round push named.
bool WarUnderWay(Player& player, const CS_GodsWarAddRound&) {
  const CampaignWar& war = player.State<CampaignWar>();
  return war.insId != 0 && war.result == 0;
}
bool TheRoundHeard(Player& player, int64_t round) { return round == player.State<CampaignWar>().round; }
bool TheSideHeard(Player& player, int64_t side) { return side == player.State<CampaignWar>().side; }

}  // namespace

SANDBOX_RULES(Campaign) {
  rules.Reads<CS_GodsWarJindu>();
  rules.OnLogin(LogIn);
  rules.On(Progress);
  // The one-fight picker musters any hero held, once, with soldiers from all the lord holds fit; a team without
  // soldiers may still enter.
  rules.On(Join, Fields<CS_GodsWarJoin>{
                     {"InsId", kind::Choice(InstanceOpen).Named("instance")},
                     {"Teams", kind::MirrorGroups<HeroTeamInfo>(
                                   [](const CS_GodsWarJoin& request) -> const auto& { return request.Teams; },
                                   GroupsRule{.most = kMaxArmies})
                                   .NotEmpty()},
                 });
  rules.On(Oper, Fields<CS_GodsWarOper>{
                     {"Id", kind::Choice(OwnWarArmy).Named("army").Reads()},
                     {"TarPoint.X", kind::Index(0, kMapSide - 1).Named("cell")},
                     {"TarPoint.Y", kind::Index(0, kMapSide - 1).Named("cell")},
                     {"Oper", kind::OneOf({kMove, kAttack, kNightRest, kRest})},
                     {"OperTar", kind::Choice(OrderTarget).Named("army").Reads()},
                 });
  // The round and side that the map last heard of, none before the first.
  // The map confirms the round and the side that it last heard of, while its war is under way.
  rules.On(AddRound, Fields<CS_GodsWarAddRound>{
                         {"", kind::Needs("a map whose war is over or not begun", WarUnderWay)},
                         {"Round", kind::Choice(TheRoundHeard, 0, kInt32Top).Named("round")},
                         {"ArmyType", kind::Choice(TheSideHeard, 0, kOwnSide).Named("side")},
                     });
  rules.On(Auto, Fields<CS_GodsWarAuto>{{"IsAuto", kind::OneOf({0, 1})}});
  rules.On(EndWait);
  rules.On(Quit, Fields<CS_GodsWarQuit>{
                     {"InsId", kind::Unchecked("the war's map, which the rule does not read: the war running is left",
                                               0, kInt32Top)}});
  rules.On(Buy, Fields<CS_GodsWarBuy>{{"InsId", kind::Choice(InstancePlayed).Named("instance")}});
  // The sweep button sweeps once.
  rules.On(Clear, Fields<CS_GodsWarClear>{{"InsId", kind::Choice(InstanceSwept).Named("instance")},
                                          {"Num", kind::Count(1, 1)}});
  rules.OnCommand("campaign", SetProgress);
  rules.OnCommand("running", Running);
  rules.OnEvent([](Player& player, const NewDay&) { RefillTheDaysAttempts(player); });
}

}  // namespace sandbox
