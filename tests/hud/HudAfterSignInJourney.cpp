// The HUD's buttons after a new sign-in are those of the live session, and those of a client that signs in afresh.

#include <set>

#include "city/hud/MainCityWindow.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class HudAfterSignInJourney : public LoggedInJourney {
 protected:
  /// The HUD's buttons that a player sees, by path.
  static std::set<std::string> ShownButtons() {
    std::set<std::string> shown;
    const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
    if (!hud) return shown;
    for (const Ref<Button>& button : hud->node->GetAllInChildren<Button>()) {
      if (button && button->node->ActiveInHierarchy()) shown.insert(button->node->Path());
    }
    return shown;
  }

  static std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string text;
    for (const std::string& path : a) {
      if (!b.contains(path)) text += "  " + path + "\n";
    }
    return text;
  }
};

// The lord signs in at the tutorial's step before the one that opens the top right's buttons, and the step is saved
// as the city comes up: the live session shows those buttons, and the preview of what is still locked, from then on,
// as a new sign-in and a fresh client on the same lord show them.
TEST_F(HudAfterSignInJourney, TheLiveSessionShowsTheButtonsThatANewSignInAndAFreshClientShow) {
  BootIntoTheCity();
  DismissUnlockNotices();
  server->RunCommand("guide 20110");
  LogOutAndIn();
  Advance(20s);
  const std::set<std::string> live = ShownButtons();
  EXPECT_TRUE(IsShown("MainCityWindow/TopRight/Right/rail/arena/button/icon")) << "the step that opens it was saved";
  LogOutAndIn();
  DismissUnlockNotices();
  Advance(20s);
  const std::set<std::string> again = ShownButtons();
  EXPECT_EQ(again, live) << "only after the new sign-in:\n"
                         << Difference(again, live) << "only live:\n"
                         << Difference(live, again);
  StartAgain();
  PointAtTheWebServer();
  EnterFromTheSignIn();
  DismissUnlockNotices();
  Advance(20s);
  const std::set<std::string> fresh = ShownButtons();
  EXPECT_EQ(fresh, live) << "only on a fresh client:\n"
                         << Difference(fresh, live) << "only live:\n"
                         << Difference(live, fresh);
}

}  // namespace
}  // namespace game
