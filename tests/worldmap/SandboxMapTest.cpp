#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/queues/FuncQueueManager.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/WorldMap.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {
namespace {

class SandboxMapTest : public test::SandboxClientTest {
 protected:
  // What the map around the lord's city holds, as the map asks for it.
  Ptr<SC_ViewMove> ViewAroundTheCity() {
    const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
    const auto view = Await(
        ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = player.X, .Posy = player.Y})
            .WithAwaiter<SC_ViewMove>());
    return view.IsSuccess() ? view.Result : nullptr;
  }
  static constexpr int kMonsterTab = 2;  // the search window's tab of raiders

  // The nearest band of raiders of that kind and level, found as the search window finds it and shown as the map
  // shows the place; none when the search finds none.
  Ptr<SC_ViewMoveOne> FindBand(int kind, int level) {
    const auto found = Await(ServerConnector::SendToGameSvr(CS_Search{.SceneType = kind, .Level = level, .TypeSub = 1})
                                 .WithAwaiter<SC_Search>());
    if (!found.IsSuccess() || found.Result->X < 0) return nullptr;
    const auto view =
        Await(ServerConnector::SendToGameSvr(
                  CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = found.Result->X, .Posy = found.Result->Y})
                  .WithAwaiter<SC_ViewMove>());
    if (!view.IsSuccess()) return nullptr;
    return view.Result->Infos.Find([&](const auto& object) {
      return object && object->X == found.Result->X && object->Y == found.Result->Y &&
             object->SceneType == sandbox::kMonsterScene;
    });
  }
  // The army sent at the band as the monster window's attack sends it; whether it set out.
  bool Attack(const SC_ViewMoveOne& band, int army) {
    ServerConnector::SendToGameSvr(CS_GotoBattle{.Posx = band.X,
                                                 .Posy = band.Y,
                                                 .SceneType = band.SceneTypeSub,
                                                 .Id = band.Id,
                                                 .ArmyId = army,
                                                 .GotoType = static_cast<int>(GotoType::GotoAtt)});
    Frame(5);
    return !GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army);
  }
  // The army sent at the nearest band of that kind and level, home again with the report that it routed the band.
  testing::AssertionResult Rout(int kind, int level, int army) {
    const Ptr<SC_ViewMoveOne> band = FindBand(kind, level);
    if (!band) return testing::AssertionFailure() << "no band of kind " << kind << " and level " << level << " found";
    if (!Attack(*band, army)) return testing::AssertionFailure() << "the army did not set out";
    auto& box = server->CurrentPlayer().State<SC_MailList>().Mails;
    const size_t before = box.size();
    if (!RunUntil([&] { return box.size() > before; }, 10min)) return testing::AssertionFailure() << "no report";
    const std::string title = box.back()->Title;
    if (!RunUntil([&] { return GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army); }, 30min))
      return testing::AssertionFailure() << "the army did not come home";
    if (!title.ends_with(" routed")) return testing::AssertionFailure() << "the report says " << title;
    return testing::AssertionSuccess();
  }
  ~SandboxMapTest() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
};

