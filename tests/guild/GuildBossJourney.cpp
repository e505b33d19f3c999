#include <gtest/gtest.h>

#include "campaign/chapters/WarChapterInfoWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "city/scene/CitySceneManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/boss/GangBossPanel.h"
#include "guild/boss/GangBossWindow.h"
#include "guild/history/GangHistoryWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "sandbox/rules/GuildFund.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

/// How much wider than tall a texel of the picture is drawn on the screen: 1 when the picture is not stretched.
float TexelAspect(RawImage& picture) {
  const GraphicMesh& mesh = picture.CurrentMesh();
  if (mesh.vertices.empty()) return 0;
  Vec2 low = mesh.vertices[0].position, high = low, lowUv = mesh.vertices[0].uv, highUv = lowUv;
  for (const Vertex& corner : mesh.vertices) {
    low = glm::min(low, Vec2(corner.position));
    high = glm::max(high, Vec2(corner.position));
    lowUv = glm::min(lowUv, corner.uv);
    highUv = glm::max(highUv, corner.uv);
  }
  const Vec2 perTexel = (high - low) / (highUv - lowUv) / picture.GetTexture()->Size();
  return perTexel.x / perTexel.y;
}

/// A guild leader in the city, whose guild calls its beasts and fights them.
class GuildBossJourney : public GuildSteps<test::GameClientTest> {
 protected:
  static GangManager& Gang() { return *GameDocument::Instance()->GangManager; }
  static const PlayerData& Own() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

  void IntoTheCity() { ASSERT_TRUE(IntoTheCityPastItsNotices()); }
  void BuildTheFortress() {
    const Task<bool> built = Gang().CreateCastle(Own().X + 4, Own().Y + 4, 0);
    RunUntil([&] { return !built.IsPending(); });
    ASSERT_TRUE(built.Result());
  }
  /// Through the guild hall's beast room.
  Ref<GangBossWindow> OpenTheBeasts() {
    if (!IsShown("GangWindow")) Tap("MainCityWindow/Bottom/guild/button/icon");
    RunUntil([&] { return IsShown("GangWindow"); }, 5s);
    Frame(3);
    Tap("GangWindow/rooms/boss");
    RunUntil([&] { return IsShown("GangBossWindow"); }, 5s);
    Frame(5);
    return UIManager::Instance().FindWindow<GangBossWindow>();
  }
};

