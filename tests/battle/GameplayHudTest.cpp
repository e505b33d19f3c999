#include "army/formation/EffectChangeAnimation.h"
#include "battle/BattleFixture.h"
#include "battle/aim/HeroSkillIndicator.h"
#include "battle/hud/GameplayHud.h"
#include "battle/model/GameEntity.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/widgets/ProgressBars.h"

namespace game::test {
namespace {

/// The HUD over the fixture's battle, filled by its system as the pipeline does when it starts.
class GameplayHudTest : public BattleFixture {
 protected:
  void Open(BattleMode mode = BattleMode::Test) {
    hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
    ASSERT_TRUE(hud);
    Build(mode);
    system.Initialize();
    system.Execute();
  }

  int Raised(std::string_view name) const {
    int count = 0;
    for (const auto& child : hud->node->Children()) count += child->ActiveSelf() && child->Name() == name;
    return count;
  }

  Ref<GameplayHud> hud;
  UpdateHudSystem system;
};

TEST_F(GameplayHudTest, EachSidesTotalIsClampedToItsStartAndTheClockCountsWholeSeconds) {
  Open();
  const Ref<HudPlayerInfo> mine = hud->GetHudPlayerInfo(false), theirs = hud->GetHudPlayerInfo(true);
  EXPECT_EQ(mine->PlayerName->PlainText(), "Aldric");
  EXPECT_EQ(theirs->PlayerName->PlainText(), "Maren");
  // The viewer's formations 1 and 3 count 1000 each at full health, the enemy's 2 counts 2000.
  ASSERT_EQ(mine->MaxHp, 2000);
  ASSERT_EQ(theirs->MaxHp, 2000);
  const struct {
    bool enemy;
    int32_t hp;
    const char* text;
    float share;
  } cases[] = {{false, 900, "900 / 2000", 0.45f},
               {false, 2600, "2000 / 2000", 1},
               {false, -40, "0 / 2000", 0},
               {true, 500, "500 / 2000", 0.25f},
               {true, 0, "0 / 2000", 0}};
  for (const auto& c : cases) {
    hud->UpdateGroupTotalHp(c.hp, c.enemy);
    const Ref<HudPlayerInfo> info = hud->GetHudPlayerInfo(c.enemy);
    EXPECT_EQ(info->HpText->PlainText(), c.text);
    Frame(240);  // the bar glides there
    EXPECT_NEAR(info->HpBar->Percent, c.share, 1e-3f) << c.text;
  }
  // A group's total change reaches its own panel through the system.
  GameplayContext::GetGroupEntityByIndex(1)->ReplaceGroupTotalHp(1200);
  Play();
  EXPECT_EQ(theirs->HpText->PlainText(), "1200 / 2000");
  // 90 s of battle: the clock shows what is left.
  EXPECT_EQ(hud->TimeText->PlainText(), UIUtils::ToTimespanFormatStr(90, true));
}

TEST_F(GameplayHudTest, DamageHealAndMissRaiseTheirOwnTextsAndNothingForNoChange) {
  Open();
  const GameEntity& enemy = Formation(2);
  hud->RaiseHpDelta(enemy, 0, 1);
  hud->RaiseHpDelta(enemy, -30, 4);  // thorns: a plain number
  hud->RaiseHpDelta(enemy, -300, 2);
  hud->RaiseHpDelta(enemy, -500, 3);
  hud->RaiseHpDelta(enemy, 80, 2);
  hud->RaiseMiss(enemy);
  EXPECT_EQ(Raised("RaiseDamage(Clone)"), 1);
  EXPECT_EQ(Raised("RaiseSkillDamage(Clone)"), 1);
  EXPECT_EQ(Raised("RaiseCriticalDamage(Clone)"), 1);
  EXPECT_EQ(Raised("RaiseHeal(Clone)"), 1);
  EXPECT_EQ(Raised("RaiseMiss(Clone)"), 1);
  EXPECT_TRUE(GameplayHud::IsChallengeBuffSelf(1));
  EXPECT_FALSE(GameplayHud::IsChallengeBuffSelf(3));
  EXPECT_FALSE(GameplayHud::IsChallengeBuffSelf(4));
}

TEST_F(GameplayHudTest, TheWayOutIsHiddenInTutorialsAndResetClearsTheHeroesBars) {
  const struct {
    BattleMode mode;
    bool exit;
  } cases[] = {{BattleMode::Test, true},           {BattleMode::Live, true},
               {BattleMode::Record, true},         {BattleMode::Tutorial, false},
               {BattleMode::FirstTutorial, false}, {BattleMode::ResourceTutorial, false}};
  hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
  ASSERT_TRUE(hud);
  for (const auto& c : cases) {
    hud->InitBattleMode(c.mode);
    EXPECT_EQ(hud->ExitButton->ActiveSelf(), c.exit) << static_cast<int>(c.mode);
  }
  hud->GetHeroStatusIndicator();
  hud->GetHeroSkillIndicator();
  EXPECT_EQ(hud->HeroStatusIndicators->ChildCount(), 1);
  hud->Reset();
  Frame();
  EXPECT_EQ(hud->HeroStatusIndicators->ChildCount(), 0);
  EXPECT_EQ(hud->HeroSkillIndicators->ChildCount(), 0);
  EXPECT_FALSE(hud->ExitButton->ActiveSelf());
}

TEST_F(GameplayHudTest, HeroesBarsThatCoverOneAnotherStackTheSameWhateverTheirOrderAndTheRestStayOnTheirHeroes) {
  hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
  ASSERT_TRUE(hud);
  // Two heroes meet, a third stands apart, a fourth's bar is not showing yet; the bars are 190 by 56.
  const struct {
    Vec3 followed;
    bool shown;
    Vec3 placed;
  } bars[] = {{{20, 10, 0}, true, {20, 10, 0}},
              {{0, 0, 0}, true, {0, -46, 0}},
              {{400, 0, 0}, true, {400, 0, 0}},
              {{10, 30, 0}, false, {10, 30, 0}}};
  List<Ref<HeroStatusIndicator>> indicators;
  for (const auto& bar : bars) {
    indicators.push_back(hud->GetHeroStatusIndicator());
    indicators.back()->Content->SetActive(bar.shown);
  }
  for (const bool reversed : {false, true}) {
    for (int i = 0; i < indicators.Count(); ++i) {
      indicators[i]->node->SetLocalPosition(bars[i].followed);
      if (reversed) indicators[i]->node->SetAsFirstSibling();
    }
    // A bar whose hero is gone stays where the stacking put it, and does not sink further frame after frame.
    for (int frame = 0; frame < 3; ++frame) {
      Frame();
      for (int i = 0; i < indicators.Count(); ++i) {
        EXPECT_EQ(indicators[i]->node->LocalPosition(), bars[i].placed) << i << (reversed ? " reversed" : "");
      }
    }
  }
  // On one spot the bars hang in a column under the first.
  for (const auto& indicator : indicators) {
    indicator->node->SetLocalPosition({0, 0, 0});
    indicator->Content->SetActive(true);
  }
  Frame();
  List<float> heights;
  for (const auto& indicator : indicators) heights.push_back(indicator->node->LocalPosition().y);
  std::ranges::sort(heights);
  EXPECT_EQ(heights, (List<float>{-168, -112, -56, 0}));
}

// A hero's bar shows half a second after it was made, on the game's clock: at half speed a second of real time.
TEST_F(GameplayHudTest, AHerosBarShowsHalfASecondOfGameTimeAfterItIsMade) {
  Open();
  const Ref<HeroStatusIndicator> bar = hud->GetHeroStatusIndicator();
  bar->Init(GameplayContext::GetHeroFromFormation(Formation(1)));
  engine::Time::SetScale(0.5f);
  Advance(0.8s);
  const bool early = bar->Content->ActiveSelf();
  Advance(0.4s);
  const bool shown = bar->Content->ActiveSelf();
  engine::Time::SetScale(1);
  EXPECT_FALSE(early);
  EXPECT_TRUE(shown);
}

// The sides' panels fill the top corners: a bar whose hero walks under one drops to just below it, and one beside
// them stays on its hero.
TEST_F(GameplayHudTest, AHerosBarUnderASidesPanelDropsBelowIt) {
  hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
  ASSERT_TRUE(hud);
  for (const Ref<Node>& panel : hud->Tweeners) panel->SetActive(true);
  Frame();
  const Ref<Node> layer = hud->HeroStatusIndicators;
  const Ref<HeroStatusIndicator> under = hud->GetHeroStatusIndicator(), apart = hud->GetHeroStatusIndicator();
  for (const auto& bar : {under, apart}) bar->Content->SetActive(true);
  for (const Ref<Node>& panel : {hud->MyHudPlayerInfo->node, hud->EnemyHudPlayerInfo->node}) {
    const Rect covered = CanvasSpace::ScreenRect(panel);
    const Vec2 onPanel = *CanvasSpace::ScreenToLocal(layer, covered.Center());
    under->node->SetLocalPosition(Vec3(onPanel, 0));
    apart->node->SetLocalPosition({0, 0, 0});
    Frame();
    const Rect bar = CanvasSpace::ScreenRect(under->node);
    EXPECT_FALSE(bar.Overlaps(covered)) << panel->Name();
    EXPECT_NEAR(bar.Max().y, covered.y, 1) << panel->Name() << ": just below it";
    EXPECT_NEAR(bar.Center().x, covered.Center().x, 1) << panel->Name();
    EXPECT_EQ(apart->node->LocalPosition(), Vec3(0)) << panel->Name();
  }
}

// The own skill buttons and the way out stand at the bottom: a bar whose hero stands behind one rises to just above
// it, a bar just above that one rises with it, and one elsewhere stays on its hero.
TEST_F(GameplayHudTest, HeroesBarsOverTheSkillButtonsOrTheWayOutRiseAboveThem) {
  hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
  ASSERT_TRUE(hud);
  hud->Bottom->SetActive(true);
  hud->ExitButton->SetActive(true);
  const Ref<HeroSkillIndicator> button = hud->GetHeroSkillIndicator();
  hud->GetHeroSkillIndicator();
  Frame();
  const Ref<Node> layer = hud->HeroStatusIndicators;
  const Ref<HeroStatusIndicator> under = hud->GetHeroStatusIndicator(), over = hud->GetHeroStatusIndicator(),
                                 apart = hud->GetHeroStatusIndicator();
  for (const auto& bar : {under, over, apart}) bar->Content->SetActive(true);
  Frame();
  const float barHeight = CanvasSpace::ScreenRect(under->node).height;
  for (const Ref<Node>& footer : {button->node, hud->ExitButton}) {
    const Rect covered = CanvasSpace::ScreenRect(footer);
    const Vec2 middle = *CanvasSpace::ScreenToLocal(layer, covered.Center());
    const Vec2 clearOfIt = *CanvasSpace::ScreenToLocal(layer, {covered.Center().x, covered.Max().y + barHeight * 0.6f});
    under->node->SetLocalPosition(Vec3(middle, 0));
    over->node->SetLocalPosition(Vec3(clearOfIt, 0));
    apart->node->SetLocalPosition({0, 0, 0});
    Frame();
    const Rect low = CanvasSpace::ScreenRect(under->node), high = CanvasSpace::ScreenRect(over->node);
    EXPECT_NEAR(low.y, covered.Max().y, 1) << footer->Name() << ": just above it";
    EXPECT_NEAR(low.Center().x, covered.Center().x, 1) << footer->Name();
    EXPECT_NEAR(high.y, low.Max().y, 1) << footer->Name() << ": the bar above rises with it";
    for (const auto& bar : hud->HeroSkillIndicators->Children()) {
      EXPECT_FALSE(low.Overlaps(CanvasSpace::ScreenRect(bar)) || high.Overlaps(CanvasSpace::ScreenRect(bar)));
    }
    EXPECT_EQ(apart->node->LocalPosition(), Vec3(0)) << footer->Name();
  }
}

TEST_F(GameplayHudTest, TheFormationBonusIsLookedUpByArmTypesNotSoldierIds) {
  // Two squares of blades (two ranks of one arm) and one of spears, and a square without a hero.
  List<Ptr<proto::ActorData>> actors = {Actor(1, 0, 10027, 1001, 1, 1, 0, 0), Actor(2, 0, 10054, 1002, 1, 1, 0, 0),
                                        Actor(3, 0, 0, 2001, 1, 1, 0, 0), Actor(4, 0, 10027, 0, 1, 1, 0, 0)};
  List<int32_t> heroes, types;
  UpdateHudSystem::GatherFormation(actors, heroes, types);
  EXPECT_EQ(heroes, (List<int32_t>{10027, 10054}));
  EXPECT_EQ(types, (List<int32_t>{ToSoldierDefine(1001)->Type, ToSoldierDefine(2001)->Type}));
  EXPECT_EQ(types, (List<int32_t>{1, 2}));
}

// A bonus line that finds no room waits out of sight; the lines after it that have not shown wait with it, so that
// those that show come in the order sent, even where the first finds room again only after a while.
TEST_F(GameplayHudTest, BonusLinesShowInTheOrderSentWhenAnEarlierOneWaitsForRoom) {
  Open();
  // A copy of the HUD's lines that only this test places.
  const Ref<Node> copy = hud->EffectChangeAnimation->node->Instantiate(hud->node);
  const Ref<EffectChangeAnimation> lines = copy->Get<EffectChangeAnimation>();
  ASSERT_TRUE(lines);
  // Something stands where only the first line would reach: for a second, after which the first shows and then the
  // second; or for good, when the first is dropped after its longest wait and the second, held meanwhile, shows.
  const struct {
    int barFrames;
    List<int> shown;
  } cases[] = {{60, {0, 1}}, {100000, {1}}};
  for (const auto& c : cases) {
    lines->Play({"A long first bonus line that reaches far to the right_+5%_Add", "Short_+1%_Add"});
    ASSERT_EQ(lines->effects.Count(), 2);
    Frame();
    // Where a line's right end stands at its full size, on the screen.
    const auto reach = [&](const Ref<EffectChangeItem>& line) {
      Layout::RebuildNow(line->node);
      const float right = line->node->LocalPosition().x + line->node->Size().x * (1 - line->node->Pivot().x);
      return CanvasSpace::LocalToScreen(copy, {right, 0}).x;
    };
    const float shortEnd = reach(lines->effects[1]), longEnd = reach(lines->effects[0]);
    ASSERT_LT(shortEnd + 20, longEnd);
    const Vec2 screen = Screen::Size();
    const List<Rect> bar = {Rect::FromMinMax({shortEnd + 5, 0}, {longEnd - 5, screen.y})};
    const Rect room = Rect::FromMinMax({0, 0}, screen);
    List<int> shown;
    const List<Ref<EffectChangeItem>> sent = lines->effects;
    for (int frame = 0; frame < 900 && lines->IsPlaying(); ++frame) {
      lines->KeepClearOf(frame < c.barFrames ? bar : List<Rect>{}, room);
      Frame();
      for (int k = 0; k < sent.Count(); ++k) {
        const bool inSight = sent[k]->node->ActiveInHierarchy() && sent[k]->node->LocalScale().x >= 0.05f;
        if (inSight && !shown.Contains(k)) shown.push_back(k);
      }
    }
    EXPECT_FALSE(lines->IsPlaying());
    EXPECT_EQ(shown, c.shown) << c.barFrames;
  }
}

}  // namespace
}  // namespace game::test
