/*
 * Gets what a team window shows before opening it: a missing manager, a null reply or a null
 * argument ends the call before any window opens. The overload that takes an id fetches the team
 * record and hands it to the overload that takes a record, so both enter the window by the same
 * path.
 */
#include "army/team/TeamOpeners.h"

#include "army/TeamManager.h"
#include "army/team/TeamInfoWindow.h"
#include "army/team/TeamWindow.h"
#include "network/GameDocument.h"
#include "protocol/worldmap/Teams.h"
#include "ui/helpers/Navigation.h"

namespace game::UIUtils {

namespace {

// Null while the document or its manager is missing, so callers test one reference instead of two.
Ref<TeamManager> Teams() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->TeamManager ? document->TeamManager : nullptr;
}

}  // namespace

Task<> OpenTeamWindow() {
  const Ref<TeamManager> teams = Teams();
  if (!teams) co_return;
  const Ptr<SC_TeamListInfo> list = co_await teams->GetTeamList(0);
  if (!list) co_return;
  OpenThen<TeamWindow>(kMaskHideTop, [&](Ref<TeamWindow> window) { window->ShowData(list); });
}

// A team's window takes the place of the window it was opened from: closing it goes back to the one below that.
constexpr OpenFlags kTeamInfoFlags{.loadMaskLayer = true, .closeTop = true, .hideTop = true};

void OpenTeamInfoWindow(Ptr<TeamInfoMsg> team) {
  if (!team) return;
  OpenThen<TeamInfoWindow>(kTeamInfoFlags, [&](Ref<TeamInfoWindow> window) { window->ShowData(team); });
}

void OpenTeamInfoWindow(int sceneType, int sceneTypeSub, Ptr<SC_BossInfo> boss) {
  if (!boss) return;
  OpenThen<TeamInfoWindow>(kTeamInfoFlags,
                           [&](Ref<TeamInfoWindow> window) { window->ShowCreateData(sceneType, sceneTypeSub, *boss); });
}

Task<> OpenTeamInfoWindow(int64_t teamId) {
  const Ref<TeamManager> teams = Teams();
  if (!teams) co_return;
  const Ptr<SC_TeamInfo> reply = co_await teams->GetTeamInfo(teamId);
  // The record inside the reply is tested too, since it alone is passed on.
  if (!reply || !reply->TeamInfo) co_return;
  OpenTeamInfoWindow(reply->TeamInfo);
}

}  // namespace game::UIUtils
