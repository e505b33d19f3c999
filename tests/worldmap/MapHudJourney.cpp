#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <set>

#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "guide/progress/GuideManager.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "player/PlayerManager.h"
#include "protocol/events/Bandits.h"
#include "protocol/events/WorldTrend.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/MapJourney.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapFavoriteManager.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/links/HrefHub.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/BanditView.h"
#include "worldmap/ui/Migrate.h"
#include "worldmap/ui/MiniMapWindow.h"
#include "worldmap/ui/WorldMapFavoriteWindow.h"
#include "worldmap/ui/WorldMapResDesWindow.h"
#include "worldmap/ui/WorldMapSearchWindow.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/ui/WorldTrendRankWindow.h"
#include "worldmap/views/MapSpriteAnimation.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class MapHudJourney : public test::GameClientTest {
 protected:
  ~MapHudJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
  static WorldMapManager& Map() { return *WorldMapStage::Instance()->Manager(); }
  static const PlayerData& Own() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }
  static Ref<WorldMapItem> ViewAt(int x, int y) {
    return WorldMapStage::Instance()->ViewAt(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
  }
  static WorldMapIndex Centre() { return Map().GetCurrentIndex(false); }
  static Ref<WorldMapRangeUI> Range() { return WorldMapUIWindow::Instance()->RangeUI(); }
  static bool ShowsTile(int x, int y) { return Centre() == WorldMapIndex(x, y, false); }

  /// Signed in, past the HUD's notices, and on the map around the own city.
  bool OntoTheMap() {
    return GameClientTest::OntoTheMap() &&
           RunUntil([] { return ViewAt(Own().X, Own().Y) && WorldMapUIWindow::Instance(); }, 10s);
  }
};

