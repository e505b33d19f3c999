#include <cmath>
#include <map>

#include "assets/AC_Battle.h"
#include "assets/AC_ConfigBytes.h"
#include "assets/AC_UI.h"
#include "battle/data/GameplayConfig.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameEntity.h"
#include "battle/model/GameMatcher.h"
#include "battle/view/CharacterAnimation.h"
#include "battle/view/GameplayController.h"
#include "config/ConfigInitRuntime.h"
#include "config/heroes/Heroes.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "devtools/DebugConsole.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/io/Bytes.h"
#include "engine/io/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "protocol/wire/ConfDefine.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Player.h"
#include "sandbox/rules/Battle.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"

namespace game {
namespace {

/// The result window as the journeys see it: each opening is counted and dismissed at once.
List<GameEndData> shownResults;
Task<> CountResult(GameEndData data, bool) {
  shownResults.push_back(std::move(data));
  co_return;
}

/// A signed-in player in the city whom the sandbox sends into battles.
class BattleJourney : public LoggedInJourney {
 protected:
  void SetUp() override {
    shownResults.clear();
    BootIntoTheCity();
  }
  // A test may count the results in place of showing them; the next one shows them again.
  ~BattleJourney() override { GameplayController::ShowGameEndWindow = showResults_; }

  static bool InBattleScene() {
    const Ref<SceneDirector> director = Director();
    return director && director->IsInGameplayScene() && !director->IsLoading && GameplayController::IsInBattle();
  }
  static bool Playing() { return GameplayController::IsUpdating() && GameplayContext::IsInit; }
  static int Played() { return GameplayContext::IsInit ? GameplayContext::CurTickOrder() : 0; }
  /// The HUD says that the battle is about to begin, faded in.
  bool JoiningSignShown() const {
    const Ref<Node> sign = TryFind("GameplayHud/joining/sign");
    const Ref<CanvasGroup> fade = sign ? sign->Parent()->Get<CanvasGroup>() : nullptr;
    return sign && fade && fade->Alpha() > 0.5f;
  }

