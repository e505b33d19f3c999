/*
 * Checks the building manager and its records against a sandbox server: upgrades, building,
 * removal, pushed messages, state priority and look-ups. Requests are awaited for their success,
 * while pushed messages need a few frames before their effect is read. Some tests log in to get
 * the starting city; others add records by hand, so that the manager holds just what they list.
 * Change notices carry the land id of the building, or 0 after a whole territory message.
 */
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/player/Player.h"
#include "tests/city/CityJourney.h"

namespace game {
namespace {

constexpr int32_t kEmptyFarmPlot = 113;
// A building type, unlike the two constants around it, which are plots.
constexpr int32_t kFarm = 1016;
constexpr int32_t kCottagePlot = 115;

// Makes a record as the server would send it; fields not named here keep their defaults. The land
// comes first and the type second, both plain integers, so the compiler can't catch a swap.
Ptr<BuildingData> Building(int32_t land, int32_t type, int32_t level, List<BuildingState> states = {}) {
  return New<BuildingData>(BuildingData{.Id = land, .BuildingType = type, .Level = level, .State = std::move(states)});
}

TEST_F(CityJourney, TheStartingCityArrivesWithLogInAndAnUpgradeRunsOutToTheNextLevel) {
  List<int32_t> changes;
  LogIn();
  // Added after LogIn, because the login itself gives a notice for land 0, which would spoil the
  // exact list checked below.
  Buildings().OnBuildingDataChanged.Add(kNoOwner, [&](int32_t land) { changes.push_back(land); });
  ASSERT_TRUE(Buildings().LandDatas);
  EXPECT_EQ(Buildings().GetLandDataById(kEmptyFarmPlot)->DefaultBuildID, 0);
  EXPECT_EQ(Record(kMainHall).BuildingType, 1001);
  EXPECT_EQ(Buildings().CityBuildingDic.Keys().front(), kMainHall);
  EXPECT_EQ(Buildings().GetBuildingDataByLandId(kMainHall)->buildingState, BuildingState::BdstIdle);

  const int64_t foodBefore = server->CurrentPlayer().Count(sandbox::kFood);
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  EXPECT_EQ(server->Received<CS_BuildingUpgrade>().back()->Mode, 1);
  const auto hall = Buildings().GetBuildingDataByLandId(kMainHall);
  EXPECT_EQ(hall->buildingState, BuildingState::BdstUpgrade);
  EXPECT_EQ(hall->buildingData->TotalTime, 60);
  // The remaining time is read from a running clock, so it may be up to a second off the full 60.
  EXPECT_NEAR(hall->UpgradeTime(), 60, 1);
  EXPECT_LT(server->CurrentPlayer().Count(sandbox::kFood), foodBefore);
  EXPECT_EQ(changes, List<int32_t>{kMainHall});
  // A second upgrade of a busy building is refused.
  EXPECT_FALSE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));

  // One second past the total of 60, so the upgrade has surely run out.
  Advance(61s);
  EXPECT_EQ(Record(kMainHall).Level, 2);
  EXPECT_EQ(Buildings().GetBuildingDataByLandId(kMainHall)->buildingState, BuildingState::BdstIdle);
  // The record fetched before the wait is asked again: code that holds on to it sees the upgrade
  // end as well.
  EXPECT_EQ(hall->UpgradeTime(), 0);

  // With gold the level comes at once, by the result message and not by the reply.
  EXPECT_TRUE(Await(Buildings().Request_UseGoldUpdagerBuilding(106)));
  // The reply has already been awaited, but the level travels in a message of its own, which needs
  // these frames to arrive.
  Frame(2);
  EXPECT_EQ(Record(106).Level, 2);
  server->RunCommand("set 10 0");
  EXPECT_FALSE(Await(Buildings().Request_UseGoldUpdagerBuilding(106)));
  EXPECT_EQ(Record(106).Level, 2);
}

