#pragma once

#include <functional>
#include <string>

#include "sandbox/core/Player.h"

namespace proto {
struct ArmyInfoOne;
struct GroupInfo;
}  // namespace proto

namespace sandbox {

// One side of a battle on the map as its report tells it: who fought, from where, with what power and squares.
struct ReportSide {
  std::string name;
  int x = 0, y = 0;
  int64_t power = 0;
  List<Ptr<proto::GroupInfo>> groups;
  std::string head = "RandomHead";  // the portrait beside the name
};

// What a battle on the map cost one group of the player's army: the soldiers wounded, whom the hospital took in, and
// those lost, beyond its room.
struct Casualties {
  int wounded = 0;
  int lost = 0;
};

// The army goes on without the soldiers that its report counts as wounded, whom the hospital took in, or lost: each
// group of the army by the casualties at its index; the army and the soldiers are pushed (rules/Marches.cpp).
void TakeCasualties(Player& player, const Ptr<proto::ArmyInfoOne>& army, const List<Casualties>& cost);

// The report mails that the map's deeds end in, pushed at once; a battle's engagement keeps its record for a replay.
// A fight's report tells what was fought and who won, and its replay is the battle that `StartBattle` started for it
// when `fought`; a fight without a battle names a record that is not kept. The player's soldiers whose health the
// battle took (three a soldier) are wounded, as many as the hospital has room for, which takes them in here, and the
// others are lost; the report's rows add up to its summary. A foe that is beaten loses all of its soldiers, one that
// holds loses those whose health the player's side took. Gives what each of the player's groups lost, in order, for
// the army to come home without them.
List<Casualties> SendFightReport(Player& player, int scType, bool won, bool fought, const ReportSide& own,
                                 const ReportSide& enemy);
// A rally's report, led by `leader`: the rally's squares (`rally`, of `armies` armies) against the foe. Every soldier
// that the battle took counts as wounded, in each army's lord's hospital; gives them for each of the rally's groups.
// A won fight whose foe still stands (a boss that loses a share of its health) is titled as a blow, not a taking.
// The battle is the one that `battle` started (the player's own, unless another lord led the rally he is in).
List<Casualties> SendRallyReport(Player& player, int scType, bool won, bool fought, const ReportSide& leader,
                                 const ReportSide& rally, const ReportSide& enemy, int armies, bool foeStands = false,
                                 Player* battle = nullptr);
// An attack on a city, another account's (whose armies at home defended it) or a stand-in lord's: what it cost each
// side, group by group (the attacker's wounded in his hospital, an account's in his, up to their room; a stand-in
// lord's are lost), and the goods carried off.
struct CityFight {
  List<Casualties> attacker, defender;
  Goods loot;
};
// Each side's report of the attack: the attacker's lists the goods won (they come home with his army, so the report
// offers none to collect), the defender's ("Your city was attacked by …") the goods lost, for an account (`defender`;
// none for a stand-in lord, who keeps no mail); each is pushed if its lord is online, and kept. `plunder`, asked only
// when the attacker won, takes the goods from the defender's stores for what the attacker's army carries after its
// casualties, and gives what it took.
CityFight SendCityFightReports(Player& attacker, Player* defender, bool won, bool fought, const ReportSide& own,
                               const ReportSide& city, const std::function<Goods(const List<Casualties>&)>& plunder);
// Whom the scouts found: a stand-in lord's own figures, or what the scouted place shows of itself.
struct ScoutedTarget {
  std::string name;
  std::string head;  // the portrait; a stand-in's face when empty
  std::string guild;
  int level = 1, cityLevel = 1, vip = 0, power = 0;
  // What the city holds: a stand-in's made-up stores, another account's own.
  int food = 64000, wood = 51000, iron = 9000, stone = 27000;
};
void SendScoutReport(Player& player, const ScoutedTarget& target, int x, int y);
// The lord whose city was scouted is told by whom, from where: a report in his box, pushed if he is online.
void SendScoutedNotice(Player& lord, Player& scout);
void SendGatherReport(Player& player, int resId, int resType, int value, int x, int y,
                      const List<Ptr<proto::GroupInfo>>& groups);

}  // namespace sandbox