TEST_F(GuildBossJourney, AGuildCallsItsBeastForFundAndFightsItOnTheMap) {
  IntoTheCity();
  FoundAGuild();
  server->RunCommand("grant 21:300");
  const auto window = OpenTheBeasts();
  ASSERT_TRUE(window);
  GangBossSelectPanel& select = *window->selectPanel;
  GangBossModelView& row = *window->bossView;

  // Nothing is out: the first beast is chosen, with only the arrow to the next one.
  EXPECT_EQ(row.currentIndex, 0);
  EXPECT_FALSE(row.leftBtn->node->ActiveSelf());
  EXPECT_TRUE(row.rightBtn->node->ActiveSelf());
  EXPECT_TRUE(select.node->ActiveSelf());
  EXPECT_FALSE(window->bossPanel->node->ActiveSelf());
  EXPECT_EQ(select.bossName->Value(), "The Marsh Troll");
  // Without a fortress the call is greyed; the fund is short but only coloured so.
  EXPECT_EQ(select.condition->Value(), "Needs a guild fortress");
  EXPECT_FALSE(select.btnCostObj->ActiveSelf());
  Picture("GangBossWindowLocked");

  // The second beast needs a higher guild too: the level text, ";" and the fortress text.
  Tap(row.rightBtn->node);
  Frame(3);
  EXPECT_EQ(row.currentIndex, 1);
  EXPECT_FALSE(row.rightBtn->node->ActiveSelf());
  EXPECT_EQ(select.condition->Value(), "Needs guild level 3;Needs a guild fortress");
  Picture("GangBossWindowTwoWanting");
  row.RightSelect();  // past the end nothing changes
  EXPECT_EQ(row.currentIndex, 1);
  Tap(row.leftBtn->node);
  Frame(3);
  EXPECT_EQ(row.currentIndex, 0);
  window->Close();
  Frame(3);

  BuildTheFortress();
  const Task<bool> house = Gang().GetGangHouse();  // the treasury says what the guild holds
  RunUntil([&] { return !house.IsPending(); });
  const auto ready = OpenTheBeasts();
  ASSERT_TRUE(ready);
  GangBossSelectPanel& call = *ready->selectPanel;
  EXPECT_TRUE(call.btnCostObj->ActiveSelf());
  EXPECT_FALSE(call.condition->node->ActiveSelf());
  EXPECT_NE(call.btnNum->Value().find("500"), std::string::npos) << call.btnNum->Value();
  EXPECT_NE(call.btnNum->Value().find("/300"), std::string::npos) << call.btnNum->Value();
  // The chosen beast stands in the middle as a beast: a hunched troll, not a walker's upright body.
  {
    const Ref<GangBossModelItem> middle = ready->bossView->modelItems.at(1);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(middle->rendererTool->CurrGo()); }, 5s));
    const Ref<Node> troll = middle->rendererTool->CurrGo();
    EXPECT_TRUE(troll->Name().starts_with("GangBossTroll")) << troll->Name();
    const Ref<Node> chest = troll->FindDeep("chest");
    ASSERT_TRUE(chest);
    EXPECT_GT(chest->LocalEuler().x, 15.f) << "it leans forward";
    // However wide or tall its place on the screen, the beast is drawn as its stage's camera sees it, not stretched.
    for (const Ref<GangBossModelItem>& slot : ready->bossView->modelItems) {
      if (slot->rawImage->node->ActiveInHierarchy()) EXPECT_NEAR(TexelAspect(*slot->rawImage), 1.f, 0.01f);
    }
  }
  Picture("GangBossWindowCall");
  // With the fortress built, only the second beast's guild level is wanting: its text, then the ";" that would join
  // the fortress's.
  Tap(ready->bossView->rightBtn->node);
  Frame(3);
  EXPECT_EQ(call.condition->Value(), "Needs guild level 3;");
  EXPECT_FALSE(call.btnCostObj->ActiveSelf());
  Picture("GangBossWindowLevelWanting");
  Tap(ready->bossView->leftBtn->node);
  Frame(3);
  ASSERT_TRUE(call.btnCostObj->ActiveSelf());

  // Short of fund the server refuses and says why; nothing is taken and the panel stays as it was.
  const int64_t shortFund = sandbox::GuildFund(server->CurrentPlayer());
  Tap(call.callBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("Spend 500")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_EQ(server->Received<CS_GangCallBoss>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GangCallBoss>().back()->ModelId, 5001);
  EXPECT_TRUE(Shows("The guild fund is too small for that.")) << AllTexts();
  Picture("GangBossWindowFundTooSmall");
  EXPECT_EQ(sandbox::GuildFund(server->CurrentPlayer()), shortFund);
  EXPECT_FALSE(call.maskObj->ActiveSelf());
  EXPECT_TRUE(call.node->ActiveSelf());

  // With the fund the beast comes out; the pushed list turns the window to its fight.
  server->RunCommand("grant 21:1000");
  Frame(2);
  const int64_t fund = sandbox::GuildFund(server->CurrentPlayer());
  Tap(call.callBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(8);
  EXPECT_EQ(server->Received<CS_GangCallBoss>().size(), 2u);
  EXPECT_EQ(sandbox::GuildFund(server->CurrentPlayer()), fund - 500) << "the fund that the question named";
  GangBossPanel& fight = *ready->bossPanel;
  ASSERT_TRUE(fight.node->ActiveSelf());
  EXPECT_FALSE(call.node->ActiveSelf());
  EXPECT_EQ(fight.hpText->Value(), "79.13%") << "two members struck it at once";
  EXPECT_FALSE(fight.noRankObj->ActiveSelf());
  ASSERT_EQ(fight.bossOneData->Ranks.size(), 2u);
  EXPECT_TRUE(Shows("Aldric Vane"));
  EXPECT_TRUE(Shows("52000"));
  Picture("GangBossWindowFight");

  // A member strikes: health and ranking follow the push.
  server->RunCommand("beaststrike 5001 100000");
  Frame(5);
  EXPECT_EQ(fight.hpText->Value(), "54.13%");
  EXPECT_EQ(fight.bossOneData->Ranks.front()->Name, "Cedric Marsh");

  // The tiers of its rewards, the last with "＞".
  Tap("GangBossWindow/fight/buttons/tiers");
  RunUntil([&] { return IsShown("GangBossScoreRankWindow"); }, 5s);
  Frame(3);
  EXPECT_TRUE(Shows("1"));
  EXPECT_TRUE(Shows("2-3"));
  EXPECT_TRUE(Shows("＞4"));
  // The first tier gives gold and food as they are: the chapters' reward cells, each marked as given.
  const auto tiers = UIManager::Instance().FindWindow<GangBossScoreRankWindow>()->grid;
  const auto first = tiers->ItemUsed.front()->Get<GangBossScoreRankItem>();
  ASSERT_EQ(first->grid->ItemUsed.Count(), 2);
  for (const auto& cell : first->grid->ItemUsed) {
    const auto award = cell->Get<WarChapterInfoAwardItem>();
    ASSERT_TRUE(award);
    EXPECT_EQ(award->types->index, 1 << 1);
  }
  Picture("GangBossScoreRankWindow");
  UIManager::Instance().FindWindow<GangBossScoreRankWindow>()->Close();
  Frame(3);

  // To the beast on the map.
  Tap("GangBossWindow/fight/buttons/go");
  EXPECT_TRUE(RunUntil([&] { return !IsShown("GangBossWindow"); }, 10s));
}

TEST_F(GuildBossJourney, TheRecordsListEveryCallOnceAndAnEmptyPushSaysThereIsNoBeast) {
  IntoTheCity();
  FoundAGuild();
  BuildTheFortress();
  server->RunCommand("grant 21:2000");
  const auto window = OpenTheBeasts();
  ASSERT_TRUE(window);
  Tap(window->selectPanel->callBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(8);
  // The troll is out, so the window opens on it; the wyrm can still be called from the record button.
  Tap(window->bossView->rightBtn->node);
  Frame(3);
  GangBossSelectPanel& select = *window->selectPanel;
  ASSERT_TRUE(select.node->ActiveSelf());
  for (int i = 0; i < 2; ++i) {
    if (i > 0) Tap("GangBossWindow/select/records/close");
    Frame(2);
    Tap("GangBossWindow/select/buttons/records");
    Frame(5);
  }
  EXPECT_TRUE(select.recordPanel->ActiveSelf());
  EXPECT_EQ(Gang().BossRecordList.size(), 1u) << "opened twice, each record once";
  EXPECT_TRUE(Shows("Ann called a guild beast onto the map."));
  Picture("GangBossRecords");
  Tap("GangBossWindow/select/records/close");
  Frame(2);

  // A long record: scrolled to its end, every row stands inside the frame, clear of its border and corners.
  const Ptr<GangHistory> line = Gang().BossRecordList.front();
  SC_GangBossRecord many{.LastIdx = 9, .End = 1};
  for (int i = 0; i < 9; ++i) many.History.push_back(line);
  server->Answer<CS_GangBossRecord>(many);
  Tap("GangBossWindow/select/buttons/records");
  Frame(5);
  for (int i = 0; i < 6; ++i) {
    Wheel(select.recordList->node, 5);
    Advance(0.5s);
  }
  const Rect frame = CanvasSpace::ScreenRect(select.recordPanel);
  const Rect view = CanvasSpace::ScreenRect(select.recordList->node);
  // The frame's border is some twenty units wide, and its corner ornaments stand higher than that.
  const float unit = frame.width / 520, side = 20 * unit, corner = 36 * unit;
  const Rect inside{frame.x + side, frame.y + corner, frame.width - 2 * side, frame.height - 2 * corner};
  int rows = 0;
  for (const auto& row : select.recordList->node->GetAllInChildren<GangHistoryListItem>()) {
    const Rect shown = CanvasSpace::ScreenRect(row->node).Intersection(view);
    if (shown.height < 1) continue;  // scrolled away
    ++rows;
    EXPECT_TRUE(test::Within(shown, inside, 0)) << "a record row reaches the frame's edge";
  }
  EXPECT_GE(rows, 3);
  Picture("GangBossRecordsScrolled");
  Tap("GangBossWindow/select/records/close");
  Frame(2);

  server->Push(SC_GangBossInfo{});
  Frame(3);
  EXPECT_TRUE(select.node->ActiveSelf());
  EXPECT_TRUE(select.noBossObj->ActiveSelf());
  EXPECT_FALSE(select.BtnObj->ActiveSelf());
  EXPECT_FALSE(window->bossView->leftBtn->node->ActiveSelf());
}

TEST_F(GuildBossJourney, OpenedByNameWithoutAGuildOrAnAnswerItCloses) {
  IntoTheCity();
  UIManager::Instance().OpenWindowByStrAndParam("GangBossWindow", {}, kFullScreen);
  Frame(3);
  EXPECT_TRUE(Shows("You are not in a guild."));
  EXPECT_FALSE(IsShown("GangBossWindow"));
  FoundAGuild();
  // A guild with no beast to call is told so.
  server->Answer<CS_GangBossInfo>(SC_GangBossInfo{});
  UIManager::Instance().OpenWindowByStrAndParam("GangBossWindow", {}, kFullScreen);
  EXPECT_TRUE(RunUntil([&] { return Shows("Your guild has no beasts to call."); }, 3s)) << AllTexts();
  EXPECT_EQ(LanguageManager::ToLanguage(11401), "Your guild has no beasts to call.");
  EXPECT_FALSE(IsShown("GangBossWindow"));
  server->Restore<CS_GangBossInfo>();
  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangBossInfo>();
  UIManager::Instance().OpenWindowByStrAndParam("GangBossWindow", {}, kFullScreen);
  Frame(3);
  RunUntil([&] { return !IsShown("GangBossWindow"); }, 30s);
  EXPECT_FALSE(IsShown("GangBossWindow"));
}

// The window's covers are held by the flows that need them: every opening is covered until its boss list is shown, a
// later opening of the window as its first, and a call answered without the list that the server pushes after it
// uncovers the call panel once that list may no longer come.
TEST_F(GuildBossJourney, EveryOpeningIsCoveredUntilItsListAndACallWhoseListNeverComesUncoversItsPanel) {
  IntoTheCity();
  FoundAGuild();
  BuildTheFortress();
  server->RunCommand("grant 21:1000");
  const Task<bool> house = Gang().GetGangHouse();
  RunUntil([&] { return !house.IsPending(); });
  const auto open = [&] {
    UIManager::Instance().OpenWindowByStrAndParam("GangBossWindow", {}, kFullScreen);
    Frame(3);
    return UIManager::Instance().FindWindow<GangBossWindow>();
  };
  Ref<GangBossWindow> window = open();
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunUntil([&] { return !window->mask->ActiveSelf(); }, 5s));
  window->Close();
  Frame(3);

  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangBossInfo>();
  window = open();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->mask->ActiveSelf()) << "opened again, it is covered until its list comes";
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangBossWindow"); }, 30s));
  EXPECT_FALSE(window->mask->ActiveSelf());
  server->Restore<CS_GangBossInfo>();

  window = open();
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunUntil([&] { return !window->mask->ActiveSelf(); }, 5s));
  GangBossSelectPanel& call = *window->selectPanel;
  ASSERT_TRUE(call.btnCostObj->ActiveSelf());
  server->Answer<CS_GangCallBoss>(SC_OperState{.MsgId = CS_GangCallBoss::kMsgId, .State = 1});
  Tap(call.callBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_EQ(server->Received<CS_GangCallBoss>().size(), 1u);
  EXPECT_TRUE(call.maskObj->ActiveSelf()) << "covered while the list may still come";
  Advance(test::Seconds(GangBossSelectPanel::kListWaitSeconds + 1));
  EXPECT_FALSE(call.maskObj->ActiveSelf());
  EXPECT_TRUE(CanTap(call.callBtn->node)) << WhyNotTappable(call.callBtn->node);
  server->Restore<CS_GangCallBoss>();
}