  /// The tick orders that the client played, one a frame, as they were played. The result window, once it asks for a
  /// tap, is pictured and tapped away.
  List<int> WatchUntilTheEnd() {
    List<int> played;
    const auto back = [&] {
      const int order = Played();
      if (order > 0 && (played.empty() || played.back() != order)) played.push_back(order);
      return !InBattleScene() && InCity();
    };
    RunUntil([&] { return back() || IsShown("GameEndWindow/tapTip"); }, 180s);
    if (IsShown("GameEndWindow/tapTip")) {
      resultShown = true;
      Picture(fmt::format("BattleEnd_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name()));
      Tap("GameEndWindow/mask");
    }
    RunUntil(back, 60s);
    return played;
  }

  /// Pairs of shown heroes' bars that lie over each other now.
  static int OverlappingBars() {
    const Ref<GameplayHud> hud = GameplayHud::Find();
    if (!hud || !hud->HeroStatusIndicators) return 0;
    List<Ref<Node>> bars;
    for (const Ref<Node>& bar : hud->HeroStatusIndicators->Children()) {
      const auto indicator = bar->Get<HeroStatusIndicator>();
      if (bar->ActiveSelf() && indicator && indicator->Content && indicator->Content->ActiveSelf()) bars.push_back(bar);
    }
    int overlapping = 0;
    for (int i = 0; i < bars.Count(); ++i) {
      for (int j = i + 1; j < bars.Count(); ++j) {
        const Vec3 a = bars[i]->LocalPosition(), b = bars[j]->LocalPosition();
        const Vec2 reach = (bars[i]->Size() + bars[j]->Size()) * 0.5f - 0.5f;
        overlapping += std::fabs(a.x - b.x) < reach.x && std::fabs(a.y - b.y) < reach.y;
      }
    }
    return overlapping;
  }

  /// Each picture and each text with words that `window` draws now, by its path and screen rectangle; the parts named
  /// in `light` are left out.
  List<std::pair<std::string, Rect>> DrawnBy(std::string_view window,
                                             std::initializer_list<std::string_view> light = {}) const {
    List<std::pair<std::string, Rect>> drawn;
    const Ref<Node> root = TryFind(window);
    if (!root) return drawn;
    for (const Ref<Graphic>& part : root->GetAllInChildren<Graphic>()) {
      if (!part->Enabled() || part->GetColor().a <= 0.01f) continue;
      if (std::ranges::find(light, part->node->Name()) != light.end()) continue;
      if (const Ref<Text> words = part.As<Text>(); words && words->PlainText().empty()) continue;
      drawn.push_back({part->node->Path(), CanvasSpace::ScreenRect(part->node)});
    }
    return drawn;
  }

  bool resultShown = false;

 private:
  Task<> (*showResults_)(GameEndData, bool) = GameplayController::ShowGameEndWindow;
};

TEST_F(BattleJourney, ALiveBattlePlaysFromTheGmStartToItsEndAndTheCityReturns) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s)) << AllTexts();
  // The client is ready only once the scene is up and the battle before it was reset.
  ASSERT_EQ(server->Received<CS_ReadyJoinBattle>().Count(), 1);
  EXPECT_EQ(server->Received<CS_PlayerFightState>().back()->Id, server->Received<CS_ReadyJoinBattle>().back()->Id);
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Live);
  EXPECT_EQ(GameplayContext::Stage(), BattleStage::Playing);
  EXPECT_EQ(GameplayContext::AllGroupEntity.Count(), 2);
  Picture("BattleStart");
  // Soldiers are copies in crowds of their baked figures: their own nodes carry no parts.
  int soldiers = 0;
  for (const auto& entity : *GameplayContext::Game().GetGroup(GameMatcher::ObjTag()).GetEntities()) {
    const auto& soldier = static_cast<const GameEntity&>(*entity);
    if (soldier.objTag().Tag != ObjTag::Soldier || !soldier.hasGameObject() || !soldier.gameObject().GameObject)
      continue;
    ++soldiers;
    const Ref<Node> go = soldier.gameObject().GameObject;
    const auto animator = go->Get<AnimMapBasedAnimator>();
    ASSERT_TRUE(animator) << go->Path();
    EXPECT_TRUE(animator->GetClip(ActionEnum::Run)) << go->Path();
    EXPECT_FALSE(go->GetInChildren<Renderer>(true)) << go->Path();
  }
  EXPECT_GT(soldiers, 20);
  List<int> played;
  // The formations march and flee as fast as the server moves them, at most 9 units a second: each tick the client
  // adds one tick's step, never a second's.
  std::map<const void*, std::pair<float, float>> seen;  // a formation's last position on the field and its time
  float fastest = 0;
  int overlaps = 0;  // frames in which two heroes' bars lay over each other
  ASSERT_TRUE(RunUntil(
      [&] {
        if (played.empty() || played.back() != Played()) played.push_back(Played());
        overlaps += OverlappingBars() > 0;
        if (GameplayContext::IsInit) {
          const float now = GameplayContext::GameTime();
          const auto formations =
              GameplayContext::Game()
                  .GetGroup(GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position()}))
                  .GetEntities();
          for (const auto& entity : *formations) {
            const float z = static_cast<const GameEntity&>(*entity).position().Pos.z;
            auto [at, first] = seen.try_emplace(entity.Get(), z, now);
            if (!first && now - at->second.second >= 0.5f) {
              fastest = std::max(fastest, std::abs(z - at->second.first) / (now - at->second.second));
              at->second = {z, now};
            }
          }
        }
        return GameplayContext::IsInit && GameplayContext::Stage() == BattleStage::End;
      },
      120s));
  EXPECT_LT(fastest, 12.f);
  // Heroes who meet in melee stand on one spot; their bars stack, so no name lies over another.
  EXPECT_EQ(overlaps, 0);
  Picture("BattleEnd");
  played.Append(WatchUntilTheEnd());
  std::erase(played, 0);
  played.erase(std::unique(played.begin(), played.end()), played.end());
  ASSERT_GT(played.Count(), 10);
  EXPECT_LE(played.front(), 2);
  for (int i = 1; i < played.Count(); ++i) EXPECT_EQ(played[i], played[i - 1] + 1) << i;
  EXPECT_TRUE(resultShown);
  EXPECT_TRUE(InCity()) << AllTexts();
  EXPECT_FALSE(GameplayContext::IsInit);
  EXPECT_FALSE(GameplayController::IsInBattle());
  EXPECT_TRUE(server->Received<CS_TickRequest>().empty());
}

