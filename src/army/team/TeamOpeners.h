#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"

// The ways into team battles.
namespace game::UIUtils {

/// Asks for the open teams and, when they come, shows them over the hidden current window.
Task<> OpenTeamWindow();
/// A team's details over the hidden current window.
void OpenTeamInfoWindow(Ptr<TeamInfoMsg> team);
/// A new team against a world boss, before anyone has formed one.
void OpenTeamInfoWindow(int sceneType, int sceneTypeSub, Ptr<SC_BossInfo> boss);
/// Asks for the team first; without an answer nothing opens.
Task<> OpenTeamInfoWindow(int64_t teamId);

}  // namespace game::UIUtils