TEST_F(SandboxMapTest, TheCityStandsOnFreeLandAndAViewShowsWhatIsNearIt) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapManager map;
  ASSERT_TRUE(map.LoadMapData());
  auto freeFootprint = [&](int x, int y) {
    return map.CheckDataLogic({x + 20, y + 20}) && map.CheckDataLogic({x + 21, y + 20}) &&
           map.CheckDataLogic({x + 20, y + 21}) && map.CheckDataLogic({x + 21, y + 21});
  };
  ASSERT_TRUE(freeFootprint(player.X, player.Y)) << player.X << "," << player.Y;

  std::set<std::pair<int, int>> taken, others;
  // The great cities in the views, each with the tiles per side that its kind covers from its anchor.
  std::map<std::pair<int, int>, int> greatCities;
  int lords = 0, raiders = 0, points = 0;
  // The camera rests on the map or over its frame: a view far beyond, which no camera asks for, is refused.
  EXPECT_FALSE(
      Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = -40, .Posy = 9000})
                .WithAwaiter<SC_ViewMove>())
          .IsSuccess());
  for (const auto& [x, y] : {std::pair{player.X, player.Y}, {256, 256}, {90, 400}, {-10, 520}}) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y})
                  .WithAwaiter<SC_ViewMove>());
    ASSERT_TRUE(reply.IsSuccess());
    const SC_ViewMove& view = *reply.Result;
    bool own = false;
    for (const Ptr<SC_ViewMoveOne>& object : view.Infos) {
      EXPECT_LE(std::abs(object->X - view.Posx), 15);
      EXPECT_LE(std::abs(object->Y - view.Posy), 15);
      EXPECT_FALSE(object->Name.empty() && object->SceneType != 13);
      if (object->SceneType != 10) {
        EXPECT_TRUE(map.CheckDataLogic({object->X + 20, object->Y + 20})) << object->X << "," << object->Y;
        if (object->SceneType == 12) EXPECT_NE(object->ModelId, 0);
        raiders += object->SceneType == 12;
        points += object->SceneType == 13;
        if (object->SceneType == 11) {
          const auto kind = ToMapResDesDefine(object->SceneTypeSub);
          greatCities[{object->X, object->Y}] = kind ? kind->Size : 1;
        }
        others.insert({object->X, object->Y});
        continue;
      }
      EXPECT_TRUE(freeFootprint(object->X, object->Y)) << object->Name << " at " << object->X << "," << object->Y;
      own = own || object->Id == player.Id;
      lords += object->Id != player.Id;
      taken.insert({object->X, object->Y});
    }
    EXPECT_EQ(own, x == player.X && y == player.Y) << x << "," << y;
  }
  EXPECT_GT(lords, 0);
  EXPECT_GT(raiders, 0);
  EXPECT_GT(points, 0);
  // The capital stands in the second view; nothing else stands on its tiles or the ring of one tile around them, over
  // which its picture spreads (a resource point inside its walls answered a tap on its middle).
  ASSERT_TRUE(greatCities.contains({256, 256}));
  for (const auto& [anchor, size] : greatCities) {
    // A lord's city covers 2 × 2 tiles from its anchor, anything else the one.
    for (const auto& [objects, covers] : {std::pair{&taken, 2}, {&others, 1}}) {
      for (const auto& [x, y] : *objects) {
        if (std::pair{x, y} == anchor) continue;
        const bool near = x > anchor.first - 1 - covers && x < anchor.first + size + 1 &&
                          y > anchor.second - 1 - covers && y < anchor.second + size + 1;
        EXPECT_FALSE(near) << x << "," << y << " by the great city at " << anchor.first << "," << anchor.second;
      }
    }
  }
  // Footprints of 2 × 2 never overlap, nor cover what else stands on the map.
  for (const auto& [x, y] : taken) {
    EXPECT_FALSE(taken.contains({x + 1, y}) || taken.contains({x, y + 1}) || taken.contains({x + 1, y + 1}));
    for (const auto& covered : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      EXPECT_FALSE(others.contains(covered)) << covered.first << "," << covered.second;
    }
  }
}

// A lord's city reads on the map as the lord's card does, and no two lords in one view share a name.
TEST_F(SandboxMapTest, EachLordInAViewHasANameOfItsOwnAndACardThatReadsAsTheMapDoes) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  int lords = 0, guilds = 0;
  for (const auto& [x, y] : {std::pair{player.X, player.Y}, {256, 256}, {90, 400}, {400, 90}}) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y})
                  .WithAwaiter<SC_ViewMove>());
    ASSERT_TRUE(reply.IsSuccess());
    std::set<std::string> names;
    for (const Ptr<SC_ViewMoveOne>& city : reply.Result->Infos) {
      if (city->SceneType != 10) continue;
      ASSERT_TRUE(city->Player);
      EXPECT_TRUE(names.insert(city->Name).second) << city->Name << " twice around " << x << "," << y;
      if (city->Id == player.Id) {
        EXPECT_EQ(city->Level, player.PlayerLevel);
        continue;
      }
      const auto card =
          Await(ServerConnector::SendToGameSvr(CS_CheckPlayerInfo{.Id = city->Id}).WithAwaiter<SC_CheckPlayerInfo>());
      ASSERT_TRUE(card.IsSuccess()) << city->Name;
      EXPECT_EQ(card.Result->Name, city->Name);
      EXPECT_EQ(card.Result->CityLv, city->Level) << city->Name;
      EXPECT_EQ(card.Result->Gang, city->Player->GangName) << city->Name;
      ++lords;
      guilds += !city->Player->GangName.empty();
    }
  }
  EXPECT_GT(lords, 20);
  EXPECT_GT(guilds, 0);
  EXPECT_LT(guilds, lords);
}