TEST_F(MapHudJourney, TheHudPointsHomeAndFindsAMonsterOrACity) {
  ASSERT_TRUE(OntoTheMap());
  const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance();
  ASSERT_TRUE(hud->RangeUI());
  EXPECT_FALSE(hud->RangeUI()->node->ActiveInHierarchy()) << "no arrow at home";
  // The navigation map ends with the own city, after the great cities the server pushed.
  ASSERT_FALSE(hud->navigationList.empty());
  EXPECT_EQ(hud->navigationList.back(), NavigationMapPoint::Triple(Own().X, Own().Y, WorldMapUIWindow::kOwnCity));
  EXPECT_GT(hud->navigationList.size(), 1u);
  // Beside the HUD's left column and below its top rows at every shape, and whole on the screen.
  const Rect navigation = CanvasSpace::ScreenRect(Find("WorldMapUIWindow/navigation"));
  for (const Rect& control : SafeArea::Controls())
    EXPECT_FALSE(control.Overlaps(navigation)) << "a control at " << control.x << "," << control.y;
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  EXPECT_EQ(screen.Intersection(navigation), navigation);
  // Nor over the middle of the view, where the tile and the figure that the player is brought to stand.
  const float side = 100.f * static_cast<float>(Screen::Height()) / 720.f;
  const Rect middle{screen.width / 2 - side / 2, screen.height / 2 - side / 2, side, side};
  EXPECT_FALSE(navigation.Overlaps(middle))
      << "the navigation map reaches " << navigation.Max().x << "," << navigation.y;
  // The map's tools read their names at one size, the longest as the others.
  std::set<float> sizes;
  for (const Ref<Node>& tool : Find("WorldMapUIWindow/tools")->Children()) {
    const Ref<Text> label = tool->Find("label")->Get<Text>();
    Layout::RebuildNow(label->node);
    sizes.insert(label->CurrentLayout().fontSize);
  }
  EXPECT_EQ(sizes.size(), 1u) << testing::PrintToString(sizes);
  Picture("WorldMapUIWindow");

  // Seven tiles out the back button still goes home first; from eight the arrow points the way.
  WorldMapControl::Instance().GotoTarget(Own().X + 7, Own().Y);
  Frame(3);
  EXPECT_FALSE(hud->RangeUI()->node->ActiveInHierarchy());
  WorldMapControl::Instance().GotoTarget(Own().X + 20, Own().Y);
  Frame(3);
  EXPECT_TRUE(hud->RangeUI()->node->ActiveInHierarchy());
  EXPECT_TRUE(Shows("20 tiles"));
  EXPECT_EQ(LanguageManager::ToLanguage(10493), " tiles") << "the distance reads the unit its view names";
  // It keeps below the object in the middle of the view and the name under it.
  const float perUnit = CanvasSpace::ScreenRect(Find("WorldMapUIWindow/position")).height / 40;
  for (const Ref<Graphic>& part : Range()->node->GetAllInChildren<Graphic>()) {
    EXPECT_LT(CanvasSpace::ScreenRect(part->node).Max().y, static_cast<float>(Screen::Height()) / 2 - 110 * perUnit)
        << part->node->Path();
  }
  Picture("WorldMapRange");

  // A monster of the first kind: the map moves to it, where it steps through its frames.
  Tap("WorldMapUIWindow/tools/search/icon");
  ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
  Frame(2);
  Picture("WorldMapSearchWindowResources");
  Tap("WorldMapSearchWindow/tabs/monsters");
  Frame(2);
  EXPECT_TRUE(Shows("Raiders"));
  // A monster's card shows its picture as large as a resource's, whole inside the card.
  for (const std::string_view card : {"type1", "type2"}) {
    const Rect icon = CanvasSpace::ScreenRect(Find(fmt::format("WorldMapSearchWindow/types/{}/iconBox/icon", card)));
    const Rect whole = CanvasSpace::ScreenRect(Find(fmt::format("WorldMapSearchWindow/types/{}", card)));
    // The card is 170 units high.
    EXPECT_GE(icon.height, whole.height * 96 / 170) << card;
    EXPECT_EQ(whole.Intersection(icon), icon) << card;
  }
  Picture("WorldMapSearchWindow");
  Tap("WorldMapSearchWindow/search");
  RunUntil([&] { return !IsShown("WorldMapSearchWindow"); }, 5s);
  ASSERT_FALSE(server->Received<CS_Search>().empty());
  const Ptr<CS_Search> sent = server->Received<CS_Search>().back();
  const bool guided = GameDocument::Instance()->GuideManager->IsFirstSearch();
  EXPECT_EQ(sent->SceneType, guided ? 12003 : 12001);
  EXPECT_EQ(sent->TypeSub, 1) << "the monster tab starts on its first kind";
  Advance(2s);
  const WorldMapIndex found = Centre();
  EXPECT_NE(found, WorldMapIndex(Own().X + 20, Own().Y, false));
  RunUntil([&] { return ViewAt(found.x, found.y) && ViewAt(found.x, found.y)->animation; }, 5s);
  const Ref<WorldMapItem> monster = ViewAt(found.x, found.y);
  ASSERT_TRUE(monster && monster->animation);
  EXPECT_GE(monster->animation->sprites.Count(), 2);
  EXPECT_TRUE(monster->_dynamicLayer->sprite);
  Picture("WorldMapMonsterFound");

  // Nothing of the kind: a tip, and the window closes all the same.
  server->Answer<CS_Search>(SC_Search{.X = -1});
  Tap("WorldMapUIWindow/tools/search/icon");
  Tap("WorldMapSearchWindow/search");
  RunUntil([&] { return !IsShown("WorldMapSearchWindow"); }, 5s);
  EXPECT_TRUE(RunUntil([&] { return Shows("Nothing of that kind was found nearby."); }, 3s));
  EXPECT_EQ(Centre(), found);

  // No reply at all: nothing changes, and the window stays for another try, which goes through.
  server->Withhold<CS_Search>();
  Advance(3s);
  Tap("WorldMapUIWindow/tools/search/icon");
  Tap("WorldMapSearchWindow/search");
  Advance(30s);
  EXPECT_TRUE(IsShown("WorldMapSearchWindow"));
  EXPECT_EQ(Centre(), found);
  server->Answer<CS_Search>(SC_Search{.X = -1});
  Tap("WorldMapSearchWindow/search");
  EXPECT_TRUE(RunUntil([&] { return !IsShown("WorldMapSearchWindow"); }, 5s));
  server->Restore<CS_Search>();

  // The cities of a kind, listed; a row takes the map there and closes both windows.
  Advance(3s);
  Tap("WorldMapUIWindow/tools/search/icon");
  Tap("WorldMapSearchWindow/tabs/cities");
  Frame(2);
  EXPECT_FALSE(IsShown("WorldMapSearchWindow/level")) << "cities have no level";
  Tap("WorldMapSearchWindow/search");
  RunUntil([&] { return IsShown("WorldMapSearchCityWindow"); }, 5s);
  EXPECT_TRUE(Shows("Northern Seat"));
  EXPECT_TRUE(Shows("System")) << "a city without a guild";
  Picture("WorldMapSearchCityWindow");
  Tap("WorldMapSearchCityWindow/row");
  Frame(3);
  EXPECT_FALSE(IsShown("WorldMapSearchCityWindow"));
  EXPECT_FALSE(IsShown("WorldMapSearchWindow"));
  EXPECT_TRUE(ShowsTile(384, 128));
}

