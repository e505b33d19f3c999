#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/events/Activities.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/player/Quests.h"
#include "config/pve/Arena.h"
#include "config/store/TableLoader.h"
#include "events/activities/ActivityCenterWindow.h"
#include "events/activities/ActivityManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/QuickOpen.h"

namespace game {

// A link of the pack's tables that opens a window by its name: where it is written and what it opens.
struct TableLink {
  std::string where;  // table, row and column
  UIUtils::JumpWindow window;
  // The jump as the button that follows the link hands it to the link opener; empty for the activity centre's
  // entries, which open their window themselves.
  List<std::string> jump;
  // The activity centre's row, whose entry opens the window with the running activity's parameter; 0 for a jump.
  int activity = 0;
};

// Every link column of the tables, read as the client's buttons read it, and the windows its links open by name.
inline std::vector<TableLink> EveryTableLink() {
  std::vector<TableLink> links;
  const auto add = [&](std::string where, const List<std::string>& jump) {
    if (const auto window = UIUtils::WindowOfJump(jump)) links.push_back({std::move(where), *window, jump});
  };
  const auto list = [](const auto& entries) { return List<std::string>(entries.begin(), entries.end()); };
  const ConfigFacade& tables = TableLoader::Config();
  // A quest's Go, in the book, the guild's list and the chapter's guide.
  for (const auto& row : tables.Quests()) {
    add("Quests " + std::to_string(row->Id) + " QuickOpen", UIUtils::QuestJump(list(row->QuickOpen)));
  }
  // The Go of an event's task, of an office's condition and of a hero's recruiting target.
  for (const auto& row : tables.Task()) add("Task " + std::to_string(row->Id) + " QuickOpen", list(row->QuickOpen));
  for (const auto& row : tables.GuanZhiTarget()) {
    add("GuanZhiTarget " + std::to_string(row->Id) + " QuickOpen", list(row->QuickOpen));
  }
  for (const auto& row : tables.TiggerHeroTarget()) {
    add("TiggerHeroTarget " + std::to_string(row->Id) + " QuickOpen", list(row->QuickOpen));
  }
  // A race's Go.
  for (const auto& row : tables.RankFight()) {
    add("RankFight " + std::to_string(row->Id) + " GotoCmd", Split(row->GotoCmd, ','));
  }
  // An item's ways to get it, in its details and an office's condition.
  for (const auto& row : tables.Item()) {
    for (const auto& [text, target] : UIUtils::ToItemDescAndPath(row->GetPath)) {
      add("Item " + std::to_string(row->Id) + " GetPath", Split(target, ','));
    }
  }
  // The two ways on from a lost battle.
  add("GlobalConfig GameFailGoto1", Split(TableLoader::GlobalConfig().GameFailGoto1, ','));
  add("GlobalConfig GameFailGoto2", Split(TableLoader::GlobalConfig().GameFailGoto2, ','));
  // The entries of the activity centre; the city activity's parameter is the server's, given as it runs.
  for (const auto& row : tables.Activity()) {
    if (row->Type == 2 || row->PanelType != ActivityManager::kCentrePanel || IsWhiteSpace(row->WindowName)) continue;
    links.push_back({"Activity " + std::to_string(row->Id) + " WindowName",
                     ActivityCenterUIItem::WindowOf(*row, false, ""),
                     {},
                     row->Id});
  }
  return links;
}

// The windows that those links open.
inline std::set<std::string> LinkedWindows() {
  std::set<std::string> names;
  for (const TableLink& link : EveryTableLink()) names.insert(link.window.name);
  return names;
}

}  // namespace game
