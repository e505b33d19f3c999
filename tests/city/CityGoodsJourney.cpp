// The city's goods as the player's own requests move them on the stand-in, on the virtual clock: what the city's
// windows show it produces, costs, gives back or trains, against what arrives.

#include <gmock/gmock.h>

#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/overview/OverviewRes.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Science.h"
#include "protocol/city/Training.h"
#include "protocol/items/Items.h"
#include "protocol/player/Talents.h"
#include "protocol/worldmap/SystemArmies.h"
#include "sandbox/core/Prelude.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/helpers/Descriptions.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

using namespace std::chrono_literals;

constexpr int kCopper = 12, kFood = 13, kWood = 14, kStone = 15, kIron = 16;
constexpr int kHarvestBanner = 630;
constexpr int kMainHall = 101, kFirstCamp = 103, kSwordsman = 1001;  // the Barracks trains swordsmen

class CityGoodsJourney : public test::SandboxClientTest {
 public:
  CityGoodsJourney() {
    LogIn();
    server->RunCommand("grant 10:100000,12:100000,13:100000,14:100000,15:100000,16:100000");
    Frame(2);
  }

  sandbox::Player& Me() { return server->CurrentPlayer(); }
  static GameDocument& Document() { return *GameDocument::Instance(); }
  template <class Reply>
  Ptr<Reply> Ask(const auto& request) {
    const auto reply = Await(ServerConnector::SendToGameSvr(request, true).template WithAwaiter<Reply>(true));
    Frame(2);
    return reply.IsSuccess() ? reply.Result : nullptr;
  }
  bool Operate(const auto& request) {
    const bool done = Await(SendOperation(request));
    Frame(2);
    return done;
  }
  // The production an hour that the resource overview shows.
  static int32_t ShownPerHour(int resource) {
    const auto entry = Document().PlayerManager->ResourceDataDic.Get(static_cast<ItemResType>(resource));
    const int32_t base = entry ? entry->data->BaseProduce : 0;
    return static_cast<int32_t>(OverviewResItem::GetResProduce(static_cast<ItemResType>(resource), base));
  }
  // Collects every store of every resource; what each brought.
  std::map<int, int64_t> CollectAll() {
    std::map<int, int64_t> brought;
    for (const int resource : {kCopper, kFood, kWood, kStone, kIron}) {
      collectedAt[resource] = sandbox::Now();
      const int64_t before = Me().Count(resource);
      (void)Operate(CS_HandRes{.ResType = resource});
      brought[resource] = Me().Count(resource) - before;
    }
    return brought;
  }
  void AdvanceOnline(std::chrono::milliseconds span) {
    engine::Clock::Advance(span);
    Frame(2);
  }

  std::map<int, int64_t> collectedAt;  // by resource, the last collection's moment
};

TEST_F(CityGoodsJourney, WhatTheOverviewShowsAsProductionComesInWithItsBoostOnlineAndOverANightAway) {
  CollectAll();
  // Only the fields produce: the overview shows their yield and nothing for a resource that no field makes.
  const std::map<int, int64_t> plain{{kCopper, 600}, {kFood, 600}, {kWood, 600}, {kStone, 0}, {kIron, 0}};
  for (const auto& [resource, perHour] : plain) EXPECT_EQ(ShownPerHour(resource), perHour) << resource;
  AdvanceOnline(1h);
  EXPECT_EQ(CollectAll(), plain);

  // The Harvest Banner: "Food production +25% for 8 hours", shown and brought.
  server->RunCommand(fmt::format("grant {}:1", kHarvestBanner));
  Frame(2);
  const auto banner = Me().Stacks().Find([](const auto& stack) { return stack->ModelId == kHarvestBanner; });
  ASSERT_TRUE(banner);
  const int64_t bannerEnds = sandbox::Now() + 8 * sandbox::kHour;
  ASSERT_TRUE(Operate(CS_UseItem{.Id = banner->Id, .Num = 1}));
  EXPECT_EQ(ShownPerHour(kFood), 750);
  EXPECT_EQ(ShownPerHour(kWood), 600);
  AdvanceOnline(1h);
  EXPECT_EQ(CollectAll()[kFood], 750);

  // Away for ten hours: the store fills for its eight, the banner's last hours (a little short of seven) with its
  // quarter more.
  const int64_t bannerLeft = bannerEnds - collectedAt[kFood];
  EXPECT_GT(bannerLeft, 6 * sandbox::kHour);
  LogOut();
  engine::Clock::Advance(10h);
  LogIn();
  EXPECT_EQ(ShownPerHour(kFood), 600);
  const auto night = CollectAll();
  EXPECT_EQ(night.at(kFood), 8 * 600 + 150 * bannerLeft / sandbox::kHour);
  EXPECT_EQ(night.at(kWood), 8 * 600);
}