// A scouts' report on a stand-in lord gives the figures of the lord's card: one lord, one set of figures.
TEST_F(SandboxMapTest, AScoutsReportOnALordReadsAsTheLordsCard) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  server->RunCommand("grant 12:5000,13:5000");
  const auto view = Await(
      ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = player.X, .Posy = player.Y})
          .WithAwaiter<SC_ViewMove>());
  ASSERT_TRUE(view.IsSuccess());
  List<Ptr<SC_ViewMoveOne>> lords;
  for (const auto& object : view.Result->Infos) {
    if (object->SceneType == 10 && object->Id != player.Id && object->ProState == 0) lords.push_back(object);
  }
  ASSERT_GE(lords.size(), 2u);
  for (const Ptr<SC_ViewMoveOne>& lord : {lords.front(), lords.back()}) {
    const auto card =
        Await(ServerConnector::SendToGameSvr(CS_CheckPlayerInfo{.Id = lord->Id}).WithAwaiter<SC_CheckPlayerInfo>());
    ASSERT_TRUE(card.IsSuccess());
    auto& box = server->CurrentPlayer().State<SC_MailList>().Mails;
    const size_t before = box.size();
    const auto sent =
        Await(ServerConnector::SendToGameSvr(CS_SpyOnEnter{.SceneType = lord->SceneTypeSub, .Id = lord->Id})
                  .WithAwaiter<SC_OperState>());
    ASSERT_TRUE(sent.IsSuccess());
    ASSERT_EQ(sent.Result->State, 1) << lord->Name;
    ASSERT_TRUE(RunUntil([&] { return box.size() > before; }, 10min)) << "no report on " << lord->Name;
    const Ptr<SpecialMail> special = SpecialMail::Parser.ParseFrom(box.back()->Special.ToByteArray());
    ASSERT_TRUE(special->Zhencha);
    const SpecialMailZhencha& report = *special->Zhencha;
    EXPECT_EQ(report.TarName, card.Result->Name);
    EXPECT_EQ(report.Level, card.Result->Level) << lord->Name;
    EXPECT_EQ(report.VipLevel, card.Result->Vip) << lord->Name;
    EXPECT_EQ(report.Power, card.Result->Power) << lord->Name;
    EXPECT_EQ(report.CityLevel, card.Result->CityLv) << lord->Name;
    EXPECT_EQ(report.CityLevel, lord->Level) << "the city's level on the map";
    EXPECT_EQ(report.GangName, card.Result->Gang) << lord->Name;
  }
}

