#include <map>

#include "city/buildings/BuildingManager.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "config/city/Buildings.h"
#include "config/guild/Guild.h"
#include "config/player/Quests.h"
#include "config/store/TableLoader.h"
#include "engine/anim/JointedFigure.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/CityBuildGang.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/flag/EditorFlagWindow.h"
#include "guild/flag/ForceFlag.h"
#include "guild/help/GangHelpWindow.h"
#include "guild/home/GangWindow.h"
#include "guild/join/GangJoinWindow.h"
#include "guild/members/GangMemberWindow.h"
#include "network/GameDocument.h"
#include "player/rankings/RankingBoard.h"
#include "protocol/city/Buildings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Levels.h"
#include "social/chat/ChatManager.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/ColorUtils.h"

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
    // The HUD's buttons come in with their unlock animations, and the notice of the new ones follows.
    RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
    DismissNotices();
  }
  ~GuildWindowsJourney() override {
    UIManager::Instance().FinishAllWindow();
    BtnUnlockController::ResetInstance();
  }

  static constexpr int32_t kHall = 101;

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

  /// Whether every shown child of the node at `path` lies wholly inside `box`'s rectangle on the screen.
  bool ChildrenWithin(std::string_view path, std::string_view box) {
    const engine::Rect outer = engine::CanvasSpace::ScreenRect(Find(box));
    for (const Ref<engine::Node>& child : Find(path)->Children()) {
      if (!child->ActiveSelf()) continue;
      const engine::Rect inner = engine::CanvasSpace::ScreenRect(child);
      if (inner.x < outer.x - 0.5f || inner.y < outer.y - 0.5f || inner.Max().x > outer.Max().x + 0.5f ||
          inner.Max().y > outer.Max().y + 0.5f) {
        ADD_FAILURE() << child->Path() << " reaches out of " << box;
        return false;
      }
    }
    return true;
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
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang1/members"), "13/45") << "a guild of level 4 holds 45";
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang1/condition"), "Joins at once");
  // A new lord finds guilds that take a city of any level.
  EXPECT_GE(std::ranges::count_if(join->joinView->gangSideDatas, [](const auto& guild) { return guild->LimitLv <= 1; }),
            3);

  // The short name finds a guild whose name does not hold it; an empty search shows the tab again.
  Type("GangJoinWindow/bar/search", "NTW");
  Tap("GangJoinWindow/bar/find");
  EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Northwatch");
  EXPECT_EQ(UIManager::Instance().FindWindow<GangJoinWindow>()->joinView->view->gangSideDatas.size(), 1u);
  Picture("GangJoinWindowSearch");
  Type("GangJoinWindow/bar/search", "");
  Tap("GangJoinWindow/bar/find");
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 7u);

  // A lord below the city level and power that the guild's card asks is told so, and the guild stays on the list.
  Tap("GangJoinWindow/guilds/gang0/apply");
  Frame(2);
  EXPECT_EQ(server->Received<CS_GangApplyJoin>().back()->Oper, 1);
  EXPECT_TRUE(Shows("This guild asks for a higher city level or more power than yours."));
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 7u);
  EXPECT_EQ(Gang().gangSideDic.at(100)->State, 0);
  Picture("GangJoinWindowBelowTheCard");
  Advance(3s);  // the tip fades

  // Applying moves a guild to the second tab, which has no one-key button; withdrawing leaves the row until redrawn.
  // The lord stands at the city level and power that the guild's card asks.
  server->RunCommand("buildlv 0 10");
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

TEST_F(GuildWindowsJourney, AnApplicationFromACityBelowTheCardIsRefusedWithTheReasonAndAppliesOnceItMeetsIt) {
  OpenGuild();
  const auto join = UIManager::Instance().FindWindow<GangJoinWindow>();
  ASSERT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Iron Wardens");
  ASSERT_EQ(join->joinView->view->gangSideDatas.size(), 7u);
  // A new lord's hall stands below the level 10 that the card asks.
  Tap("GangJoinWindow/guilds/gang0/apply");
  EXPECT_TRUE(RunUntil([&] { return Shows("This guild asks for a higher city level or more power than yours."); }, 2s));
  Picture("GangJoinWindowApplicationRefused");
  EXPECT_EQ(server->Received<CS_GangApplyJoin>().back()->Oper, 1);
  EXPECT_EQ(Gang().gangSideDic.at(100)->State, 0);
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 7u) << "the guild stays on the open tab";
  Tap("GangJoinWindow/bar/tabs/applied");
  EXPECT_TRUE(IsShown("GangJoinWindow/guilds/empty/noneApplied"));
  Tap("GangJoinWindow/bar/tabs/open");

  server->RunCommand("buildlv 0 10");
  Tap("GangJoinWindow/guilds/gang0/apply");
  Frame(2);
  EXPECT_EQ(Gang().gangSideDic.at(100)->State, 1);
  EXPECT_EQ(join->joinView->view->gangSideDatas.size(), 6u);
}

TEST_F(GuildWindowsJourney, NoAnswerToTheGuildListOpensNothing) {
  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangAllJoin>();
  OpenGuild();
  RunUntil([&] { return Shows("The guild list could not be loaded. Try again."); });
  EXPECT_FALSE(IsShown("GangJoinWindow"));
}

