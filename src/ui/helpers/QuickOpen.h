#pragma once

#include <optional>
#include <string>

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace game {
class WindowBase;
}

// Buttons whose target is data: a list of strings whose first element is the command kind.
//   "1,<window>,<params...>"  in the city   "6,<window>,<params...>"  where the player is
//   "2,<type>,<level>,..."    world map      "3,<action>,..."          a city action
//   "4" closes the quest guide, "5,<guide>[,<group>]" starts a tutorial, "hot,<name>,..." goes to the patch
namespace game::UIUtils {

/// A window that a jump opens by its name, and the parameters it hands it.
struct JumpWindow {
  std::string name;
  List<std::string> params;
};

bool IsQuickOpenEnable(const List<std::string>* list);
/// The window that a jump opens by name (kinds "1" and "6"); none for a jump that does anything else.
std::optional<JumpWindow> WindowOfJump(const List<std::string>& list);
/// A quest's jump as its Go takes it: a single entry written with ':' ("5:801") is split there, as the chapter's
/// guide reads it; otherwise the entries are the list.
List<std::string> QuestJump(const List<std::string>& entries);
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
/// Kind "3", action "3": the texts of a scene type, a target id and a march kind, each 0 when it is no number.
void GoToBattle(std::string_view sceneType, std::string_view targetId, std::string_view gotoType);
/// Lets the player pick an army and marches it on the target.
void SetArmy(int sceneType, int64_t targetId, GotoType gotoType);

}  // namespace game::UIUtils