// A city moves only onto a place where nothing of the map stands on its four tiles or on the ring of tiles around
// them, each object counted by every tile that it covers; a place refused is refused before anything is paid.
TEST_F(SandboxMapTest, ARelocationKeepsTheCitysRingClearOfWhatStandsOnTheMap) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapManager map;
  ASSERT_TRUE(map.LoadMapData());
  const int writ = TableLoader::GlobalConfig().MigratedCityId;
  server->RunCommand(fmt::format("grant {}:1,10:5000", writ));
  const auto view = Await(
      ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = player.X, .Posy = player.Y})
          .WithAwaiter<SC_ViewMove>());
  ASSERT_TRUE(view.IsSuccess());
  // Every tile that the view's objects cover, by their footprints.
  std::set<std::pair<int, int>> covered;
  std::set<std::pair<int, int>> bands;
  for (const auto& object : view.Result->Infos) {
    if (object->Id == player.Id) continue;
    Maybe<const MapResDescriptionDefine> row = ToMapResDesDefine(object->SceneTypeSub);
    if (!row) row = ToMapResDesDefine(object->SceneType);
    const int size = row ? row->Size : 1;
    for (int dx = 0; dx < size; ++dx) {
      for (int dy = 0; dy < size; ++dy) covered.insert({object->X + dx, object->Y + dy});
    }
    if (object->SceneType == 12) bands.insert({object->X, object->Y});
  }
  const auto land = [&](int x, int y) {
    for (const auto& [tx, ty] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      if (!map.CheckDataLogic({tx + 20, ty + 20}) || covered.contains({tx, ty})) return false;
    }
    return true;
  };
  const auto ringClear = [&](int x, int y) {
    for (int tx = x - 1; tx <= x + 2; ++tx) {
      for (int ty = y - 1; ty <= y + 2; ++ty) {
        if (covered.contains({tx, ty})) return false;
      }
    }
    return true;
  };
  // Free land whose ring holds a band of raiders, and free land with a clear ring, well inside the view.
  std::optional<std::pair<int, int>> beside, clear, second;
  for (int x = player.X - 10; x <= player.X + 10; ++x) {
    for (int y = player.Y - 10; y <= player.Y + 10; ++y) {
      if (!land(x, y) || (std::abs(x - player.X) < 3 && std::abs(y - player.Y) < 3)) continue;
      if (ringClear(x, y)) {
        if (!clear) {
          clear = {x, y};
        } else if (!second && (std::abs(x - clear->first) > 4 || std::abs(y - clear->second) > 4)) {
          second = {x, y};
        }
        continue;
      }
      for (int tx = x - 1; tx <= x + 2 && !beside; ++tx) {
        for (int ty = y - 1; ty <= y + 2 && !beside; ++ty) {
          if (bands.contains({tx, ty})) beside = {x, y};
        }
      }
    }
  }
  ASSERT_TRUE(beside && clear && second);
  const auto move = [&](std::pair<int, int> at) {
    const auto reply = Await(
        ServerConnector::SendToGameSvr(CS_Migrate{.Posx = at.first, .Posy = at.second}).WithAwaiter<SC_Migrate>());
    return reply.IsSuccess() ? reply.Result->Res : -1;
  };
  sandbox::Player& account = server->CurrentPlayer();
  const std::pair<int, int> home{account.Data().X, account.Data().Y};
  const int64_t gold = account.Count(10);
  EXPECT_EQ(move(*beside), 0) << beside->first << "," << beside->second;
  EXPECT_EQ((std::pair{account.Data().X, account.Data().Y}), home);
  EXPECT_EQ(account.Count(writ), 1);
  EXPECT_EQ(account.Count(10), gold);
  EXPECT_EQ(move(*clear), 1) << clear->first << "," << clear->second;
  EXPECT_EQ((std::pair{account.Data().X, account.Data().Y}), *clear);
  EXPECT_EQ(account.Count(writ), 0);
  EXPECT_EQ(account.Count(10), gold) << "the writ paid";
  // Without a writ the next move costs the writ's price in gold, as the confirmation offers, and nothing else.
  EXPECT_EQ(move(*second), 1) << second->first << "," << second->second;
  EXPECT_EQ((std::pair{account.Data().X, account.Data().Y}), *second);
  EXPECT_EQ(account.Count(writ), 0);
  EXPECT_EQ(account.Count(10), gold - static_cast<int64_t>(std::ceil(ToItemDefine(writ)->Gold)));
  Frame(2);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), account.Count(10)) << "the client holds what is left";
}