// The resources tab finds a point of the kind and level chosen, as the monster tab finds raiders: the map moves to the
// nearest farmland of level 1 instead of saying that nothing is near.
TEST_F(MapHudJourney, TheResourcesTabFindsTheNearestPointOfTheKindChosen) {
  ASSERT_TRUE(OntoTheMap());
  ASSERT_FALSE(GameDocument::Instance()->GuideManager->IsFirstSearch()) << "the guide would choose the target itself";
  const WorldMapIndex home = Centre();
  Tap("WorldMapUIWindow/tools/search/icon");
  ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
  // The town may still be confirming the features it has opened, under the waiting mask.
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapSearchWindow/search"); }, 5s))
      << WhyNotTappable("WorldMapSearchWindow/search");
  Tap("WorldMapSearchWindow/search");
  RunUntil([&] { return !IsShown("WorldMapSearchWindow"); }, 5s);
  ASSERT_FALSE(server->Received<CS_Search>().empty());
  const Ptr<CS_Search> sent = server->Received<CS_Search>().back();
  EXPECT_EQ(sent->SceneType, 13001) << "the resources tab starts on farmland";
  EXPECT_EQ(sent->Level, 1);
  Advance(2s);
  EXPECT_FALSE(Shows("Nothing of that kind was found nearby."));
  const WorldMapIndex found = Centre();
  EXPECT_NE(found, home);
  ASSERT_TRUE(RunUntil([&] { return ViewAt(found.x, found.y) && ViewAt(found.x, found.y)->data; }, 5s));
  const Ptr<SC_ViewMoveOne> point = ViewAt(found.x, found.y)->data->dynamicData;
  ASSERT_TRUE(point);
  EXPECT_EQ(point->SceneTypeSub, 13001);
  EXPECT_EQ(point->Level, 1);
  Picture("WorldMapResourceFound");
}

// The level slider moves in whole levels, so that the level it shows is the one sought; and each resource card is
// called as the map calls the point.
TEST_F(MapHudJourney, TheSearchSeeksTheWholeLevelItShowsUnderTheMapsOwnNames) {
  ASSERT_TRUE(OntoTheMap());
  ASSERT_FALSE(GameDocument::Instance()->GuideManager->IsFirstSearch()) << "the guide would choose the target itself";
  Tap("WorldMapUIWindow/tools/search/icon");
  ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
  ASSERT_TRUE(RunUntil([&] { return CanTap("WorldMapSearchWindow/search"); }, 5s))
      << WhyNotTappable("WorldMapSearchWindow/search");
  for (int card = 1; card <= 4; ++card) {
    const Ref<SearchTypeItem> item =
        Find(fmt::format("WorldMapSearchWindow/types/type{}", card))->Get<SearchTypeItem>();
    ASSERT_TRUE(item && item->data);
    // The sample's four resource points.
    Maybe<const ResourcesModelDefine> point;
    for (int id = 1301; id <= 1304 && !point; ++id) {
      if (const Maybe<const ResourcesModelDefine> row = ToResourceDefine(id); row && row->Type == item->data->Type)
        point = row;
    }
    ASSERT_TRUE(point);
    EXPECT_EQ(item->ui.name->Value(), ToLanguage(point->NameId)) << "card " << card;
  }
  EXPECT_EQ(TextOf("WorldMapSearchWindow/types/type2/name"), "Woodland");

  // Farmland of levels 1 to 6: a press a fifth of the way along stops on level 2, not between levels.
  const std::string slider = "WorldMapSearchWindow/level/bar/slider";
  for (const float along : {0.21f, 0.31f, 0.55f}) {
    const Rect bar = CanvasSpace::ScreenRect(Find(slider));
    Tap(Vec2(bar.x + bar.width * along, bar.y + bar.height / 2));
    Frame(2);
    const std::string shown = TextOf("WorldMapSearchWindow/level/value");
    EXPECT_EQ(shown.find('.'), std::string::npos) << shown;
  }
  const std::string shown = TextOf("WorldMapSearchWindow/level/value");
  Picture("WorldMapSearchWindowLevel");
  Tap("WorldMapSearchWindow/search");
  RunUntil([&] { return !IsShown("WorldMapSearchWindow"); }, 5s);
  ASSERT_FALSE(server->Received<CS_Search>().empty());
  EXPECT_EQ(std::to_string(server->Received<CS_Search>().back()->Level), shown);
  EXPECT_NE(shown, "1") << "the slider moved";
}