// The result of a battle that ends as the enemy falls back and as the heroes call out their skills: at 16:9 its banner
// lay over both sides' panels, at 4:3 its hint over the falling-back banner, and the heroes' bars and skill banners
// under its lines. Nothing of the fight is drawn under the result, from its first frame until the battle is left, and
// its own lines stand whole on the screen, clear of one another.
TEST_F(BattleJourney, TheResultHidesTheFightsBannersAndBarsAndItsLinesStandWholeAndApart) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  ASSERT_TRUE(RunUntil([] { return GameplayContext::IsInit && GameplayContext::Stage() == BattleStage::End; }, 180s));
  // As the enemy falls back, every hero still standing calls out his skill, as a cast in the last tick does.
  for (const auto& entity : *GameplayContext::Game().GetGroup(GameMatcher::FormationChildren()).GetEntities()) {
    auto& formation = static_cast<GameEntity&>(*entity);
    GameEntity* hero = formation.formationChildren().Hero.Get();
    if (!hero || !formation.hasActor() || !formation.actor().ActorData || !formation.hasHp() || formation.hp().Hp <= 0)
      continue;
    hero->ReplaceCurrentHeroSkill(formation.actor().ActorData->SquareSkillId, 1.2f);
  }
  Frame();
  EXPECT_TRUE(IsShown("GameplayHud/RaiseSkillText"));
  bool fellBack = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        fellBack |= IsShown("GameplayHud/withdraw");
        return IsShown("GameEndWindow");
      },
      30s))
      << AllTexts();
  EXPECT_TRUE(fellBack);
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // Whether what the fight's HUD draws lies clear of the result's lines (its banner's light aside).
  const auto clear = [&](std::string_view when) {
    const auto lines = DrawnBy("GameEndWindow/content", {"glow", "crack"});
    EXPECT_FALSE(lines.empty()) << when;
    int covered = 0;
    std::string first;
    for (const auto& [path, fight] : DrawnBy("GameplayHud")) {
      for (const auto& [line, at] : lines) {
        if (!at.Overlaps(fight)) continue;
        if (covered++ == 0) first = fmt::format("{} under {}", path, line);
      }
    }
    EXPECT_EQ(covered, 0) << when << ", first " << first;
    return covered == 0 && !lines.empty();
  };
  ASSERT_TRUE(clear("as the result opens"));
  for (int frame = 0; frame < 600 && !IsShown("GameEndWindow/tapTip"); ++frame) {
    Advance(50ms);
    ASSERT_TRUE(clear("as the result plays"));
  }
  ASSERT_TRUE(IsShown("GameEndWindow/tapTip"));
  Advance(1s);
  EXPECT_TRUE(clear("once it asks for a tap"));
  EXPECT_TRUE(CutTexts("GameEndWindow").empty());
  // The banner, the experience and the hint: each whole on the screen and clear of the others.
  List<std::pair<std::string, Rect>> blocks;
  for (const std::string_view block : {"GameEndWindow/loseBanner/plate", "GameEndWindow/winBanner/plate",
                                       "GameEndWindow/normal/exp", "GameEndWindow/loser", "GameEndWindow/tapTip"}) {
    if (const Ref<Node> shown = TryFind(block)) blocks.push_back({std::string(block), CanvasSpace::ScreenRect(shown)});
  }
  ASSERT_GE(blocks.Count(), 3);
  for (int i = 0; i < blocks.Count(); ++i) {
    const auto& [path, at] = blocks[i];
    EXPECT_EQ(screen.Intersection(at), at) << path;
    for (int j = i + 1; j < blocks.Count(); ++j)
      EXPECT_FALSE(at.Overlaps(blocks[j].second)) << path << " and " << blocks[j].first;
  }
  Picture("BattleResultOverTheFight");
  Tap("GameEndWindow/mask");
  // Left behind, the fight's HUD does not come back over the field on the way out.
  int hudFrames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        hudFrames += !DrawnBy("GameplayHud").empty();
        return !InBattleScene() && InCity();
      },
      60s));
  EXPECT_EQ(hudFrames, 0);
}

TEST_F(BattleJourney, TheResultComesOnceEvenWhenTheEndWaitAndTheWatcherBothReachItAndASecondBattleStartsClean) {
  GameplayController::ShowGameEndWindow = &CountResult;
  for (int battle = 0; battle < 2; ++battle) {
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
    EXPECT_LE(Played(), 2) << "a battle starts from its first tick";
    EXPECT_EQ(GameplayContext::AllGroupEntity.Count(), 2);
    WatchUntilTheEnd();
    ASSERT_TRUE(InCity());
    Advance(5s);
    ASSERT_EQ(shownResults.Count(), battle + 1);
  }
  EXPECT_EQ(server->Received<CS_ReadyJoinBattle>().Count(), 2);
  EXPECT_EQ(shownResults.back().AddExp, 120);
}

TEST_F(BattleJourney, ALostAndARepeatedTickPlayOnceInOrderAfterTheGapIsAskedFor) {
  server->RunCommand("battle 6 9");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  ASSERT_TRUE(RunUntil([] { return Played() >= 5; }, 20s));
  // Tick 6 never came: playback halts at 5 until the next batch shows the gap, then asks for it.
  ASSERT_TRUE(RunUntil([this] { return !server->Received<CS_TickRequest>().empty(); }, 10s));
  EXPECT_EQ(server->Received<CS_TickRequest>().front()->TickOrders, List<int32_t>{6});
  const List<int> played = WatchUntilTheEnd();
  ASSERT_GT(played.Count(), 10);
  for (int i = 1; i < played.Count(); ++i) EXPECT_EQ(played[i], played[i - 1] + 1) << i;
  EXPECT_TRUE(InCity());
}

TEST_F(BattleJourney, AStoredRecordReplaysAtRealSpeedAndANamedOneThatIsMissingShowsATip) {
  server->RunCommand("battlerecord duel");
  GameplayController::PlayRecord("nosuch");
  ASSERT_TRUE(RunUntil([this] { return Shows("That battle record can no longer be found."); }, 10s)) << AllTexts();
  EXPECT_FALSE(GameplayController::IsInBattle());

  GameplayController::PlayRecord("duel");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Record);
  // At real speed: two seconds of frames play about two seconds of battle.
  const float start = GameplayContext::GameTime();
  Advance(2s);
  EXPECT_NEAR(GameplayContext::GameTime() - start, 2.f, 0.3f);
  // Without the server the replay stands still, and goes on once the line is back.
  server->SetReachable(false);
  server->DropConnections();
  Frame(3);
  const float frozen = GameplayContext::GameTime();
  Advance(2s);
  EXPECT_FLOAT_EQ(GameplayContext::GameTime(), frozen);
  server->SetReachable(true);
  ASSERT_TRUE(RunUntil([] { return GameplayContext::GameTime() > 0; }, 1s));
  ASSERT_TRUE(RunUntil([frozen] { return GameplayContext::GameTime() > frozen + 0.5f; }, 60s)) << AllTexts();
  WatchUntilTheEnd();
  EXPECT_TRUE(InCity());
  EXPECT_EQ(CityAgainstAfresh(), "");

  // A record that the server offers plays the same way.
  server->RunCommand("lookrecord duel");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Record);
  WatchUntilTheEnd();
  EXPECT_TRUE(InCity());
}