// Searching again for the same kind and level finds the next band out from the city, so that the monster window's
// Next goes on to another camp; another level starts again from the nearest.
TEST_F(SandboxMapTest, ASearchAskedAgainGoesOnToTheNextBandOutFromTheCity) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  const auto Find = [&](int kind, int level) {
    const auto reply = Await(ServerConnector::SendToGameSvr(CS_Search{.SceneType = kind, .Level = level, .TypeSub = 1})
                                 .WithAwaiter<SC_Search>());
    EXPECT_TRUE(reply.IsSuccess());
    return reply.IsSuccess() ? std::pair{reply.Result->X, reply.Result->Y} : std::pair{-1, -1};
  };
  const auto Ring = [&](std::pair<int, int> at) {
    return std::max(std::abs(at.first - player.X), std::abs(at.second - player.Y));
  };
  const auto first = Find(12001, 1);
  const auto second = Find(12001, 1);
  const auto third = Find(12001, 1);
  ASSERT_GE(first.first, 0);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_LE(Ring(first), Ring(second));
  EXPECT_LE(Ring(second), Ring(third));
  EXPECT_NE(Find(12001, 2), first) << "a level of its own";
  EXPECT_EQ(Find(12001, 1), first) << "another level in between starts again from the nearest";
  // A level that the map lacks, the next above the kind's highest that the monster card asks once that is beaten, is
  // looked for over the whole map, and is not found.
  int highest = 0;
  for (const auto& row : sandbox::Rows<MonsterModelDefine>()) {
    if (row->Type == 12001) highest = std::max(highest, row->Level);
  }
  EXPECT_EQ(Find(12001, highest + 1).first, -1);
}

TEST_F(SandboxMapTest, OnTheMapTheViewAroundTheCityArrivesAndFollowsTheCamera) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapControl& control = WorldMapControl::Instance();
  ExpectError("no object \"WorldMap\"");
  EXPECT_FALSE(control.LoadWorldMap(nullptr));

  const auto map = New<WorldMapManager>();
  ASSERT_TRUE(control.LoadWorldMap(map));
  EXPECT_EQ(map->GetCurrentIndex(false), WorldMapIndex(player.X, player.Y, false));
  const Ptr<MapItemData> city = map->Data(player.X + 20, player.Y + 20);
  RunUntil([&] { return city->dynamicData != nullptr; });
  EXPECT_EQ(city->MapType(), 地图对象类型::自己);
  EXPECT_EQ(city->staticData->name, player.Name);
  EXPECT_EQ(map->Data(player.X + 21, player.Y + 21)->staticData->logicState, MapItemData::kCoveredState);

  // Far away the window shows other tiles, and the next answer fills them in.
  map->GotoTargetPosition(256, 256);
  EXPECT_TRUE(map->_grid->Slot(276, 276)->IsRealized);
  EXPECT_FALSE(map->_grid->Slot(player.X + 20, player.Y + 20)->IsRealized || player.X > 240);
  control.UnloadWorldMap();
  EXPECT_FALSE(control.MapManager());
}

