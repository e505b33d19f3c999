#include "battle/aim/SkillAiming.h"
#include "battle/data/GameplayConfig.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "battle/tutorial/BattleTutorials.h"
#include "battle/view/GameplayController.h"
#include "config/guide/Guide.h"
#include "config/heroes/Heroes.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "protocol/battle/LiveBattle.h"
#include "reliability/LoggedInJourney.h"
#include "support/journey/ClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

int resultWindows = 0;
Task<> CountResult(GameEndData, bool) {
  resultWindows++;
  co_return;
}

/// The dialogs as the player meets them: each is shown until its own close time, and remembered.
List<int> dialogsShown;
Task<> RememberDialog(int dialogId, float autoCloseTime) {
  dialogsShown.push_back(dialogId);
  co_await WaitSeconds(autoCloseTime, GameplayController::Instance().Get());
}

/// A signed-in player in the city who is sent into the scripted battles, as the story does.
class TutorialBattleJourney : public LoggedInJourney {
 protected:
  void SetUp() override {
    resultWindows = 0;
    dialogsShown.clear();
    GameplayController::ShowGameEndWindow = &CountResult;
    original = std::exchange(TutorialScript::ShowDialog, &RememberDialog);
    BootIntoTheCity();
  }
  ~TutorialBattleJourney() override {
    TutorialScript::ShowDialog = original;
    GameplayController::ShowGameEndWindow = showResults_;
  }

  static bool InBattle() {
    const Ref<SceneDirector> director = Director();
    return director && director->IsInGameplayScene() && !director->IsLoading && GameplayController::IsInBattle() &&
           GameplayContext::IsInit;
  }
  static int Formations() {
    return GameplayContext::IsInit ? GameplayContext::Game().GetGroup(GameMatcher::FormationChildren()).count() : 0;
  }
  Task<> (*original)(int, float) = nullptr;
  Task<> (*showResults_)(GameEndData, bool) = GameplayController::ShowGameEndWindow;
  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
};

TEST_F(TutorialBattleJourney, TheFirstBattleStagesItsArmiesStopsForItsDialogsAndReturnsOnceWithNoResultWindow) {
  // The first battle leaves under the clouds, whose animation this build does not carry.
  AllowError("has no animation \"ui_scene_dituqiehuan");
  int backs = 0;
  GameplayController::PlayTutorialFirst([&] { backs++; });
  ASSERT_TRUE(RunUntil([] { return InBattle(); }, 30s)) << AllTexts();
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::FirstTutorial);
  // Every army stands from the start; no tick plays while the preparation dialogs run.
  EXPECT_EQ(GameplayContext::Stage(), BattleStage::Ready);
  ASSERT_TRUE(RunUntil([] { return GameplayContext::Stage() == BattleStage::Playing; }, 30s)) << AllTexts();
  EXPECT_EQ(dialogsShown, (List<int>{9110, 9111}));
  const Ref<GameplayHud> hud = GameplayHud::Find();
  ASSERT_TRUE(hud);
  EXPECT_FALSE(hud->ExitButton->ActiveSelf());  // no way out of a tutorial
  // The story's own lord, with his own portrait: no hero bears his name, and no other lord's face is his.
  const std::string lord = hud->MyHudPlayerInfo->PlayerName->PlainText();
  EXPECT_EQ(lord, "Lord Harlan");
  EXPECT_EQ(hud->MyHudPlayerInfo->PlayerHeadImg->GetSprite()->name, "Head02");
  for (const auto& hero : TableLoader::Config().Hero()) {
    const std::string name = ToLanguage(hero->NameId);
    EXPECT_EQ(name.find(lord.substr(lord.rfind(' ') + 1)), std::string::npos) << name;
  }
  Picture("TutorialFirstStart");
  // The first step pauses the battle for its dialog.
  ASSERT_TRUE(RunUntil([] { return dialogsShown.Contains(9112); }, 60s)) << AllTexts();
  const int pausedAt = GameplayContext::CurTickOrder();
  Frame(30);
  EXPECT_EQ(GameplayContext::CurTickOrder(), pausedAt);
  // A new lord goes on from the first battle to the introduction map.
  ASSERT_TRUE(
      RunUntil([&] { return backs > 0 && Director() && Director()->CurrentScene == AC_Scenes::Items::GuideMap; }, 300s))
      << AllTexts();
  EXPECT_EQ(resultWindows, 0);
  EXPECT_GE(dialogsShown.Count(), 4);
  // The story reads forward: no line comes twice, and the ford is taken only once the fight is over.
  List<std::string> lines;
  for (const int id : dialogsShown) {
    const Maybe<const DialogDefine> row = ToDialogDefine(id);
    ASSERT_TRUE(row) << id;
    const std::string line = ToLanguage(row->ContentId);
    EXPECT_FALSE(lines.Contains(line)) << "said twice: " << line;
    lines.push_back(line);
  }
  EXPECT_EQ(lines.back(), "The last of them flee. The ford is ours.");
  Frame(90);
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(GameplayContext::IsInit);
}

