#pragma once

#include "protocol/Fwd.h"
#include "sandbox/core/Prelude.h"

// What one feature's rules tell the others, through Player::Raise and Rules::OnEvent. Any struct can be an event.
namespace sandbox {

// Something that a quest, an achievement or an activity may count.
struct Deed {
  enum class Kind {
    LoggedIn,
    ItemGained,        // Subject: the item.
    ItemSpent,         // Subject: the item.
    ItemUsed,          // Subject: the item.
    PlayerLevel,       // Amount: the new level.
    BuildingLevel,     // Subject: the building's type. Amount: its new level.
    ScienceLevel,      // Subject: the science. Amount: its new level.
    HeroLevel,         // Subject: the hero. Amount: the new level.
    HeroGained,        // Subject: the hero.
    TroopsTrained,     // Subject: the soldier.
    TroopsHealed,      // Subject: the soldier.
    ResourceGathered,  // Subject: the resource.
    MonsterDefeated,   // Subject: its level.
    StageCleared,      // Subject: the stage.
    GuildJoined,
    MoneyPaid,          // Subject: the offer. Amount: its price, in cents (MoneyInCents).
    ResearchCompleted,  // Subject: the science. Amount: the levels researched.
  };

  Kind kind;
  int subject = 0;
  int64_t amount = 1;
};

// The sample's prices are the store's dollars with their cents; what was paid is counted in whole cents, so that sums
// of prices compare with the tables' thresholds exactly.
inline int64_t MoneyInCents(double dollars) { return static_cast<int64_t>(dollars * 100 + (dollars < 0 ? -0.5 : 0.5)); }

// A band or camp of the map beaten, alone or in a rally: its kind (the monster row's Type) and its level.
struct MonsterBeaten {
  int type = 0;
  int level = 0;
};

// A grant has started a new stack, which a listener may still fill in (a piece of equipment's properties).
struct StackCreated {
  Ptr<SC_ItemAddUpdate> stack;
};

// Midnight has passed while the lord was online: each feature with Player::Daily limits pushes them.
struct NewDay {};
// The job that raises NewDay at midnight. A lord away (his account open without a client) is no visitor of the new
// day: his job waits for his log-in, while his other jobs end at their time.
inline constexpr std::string_view kNewDayJob = "day";

// Its address tells the event's type.
template <class Event>
inline constexpr char kEventTag = 0;

}  // namespace sandbox
