#include <gtest/gtest.h>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Rallies.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kGuildHall = 127, kRallyField = 128;

/// The guild's two buildings of the city: the hall and the rally field.
class GuildHallJourney : public GuildSteps<test::GameClientTest> {
 protected:
  static Ref<CityBuildBase> Building(int32_t land) { return CitySceneManager::Instance()->GetCityBuildBase(land); }

  // Pans to the building, taps it and then the ring's button of that slot; a picture of the ring when named.
  void RingButton(int32_t land, int slot, const std::string& picture = {}) {
    const Vec3 at = Building(land)->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(Building(land)->node);
    Advance(1s);
    if (!picture.empty()) Picture(picture);
    Tap("tipMenu/slot" + std::to_string(slot));
    Frame(3);
  }
};

TEST_F(GuildHallJourney, TheHallEntersTheGuildOrItsJoinWindowAndTheRallyFieldListsTheRallies) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Building(kGuildHall));
  ASSERT_TRUE(Building(kRallyField));
  Picture("CityWithTheGuildHall");

  // Without a guild the hall offers the guilds to join, every page loaded.
  RingButton(kGuildHall, 2, "GuildHallRing");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangJoinWindow"); }, 10s)) << AllTexts();
  EXPECT_FALSE(server->Received<CS_GangAllJoin>().empty());
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);

  // In a guild it opens the guild's own hall.
  FoundAGuild();
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);
  RingButton(kGuildHall, 2);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangWindow"); }, 10s)) << AllTexts();

  // Its header counts the guild's fund, whose button opens the fund shop with the purchase log.
  server->RunCommand("grant 21:1500");
  const Task<bool> house = GameDocument::Instance()->GangManager->GetGangHouse();
  RunUntil([&] { return !house.IsPending(); });
  Advance(2s);  // the counter rises to it
  EXPECT_EQ(TextOf("GangWindow/mainRoot/header/fund/amount"), "1500");
  Picture("GangWindowWithItsFund");
  const size_t logs = server->Received<CS_GangBuyFundRecord>().size();
  Tap("GangWindow/mainRoot/header/fund/shop");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangShopWindow"); }, 10s));
  EXPECT_EQ(server->Received<CS_GangBuyFundRecord>().size(), logs + 1);
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);

  // The rally field asks for the rallies and lists them; its fourth button asks for the wall's rally garrison.
  const size_t asked = server->Received<CS_MassList>().size();
  RingButton(kRallyField, 2, "RallyFieldRing");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 10s)) << AllTexts();
  EXPECT_GT(server->Received<CS_MassList>().size(), asked);
  Picture("GangBattleWindowFromTheRallyField");
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);
  RingButton(kRallyField, 3);
  ASSERT_EQ(server->Received<CS_WallArmyInfo>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WallArmyInfo>().back()->Type, 2);
}

// A refused rally list opens nothing and says nothing.
TEST_F(GuildHallJourney, ARefusedRallyListOpensNothing) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  FoundAGuild();
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);
  server->Withhold<CS_MassList>();
  AllowError("");
  RingButton(kRallyField, 2);
  Advance(15s);
  EXPECT_FALSE(IsShown("GangBattleWindow"));
}

}  // namespace
}  // namespace game
