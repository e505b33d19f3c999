#pragma once

#include <set>

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The stage challenge's state that outlives its windows: progress per difficulty, the army last used, the story
/// dialogs seen and whether to reopen the stage window after a battle. A stage id is difficulty * 1000 + stage number.
class BreakThroughManager : public BaseManager {
 public:
  int32_t lastSecectedDiff = 0;
  /// A challenge was accepted: reopen the stage window on coming back from the battle.
  bool shouldOpen = false;
  /// -1 for none.
  int32_t InChallengStageId = 0;
  int32_t lastStartChallengeStage = -1;
  /// Difficulty -> highest stage number passed.
  OrderedMap<int32_t, int32_t> ChallengeProgress;

  const Ptr<ArmyInfoOne>& Army() const { return army_; }
  void SetArmy(Ptr<ArmyInfoOne> army);
  /// An army was loaded or chosen in this log-in.
  bool HasArmy() const { return army_ != nullptr; }

  void OnChallengeProgress(const Ptr<SC_ChallengeProgress>& data);
  void AddToChallengeProgress(const Ptr<proto::ChallengeProgress>& data);
  int32_t GetChallengeProgress(int32_t nandu) const;
  bool IsChallengeComplete(int32_t id) const;

  /// Writes the army for the logged-in player; without a loaded army or a player it writes nothing, so that a window
  /// destroyed after log-out neither fails nor overwrites what is stored.
  void Save();
  /// The stored army, or the document's, or none; groups whose hero or troop is gone are dropped.
  void Load();
  static std::string GetBreakThroughSaveKey();
  static std::string GetDialogPassedSaveKey();

  std::set<int32_t>& DialogPassed();
  /// Writes the set only when it was loaded in this run.
  void SaveDialogPassed();

  /// Reopens the stage window after a battle when a challenge was accepted.
  Task<> OnSceneIn(bool clearOpenState);
  void Clear();

  /// The JSON of the stored army, and its reading; none for a text that is not one.
  static std::string ArmyToJson(const ArmyInfoOne& army);
  static Ptr<ArmyInfoOne> ArmyFromJson(std::string_view text);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  Ptr<ArmyInfoOne> army_;
  std::optional<std::set<int32_t>> dialogPassed_;
};

}  // namespace game