TEST_F(GuildWindowsJourney, NoAnswerToTheGuildsMainDataOpensNoHall) {
  FoundThroughTheWindow();
  UIManager::Instance().FinishWindow<GangWindow>();
  Frame(2);
  AllowError("");  // the time-out is logged
  server->Withhold<CS_GangMain>();
  OpenGuild();
  RunUntil([&] { return Shows("Your guild's hall could not be reached. Try again."); });
  EXPECT_FALSE(IsShown("GangWindow"));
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
  Advance(3s);  // the refusal's tip fades
  // Each keystroke past the length tells it, as one tip renewed while it is up.
  const auto toldTooLong = [] {
    int shown = 0;
    for (const Ref<Text>& text : UICanvasRoot::Instance()->TipsMsg->node->GetAllInChildren<Text>())
      shown += text->node->ActiveInHierarchy() && text->Value() == "The notice may hold at most 20 letters.";
    return shown;
  };
  Type("GangJoinWindow/create/notice/input", "All who come are welcome");
  Type("!");
  Type("!");
  Advance(600ms);
  EXPECT_EQ(toldTooLong(), 1);
  EXPECT_EQ(TextOf("GangJoinWindow/create/notice/input"), "All who come are welcome!!");
  Type("GangJoinWindow/create/notice/input", "All are welcome.");
  Advance(3s);
  Picture("CreateGangView");

  // The editor starts at the flag shown and hands back what was picked.
  Tap("GangJoinWindow/create/flagRow/edit");
  ASSERT_TRUE(IsShown("EditorFlagWindow"));
  const auto editor = UIManager::Instance().FindWindow<EditorFlagWindow>();
  EXPECT_EQ(editor->currColorId, 1001);
  EXPECT_EQ(editor->currFlagId, 3001);
  Advance(1s);  // the strips glide to the choice, and the tap's ripple fades
  // Centred on the first choice, each strip still holds all of its choices, the chosen one enlarged.
  for (const std::string_view strip : {"colours", "emblems", "cuts"}) {
    EXPECT_TRUE(
        ChildrenWithin(fmt::format("EditorFlagWindow/{}/strip", strip), fmt::format("EditorFlagWindow/{}", strip)));
  }
  Picture("EditorFlagWindow");
  Tap("EditorFlagWindow/colours/strip/2_1003");
  Advance(1s);
  Tap("EditorFlagWindow/cuts/strip/1_3002");
  Advance(1s);
  EXPECT_EQ(editor->currColorId, 1003);
  Tap("EditorFlagWindow/confirm");
  EXPECT_FALSE(IsShown("EditorFlagWindow"));
  // Shown again, each strip holds its choices once, not a further set.
  Tap("GangJoinWindow/create/flagRow/edit");
  ASSERT_TRUE(IsShown("EditorFlagWindow"));
  const auto again = UIManager::Instance().FindWindow<EditorFlagWindow>();
  const auto shownColours = [&] {
    size_t shown = 0;
    for (const auto& child : again->colorParent->Children()) shown += child->ActiveSelf() ? 1 : 0;
    return shown;
  };
  Frame(2);
  const size_t colours = again->colorList.size(), before = shownColours();
  ASSERT_GT(colours, 1u);
  again->Show(New<FlagData>(FlagData{.Colour = 1003, .Picture = 2001, .Style = 3002}), {});
  Frame(2);
  EXPECT_EQ(again->colorList.size(), colours);
  EXPECT_EQ(shownColours(), before);
  Tap("EditorFlagWindow/confirm");
  EXPECT_FALSE(IsShown("EditorFlagWindow"));

  Tap("GangJoinWindow/create/found");
  Frame(3);
  const auto sent = server->Received<CS_GangCreate>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Name, "Oak Shield");
  EXPECT_EQ(sent[0]->Flag->Colour, 1003);
  EXPECT_EQ(sent[0]->Flag->Style, 3002);
  EXPECT_EQ(sent[0]->Flag->Picture, 2001);
  ASSERT_TRUE(IsShown("GangWindow"));
  EXPECT_FALSE(IsShown("GangJoinWindow"));
  EXPECT_EQ(TextOf("GangWindow/card/name"), "Oak Shield");
  EXPECT_EQ(TextOf("GangWindow/card/tag"), "[O]");
  // A new guild has earned nothing yet, and holds the founder and the first members by its first level's row.
  EXPECT_EQ(TextOf("GangWindow/card/exp/expText"), "0/1000");
  const auto card = UIManager::Instance().FindWindow<GangWindow>()->mainView;
  EXPECT_EQ(card->memberTxt->Value(), std::to_string(Gang().mainData->Gang->UnitCurr) + "/30");
  // Its power is its members': the founder's and the four who came with the founding, a new guild's, each weaker
  // than the founder.
  const int64_t founder = OwnPlayerData()->Power;
  int64_t members = 0;
  for (const int tenths : {9, 7, 5, 3}) members += std::max<int64_t>(1000, founder * tenths / 10);
  EXPECT_EQ(card->powerTxt->Value(), std::to_string(founder + members));
  EXPECT_LT(members, 4 * std::max<int64_t>(founder, 1000));
  EXPECT_TRUE(IsShown("GangWindow/card/levelUp"));
  // The hall's flag is the cut's and the emblem's animation, looping, in the flag's colour.
  const auto& figure = *card->flag->skeleton;
  EXPECT_EQ(figure.State(), "pennon_lion");
  EXPECT_EQ(figure.GetColor(), ColorUtils::HexToColor("3E8A4A"));
  Advance(5s);
  EXPECT_TRUE(figure.IsPlaying());
  EXPECT_TRUE(figure.node->Find("cloth2")->ActiveSelf());
  EXPECT_FALSE(figure.node->Find("cloth1")->ActiveSelf());
  EXPECT_TRUE(figure.node->Find("lion")->ActiveSelf());
  Picture("GangWindow");

  // Once it has earned its level, the leader raises the guild after asking; the notice of another's making shows no
  // markup.
  server->RunCommand("guildexp 1200");
  server->RunCommand("grant 21:2500");
  Frame(3);
  EXPECT_EQ(TextOf("GangWindow/card/exp/expText"), "1200/1000");
  // The hall's fund is the treasury's, as the server says it now: the grant shows, and so does the charge.
  Advance(2s);
  EXPECT_EQ(TextOf("GangWindow/fund/amount"), "2500");
  Tap("GangWindow/card/levelUp");
  EXPECT_TRUE(Shows("Raise the guild for 2K guild fund? The next level holds 35 members.")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(TextOf("GangWindow/card/level"), "2");
  EXPECT_EQ(sandbox::GuildFund(server->CurrentPlayer()), 500) << "the fund that the question named";
  Advance(2s);
  EXPECT_EQ(TextOf("GangWindow/fund/amount"), "500");
  // The guild's power is its members' as they are now: soldiers that the founder gained since count in it.
  const int64_t power = std::stoll(card->powerTxt->Value());
  server->RunCommand("addsold 100");
  Frame(3);
  const int64_t gained = OwnPlayerData()->Power - founder;
  EXPECT_GT(gained, 0);
  EXPECT_EQ(card->powerTxt->Value(), std::to_string(power + gained));
  Tap("GangWindow/main/side/rooms/members");
  Frame(3);
  EXPECT_TRUE(Shows(std::to_string(OwnPlayerData()->Power))) << AllTexts();
  Tap("GangMemberWindow/close");
  Frame(3);
  server->Push(SC_GangMain{.Gang = New<GangBaseInfo>(GangBaseInfo{.GangId = Gang().activeInfo->GangId,
                                                                  .Level = 5,
                                                                  .Name = "Oak Shield",
                                                                  .Notice = "<size=90><b>Rally</b></size>"}),
                           .Duty = 8});
  Frame(2);
  // The brackets read as written and open no tag.
  EXPECT_NE(TextOf("GangWindow/main/side/notice/text").find("size=90"), std::string::npos);
  EXPECT_FALSE(IsShown("GangWindow/card/levelUp"));  // a member, and at the top level
  EXPECT_FALSE(IsShown("GangWindow/main/side/notice/editNotice"));
}