TEST_F(CityJourney, TheHallsRecordReportsItsLevelMilestoneByItsPlot) {
  LogIn();
  const int64_t lord = GameDocument::Instance()->PlayerManager->mPlayerData->Id;
  // The entry is kept per player, so the key ends in the id of the player who logged in.
  const std::string key = "GameEventData_" + std::to_string(lord);
  // Another building at that level reports nothing; the hall on its plot does.
  CityBuilding other(New<BuildingData>(BuildingData{.Id = 106, .BuildingType = 1003, .Level = 4}));
  // Constructing a record is enough to report a milestone, so nothing is called on either object.
  // The other building has to come first, since the hall's entry would stay in the preferences and
  // hide a wrong report.
  EXPECT_FALSE(Preferences::GetString(key).contains(R"("level":4,"isSend":true)"));
  CityBuilding hall(New<BuildingData>(BuildingData{.Id = kMainHall, .BuildingType = 1001, .Level = 4}));
  EXPECT_TRUE(Preferences::GetString(key).contains(R"("level":4,"isSend":true)"));
}

TEST_F(CityJourney, BuildingOnAPlotAddsTheBuildingAndARefusalAddsNothing) {
  LogIn();
  const int before = Buildings().BuildingCount();
  EXPECT_FALSE(Await(Buildings().BuildBuilding(kEmptyFarmPlot, 1001)));  // not a type of that plot
  EXPECT_TRUE(Shows("Could not build here. Code 5")) << AllTexts();
  // The refusal must leave the count alone, although its message was shown to the player.
  EXPECT_EQ(Buildings().BuildingCount(), before);

  EXPECT_TRUE(Await(Buildings().BuildBuilding(kEmptyFarmPlot, kFarm)));
  EXPECT_EQ(Buildings().BuildingCount(), before + 1);
  EXPECT_EQ(Buildings().GetLandDataById(kEmptyFarmPlot)->DefaultBuildID, kFarm);
  // One farm came with the starting city and the new one makes two.
  EXPECT_EQ(Buildings().GetNumOfBuildById(kFarm), 2);
  EXPECT_EQ(Buildings().CityBuildingDic.Keys().back(), kEmptyFarmPlot);

  // The removal comes back as a record of type 1000; the city scene, when it is loaded, then gives the plot back.
  EXPECT_TRUE(Await(Buildings().SendRemoveBuilding(kEmptyFarmPlot)));
  Frame(2);
  EXPECT_EQ(Record(kEmptyFarmPlot).BuildingType, 1000);
  // The city scene is not loaded in this test, so the plot is given back by hand.
  Buildings().RemoveBuilding(kEmptyFarmPlot);
  EXPECT_FALSE(Buildings().GetBuildingDataByLandId(kEmptyFarmPlot));
  // A plot that was built on and cleared holds 1000, whereas one never built on holds 0.
  EXPECT_EQ(Buildings().GetLandDataById(kEmptyFarmPlot)->DefaultBuildID, 1000);
  EXPECT_EQ(Buildings().GetNumOfBuildById(kFarm), 1);
  EXPECT_FALSE(Await(Buildings().SendRemoveBuilding(kMainHall)));  // the hall stays

  server->Withhold<CS_Build>();
  AllowError("");  // the time-out is logged
  // Not awaited yet: the request has to stay open while the clock passes its time-out. It then
  // ends as a plain failure.
  const auto unanswered = Buildings().BuildBuilding(kEmptyFarmPlot, kFarm);
  Advance(6s);
  EXPECT_FALSE(Await(unanswered));
}