TEST_F(MapHudJourney, BookmarksGoToAndChatLinksMoveTheMap) {
  ASSERT_TRUE(OntoTheMap());
  const Ref<WorldMapFavoriteManager> favourites = GameDocument::Instance()->WorldMapFavoriteManager;
  favourites->ListData().clear();
  favourites->AddFavorite(*Map().Data(Own().X + WorldMapTool::mapConfine, Own().Y + WorldMapTool::mapConfine));
  favourites->AddFavorite(*Map().Data(300 + WorldMapTool::mapConfine, 200 + WorldMapTool::mapConfine));
  favourites->AddFavorite(*Map().Data(301 + WorldMapTool::mapConfine, 200 + WorldMapTool::mapConfine));
  EXPECT_TRUE(RunUntil([&] { return Shows("Bookmark added."); }, 3s));
  favourites->AddFavorite(*Map().Data(300 + WorldMapTool::mapConfine, 200 + WorldMapTool::mapConfine));
  EXPECT_TRUE(RunUntil([&] { return Shows("Bookmark updated."); }, 3s));
  EXPECT_EQ(LanguageManager::ToLanguage(10494), "Bookmark updated.");
  EXPECT_EQ(LanguageManager::ToLanguage(10495), "Bookmark added.");
  ASSERT_EQ(favourites->ListData().Count(), 3);
  EXPECT_EQ(favourites->ListData()[0]->Type, 10) << "the own city";
  EXPECT_EQ(favourites->ListData()[0]->Icon, "MapFavoriteCity");

  // The window opens on every bookmark, the first one chosen.
  Tap("WorldMapUIWindow/tools/favorites/icon");
  ASSERT_TRUE(IsShown("WorldMapFavoriteWindow"));
  Frame(3);
  EXPECT_TRUE(Shows(Own().Name));
  EXPECT_TRUE(Shows("Lord's City"));
  Picture("WorldMapFavoriteWindow");
  // The lords' tab shows the city alone; a deletion is on disk at once, whatever closes the window.
  const Ref<WorldMapFavoriteWindow> window = UIManager::Instance().FindWindow<WorldMapFavoriteWindow>();
  // Icons keep their pictures' own size; a row shows them smaller.
  EXPECT_EQ(window->_icon->node->Size(), window->_icon->NativeSize());
  Tap("WorldMapFavoriteWindow/tabs/10");
  Frame(3);
  EXPECT_EQ(window->curData.Count(), 1);
  EXPECT_TRUE(IsShown("WorldMapFavoriteWindow/tabs/10/check")) << "the chosen tab is marked";
  EXPECT_FALSE(IsShown("WorldMapFavoriteWindow/tabs/0/check"));
  Tap("WorldMapFavoriteWindow/details/tools/delete");
  Frame(3);
  EXPECT_TRUE(RunUntil([&] { return Shows("Deleted."); }, 3s));
  EXPECT_EQ(ProtobufLocalDoc::Load<MapFavoriteData>(WorldMapFavoriteManager::kDocId)->Items.Count(), 2);
  EXPECT_TRUE(IsShown("WorldMapFavoriteWindow/content/_hint")) << "the tab is empty now";
  Tap("WorldMapFavoriteWindow/tabs/0");
  Frame(3);
  Tap("WorldMapFavoriteWindow/details/tools/go");
  Frame(3);
  EXPECT_FALSE(IsShown("WorldMapFavoriteWindow"));
  EXPECT_TRUE(ShowsTile(300, 200));

  // Another manager, as after a restart, reads the same bookmarks, and so does another lord's on this device.
  WorldMapFavoriteManager restarted;
  EXPECT_EQ(restarted.ListData().Count(), 2);
  const std::string lord = ProtobufLocalDoc::DocID();
  ProtobufLocalDoc::SetDocID("another-lord");
  WorldMapFavoriteManager other;
  EXPECT_EQ(other.ListData().Count(), 2);
  ProtobufLocalDoc::SetDocID(lord);

  // Go-to starts at the middle of the view and keeps its fields on the map.
  Tap("WorldMapUIWindow/tools/goto/icon");
  const Ref<WorldMapGotoWindow> go = UIManager::Instance().FindWindow<WorldMapGotoWindow>();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->_inputX->Text(), "300");
  go->_inputX->SetText("600");
  go->_inputY->SetText("");
  EXPECT_EQ(go->_inputX->Text(), "511");
  EXPECT_EQ(go->_inputY->Text(), "0");
  Picture("WorldMapGotoWindow");
  go->_inputX->SetText("100");
  go->_inputY->SetText("120");
  Tap("WorldMapGotoWindow/ok");
  Frame(3);
  EXPECT_TRUE(ShowsTile(100, 120));

  // A position link of a chat line; an unreadable one, another kind's spelling and a tile off the map.
  HrefHub::GoOut("pos|120,45");
  Frame(3);
  EXPECT_TRUE(ShowsTile(120, 45));
  for (const char* link : {"pos|12x,45", "pos|", "pos|7", "Pos|1,1", "pos"}) {
    HrefHub::GoOut(link);
    Frame(2);
    EXPECT_TRUE(ShowsTile(120, 45)) << link;
  }
  HrefHub::GoOut("pos|2147483647,-2147483648");
  Frame(3);
  EXPECT_TRUE(ShowsTile(Map().dataCount - 1, 0));
}

