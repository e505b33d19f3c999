#include "engine/scene/Time.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/guild/Records.h"
#include "protocol/social/Chat.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ReceivedText.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

constexpr int kPositionShare = 13268;  // "{0} at {1}"
constexpr int kJoinGuild = 13032;      // "{0} seeks new lords. Join us!"

class ChatJourney : public test::SandboxClientTest {
 protected:
  static ChatManager& Chat() { return *GameDocument::Instance()->ChatManager; }

  static Ptr<ChatMsgNotice> Line(ChatChanel chanel, std::string text, bool link = false) {
    return New<ChatMsgNotice>(ChatMsgNotice{.Chanel = chanel, .Msg = std::move(text), .Link = link});
  }

  static std::vector<std::string> Texts(const List<Ptr<ChatMsgNotice>>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line->Msg);
    return texts;
  }
};

TEST_F(ChatJourney, TheHistoryArrivesAtLogInAndALineSentComesBack) {
  LogIn();
  // The world channel takes lines typed from the hall's level that the chat window asks.
  server->RunCommand(fmt::format("buildlv 1001 {}", Chat().unlockChatBuildingLv));
  Frame(2);
  ASSERT_EQ(Chat().sysMsgList.size(), 1u);  // the herald's welcome
  EXPECT_FALSE(Chat().systemFlag);          // a history marks nothing unread
  RedPointManager& badges = *GameDocument::Instance()->RedPointManager;
  EXPECT_FALSE(badges.GetRedPointEnable(RedPointTypeUtils::TalkBtn));

  int filed = 0, worldLines = 0;
  Chat().OnChatAction.Add(kNoOwner, [&] { ++filed; });
  Chat().worldMsgEvent.Add(kNoOwner, [&](const Ptr<ChatMsgNotice>&) { ++worldLines; });
  EXPECT_TRUE(Await(Chat().SendMsg("Well met, neighbours [smile]", ChatChanel::WorldChanel)));
  Frame(2);
  EXPECT_EQ(Texts(Chat().worldChatMsgList), std::vector<std::string>{"Well met, neighbours [smile]"});
  EXPECT_EQ(Chat().worldChatMsgList.back()->Player->Name, "Ann");
  EXPECT_TRUE(Chat().worldFlag);  // no chat window is open
  EXPECT_TRUE(badges.GetRedPointEnable(RedPointTypeUtils::TalkBtn));
  EXPECT_EQ(filed, 1);
  EXPECT_EQ(worldLines, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(Chat().currSendTime), static_cast<float>(Chat().worldSendTime));

  // A line the server leaves unanswered waits past its time-out for its answer, until a newer line is sent.
  server->Withhold<CS_PlayerChat>();
  const Task<bool> lost = Chat().SendMsg("Lost words", ChatChanel::WorldChanel);
  RunUntil([] { return !ServerConnector::GameSvrMsgSender().IsWaiting(); }, 20s);
  Advance(2s);
  EXPECT_TRUE(lost.IsPending());
  server->Restore<CS_PlayerChat>();
  // Outside a guild the guild channel refuses.
  EXPECT_FALSE(Await(Chat().SendMsg("Anyone?", ChatChanel::GangChanel)));
  EXPECT_FALSE(Await(lost));

  // A second history replaces the lists and leaves the flags.
  SC_ChatMsgRecord record;
  record.Msg = {Line(ChatChanel::GangChanel, "Muster at dawn"), Line(ChatChanel::WorldChanel, "Trade grain?"),
                Line(ChatChanel::NullCahnel, "static")};
  server->Push(record);
  Frame(2);
  EXPECT_EQ(Texts(Chat().worldChatMsgList), std::vector<std::string>{"Trade grain?"});
  EXPECT_EQ(Texts(Chat().gangMsgList), std::vector<std::string>{"Muster at dawn"});
  EXPECT_TRUE(Chat().sysMsgList.empty());
  EXPECT_EQ(Chat().allMsgList.size(), 3u);
  EXPECT_EQ(filed, 4);
  EXPECT_TRUE(Chat().worldFlag);

  // A line on no channel is kept and told of, but filed nowhere.
  server->Push(SC_ChatMsgNotice{.Msg = Line(ChatChanel::NullCahnel, "nowhere")});
  Frame(2);
  EXPECT_EQ(Chat().allMsgList.size(), 4u);
  EXPECT_EQ(filed, 5);
}

