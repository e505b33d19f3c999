#pragma once

#include "common/Prelude.h"

namespace game {
class WindowBase;
}

// Buttons whose target is data: a list of strings whose first element is the command kind.
//   "1,<window>,<params...>"  in the city   "6,<window>,<params...>"  where the player is
//   "2,<type>,<level>,..."    world map      "3,<action>,..."          a city action
//   "4" closes the quest guide, "5,<guide>[,<group>]" starts a tutorial, "hot,<name>,..." goes to the patch
namespace game::UIUtils {

bool IsQuickOpenEnable(const List<std::string>* list);
/// Started, not awaited. A list that is too short only logs.
Task<> QuestsQuickOpen(List<std::string> list);
/// Kind "2": onto the world map, at the nearest target of the list's type, level, argument and sub-type when the
/// server finds one.
Task<> ToWorld(List<std::string> list);
/// Positive ids, in order, each once.
List<int> GetUseIds(std::string_view ids);
void GoItemUseWindow(std::string_view id, std::string_view count, std::string_view windowName);
Task<> GoItemWindow(std::string ids, std::string count, std::string firstWin, std::string secondWin);
/// None, and nothing more, when the bag is refused.
Task<Ref<WindowBase>> OpenBackPackByType(int category);
/// Opens the bag on the item's category and says that the item is lacking.
Task<> GoBackPackWindow(int id, std::string count, std::string windowName);

}  // namespace game::UIUtils