// The wipe-out's slow motion ends on its own wait, which ends with the battle's scene: a battle left during it still
// gives the game back its full speed.
TEST_F(BattleJourney, ABattleLeftInItsSlowMotionLeavesTheGameAtFullSpeed) {
  const Ref<GameplayConfig> config = GameplayConfig::Value();
  const float bulletTime = std::exchange(config->GameEndBulletTime, 60.f);
  // A shipped record, replayed as any stored one, whose last blow wipes the losing side out.
  const Ref<TextAsset> asset = AC_Battle::GetAsset<TextAsset>(AC_Battle::Items::TutorialRecord);
  ASSERT_TRUE(asset);
  const Ptr<BattleRecord> record = BattleRecord::Parser.ParseFrom(AsBytes(asset->bytes));
  for (const auto& tick : record->Ticks) {
    for (const auto& e : tick->TickEvents) {
      if (e && e->GameEnd) e->GameEnd->Run = 0;
    }
  }
  record->BattleType = 1;
  GameplayController::PlayRecord(record);
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  const bool slowed = RunUntil([] { return engine::Time::Scale() < 1; }, 300s);
  if (slowed) {
    EXPECT_TRUE(CanTap("GameplayHud/exit")) << WhyNotTappable("GameplayHud/exit");
    Tap("GameplayHud/exit");
    EXPECT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    EXPECT_TRUE(RunUntil([] { return !Director()->IsInGameplayScene() && InCity(); }, 60s)) << AllTexts();
  }
  config->GameEndBulletTime = bulletTime;
  ASSERT_TRUE(slowed) << AllTexts();
  Advance(5s);
  EXPECT_EQ(engine::Time::Scale(), 1);
}

TEST_F(BattleJourney, TheTutorialBattlePlaysItsShippedRecordShowsNoResultAndCallsBackOnce) {
  static int backs = 0;
  backs = 0;
  GameplayController::ShowGameEndWindow = &CountResult;
  GameplayController::PlayTutorial("Head02", "Ann", [] { ++backs; });
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  EXPECT_EQ(GameplayContext::Mode(), BattleMode::Tutorial);
  EXPECT_EQ(GameplayContext::MyGroupIndex(), 0);
  EXPECT_EQ(GameplayContext::GetGroupEntityByIndex(0)->groupData().GroupData->Name, "Ann");
  // The foe wears a portrait of its own, as every side of the shipped records does.
  const auto hud = UIManager::Instance().FindWindow<GameplayHud>();
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->EnemyHudPlayerInfo->PlayerHeadImg->GetSprite());
  Picture("TutorialBattleFoe");
  for (const auto item : {AC_Battle::Items::TutorialRecord, AC_Battle::Items::TutorialFirstRecord,
                          AC_Battle::Items::ResourceUnlockBattle, AC_Battle::Items::TestRecord}) {
    const Ref<TextAsset> asset = AC_Battle::GetAsset<TextAsset>(item);
    ASSERT_TRUE(asset);
    const auto record = BattleRecord::Parser.ParseFrom(AsBytes(asset->bytes));
    ASSERT_TRUE(record && record->InitData);
    for (const auto& side : record->InitData->GroupDatas) {
      EXPECT_TRUE(AC_UI::IsIn_AC_UI(side->HeadImg)) << side->Name << " wears " << side->HeadImg;
    }
  }
  WatchUntilTheEnd();
  EXPECT_TRUE(InCity());
  Advance(3s);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(shownResults.empty());
}

// The developer's console reaches a battle scene, plays the pack's test record in it, and refuses the tutorials there.
TEST_F(BattleJourney, TheConsoleEntersABattleScenePlaysItsTestRecordAndKeepsTheTutorialsOutside) {
  ASSERT_TRUE(QxCommon::DebugConsole::IsInstalled());
  QxCommon::DebugConsole::GetInstance().SetupConsole();
  ExpectError("请先进入战斗场景!");
  QxCommon::DebugConsole::ExecuteCommand("loadbr");
  Frame(2);
  EXPECT_FALSE(GameplayController::IsInBattle());
  QxCommon::DebugConsole::ExecuteCommand("gameplay1");
  ASSERT_TRUE(RunUntil([] { return Director()->IsInGameplayScene() && !Director()->IsLoading; }, 60s));
  QxCommon::DebugConsole::ExecuteCommand("loadbr");
  ASSERT_TRUE(RunUntil([] { return Playing() && Played() >= 2; }, 60s));
  ExpectError("请在登陆界面执行此命令");
  QxCommon::DebugConsole::ExecuteCommand("bt");
  Frame(2);
  EXPECT_TRUE(Playing());
}

