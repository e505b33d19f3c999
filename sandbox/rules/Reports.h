#pragma once

#include <string>

#include "sandbox/core/Player.h"

namespace proto {
struct GroupInfo;
}

namespace sandbox {

// One side of a battle on the map as its report tells it: who fought, from where, with what power and squares.
struct ReportSide {
  std::string name;
  int x = 0, y = 0;
  int64_t power = 0;
  List<Ptr<proto::GroupInfo>> groups;
  std::string head = "RandomHead";  // the portrait beside the name
};

// The report mails that the map's deeds end in, pushed at once; a battle's engagement keeps its record for a replay.
// A fight's report tells what was fought and who won, and its replay is the battle that `StartBattle` started for it
// when `fought`; a fight without a battle names a record that is not kept. The player's soldiers are not lost here:
// those whose health the battle took (three a soldier) count as wounded, and the rest remain. A foe that is beaten
// loses all of its soldiers, one that holds loses those whose health the player's side took.
void SendFightReport(Player& player, int scType, bool won, bool fought, const ReportSide& own, const ReportSide& enemy);
// A rally's report, led by `leader`: the rally's squares (`rally`, of `armies` armies) against the foe.
void SendRallyReport(Player& player, int scType, bool won, bool fought, const ReportSide& leader,
                     const ReportSide& rally, const ReportSide& enemy, int armies);
// Whom the scouts found: a stand-in lord's own figures, or what the scouted place shows of itself.
struct ScoutedTarget {
  std::string name, guild;
  int level = 1, cityLevel = 1, vip = 0, power = 0;
};
void SendScoutReport(Player& player, const ScoutedTarget& target, int x, int y);
void SendGatherReport(Player& player, int resId, int resType, int value, int x, int y,
                      const List<Ptr<proto::GroupInfo>>& groups);

}  // namespace sandbox