TEST_F(MapHudJourney, TheMinimapJumpsAndGivesTheHudBackHoweverItCloses) {
  ASSERT_TRUE(OntoTheMap());
  const auto hudScale = [] {
    const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
    return (hud->mainRoot ? hud->mainRoot : Ref<Node>(hud->node))->LocalScale().x;
  };
  Tap("WorldMapUIWindow/tools/miniMap/icon");
  ASSERT_TRUE(IsShown("MiniMapWindow"));
  EXPECT_EQ(hudScale(), 0);
  EXPECT_FALSE(Map()._mapDrag->listening);
  Frame(3);
  // The switches in the title bar end before its corner ornament, the last 70 of its 68-high units.
  const Rect bar = CanvasSpace::ScreenRect(Find("MiniMapWindow/mainRoot/header"));
  const std::optional<Rect> membersSwitch =
      test::WordsOnScreen(Find("MiniMapWindow/mainRoot/header/switches/members")->GetInChildren<engine::Text>());
  ASSERT_TRUE(membersSwitch);
  EXPECT_LE(membersSwitch->Max().x, bar.Max().x - 70 * bar.height / 68) << "Guild membersSwitch";
  Picture("MiniMapWindow");

  // The member layer asks once per opening, and never marks the own city.
  const Ref<MiniMapWindow> minimap = UIManager::Instance().FindWindow<MiniMapWindow>();
  SC_WorldGangInfo members;
  members.Infos.push_back(New<WorldGangInfo>(WorldGangInfo{.PlayerId = Own().Id, .X = Own().X, .Y = Own().Y}));
  members.Infos.push_back(New<WorldGangInfo>(WorldGangInfo{.PlayerId = 77, .X = 300, .Y = 180}));
  server->Answer<CS_WorldGangInfo>(members);
  Tap("MiniMapWindow/switches/members");
  Frame(2);
  Tap("MiniMapWindow/switches/members");
  Tap("MiniMapWindow/switches/members");
  Frame(2);
  EXPECT_EQ(server->Received<CS_WorldGangInfo>().Count(), 1);
  ASSERT_EQ(GameDocument::Instance()->MiniMapManager->gangInfos.Count(), 1);
  EXPECT_EQ(GameDocument::Instance()->MiniMapManager->gangInfos[0]->PlayerId, 77);
  Picture("MiniMapWindowMembers");

  // A tap on the picture, read from where the pointer is, goes to the tile under it.
  const Vec2Int capital = minimap->LocalToTile(MiniMapPos::GetMiniPos(300, 180));
  EXPECT_EQ(capital, Vec2Int(300, 180));
  Tap(minimap->ui.map);
  Frame(3);
  EXPECT_FALSE(IsShown("MiniMapWindow"));
  EXPECT_TRUE(ShowsTile(228, 228)) << "the middle of the picture lies left of the map's centre";
  EXPECT_EQ(hudScale(), 1);
  EXPECT_TRUE(Map()._mapDrag->listening);

  // Closed by the window stack instead of its back button: the HUD and the drags come back all the same.
  Tap("WorldMapUIWindow/tools/miniMap/icon");
  ASSERT_TRUE(IsShown("MiniMapWindow"));
  UIManager::Instance().FinishWindow<MiniMapWindow>();
  Frame(2);
  EXPECT_EQ(hudScale(), 1);
  EXPECT_TRUE(Map()._mapDrag->listening);

  // A city marker goes to its city, once the members' layer, left on, has asked for the members again.
  Tap("WorldMapUIWindow/tools/miniMap/icon");
  Frame(3);
  Tap("MiniMapWindow/capital");
  Frame(3);
  EXPECT_TRUE(ShowsTile(256, 256));

  // What the map holds, as the map menu's description opens it.
  ASSERT_TRUE(UIManager::Instance().OpenWindowReturnWin<WorldMapResDesWindow>(kFullScreen));
  Frame(2);
  EXPECT_TRUE(Shows("Ruins"));
  Picture("WorldMapResDesWindow");
  UIManager::Instance().FinishWindow<WorldMapResDesWindow>();
}

TEST_F(MapHudJourney, CitiesWearTheirShieldsAndFiresAndPooledViewsGiveThemBack) {
  ASSERT_TRUE(OntoTheMap());
  // Every shown view wears exactly the effects its object asks for.
  const auto check = [&](int& shields, int& fires) {
    shields = fires = 0;
    const WorldMapIndex centre = Centre();
    for (int x = centre.x - 12; x <= centre.x + 12; ++x) {
      for (int y = centre.y - 12; y <= centre.y + 12; ++y) {
        const Ref<WorldMapItem> view = ViewAt(x, y);
        if (!view) continue;
        const Ptr<SC_ViewMoveOne> object = view->data ? view->data->dynamicData : nullptr;
        const bool shielded = object && object->ProState == 1;
        const bool burning = object && object->SceneType == 10 && object->Player && object->Player->Jifeizhi < 300;
        EXPECT_EQ(static_cast<bool>(view->shieldEffect), shielded) << x << "," << y;
        EXPECT_EQ(static_cast<bool>(view->fireEffect), burning) << x << "," << y;
        shields += shielded;
        fires += burning;
      }
    }
  };
  int shields = 0, fires = 0;
  int seenShields = 0, seenFires = 0;
  for (int step = 0; step < 6; ++step) {
    WorldMapControl::Instance().GotoTarget(Own().X + step * 30 - 60, Own().Y + step * 20 - 40);
    Advance(2s);
    check(shields, fires);
    if (shields > 0 && fires > 0 && seenShields + seenFires == 0) Picture("WorldMapEffects");
    seenShields += shields;
    seenFires += fires;
  }
  EXPECT_GT(seenShields, 0);
  EXPECT_GT(seenFires, 0);
}

