#pragma once

#include <utility>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "network/BaseManager.h"

namespace proto {
struct CS_StartYiJi;
struct SC_YiJiInfo;
}  // namespace proto

namespace game {

/// The exploration of ruins on the map: the player's record of targets and their grades, the army out exploring and
/// its time. The server decides every cost, grade and reward; this keeps the last record and sends the choices.
class RelicManager : public BaseManager {
 public:
  static constexpr int kNormalRefresh = 1, kHighRefresh = 2;

  /// The last record; none before the first answer. The ruins window shows this very record.
  Ptr<SC_YiJiInfo> data;

  /// True with an answer, which replaces the record.
  Task<bool> Send_RequestRelicData();
  /// True when the server re-rolled the grades; the record then takes the new targets.
  Task<bool> Send_RefreshRelic(int type, int id);
  Task<bool> Send_StartExplore(CS_StartYiJi request);
  /// True when the army turned back; the record then takes its way home.
  Task<bool> Send_StopExplore();

  /// Asks for the record and opens the ruins window with it, or says that the ruins could not be reached.
  Task<> EnterRelicAsync();
  /// Sends the army to explore a target of the site at `pos` (map x, y).
  Task<bool> StartExplore(int64_t relicId, int targetId, int armyId, std::pair<int, int> pos);
  Task<> RefreshRelic(int type, int targetId);
  Task<bool> StopExplore();
};

}  // namespace game
