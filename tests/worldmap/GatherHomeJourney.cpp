#include <gtest/gtest.h>

#include <string>

#include "army/window/DrillGroundWindow.h"
#include "common/text/Format.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/ArmySpeedUpWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// How a gathering army gets home: called back and hurried in with gold, called back and left to walk, or left to
// gather its fill and come home on its own.
enum class Way { RecalledAndFinishedWithGold, RecalledAndWalked, GatheredItsFill };

std::string NameOf(Way way) {
  switch (way) {
    case Way::RecalledAndFinishedWithGold: return "RecalledAndFinishedWithGold";
    case Way::RecalledAndWalked: return "RecalledAndWalked";
    case Way::GatheredItsFill: return "GatheredItsFill";
  }
  return {};
}

class GatherHomeJourney : public test::MapJourney, public testing::WithParamInterface<Way> {
 protected:
  static Ptr<MapItemData> TileAt(const WorldMapIndex& tile) {
    return WorldMapStage::Instance()->Manager()->Data(tile.x + WorldMapTool::mapConfine,
                                                      tile.y + WorldMapTool::mapConfine);
  }
  static Ref<WorldMapItem> ViewAt(const WorldMapIndex& tile) {
    return WorldMapStage::Instance()->ViewAt(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
  }
  static int64_t GathererAt(const WorldMapIndex& tile) {
    const Ptr<MapItemData> data = TileAt(tile);
    return data && data->dynamicData && data->dynamicData->Gather ? data->dynamicData->Gather->PlayerId : 0;
  }
  // Whether the point's label carries an occupation badge, and with whose name.
  static bool BadgeShown(const WorldMapIndex& tile) {
    const Ref<WorldMapItem> view = ViewAt(tile);
    return view && view->itemUI && view->itemUI->ui.occupation->ActiveInHierarchy();
  }
};

// The resource point shows the lord's army at work while it gathers, and no army and no name once it is home, however
// it got there; gold that finishes the way home is the price its button showed.
TEST_P(GatherHomeJourney, ThePointShowsNoArmyOnceItIsHome) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex point = Nearest(13, 1);
  ASSERT_GE(point.x, 0);
  // The lord sends the first team from the point's menu, as a player does.
  TapTile(point);
  ASSERT_TRUE(RunUntil([] { return WorldMapControl::Instance().MapMenuUI()->GetMenuState(); }, 5s));
  Ref<Node> gather;
  for (const Ref<WorldMapMenuItem>& item : WorldMapControl::Instance().MapMenuUI()->menuItems) {
    if (item && item->node->ActiveInHierarchy() && item->name->Value() == "Gather") gather = item->button->node;
  }
  ASSERT_TRUE(gather) << "the point's menu offers Gather";
  Tap(gather);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s));
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  ASSERT_TRUE(RunUntil([&] { return !lines->datas.empty(); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return CanTap("MainCityWindow/queuePanel/tabs/army"); }, 5s));
  Tap("MainCityWindow/queuePanel/tabs/army");
  const std::string slot = "MainCityWindow/queuePanel/rows/21";

  // At work: the point is the lord's, its model and its badge say so.
  ASSERT_TRUE(RunUntil([&] { return GathererAt(point) == Own().Id; }, 120s));
  // The view stays on the city, as it was when the army left: a camera that moves asks for the view again, which
  // would hide a tile the server never changed.
  WorldMapControl::Instance().GotoTarget(Own().X, Own().Y);
  Frame(3);
  EXPECT_EQ(TileAt(point)->MapType(), 地图对象类型::自己占领资源);
  EXPECT_TRUE(BadgeShown(point));
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Gathering");
  Picture("GatherAtWork" + NameOf(GetParam()));

  const int64_t foodBefore = server->CurrentPlayer().Count(13);
  const int64_t goldBefore = server->CurrentPlayer().Count(10);
  int64_t priced = 0;
  if (GetParam() == Way::GatheredItsFill) {
    ASSERT_TRUE(RunUntil([&] { return lines->datas.front()->State == static_cast<int>(ArmyState::GoBack); }, 180s));
  } else {
    Advance(10s);
    ASSERT_TRUE(IsShown(slot + "/btn_zhaohui"));
    if (GetParam() == Way::RecalledAndWalked) {
      // A double tap: Speed up takes Recall's place under the finger and must not take the second tap.
      QuickTaps(slot + "/btn_zhaohui", {70ms});
    } else {
      Tap(slot + "/btn_zhaohui");
    }
    ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s));
    ASSERT_TRUE(RunUntil([&] { return lines->datas.front()->State == static_cast<int>(ArmyState::GoBack); }, 5s));
    Advance(1s);
    EXPECT_EQ(server->Received<CS_ArmyRecall>().size(), 1u);
    EXPECT_FALSE(IsShown("ArmySpeedUpWindow"));
  }
  if (GetParam() == Way::RecalledAndFinishedWithGold) {
    ASSERT_TRUE(RunUntil([&] { return IsShown(slot + "/btn_speedUp"); }, 5s));
    Tap(slot + "/btn_speedUp");
    ASSERT_TRUE(RunUntil([&] { return IsShown("ArmySpeedUpWindow"); }, 5s));
    const auto window = UIManager::Instance().FindWindow<ArmySpeedUpWindow>();
    ASSERT_TRUE(window);
    const Ref<Node> gold = window->node->FindDeep("SpeedUpOption10");
    ASSERT_TRUE(gold);
    priced = std::stoll(gold->FindDeep("speedUpGold")->Get<Text>()->Value());
    EXPECT_GT(priced, 0);
    Picture("GatherHomeSpeedUp");
    Tap(gold->Find("actions/gold"));
    ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_ArmySpeedUp>().empty(); }, 5s));
    EXPECT_EQ(server->Received<CS_ArmySpeedUp>().back()->ItemId, 10);
    ASSERT_TRUE(RunUntil([&] { return lines->datas.empty(); }, 5s)) << "home at once";
  } else {
    ASSERT_TRUE(RunUntil([&] { return lines->datas.empty(); }, 180s));
  }

  // Home: the load is in, the queue row is at rest, and the point is free again.
  Frame(3);
  EXPECT_GT(server->CurrentPlayer().Count(13), foodBefore) << "the load came home";
  EXPECT_EQ(goldBefore - server->CurrentPlayer().Count(10), priced) << "the gold taken is the gold shown";
  // The bar's count rolls to the new amount.
  Advance(3s);
  EXPECT_TRUE(Shows(std::to_string(goldBefore - priced))) << "the bar shows what is left";
  EXPECT_TRUE(RunUntil([&] { return IsShown(slot + "/idleTxt"); }, 5s));
  EXPECT_EQ(TextOf(slot + "/idleTxt"), "Army at rest");
  EXPECT_EQ(GathererAt(point), 0) << "no army on the point";
  EXPECT_EQ(TileAt(point)->MapType(), 地图对象类型::资源);
  EXPECT_FALSE(BadgeShown(point)) << "no name tag on the point";
  Picture("GatherHome" + NameOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Ways, GatherHomeJourney,
                         testing::Values(Way::RecalledAndFinishedWithGold, Way::RecalledAndWalked,
                                         Way::GatheredItsFill),
                         [](const testing::TestParamInfo<Way>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace game
