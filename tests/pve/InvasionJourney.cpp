#include "network/GameDocument.h"
#include "protocol/app/Session.h"
#include "protocol/events/Invasion.h"
#include "pve/invasion/ForeignMnager.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class InvasionJourney : public test::SandboxClientTest {
 protected:
  static ForeignMnager& Foreign() { return *GameDocument::Instance()->ForeignMnager; }

  static Ptr<WKLandInfo> Land(int32_t id, int32_t state, int32_t answer) {
    return New<WKLandInfo>(WKLandInfo{.State = state, .LandId = id, .Answer = answer});
  }
};

TEST_F(InvasionJourney, TheEnemyMapIsIndexedAndAReconnectLoadsItsLands) {
  LogIn();
  EXPECT_EQ(Foreign().pointDatas.size(), 5u);
  EXPECT_FLOAT_EQ(Foreign().pointDatas.at({1, 4})->x, 330.f);
  // A new role has no counter-attack running; the command left one for the next log-in.
  server->RunCommand("running invasion 1");
  LogOut();
  EXPECT_FALSE(Foreign().needReconnect);
  LogIn();
  EXPECT_TRUE(Foreign().needReconnect);
  EXPECT_TRUE(Foreign().InForeignReattack());
  EXPECT_EQ(Foreign().wdID, 1);
  ASSERT_EQ(Foreign().landDatas.size(), 5u);
  EXPECT_EQ(Foreign().landDatas.at(3)->pointData()->id, 3);

  server->Push(SC_WKFGins{.EndTime = 1,
                          .Energy = 9,
                          .CurrLandId = 1,
                          .Lands = {Land(1, 1, -1), Land(2, 0, 0), Land(3, 0, -1), Land(4, 1, -1)}});
  Frame(2);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(1)), ForeignCityType::Self);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(2)), ForeignCityType::Searched);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(3)), ForeignCityType::UnSearch);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(4)), ForeignCityType::Searched);
  EXPECT_EQ(Foreign().GetType(*Foreign().landDatas.at(5)), ForeignCityType::UnSearch);  // no state yet

  // A land that the map lacks moves the army but is reported.
  ExpectError("land 77 is not on the loaded map");
  server->Push(SC_WKFGLand{.CurrLandId = 2, .Land = Land(77, 1, 0)});
  Frame(2);
  EXPECT_EQ(Foreign().currentLandID, 2);
  EXPECT_FALSE(Foreign().landDatas.contains(77));
}

TEST_F(InvasionJourney, RecordsGroupByTimeAndQuittingClearsThemOnlyOnSuccess) {
  LogIn();
  int recordChanges = 0, quits = 0;
  Foreign().OnRecordChange.Add(kNoOwner, [&] { ++recordChanges; });
  Foreign().OnWKQuit.Add(kNoOwner, [&] { ++quits; });
  server->Push(SC_WKFGRecord{.Id = 1, .Time = 500, .Parm = {"a"}});
  server->Push(SC_WKFGRecord{.Id = 2, .Time = 500});
  server->Push(SC_WKFGRecord{.Id = 3, .Time = 900});
  server->Push(SC_WKFGStopTime{.Time = 1234});
  Frame(2);
  ASSERT_EQ(Foreign().records.size(), 2u);
  EXPECT_EQ(Foreign().records[0]->datas.size(), 2u);
  EXPECT_EQ(Foreign().records[0]->datas[0].Parm, List<std::string>{"a"});
  EXPECT_EQ(recordChanges, 3);
  ASSERT_TRUE(Foreign().stopTime);

  server->Push(SC_WKInsQuit{});
  Frame(2);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(Foreign().stopTime);
  EXPECT_EQ(Foreign().records.size(), 2u);

  server->Refuse<CS_WKInsQuit>();
  EXPECT_FALSE(Await(Foreign().Quit()));
  EXPECT_EQ(Foreign().records.size(), 2u);
  server->Answer<CS_WKInsQuit>(SC_OperState{.MsgId = CS_WKInsQuit::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Foreign().Quit()));
  EXPECT_TRUE(Foreign().records.empty());

  // The panel is told of before the request returns it.
  Ptr<SC_WKMainPanel> heard;
  Foreign().OnPanelChange.Add(kNoOwner, [&](const Ptr<SC_WKMainPanel>& panel) { heard = panel; });
  const auto panel = Await(Foreign().GetPanel());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Stage, 1);
  EXPECT_EQ(heard, panel);

  // Starting the counter-attack loads the lands even when refused.
  server->Refuse<CS_WKFG>();
  EXPECT_FALSE(Await(Foreign().StartFG(1, 2)));
  EXPECT_EQ(Foreign().wdID, 1);
  EXPECT_EQ(Foreign().landDatas.size(), 5u);
  server->Withhold<CS_WKFGMove>();
  EXPECT_FALSE(Await(Foreign().FGMove(3)));
  EXPECT_EQ(Foreign().currentLandID, 0);
}

TEST_F(InvasionJourney, ADamagedEnemyMapFileIsLoggedAndWhatCanBeReadIsKept) {
  LogIn();
  ExpectError("famousData is not a JSON object");
  Foreign().AddEnemyMapData("{ not json");
  EXPECT_TRUE(Foreign().enemyData->maps.empty());

  ExpectError("map 1 has point 2 twice");
  ExpectError("map key \"x\" is not a number");
  Foreign().pointDatas.clear();
  Foreign().AddEnemyMapData(R"({"maps": {
      "1": {"id": 1, "mapName": "A", "points": [{"id": 1, "x": 1}, {"id": 2, "x": 2}, {"id": 2, "x": 3}]},
      "x": {"id": 9, "points": []},
      "2": {"id": 2, "points": [{"id": 1, "camp": 3, "x": 4, "y": 5}]}}})");
  EXPECT_EQ(Foreign().enemyData->maps.size(), 2u);
  EXPECT_EQ(Foreign().pointDatas.size(), 3u);
  EXPECT_FLOAT_EQ(Foreign().pointDatas.at({1, 2})->x, 2.f);  // the first stays
  EXPECT_EQ(Foreign().pointDatas.at({2, 1})->camp, Camp::Enemy);
}

}  // namespace
}  // namespace game