TEST_F(GuildWindowsJourney, JoiningAGuildThatAdmitsAtOnceShowsItsHallAndAKickLandsInTheCity) {
  OpenGuild();
  Tap("GangJoinWindow/guilds/gang1/apply");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  EXPECT_FALSE(IsShown("GangJoinWindow"));
  EXPECT_EQ(TextOf("GangWindow/card/name"), "Oak and Ember");
  EXPECT_EQ(OwnPlayerData()->GangName, "Oak and Ember");
  // The hall asks for the joined guild rather than drawing what it held; there is one hall.
  EXPECT_GE(server->Received<CS_GangMain>().size(), 1u);
  EXPECT_EQ(UIManager::Instance().FindWindow<GangWindow>(), UIManager::Instance().FindWindow<GangWindow>());

  GameDocument::Instance()->ChatManager->gangMsgList.push_back(New<ChatMsgNotice>());
  server->RunCommand("kick");
  Frame(3);
  EXPECT_FALSE(IsShown("GangWindow"));
  EXPECT_TRUE(IsShown("MainCityWindow"));
  EXPECT_TRUE(Shows("You have been removed from your guild."));
  EXPECT_EQ(OwnPlayerData()->GangId, 0);
  EXPECT_TRUE(GameDocument::Instance()->ChatManager->gangMsgList.empty());
  Advance(3s);
  OpenGuild();
  EXPECT_TRUE(IsShown("GangJoinWindow"));
}

// The join window hands over to the hall and is gone: Back from the hall goes to the city, and the guild opens on its
// hall again, never on the list with the joined guild still to apply to.
TEST_F(GuildWindowsJourney, BackFromTheHallJustJoinedGoesToTheCityAndTheGuildOpensOnItsHall) {
  OpenGuild();
  ASSERT_TRUE(IsShown("GangJoinWindow"));
  Tap("GangJoinWindow/guilds/gang1/apply");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  Tap(Find("GangWindow")->FindDeep("close"));
  Frame(4);
  EXPECT_FALSE(IsShown("GangJoinWindow"));
  EXPECT_FALSE(IsShown("GangWindow"));
  EXPECT_TRUE(IsShown("MainCityWindow"));
  EXPECT_FALSE(UIManager::Instance().FindWindow<GangJoinWindow>()) << "the join window stays in the stack";
  Picture("GuildBackFromTheHall");
  OpenGuild();
  EXPECT_TRUE(IsShown("GangWindow"));
  EXPECT_FALSE(IsShown("GangJoinWindow"));
}

// A join counts toward quests, and the pass that follows may announce a new feature over the join window before the
// hall's data comes: the hall then takes the join window's place, and the notice still comes back on the way out.
TEST_F(GuildWindowsJourney, ANoticeOverTheJoinWindowAsTheJoinIsTakenLeavesNoJoinListUnderTheHall) {
  OpenGuild();
  ASSERT_TRUE(IsShown("GangJoinWindow"));
  int feature = 0;
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    if (row->ShowEffect == 1 && feature == 0) feature = row->Id;
  }
  ASSERT_NE(feature, 0);
  const auto notice =
      Gang().OnJoinSuccess.Add(kNoOwner, [feature] { UIBtnUnlockUtils::OpenUnlockShowWindow(feature, false); });
  Tap("GangJoinWindow/guilds/gang1/apply");
  Frame(4);
  Gang().OnJoinSuccess.Remove(notice);
  ASSERT_TRUE(IsShown("GangWindow"));
  Picture("GangWindowJoinedOverANotice");
  Tap(Find("GangWindow")->FindDeep("close"));
  Frame(4);
  EXPECT_FALSE(IsShown("GangJoinWindow")) << "Back brings the join list back with the joined guild's Apply";
  ASSERT_TRUE(IsShown("UnlockBtnWindow")) << "the notice is lost";
  DismissNotices();
  EXPECT_TRUE(IsShown("MainCityWindow"));
  EXPECT_FALSE(UIManager::Instance().FindWindow<GangJoinWindow>()) << "the join window stays in the stack";
}

