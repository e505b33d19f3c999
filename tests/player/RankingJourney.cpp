#include <set>

#include "assets/AC_CityBuild.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "config/player/Quests.h"
#include "config/store/TableLoader.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "player/rankings/RankCityBuilding.h"
#include "player/rankings/RankingBoard.h"
#include "protocol/social/Rankings.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/LineDrop.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UIManager.h"
#include "ui/items/TipPanelWindow.h"

namespace game {
namespace {

constexpr std::string_view kBoard = "RankingBoard/mainRoot/body/page/board/";

class RankingJourney : public test::SandboxClientTest {
 protected:
  RankingJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
  }
  ~RankingJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  Ref<RankingBoard> Open(int rankId = 0) {
    Maybe<const RankDefine> rank;
    for (const auto row : TableLoader::Config().Rank()) {
      if (row->RankId == rankId) rank = row;
    }
    RankingBoard::Open(rank);
    Frame(3);
    return UIManager::Instance().FindWindow<RankingBoard>();
  }

  // The entry bound to that index, if it is drawn.
  static Ref<RankListViewItem> Entry(const Ref<RankingBoard>& board, int index) {
    for (const auto& row : board->VListView->node->GetAllInChildren<RankListViewItem>()) {
      if (row->BoundIndex() == index && row->node->ActiveInHierarchy()) return row;
    }
    return {};
  }

  static std::string At(std::string_view rest) { return Concat(kBoard, rest); }
  Ref<engine::Scene> city_;
};

TEST_F(RankingJourney, TheHudButtonOpensTheFirstRankingWhosePagesComeOnlyAtRest) {
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
  Advance(6s);
  UIManager::Instance().FindWindow<MainCityWindow>()->RankList();
  Frame();
  const Ref<RankingBoard> board = UIManager::Instance().FindWindow<RankingBoard>();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->Shown()->RankId, 1);
  // Before any reply the list is endless and its entries load.
  EXPECT_EQ(board->Cache(1).MaxCount, RankTypeData::kUnknownCount);
  Advance(1s);
  // A tall screen shows more than the first page and asks for the next one too.
  ASSERT_FALSE(server->Received<CS_Get_rank_info>().empty());
  EXPECT_EQ(server->Received<CS_Get_rank_info>()[0]->Index, 0);
  Frame(3);
  EXPECT_EQ(board->Cache(1).MaxCount, 31);
  ASSERT_TRUE(Entry(board, 0));
  EXPECT_EQ(Entry(board, 0)->TextList[0]->Value(), "Aldric Vane");
  // Lords are called by a name and a house, never by a number, and no two on a page alike.
  std::set<std::string> names;
  for (int i = 0; i < 8 && Entry(board, i); ++i) {
    const std::string name = Entry(board, i)->TextList[0]->Value();
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(name.back()))) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(TextOf(At("footer/mine")), "31");  // a role of no might stands last
  EXPECT_EQ(TextOf(At("heads/head2")), "Might");
  EXPECT_TRUE(IsShown(At("footer/refresh")));
  // The chevron that asks for more lies over none of the list's words, nor over the footer's.
  ASSERT_TRUE(board->ArrowObj->ActiveInHierarchy());
  // The list's rows show only within its mask.
  const Rect more = CanvasSpace::ScreenRect(board->ArrowObj), list = CanvasSpace::ScreenRect(board->VListView->node);
  for (const Ref<engine::Text>& label : board->node->GetAllInChildren<engine::Text>()) {
    if (!label->node->ActiveInHierarchy()) continue;
    std::optional<Rect> words = test::WordsOnScreen(label);
    if (words && label->node->IsUnder(board->VListView->node)) words = words->Intersection(list);
    EXPECT_FALSE(words && words->Overlaps(more)) << label->PlainText();
  }
  Picture("RankingBoard");

  // Further down, one page at a time, and none while the last is unanswered.
  server->Withhold<CS_Get_rank_info>();
  board->VListView->ToggleToAtOnce(20);
  Advance(2s);
  const size_t asked = server->Received<CS_Get_rank_info>().size();
  EXPECT_GT(asked, 1u);
  EXPECT_TRUE(board->Cache(1).IsAsking);
  // A page request has no time-out: well past the usual one it still waits, and asks nothing more.
  Advance(12s);
  EXPECT_TRUE(board->Cache(1).IsAsking);
  EXPECT_EQ(server->Received<CS_Get_rank_info>().size(), asked);
  server->Restore<CS_Get_rank_info>();
}