// The server ended the battle, or called it off, while the viewer was away: on reconnecting a notice says so, and
// its confirmation leaves.
TEST_F(BattleJourney, AReconnectToABattleThatEndedOrWasCalledOffShowsItAndLeaves) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"discard", "This battle was called off before it ended."}, {"end", "This server is not available right now."}};
  for (const auto& [how, notice] : cases) {
    SCOPED_TRACE(how);
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return Playing() && Played() >= 3; }, 30s));
    const size_t asked = server->Received<CS_PlayerFightState>().Count();
    server->DropConnections();
    server->RunCommand(Concat("battle ", how));
    ASSERT_TRUE(RunUntil([&] { return Shows(notice); }, 60s)) << AllTexts();
    EXPECT_GT(server->Received<CS_PlayerFightState>().Count(), asked);
    ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 30s))
        << WhyNotTappable("MsgWindow/ConfirmBtn");
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([] { return !InBattleScene() && InCity(); }, 60s)) << AllTexts();
    EXPECT_EQ(CityAgainstAfresh(), "");
  }
}

// The word that the viewer is ready was lost: the line went down while the battle's scene loaded, or the server
// refused it, or never took it. Once the line and the server are back the battle is joined all the same and plays to
// its result; the viewer is never left in an empty battle with no way out.
TEST_F(BattleJourney, AReadyWordThatWasLostIsSentAgainAndTheBattlePlaysToItsResult) {
  using Mood = sandbox::GameServer::Mood;
  const std::pair<std::string_view, Mood> cases[] = {
      {"the line went down", Mood::Normal}, {"refused", Mood::Refusing}, {"never taken", Mood::Silent}};
  for (const auto& [how, mood] : cases) {
    SCOPED_TRACE(how);
    resultShown = false;
    server->SetMood(mood);
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return Director()->IsLoading; }, 30s));
    if (mood == Mood::Normal) {
      server->SetReachable(false);
      server->DropConnections();
    }
    ASSERT_TRUE(RunUntil([] { return Director()->IsInGameplayScene() && !Director()->IsLoading; }, 60s)) << AllTexts();
    Advance(2s);
    EXPECT_FALSE(Playing());
    // One wait is told at a time: the screen's own while it waits (a line that is down, a server that is silent), else
    // the battle's.
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    ASSERT_TRUE(root && root->WaitingView);
    EXPECT_NE(JoiningSignShown(), root->WaitingView->IsWaiting() != 0);
    if (mood == Mood::Refusing) EXPECT_TRUE(JoiningSignShown());
    server->SetReachable(true);
    server->SetMood(Mood::Normal);
    ASSERT_TRUE(RunUntil([] { return Playing(); }, 60s)) << AllTexts();
    EXPECT_TRUE(IsShown("GameplayHud/exit"));
    WatchUntilTheEnd();
    EXPECT_TRUE(resultShown);
    ASSERT_TRUE(InCity()) << AllTexts();
    // Where the line went down, what the city shows was read again once it came back.
    if (mood == Mood::Normal) EXPECT_EQ(CityAgainstAfresh(), "");
  }

  // A ready word that comes again after the end (sent before the line went down, answered after) neither fights the
  // battle again nor pays its experience twice.
  sandbox::Player& lord = server->CurrentPlayer();
  const int64_t experience = lord.Data().Experience;
  const int level = lord.Data().PlayerLevel;
  ServerConnector::SendToGameSvr(CS_ReadyJoinBattle{.Id = server->Received<CS_ReadyJoinBattle>().back()->Id}, true);
  Advance(120s);
  EXPECT_EQ(lord.Data().Experience, experience);
  EXPECT_EQ(lord.Data().PlayerLevel, level);
}