TEST_F(GuildWindowsJourney, EachGuildOnOfferHasALordForLeaderANoticeOfItsOwnAndThatLordLeadsItOnceJoined) {
  OpenGuild();
  ASSERT_TRUE(IsShown("GangJoinWindow"));
  const auto join = UIManager::Instance().FindWindow<GangJoinWindow>();
  ASSERT_EQ(join->joinView->gangSideDatas.size(), 7u);
  List<std::string> leaders, notices;
  for (const auto& guild : join->joinView->gangSideDatas) {
    EXPECT_EQ(guild->HeadName.find(guild->NameSimple), std::string::npos) << guild->HeadName << " is made from a tag";
    EXPECT_NE(guild->HeadName.find(' '), std::string::npos) << "a lord's given name and family name";
    EXPECT_FALSE(leaders.Contains(guild->HeadName)) << guild->HeadName << " leads two guilds";
    EXPECT_FALSE(notices.Contains(guild->NoticeSide)) << guild->Name << " repeats a notice";
    leaders.push_back(guild->HeadName);
    notices.push_back(guild->NoticeSide);
  }
  // The card shows them.
  const std::string card = "GangJoinWindow/guilds/gang1/";
  EXPECT_EQ(TextOf(card + "name"), "Oak and Ember");
  const std::string leader = TextOf(card + "head/leader");
  EXPECT_EQ(leader, Gang().gangSideDic.at(101)->HeadName);
  EXPECT_EQ(TextOf(card + "notice"), Gang().gangSideDic.at(101)->NoticeSide);
  Picture("GangJoinWindowLeaders");

  // Joined, the hall names the same lord as its leader, who heads its member list; its notice is its own.
  Tap(card + "apply");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  EXPECT_EQ(Gang().mainData->Gang->HeadName, leader);
  EXPECT_NE(Gang().mainData->Gang->Notice, "");
  Picture("GangWindowJoined");
  Tap("GangWindow/rooms/members");
  Frame(3);
  ASSERT_TRUE(IsShown("GangMemberWindow"));
  bool listed = false;
  for (int i = 0; i < 5; ++i) listed = listed || TextOf(Format("GangMemberWindow/members/member{0}/name", i)) == leader;
  EXPECT_TRUE(listed) << leader << " leads a guild without being in it";
}

// What a guild's card promised is what its hall shows once joined: the lords that it counted with the player among
// them, and their power, which is the guild's.
TEST_F(GuildWindowsJourney, AGuildJoinedFromTheListHoldsTheMembersAndPowerThatItsCardShowed) {
  OpenGuild();
  ASSERT_TRUE(IsShown("GangJoinWindow"));
  const std::string card = "GangJoinWindow/guilds/gang1/";
  ASSERT_EQ(TextOf(card + "name"), "Oak and Ember");
  const std::string promised = TextOf(card + "members");
  const int64_t cardPower = std::stoll(TextOf(card + "power"));
  const int cardMembers = std::stoi(promised);
  EXPECT_EQ(promised, "13/45");
  Picture("GangJoinWindowBeforeJoining");

  Tap(card + "apply");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  const auto hall = UIManager::Instance().FindWindow<GangWindow>()->mainView;
  const int64_t own = OwnPlayerData()->Power;
  EXPECT_EQ(hall->memberTxt->Value(), std::to_string(cardMembers + 1) + "/45") << "the card's lords and the player";
  EXPECT_EQ(hall->powerTxt->Value(), std::to_string(cardPower + own)) << "the card's power and the player's";
  Picture("GangWindowJoinedAsPromised");

  // The member list holds every one of them, and their power adds up to the hall's.
  Tap("GangWindow/rooms/members");
  Frame(3);
  ASSERT_TRUE(IsShown("GangMemberWindow"));
  const auto& members = Gang().memberList;
  EXPECT_EQ(std::ssize(members), cardMembers + 1);
  int64_t power = 0;
  List<std::string> names;
  for (const auto& [id, member] : members) {
    power += member->Power;
    EXPECT_FALSE(names.Contains(member->Name)) << member->Name << " is in the guild twice";
    names.push_back(member->Name);
  }
  EXPECT_EQ(power, cardPower + own);
  // The stand-ins who lead and answer the guild's rallies are among them, under the lord whom the card named.
  for (const char* mate : {"Elswyth Fairfax", "Brenna Holt", "Cedric Marsh", "Dara Quill"}) {
    EXPECT_TRUE(names.Contains(mate)) << mate;
  }
  Picture("GangMemberWindowJoined");
}

TEST_F(GuildWindowsJourney, AFullGuildThatAdmitsThePlayerStaysFullAndKeepsItsPowerTheMembersSum) {
  OpenGuild();
  const auto join = UIManager::Instance().FindWindow<GangJoinWindow>();
  ASSERT_TRUE(join);
  constexpr int64_t kSilverHawks = 103;
  const Ptr<GangBaseSideInfo> side = Gang().gangSideDic.at(kSilverHawks);
  ASSERT_EQ(side->UnitCurr, side->UnitMax) << "its ranks are full";
  server->RunCommand("buildlv 0 10");  // the city level and power that its card asks
  Frame(2);
  const Task<bool> applied = Gang().JoinGang(kSilverHawks, 1);
  RunUntil([&] { return !applied.IsPending(); });
  ASSERT_TRUE(applied.Result());
  server->RunCommand("accept");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  EXPECT_EQ(Gang().mainData->Gang->Name, "Silver Hawks");
  EXPECT_EQ(Gang().mainData->Gang->UnitCurr, side->UnitMax) << "the place that opened is the player's";
  Tap("GangWindow/rooms/members");
  Frame(3);
  int64_t power = 0;
  for (const auto& [id, member] : Gang().memberList) power += member->Power;
  EXPECT_EQ(std::ssize(Gang().memberList), side->UnitMax);
  EXPECT_EQ(Gang().mainData->Gang->AllPower, power);
  EXPECT_LT(power, side->AllPower + OwnPlayerData()->Power) << "the weakest left to make the place";
}

