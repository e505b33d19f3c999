// The arena's panel. A role stands at rank 500 and is offered four opponents ranked above it, drawn anew at each
// opening, so that every rank above comes round within a few hundred openings.

#include "protocol/pve/Arena.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int32_t kStartingRank = 500;
constexpr int kTargetsOffered = 4;
// Steps through the ranks above the player's: 37 shares no factor with 499.
constexpr int32_t kStride = 37;
constexpr int32_t kChallenges = 5;
constexpr std::string_view kNames[] = {"Lady Wynne", "Marshal Godwin", "Old Boar Lowell", "Captain Yarrow"};

struct Ladder {
  int32_t rank = kStartingRank;
  int32_t draws = 0;
  SAVED(rank, draws);
};

SC_OpenPvpPanel Panel(Player& player, const CS_OpenPvpPanel&) {
  Ladder& ladder = player.State<Ladder>();
  SC_OpenPvpPanel panel{.Rank = ladder.rank, .PvpNum = kChallenges, .PvpNumAll = kChallenges};
  const int32_t above = ladder.rank - 1;
  for (int k = 0; k < kTargetsOffered && above > 0; ++k) {
    const int32_t rank = 1 + (ladder.draws * kTargetsOffered + k) * kStride % above;
    panel.Targets.push_back(New<PvpTarget>(PvpTarget{.Head = "RandomHead",
                                                     .Power = 20000 - rank * 30,
                                                     .Rank = rank,
                                                     .Name = std::string(kNames[k]),
                                                     .Level = std::max(1, 30 - rank / 20),
                                                     .Id = 900000 + rank}));
  }
  ++ladder.draws;
  return panel;
}

}  // namespace

SANDBOX_RULES(Arena) { rules.On(Panel); }

}  // namespace sandbox