TEST_F(TutorialBattleJourney, TheCameraFramesTheArmiesAboveTheStoryDialogAtEveryShape) {
  AllowError("has no animation \"ui_scene_dituqiehuan");
  TutorialScript::ShowDialog = original;  // the story's own dialogs, over the field
  int backs = 0;
  GameplayController::PlayTutorialFirst([&] { backs++; });
  ASSERT_TRUE(RunUntil([] { return InBattle(); }, 30s)) << AllTexts();
  // Each formation's screen point, once the camera has had a moment to frame a line that stands: none lies under the
  // band or the speaker. The player reads the line and taps it away.
  int framesWithADialog = 0, standing = 0, pictures = 0;
  List<std::string> covered;
  const auto check = [&] {
    standing = IsShown("DialogWindow/band") ? standing + 1 : 0;
    if (standing < 90 || !GameplayContext::IsInit) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    ++framesWithADialog;
    const Rect band = CanvasSpace::ScreenRect(Find("DialogWindow/band"));
    List<Rect> speakers;
    for (const char* side : {"DialogWindow/left", "DialogWindow/right"}) {
      if (IsShown(side)) speakers.push_back(CanvasSpace::ScreenRect(Find(std::string(side) + "/figure")));
    }
    const Vec2 screen = camera->PixelSize();
    for (const auto& entity :
         *GameplayContext::Game()
              .GetGroup(GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position()}))
              .GetEntities()) {
      const Vec2 at(
          camera->WorldToScreenPoint(GameplayContext::GetCorrectedPosition(static_cast<const GameEntity&>(*entity))));
      const bool hidden = at.y < band.Max().y || at.y > screen.y || at.x < 0 || at.x > screen.x ||
                          std::ranges::any_of(speakers, [&](const Rect& r) { return r.Contains(at); });
      if (hidden) covered.push_back(fmt::format("{:.0f},{:.0f} (band top {:.0f})", at.x, at.y, band.Max().y));
    }
    if (pictures < 2 && framesWithADialog % 120 == 1) Picture(fmt::format("TutorialFirstDialog{}", ++pictures));
    if (IsShown("DialogWindow/band/next") && CanTap("DialogWindow/tap")) {
      Tap("DialogWindow/tap");
      standing = 0;
    }
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        check();
        return backs > 0;
      },
      300s))
      << AllTexts();
  EXPECT_GT(framesWithADialog, 0);
  EXPECT_TRUE(covered.empty()) << covered.Count() << " covered, first " << covered.front();
}

// The battle's timed line, as the player meets it over the paused field: a tap while it types writes it out, and it
// stands its own time from then on before it goes by itself; the field waits meanwhile.
TEST_F(TutorialBattleJourney, ATapOnTheBattlesLineWhileItTypesWritesItOutAndItStandsItsTimeBeforeItGoes) {
  AllowError("has no animation \"ui_scene_dituqiehuan");
  TutorialScript::ShowDialog = original;
  int backs = 0;
  GameplayController::PlayTutorialFirst([&] { backs++; });
  ASSERT_TRUE(RunUntil([] { return InBattle(); }, 30s)) << AllTexts();
  const std::string full = "Only a handful still stand. Finish it!";
  const auto words = [&] { return IsShown("DialogWindow/band/words") ? TextOf("DialogWindow/band/words") : ""; };
  ASSERT_TRUE(RunUntil([&] { return words().starts_with("Only a"); }, 300s)) << AllTexts();
  ASSERT_NE(words(), full) << "the line is still typing";
  const int pausedAt = GameplayContext::CurTickOrder();
  Tap("DialogWindow/tap");
  Frame();
  EXPECT_EQ(words(), full);
  Advance(2.5s);
  EXPECT_EQ(words(), full) << "the line went before its time";
  EXPECT_EQ(GameplayContext::CurTickOrder(), pausedAt);
  ASSERT_TRUE(RunUntil([&] { return words() != full; }, 1s)) << "the line stays past its time";
  ASSERT_TRUE(RunUntil([&] { return GameplayContext::CurTickOrder() > pausedAt; }, 5s));
}