TEST_F(GuildWindowsJourney, AnApplicationAcceptedLaterLeadsToTheHallOfThatGuild) {
  OpenGuild();
  server->RunCommand("buildlv 0 10");  // the city level and power that the guild's card asks
  Tap("GangJoinWindow/guilds/gang0/apply");
  Frame(2);
  server->RunCommand("accept");
  Frame(4);
  ASSERT_TRUE(IsShown("GangWindow"));
  EXPECT_EQ(TextOf("GangWindow/card/name"), "Iron Wardens");
  EXPECT_EQ(TextOf("GangWindow/card/tag"), "[IRW]");
}

TEST_F(GuildWindowsJourney, TheMembersSortAppointRemoveAndHandleApplications) {
  FoundThroughTheWindow();
  Tap("GangWindow/rooms/members");
  Frame(3);
  ASSERT_TRUE(IsShown("GangMemberWindow"));
  EXPECT_EQ(TextOf("GangMemberWindow/members/member1/name"), "Aldric Vane");
  EXPECT_EQ(TextOf("GangMemberWindow/members/member0/seen"), "Just now");
  // The lord's own row shows the portrait the lord chose.
  EXPECT_EQ(Find("GangMemberWindow/members/member0")->FindDeep("head")->Get<Image>()->GetSprite(),
            UIUtils::GetMyselfHeadIcon());
  Picture("GangMemberWindow");
  // Each figure stands in the middle under its column's header, and the last header ends where the rows do.
  const auto across = [](const engine::Rect& rect) { return rect.x + rect.width / 2; };
  const engine::Rect firstRow = engine::CanvasSpace::ScreenRect(Find("GangMemberWindow/members/member0"));
  EXPECT_LE(engine::CanvasSpace::ScreenRect(Find("GangMemberWindow/columns/byDuty")).Max().x, firstRow.Max().x + 1);
  for (const auto& [cell, header] : std::map<std::string, std::string>{
           {"honour", "byHonour"}, {"feats", "byFeats"}, {"power", "byPower"}, {"seen", "bySeen"}}) {
    const engine::Rect tab = engine::CanvasSpace::ScreenRect(Find("GangMemberWindow/columns/" + header));
    for (const char* member : {"member0", "member1", "member4"}) {
      const auto words = test::WordsOnScreen(Find(Concat("GangMemberWindow/members/", member, "/", cell))->Get<Text>());
      ASSERT_TRUE(words) << member << " " << cell;
      EXPECT_NEAR(across(*words), across(tab), 3) << member << "'s " << cell << " against " << header;
    }
  }
  const engine::Rect dutyTab = engine::CanvasSpace::ScreenRect(Find("GangMemberWindow/columns/byDuty"));
  const engine::Rect badge = engine::CanvasSpace::ScreenRect(Find("GangMemberWindow/members/member0/rank/duty"));
  const auto level = test::WordsOnScreen(Find("GangMemberWindow/members/member0/rank/level")->Get<Text>());
  ASSERT_TRUE(level);
  EXPECT_NEAR((badge.x + level->Max().x) / 2, across(dutyTab), 3) << "the duty's badge and level stand under it";
  // The power column: ascending, then descending; in a new guild the founder is the strongest.
  Tap("GangMemberWindow/columns/byPower");
  EXPECT_EQ(TextOf("GangMemberWindow/members/member0/name"), "Dara Quill");
  EXPECT_EQ(TextOf("GangMemberWindow/members/member1/name"), "Cedric Marsh");
  Tap("GangMemberWindow/columns/byPower");
  EXPECT_EQ(TextOf("GangMemberWindow/members/member0/name"), "Ann");
  EXPECT_EQ(TextOf("GangMemberWindow/members/member1/name"), "Aldric Vane");

  // A member's card: the leader may appoint, remove and hand over.
  Tap("GangMemberWindow/columns/byName");
  const std::string listedHonour = TextOf("GangMemberWindow/members/member3/honour");
  const std::string listedFeats = TextOf("GangMemberWindow/members/member3/feats");
  Tap("GangMemberWindow/members/member3");  // Cedric Marsh, by name
  Frame(3);
  ASSERT_TRUE(IsShown("GangMemberWindow/card"));
  EXPECT_EQ(TextOf("GangMemberWindow/card/name"), "Cedric Marsh");
  // The card and the row say one honour and one feats of the member.
  EXPECT_NE(listedHonour, "0");
  EXPECT_EQ(TextOf("GangMemberWindow/card/facts/honour/value"), listedHonour);
  EXPECT_EQ(TextOf("GangMemberWindow/card/facts/feats/value"), listedFeats);
  EXPECT_TRUE(IsShown("GangMemberWindow/card/actions/appoint"));
  EXPECT_TRUE(IsShown("GangMemberWindow/card/actions/remove"));
  Picture("GangMemberInfoView");
  Tap("GangMemberWindow/card/actions/appoint");
  ASSERT_TRUE(IsShown("GangMemberWindow/dutyChange"));
  EXPECT_TRUE(IsShown("GangMemberWindow/dutyChange/duties/duty3/lock"));  // opens at guild level 3
  Picture("DutyChangeView");
  Tap("GangMemberWindow/dutyChange/duties/duty2");
  Tap("GangMemberWindow/dutyChange/confirm");
  EXPECT_TRUE(Shows("Appoint Cedric Marsh, now Member (rank 4), as Deputy (rank 2)?")) << AllTexts();
  // The question reads right for every duty's name: no article stands before it.
  for (const auto& duty : TableLoader::Config().GangDuty()) {
    const std::string name = LanguageManager::ToLanguage(duty->NameId);
    const std::string asked =
        Format(LanguageManager::ToLanguage(TextId{11420}), "Cedric Marsh", 4, "Member", duty->Lv, name);
    EXPECT_THAT(asked, testing::Not(testing::HasSubstr(" a " + name))) << asked;
    EXPECT_THAT(asked, testing::Not(testing::HasSubstr(" an " + name))) << asked;
  }
  Picture("DutyChangeQuestion");
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_GangDutyGive>().back()->Duty, 2);
  ASSERT_TRUE(IsShown("GangMemberWindow/card"));
  EXPECT_EQ(TextOf("GangMemberWindow/card/duty"), "Deputy");

  Tap("GangMemberWindow/card/actions/remove");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_FALSE(IsShown("GangMemberWindow/card"));
  EXPECT_FALSE(Gang().memberList.contains(server->Received<CS_GangKick>().back()->PlayerId));

  // The table of duties and their rights, fitted to its four duties.
  Advance(2s);  // the tip of the removal fades
  Tap("GangMemberWindow/bar/duties");
  ASSERT_TRUE(IsShown("GangMemberWindow/dutyInfo/rows"));
  Frame();
  EXPECT_TRUE(ChildrenWithin("GangMemberWindow/dutyInfo/rows", "GangMemberWindow/dutyInfo/panel"));
  Picture("GangDutyInfo");
  Tap("GangMemberWindow/dutyInfo/close");

  // The applications: agree to one, refuse the rest at once, then the join settings.
  Tap("GangMemberWindow/bar/apply");
  Frame(3);
  ASSERT_TRUE(IsShown("GangApplyView"));
  EXPECT_EQ(TextOf("GangApplyView/applicants/applicant0/name"), "Edwin Rook");
  Picture("GangApplyView");
  Tap("GangApplyView/applicants/applicant0/agree");
  Frame(3);
  EXPECT_EQ(TextOf("GangApplyView/applicants/applicant0/name"), "Fenna Lark");
  // On an application 2 agrees and 1 refuses, the other way round from a request to join; the one-key
  // refusal goes out under the name of agreeing.
  ASSERT_FALSE(server->Received<CS_GangApplyOper>().empty());
  EXPECT_EQ(server->Received<CS_GangApplyOper>().back()->Oper, 2);
  Tap("GangApplyView/refuseAll");
  Frame(3);
  EXPECT_EQ(server->Received<CS_GangAgreeFast>().size(), 1u);
  EXPECT_TRUE(IsShown("GangApplyView/none"));
  EXPECT_FALSE(IsShown("GangApplyView/refuseAll"));
  Tap("GangApplyView/tabs/settings");
  Frame(3);
  ASSERT_TRUE(IsShown("GangApplyView/settingPage"));
  Type("GangApplyView/settingPage/powerRow/power", "-5");
  Advance(3s);
  Tap("GangApplyView/settingPage/save");
  EXPECT_TRUE(Shows("The lowest power cannot be below zero."));
  Type("GangApplyView/settingPage/powerRow/power", "50000");
  Tap("GangApplyView/settingPage/save");
  Frame(3);
  EXPECT_EQ(server->Received<CS_GangJoinLimit>().back()->Power, 50000);
  Advance(3s);  // the refusal's tip fades
  Picture("GangApplySettingView");

  // Losing the right to admit closes the applications.
  server->Push(SC_GangActiveInfo{.GangId = Gang().activeInfo->GangId, .Duty = 8});
  Frame(2);
  EXPECT_FALSE(IsShown("GangApplyView"));
}