TEST_F(ChatJourney, LinksAreExpandedOnArrivalAndOnlyDigitsAfterAnIMakeATextReference) {
  LogIn();
  const std::string position = ChatManager::HrefText(HrefEnum::pos, "12,34", "i13268_Home_(12,34)");
  EXPECT_EQ(position, "{a href=pos|12,34}_i13268_Home_(12,34)_{/a}");
  const std::string format = ToLanguage(kPositionShare);
  ASSERT_EQ(format, "{0} at {1}");
  EXPECT_EQ(ChatManager::GetMsg(position), "{a href=pos|12,34}Home at (12,34){/a}");

  // A guild whose name starts with "i" keeps its name.
  const std::string recruit = ChatManager::HrefText(HrefEnum::joinGang, "101", "i13032_iron Wardens_");
  EXPECT_EQ(ChatManager::GetMsg(recruit), "{a href=joinGang|101}iron Wardens seeks new lords. Join us!{/a}");
  EXPECT_EQ(ChatManager::GetMsgContent("i13032"), ToLanguage(kJoinGuild));
  EXPECT_EQ(ChatManager::GetMsgContent("i"), "i");
  EXPECT_EQ(ChatManager::GetMsgContent("i12x"), "i12x");
  EXPECT_EQ(ChatManager::GetMsgContent(""), "");

  // Through the server: a link arrives with its flag and is shown expanded; plain text stays as it is.
  server->Push(SC_ChatMsgNotice{.Msg = Line(ChatChanel::WorldChanel, position, true)});
  server->Push(SC_ChatMsgNotice{.Msg = Line(ChatChanel::WorldChanel, position, false)});
  // A format reference that is not one, and a format with a missing argument, keep the raw text.
  AllowError("超链接解析异常");
  const std::string broken = "{a href=pos|1,2}_ixyz_{/a}";
  const std::string missing = "{a href=pos|1,2}_i13268_Home_{/a}";
  server->Push(SC_ChatMsgNotice{.Msg = Line(ChatChanel::WorldChanel, broken, true)});
  server->Push(SC_ChatMsgNotice{.Msg = Line(ChatChanel::WorldChanel, missing, true)});
  Frame(2);
  EXPECT_EQ(Texts(Chat().worldChatMsgList),
            (std::vector<std::string>{"{a href=pos|12,34}Home at (12,34){/a}", position, broken, missing}));
  EXPECT_EQ(Logged("超链接解析异常"), 2);

  // A mail share has two empty arguments.
  EXPECT_TRUE(Await(Chat().SendShareHref(HrefEnum::report, "QUJD", "i11137__", ChatChanel::WorldChanel)));
  Frame(2);
  EXPECT_EQ(Chat().worldChatMsgList.back()->Msg, "{a href=report|QUJD}" + ToLanguage(11137) + "{/a}");
  EXPECT_TRUE(server->Received<CS_PlayerChat>().back()->Link);
}

TEST_F(ChatJourney, SharedLinksAreConfirmedOnlyWhenTheServerAgrees) {
  LogIn();
  const UIUtils::ChatLink recruit = UIUtils::JoinGangHref(101, "Oak Shield");
  EXPECT_FALSE(Await(UIUtils::SendToChat(recruit)));  // no guild of one's own
  EXPECT_FALSE(Shows("Posted to the world channel."));

  server->RunCommand("grant 10:500");
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
  // The members' window calls to the guild that the lord serves.
  const int64_t own = server->CurrentPlayer().Data().GangId;
  EXPECT_TRUE(Await(UIUtils::SendToChat(UIUtils::JoinGangHref(own, "Oak Shield"))));
  Frame(2);
  EXPECT_TRUE(Shows("Posted to the world channel."));
  EXPECT_EQ(Chat().worldChatMsgList.back()->Msg,
            "{a href=joinGang|" + std::to_string(own) + "}Oak Shield seeks new lords. Join us!{/a}");

  Advance(3s);  // the tip has gone
  const size_t heard = Chat().gangMsgList.size();
  EXPECT_TRUE(Await(UIUtils::SendToChat(UIUtils::JoinTeamHref(7, kJoinGuild, 5000))));
  Frame(2);
  EXPECT_TRUE(Shows("The team was shared with your guild.")) << AllTexts();
  EXPECT_EQ(Chat().gangMsgList.size(), heard + 1);

  const auto lines = Chat().gangMsgList.size();
  Await(UIUtils::SendTipsToChat(424242, {}));  // no such tip: nothing is sent
  Frame(2);
  EXPECT_EQ(Chat().gangMsgList.size(), lines);
}