TEST_F(TutorialBattleJourney, TheSkillTutorialBringsItsHeroesInOneByOneAndDrawsEachSkillOnTheGround) {
  int backs = 0;
  GameplayController::PlayTutorial("Head02", "Aldric", [&] { backs++; });
  ASSERT_TRUE(RunUntil([] { return InBattle(); }, 30s)) << AllTexts();
  const int before = Formations();
  ASSERT_TRUE(RunUntil([&] { return Formations() == before + 1; }, 30s));
  EXPECT_EQ(dialogsShown, (List<int>{9101}));
  ASSERT_TRUE(RunUntil([] { return GameplayContext::Stage() == BattleStage::Playing; }, 60s)) << AllTexts();
  EXPECT_EQ(Formations(), before + 3);
  EXPECT_EQ(dialogsShown, (List<int>{9101, 9102, 9103}));
  Picture(Name() + "_Start");
  // Each skill step draws its marker while the battle stands still.
  const auto marked = [] {
    const Ref<GameSplatController> splats = GameSplatController::Current();
    return splats && splats->IsHolding();
  };
  ASSERT_TRUE(RunUntil(marked, 60s)) << AllTexts();
  EXPECT_TRUE(GameplayContext::Game().gameTimePaused().IsPaused);
  EXPECT_TRUE(GameSplatController::Current()->Ray->node->ActiveSelf());
  Frame(3);
  Picture(Name() + "_Skill");
  ASSERT_TRUE(RunUntil([&] { return !marked(); }, 30s));
  EXPECT_FALSE(GameplayContext::Game().gameTimePaused().IsPaused);
  ASSERT_TRUE(RunUntil([] { return GameplayContext::IsInit && GameplayContext::Stage() == BattleStage::End; }, 300s))
      << AllTexts();
  Frame(20);
  Picture(Name() + "_End");
  ASSERT_TRUE(RunUntil([] { return !InBattle() && InCity(); }, 120s)) << AllTexts();
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(resultWindows, 0);
  EXPECT_EQ(Time::Scale(), 1);
}

// The story's lines at each skill speak of the heroes' skills, and the band they stand on leaves the skill cards in
// sight, at every shape of the screen: it is narrowed from its end by the cards, and stays wide enough to read.
TEST_F(TutorialBattleJourney, TheStorysBandLeavesTheSkillCardsItSpeaksOfInSight) {
  TutorialScript::ShowDialog = original;
  GameplayController::PlayTutorial("Head02", "Aldric", [] {});
  ASSERT_TRUE(RunUntil([] { return InBattle(); }, 30s)) << AllTexts();
  const auto marked = [] {
    const Ref<GameSplatController> splats = GameSplatController::Current();
    return splats && splats->IsHolding();
  };
  int skillLines = 0, checked = 0;
  List<std::string> covered;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!IsShown("DialogWindow/band/next") || !IsShown("GameplayHud/bottom/skills")) return !InBattle();
        const Rect band = CanvasSpace::ScreenRect(Find("DialogWindow/band"));
        EXPECT_GT(band.width, Screen::Size().x / 2) << "the band is too narrow to read";
        for (const Ref<Node>& card : Find("GameplayHud/bottom/skills")->Children()) {
          if (!card->ActiveInHierarchy()) continue;
          const Rect at = CanvasSpace::ScreenRect(card);
          if (at.Overlaps(band)) covered.push_back(fmt::format("{} under the band", card->Path()));
        }
        ++checked;
        if (marked() && skillLines++ == 0) Picture(Name());
        if (CanTap("DialogWindow/tap")) Tap("DialogWindow/tap");
        return !InBattle();
      },
      300s))
      << AllTexts();
  EXPECT_GT(skillLines, 0) << "no skill's line was met";
  EXPECT_GT(checked, 3);
  EXPECT_TRUE(covered.empty()) << covered.Count() << " covered, first " << covered.front();
}

