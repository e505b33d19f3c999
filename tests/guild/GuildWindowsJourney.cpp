#include "city/buildings/BuildingManager.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "guild/CityBuildGang.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/flag/EditorFlagWindow.h"
#include "guild/help/GangHelpWindow.h"
#include "guild/home/GangWindow.h"
#include "guild/join/GangJoinWindow.h"
#include "guild/members/GangMemberWindow.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "social/chat/ChatManager.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class GuildWindowsJourney : public test::SandboxClientTest {
 protected:
  GuildWindowsJourney() {
    city_ = engine::SceneGraph::NewScene("MyCity");
    engine::SceneGraph::SetActiveScene(city_);
    LogIn();
    hud_ = UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true});
    hud_->InitButtonState(true);
    Frame(2);
  }
  ~GuildWindowsJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  static GangManager& Gang() { return *GameDocument::Instance()->GangManager; }

  void OpenGuild() {
    Tap("MainCityWindow/Bottom/guild/button/icon");
    Frame(3);
  }

  /// Founds "Oak Shield" through the founding page and lands in its hall.
  void FoundThroughTheWindow() {
    server->RunCommand("grant 10:500");
    OpenGuild();
    Tap("GangJoinWindow/bar/create");
    Type("GangJoinWindow/create/name/input", "Oak Shield");
    Type("GangJoinWindow/create/tag/input", "O");
    Type("GangJoinWindow/create/notice/input", "All are welcome.");
    Tap("GangJoinWindow/create/found");
    Frame(3);
  }

  Ref<engine::Scene> city_;
  Ref<MainCityWindow> hud_;
};

TEST_F(GuildWindowsJourney, WithoutAGuildTheJoinWindowListsEveryPageOpenGuildsFirstAndSearches) {
  OpenGuild();
  ASSERT_TRUE(IsShown("GangJoinWindow"));
  EXPECT_EQ(server->Received<CS_GangAllJoin>().size(), 3u);
  Picture("GangJoinWindow");
  // Open guilds by level, then power; the full one last.
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Iron Wardens");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang1/name"), "Oak and Ember");
  const auto join = UIManager::Instance().FindWindow<GangJoinWindow>();
  ASSERT_EQ(join->joinView->gangSideDatas.size(), 7u);
  EXPECT_EQ(join->joinView->gangSideDatas.back()->Name, "Silver Hawks");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang1/members"), "13/50");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang1/condition"), "Joins at once");

  // The short name finds a guild whose name does not hold it; an empty search shows the tab again.
  Type("GangJoinWindow/bar/search", "NTW");
  Tap("GangJoinWindow/bar/find");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Northwatch");
  EXPECT_EQ(UIManager::Instance().FindWindow<GangJoinWindow>()->joinView->view->gangSideDatas.size(), 1u);
  Picture("GangJoinWindowSearch");
  Type("GangJoinWindow/bar/search", "");
  Tap("GangJoinWindow/bar/find");
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 7u);

  // Applying moves a guild to the second tab, which has no one-key button; withdrawing leaves the row until redrawn.
  Tap("GangJoinWindow/guilds/gang0/apply");
  Frame(2);
  EXPECT_EQ(server->Received<CS_GangApplyJoin>().back()->Oper, 1);
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 6u);
  Tap("GangJoinWindow/bar/tabs/applied");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Iron Wardens");
  EXPECT_FALSE(IsShown("GangJoinWindow/bar/oneKey"));
  Tap("GangJoinWindow/guilds/gang0/withdraw");
  Frame(2);
  EXPECT_EQ(server->Received<CS_GangApplyJoin>().back()->Oper, 2);
  EXPECT_EQ(Gang().gangSideDic.at(100)->State, 0);
  Tap("GangJoinWindow/bar/tabs/open");
  Tap("GangJoinWindow/bar/tabs/applied");
  EXPECT_TRUE(IsShown("GangJoinWindow/guilds/empty/noneApplied"));
  EXPECT_FALSE(IsShown("GangJoinWindow/banner"));
  Picture("GangJoinWindowNoneApplied");
}

TEST_F(GuildWindowsJourney, NoAnswerToTheGuildListOpensNothing) {
  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangAllJoin>();
  OpenGuild();
  RunUntil([&] { return Shows("The guild list could not be loaded. Try again."); });
  EXPECT_FALSE(IsShown("GangJoinWindow"));
}

TEST_F(GuildWindowsJourney, FoundingChecksTheFormPicksAFlagAndOpensTheHall) {
  server->RunCommand("grant 10:500");
  OpenGuild();
  Tap("GangJoinWindow/bar/create");
  ASSERT_TRUE(IsShown("GangJoinWindow/create"));
  EXPECT_EQ(TextOf("GangJoinWindow/create/cost/count"), "500");
  Tap("GangJoinWindow/create/found");
  EXPECT_TRUE(Shows("Name your guild."));
  Type("GangJoinWindow/create/name/input", "Oakenshield");
  EXPECT_TRUE(IsShown("GangJoinWindow/create/name/mark/long"));  // eight letters or more
  Type("GangJoinWindow/create/name/input", "Oak Shield");
  Type("GangJoinWindow/create/tag/input", "O");
  EXPECT_TRUE(IsShown("GangJoinWindow/create/tag/mark/one"));
  Advance(3s);
  Tap("GangJoinWindow/create/found");
  EXPECT_TRUE(Shows("Write a notice of at most 20 letters."));
  EXPECT_TRUE(server->Received<CS_GangCreate>().empty());
  Type("GangJoinWindow/create/notice/input", "All are welcome.");
  Picture("CreateGangView");

  // The editor starts at the flag shown and hands back what was picked.
  Tap("GangJoinWindow/create/flagRow/edit");
  ASSERT_TRUE(IsShown("EditorFlagWindow"));
  const auto editor = UIManager::Instance().FindWindow<EditorFlagWindow>();
  EXPECT_EQ(editor->currColorId, 1001);
  EXPECT_EQ(editor->currFlagId, 3001);
  Picture("EditorFlagWindow");
  Advance(1s);
  // Without the list neither stays open, drawn or not.
  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangAllJoin>();
  UIManager::Instance().OpenWindowByStrAndParam("GangHelpWindow", {}, kFullScreen);
  Advance(6s);
  EXPECT_FALSE(IsShown("GangHelpWindow"));
  EXPECT_FALSE(IsShown("GangJoinWindow"));
}

TEST_F(GuildWindowsJourney, TheGuildHallBuildingEntersTheGuild) {
  AllowError("format error");  // a hall made bare, without its template's lock and pictures
  const Ref<engine::Node> hall = engine::Node::Create("guildHall");
  const Ref<CityBuildGang> building = hall->Add<CityBuildGang>();
  building->FunctionBtnClick_3();
  Frame(3);
  EXPECT_TRUE(IsShown("GangJoinWindow"));
  UIManager::Instance().FinishWindow<GangJoinWindow>();
  FoundThroughTheWindow();
  UIManager::Instance().FinishWindow<GangWindow>();
  Frame(2);
  building->FunctionBtnClick_3();
  Frame(3);
  EXPECT_TRUE(IsShown("GangWindow"));
  hall->Destroy();
}

}  // namespace
}  // namespace game