TEST_F(ChatJourney, EachChannelKeepsItsOwnIntervalAndLastSend) {
  LogIn();
  Chat().SetChatChanel(ChatChanel::GangChanel);
  EXPECT_FLOAT_EQ(Chat().chatIntervalTime, 3);
  Chat().SetChatChanel(ChatChanel::SystemChanel);  // keeps the guild's
  EXPECT_FLOAT_EQ(Chat().chatIntervalTime, 3);
  Chat().SetChatChanel(ChatChanel::WorldChanel);
  EXPECT_FLOAT_EQ(Chat().chatIntervalTime, 10);
  EXPECT_EQ(Chat().unlockChatBuildingLv, 2);

  EXPECT_TRUE(Chat().SendMsgOverTime());  // the first check starts the interval
  EXPECT_FALSE(Chat().SendMsgOverTime());
  EXPECT_EQ(Chat().SendMsgRemainingTime(), 10);
  Advance(4s);
  EXPECT_EQ(Chat().SendMsgRemainingTime(), 6);
  Advance(7s);
  EXPECT_TRUE(Chat().SendMsgOverTime());

  // A guild send does not count against world chat.
  Await(Chat().SendMsg("For the guild", ChatChanel::GangChanel));
  EXPECT_GT(Chat().shiliSendTime, Chat().worldSendTime);
  Chat().SetChatChanel(ChatChanel::WorldChanel);
  EXPECT_DOUBLE_EQ(Chat().currSendTime, Chat().worldSendTime);
  EXPECT_TRUE(Chat().SendMsgOverTime());
}

// What the text engine would read as size, bold or italic goes; colours, emoji keys and links stay.
TEST(ReceivedText, DropsSizeAndWeightInEverySpellingTheEngineReads) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<size=500>Hear me</size>", "Hear me"},
      {"<b>bold</b> and <i>slanted</i>", "bold and slanted"},
      {"<B>up</B><SIZE=9>case</SIZE>", "upcase"},
      {"<\"b\">quoted <size='500'>too</size>", "quoted too"},
      {"<<b>b>joined</b>", "joined"},  // the pieces around a dropped tag form no new one
      {"<si<i>ze=500>x", "x"},
      {"<color=red>red</color> <color=#33ff33>green</color>", "<color=red>red</color> <color=#33ff33>green</color>"},
      {"{a href=pos|1,2}<b>home</b>{/a} [smile]", "{a href=pos|1,2}home{/a} [smile]"},
      {"a < b > c </b> <x>", "a < b > c </b> <x>"},  // not markup: stays as written
      {"", ""},
  };
  for (const auto& [sent, shown] : cases) EXPECT_EQ(WithoutStyleTags(sent), shown) << sent;
}

// A name inside a link's text, here a bookmark's or a rally's target, reads as written: its tags open nothing. The
// rally's place keeps the colour that every client gives it.
TEST_F(ChatJourney, AnotherPlayersLineKeepsTheReadersSizeAndWeight) {
  LogIn();
  server->Push(
      SC_ChatMsgNotice{.Msg = Line(ChatChanel::WorldChanel, "<size=500><b>LOUD</b></size> <color=red>red</color>")});
  server->Push(SC_ChatMsgNotice{
      .Msg = Line(ChatChanel::WorldChanel, "{a href=pos|12,34}_i13268_<i>Home</i>_(12,34)_{/a}", true)});
  server->Push(SC_ChatMsgNotice{
      .Msg = Line(ChatChanel::WorldChanel,
                  "<size=90>{a href=mass|1:2:3}_i10670_<b>Rook</b>_<color=#67D940FF>(5,6)</color>_{/a}", true)});
  Frame(2);
  EXPECT_EQ(Texts(Chat().worldChatMsgList),
            (std::vector<std::string>{
                "LOUD <color=red>red</color>", "{a href=pos|12,34}<\u200Bi>Home<\u200B/i> at (12,34){/a}",
                "{a href=mass|1:2:3}Our rally marches on <\u200Bb>Rook<\u200B/b> <color=#67D940FF>(5,6)</color>. Join "
                "the host!{/a}"}));
}

TEST_F(ChatJourney, TheEmojiTableReadsItsCellsInOrder) {
  const auto table = ChatManager::ParseEmojiTable(
      "index\tkey\tglyph\tx\ty\tsize\n0\t[a]\tA\t0\t0.75\t0.25\n\n"
      "1\t[b]\tB\t0.25\t0.5\t0.25\r\n");
  ASSERT_EQ(table.Keys(), (List<std::string>{"[a]", "[b]"}));
  EXPECT_FLOAT_EQ(table.at("[b]").x, 0.25f);
  EXPECT_FLOAT_EQ(table.at("[b]").y, 0.5f);
  EXPECT_EQ(table.at("[b]").len, 0);
  // The sample table: a dozen and more cells of a quarter each.
  LogIn();
  EXPECT_GE(Chat().EmojiInfoDic.size(), 12u);
  EXPECT_FLOAT_EQ(Chat().EmojiInfoDic.at("[smile]").size, 0.25f);
}

}  // namespace
}  // namespace game