// A slow device: five frames a second, each past what the list's glide takes in one step.
TEST_F(RankingJourney, AFlickToTheEndOnASlowDeviceComesToRestAndFillsTheLastRows) {
  constexpr float kSlowFrame = 0.2f;
  const auto slowly = [this](test::Seconds span) {
    for (double left = span.count(); left > 0; left -= kSlowFrame) Step(kSlowFrame);
  };
  const auto filled = [](const Ref<RankListViewItem>& row) {
    return row && row->Loaded->ActiveInHierarchy() && !row->InLoading->ActiveInHierarchy() &&
           !row->TextList[0]->Value().empty();
  };
  const Ref<RankingBoard> board = Open();
  const std::string list = At("listArea/list");
  Advance(1s);
  Frame(3);
  ASSERT_EQ(board->Cache(1).MaxCount, 31);
  const Ref<VLlistView> view = board->VListView;

  // Turned at the list while it showed nothing yet to scroll, the wheel leaves it where it is.
  Wheel(list, -40);
  slowly(1s);
  EXPECT_EQ(view->GetPos(), 0);
  EXPECT_EQ(view->GetMoveState(), MoveState::InStatic);

  Flick(list, {0, 700});
  slowly(3s);
  EXPECT_EQ(view->GetMoveState(), MoveState::InStatic);
  EXPECT_EQ(view->GetPos(), view->GetEndPos());
  // Within a couple of seconds of stopping the last rows, the role's own place among them, are filled.
  for (double waited = 0; !filled(Entry(board, 30)) && waited < 2; waited += kSlowFrame) Step(kSlowFrame);
  EXPECT_TRUE(filled(Entry(board, 30)));
  EXPECT_TRUE(filled(Entry(board, 25)));
  Picture("RankingBoardFlickedToTheEnd");
  // And with no further input it stays there.
  const double rest = view->GetPos();
  slowly(5s);
  EXPECT_EQ(view->GetPos(), rest);
  EXPECT_EQ(view->GetMoveState(), MoveState::InStatic);

  // Wheel notches and then a drag back past the start: it springs back to the first row and rests.
  Wheel(list, 40);
  Drag(list, {0, -3000});
  slowly(3s);
  EXPECT_EQ(view->GetMoveState(), MoveState::InStatic);
  EXPECT_EQ(view->GetPos(), 0);
  EXPECT_TRUE(filled(Entry(board, 0)));
  // The window answers: its help opens over it.
  Tap("RankingBoard/help");
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<TipPanelColorWindow>());
}

TEST_F(RankingJourney, AnEmptyRankingShowsItsTextAndOnlyTheShownRankingsReplyChangesTheView) {
  const Ref<RankingBoard> board = Open(15);
  ASSERT_EQ(board->Shown()->RankId, 15);
  Advance(1s);
  Frame(3);
  EXPECT_TRUE(IsShown(At("listArea/empty")));
  EXPECT_EQ(TextOf(At("listArea/empty/text")), "No city has been taken yet.");
  EXPECT_EQ(TextOf(At("footer/mine")), "Not ranked");
  Picture("RankingBoardEmpty");

  board->SelectRank(TableLoader::Config().Rank()[0]);
  Advance(1s);
  Frame(3);
  EXPECT_FALSE(IsShown(At("listArea/empty")));
  server->Push(SC_Get_rank_info{.RankType = 2, .Index = 0, .Time = 1, .MaxCount = 0, .MyIndex = 7});
  Frame(3);
  EXPECT_FALSE(IsShown(At("listArea/empty")));
  EXPECT_EQ(TextOf(At("footer/mine")), "31");
  EXPECT_EQ(board->Cache(2).MaxCount, 0);  // kept for when it is shown

  // A recount asks to refresh.
  server->RunCommand("rankstamp");
  board->VListView->ToggleToAtOnce(16);
  Advance(2s);
  EXPECT_TRUE(Shows("The rankings have been updated."));
}