// The first word that the viewer is ready goes unheard, and is said again only after a while, or the server answers it
// late: meanwhile the empty field says that the battle is coming and the way out stays open. Once the battle begins,
// the sign is gone; a battle that begins at once never shows it.
TEST_F(BattleJourney, WhileAnUnheardReadyWordWaitsToBeSaidAgainTheEmptyFieldSaysTheBattleIsComing) {
  server->Withhold<CS_ReadyJoinBattle>();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return InBattleScene(); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([this] { return !server->Received<CS_ReadyJoinBattle>().empty(); }, 10s));
  server->Restore<CS_ReadyJoinBattle>();
  const auto unheard = engine::Clock::Steady();
  Advance(1s);
  ASSERT_FALSE(GameplayContext::IsInit);
  EXPECT_TRUE(JoiningSignShown());
  EXPECT_TRUE(Shows("The battle is about to begin…")) << AllTexts();
  EXPECT_TRUE(CanTap("GameplayHud/exit")) << WhyNotTappable("GameplayHud/exit");
  Picture("BattleAboutToBegin");
  ASSERT_TRUE(RunUntil([] { return GameplayContext::IsInit; }, 30s)) << AllTexts();
  EXPECT_GE(std::chrono::duration<double>(engine::Clock::Steady() - unheard).count(), 10.0)
      << "the word was said again sooner than the server could be taken to have missed it";
  EXPECT_EQ(server->Received<CS_ReadyJoinBattle>().Count(), 2);
  EXPECT_FALSE(IsShown("GameplayHud/joining"));
  WatchUntilTheEnd();

  // A server that answers the word late: the field says so while it waits.
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Director()->IsLoading; }, 30s));
  server->SetMood(sandbox::GameServer::Mood::Late, 8s);
  ASSERT_TRUE(RunUntil([] { return InBattleScene(); }, 60s)) << AllTexts();
  Advance(2s);
  ASSERT_FALSE(GameplayContext::IsInit);
  EXPECT_TRUE(JoiningSignShown()) << AllTexts();
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s)) << AllTexts();
  EXPECT_FALSE(IsShown("GameplayHud/joining"));
  WatchUntilTheEnd();

  server->RunCommand("battle");
  bool seen = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        seen = seen || JoiningSignShown();
        return Playing();
      },
      30s));
  EXPECT_FALSE(seen);
  WatchUntilTheEnd();
}

// A battle that the server will not let the viewer join (one it no longer has, or put another in place of) never
// begins; its exit, there from the start, leaves it.
TEST_F(BattleJourney, ABattleThatNeverBeginsCanBeLeftByItsExit) {
  server->Refuse<CS_ReadyJoinBattle>();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Director()->IsInGameplayScene() && !Director()->IsLoading; }, 60s)) << AllTexts();
  Advance(40s);
  ASSERT_FALSE(Playing());
  EXPECT_GE(server->Received<CS_ReadyJoinBattle>().Count(), 3);
  ASSERT_TRUE(CanTap("GameplayHud/exit")) << WhyNotTappable("GameplayHud/exit");
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([] { return !Director()->IsInGameplayScene() && InCity(); }, 60s)) << AllTexts();
  EXPECT_FALSE(server->Received<CS_LeaveFight>().empty());
  server->Restore<CS_ReadyJoinBattle>();
}

// The exit of a battle that has not begun leaves it whatever becomes of the word that tells the server: a server that
// refuses or never answers gives no answer to wait for. Once back, the player plays on: the next battle is joined and
// plays to its result.
TEST_F(BattleJourney, TheExitOfABattleThatHasNotBegunLeavesItWhenTheServerRefusesOrNeverAnswers) {
  using Mood = sandbox::GameServer::Mood;
  const std::pair<std::string_view, Mood> cases[] = {{"refused", Mood::Refusing}, {"never answered", Mood::Silent}};
  server->Refuse<CS_ReadyJoinBattle>();
  for (const auto& [how, mood] : cases) {
    SCOPED_TRACE(how);
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return InBattleScene(); }, 60s)) << AllTexts();
    Advance(2s);
    ASSERT_FALSE(Playing());
    server->SetMood(mood);
    ASSERT_TRUE(CanTap("GameplayHud/exit")) << WhyNotTappable("GameplayHud/exit");
    Tap("GameplayHud/exit");
    ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Tap("MsgWindow/ConfirmBtn");
    EXPECT_TRUE(RunUntil([] { return !Director()->IsInGameplayScene() && InCity(); }, 30s)) << AllTexts();
    server->SetMood(Mood::Normal);
    Advance(10s);  // what the silent server dropped times out
    ASSERT_TRUE(InCity()) << AllTexts();
  }
  server->Restore<CS_ReadyJoinBattle>();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 60s)) << AllTexts();
  WatchUntilTheEnd();
  EXPECT_TRUE(resultShown);
  EXPECT_TRUE(InCity()) << AllTexts();
}