// A gathering army carries home its load at most, the one that the formation screen adds up, and the point keeps what
// is left: the next army finds it smaller by what the last one took, and one with room to spare brings what its time
// gathers.
TEST_F(SandboxMapTest, AGatheringBringsHomeNoMoreThanItsLoadAndThePointKeepsWhatIsLeft) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  const auto look = [&]() -> Ptr<SC_ViewMoveOne> {
    const auto view = Await(
        ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = player.X, .Posy = player.Y})
            .WithAwaiter<SC_ViewMove>());
    if (!view.IsSuccess()) return nullptr;
    Ptr<SC_ViewMoveOne> nearest;
    for (const auto& object : view.Result->Infos) {
      if (object->SceneType != 13 || !object->Gather) continue;
      if (!nearest || std::hypot(object->X - player.X, object->Y - player.Y) <
                          std::hypot(nearest->X - player.X, nearest->Y - player.Y))
        nearest = object;
    }
    return nearest;
  };
  const Ptr<SC_ViewMoveOne> point = look();
  ASSERT_TRUE(point);
  const int64_t store = point->Gather->ResSurplus;
  const int resource = 13 + (point->SceneTypeSub - 13001);
  const auto& row = TableLoaderExtension::ToResourceDefine(point->ModelId);
  ASSERT_TRUE(row);
  // What two minutes at the point's rate gather, the longest a gathering lasts.
  const int64_t twoMinutes = static_cast<int64_t>(row->CaijiSpeed * 60) * 2;

  struct Case {
    int swordsmen;
    int64_t shownLoad, carried;
  };
  int64_t taken = 0;
  for (const Case& one : {Case{50, 500, 500}, Case{500, 5000, twoMinutes}}) {
    SCOPED_TRACE(one.swordsmen);
    const auto saved = Await(
        SendOperation(CS_ArmyConf{.TeamId = 1,
                                  .ArmyConf = {New<GroupInfo>(GroupInfo{
                                      .Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = one.swordsmen})}}));
    ASSERT_TRUE(saved);
    Frame(2);
    const auto teams = GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular);
    const auto team = teams.Find([](const auto& each) { return each->GetTeamId() == 1; });
    ASSERT_TRUE(team);
    EXPECT_EQ(team->SpaceSize(), one.shownLoad) << "the load on the formation screen";

    const int64_t before = server->CurrentPlayer().Count(resource);
    ServerConnector::SendToGameSvr(CS_GotoBattle{
        .Posx = point->X, .Posy = point->Y, .ArmyId = 1, .GotoType = static_cast<int>(GotoType::GotoAtt)});
    // At work, the gathering's window shows the army that gathers, the load it will bring and what the point has left.
    ASSERT_TRUE(RunUntil([&] { return sandbox::GathererAt(server->CurrentPlayer(), point->X, point->Y) == 1; }, 5min));
    Ptr<SC_CheckGatherInfo> info;
    const auto watch = ServerConnector::MsgDispatcher().On<SC_CheckGatherInfo>(
        kNoOwner, [&](const Ptr<SC_CheckGatherInfo>& message) { info = message; });
    Await(SendOperation(CS_CheckPlayerInfo{.Id = point->Id}));
    ASSERT_TRUE(info);
    // The window reads the rate as so much an hour: two minutes of it are what the longest gathering brings.
    EXPECT_EQ(int64_t{info->Speed} * 2 / 60, twoMinutes);
    EXPECT_EQ(info->TarGather, one.carried);
    EXPECT_EQ(info->Store, store - taken - info->CurrGather);
    ASSERT_EQ(info->Sold.size(), 1u);
    EXPECT_EQ(info->Sold[0]->SoldNum, one.swordsmen);
    ServerConnector::MsgDispatcher().Off(watch);
    ASSERT_TRUE(RunUntil([&] { return server->CurrentPlayer().Count(resource) != before; }, 20min));
    EXPECT_EQ(server->CurrentPlayer().Count(resource) - before, one.carried);
    taken += one.carried;
    const Ptr<SC_ViewMoveOne> after = look();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Gather->ResSurplus, store - taken) << "the point keeps what is left";
  }
}

// A seat's pledging ends when its count-down says: after that the page shows the battle, and a pledge is refused with
// nothing charged.
TEST_F(SandboxMapTest, APledgeAfterThePledgingHasEndedIsRefusedAndThePageShowsTheBattle) {
  LogIn();
  server->RunCommand("grant 10:5000");
  const auto contest = [&] {
    const auto reply = Await(ServerConnector::SendToGameSvr(CS_CityVieInfo{.CityId = 2}).WithAwaiter<SC_CityVieInfo>());
    return reply.IsSuccess() ? reply.Result : nullptr;
  };
  const auto pledging = contest();
  ASSERT_TRUE(pledging);
  EXPECT_EQ(pledging->Type, 0);
  const int64_t gold = server->CurrentPlayer().Count(10);
  EXPECT_TRUE(Await(SendOperation(CS_CityVie{.CityId = 2, .Gold = 500})));
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 500);

  engine::Clock::Advance(std::chrono::milliseconds(pledging->EndTime - sandbox::Now() + 1000));
  const auto fought = contest();
  ASSERT_TRUE(fought);
  EXPECT_EQ(fought->Type, 1) << "the pledging is over";
  EXPECT_FALSE(Await(SendOperation(CS_CityVie{.CityId = 2, .Gold = 1000})));
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold - 500) << "nothing charged";
}

