// The developer console's GM commands: goods, building levels, soldiers and heroes, each pushed as the game would, and
// the server's clock moved ahead.

#include "common/text/Parse.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/heroes/Heroes.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Power.h"
#include "sandbox/rules/Troops.h"

namespace sandbox {
namespace {

int64_t CountOf(const std::string& text) {
  const int64_t count = game::ParseInt(text);
  if (count < 0) throw ArgumentError("A count cannot be negative.");
  return count;
}

// "addres 10 5" and "additem 4006401 10": the type or item, then how many.
void Add(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) throw ArgumentError("Give an item and a count.");
  player.Grant(static_cast<int>(game::ParseInt(arguments[0])), CountOf(arguments[1]));
}

// "buildlv 0 10": every building to that level (0 stands for all), within each type's highest level; the lord's power
// follows, as after an upgrade.
void SetBuildingLevels(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) throw ArgumentError("Give a building type, 0 for all, and a level.");
  const int type = static_cast<int>(game::ParseInt(arguments[0]));
  const int level = static_cast<int>(game::ParseInt(arguments[1]));
  if (level < 1) throw ArgumentError("A level starts at 1.");
  bool changed = false;
  for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
    if (type != 0 && building->BuildingType != type) continue;
    const auto config = FindRow(&BuildingConfigDefine::Id, building->BuildingType);
    const int wanted = config ? std::min(level, config->Maxlevel) : level;
    if (building->Level == wanted) continue;
    building->Level = wanted;
    changed = true;
    player.Send(SC_RefreshOneBuild{.Build = building});
    player.Did(Deed::Kind::BuildingLevel, building->BuildingType, wanted);
  }
  if (changed) SendPower(player);
}

// "addsold 10000": that many idle soldiers of every kind.
void AddSoldiers(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 1) throw ArgumentError("Give a count.");
  const auto count = static_cast<int>(std::min<int64_t>(CountOf(arguments[0]), 1'000'000'000));
  auto& troops = player.State<SC_SoldInfo>();
  for (const auto& kind : Rows<SoldierDefine>()) ChangeTroops(troops.SoldInfo, kind->Id, count);
  player.Send(troops);
}

// "autoteam 1": every hero of the table.
void AddAllHeroes(Player& player, const List<std::string>&) {
  for (const auto& hero : Rows<HeroDefine>()) AddHero(player, hero->Id);
}

// "clock 1d" (or 3h, 90m, 600s, or plain seconds): the server's clock that much ahead. Timers that come due end at
// once, so a midnight passed starts the new day's limits and pushes them; the client learns the new time at its next
// log-in.
void MoveClock(Player&, const List<std::string>& arguments) {
  if (arguments.size() != 1 || arguments[0].empty()) throw ArgumentError("Give a time such as 1d, 3h, 90m or 600.");
  static constexpr std::pair<char, int64_t> kUnits[] = {{'d', kDay}, {'h', kHour}, {'m', kMinute}, {'s', kSecond}};
  std::string number = arguments[0];
  int64_t unit = kSecond;
  for (const auto& [suffix, length] : kUnits) {
    if (number.back() == suffix) {
      unit = length;
      number.pop_back();
    }
  }
  SetClockAhead(ClockAhead() + CountOf(number) * unit);
}

}  // namespace

SANDBOX_RULES(Devtools) {
  rules.OnCommand("clock", MoveClock);
  rules.OnCommand("addres", Add);
  rules.OnCommand("additem", Add);
  rules.OnCommand("buildlv", SetBuildingLevels);
  rules.OnCommand("addsold", AddSoldiers);
  rules.OnCommand("autoteam", AddAllHeroes);
}

}  // namespace sandbox