// The exit's question is one box from the pool, asked again in the next battle. What the city asks once the first
// leave has brought the player back on a late line, and asks again after the next battle's Confirm, is the city's own:
// the box asked again takes its Confirm, and no press is charged with the city's reads.
TEST_F(BattleJourney, TheExitsQuestionAskedAgainTakesItsConfirmWhileTheCityTheLastLeaveLedIntoStillAsks) {
  server->Refuse<CS_ReadyJoinBattle>();
  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle);
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return InBattleScene(); }, 60s)) << AllTexts();
    ASSERT_TRUE(RunUntil([this] { return CanTap("GameplayHud/exit"); }, 60s)) << WhyNotTappable("GameplayHud/exit");
    ASSERT_FALSE(Playing());
    Tap("GameplayHud/exit");
    ASSERT_TRUE(RunUntil([this] { return IsShown("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
    Advance(1s);
    ASSERT_TRUE(CanTap("MsgWindow/ConfirmBtn")) << WhyNotTappable("MsgWindow/ConfirmBtn");
    if (battle == 0) server->SetMood(sandbox::GameServer::Mood::Late, 6s);
    Tap("MsgWindow/ConfirmBtn");
    ASSERT_TRUE(RunUntil([] { return !Director()->IsInGameplayScene() && InCity(); }, 30s)) << AllTexts();
  }
  server->SetMood(sandbox::GameServer::Mood::Normal);
  server->Restore<CS_ReadyJoinBattle>();
  Advance(20s);  // what the late line still held comes
  EXPECT_TRUE(InCity()) << AllTexts();
}

// A battle that has not begun holds no one once its line is lost for good: the mask stands while the line is won back,
// then the player is told and signs in again, from where the city follows.
TEST_F(BattleJourney, ABattleThatHasNotBegunWhenTheLineIsLostForGoodEndsAtTheSignIn) {
  server->Refuse<CS_ReadyJoinBattle>();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return InBattleScene(); }, 60s)) << AllTexts();
  Advance(2s);
  ASSERT_FALSE(Playing());
  server->SetReachable(false);
  server->DropConnections();
  const char* ok = "CriticalCanvans/CriticalDialog/OkButton";
  ASSERT_TRUE(RunUntil([&] { return IsShown(ok) && CanTap(ok); }, 60s)) << AllTexts();
  server->SetReachable(true);
  server->Restore<CS_ReadyJoinBattle>();
  Tap(ok);
  ASSERT_TRUE(
      RunUntil([] { return Director()->CurrentScene == AC_Scenes::Items::Login && !Director()->IsLoading; }, 30s))
      << AllTexts();
  EnterFromTheSignIn();
}

TEST_F(BattleJourney, ANewBattleSentWhileAResultShowsClosesItAndItsOwnResultLeavesToTheCity) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  // The first battle's result is gone: it covers nothing, and a tap where it was does not leave the new battle.
  EXPECT_FALSE(IsShown("GameEndWindow")) << AllTexts();
  Advance(2s);
  EXPECT_TRUE(InBattleScene());
  EXPECT_TRUE(Playing());
  WatchUntilTheEnd();
  EXPECT_TRUE(resultShown);
  EXPECT_TRUE(InCity()) << AllTexts();
  EXPECT_FALSE(IsShown("GameEndWindow"));
}

TEST_F(BattleJourney, ATickThatComesWhileTheResultShowsStartsNothingAgain) {
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  ASSERT_FALSE(GameplayController::IsUpdating());
  // A tick late or repeated after the end: the battle stays over and stands still under its result.
  auto tick = New<TickData>();
  tick->Order = GameplayContext::CurTickOrder() + 1;
  server->Push(SC_BattleTick{.HasPreTick = 0, .Ticks = {tick}});
  Advance(1s);
  EXPECT_FALSE(GameplayController::IsUpdating());
  EXPECT_EQ(GameplayContext::Stage(), BattleStage::End);
  EXPECT_TRUE(IsShown("GameEndWindow/tapTip"));
  WatchUntilTheEnd();
  EXPECT_TRUE(InCity()) << AllTexts();
}

TEST_F(BattleJourney, ALevelReachedInABattleShowsItsWindowOnceBackInTheCityAndItsGiftsArriveOnce) {
  const auto rowOf = [](int level) { return ToPlayerLevelDefine(level); };
  sandbox::Player& lord = server->CurrentPlayer();
  const int level = lord.Data().PlayerLevel;
  ASSERT_TRUE(rowOf(level) && rowOf(level + 1));
  // The battle's experience takes the lord over the line.
  server->RunCommand(fmt::format("grant 17:{}", rowOf(level)->Exp - lord.Data().Experience - 1));
  Frame(5);
  ASSERT_EQ(lord.Data().PlayerLevel, level);
  const int64_t gold = lord.Count(10), food = lord.Count(13);
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  int shownInBattle = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        shownInBattle += IsShown("PlayerLevelUpWindow");
        return IsShown("GameEndWindow/tapTip");
      },
      180s))
      << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return lord.Data().PlayerLevel == level + 1; }, 10s));
  Frame(10);
  EXPECT_EQ(shownInBattle + IsShown("PlayerLevelUpWindow"), 0) << "the window belongs to the city and the map";
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([] { return !InBattleScene() && InCity(); }, 60s)) << AllTexts();
  const char* ok = "PlayerLevelUpWindow/mainRoot/body/footer/ok";
  ASSERT_TRUE(RunUntil([&] { return CanTap(ok); }, 10s)) << AllTexts();
  EXPECT_EQ(TextOf("PlayerLevelUpWindow/mainRoot/body/Row/Column/level"), std::to_string(level + 1));
  const sandbox::Goods gifts(rowOf(level + 1)->Item);
  const auto gift = [&](int item) {
    int64_t sum = 0;
    for (const sandbox::Amount& amount : gifts) sum += amount.item == item ? amount.count : 0;
    return sum;
  };
  ASSERT_GT(gift(10), 0);
  EXPECT_EQ(lord.Count(10), gold + gift(10));
  EXPECT_EQ(lord.Count(13), food + gift(13));
  Tap(ok);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("PlayerLevelUpWindow"); }, 5s));
  // Once: neither the map nor the city brings it back, and nothing more is paid.
  Advance(6s);
  DismissUnlockNotices();
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return Director()->IsInWorldMapScene() && !Director()->IsLoading; }, 20s)) << AllTexts();
  Advance(3s);
  EXPECT_FALSE(IsShown("PlayerLevelUpWindow"));
  EXPECT_EQ(lord.Count(10), gold + gift(10));
  EXPECT_EQ(lord.Count(13), food + gift(13));
}