// A page asked for as the line went is never answered: once the line is back the board asks again for the ranking
// the player chose, and shows its entries and the lord's place as a fresh opening shows them.
TEST_F(RankingJourney, APageAskedAsTheLineWentIsAskedAgainForTheChosenRankingWhenTheLineReturns) {
  const Ref<RankingBoard> board = Open(2);
  Advance(1s);
  server->Withhold<CS_Get_rank_info>();
  board->SelectRank(TableLoader::Config().Rank()[0]);
  Advance(1s);
  ASSERT_EQ(server->Received<CS_Get_rank_info>().back()->RankType, 1);
  EXPECT_EQ(TextOf(At("footer/mine")), "Not ranked");
  ASSERT_NO_FATAL_FAILURE(
      test::DropTheLineAndBringItBack(*this, *server, {.asItDrops = [&] { server->Restore<CS_Get_rank_info>(); }}));
  Advance(2s);
  Frame(3);

  ASSERT_EQ(board->Shown()->RankId, 1);
  EXPECT_EQ(TextOf(At("footer/mine")), "31");
  ASSERT_TRUE(Entry(board, 0));
  EXPECT_EQ(Entry(board, 0)->TextList[0]->Value(), "Aldric Vane");
  const test::ShownState shown = test::ShownStateOf(board->node);
  board->FinishWindow();
  Frame(2);
  const Ref<RankingBoard> afresh = Open(1);
  Advance(1s);
  Frame(3);
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(afresh->node)), "");
}

TEST_F(RankingJourney, TheBoardOfHonourInTheCityOpensTheFirstRanking) {
  AllowError("format error");  // a building taken out of the city's layout says so
  const Ref<Node> building = AC_CityBuild::GetAssetFromCityBuild<Node>("build1012");
  ASSERT_TRUE(building);
  const Ref<RankCityBuilding> honour = building->Get<RankCityBuilding>();
  ASSERT_TRUE(honour);
  honour->BuildingClick();
  Frame(3);
  const Ref<RankingBoard> board = UIManager::Instance().FindWindow<RankingBoard>();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->Shown()->RankId, 1);
}

TEST(RankingCache, AFullCacheReusesThePageFarthestFromTheNewOne) {
  struct Case {
    int reply;
    std::array<int, 2> kept;
  };
  const auto page = [](int index) { return New<SC_Get_rank_info>(SC_Get_rank_info{.Index = index}); };
  // A cache of two that holds pages 0 and 4; on an equal distance the lower page goes.
  for (const auto& [reply, kept] : {Case{2, {2, 4}}, Case{3, {3, 4}}, Case{1, {0, 1}}}) {
    RankTypeData type;
    RankingBoard::StorePage(type, page(0), 2);
    RankingBoard::StorePage(type, page(4), 2);
    RankingBoard::StorePage(type, page(reply), 2);
    ASSERT_EQ(type.CachedPages.size(), 2u);
    std::array<int, 2> indices{type.CachedPages.front().SeverData->Index, type.CachedPages.back().SeverData->Index};
    std::ranges::sort(indices);
    EXPECT_EQ(indices, kept) << reply;
  }
}

TEST_F(RankingJourney, TheCategoryTreeOpensOneCategoryAndClosesItAgain) {
  const Ref<RankingBoard> board = Open();
  EXPECT_EQ(board->OpendTypes, (std::set<std::string>{"Lords"}));
  EXPECT_FALSE(board->ToggleTypeItem("Lords"));
  EXPECT_TRUE(board->OpendTypes.empty());
  EXPECT_TRUE(board->ToggleTypeItem("Battles"));
  EXPECT_EQ(board->OpendTypes, (std::set<std::string>{"Battles"}));
  EXPECT_EQ(board->Shown()->RankId, 14);
  EXPECT_EQ(board->ToggleTree->ToString(),
            "0: \r\n1____: Lords\r\n2________: Might\r\n2________: Lord level\r\n2________: Victories\r\n1____: "
            "Guilds\r\n2________: Guild might\r\n2________: Guild level\r\n1____: Battles\r\n2________: Arena\r\n"
            "2________: Conquest\r\n");
}

}  // namespace
}  // namespace game