TEST_F(CityJourney, TerritoryMessagesReplaceWhatTheyCarryAndNeverDropBuildings) {
  BuildingManager& manager = Buildings();
  // Before any territory message a new building starts the list.
  EXPECT_TRUE(manager.AddBuilding(Building(kCottagePlot, 1006, 1)));
  EXPECT_EQ(manager.BuildingDatas->Count(), 1);
  // The same record can't be added twice, since its plot is already taken.
  EXPECT_FALSE(manager.AddBuilding(manager.BuildingDatas->front()));

  List<int32_t> changes;
  manager.OnBuildingDataChanged.Add(kNoOwner, [&](int32_t land) { changes.push_back(land); });
  LogIn();
  // The whole territory arrived in one message, so there is a single notice, with 0 in place of a
  // land.
  EXPECT_EQ(changes, List<int32_t>{0});
  const auto cottage = manager.GetBuildingDataByLandId(kCottagePlot);
  const auto lands = manager.LandDatas;
  server->Push(SC_TerritoryInfo{.BuildingData = {Building(kMainHall, 1001, 3)}});
  Frame(2);
  // Buildings are replaced and kept; lands stay as they were.
  EXPECT_EQ(manager.GetBuildingDataByLandId(kCottagePlot), cottage);
  // BuildingDatas holds the last message's list, here the hall alone, while the look-up by plot
  // still finds the cottage as the same object.
  EXPECT_EQ(manager.BuildingDatas->Count(), 1);
  EXPECT_EQ(Record(kMainHall).Level, 3);
  changes.clear();
  // Even an empty message gives its notice, but it clears neither the lands nor the buildings.
  server->Push(SC_TerritoryInfo{});
  Frame(2);
  EXPECT_EQ(changes, List<int32_t>{0});
  EXPECT_EQ(manager.LandDatas, lands);
  EXPECT_TRUE(manager.GetBuildingDataByLandId(kCottagePlot));

  // A refresh of a plot without a building changes nothing and tells no one.
  changes.clear();
  server->Push(SC_RefreshOneBuild{.Build = Building(999, 1006, 1)});
  Frame(2);
  EXPECT_TRUE(changes.empty());

  // An upgrade's result is applied whatever its code says.
  server->Push(
      SC_UpgradeResult{.RetCode = UpgradeResultRetCode::UprOtherError, .BuildingData = Building(kMainHall, 1001, 4)});
  // The result carries an error code, yet its record still brings the hall from level 3 to 4.
  Frame(2);
  EXPECT_EQ(Record(kMainHall).Level, 4);
}

TEST_F(CityJourney, OnlyAnAcceptedSpaceOpens) {
  LogIn();
  BuildingManager& manager = Buildings();
  int told = 0;
  // Counts refused messages too: listeners hear both pushes, although only the second opens a
  // space.
  manager.OnUnlockSpace.Add(kNoOwner, [&](const Ptr<SC_UnlockSpace>&) { ++told; });
  server->Push(SC_UnlockSpace{.Result = 0, .Space = UnlockSpaceNum::Two});
  Frame(2);
  EXPECT_TRUE(manager.GetBuildingSpaceDatas().empty());
  server->Push(SC_UnlockSpace{
      .Result = 1, .Land = {New<LandData>(LandData{.Id = 118, .DefaultUnlock = 1})}, .Space = UnlockSpaceNum::One});
  Frame(2);
  EXPECT_EQ(manager.GetBuildingSpaceDatas(), List<int32_t>{1});
  // The accepted message also brings the changed land, which is merged into the manager's own land
  // data.
  EXPECT_EQ(manager.GetLandDataById(118)->DefaultUnlock, 1);
  EXPECT_EQ(told, 2);
}

TEST_F(CityJourney, TheCurrentStateIsTheOneOfSmallestPriority) {
  CityBuilding camp(Building(102, 10023, 1, {BuildingState::BdstTrain, BuildingState::BdstUpgrade}));
  // Training is listed first, but upgrading has the smaller priority number and wins.
  EXPECT_EQ(camp.buildingState, BuildingState::BdstUpgrade);
  EXPECT_EQ(camp.functions.Keys(), (List<int32_t>{1, 2, 4}));
  // Setting a state that is already there does not list it twice.
  camp.SetState(BuildingState::BdstTrain, true);
  EXPECT_EQ(camp.GetAllStates().Count(), 2);
  camp.SetState(BuildingState::BdstUpgrade, false);
  EXPECT_EQ(camp.buildingState, BuildingState::BdstTrain);
  // Clearing a state that the building does not have changes nothing.
  camp.SetState(BuildingState::BdstLearn, false);
  EXPECT_EQ(camp.buildingState, BuildingState::BdstTrain);

  // One state is current even without its function; two without a row compare equal, with an error.
  CityBuilding hall(Building(kMainHall, 1001, 25, {BuildingState::BdstWarn}));
  EXPECT_EQ(hall.buildingState, BuildingState::BdstWarn);
  EXPECT_TRUE(hall.IsMaxLevel());
  // Has to be announced before SetState runs, because the comparison of the two states logs the
  // error.
  ExpectError("x:15 ,y:8");
  hall.buildingData->State.push_back(BuildingState::BdstMake);
  // The state was pushed straight into the data, so the current one has to be worked out again.
  // The two compare equal and the earlier one stays current.
  hall.SetState();
  EXPECT_EQ(hall.buildingState, BuildingState::BdstWarn);

  ExpectError("building config找不到");
  CityBuilding unknown(Building(150, 4242, 1, {BuildingState::BdstUpgrade}));
  EXPECT_FALSE(unknown.StaticData());
  // Without a row in the config the listed upgrade is not taken up, and the building counts as
  // idle.
  EXPECT_EQ(unknown.buildingState, BuildingState::BdstIdle);
}