// A battle that ends while its exit's question is open goes on under the question and holds its result back: Cancel is
// the player's to tap, and the result follows it; the back key's question holds it the same way, and so does a
// Confirm that leaves a battle already over.
TEST_F(BattleJourney, ABattleEndingBehindAQuestionShowsItsResultOnceTheQuestionIsAnswered) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "the back key's question" : "the exit's question");
    resultShown = false;
    server->RunCommand("battle");
    ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
    if (backKey) {
      Key(engine::Key::Escape);
    } else {
      Tap("GameplayHud/exit");
    }
    ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/CancelBtn"); }, 10s)) << AllTexts();
    // The fight plays on to its end, and past the result's wait the question is still the player's.
    ASSERT_TRUE(RunUntil([] { return !Playing() || GameplayContext::Stage() == BattleStage::End; }, 180s));
    Advance(5s);
    EXPECT_FALSE(IsShown("GameEndWindow")) << AllTexts();
    ASSERT_TRUE(CanTap("MsgWindow/CancelBtn")) << WhyNotTappable("MsgWindow/CancelBtn");
    Picture(backKey ? "BattleOverBehindTheBackKeysQuestion" : "BattleOverBehindTheExitsQuestion");
    Tap("MsgWindow/CancelBtn");
    EXPECT_TRUE(InBattleScene());
    WatchUntilTheEnd();
    EXPECT_TRUE(resultShown) << AllTexts();
    EXPECT_TRUE(InCity()) << AllTexts();
  }

  // Confirm on a battle that the server has ended already: the leave changes nothing, and the result shows.
  resultShown = false;
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s));
  Tap("GameplayHud/exit");
  ASSERT_TRUE(RunUntil([this] { return CanTap("MsgWindow/ConfirmBtn"); }, 10s)) << AllTexts();
  ASSERT_TRUE(RunUntil([] { return GameplayContext::IsInit && GameplayContext::Stage() == BattleStage::End; }, 180s));
  Advance(5s);
  Tap("MsgWindow/ConfirmBtn");
  WatchUntilTheEnd();
  EXPECT_TRUE(resultShown) << AllTexts();
  EXPECT_TRUE(InCity()) << AllTexts();
}

// A hero whose figure and actions the pack lacks (a row that came before its art) still leads his formation: the
// battle plays with its HUD and clock, and ends with its result, as the fight was fought and counted on the server.
TEST_F(BattleJourney, AHeroWhoseFigureThePackLacksStillFightsAndTheBattleEndsWithItsResult) {
  constexpr int kUnseen = 909;
  const auto heroes = [] {
    ConfDefine<HeroDefine> file;
    for (const auto row : TableLoader::Config().Hero()) file.Rows.push_back(New<HeroDefine>(*row));
    auto unseen = New<HeroDefine>(*ToHeroDefine(10027));
    unseen->Id = kUnseen;
    unseen->Model = "Hero909";
    file.Rows.push_back(unseen);
    return file.ToByteArray();
  }();
  TableLoader::SetBytesDicFunc([heroes] {
    TableFiles files;
    for (const AC_ConfigBytes::Items item : AC_ConfigBytes::AllItems()) {
      const std::string_view name = AC_ConfigBytes::ToStringQuick(item);
      const std::string& bytes = AC_ConfigBytes::GetAsset<TextAsset>(item)->bytes;
      files.push_back({std::string(name), name == "Hero" ? heroes : Bytes(bytes.begin(), bytes.end())});
    }
    return files;
  });
  TableLoader::Load();
  TableLoaderExtension::Bake();
  struct Restore {
    ~Restore() {
      ConfigInitRuntime::Install();
      TableLoader::Load();
      TableLoaderExtension::Bake();
    }
  } restore;
  ExpectError("动作配置初始化失败");

  auto sides = sandbox::SampleArmies(server->CurrentPlayer());
  sides[0].formations[0].hero = kUnseen;
  sandbox::StartBattle(server->CurrentPlayer(), sides, 1);
  ASSERT_TRUE(RunUntil([] { return Playing(); }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([this] { return IsShown("GameplayHud/mine") && IsShown("GameplayHud/clock"); }, 10s));
  const auto unseen = GameplayContext::Game().GetGroup(GameMatcher::FormationChildren()).GetEntities();
  EXPECT_TRUE(std::ranges::any_of(*unseen, [](const auto& entity) {
    const auto& formation = static_cast<const GameEntity&>(*entity);
    return formation.hasActor() && formation.actor().ActorData->HeroConfigId == kUnseen &&
           formation.formationChildren().Hero;
  }));
  Picture("BattleWithAHeroWithoutAFigure");
  WatchUntilTheEnd();
  EXPECT_TRUE(resultShown);
  EXPECT_TRUE(InCity());
}

}  // namespace
}  // namespace game