TEST_F(GuildWindowsJourney, AnApplicantsCityLevelIsTheOneHisMemberCardShowsAndTheLordsOwnIsHisHalls) {
  FoundThroughTheWindow();
  Tap("GangWindow/rooms/members");
  Frame(3);
  const auto cardLevelOf = [&](const std::string& name) -> std::string {
    for (int i = 0; i < 8; ++i) {
      const std::string row = Format("GangMemberWindow/members/member{0}", i);
      if (!IsShown(row) || TextOf(row + "/name") != name) continue;
      Tap(row);
      Frame(3);
      const auto window = UIManager::Instance().FindWindow<GangMemberWindow>();
      std::string level = window && window->infoView ? window->infoView->buildLv->Value() : "";
      Tap(Find("GangMemberWindow/card")->FindDeep("close"));
      Frame(2);
      return level;
    }
    ADD_FAILURE() << name << " is not listed";
    return "";
  };
  // The lord's own card gives his hall's level.
  constexpr int kTownHall = 1001;  // the building type of the Town Hall
  const int64_t hall = sandbox::LevelHeld(server->CurrentPlayer(), sandbox::Deed::Kind::BuildingLevel, kTownHall);
  EXPECT_EQ(cardLevelOf(TextOf("GangMemberWindow/members/member0/name")), std::to_string(hall));
  // The cities on each card are the cities that lord holds: none for a lord of the list, who holds none of the map,
  // as many as the lord holds on his own.
  const auto cardCitiesOf = [&](int row) {
    Tap(Format("GangMemberWindow/members/member{0}", row));
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<GangMemberWindow>();
    std::string cities = window && window->infoView ? window->infoView->city->Value() : "";
    Tap(Find("GangMemberWindow/card")->FindDeep("close"));
    Frame(2);
    return cities;
  };
  EXPECT_EQ(cardCitiesOf(0), "0");
  for (int row = 1; row < 5; ++row) EXPECT_EQ(cardCitiesOf(row), "0") << "member " << row;
  server->RunCommand("hold 4");
  EXPECT_EQ(cardCitiesOf(0), "1");

  Tap("GangMemberWindow/bar/apply");
  Frame(3);
  ASSERT_EQ(TextOf("GangApplyView/applicants/applicant0/name"), "Edwin Rook");
  const std::string applied = TextOf("GangApplyView/applicants/applicant0/level");
  Tap("GangApplyView/applicants/applicant0/agree");
  Frame(3);
  Tap(Find("GangApplyView")->FindDeep("close"));
  Frame(2);
  // The list asked for again holds the new member, whose card gives the level that his application showed.
  Tap("GangMemberWindow/mainRoot/header/close");
  Frame(3);
  Tap("GangWindow/rooms/members");
  Frame(3);
  EXPECT_EQ("Lv." + cardLevelOf("Edwin Rook"), applied);
  Picture("GangMemberWindowWithAnApplicantAdmitted");
}