TEST_F(MapHudJourney, TheBanditHuntListsItsTasksClaimsAFinishedOneAndHuntsTheNext) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("bandit 2 3");
  // The daily activities open at their first page; the hunt is a tab of its own.
  TabPageHub::Open<DailyActivityWindow>();
  RunUntil([&] { return IsShown("TabPageWindowButton_43"); }, 5s);
  Tap("TabPageWindowButton_43");
  RunUntil(
      [&] { return static_cast<bool>(UIManager::Instance().FindWindow<DailyActivityWindow>()->GetPage<BanditView>()); },
      5s);
  const Ref<BanditView> page = UIManager::Instance().FindWindow<DailyActivityWindow>()->GetPage<BanditView>();
  ASSERT_TRUE(page);
  Frame(3);
  // In the order of their ids, the second one finished.
  ASSERT_EQ(page->bandits.Count(), 3);
  EXPECT_EQ(page->bandits[1]->State, 1);
  EXPECT_TRUE(Shows("Break three warbands of level 2."));
  Picture("BanditView");

  // An open task is not claimed; the finished one pays once and turns grey.
  Tap(page->ui.banditList->ui.list[0]->node->FindDeep("actions", false)->FindDeep("open", false));
  EXPECT_TRUE(RunUntil([&] { return Shows("Finish the task first."); }, 3s));
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap(page->ui.banditList->ui.list[1]->node->FindDeep("actions", false)->FindDeep("claim", false));
  RunUntil([&] { return page->bandits.Count() == 3 && page->bandits[1]->State == 2; }, 5s);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 800);
  EXPECT_TRUE(Shows("Claimed"));
  Picture("BanditViewClaimed");

  // The hunt goes out onto the map after the first open task's kind and level.
  Tap(page->node->FindDeep("goto", false));
  RunUntil([&] { return !IsShown("DailyActivityWindow"); }, 10s);
  Advance(2s);
  ASSERT_FALSE(server->Received<CS_Search>().empty());
  EXPECT_EQ(server->Received<CS_Search>().back()->SceneType, 12001);
  EXPECT_EQ(server->Received<CS_Search>().back()->Level, 1);
  EXPECT_EQ(server->Received<CS_Search>().back()->Arg, -1);
}

TEST_F(MapHudJourney, TheWorldTrendRanksShowTheirTiersAndWhereTheLordStands) {
  ASSERT_TRUE(OntoTheMap());
  const Ref<WorldTrendRankWindow> ranks = UIManager::Instance().OpenWindowReturnWin<WorldTrendRankWindow>(kPopUp);
  ASSERT_TRUE(ranks);
  ranks->Show(9001);
  Frame(3);
  // Five reward groups for four tiers: the fifth is left out.
  ASSERT_EQ(ranks->ElemList.Count(), 4);
  EXPECT_EQ(ranks->ElemList[0]->_itemList.Count(), 3);
  EXPECT_EQ(ranks->ElemList[3]->_itemList.Count(), 2);
  EXPECT_TRUE(Shows("Not ranked yet"));
  Picture("WorldTrendRankWindow");
  server->Answer<CS_GetMyRank>(SC_GetMyRank{.Index = 12});
  ranks->ShowIndex();
  Frame(3);
  EXPECT_TRUE(Shows("12th"));
  server->Withhold<CS_GetMyRank>();
  ranks->ShowIndex();
  EXPECT_TRUE(RunUntil([&] { return Shows("The ranking could not be fetched. Please try again."); }, 40s));

  // A locked stage ignores its main button but still reports its index through the plain one.
  const Ref<Node> node = Node::Create("stage", ranks->node);
  const Ref<WorldTrendStatge> stage = node->Add<WorldTrendStatge>();
  stage->Lock = Node::Create("lock", node);
  stage->NameText = Node::Create("name", node)->Add<Text>();
  int tapped = -1;
  stage->OnClickAction = {kNoOwner, [&](int32_t index) { tapped = index; }};
  stage->SetShow(WorldTrendStatge::StageState::StageLocked, "Stage 3", 3);
  EXPECT_TRUE(stage->Lock->ActiveSelf());
  EXPECT_FALSE(stage->NameText->node->ActiveSelf());
  stage->OnButtonClicked();
  EXPECT_EQ(tapped, -1);
  stage->OnNormalButtonClicked();
  EXPECT_EQ(tapped, 3);
  stage->SetShow(WorldTrendStatge::StageState::InThisStage, "Stage 3", 3);
  EXPECT_FALSE(stage->Lock->ActiveSelf());
  tapped = -1;
  stage->OnButtonClicked();
  EXPECT_EQ(tapped, 3);
}

