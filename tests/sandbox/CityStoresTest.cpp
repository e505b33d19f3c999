// The stores that the player collects by hand, as the player's requests collect them: a field's store holds what it
// made at each level it stood at, and a second city's what it gathered while held since the last collection.

#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/worldmap/SystemArmies.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using std::chrono::milliseconds;

constexpr int kCopper = 12, kFood = 13;
constexpr int kFarmLand = 111, kHallLand = 101;
// A field makes 600 an hour a level, and its store fills for eight hours at most.
constexpr int64_t kPerHourAndLevel = 600;

class CityStoresTest : public test::SandboxTest {
 protected:
  CityStoresTest() {
    LogIn();
    server->RunCommand("grant 10:100000,13:100000,14:100000,15:100000,16:100000");
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }
  void Pass(milliseconds span) {
    engine::Clock::Advance(span);
    Frame(2);
  }
  // What collecting every store of the resource brought.
  int64_t Collect(int resource) {
    const int64_t before = Me().Count(resource);
    (void)Await(SendOperation(CS_HandRes{.ResType = resource}));
    return Me().Count(resource) - before;
  }
  Ptr<SC_BuildingUpgrade> Raise(int land, int mode) {
    const auto reply = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = land, .Mode = mode});
    return reply && reply->RetCode == BuildingUpgradeRetCode::UpSuceess ? reply : nullptr;
  }
};

TEST_F(CityStoresTest, AFieldsStoreHoldsWhatItMadeAtEachLevelItStoodAt) {
  // The hall at level 3, which the farm's third and fourth levels ask for.
  ASSERT_TRUE(Raise(kHallLand, 2));
  ASSERT_TRUE(Raise(kHallLand, 2));
  Pass(std::chrono::hours(9));
  const int64_t other = Collect(kCopper);  // the copper store keeps to its own
  ASSERT_GT(other, 0);
  // A full store at level 1, then the farm raised at once: the store holds eight hours at level 1.
  ASSERT_TRUE(Raise(kFarmLand, 2));
  EXPECT_EQ(Collect(kFood), 8 * kPerHourAndLevel * 1);

  // Half an hour at level 2, raised at once, half an hour at level 3.
  Pass(std::chrono::minutes(30));
  ASSERT_TRUE(Raise(kFarmLand, 2));
  Pass(std::chrono::minutes(30));
  EXPECT_EQ(Collect(kFood), kPerHourAndLevel * 2 / 2 + kPerHourAndLevel * 3 / 2);

  // A timed upgrade from level 3 whose end passes within the hour: level 3 up to its end, level 4 after it.
  const int64_t start = Now();
  const auto timed = Raise(kFarmLand, 1);
  ASSERT_TRUE(timed);
  const int64_t ends = timed->BuildingData->NeedTime;
  Pass(std::chrono::hours(1));
  const int64_t now = Now();
  const int64_t expected = (ends - start) * kPerHourAndLevel * 3 / kHour + (now - ends) * kPerHourAndLevel * 4 / kHour;
  EXPECT_NEAR(static_cast<double>(Collect(kFood)), static_cast<double>(expected), 1.0);
}

TEST_F(CityStoresTest, ASecondCitysStoreIsWhatItGatheredWhileHeldSinceTheLastCollection) {
  constexpr int kRavenhold = 6, kStormwatch = 7;
  const auto collect = [&](int city) {
    std::map<int, int64_t> gained;
    std::map<int, int64_t> before;
    for (const int item : {12, 13, 14, 15, 16}) before[item] = Me().Count(item);
    const auto record = Ask<SC_CitySimulate>(CS_CitySimulateRes{.CityId = city});
    EXPECT_TRUE(record) << city;
    for (const int item : {12, 13, 14, 15, 16}) gained[item] = Me().Count(item) - before[item];
    return gained;
  };
  const std::map<int, int64_t> nothing{{12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}};

  // A city not held is not shown (its window opens only on a city held) and has gathered nothing, however long it was
  // asked for; once taken, nothing before its taking.
  const auto refused = Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kStormwatch});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->CityId, 0) << "refused with an empty record";
  Pass(std::chrono::hours(2));
  EXPECT_EQ(collect(kStormwatch), nothing);
  Pass(std::chrono::hours(2));
  const int64_t taken = Now();
  server->RunCommand(fmt::format("hold {}", kStormwatch));
  const auto held = Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kStormwatch});
  ASSERT_TRUE(held);
  EXPECT_GE(held->StartTime, taken) << "its period begins with its taking";
  EXPECT_EQ(collect(kStormwatch), nothing) << "taken just now";

  // Held: half an hour brings half an hour's goods, at 500 copper and 2,000 of each resource an hour.
  server->RunCommand(fmt::format("hold {}", kRavenhold));
  const auto seen = Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  ASSERT_TRUE(seen);
  Pass(std::chrono::minutes(30));
  const int64_t from = seen->StartTime;
  const auto gained = collect(kRavenhold);
  const auto after = Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  ASSERT_TRUE(after);
  const int64_t gathering = after->StartTime - from;
  ASSERT_GE(gathering, 30 * kMinute);
  ASSERT_LT(gathering, 31 * kMinute);
  for (const int item : {12, 13, 14, 15, 16}) {
    EXPECT_EQ(gained.at(item), (item == kCopper ? 500 : 2'000) * gathering / kHour) << item;
  }
  EXPECT_EQ(collect(kRavenhold), nothing) << "at once again";
}

}  // namespace
}  // namespace sandbox