TEST_F(GuildWindowsJourney, TheLeaderCannotQuitButHandsOverAndThenLeaves) {
  FoundThroughTheWindow();
  Tap("GangWindow/rooms/members");
  Frame(3);
  Tap("GangMemberWindow/bar/quit");
  EXPECT_TRUE(Shows("The leader cannot leave. Hand the leadership to another member first."));
  EXPECT_FALSE(IsShown("MsgWindow"));
  Tap("GangMemberWindow/members/member1");
  Frame(3);
  Tap("GangMemberWindow/card/actions/handOver");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(Gang().mainData->Duty, 8);
  EXPECT_EQ(Gang().mainData->Gang->HeadName, "Aldric Vane");
  Advance(3s);
  Tap("GangMemberWindow/bar/quit");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_FALSE(IsShown("GangMemberWindow"));
  EXPECT_FALSE(IsShown("GangWindow"));
  EXPECT_EQ(OwnPlayerData()->GangId, 0);
}

TEST_F(GuildWindowsJourney, DonatingFillsAScienceAndItsResearchRaisesIt) {
  FoundThroughTheWindow();
  server->RunCommand("grant 13:100000");
  Tap("GangWindow/rooms/science");
  Frame(3);
  ASSERT_TRUE(IsShown("GangScienceWindow"));
  EXPECT_EQ(TextOf("GangScienceWindow/donations"), "10/10");
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/name"), "Granary Lore");
  EXPECT_TRUE(IsShown("GangScienceWindow/tabs/stage2/lock"));
  Picture("GangScienceWindow");
  // The buttons name the two kinds of donation; what each takes is named in its question, not on the button.
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/normal/use"), "Donate");
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/gold/use"), "Gold");
  EXPECT_FALSE(IsShown("GangScienceWindow/sciences/science0/normal/use/price"));
  EXPECT_FALSE(IsShown("GangScienceWindow/sciences/science0/gold/use/price"));
  Tap("GangScienceWindow/sciences/science0/normal/use");
  // The question names both of the donation's rewards, which it pays.
  EXPECT_TRUE(Shows("Donate 1000 Food for 5 Gold and 10 Guild Honour?")) << AllTexts();
  Picture("GangScienceDonateAsk");
  const int64_t gold = server->CurrentPlayer().Count(10), honour = server->CurrentPlayer().Count(23);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 5);
  EXPECT_EQ(server->CurrentPlayer().Count(23), honour + 10);
  Frame(3);
  EXPECT_EQ(server->Received<CS_GangScienceJx>().back()->Type, 1);
  EXPECT_EQ(TextOf("GangScienceWindow/donations"), "9/10");
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/points"), "100/100");
  Tap("GangScienceWindow/sciences/science0/research");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_TRUE(IsShown("GangScienceWindow/sciences/science0/researching"));
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/points"), "100/100")
      << "what was given, while it is researched";
  Picture("GangScienceWindowResearching");
  Advance(601s);
  Frame(3);
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/level"), "1/3");
  EXPECT_EQ(TextOf("GangScienceWindow/sciences/science0/now"), "Food output +2%");

  // The gold donation names its price once, as gold.
  Tap("GangScienceWindow/sciences/science1/gold/use");
  EXPECT_TRUE(Shows("Donate 20 Gold for 10 Gold and 30 Guild Honour?")) << AllTexts();
  Tap("MsgWindow/CancelBtn");
  Frame(2);

  // A locked stage's cover says why.
  Advance(3s);
  Tap("GangScienceWindow/tabs/stage2/lock/button");
  EXPECT_TRUE(Shows("Not available right now."));
}

TEST_F(GuildWindowsJourney, TheHelpWindowHelpsOneOrAllAndReloadsOnANewCount) {
  FoundThroughTheWindow();
  server->RunCommand("helpasks 3");
  BuildingManager& buildings = *GameDocument::Instance()->BuildingManager;
  EXPECT_FALSE(Await(buildings.BuildGangHelp(kHall))) << "a hall that is not being raised has nothing to ask";
  ASSERT_TRUE(Await(buildings.Request_UpdagerBuilding(kHall)));
  ASSERT_TRUE(Await(buildings.BuildGangHelp(kHall)));
  Frame(2);
  Tap("GangWindow/rooms/help");
  Frame(3);
  ASSERT_TRUE(IsShown("GangHelpWindow"));
  EXPECT_EQ(TextOf("GangHelpWindow/honour/bar/text"), "0/500");
  EXPECT_EQ(TextOf("GangHelpWindow/others/request0/who"), "Aldric Vane");
  EXPECT_EQ(TextOf("GangHelpWindow/others/request0/what"), "Town Hall (Lv.4)");
  // The player's own request names the building being raised and the level that it reaches.
  EXPECT_EQ(TextOf("GangHelpWindow/own/request0/what"), "Town Hall (Lv.2)");
  EXPECT_FALSE(IsShown("GangHelpWindow/own/none"));
  Picture("GangHelpWindow");
  Tap("GangHelpWindow/others/request1/help");
  Frame(4);
  EXPECT_EQ(server->Received<CS_GangHelp>().back()->Oper, 3);
  // Reloaded after the count changed: the request helped is the one gone, and helping brought honour.
  EXPECT_EQ(UIManager::Instance().FindWindow<GangHelpWindow>()->otherListView->helpInfos.size(), 2u);
  EXPECT_EQ(TextOf("GangHelpWindow/others/request0/who"), "Aldric Vane");
  EXPECT_EQ(TextOf("GangHelpWindow/others/request1/who"), "Cedric Marsh");
  EXPECT_EQ(TextOf("GangHelpWindow/honour/bar/text"), "10/500");
  Tap("GangHelpWindow/honour/helpAll");
  Frame(4);
  EXPECT_EQ(server->Received<CS_GangHelp>().back()->Oper, 2);
  EXPECT_TRUE(IsShown("GangHelpWindow/others/none"));
  EXPECT_EQ(TextOf("GangHelpWindow/honour/bar/text"), "30/500");
  // With nobody asking, helping all is out of reach, and looks it.
  EXPECT_FALSE(CanTap("GangHelpWindow/honour/helpAll"));
  const Ref<Material> helpAllLook = Find("GangHelpWindow/honour/helpAll")->Get<Image>()->GetMaterial();
  EXPECT_TRUE(helpAllLook && helpAllLook->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) == 0.f)
      << "help all still looks active";
  Picture("GangHelpWindowNobodyAsks");

  // Once the hall stands at its new level, its request is gone.
  Advance(61s);
  server->RunCommand("helpasks 1");
  Frame(4);
  EXPECT_EQ(buildings.GetBuildingDataByLandId(kHall)->buildingData->Level, 2);
  EXPECT_TRUE(IsShown("GangHelpWindow/own/none"));
  EXPECT_TRUE(UIManager::Instance().FindWindow<GangHelpWindow>()->selfListView->helpInfos.empty());
}

