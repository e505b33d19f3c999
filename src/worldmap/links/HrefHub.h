#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"

namespace game {

/// Follows the links that chat lines and shared texts carry: "kind|content", the kind being a `HrefEnum` name. Each
/// tap is handled on its own; nothing is kept between taps.
class HrefHub {
 public:
  /// The row of the guild escort in the activity table.
  static constexpr int GangEscortActiveId = 4;

  /// One tapped link. Without "|", or of an unknown kind (compared case and all), nothing happens.
  static void GoOut(std::string_view allContent);

  /// "x,y" in server coordinates: the map shows that tile and the chat gives way. A link whose numbers are missing
  /// or unreadable goes nowhere; one off the map stops at its edge.
  static void GotoWorld(std::string_view pos);
  static void GotoReport(std::string_view content);
  /// "player:army:rally"; with fewer pieces tip 10401.
  static void GotoMass(std::string_view content);
  static Task<> GotoGangEscort(std::string_view content);
  /// "player:army:help"; with fewer pieces tip 10403.
  static void GotoHelp(std::string_view content);
  /// Asks first, then applies to the guild.
  static Task<> GotoJoinGang(std::string content);
  static void JoinTeam(std::string_view content);
  static Task<> JoinGang(int64_t gangId);

  /// A whole decimal number, or none.
  template <class T>
  static std::optional<T> ParseNumber(std::string_view text);
};

}  // namespace game
