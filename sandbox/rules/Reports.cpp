/*
 * Turns the outcome of battles, rallies, scoutings and gatherings into mails, and works out the
 * casualties that those mails show. A fight passes through CasualtiesOf, which makes soldiers of
 * the health lost, then through Fought, which lists them group by group, and last through Deliver,
 * which files the mail; the sender pushes it to the client. Casualty lists run parallel to the
 * groups of their side, so an entry is matched to its troops by position alone. The single fight
 * and the city fight also put the wounded in hospital, while the rally only returns them. The
 * sample reports go through the same Deliver with written-out numbers and are pushed together at
 * the end.
 */
#include <algorithm>
#include <climits>

// Reports: the mails that the map's deeds end in. A new role's mailbox holds none of these until its own deeds bring
// them; "samplereports" delivers one unread report of each kind, scouts', battles, a gathering, an escort and a rally,
// so that every report view can be opened. A report counts on the main screen's mail counter as every mail does. An
// engagement's record is kept under the name the report gives it; the field battle's second names a record that is
// gone, as an old report's does.

#include "protocol/social/Reports.h"
#include "sandbox/rules/Reports.h"

#include "config/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/social/Mail.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Hospital.h"
#include "sandbox/rules/Mail.h"
#include "sandbox/rules/Player.h"