TEST_F(CityJourney, LookUpsMatchTypesByTheirDigits) {
  BuildingManager& manager = Buildings();
  // There is no login here, so these six records are all that the look-ups can find. Types 10023
  // and 10022 both answer to 1002.
  manager.AddBuilding(Building(102, 10023, 4, {BuildingState::BdstTrain}));
  manager.AddBuilding(Building(103, 10022, 2));
  manager.AddBuilding(Building(107, 1005, 3));
  manager.AddBuilding(Building(109, 1005, 7));
  manager.AddBuilding(Building(110, 1005, 3));
  manager.AddBuilding(Building(kMainHall, 1001, 1));
  // With true the lowest level is picked. Plots 107 and 110 are both at level 3, and the first one
  // added is returned.
  EXPECT_EQ(manager.GetBuildingDataById(1005, true)->buildingData->Id, 107);
  EXPECT_EQ(manager.GetBuildingDataById(1005, false)->buildingData->Id, 109);
  // Idle goes before level here: plot 102 is at level 4 but training, so 103 at level 2 is
  // returned.
  EXPECT_EQ(manager.GetBuildingDataById(1002, false)->buildingData->Id, 103);  // the idle camp
  EXPECT_EQ(manager.GetIdleSoldierCampBuild(false)->buildingData->Id, 102);
  // Counting compares whole types, so neither camp counts as 1002.
  EXPECT_EQ(manager.GetNumOfBuildById(1002), 0);
  EXPECT_EQ(manager.GetNumOfBuildById(1005), 3);
  EXPECT_TRUE(manager.IsBuildInState(1002, BuildingState::BdstTrain, true));
  EXPECT_TRUE(manager.IsBuildInState(1002, BuildingState::BdstTrain, false));
  EXPECT_FALSE(manager.IsBuildInState(1005, BuildingState::BdstTrain, true));

  std::string why = "kept";
  EXPECT_TRUE(manager.IsUnlock(1005, why));
  // The reason is written only when the type is locked; on success the caller's text is left as it
  // was.
  EXPECT_EQ(why, "kept");
  EXPECT_FALSE(manager.IsUnlock(1003, why));  // needs the hall at level 2
  EXPECT_EQ(why, "Requires Town Hall2.");
  // Raises the hall from level 1 to 2, which is just what type 1003 asks for.
  manager.UpdateBuildingData(Building(kMainHall, 1001, 2), false);
  EXPECT_TRUE(manager.IsUnlock(1003, why));
  EXPECT_FLOAT_EQ(manager.GetBuffByLandID(107), 0);
  // The camp on plot 103 and the hall now share the lowest level, 2, and the hall is the one
  // returned.
  EXPECT_EQ(manager.GetMinOrMaxLevelLandData(true, false)->buildingData->Id, kMainHall);
}

// A building type that the pack has no template for is still built: the catalog's default, the bare plot, named and
// placed at its land as any other.
TEST_F(CityJourney, ABuildingTypeWithoutATemplateGetsTheDefaultPlot) {
  LogIn();
  const Ref<Node> root = Node::Create("city");
  const Ref<Node> slot = Node::Create("slot", root);
  // Placed away from the origin, so that a building left at its default place would fail the
  // check.
  slot->SetPosition({3, 4, 0});
  const Ref<Node> built = Buildings().CreateBuilding(kEmptyFarmPlot, 1099, slot);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->Name(), "113_1099");
  // The building becomes a sibling of its slot and not a child: it takes the slot's parent and
  // position. Its name joins the plot and the type.
  EXPECT_EQ(built->Parent(), root);
  EXPECT_EQ(built->Position(), slot->Position());
  EXPECT_TRUE(built->Find("plot"));
  EXPECT_TRUE(built->Find("scaffold"));
  // The slot and the new building both hang under this node, so they go with it.
  root->Destroy();
}

}  // namespace
}  // namespace game