// The player's place in a contest's ranking follows from the score, among the best scores that the ranking lists,
// where the player stands among them.
TEST_F(SandboxMapTest, AContestsRankingPlacesThePlayerByTheScore) {
  LogIn();
  ASSERT_TRUE(Await(SendOperation(CS_CitySupportGang{.CityID = 1, .GangId = 7101})));
  struct Case {
    int joins, score, place;
  };
  int joined = 0;
  for (const Case& one : {Case{1, 350, 6}, Case{13, 4550, 4}, Case{30, 10500, 1}}) {
    SCOPED_TRACE(one.score);
    // Each join sends the army to the city, where it stays in the battle: called home, it may join again.
    for (; joined < one.joins; ++joined) {
      ASSERT_TRUE(Await(SendOperation(CS_GotoBattleCity{.SceneType = 11001, .Id = 1, .ArmyId = 1})));
      ASSERT_FALSE(Await(SendOperation(CS_GotoBattleCity{.SceneType = 11001, .Id = 1, .ArmyId = 1})));
      ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
      ASSERT_TRUE(RunUntil([&] { return sandbox::ArmyAtHome(server->CurrentPlayer(), 1); }, 5min));
    }
    const auto page = Await(ServerConnector::SendToGameSvr(CS_CityVieInfo{.CityId = 1}).WithAwaiter<SC_CityVieInfo>());
    ASSERT_TRUE(page.IsSuccess());
    EXPECT_EQ(page.Result->MyScore, one.score);
    EXPECT_EQ(page.Result->MyRank, one.place);
    const auto ranking =
        Await(ServerConnector::SendToGameSvr(CS_CityScoreJL{.CityId = 1}).WithAwaiter<SC_CityScoreJL>());
    ASSERT_TRUE(ranking.IsSuccess());
    EXPECT_EQ(ranking.Result->MySort, one.place);
    ASSERT_EQ(ranking.Result->Jilu.size(), 5u);
    for (size_t i = 0; i < ranking.Result->Jilu.size(); ++i) {
      const bool mine = std::cmp_equal(i + 1, one.place);
      EXPECT_EQ(ranking.Result->Jilu[i]->Name == "Ann", mine) << i;
      if (i > 0) EXPECT_GE(ranking.Result->Jilu[i - 1]->Score, ranking.Result->Jilu[i]->Score);
    }
  }
}

// A fight's report names for each side the formation that its soldiers earn at the drill ground's level, the one that
// the formation screen and the battle's banner show, or none: blades alone earn the blade line and blades with spears
// the shield wall, as a band of two levels fields them; a band of four kinds earns nothing.
// The monster window offers a band of raiders up to one level above the highest of its kind beaten; the gate locks
// the rest as the window does. The levels beaten are those the lord's armies won: each band routed opens the next.
TEST_F(SandboxMapTest, ABandAboveTheLevelAfterTheHighestBeatenIsRefusedAsTheMonsterWindowLocksIt) {
  LogIn();
  // A band of the search window's first kind of raiders that asks for two levels beaten.
  const auto kinds = sandbox::Rows<MapSearchDefine>();
  const auto raiders = std::ranges::find_if(kinds, [](const auto& row) { return row->BigType == kMonsterTab; });
  ASSERT_NE(raiders, kinds.end());
  const int kind = (*raiders)->Type, target = 3;
  const Ptr<SC_ViewMoveOne> band = FindBand(kind, target);
  ASSERT_TRUE(band);
  // An army of two heroes that routs the lower bands of its kind.
  server->RunCommand("hero 10072");
  ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{
      .TeamId = 1,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 300}),
                   New<GroupInfo>(GroupInfo{.Pos = 2006, .HeroId = 10072, .SoldId = 2001, .SoldNum = 300})}})));
  const auto& players = *GameDocument::Instance()->PlayerManager;
  for (int beaten = 0; beaten < target - 1; ++beaten) {
    SCOPED_TRACE(beaten);
    ASSERT_EQ(players.GetMonsterKillLevel(kind), beaten);
    EXPECT_FALSE(players.CanAttackMonster(kind, target)) << "the window locks it";
    EXPECT_FALSE(Attack(*band, 1)) << "the gate takes what the window locks";
    ASSERT_TRUE(Rout(kind, beaten + 1, 1)) << "the band just above the levels beaten is offered and routed";
  }
  EXPECT_EQ(players.GetMonsterKillLevel(kind), target - 1) << "the wins are the levels beaten";
  EXPECT_TRUE(players.CanAttackMonster(kind, target));
  EXPECT_TRUE(Attack(*band, 1));
}