// The own city's plate wears the guild's tag from the moment the lord joins, and drops it when he leaves, with the map
// open all the while: it reads the lord's own record, as the windows do, and no line made again is needed.
TEST_F(MapHudJourney, TheOwnCitysPlateTakesTheGuildsTagOnJoiningAndDropsItOnLeaving) {
  constexpr int64_t kAdmitsAtOnce = 101;  // a stand-in guild that admits at once
  ASSERT_TRUE(OntoTheMap());
  const auto plate = [&] {
    const Ref<WorldMapItem> home = ViewAt(Own().X, Own().Y);
    return home && home->itemUI ? home->itemUI->ui.name->Value() : std::string("no plate");
  };
  const std::string alone = plate();
  EXPECT_EQ(alone, "<color=#F0B450>" + ToLanguage(10477) + "</color>");
  const auto guilds = GameDocument::Instance()->GangManager;
  const auto answered = [&](const engine::Task<bool>& task) {
    return RunUntil([&] { return !task.IsPending(); }, 5s) && task.Result();
  };
  ASSERT_TRUE(answered(guilds->JoinGang(kAdmitsAtOnce, 1)));
  Frame(2);
  ASSERT_FALSE(Own().GangName.empty());
  EXPECT_EQ(plate(), "<color=#F0B450>[" + Own().GangName + "] " + ToLanguage(10477) + "</color>");
  EXPECT_EQ(guilds->GangName(), Own().GangName);
  Picture("WorldMapOwnCityInAGuild");
  ASSERT_TRUE(answered(guilds->GangQuit()));
  Frame(2);
  EXPECT_EQ(plate(), alone);
}