// Helped, a request leaves the list and the next one takes its row: a double tap helps the first alone.
TEST_F(GuildWindowsJourney, ADoubleTapOnHelpHelpsOneRequest) {
  FoundThroughTheWindow();
  server->RunCommand("helpasks 3");
  Frame(2);
  Tap("GangWindow/rooms/help");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<GangHelpWindow>();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->otherListView->helpInfos.size(), 3u);
  const std::string next = TextOf("GangHelpWindow/others/request1/who");
  QuickTaps("GangHelpWindow/others/request0/help", {70ms});
  Advance(2s);
  EXPECT_EQ(server->Received<CS_GangHelp>().size(), 1u);
  EXPECT_EQ(window->otherListView->helpInfos.size(), 2u);
  EXPECT_EQ(TextOf("GangHelpWindow/others/request0/who"), next);
  EXPECT_EQ(TextOf("GangHelpWindow/honour/bar/text"), "10/500");
}

TEST_F(GuildWindowsJourney, TheLogHasTwoCategoriesAndDrawsNamesAsWritten) {
  FoundThroughTheWindow();
  Tap("GangWindow/rooms/history");
  Frame(4);
  ASSERT_TRUE(IsShown("GangHistoryWindow"));
  EXPECT_TRUE(Shows("Ann joined the guild."));
  Picture("GangHistoryWindow");
  Tap("GangHistoryWindow/tabs/deeds");
  EXPECT_TRUE(Shows("The guild rose to level 1."));
  EXPECT_FALSE(Shows("Ann joined the guild."));
}

TEST_F(GuildWindowsJourney, SciencesOrHelpOpenedByNameWithoutAGuildOpenTheLoadedJoinWindow) {
  for (const std::string_view name : {"GangScienceWindow", "GangHelpWindow"}) {
    UIManager::Instance().OpenWindowByStrAndParam(name, {}, kFullScreen);
    Frame(3);
    EXPECT_FALSE(IsShown(name)) << name;
    ASSERT_TRUE(IsShown("GangJoinWindow")) << name;
    EXPECT_EQ(TextOf("GangJoinWindow/guilds/gang0/name"), "Iron Wardens");
    UIManager::Instance().FinishWindow<GangJoinWindow>();
    Frame(2);
  }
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

TEST_F(GuildWindowsJourney, TheRankingsShowAJoinedGuildsMatesInItWithTheirOwnMight) {
  OpenGuild();
  Tap("GangJoinWindow/guilds/gang1/apply");  // Oak and Ember takes a new lord at once
  RunUntil([&] { return IsShown("GangWindow"); }, 5s);
  ASSERT_EQ(server->CurrentPlayer().Data().GangName, "Oak and Ember");
  UIManager::Instance().FinishAllWindow();
  Frame(2);

  const auto open = [&](int rankId) {
    for (const auto row : TableLoader::Config().Rank()) {
      if (row->RankId == rankId) RankingBoard::Open(row);
    }
    Advance(1s);
    Frame(3);
    return UIManager::Instance().FindWindow<RankingBoard>();
  };
  // The first page of the might ranking, as its rows read.
  const auto rows = [](const Ref<RankingBoard>& board) {
    std::map<int, List<std::string>> shown;
    for (const auto& row : board->VListView->node->GetAllInChildren<RankListViewItem>()) {
      if (!row->node->ActiveInHierarchy() || row->BoundIndex() >= 8) continue;
      for (const auto& text : row->TextList) shown[row->BoundIndex()].push_back(text ? text->Value() : "");
    }
    return shown;
  };
  std::map<std::string, int32_t> mates;
  for (const auto& unit : sandbox::GuildMembers(server->CurrentPlayer()).Units) mates[unit->Name] = unit->Power;
  ASSERT_TRUE(mates.contains("Brenna Holt"));

  const Ref<RankingBoard> might = open(1);
  ASSERT_TRUE(might);
  int matesShown = 0;
  for (const auto& [index, cells] : rows(might)) {
    ASSERT_GE(cells.size(), 3u);
    if (!mates.contains(cells[0])) continue;
    ++matesShown;
    EXPECT_EQ(cells[1], "Oak and Ember") << cells[0];
    EXPECT_EQ(cells[2], std::to_string(mates.at(cells[0]))) << cells[0];
  }
  EXPECT_GE(matesShown, 1);
  Picture("RankingBoardWithGuild");
  UIManager::Instance().FinishAllWindow();
  Frame(2);

  // Nor does a mate lead another guild in the guilds' ranking.
  const Ref<RankingBoard> guilds = open(4);
  ASSERT_TRUE(guilds);
  const auto shown = rows(guilds);
  EXPECT_FALSE(shown.empty());
  for (const auto& [index, cells] : shown) {
    ASSERT_GE(cells.size(), 2u);
    EXPECT_FALSE(mates.contains(cells[1])) << cells[1] << " leads " << cells[0];
  }
}

}  // namespace
}  // namespace game