TEST_F(TutorialBattleJourney, ATutorialThatCannotBeStagedIsLoggedAndLeftInsteadOfStandingForEver) {
  const Ref<GameplayConfig> config = GameplayConfig::Value();
  const int featured = std::exchange(config->SecondHeroId, 99999);
  ExpectError("hero 99999 not found in BattleTutorial");
  int backs = 0;
  GameplayController::PlayTutorial("Head02", "Aldric", [&] { backs++; });
  const bool left = RunUntil([&] { return backs > 0 && InCity(); }, 60s);
  config->SecondHeroId = featured;
  ASSERT_TRUE(left) << AllTexts();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(GameplayContext::IsInit);
  EXPECT_EQ(Time::Scale(), 1);
}

/// The scripts' own readings, with the pack's texts.
class TutorialScriptsTest : public ::test::ClientTest {};

TEST_F(TutorialScriptsTest, NicknamesReadAsActorAndTextAndABadItemKeepsThoseBeforeIt) {
  AllowError("Tutorial nicknames");
  const struct {
    const char* text;
    std::map<int32_t, std::string> nicks;
    bool logged;
  } cases[] = {
      {"4:19611", {{4, "Red Hand chief"}}, false},
      {"4:19611,2:19610", {{4, "Red Hand chief"}, {2, "The enemy falls back!"}}, false},
      {"4:19611,Cedric,2:19610", {{4, "Red Hand chief"}}, true},  // no colon
      {"4:19611,4:19610", {{4, "Red Hand chief"}}, true},         // one actor twice
      {"x:19611", {}, true},
      {"", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TutorialScript::ParseNicknames(c.text), c.nicks) << c.text;
}

TEST_F(TutorialScriptsTest, AFeaturedHeroIsTakenOutOnceAndAMissingOneFails) {
  auto actor = [](int id, int hero) {
    auto a = New<proto::ActorData>();
    a->FormationActorId = id;
    a->HeroConfigId = hero;
    return a;
  };
  List<Ptr<proto::ActorData>> actors = {actor(1, 10027), actor(2, 10054), actor(3, 10027)};
  EXPECT_EQ(TutorialScript::FindAndRemove(actors, 10027)->FormationActorId, 1);
  EXPECT_EQ(actors.Count(), 2);
  EXPECT_EQ(TutorialScript::FindAndRemove(actors, 10027)->FormationActorId, 3);
  EXPECT_THROW(TutorialScript::FindAndRemove(actors, 10027), std::invalid_argument);
  EXPECT_EQ(actors.Count(), 1);
}

TEST_F(TutorialBattleJourney, TheWayOutOfALiveBattleAsksFirstThenGivesTheBattleUpThroughTheServer) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return InBattle() && GameplayController::IsUpdating(); }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([this] { return CanTap("GameplayHud/exit"); }, 10s));
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return Shows("Leave this battle? You will see no more of it."); }, 10s));
  Tap("MsgWindow/CancelBtn");
  Frame(10);
  EXPECT_TRUE(server->Received<CS_LeaveFight>().empty());
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([] { return !InBattle() && InCity(); }, 60s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_LeaveFight>().Count(), 1);
  EXPECT_EQ(resultWindows, 0);  // a battle given up shows no result
}

// The server called the battle off and the word of it was lost: its exit still leads out.
TEST_F(TutorialBattleJourney, TheWayOutOfABattleThatTheServerNoLongerFightsStillLeads) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return InBattle() && GameplayController::IsUpdating(); }, 30s)) << AllTexts();
  server->RunCommand("battle discard");
  ASSERT_TRUE(RunUntil([this] { return CanTap("GameplayHud/exit"); }, 10s));
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([] { return !InBattle() && InCity(); }, 60s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_LeaveFight>().Count(), 1);
}

// A battle that the server offered while another was being watched waits for that one to end; when the player is
// signed out meanwhile, it is not entered at the sign-in, where no role could fight it.
TEST_F(TutorialBattleJourney, ABattleOfferedBeforeASignOutIsNotEnteredAtTheSignIn) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return InBattle() && GameplayController::IsUpdating(); }, 30s)) << AllTexts();
  server->RunCommand("battle");
  Advance(1s);
  GameDocument::Instance()->LoginManager->Logout();
  ASSERT_TRUE(
      RunUntil([] { return Director()->CurrentScene == AC_Scenes::Items::Login && !Director()->IsLoading; }, 30s));
  Advance(5s);
  EXPECT_EQ(Director()->CurrentScene, AC_Scenes::Items::Login);
  EXPECT_FALSE(GameplayController::IsInBattle());
  EnterFromTheSignIn();
}

}  // namespace
}  // namespace game