TEST_F(MapHudJourney, TheCityMovesOntoFreeLandForAWrit) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 2001001:1");
  const int32_t writId = TableLoader::GlobalConfig().MigratedCityId;
  const auto open = [] { return UIManager::Instance().OpenWindowReturnWin<Migrate>({}); };

  // Over the own city's four taken tiles no cell is free: a tip, and the window stays.
  WorldMapControl::Instance().GotoTarget(Own().X, Own().Y);
  Frame(2);
  Ref<Migrate> migrate = open();
  ASSERT_TRUE(migrate);
  migrate->Init(Migrate::MigrateType::City);
  Frame(2);
  EXPECT_FALSE(migrate->checkOk);
  EXPECT_EQ(migrate->ui.cityPoints[0]->GetColor(), Migrate::kTaken);
  Picture("MigrateTaken");
  Tap("Migrate/buttons/confirm");
  EXPECT_TRUE(
      RunUntil([&] { return Shows("There is no free land under the marker. Move the map to open ground."); }, 3s));
  EXPECT_TRUE(IsShown("Migrate"));

  // Free land beside a band of raiders: the band would stand in the city's ring, under its picture. The server says
  // why it refuses, and takes nothing.
  const auto confirm = [&] {
    Tap("Migrate/buttons/confirm");
    Frame(2);
    ASSERT_TRUE(IsShown("UseItemHint"));
    ASSERT_TRUE(RunUntil([&] { return CanTap("UseItemHint/confirm"); }, 5s)) << WhyNotTappable("UseItemHint/confirm");
    Tap("UseItemHint/confirm");
  };
  std::optional<std::pair<int, int>> beside;
  for (int bx = Own().X - 10; bx <= Own().X + 10 && !beside; ++bx) {
    for (int by = Own().Y - 10; by <= Own().Y + 10 && !beside; ++by) {
      const Ptr<MapItemData> tile = Map().Data(bx + WorldMapTool::mapConfine, by + WorldMapTool::mapConfine);
      if (!tile || !tile->dynamicData || tile->dynamicData->SceneType != 12) continue;
      for (const auto& [x, y] : {std::pair{bx + 1, by}, {bx - 2, by}, {bx, by + 1}, {bx, by - 2}}) {
        if (test::CityFootprintOpen(x, y)) beside = {x, y};
      }
    }
  }
  ASSERT_TRUE(beside) << "a band with open land beside it";
  const std::pair<int, int> home{Own().X, Own().Y};
  WorldMapControl::Instance().GotoTarget(beside->first, beside->second);
  Frame(3);
  EXPECT_TRUE(migrate->checkOk);
  const int64_t goldBefore = server->CurrentPlayer().Count(10);
  confirm();
  EXPECT_TRUE(RunUntil([&] { return Shows("The city has not moved."); }, 5s)) << AllTexts();
  EXPECT_TRUE(Shows("That place is taken: a city needs four tiles of free land and a clear tile all around them."));
  Frame(3);
  EXPECT_EQ((std::pair{Own().X, Own().Y}), home);
  EXPECT_EQ(server->CurrentPlayer().Count(writId), 1) << "the writ is kept";
  EXPECT_EQ(server->CurrentPlayer().Count(10), goldBefore);
  Picture("MigrateRefusedBesideRaiders");
  Advance(3s);

  // Open ground a few tiles away: the marker turns white, the hint names the writ, and the city moves there.
  migrate = open();
  migrate->Init(Migrate::MigrateType::City);
  const auto [x, y] = test::OpenPlaceForACity(Own().X, Own().Y);
  ASSERT_GE(x, 0) << "open ground near the city";
  WorldMapControl::Instance().GotoTarget(x, y);
  Frame(3);
  EXPECT_TRUE(migrate->checkOk);
  EXPECT_EQ(migrate->ui.cityPoints[0]->GetColor(), Migrate::kFree);
  Picture("Migrate");
  Tap("Migrate/buttons/confirm");
  Frame(2);
  EXPECT_FALSE(IsShown("Migrate"));
  ASSERT_TRUE(IsShown("UseItemHint"));
  // The question reads on past the place it names: no stray space before its question mark.
  EXPECT_TRUE(std::regex_search(AllTexts(), std::regex("Move your city to \\( [0-9]+,[0-9]+ \\) using one Relocation "
                                                       "Writ, or its price in gold when you have none\\?")))
      << AllTexts();
  Picture("MigrateUseItemHint");
  // The town may still be confirming the features it has opened, under the waiting mask.
  ASSERT_TRUE(RunUntil([&] { return CanTap("UseItemHint/confirm"); }, 5s)) << WhyNotTappable("UseItemHint/confirm");
  Tap("UseItemHint/confirm");
  EXPECT_TRUE(RunUntil([&] { return Shows("Your city has moved."); }, 5s));
  RunUntil([&] { return Own().X == x && Own().Y == y; }, 5s);
  EXPECT_EQ(Own().X, x);
  EXPECT_EQ(Own().Y, y);
  EXPECT_EQ(server->Received<CS_ViewMove>().back()->Posx, x);
  EXPECT_EQ(server->CurrentPlayer().Count(writId), 0);
  Picture("MigrateDone");
  Advance(3s);

  // Without a writ the hint asks for the writ's price in gold, and that is what the move costs.
  RunUntil([&] { return ViewAt(x + 9, y) != nullptr; }, 5s);
  migrate = open();
  migrate->Init(Migrate::MigrateType::City);
  const auto [furtherX, furtherY] = test::OpenPlaceForACity(x, y);
  ASSERT_GE(furtherX, 0) << "open ground near the new place";
  WorldMapControl::Instance().GotoTarget(furtherX, furtherY);
  Frame(3);
  EXPECT_TRUE(migrate->checkOk);
  constexpr int kGold = 10;
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  const Maybe<const ItemDefine> writ = ToItemDefine(writId);
  ASSERT_TRUE(writ);
  const auto price = static_cast<int64_t>(std::ceil(writ->Gold));
  Tap("Migrate/buttons/confirm");
  Frame(2);
  EXPECT_TRUE(Shows(std::to_string(price)));
  Tap("UseItemHint/confirm");
  EXPECT_TRUE(RunUntil([&] { return Shows("Your city has moved."); }, 5s));
  RunUntil([&] { return Own().X == furtherX; }, 5s);
  EXPECT_EQ(Own().X, furtherX);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - price);
  Advance(3s);

  // With neither a writ nor the gold, the reason is told once, and the refusal's own words say nothing false of the
  // land.
  server->RunCommand("set 10 0");
  Frame(3);
  RunUntil([&] { return ViewAt(furtherX + 9, furtherY) != nullptr; }, 5s);
  migrate = open();
  migrate->Init(Migrate::MigrateType::City);
  const auto [lastX, lastY] = test::OpenPlaceForACity(furtherX, furtherY);
  ASSERT_GE(lastX, 0);
  WorldMapControl::Instance().GotoTarget(lastX, lastY);
  Frame(3);
  confirm();
  EXPECT_TRUE(RunUntil([&] { return Shows("The city has not moved."); }, 5s)) << AllTexts();
  EXPECT_TRUE(Shows("You have no Relocation Writ, and not enough gold for one."));
  EXPECT_FALSE(Shows("That place is taken")) << AllTexts();
  EXPECT_EQ(Own().X, furtherX);
  Picture("MigrateRefusedUnpaid");
}

}  // namespace
}  // namespace game