TEST_F(SandboxMapTest, AFightsReportNamesTheFormationEachSidesSoldiersEarn) {
  LogIn();
  const Ptr<SC_ViewMove> view = ViewAroundTheCity();
  ASSERT_TRUE(view);
  const auto band = [&](bool lowest) -> Ptr<SC_ViewMoveOne> {
    for (const auto& object : view->Infos) {
      if (object->SceneType == 12 && (lowest ? object->Level == 2 : object->Level >= 4)) return object;
    }
    return nullptr;
  };
  const auto named = [](int32_t formation) {
    const auto row = ToFormationDefine(formation);
    return row ? ToLanguage(row->NameId) : std::string("none");
  };
  server->RunCommand("hero 10072");
  server->RunCommand("hero 10086");
  struct Case {
    int team;
    List<Ptr<GroupInfo>> groups;
    bool secondLevelBand;
    const char *own, *foe;
  };
  const Case cases[] = {
      {1,
       {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = 300})},
       true,
       "Blade line",
       "Shield wall"},
      {2,
       {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10072, .SoldId = 1001, .SoldNum = 300}),
        New<GroupInfo>(GroupInfo{.Pos = 2006, .HeroId = 10086, .SoldId = 2001, .SoldNum = 300})},
       false,
       "Shield wall",
       "none"},
  };
  auto& box = server->CurrentPlayer().State<SC_MailList>().Mails;
  for (const Case& one : cases) {
    SCOPED_TRACE(one.own);
    const Ptr<SC_ViewMoveOne> target = band(one.secondLevelBand);
    ASSERT_TRUE(target);
    // The level below is beaten, so the map offers this one.
    server->RunCommand(fmt::format("beaten {} {}", target->SceneTypeSub, target->Level - 1));
    ASSERT_TRUE(Await(SendOperation(CS_ArmyConf{.TeamId = one.team, .ArmyConf = one.groups})));
    Frame(2);
    const auto teams = GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular);
    const auto team = teams.Find([&](const auto& each) { return each->GetTeamId() == one.team; });
    ASSERT_TRUE(team && team->FormationEffect());
    EXPECT_EQ(ToLanguage(team->FormationEffect()->NameId), one.own) << "the formation screen";

    const size_t before = box.size();
    ServerConnector::SendToGameSvr(CS_GotoBattle{
        .Posx = target->X, .Posy = target->Y, .ArmyId = one.team, .GotoType = static_cast<int>(GotoType::GotoAtt)});
    ASSERT_TRUE(RunUntil([&] { return box.size() > before; }, 10min));
    const Ptr<SpecialMail> special = SpecialMail::Parser.ParseFrom(box.back()->Special.ToByteArray());
    ASSERT_TRUE(special->FightMailInfo && !special->FightMailInfo->ArmyFightInfo.empty());
    const ArmyFightInfo& fight = *special->FightMailInfo->ArmyFightInfo[0];
    EXPECT_EQ(named(fight.OneFormationId), one.own);
    EXPECT_EQ(named(fight.TwoFormationId), one.foe);
  }
}

}  // namespace
}  // namespace game