namespace sandbox {
namespace {

// The sender of every mail that Deliver files, for real deeds and samples alike.
constexpr const char* kMarshal = "Your Marshal";
// Battles keeps one record under this name, and all of its sample fights point to it as their
// replay.
constexpr const char* kKeptRecord = "report_field_1";
constexpr const char* kLostRecord = "report_field_2";
// A lord's city, as a report names the place fought at.
constexpr int kCityScType = 10001;
// Hero config ids for the sample squares and groups. SendScoutReport uses kRaider too, so a change
// to that one shows in reports outside the samples.
constexpr int kCaptain = 10027, kArcher = 10072, kRaider = 10054, kReaver = 10086;

// A hero of 0 stands for troops without one: Squares looks up no hero for such a group.
Ptr<GroupInfo> Group(int hero, int soldier, int count) {
  return New<GroupInfo>(GroupInfo{.HeroId = hero, .SoldId = soldier, .SoldNum = count});
}

// The soldiers still standing are derived here, not passed in: 3000 with 420 hurt and 180 dead
// leaves a SoldNum of 2400. Hurt and dead together must not exceed `all`, or the count goes below
// zero.
Ptr<SquareFightInfo> Square(int hero, int level, int soldier, int all, int hurt, int dead, int loyalty, int exp) {
  return New<SquareFightInfo>(SquareFightInfo{.HeroConfigId = hero,
                                              .AddLoyalty = loyalty,
                                              .AddExp = exp,
                                              .HeroLv = level,
                                              .SqoConfigId = soldier,
                                              .AllSold = all,
                                              .SoldNum = all - hurt - dead,
                                              .HurtSold = hurt,
                                              .DieSold = dead});
}

// A made-up clash whose squares are the same whatever the names. The same captain leads two
// squares, and one of them loses loyalty (-3), so the view has a repeated hero and a negative
// change to draw.
Ptr<ArmyFightInfo> Engagement(const std::string& own, const std::string& enemy, const std::string& record) {
  return New<ArmyFightInfo>(ArmyFightInfo{.SquareInfoOne = {Square(kCaptain, 12, 1001, 3000, 420, 180, 2, 340),
                                                            Square(kArcher, 9, 3001, 2400, 300, 90, 0, 0),
                                                            Square(kCaptain, 12, 2001, 2000, 150, 60, -3, 120)},
                                          .SquareInfoTwo = {Square(kRaider, 10, 2001, 2800, 900, 1300, 0, 0),
                                                            Square(kReaver, 8, 1002, 2600, 700, 1100, 0, 0)},
                                          .OneName = own,
                                          .TwoName = enemy,
                                          .OneFormationId = 1,
                                          .FightLog = record});
}

// `attack` is 1 for the side that attacked and 0 for the one that defended, apart from who won.
// The samples leave the head at its default; the real reports pass the one that their ReportSide
// holds.
Ptr<FightObjectInfo> Side(const std::string& name, bool win, int attack, int x, int y, int64_t power,
                          std::string head = "RandomHead") {
  return New<FightObjectInfo>(FightObjectInfo{
      .Win = win, .AttOrdef = attack, .Head = std::move(head), .Name = name, .X = x, .Y = y, .Power = power});
}

// The summary is written out rather than summed, and it matches one Engagement: 3000 + 2400 + 2000
// = 7400 soldiers, 870 hurt and 330 dead, so 6200 stand; the foe lost 1300 + 1100 = 2400 of 5400.
// Whoever changes the squares there must change these numbers too. The player is listed first, as
// the attacker and winner, and x and y are both the foe's place and the place of the battle.
Ptr<FightMailInfo> Battle(const std::string& me, int scType, int x, int y, List<Ptr<ArmyFightInfo>> groups) {
  return New<FightMailInfo>(
      FightMailInfo{.ScType = scType,
                    .Posx = x,
                    .Posy = y,
                    .Infos = {Side(me, true, 1, 120, 130, 52400), Side("Red Hand bandits", false, 0, x, y, 31800)},
                    .AllSold = 7400,
                    .SoldNum = 6200,
                    .HurtSold = 870,
                    .DieSold = 330,
                    .HurtP = 12,
                    .OtherAllSold = 5400,
                    .OtherDieSold = 2400,
                    .Fulu = 3,
                    .ArmyFightInfo = std::move(groups)});
}

// Files a mail in the player's box and returns it, but sends nothing: each caller has to push it
// in an SC_MailAdd, or the client is not told by this code. `items` is a list such as
// "13#5000;14#3000", item and count joined by # and entries by semicolons; an empty string
// attaches nothing.
Ptr<MailInfo> Deliver(Player& player, MailType type, std::string title, std::string content, std::string items,
                      const SpecialMail& special) {
  // The special part is turned into bytes here, so it must be complete by now: a later change to
  // `special`, or to anything it points to, no longer reaches the mail.
  return FileMail(player, MailInfo{.From = kMarshal,
                                   .Title = std::move(title),
                                   .Content = std::move(content),
                                   .Items = std::move(items),
                                   .MailType = type,
                                   .Special = ByteString::CopyFrom(special.ToByteArray())});
}

// A scouts' report on a lord's city, titled with the lord's name.
Ptr<MailInfo> DeliverScouting(Player& player, SpecialMailZhencha report) {
  // The title has to be built before the report is moved into the mail below, since it reads
  // TarName from it.
  const std::string title = "Scouts' report: " + report.TarName + "'s city";
  SpecialMail scout{.Type = static_cast<int32_t>(SpecialMailType::Zhencha)};
  scout.Zhencha = New<SpecialMailZhencha>(std::move(report));
  return Deliver(player, MailType::Report, title, "", "", scout);
}

// A gathering march's report: what it brought back from the point, with the troops that went.
Ptr<MailInfo> DeliverGathering(Player& player, int resId, int resType, int value, int x, int y,
                               List<Ptr<GroupInfo>> groups) {
  // The type tells which member of SpecialMail is filled, so the two are set as a pair: Gather
  // goes with Caiji. Each report built in this way keeps such a pair.
  SpecialMail gather{.Type = static_cast<int32_t>(SpecialMailType::Gather)};
  gather.Caiji = New<SpecialMailGather>(SpecialMailGather{
      .Posx = x,
      .Posy = y,
      .ResId = resId,
      .ResType = resType,
      .Value = value,
      .ArmyInfo = New<MailArmyInfo>(MailArmyInfo{.Name = player.Data().Name, .Sold = std::move(groups)})});
  // The haul is told in the report's Value only; the items stay empty, so the mail itself hands
  // out nothing.
  return Deliver(player, MailType::Report, "Gathering done", "", "", gather);
}

// Files three mails, one for each view of scouting: a lord's city seen by the player, the player's
// own city seen by another, and a city known by its CityID. Nothing is sent from here;
// SampleReports pushes them.
void Scouting(Player& player) {
  // The last of the three armies repeats a lord already listed and has no troops, so the view also
  // has to draw an army without groups.
  DeliverScouting(
      player, SpecialMailZhencha{
                  .TarName = "Edric",
                  .Power = 48200,
                  .Head = FaceOf("Edric"),
                  .Level = 12,
                  .CityLevel = 8,
                  .VipLevel = 3,
                  .GangName = "Oakshield",
                  .Food = 120000,
                  .Wood = 86000,
                  .Iron = 24000,
                  .Stone = 51000,
                  .CityValue = 3200,
                  .CityValueMax = 5000,
                  .Posx = 210,
                  .Posy = 188,
                  .Chaju = 11,
                  .Armys = {New<MailArmyInfo>(MailArmyInfo{
                                .Name = "Edric", .Sold = {Group(kCaptain, 1002, 2200), Group(kArcher, 3002, 1800)}}),
                            New<MailArmyInfo>(MailArmyInfo{.Name = "Maud", .Sold = {Group(kRaider, 2002, 1500)}}),
                            New<MailArmyInfo>(MailArmyInfo{.Name = "Edric"})},
                  .Kejis = {New<MailKejiInfo>(MailKejiInfo{.Type = 1, .Num = 7}),
                            New<MailKejiInfo>(MailKejiInfo{.Type = 2, .Num = 4})}});

  // The roles are turned round in this one: the Tar fields and Posx, Posy describe the scout, and
  // the My fields describe the player who receives the mail.
  SpecialMail scouted{.Type = static_cast<int32_t>(SpecialMailType::BeiZhencha)};
  scouted.Bezhencha = New<SpecialMailBeiZhencha>(SpecialMailBeiZhencha{.TarName = "Maud",
                                                                       .GangName = "Ravens",
                                                                       .Head = FaceOf("Maud"),
                                                                       .Posx = 140,
                                                                       .Posy = 96,
                                                                       .MyName = player.Data().Name,
                                                                       .Myposx = 120,
                                                                       .Myposy = 130});
  Deliver(player, MailType::Report, "Your city was scouted", "", "", scouted);

  // The second group of the garrison has hero 0, which gives the view troops that nobody leads.
  SpecialMail city{.Type = static_cast<int32_t>(SpecialMailType::Zhenchacity)};
  city.ZhenchaCity = New<SpecialMailZhCCity>(SpecialMailZhCCity{
      .CityID = 2,
      .X = 384,
      .Y = 128,
      .Holdname = "Maud",
      .Chaju = 9,
      .Armys = {
          New<MailArmyInfo>(MailArmyInfo{.Name = "Maud", .Sold = {Group(kReaver, 1003, 3100), Group(0, 4002, 900)}})}});
  Deliver(player, MailType::Report, "Scouts' report: a seat of the realm", "", "", city);
}

// Files the gathering and the escort samples, again without pushing them.
void Gathering(Player& player) {
  // The same path that SendGatherReport takes, so the sample has the shape of a real gathering
  // report.
  DeliverGathering(player, 1301, 13, 18500, 12, 305, {Group(kCaptain, 1001, 1200)});

  SpecialMail escort{.Type = static_cast<int32_t>(SpecialMailType::Escort)};
  // Among the losses are an entry with item 0 and one with a count of 0, so the view is also given
  // rewards that it may have nothing to show for.
  escort.Escort =
      New<EscortMailInfo>(EscortMailInfo{.PosX = 200,
                                         .PosY = 210,
                                         .Result = 2,
                                         .LoseReward = {New<EscortRewardInfo>(EscortRewardInfo{.Id = 13, .Num = 3000}),
                                                        New<EscortRewardInfo>(EscortRewardInfo{.Id = 0, .Num = 5}),
                                                        New<EscortRewardInfo>(EscortRewardInfo{.Id = 14, .Num = 0})},
                                         .SpriteId = 3});
  // Unlike the losses above, which are only told, these two entries are attached to the mail: 1500
  // of item 13 and 800 of item 15.
  Deliver(player, MailType::Report, "The caravan was waylaid", "", "13#1500;15#800", escort);
}

// Files five fights, each of its own SpecialMailType. The first four share the summary that Battle
// makes and differ by what is overwritten afterwards; the rally has a message type of its own.
void Battles(Player& player) {
  const std::string me = player.Data().Name;
  // Kept before the mails are filed and pushed, so that the replay exists by the time the client
  // can ask for it.
  KeepRecord(player, kKeptRecord);

  SpecialMail field{.Type = static_cast<int32_t>(SpecialMailType::FightMail)};
  field.FightMailInfo =
      Battle(me, 12001, 130, 132,
             {Engagement(me, "Red Hand bandits", kKeptRecord), Engagement(me, "Red Hand rearguard", kLostRecord)});
  Deliver(player, MailType::Fight, "Victory over the Red Hand", "", "13#5000;14#3000", field);

  SpecialMail city{.Type = static_cast<int32_t>(SpecialMailType::FightMailcity)};
  city.FightMailCity = Battle(me, 11002, 384, 128, {Engagement(me, "Garrison of the seat", kKeptRecord)});
  // Battle hands back a pointer, so a field can still be changed here, as long as it is done
  // before Deliver turns the message into bytes.
  city.FightMailCity->BeiFulu = 2;
  // Plunder taken from the player: it is shown as lost and offers nothing to collect.
  Deliver(player, MailType::Fight, "Battle at the seat", "", "13#-2000;14#500", city);

  SpecialMail wall{.Type = static_cast<int32_t>(SpecialMailType::FightWall)};
  wall.FightWALL = Battle(me, 10001, 210, 188, {Engagement(me, "Edric's wall", kKeptRecord)});
  wall.FightWALL->HurtP = 25;
  wall.FightWALL->OtherAllSold = 40;
  // The wall was breached: no word of a wall that held.
  wall.FightWALL->WallValue = 0;
  Deliver(player, MailType::Fight, "Assault on Edric's wall",
          "The wall is breached: the defenders' engines are broken.", "", wall);

  SpecialMail caravan{.Type = static_cast<int32_t>(SpecialMailType::Gangcar)};
  caravan.GangCar = Battle(me, 14001, 150, 160, {Engagement(me, "Caravan raiders", kKeptRecord)});
  Deliver(player, MailType::Fight, "The guild's wagons defended", "", "", caravan);

  SpecialMail rally{.Type = static_cast<int32_t>(SpecialMailType::Mass)};
  // Written out in full because Battle makes a FightMailInfo and a rally needs a
  // MassFightMailInfo. The numbers add up by hand: 18000 less 2200 hurt and 700 dead leaves 15100.
  rally.FightMass =
      New<MassFightMailInfo>(MassFightMailInfo{.ScType = 12050,
                                               .Posx = 256,
                                               .Posy = 250,
                                               .Head = FaceOf("Edric"),
                                               .Name = "Edric",
                                               .MyArmyNum = 4,
                                               .OtherArmyNum = 2,
                                               .AllSold = 18000,
                                               .SoldNum = 15100,
                                               .HurtSold = 2200,
                                               .DieSold = 700,
                                               .HurtP = 16,
                                               .OtherAllSold = 9000,
                                               .OtherDieSold = 6100,
                                               .Win = true,
                                               .ArmyFightInfo = {Engagement(me, "Royal Guards", kKeptRecord)}});
  Deliver(player, MailType::Fight, "The rally broke the Royal Guards", "", "", rally);
}

// "samplereports": one report of each kind, pushed as they arrive.
void SampleReports(Player& player, const List<std::string>&) {
  // The new mails are found by position: whatever stands past the old size was filed by the three
  // calls below. This relies on FileMail adding to the end of the list.
  const auto& box = player.State<SC_MailList>().Mails;
  const size_t before = box.size();
  Scouting(player);
  Gathering(player);
  Battles(player);
  // One push carries all the samples, which is why the functions above file without sending.
  SC_MailAdd added;
  for (size_t i = before; i < box.size(); ++i) added.Mails.push_back(box[i]);
  player.Send(added);
}

// Counts the soldiers as they were before the battle; casualties are taken off by the callers. A
// side without groups gives 0, which Percent accepts as a whole.
int Soldiers(const ReportSide& side) {
  int all = 0;
  for (const auto& group : side.groups) all += group->SoldNum;
  return all;
}

// What the battle just fought cost each group of a side (its index among the battle's sides), three health a soldier:
// the foe's groups lose those (all of them when routed); the player's are wounded, as many as the hospital has room
// for, and the others are lost. Without a battle nothing is taken, but a routed band is gone all the same.
// `hospital` is the lord whose hospital takes the side's wounded (none: every soldier taken is counted lost).
List<Casualties> CasualtiesOf(Player& player, bool fought, const ReportSide& side, int index, bool routed,
                              Player* hospital) {
  // The division below drops the remainder, so health lost short of a full soldier costs nobody:
  // 100 health takes 33 soldiers, and 2 health takes none. Each group is rounded by itself, and
  // the remainders are not carried over to the next.
  constexpr int64_t kHealthPerSoldier = 3;
  const bool toHospital = hospital != nullptr;
  // `lost` has to follow the order of side.groups, because the loop pairs the two by index. The
  // callers pass 0 for the side that fought the battle as their own and 1 for the other.
  const std::vector<int64_t> lost = fought ? HealthLost(player, index) : std::vector<int64_t>{};
  // Read once and then counted down in the loop, so the wounded of all groups share the same beds.
  // The wounded are admitted by the caller only after this function has returned.
  int room = toHospital ? HospitalRoom(*hospital) : INT32_MAX;
  List<Casualties> found;
  // Every group adds exactly one entry, even when it lost nobody; the callers index the result by
  // group, so none may be skipped.
  for (size_t i = 0; i < side.groups.size(); ++i) {
    const int soldiers = std::max(0, side.groups[i]->SoldNum);
    // Comes before the health is looked at, so a routed group is lost whole even if the battle
    // took only part of it or no battle was fought.
    if (routed) {
      found.push_back({.lost = soldiers});
      continue;
    }
    // A group that the battle has no number for loses nothing. The smaller value is picked in 64
    // bits and is never above `soldiers`, so the cast to int cannot overflow.
    const int taken = i < lost.size() ? static_cast<int>(std::min<int64_t>(soldiers, lost[i] / kHealthPerSoldier)) : 0;
    if (!toHospital) {
      found.push_back({.lost = taken});
      continue;
    }
    // Earlier groups get the beds first. With room for 100 and groups that lose 70 and 50, the
    // first has 70 wounded; the second has 30 wounded and 20 lost.
    const int wounded = std::min(taken, room);
    room -= wounded;
    found.push_back({.wounded = wounded, .lost = taken - wounded});
  }
  return found;
}

// The squares of a side as a report lists them, each with what the battle cost it; the player's heroes with the level
// they stand at and the experience the battle gave them, none when it was another lord's battle (`learnt` false).
List<Ptr<SquareFightInfo>> Squares(Player& player, const ReportSide& side, const List<Casualties>& cost, bool own,
                                   bool learnt = true) {
  List<Ptr<SquareFightInfo>> found;
  for (size_t i = 0; i < side.groups.size(); ++i) {
    const auto& group = side.groups[i];
    // Stays empty for the other side, for a group without a hero and for a hero that OwnedHero
    // does not find. Such a square is shown at level 1 with no experience.
    const auto hero = own && group->HeroId != 0 ? OwnedHero(player, group->HeroId) : Ptr<HeroInfoOne>();
    // A cost list shorter than the groups is allowed: the groups beyond its end are shown
    // unharmed.
    const Casualties each = i < cost.size() ? cost[i] : Casualties{};
    // Square takes the count before the battle and subtracts the wounded and the lost itself, so
    // SoldNum must not have been reduced yet. Loyalty is passed as 0.
    found.push_back(Square(group->HeroId, hero ? hero->Level : 1, group->SoldId, group->SoldNum, each.wounded,
                           each.lost, 0, hero && learnt ? HeroExpGained(player, group->HeroId) : 0));
  }
  return found;
}

// The formation that a side's soldiers earn, as the battle's banner shows it; 0 for none.
int32_t FormationEarned(Player& player, const List<Ptr<GroupInfo>>& groups) {
  const auto row = FormationOf(player, groups);
  return row ? row->Id : 0;
}

// The engagement of the two sides; its replay is the battle that `StartBattle` started for it when `fought`, and a
// fight without a battle names a record that is not kept.
// The battle is the one that `battle` started (the player's own, unless another lord fought it against him).
Ptr<ArmyFightInfo> Fought(Player& player, bool fought, const ReportSide& own, const List<Casualties>& ownCost,
                          const ReportSide& enemy, const List<Casualties>& enemyCost, Player* battle = nullptr) {
  // A new id gives each report its own record name, so a later fight does not replace the replay
  // of an earlier one. The id is drawn even when there was no battle.
  const std::string record = "report_" + std::to_string(player.NewId());
  // The first lord is the one whose battle is copied, the second the one who keeps it under the
  // report's name. They differ when a report goes to somebody who did not start the battle, such
  // as the defender of a city.
  if (fought) KeepStartedBattleFor(battle ? *battle : player, player, record);
  // A defender's heroes learn nothing from the attacker's battle, whatever his own last battle gave them.
  const bool learnt = !battle || battle == &player;
  return New<ArmyFightInfo>(ArmyFightInfo{.SquareInfoOne = Squares(player, own, ownCost, true, learnt),
                                          .SquareInfoTwo = Squares(player, enemy, enemyCost, false),
                                          .OneName = own.name,
                                          .TwoName = enemy.name,
                                          .OneFormationId = FormationEarned(player, own.groups),
                                          .TwoFormationId = FormationEarned(player, enemy.groups),
                                          .FightLog = record});
}

// The sums of a side's casualties, as the report's summary counts them.
Casualties Total(const List<Casualties>& cost) {
  Casualties total;
  for (const Casualties& each : cost) {
    total.wounded += each.wounded;
    total.lost += each.lost;
  }
  return total;
}

// Whole percents, as the report shows them; a share that is not nought reads at least 1%.
int Percent(int part, int all) {
  // Also guards the division below against an empty side.
  if (all <= 0 || part <= 0) return 0;
  // Rounds down, with 1 as the least: 870 of 7400 gives 11, and 1 of 500 would give 0 but reads 1.
  // The product is made in 64 bits because a part above some 21 million, times 100, no longer fits
  // an int.
  return std::max<int>(1, static_cast<int>(int64_t{part} * 100 / all));
}

}  // namespace

// Settles a fight of the player against a foe without a hospital, then files and pushes the
// report. The result has one entry for each of own.groups, and its wounded are already admitted
// here, so a caller must not admit them again.
List<Casualties> SendFightReport(Player& player, int scType, bool won, bool fought, const ReportSide& own,
                                 const ReportSide& enemy) {
  const int ownSoldiers = Soldiers(own);
  // The player's side is never marked as routed, even in a defeat: it loses what the battle took
  // and no more.
  const List<Casualties> ownCost = CasualtiesOf(player, fought, own, 0, false, &player);
  // A victory marks the foe as routed, so all of his soldiers count as lost. If the player was
  // beaten, the foe loses only what the battle cost him.
  const List<Casualties> enemyCost = CasualtiesOf(player, fought, enemy, 1, won, nullptr);
  const Casualties ownLost = Total(ownCost), enemyLost = Total(enemyCost);
  // Done after CasualtiesOf has measured the room, which already limits these numbers to the free
  // beds.
  for (size_t i = 0; i < ownCost.size(); ++i) AdmitWounded(player, own.groups[i]->SoldId, ownCost[i].wounded);
  SpecialMail fight{.Type = static_cast<int32_t>(SpecialMailType::FightMail)};
  // The summary and the squares rest on the same cost lists, so they agree: 1000 soldiers with 50
  // wounded and 20 lost show 930 standing here and the same sum over the squares.
  fight.FightMailInfo =
      New<FightMailInfo>(FightMailInfo{.ScType = scType,
                                       .Posx = enemy.x,
                                       .Posy = enemy.y,
                                       .Infos = {Side(own.name, won, 1, own.x, own.y, own.power, own.head),
                                                 Side(enemy.name, !won, 0, enemy.x, enemy.y, enemy.power, enemy.head)},
                                       .AllSold = ownSoldiers,
                                       .SoldNum = ownSoldiers - ownLost.wounded - ownLost.lost,
                                       .HurtSold = ownLost.wounded,
                                       .DieSold = ownLost.lost,
                                       .HurtP = Percent(ownLost.wounded, ownSoldiers),
                                       .OtherAllSold = Soldiers(enemy),
                                       .OtherDieSold = enemyLost.lost,
                                       .ArmyFightInfo = {Fought(player, fought, own, ownCost, enemy, enemyCost)}});
  const std::string title = won ? enemy.name + " routed" : "Beaten back by " + enemy.name;
  player.Send(SC_MailAdd{.Mails = {Deliver(player, MailType::Fight, title, "", "", fight)}});
  return ownCost;
}

// Reports a rally to one `player`; `battle` names the lord whose battle it was, and null means the
// player himself. Nobody is admitted to a hospital here: the casualties come back as wounded, by
// rally group, and the caller has to place them.
List<Casualties> SendRallyReport(Player& player, int scType, bool won, bool fought, const ReportSide& leader,
                                 const ReportSide& rally, const ReportSide& enemy, int armies, bool foeStands,
                                 Player* battle) {
  const int ownSoldiers = Soldiers(rally);
  Player& fighting = battle ? *battle : player;
  // The rally's armies are wounded each in their own lord's hospital.
  const List<Casualties> ownCost = CasualtiesOf(fighting, fought, rally, 0, false, nullptr);
  // Both sides are measured on the lord who fought, not on the one who gets the mail, since the
  // health lost belongs to his battle.
  const List<Casualties> enemyCost = CasualtiesOf(fighting, fought, enemy, 1, won, nullptr);
  List<Casualties> wounded;
  // Without a hospital CasualtiesOf counts everyone taken as lost, so those numbers are moved to
  // the wounded: 900 health lost is 300 soldiers, shown as 300 hurt and none dead.
  for (const Casualties& each : ownCost) wounded.push_back({.wounded = each.lost});
  const int hurt = Total(ownCost).lost;
  SpecialMail mail{.Type = static_cast<int32_t>(SpecialMailType::Mass)};
  mail.FightMass = New<MassFightMailInfo>(
      MassFightMailInfo{.ScType = scType,
                        .Posx = enemy.x,
                        .Posy = enemy.y,
                        .Head = leader.head,
                        .Name = leader.name,
                        .MyArmyNum = armies,
                        .OtherArmyNum = 1,
                        .AllSold = ownSoldiers,
                        .SoldNum = ownSoldiers - hurt,
                        .HurtSold = hurt,
                        .HurtP = Percent(hurt, ownSoldiers),
                        .OtherAllSold = Soldiers(enemy),
                        .OtherDieSold = Total(enemyCost).lost,
                        .Win = won,
                        .ArmyFightInfo = {Fought(player, fought, rally, wounded, enemy, enemyCost, battle)}});
  // `foeStands` matters only after a victory, and it changes nothing but this title.
  const std::string title = !won        ? "The rally was beaten back by " + enemy.name
                            : foeStands ? "The rally struck " + enemy.name
                                        : "The rally took " + enemy.name;
  // Rallies have a box of their own.
  player.Send(SC_MailAdd{.Mails = {Deliver(player, MailType::Group, title, "", "", mail)}});
  return wounded;
}

// Settles an attack on a city for both lords. `defender` may be null: the city's casualties are
// then all counted as lost, no second report is sent, and the attacker's side goes on as usual.
CityFight SendCityFightReports(Player& attacker, Player* defender, bool won, bool fought, const ReportSide& own,
                               const ReportSide& city, const std::function<Goods(const List<Casualties>&)>& plunder) {
  // Both sides are read from the attacker's battle, his as index 0 and the city's as 1. The city
  // is not marked as routed even when it falls, so its troops lose only what the battle took. Both
  // lists are finished before anyone is admitted below.
  CityFight result{.attacker = CasualtiesOf(attacker, fought, own, 0, false, &attacker),
                   .defender = CasualtiesOf(attacker, fought, city, 1, false, defender)};
  for (size_t i = 0; i < result.attacker.size(); ++i)
    AdmitWounded(attacker, own.groups[i]->SoldId, result.attacker[i].wounded);
  // The null check is part of the loop's condition, so without a defender the body never runs.
  for (size_t i = 0; defender && i < result.defender.size(); ++i)
    AdmitWounded(*defender, city.groups[i]->SoldId, result.defender[i].wounded);
  // Called only after a victory, and only once the casualties are known, because it is given the
  // attacker's. After a defeat it is not called at all and the loot stays empty.
  result.loot = won ? plunder(result.attacker) : Goods{};
  // The goods as each side's report lists them: won by the attacker, lost by the defender. The attacker's load comes
  // home with his army, so his report offers nothing to collect.
  std::string won_, lost_;
  // Makes two texts from one list: 500 of item 13 and 200 of item 14 become "13#500;14#200" for
  // the attacker and "13#-500;14#-200" for the defender. Entries of nought or less are skipped,
  // and the separator depends on the text so far, so a skipped first entry leaves no stray
  // semicolon.
  for (const Amount& each : result.loot) {
    if (each.count <= 0) continue;
    won_ += (won_.empty() ? "" : ";") + std::to_string(each.item) + "#" + std::to_string(each.count);
    lost_ += (lost_.empty() ? "" : ";") + std::to_string(each.item) + "#-" + std::to_string(each.count);
  }
  // Writes the report from one lord's point of view. It is called once for each lord with `mine`
  // and `theirs` exchanged, while the place stays the city's in both.
  const auto report = [&](Player& lord, bool attacking, const ReportSide& mine, const List<Casualties>& mineCost,
                          const ReportSide& theirs, const List<Casualties>& theirsCost) {
    const int soldiers = Soldiers(mine);
    const Casualties lostHere = Total(mineCost), lostThere = Total(theirsCost);
    // The defender wins exactly when the attacker does not: with `attacking` and `won` both false
    // this is true.
    const bool mineWon = attacking == won;
    SpecialMail fight{.Type = static_cast<int32_t>(SpecialMailType::FightMail)};
    // The reader's own wounded and lost are shown apart, but the other side's are added together:
    // 30 wounded and 10 lost read as 40 in OtherDieSold.
    fight.FightMailInfo = New<FightMailInfo>(FightMailInfo{
        .ScType = kCityScType,
        .Posx = city.x,
        .Posy = city.y,
        .Infos = {Side(mine.name, mineWon, attacking ? 1 : 0, mine.x, mine.y, mine.power, mine.head),
                  Side(theirs.name, !mineWon, attacking ? 0 : 1, theirs.x, theirs.y, theirs.power, theirs.head)},
        .AllSold = soldiers,
        .SoldNum = soldiers - lostHere.wounded - lostHere.lost,
        .HurtSold = lostHere.wounded,
        .DieSold = lostHere.lost,
        .HurtP = Percent(lostHere.wounded, soldiers),
        .OtherAllSold = Soldiers(theirs),
        .OtherDieSold = lostThere.lost + lostThere.wounded,
        // Each keeps the attacker's battle as his report's replay.
        .ArmyFightInfo = {Fought(lord, fought, mine, mineCost, theirs, theirsCost, &attacker)}});
    const std::string title = attacking ? (won ? "Victory at " : "Beaten back at ") + city.name + "'s city"
                                        : "Your city was attacked by " + own.name;
    // The same goods, with opposite signs: the attacker's mail lists the gain, the defender's the
    // loss.
    const auto mail = Deliver(lord, MailType::Fight, title, "", attacking ? won_ : lost_, fight);
    // Marked as already received before the push below, so the client gets the mail in that state.
    if (attacking) mail->Receive = 1;
    lord.Send(SC_MailAdd{.Mails = {mail}});
  };
  // Passing the attacker as the battle's lord makes his heroes show their experience here and the
  // defender's show none in the next call.
  report(attacker, true, own, result.attacker, city, result.defender);
  if (defender) report(*defender, false, city, result.defender, own, result.attacker);
  return result;
}

// x and y are the place to show, given apart from the target. The mail is filed and pushed to the
// scouting player only; the scouted lord gets his through SendScoutedNotice.
void SendScoutReport(Player& player, const ScoutedTarget& target, int x, int y) {
  const std::string& lord = target.name;
  // A target without a head of its own is given the face that belongs to its name.
  player.Send(
      SC_MailAdd{.Mails = {DeliverScouting(
                     player, SpecialMailZhencha{
                                 .TarName = lord,
                                 .Power = target.power,
                                 .Head = target.head.empty() ? FaceOf(lord) : target.head,
                                 .Level = target.level,
                                 .CityLevel = target.cityLevel,
                                 .VipLevel = target.vip,
                                 .GangName = target.guild,
                                 .Food = target.food,
                                 .Wood = target.wood,
                                 .Iron = target.iron,
                                 .Stone = target.stone,
                                 .CityValue = 2100,
                                 .CityValueMax = 3000,
                                 .Posx = x,
                                 .Posy = y,
                                 .Chaju = 6,
                                 .Armys = {New<MailArmyInfo>(MailArmyInfo{
                                     .Name = lord, .Sold = {Group(kRaider, 2001, 1600), Group(0, 1001, 800)}})}})}});
}

// The counterpart of SendScoutReport, for the lord who was scouted. The argument order matters:
// the first is the one who receives the mail.
void SendScoutedNotice(Player& lord, Player& scout) {
  const PlayerData& by = scout.Data();
  SpecialMail scouted{.Type = static_cast<int32_t>(SpecialMailType::BeiZhencha)};
  // As in the sample, the Tar fields and the first position are the scout's, and the My fields are
  // the receiver's.
  scouted.Bezhencha = New<SpecialMailBeiZhencha>(SpecialMailBeiZhencha{.TarName = by.Name,
                                                                       .GangName = by.GangName,
                                                                       .Head = AvatarOf(scout),
                                                                       .Posx = by.X,
                                                                       .Posy = by.Y,
                                                                       .MyName = lord.Data().Name,
                                                                       .Myposx = lord.Data().X,
                                                                       .Myposy = lord.Data().Y});
  lord.Send(
      SC_MailAdd{.Mails = {Deliver(lord, MailType::Report, "Your city was scouted by " + by.Name, "", "", scouted)}});
}

// DeliverGathering takes the groups by value, so the caller's list is copied and stays usable. The
// mail holds them as bytes, so what happens to the troops afterwards does not change the report.
void SendGatherReport(Player& player, int resId, int resType, int value, int x, int y,
                      const List<Ptr<GroupInfo>>& groups) {
  player.Send(SC_MailAdd{.Mails = {DeliverGathering(player, resId, resType, value, x, y, groups)}});
}

// Only the samples need to be registered; the Send functions are plain calls made when a deed
// ends.
SANDBOX_RULES(Reports) { rules.OnCommand("samplereports", SampleReports); }

}  // namespace sandbox
