#pragma once

#include <array>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

/// The actions that every figure plays.
enum class ActionEnum {
  None = 0,
  Idle = 1,
  Run = 2,
  Attack = 3,
  Death = 4,
  Charging = 5,
  Controlled = 6,
  Win = 7,
  Skill = 8,
  Attack2 = 9,
  Idle2 = 10,
  Run2 = 11,
  Skill2 = 12,
  Skill3 = 13,
  Hit = 14,
  Idle3 = 15,
  Idle4 = 16,
  Idle5 = 17,
};
inline constexpr int kActionCount = 18;

/// The two layers of a figure's actions: the one its status asks for, and a temporary one above it.
enum class ActionPlayPriority { Status = 0, Action = 1 };

enum class ActionEventType { Hit = 0, Bullet = 1 };

/// A timed event of one play of an action.
struct ActionEvent {
  int type = 0;
  float speed = 0;
  /// Fraction of the action's duration, from 0 to 1.
  float time = 0;
  std::string bulletEffect;
  std::string hitEffect;
};

/// One action of one hero or soldier, as the action definitions file gives it.
struct ActionInfo {
  static constexpr int CharacterTypeHero = 0, CharacterTypeSoldier = 1;

  int id = 0;
  int characterType = 0;
  int actionType = 0;
  float duration = 0;
  bool loop = false;
  std::string actionEffect;
  List<ActionEvent> actionEvents;

  /// The action's effect, then each event's hit and bullet effects; empty names left out.
  List<std::string> GetAllEffect() const;
};

/// A figure's actions by ActionEnum; a slot is empty when the file defines no such action.
using ActionSlots = std::array<std::optional<ActionInfo>, kActionCount>;

/// The action definitions of heroes and soldiers, by their configuration ids. Both maps are read together, on first
/// use, from "Assets/Etc/ActionInfos.json".
namespace ActionConfigs {

inline constexpr std::string_view Path = "Assets/Etc/ActionInfos.json";
inline constexpr std::string_view BundleName = "action_infos";

const OrderedMap<int, ActionSlots>& HeroActionInfos();
const OrderedMap<int, ActionSlots>& SoldierActionInfos();
/// Reads the file now; the start-up task calls it. Throws on a malformed file or an unknown character type.
void Load();
/// From the text of such a file. A later entry for the same id and action replaces an earlier one.
void Parse(std::string_view json, OrderedMap<int, ActionSlots>& heroes, OrderedMap<int, ActionSlots>& soldiers);

}  // namespace ActionConfigs

}  // namespace game
