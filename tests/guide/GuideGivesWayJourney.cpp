#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "guide/controller/GuideController.h"
#include "guide/overlay/GuideOverlay.h"
#include "guide/progress/GuideManager.h"
#include "protocol/guide/Progress.h"
#include "reliability/LoggedInJourney.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {
namespace {

constexpr const char* kGuild = "MainCityWindow/Bottom/guild/button/icon";
constexpr const char* kQuests = "MainCityWindow/LeftObg/quests/button/icon";
constexpr const char* kNoticeClose = "UnlockBtnWindow/mainRoot/header/close";
constexpr const char* kJoinBack = "GangJoinWindow/mainRoot/header/close";

struct Case {
  int width, height;
  bool late;  // the stand-in answers the guild's requests after a while
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.width << "x" << c.height << (c.late ? " late" : ""); }

std::string NameOf(const testing::TestParamInfo<Case>& info) {
  return fmt::format("{}x{}{}", info.param.width, info.param.height, info.param.late ? "Late" : "AtOnce");
}

/// A new lord whose tutorial stands at its last group: once the main chain ends, the chain after it points at the
/// quests, while the player goes for the guild.
class GuideGivesWayJourney : public LoggedInJourney, public testing::WithParamInterface<Case> {
 protected:
  GuideGivesWayJourney() {
    server->OnNewRole = [](sandbox::Player& player) { player.State<SC_SaveMustNewPlayer>().Schedule = 20110; };
  }

  static Ref<GuideView> Overlay() { return UICanvasRoot::Instance()->GuideView; }
  static bool LayerUp() { return Overlay()->guideEvent->node->ActiveInHierarchy(); }
  static bool Pointing() {
    const Ref<GuideMask> mask = Overlay()->mask;
    return mask->node->ActiveInHierarchy() && mask->handObj->ActiveSelf();
  }
  std::string Shape() const { return fmt::format("{}x{}", GetParam().width, GetParam().height); }
};

// The guild's join window opens over the HUD just as the tutorial's next group sets out to point at the quests: the
// tutorial's layer and finger give way to the window, whose Back answers however long the player stays, and come back
// with the HUD.
TEST_P(GuideGivesWayJourney, TheGuildsJoinWindowAnswersWhileTheGuideWaitsForTheQuestsAndTheFingerComesBackWithTheHud) {
  Screen::SetSize(GetParam().width, GetParam().height);
  BootIntoTheCity();
  if (HasFatalFailure()) return;
  if (GetParam().late) server->SetMood(sandbox::GameServer::Mood::Late, std::chrono::seconds(2));

  // The first tap on Guild announces the feature; once the notice is closed, Guild is tapped the moment it answers.
  bool tapped = false;
  for (int frame = 0; frame < 3000 && !IsShown("GangJoinWindow"); ++frame) {
    if (CanTap(kNoticeClose)) {
      Tap(kNoticeClose);
      tapped = false;
    } else if (!tapped && CanTap(kGuild)) {
      Tap(kGuild);
      tapped = true;
    } else {
      Frame();
    }
  }
  ASSERT_TRUE(IsShown("GangJoinWindow")) << AllTexts();
  server->SetMood(sandbox::GameServer::Mood::Normal);
  EXPECT_EQ(GameDocument::Instance()->GuideManager->mustId, 20111) << "the main chain has ended";

  Advance(30s);
  EXPECT_FALSE(LayerUp()) << "the tutorial's layer holds the presses over the join window";
  EXPECT_FALSE(Pointing()) << "the finger points through the join window";
  EXPECT_TRUE(CanTap("GangJoinWindow/bar/tabs/applied")) << WhyNotTappable("GangJoinWindow/bar/tabs/applied");
  Picture("TheJoinWindowUnderTheWaitingGuideAt" + Shape());
  ASSERT_TRUE(CanTap(kJoinBack)) << WhyNotTappable(kJoinBack);
  Tap(kJoinBack);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangJoinWindow") && IsShown("MainCityWindow"); }, 10s)) << AllTexts();

  // The HUD is back, and with it the finger over the quests, which the player follows.
  ASSERT_TRUE(RunUntil([] { return Pointing() && LayerUp(); }, 30s)) << AllTexts();
  Picture("TheFingerBackOverTheQuestsAt" + Shape());
  Tap(CenterOf(kQuests));
  EXPECT_TRUE(RunUntil([&] { return IsShown("QuestsWindow"); }, 10s)) << AllTexts();
  EXPECT_TRUE(RunUntil([&] { return CanTap("QuestsWindow/mainRoot/header/close"); }, 10s))
      << WhyNotTappable("QuestsWindow/mainRoot/header/close");
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideGivesWayJourney,
                         testing::Values(Case{1280, 720, false}, Case{1280, 720, true}, Case{2400, 1080, false},
                                         Case{2400, 1080, true}, Case{1024, 768, false}, Case{1024, 768, true}),
                         NameOf);

}  // namespace
}  // namespace game