// Badges and tier titles: masks stay within their bits however far the numbers go, and an empty maximum is 0 %.
TEST(GuildBossFigures, BadgesTitlesAndHealth) {
  struct Place {
    int32_t rank;
    int mask;
  };
  for (const auto& [rank, mask] :
       {Place{1, 1}, Place{2, 2}, Place{3, 4}, Place{4, 8}, Place{9, 8}, Place{0, 1}, Place{-5, 1}, Place{200, 8}}) {
    EXPECT_EQ(GangBossListItem::BadgeMask(rank), mask) << rank;
  }
  EXPECT_EQ(GangBossScoreRankItem::BadgeMask(0), 1);
  EXPECT_EQ(GangBossScoreRankItem::BadgeMask(2), 4);
  EXPECT_EQ(GangBossScoreRankItem::BadgeMask(7), 8);
  EXPECT_EQ(GangBossScoreRankItem::BadgeMask(-1), 1);

  EXPECT_EQ(GangBossScoreRankItem::Title(1, 2, false), "1");
  EXPECT_EQ(GangBossScoreRankItem::Title(2, 4, false), "2-3");
  EXPECT_EQ(GangBossScoreRankItem::Title(4, 11, false), "4-10");
  EXPECT_EQ(GangBossScoreRankItem::Title(11, 0, true), "＞11");

  EXPECT_EQ(GangBossPanel::HealthRatio(50, 0), 0.0);
  EXPECT_EQ(GangBossPanel::HealthRatio(25, 100), 0.25);

  EXPECT_EQ(GangBossModelItem::ModelPosition("1,2.5,-3"), Vec3(1, 2.5f, -3));
  EXPECT_EQ(GangBossModelItem::ModelPosition("1,2"), Vec3(0, 0, 0));
  EXPECT_EQ(GangBossModelItem::ModelPosition("1,x,3"), Vec3(1, 0, 3));
}

}  // namespace
}  // namespace game
