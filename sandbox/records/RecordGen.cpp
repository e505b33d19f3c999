// Fights the battles that ship with the client, the scripted tutorial battles and the developers' test battle, and
// writes each as the record the client replays:
//
//   recordgen <folder>   writes TutorialRecord.bytes, TutorialFirstRecord.bytes, ResourceUnlockBattle.bytes and
//                        TestRecord.bytes there
//
// The same build writes the same records.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "protocol/battle/Results.h"
#include "sandbox/rules/BattleSimulator.h"

namespace {

using sandbox::SimFormation;
using sandbox::SimSide;

constexpr float kTickTime = 0.2f;

void Write(const std::filesystem::path& folder, const std::string& name, const std::vector<SimSide>& sides,
           uint32_t seed) {
  const auto initData = sandbox::LayOutBattle(sides, 60, 100, 60);
  const auto record = sandbox::SimulateBattle(initData, 1, kTickTime, seed);
  const auto bytes = record->ToByteArray();
  std::ofstream out(folder / (name + ".bytes"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: recordgen <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // The prologue: the player's three heroes of the tuning break a bandit warband.
  const SimSide lord{
      .name = "Lord Harlan",
      .headImg = "Head02",
      .formations = {{10027, 1001, 3200, 20101}, {10054, 2001, 3000, 20201}, {10072, 3001, 2600, 20301}}};
  const SimSide warband{.name = "Red Hand bandits",
                        .headImg = "Head200",
                        .formations = {{10003, 1001, 1800, 20501}, {0, 2001, 1600, 0}, {0, 3001, 1200, 0}}};
  Write(folder, "TutorialRecord", {lord, warband}, 11);
  // The first battle: the prologue's blades hold against raiders. They are the town's own first blades, so that every
  // figure of the replay has a row in the troops' table.
  const SimSide first{.name = "Lord Harlan",
                      .headImg = "Head02",
                      .formations = {{10027, 1001, 3000, 20101}, {10054, 1001, 2800, 20201}}};
  const SimSide raiders{
      .name = "Raiders", .headImg = "Head79", .formations = {{10011, 2001, 1600, 20601}, {0, 1001, 1400, 0}}};
  Write(folder, "TutorialFirstRecord", {first, raiders}, 12);
  // The resource battle: a hero and his riders clear the quarry of squatters.
  const SimSide riders{
      .name = "Captain Ranulf", .headImg = "Head06", .formations = {{10086, 4001, 3000, 20401}, {0, 1001, 2000, 0}}};
  const SimSide squatters{
      .name = "Squatters", .headImg = "Head202", .formations = {{0, 1001, 1500, 0}, {0, 3001, 1200, 0}}};
  Write(folder, "ResourceUnlockBattle", {riders, squatters}, 13);
  // The developers' battle, with the heroes that the tuning's tutorial steps name.
  const SimSide test{
      .playerId = 0,
      .name = "Blue",
      .headImg = "Head02",
      .formations = {{10027, 1001, 3000, 20101}, {10054, 2001, 3000, 20201}, {10072, 3001, 2600, 20301}}};
  const SimSide other{.name = "Red",
                      .headImg = "Head79",
                      .formations = {{10019, 4001, 2800, 20701}, {10035, 2002, 2800, 20801}, {0, 3002, 2000, 0}}};
  Write(folder, "TestRecord", {test, other}, 14);
  return 0;
}
