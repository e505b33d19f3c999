/*
 * Pins down the exact text of chat links, the results of config look-ups, and what platform events
 * log or show. Links are compared as whole lines, so a change in field order or separators fails
 * here. The look-ups read rows by id from the config tables, including one with bad data.
 */
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/city/Warnings.h"
#include "protocol/worldmap/Rallies.h"
#include "support/journey/ClientTest.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlatformEvents.h"

namespace game {
namespace {

using namespace UIUtils;

class LookupsTest : public test::ClientTest {};

TEST_F(LookupsTest, ChatLinksCarryTheirContentAndTheWordsToShow) {
  const SC_MassInfo rally{.Posx = 120, .Posy = 45, .NameTar = "Lowell", .PlayerId = 42, .ArmyId = 3, .MassId = 9001};
  // The target after the bar is player, army and rally id, 42:3:9001; the words to show follow it,
  // with the position last.
  EXPECT_EQ(MassHref(rally).Line(), "{a href=mass|42:3:9001}_i10670_Lowell_<color=#67D940FF>(120,45)</color>_{/a}");
  EXPECT_EQ(JoinGangHref(77, "G").Line(), "{a href=joinGang|77}_i13032_G__{/a}");
  // What a player wrote goes into the link as it stands.
  EXPECT_EQ(JoinGangHref(78, "<b>Iron</b>").Line(), "{a href=joinGang|78}_i13032_<b>Iron</b>__{/a}");
  // The team id is above 4294967295, so it survives only if it is kept in 64 bits all the way into
  // the text.
  EXPECT_EQ(JoinTeamHref(5'000'000'001, 4002, 123'456).Line(), "{a href=joinTeam|5000000001}_i13195_i4002_123456_{/a}");
  const SC_WarnHelpInfoMore help{.Posx = 7, .Posy = 8, .AttPlayerId = 11, .AttArmyId = 2, .Id = 99};
  EXPECT_EQ(HelpHref("Ann", help).Line(), "{a href=help|11:2:99}_i10677_<color=#67D940FF>(7,8)</color>_Ann_{/a}");
}

TEST_F(LookupsTest, GameLookUps) {
  EXPECT_EQ(GetEquipType(*ToItemDefine(3001001)), 1);
  // The expected error is announced before the call that logs it; the bad row then gives type 0
  // instead of failing.
  ExpectError("id为5001003的data字段配置有误");
  EXPECT_EQ(GetEquipType(*ToItemDefine(5001003)), 0);
  EXPECT_TRUE(CheckActivityIsOpen(kAlwaysOpenActivity));
  EXPECT_EQ(GetCityTypeByInt(0), "Stronghold");
  EXPECT_EQ(GetCityTypeByInt(11002), "Prefecture");
  EXPECT_TRUE(GetCurrentActivityCity("5").empty());
  AllowError("MapCity");
  // Text that does not parse as a city entry gives an empty result too.
  EXPECT_TRUE(GetCurrentActivityCity("5|0:x").empty());

  const GuanZhiDefine court{.Type = 4}, guard{.Type = 2}, minister{.Type = 0};
  const auto shown = FilterOfficial({&court, nullptr, &guard, &minister});  // a missing row is passed over
  // One of the three real rows is filtered out, and the minister, last in the input, is still last
  // in the result.
  ASSERT_EQ(shown.Count(), 2);
  EXPECT_EQ(shown[1].Get(), &minister);
}

TEST_F(LookupsTest, PlatformEventsAreLoggedAndRefusedPurchasesExplained) {
  GameEvent("app_login");
  EXPECT_EQ(Logged("<color=#ffcccc>app_login</color>"), 1);
  GamePurchase(1200);
  EXPECT_EQ(Logged("<color=#ffcccc>$1200</color>"), 1);
  ShowAntiAddictTips(AntiAddictRetCode::Success);
  ShowAntiAddictTips(AntiAddictRetCode::BeyondMonthPurchaseLimit);
  Frame();
  EXPECT_TRUE(Shows("This purchase would pass this month's spending limit."));
  EXPECT_FALSE(Shows("Purchases are not allowed"));
}

}  // namespace
}  // namespace game
