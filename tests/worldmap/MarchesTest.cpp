/*
 * Checks how the client turns march, scouting, gathering and map object messages into what the
 * world map shows. The march tests build a push message, hand it to an itinerary component through
 * its full-list, single-update and removal calls, and read the resulting lines back. A line keeps
 * its progress in the message it holds, and stepping the line by some seconds moves that progress
 * on, so most checks read it there. The other tests mostly pass a hand-built message to a function
 * and compare the number, text or label that comes back.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "support/EngineTest.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldEffectManager.h"
#include "worldmap/views/WorldMapItemUI.h"

namespace game {
namespace {

// Times are in milliseconds, so a Percent of 10000 is ten seconds into a march of sixty, not a
// share of a hundred. The default role 7 is also the RoleId in the removal messages below.
// StartType and EndType are left unset, so a test that depends on them sets them itself.
Ptr<SC_PushArmyOne> March(int armyId, int percent, int state = 1, int64_t role = 7) {
  return New<SC_PushArmyOne>(SC_PushArmyOne{.ArmyId = armyId,
                                            .RoleId = role,
                                            .Startx = 10,
                                            .Starty = 10,
                                            .Endx = 20,
                                            .Endy = 14,
                                            .Percent = percent,
                                            .AllTime = 60000,
                                            .State = state});
}

TEST(MarchGeometryTest, TheFigureRunsEvenlyToTheEndAndStaysUpright) {
  const Vec3 start(-5, 0, 0), end(5, 0, 0);
  using Vector3UniformSmoothExtension::UniformSmooth;
  // Half the time gives half the way: -5 + 10 * 500 / 1000 = 0. The current position, 3, has no
  // part in the result, and a time past the total stops at the end.
  EXPECT_EQ(UniformSmooth(Vec3(3), start, end, 1000, 500), Vec3(0));
  EXPECT_EQ(UniformSmooth(Vec3(3), start, end, 1000, 1500), end);
  EXPECT_EQ(UniformSmooth(Vec3(3), start, end, 1000, 0), start);
  // The figure turns over beyond 90 degrees to either side, and 90 itself still counts as upright.
  // 300 degrees points the same way as -60, so it stays upright although the number is above 90.
  for (const auto& [angle, upright] :
       {std::pair{100.f, -1.f}, {45.f, 1.f}, {-100.f, -1.f}, {300.f, 1.f}, {90.f, 1.f}}) {
    EXPECT_EQ(ArmyItinerary::FigureScale(angle), Vec3(-1, upright, 1)) << angle;
  }
}

TEST(NavigationPointTest, APointAtTheMapsMiddleSitsAtTheMiddleAndOneFarOffStaysANumber) {
  const Ref<Node> node = Node::Create("point");
  const Ref<NavigationMapPoint> point = node->Add<NavigationMapPoint>();
  point->width = point->height = 200;
  EXPECT_EQ(point->GetPos(256, 256), Vec2(50, 0));
  // The least int cannot be negated, nor doubled, within 32 bits, so this point shows whether the
  // position is worked out without overflow. Equal coordinates give a y of 0 here as at the
  // middle.
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  const Vec2 far = point->GetPos(kLeast, kLeast);
  EXPECT_TRUE(std::isfinite(far.x) && far.x < 0 && far.y == 0) << far.x;
}

class MarchLinesTest : public test::SandboxClientTest {
 protected:
  // Members are initialised in the order they are declared, so the root node must stay above the
  // component that is added to it.
  Ref<Node> root_ = Node::Create("Armies");
  Ref<WorldMapArmyItinerary> lines_ = root_->Add<WorldMapArmyItinerary>();
};

TEST_F(MarchLinesTest, ANearEqualUpdateKeepsTheLineAsItRunsAndProgressStopsAtTheEnd) {
  lines_->UpdateList({March(1, 10000)});
  const Ref<ArmyItinerary> line = lines_->Lines().front();
  // Holding the message itself lets the next check compare identity: an update that is dropped
  // leaves this very object in place, not an equal copy.
  const Ptr<SC_PushArmyOne> shown = line->armyData;
  // 10999 is 999 ms from the 10000 shown, so the update is dropped; 11000 below is a full 1000 ms
  // away and replaces it.
  lines_->AddOneArmy(March(1, 10999));
  EXPECT_EQ(line->armyData, shown) << "within a second of what it shows";
  lines_->AddOneArmy(March(1, 11000));
  EXPECT_EQ(line->armyData->Percent, 11000);
  // Only 100 ms ahead of what is shown, so the time alone would not let this update through; the
  // changed state does.
  lines_->AddOneArmy(March(1, 11100, static_cast<int>(ArmyState::GoBack)));
  EXPECT_EQ(line->armyData->State, static_cast<int>(ArmyState::GoBack)) << "a new state always shows";
  ASSERT_EQ(lines_->datas.size(), 1u);

  line->armyData->Percent = 59999;
  // The step is added whole, 59999 + 500 = 60499, past the 60000 of the march. It is the next step
  // that finds the time used up, sets the progress to 60000 and hides the line.
  line->SetLine(0.5f);
  EXPECT_EQ(line->armyData->Percent, 60499) << "one last step, in whole milliseconds";
  line->SetLine(0.5f);
  EXPECT_EQ(line->armyData->Percent, 60000);
  EXPECT_FALSE(line->node->ActiveSelf());
}

// A cart's road runs over open land, kind 0, where no object stands: its line joins the tiles themselves, with no
// look-up; a city's end moves to the middle of the city's footprint.
TEST_F(MarchLinesTest, ALineFromOrToOpenLandJoinsTheTilesAndLooksNothingUp) {
  // The shifts are in tile widths: an end of kind 10, a city, moves half a width along x, and an
  // end of kind 0 stays on its tile.
  const struct {
    int startType, endType;
    float startShift, endShift;
  } cases[] = {{0, 0, 0, 0}, {10, 0, 0.5f, 0}, {0, 10, 0, 0.5f}};
  int army = 0;
  for (const auto& c : cases) {
    auto march = March(++army, 0);
    march->StartType = c.startType;
    march->EndType = c.endType;
    lines_->UpdateList({march});
    const Ref<ArmyItinerary> line = lines_->Lines().front();
    const Vec2 start = WorldMapIndex(10, 10, false).ToVector2() + Vec2(c.startShift * WorldMapTool::ItemWidth, 0);
    const Vec2 end = WorldMapIndex(20, 14, false).ToVector2() + Vec2(c.endShift * WorldMapTool::ItemWidth, 0);
    // The line's image is centred between its two ends, so its position checks both shifts at
    // once; the length is the distance rounded to a whole number.
    EXPECT_EQ(line->_lineImage->node->Position(), Vec3((start + end) / 2.f, 0)) << c.startType << " to " << c.endType;
    EXPECT_EQ(line->length, std::lround(glm::distance(start, end)));
  }
  // This log text reports a key missing from the MapResDescriptionDefine table, so a count of zero
  // shows that kind 0 was not looked up there in vain.
  EXPECT_EQ(Logged("在MapResDescriptionDefine字典里找不到Key"), 0);
}

TEST_F(MarchLinesTest, AMarchAtTheEndsOfTheRangeIsDrawnAndUpdated) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max(), kLeast = std::numeric_limits<int32_t>::min();
  // The map's confine is static and outlives the test, so the old value is kept here and put back
  // on the last line. An ASSERT that returned early in between would leave 20 behind for later
  // tests.
  const int confine = std::exchange(WorldMapTool::mapConfine, 20);
  auto far = March(1, kLeast);
  far->Startx = far->Starty = kMost;
  far->Endx = far->Endy = kLeast;
  lines_->UpdateList({far});
  // A separate copy, so that the line still shows the least progress when the update comes. The
  // gap between the two is 4294967295, which does not fit in 32 bits; a wrapped difference would
  // be -1 and look like a near-equal update.
  auto later = New<SC_PushArmyOne>(*far);
  later->Percent = kMost;
  lines_->AddOneArmy(later);
  EXPECT_EQ(lines_->Lines().front()->armyData->Percent, kMost);
  // A march that takes no time at all at the least progress: its line ends at once.
  later->AllTime = kLeast;
  // The line holds the message that was handed in, so the new AllTime reaches it without another
  // update. The progress, at the greatest int, is far past that total and is brought down to it.
  lines_->Lines().front()->SetLine(0.5f);
  EXPECT_EQ(lines_->Lines().front()->armyData->Percent, kLeast);
  WorldMapTool::mapConfine = confine;
}

TEST_F(MarchLinesTest, HiddenAndWaitingStatesAndARemovalThatMovesTheLinesUp) {
  lines_->UpdateList({March(1, 0), March(2, 0, static_cast<int>(ArmyState::GatherOccupy)),
                      March(3, 0, static_cast<int>(ArmyState::MassWait))});
  const auto& shown = lines_->Lines();
  EXPECT_TRUE(shown[0]->node->ActiveSelf());
  EXPECT_FALSE(shown[1]->node->ActiveSelf()) << "an army at work hides its line";
  EXPECT_TRUE(shown[2]->node->ActiveSelf());
  EXPECT_FALSE(shown[2]->_army->node->ActiveSelf()) << "a waiting army has no figure";
  // A whole second would bring the progress to 1000 if a waiting army's time ran.
  shown[2]->SetLine(1);
  EXPECT_EQ(shown[2]->armyData->Percent, 0) << "nor does its time run";

  lines_->DelOneArmy(SC_PushArmyDel{.ArmyId = 1, .RoleId = 7});
  // No line shows army 9, so this removal changes nothing: two lines remain and only army 1's has
  // gone to the pool.
  lines_->DelOneArmy(SC_PushArmyDel{.ArmyId = 9, .RoleId = 7});
  ASSERT_EQ(lines_->Lines().size(), 2u);
  EXPECT_EQ(lines_->Lines()[0]->armyData->ArmyId, 2);
  EXPECT_EQ(lines_->Lines()[1]->armyData->ArmyId, 3);
  EXPECT_EQ(lines_->PooledCount(), 1u);
  // One added before any full list is simply shown.
  lines_->UpdateList({});
  // The empty list sent the two remaining lines to join the one in the pool, making three; this
  // army takes one of them out again, which leaves two.
  lines_->AddOneArmy(March(4, 0));
  EXPECT_EQ(lines_->Lines().size(), 1u);
  EXPECT_EQ(lines_->PooledCount(), 2u);

  // A line before the removed one shows its own march still: it is not drawn again, so its dashes keep crawling.
  lines_->AddOneArmy(March(5, 0));
  const Ref<ArmyItinerary> first = lines_->Lines().front();
  // A step gives the dashes a width above zero, so that a line drawn afresh by the removal below
  // would show up as a changed width.
  first->SetLine(0.1f);
  const float width = first->_lineImage->drawSize->x;
  ASSERT_GT(width, 0);
  lines_->DelOneArmy(SC_PushArmyDel{.ArmyId = 5, .RoleId = 7});
  EXPECT_EQ(lines_->Lines().front(), first);
  EXPECT_EQ(first->_lineImage->drawSize->x, width);
}

// A fight hides the figure and shows the fight at the line's head, one kind against an object of the map and another
// elsewhere; five seconds later the figure is back and the effect has gone back to the pool.
TEST_F(MarchLinesTest, AFightShowsItsEffectAtTheHeadForFiveSecondsInPlaceOfTheFigure) {
  const Ref<Node> effects = Node::Create("Effects");
  const Ref<WorldEffectManager> manager = effects->Add<WorldEffectManager>();
  manager->fight1Effect = Node::Create("Fight1", effects);
  manager->fight2Effect = Node::Create("Fight2", effects);
  // Adding the component is enough to register it with the shared control; without that the fights
  // below would have no effects to show.
  ASSERT_EQ(WorldMapControl::Instance().EffectManager, manager);
  const struct {
    int endType;
    const char* effect;
  } cases[] = {{10, "Fight1"}, {0, "Fight2"}};
  int army = 0;
  for (const auto& c : cases) {
    auto fight = March(++army, 30000, static_cast<int>(ArmyState::UsualFight));
    fight->EndType = c.endType;
    lines_->UpdateList({fight});
    const Ref<ArmyItinerary> line = lines_->Lines().front();
    ASSERT_TRUE(line->fightEffect) << c.effect;
    // The two nodes above are templates: the line shows a clone of one, and the clone's name tells
    // which kind was chosen.
    EXPECT_EQ(line->fightEffect->Name(), std::string(c.effect) + "(Clone)");
    EXPECT_TRUE(line->fightEffect->ActiveInHierarchy());
    EXPECT_EQ(line->fightEffect->Position(), line->_head->node->Position());
    EXPECT_FALSE(line->_army->node->ActiveSelf());
    // Four seconds fall short of the five that a fight shows, and the two more below make six, so
    // the checks lie on either side of the end.
    Advance(4s);
    EXPECT_FALSE(line->_army->node->ActiveSelf()) << "the fight still shows";
    Advance(2s);
    EXPECT_TRUE(line->_army->node->ActiveSelf());
    EXPECT_FALSE(line->fightEffect);
  }
  // The manager was registered with a control that outlives this test, so its nodes are taken down
  // here.
  effects->Destroy();
}

class ArmyMenuKeyTest : public test::SandboxClientTest {
 protected:
  // The player's data is put in place directly, without a log-in: role 7 of the guild Wolves,
  // against which the marches below count as own, a guild mate's or a stranger's.
  ArmyMenuKeyTest() {
    GameDocument::Instance()->PlayerManager->mPlayerData = New<PlayerData>(PlayerData{.Id = 7});
    GameDocument::Instance()->PlayerManager->mPlayerData->GangName = "Wolves";
  }
};

TEST_F(ArmyMenuKeyTest, OwnGuildAndStrangersMarchesGetTheirMenus) {
  const auto key = [](int state, TroopType troop, int64_t role, std::string gang = {}) {
    SC_PushArmyOne march{.RoleId = role, .State = state, .TroopType = static_cast<int>(troop)};
    march.RoleGangName = std::move(gang);
    return WorldMapMenu::GetArmyMenuOrder(march);
  };
  const int out = static_cast<int>(ArmyState::GoOut), back = static_cast<int>(ArmyState::GoBack);
  // The same march gives another menu by owner: 11 for the player's own on its way back, 1 for a
  // stranger's. The checks below return to 1 wherever no special menu applies.
  EXPECT_EQ(key(back, TroopType::ToMonster, 7), 11);
  EXPECT_EQ(key(back, TroopType::ToMonster, 5), 1);
  EXPECT_EQ(key(out, TroopType::ToSpyon, 7), 10);
  EXPECT_EQ(key(out, TroopType::ToEscort, 5), 14);
  EXPECT_EQ(key(out, TroopType::ToEscort, 5, "Wolves"), 1) << "a guild mate's cart is not robbed";
  EXPECT_EQ(key(out, TroopType::ToEscort, 7), 1);
  EXPECT_EQ(key(out, TroopType::ToGangescort, 5), 15);
  EXPECT_EQ(key(out, TroopType::ToCity, 5), 1);
  EXPECT_EQ(key(out, TroopType::ToGather, 5), 1);
  // A stranger's cart gives 14 while it is going out, but not in the waiting state: the state
  // counts as well as the troop type.
  EXPECT_EQ(key(static_cast<int>(ArmyState::MassWait), TroopType::ToEscort, 5), 1);
}

using MarchSpeedUpTest = test::EngineTest;

TEST_F(MarchSpeedUpTest, TimeLeftAndTheSpeedUpsOfTheRoute) {
  // 65500 ms in all are 65 whole seconds, the half dropped; less the 500 ms already run, exactly
  // 65 are left.
  SC_PushArmyOne march{.Percent = 500, .AllTime = 65500, .State = static_cast<int>(ArmyState::GoBack)};
  ArmySpeedUpMenu menu(march);
  EXPECT_EQ(menu.TotalTime(), 65);
  EXPECT_EQ(menu.RemainingTime(), 65);
  EXPECT_EQ(menu.armyData->AllTime, 65500) << "a copy of its own";
  // Half a second after 65.9 s were left, 65.4 s are: 65 whole seconds, as the server prices them. Whole seconds
  // taken first (65 s less 0.5 s) would fall a second short.
  ArmySpeedUpMenu fraction(SC_PushArmyOne{.AllTime = 65900});
  Advance(500ms);
  EXPECT_EQ(fraction.RemainingTime(), 65);
  march.AllTime = 1;
  EXPECT_EQ(menu.armyData->AllTime, 65500);
  // An end of kind 11300 gives 23 whether the march starts or ends there, but 18 wins when the
  // other end is 12060. The pair 11300 and 12300 shows that the whole kind decides, not its last
  // three digits.
  for (const auto& [start, end, function] :
       {std::tuple{10, 11300, 23}, {10, 12060, 18}, {10, 12300, 18}, {11300, 10, 23}, {12060, 11300, 18}}) {
    menu.armyData->StartType = start;
    menu.armyData->EndType = end;
    EXPECT_EQ(menu.FuncitonID(), function) << start << " to " << end;
  }
}

using ScoutOfferTest = test::SandboxClientTest;

TEST_F(ScoutOfferTest, CostsAgainstWhatIsHeldAndTheRideAsAClock) {
  SC_SpyOn offer;
  offer.Xiaohao = {New<Xiaohao>(Xiaohao{.ItemId = 13, .ItemNum = 500})};
  // Holding exactly the cost is enough and shows green; one short turns it red. The cost comes
  // first, then what is held.
  EXPECT_EQ(WorldMapScoutWindow::CostLine(offer, 0, 500), "<color=#50FF50>500/500</color>");
  EXPECT_EQ(WorldMapScoutWindow::CostLine(offer, 0, 499), "<color=#FF5050>500/499</color>");
  // The copper cost is missing from this offer: it costs nothing.
  EXPECT_EQ(WorldMapScoutWindow::CostOf(offer, 1), 0);
  EXPECT_EQ(WorldMapScoutWindow::CostLine(offer, 1, 0), "<color=#50FF50>0/0</color>");
  EXPECT_EQ(WorldMapScoutWindow::Duration(90), "00:01:30");
  // 90000 seconds are 86400 + 3600, a day and an hour; the days stand before a dot and appear only
  // when there are some.
  EXPECT_EQ(WorldMapScoutWindow::Duration(90000), "1.01:00:00");
}

TEST(GatherCountTest, WhatIsGatheredComesOffTheReserves) {
  // The second number is what had been gathered when the reserves were counted, so only the growth
  // since comes off: 1000 - (250 - 100) = 850.
  EXPECT_EQ(GatherDetail::CountsAt(1000, 100, 250), std::pair(250, 850));
  EXPECT_EQ(GatherDetail::CountsAt(1000, 100, 100), std::pair(100, 1000));
  // Reserves that a server sends near the ends of the range stay at the end.
  constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
  // Taking 5 less the least int off the least int would go far below the range, so the reserves
  // stay at the least; the next check is the same at the upper end.
  EXPECT_EQ(GatherDetail::CountsAt(kLeast, kLeast, 5), std::pair(5, kLeast));
  EXPECT_EQ(GatherDetail::CountsAt(kMost, 10, kLeast), std::pair(kLeast, kMost));
}

using ObjectLabelTest = test::SandboxClientTest;

TEST_F(ObjectLabelTest, NamesTagsHealthAndGatherersAsTheLordSeesThem) {
  const PlayerData self{.Id = 7, .GangId = 3};
  SC_ViewMoveOne own{.Id = 7, .Level = 4};
  own.Player = New<ViewPlayer>();
  own.Player->GangName = "Wolves";
  // The label's id matches the player's, so a language text stands after the guild's tag, although
  // the message carries no name.
  const auto ownLabel = WorldMapItemUI::InitData(own, &self);
  EXPECT_EQ(ownLabel.name, "[Wolves] " + ToLanguage(10477));
  EXPECT_EQ(ownLabel.color, "#F0B450");
  EXPECT_EQ(ownLabel.govId, 0);

  SC_ViewMoveOne fortress{.Id = 9};
  fortress.Name = "Keep";
  fortress.Castle = New<ViewGangCastle>();
  fortress.Castle->GangNameSimple = "WLF";
  EXPECT_EQ(WorldMapItemUI::InitData(fortress, &self).name, "[WLF] Keep");

  SC_ViewMoveOne monster{.ModelId = 1003};
  monster.Monster = New<ViewMonster>(ViewMonster{.CurrHp = 250, .MaxHp = 1000});
  const auto raiders = WorldMapItemUI::InitData(monster, &self);
  EXPECT_FLOAT_EQ(raiders.percent, 0.25f);
  EXPECT_EQ(raiders.color, "#F0B450") << "the colour of the monster's row";
  // A greatest health of zero gives a share of 0 instead of a division by zero.
  monster.Monster->MaxHp = 0;
  EXPECT_EQ(WorldMapItemUI::InitData(monster, &self).percent, 0);

  SC_ViewMoveOne point;
  // The gatherer is role 8, not the player, but the guild is the player's own, 3, and that alone
  // makes the point count as own. With guild 5 it is still occupied, by a stranger.
  point.Gather = New<ViewGather>(ViewGather{.PlayerId = 8, .GangId = 3});
  EXPECT_TRUE(WorldMapItemUI::InitData(point, &self).isSelf) << "a guild mate's gathering";
  point.Gather->GangId = 5;
  const auto stranger = WorldMapItemUI::InitData(point, &self);
  EXPECT_TRUE(stranger.occupation);
  EXPECT_FALSE(stranger.isSelf);
  // A gatherer id of 0 means that nobody is there, even though the guild id is still set.
  point.Gather->PlayerId = 0;
  EXPECT_FALSE(WorldMapItemUI::InitData(point, &self).occupation);
}

}  // namespace
}  // namespace game