TEST_F(CityGoodsJourney, LearnedTechnologiesAndTalentsGiveTheBonusesTheirWindowsDescribe) {
  // Scholars' Hall: "Research speed +5%" at its first level, bought at once.
  server->RunCommand("science 2101 1");
  ASSERT_TRUE(Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = 2102, .Mode = 2}));
  EXPECT_FLOAT_EQ(Document().BuffManager->GetValueByType(AdditiveTypeDefine::TimeScience), 0.05f);
  const auto research = Ask<SC_LearnScience>(CS_LearnScience{.ScienceId = 2001, .Mode = 1});
  ASSERT_TRUE(research && research->ScienceData);
  const int shown = UIUtils::ToTimeWithBuffAndBuild(90, AdditiveTypeDefine::TimeScience, 106);
  EXPECT_LT(shown, 90);
  EXPECT_EQ((research->ScienceData->NeedTime - sandbox::Now() + 999) / 1000, shown);

  // Swift Builders, the first talent of the growth tab: "Building speed +10%".
  const int64_t plainTime = 60;
  ASSERT_TRUE(Operate(CS_LearnTalent{.GroupId = 1, .TalentId = 301}));
  EXPECT_FLOAT_EQ(Document().BuffManager->GetValueByType(AdditiveTypeDefine::TimeBuild), 0.10f);
  const auto upgrade = Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1});
  ASSERT_TRUE(upgrade && upgrade->BuildingData);
  EXPECT_EQ((upgrade->BuildingData->NeedTime - sandbox::Now() + 999) / 1000,
            static_cast<int64_t>(std::ceil(static_cast<float>(plainTime) / 1.1f)));
  // A reset takes the talent's bonus away with its points.
  ASSERT_TRUE(Operate(CS_ResetTalent{.GroupId = 1}));
  EXPECT_FLOAT_EQ(Document().BuffManager->GetValueByType(AdditiveTypeDefine::TimeBuild), 0.0f);
}

TEST_F(CityGoodsJourney, ASecondCityTrainsOnlyWhileHeldAndItsSoldiersJoinTheLordsTroops) {
  constexpr int kRavenhold = 6;
  // The blade camp, which trains swordsmen.
  const CS_CitySimulateCampMake order{.CityId = kRavenhold, .Pos = 103, .SoldId = kSwordsman, .SoldNum = 10};
  const int64_t food = Me().Count(kFood);
  EXPECT_FALSE(Ask<SC_CitySimulate>(order));
  EXPECT_EQ(Me().Count(kFood), food);

  server->RunCommand(fmt::format("hold {}", kRavenhold));
  const auto trained = [&] {
    const auto all = Document().PlayerManager->GetAllSoldier();
    const auto kind = all.Find(kSwordsman);
    return kind ? kind->Idle : 0;
  };
  const int before = trained();
  const auto city = Ask<SC_CitySimulate>(order);
  ASSERT_TRUE(city);
  EXPECT_EQ(Me().Count(kFood), food - 10 * 50);
  const auto camp = city->Camps.Find([](const auto& each) { return each->Pos == 103; });
  ASSERT_TRUE(camp && camp->SoldId == kSwordsman);
  AdvanceOnline(std::chrono::milliseconds(camp->EndTime - sandbox::Now() + 1000));
  EXPECT_EQ(trained(), before + 10);
  const auto after = Ask<SC_CitySimulate>(CS_CitySimulate{.CityId = kRavenhold});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Camps.Find([](const auto& each) { return each->Pos == 103; })->SoldId, 0);
}

TEST_F(CityGoodsJourney, ACancelGivesBackEverythingItWasChargedAsItsQuestionSays) {
  for (const int text : {10732, 10755}) {
    EXPECT_THAT(ToLanguage(text), testing::HasSubstr("everything it was charged comes back"));
  }
  const auto goods = [&] {
    return std::vector<int64_t>{Me().Count(kFood), Me().Count(kWood), Me().Count(kStone), Me().Count(kIron)};
  };
  const auto before = goods();
  ASSERT_TRUE(Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kMainHall, .Mode = 1}));
  EXPECT_NE(goods(), before);
  ASSERT_TRUE(Ask<SC_CancelBuildingUpgrade>(CS_CancelBuildingUpgrade{.Id = kMainHall}));
  EXPECT_EQ(goods(), before);

  const auto training = Ask<SC_Training>(CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 20});
  ASSERT_TRUE(training && training->Result == 1);
  EXPECT_NE(goods(), before);
  ASSERT_TRUE(Ask<SC_Training>(CS_Training{.Position = kFirstCamp, .Id = kSwordsman, .Produce = 0}));
  EXPECT_EQ(goods(), before);
}

}  // namespace
}  // namespace game
