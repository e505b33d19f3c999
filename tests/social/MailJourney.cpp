#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

constexpr int32_t kSystemTab = static_cast<int32_t>(ClientMailType::SYSTEM);
constexpr int32_t kSavedTab = static_cast<int32_t>(ClientMailType::SAVE);
// The sandbox's sample reports, one of each kind, all unread; the main screen's counter leaves them out.
constexpr int kSampleReports = 10;

class MailJourney : public test::SandboxClientTest {
 protected:
  static MailManager& Mail() { return *GameDocument::Instance()->MailManager; }

  static Ptr<MailInfo> Letter(int64_t id, std::string items = {}, MailType type = MailType::System, int32_t save = 0) {
    return New<MailInfo>(MailInfo{.Items = std::move(items), .MailType = type, .Save = save, .Eid = id, .ShowMail = 1});
  }

  static List<std::pair<int, int>> Pairs(const List<IntPair>& pairs) {
    List<std::pair<int, int>> plain;
    for (const IntPair& pair : pairs) plain.push_back({pair.x, pair.y});
    return plain;
  }

  // The one mail of a new role: a welcome with gold and grain.
  Ptr<MailInfo> Welcome() {
    const auto mails = Mail().GetMailByType(kSystemTab);
    EXPECT_EQ(mails.size(), 1u);
    return mails.empty() ? nullptr : mails.front();
  }
};

TEST_F(MailJourney, TheMailboxArrivesAtLogInAndAttachmentsAreCollectedOnce) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  EXPECT_EQ(Mail().CountMails(0), 1) << "a new role's mailbox holds the welcome, and no report of deeds never done";
  EXPECT_EQ(Mail().ShowMailCount(), 1);
  EXPECT_TRUE(MailManager::IsReceivable(*welcome));
  RedPointManager& badges = *GameDocument::Instance()->RedPointManager;
  EXPECT_TRUE(badges.GetRedPointEnable(RedPointTypeUtils::MailMainBtn));
  EXPECT_EQ(Pairs(Mail().GetMailItems(kSystemTab)), (List<std::pair<int, int>>{{10, 200}, {13, 1000}}));

  int changes = 0;
  Mail().OnMailRecieveOrRead.Add(kNoOwner, [&](const auto&) { ++changes; });
  EXPECT_TRUE(Await(Mail().RecieveMail(welcome->Eid)));
  EXPECT_EQ(Mail().GetMailByID(welcome->Eid)->Receive, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Mail().CountMails(0), 0);  // collecting reads it
  EXPECT_EQ(Mail().GetMailByID(welcome->Eid)->State, 1);
  EXPECT_TRUE(Mail().GetMailItems(kSystemTab).empty());
  // Collected already: the server changes nothing, and nothing is received.
  EXPECT_FALSE(Await(Mail().OneKeyRecieved(kSystemTab)));
}

// Attachments that the server hands over as the line goes, their answer lost with the line, which stays down past the
// heartbeat's time-out: the player is told that the line took the answer, never that they could not be collected;
// once the line is back the mail shows collected and the goods came once.
TEST_F(MailJourney, AttachmentsWhoseAnswerTheLostLineTookAreToldSoAndCollectedOnce) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  const int64_t gold = server->CurrentPlayer().Count(10), grain = server->CurrentPlayer().Count(13);
  server->Withhold<CS_MailReceive>();
  const Task<bool> collect = MailUtils::RecieveMail(welcome);
  Advance(1s);
  bool toldTaken = false, toldFailed = false;
  LineDropsWithTheAnswerTo<CS_MailReceive>(true, 30s, [&] {
    toldTaken = toldTaken || Shows("The line was lost before the server's answer came.");
    toldFailed = toldFailed || Shows("The attachments could not be collected.");
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(toldTaken) << AllTexts();
  EXPECT_FALSE(toldFailed) << "attachments the server handed over were told as not collected";
  EXPECT_TRUE(collect.IsAbandoned()) << "the caller went on as if refused or done";
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 200);
  EXPECT_EQ(server->CurrentPlayer().Count(13), grain + 1000);
  ASSERT_TRUE(Mail().GetMailByID(welcome->Eid));
  EXPECT_EQ(Mail().GetMailByID(welcome->Eid)->Receive, 1) << "the re-read shows the mail collected";
  EXPECT_FALSE(Await(Mail().RecieveMail(welcome->Eid))) << "collected twice";
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 200);
}

// A read, a save or another player's action sends SC_MailChange and SC_MailDelete unasked: such a push is not the
// answer to a request about other mails, which waits for its own.
TEST_F(MailJourney, ARequestTakesOnlyTheReplyAboutItsOwnMails) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  server->RunCommand("mail 14#300");
  server->RunCommand("mail 15#40");
  Frame(2);
  const auto gifts = Mail().GetMailByType(kSystemTab);
  ASSERT_EQ(gifts.size(), 3u);
  const auto gift = gifts[1];
  const auto other = gifts[2];
  const auto changeOf = [](const Ptr<MailInfo>& mail) {
    return SC_MailChange{.Mails = {New<MailInfo>(MailInfo{.Items = mail->Items, .Eid = mail->Eid, .State = 1})}};
  };

  server->SetMood(sandbox::GameServer::Mood::Late);
  const Task<bool> receiving = Mail().RecieveMail(welcome->Eid);
  server->Push(changeOf(gift));
  Frame(2);
  EXPECT_TRUE(receiving.IsPending());
  EXPECT_TRUE(Await(receiving));
  EXPECT_EQ(Mail().GetMailByID(welcome->Eid)->Receive, 1);
  EXPECT_EQ(Mail().GetMailByID(gift->Eid)->Receive, 0);

  const Task<bool> saving = Mail().SaveMails(gift->Eid, 1);
  server->Push(changeOf(other));
  Frame(2);
  EXPECT_TRUE(saving.IsPending());
  EXPECT_TRUE(Await(saving));
  EXPECT_EQ(Mail().GetMailByID(gift->Eid)->Save, 1);

  const Task<bool> deleting = Mail().DeleteMailAsync(welcome->Eid);
  server->Push(SC_MailDelete{.MailIds = {other->Eid}});
  Frame(2);
  EXPECT_TRUE(deleting.IsPending());
  EXPECT_FALSE(Mail().GetMailByID(other->Eid));  // the push itself is still applied
  EXPECT_TRUE(Await(deleting));
  EXPECT_FALSE(Mail().GetMailByID(welcome->Eid));
  server->SetMood(sandbox::GameServer::Mood::Normal);

  // A reply about other mails only, and none after it: no answer.
  server->Answer<CS_MailReceive>(changeOf(other));
  EXPECT_FALSE(Await(Mail().RecieveMail(gift->Eid)));
  EXPECT_EQ(Mail().GetMailByID(gift->Eid)->Receive, 0);
  server->Restore<CS_MailReceive>();

  // A newer request for the same reply supersedes the older one.
  server->Withhold<CS_MailReceive>();
  const Task<bool> first = Mail().RecieveMail(gift->Eid);
  server->Restore<CS_MailReceive>();
  const Task<bool> second = Mail().RecieveMail(gift->Eid);
  EXPECT_FALSE(Await(first));
  EXPECT_TRUE(Await(second));
  EXPECT_EQ(Mail().GetMailByID(gift->Eid)->Receive, 1);
}

TEST_F(MailJourney, TabsCountsAndAttachmentTexts) {
  LogIn();
  server->RunCommand("samplereports");
  Frame(2);
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  SC_MailList list;
  list.Mails = {Letter(9001, "1001#-50"), Letter(9002, "1001#5;; abc#3; #2;2002#;-7#1;3003#x"),
                Letter(9003, "", MailType::Fight, 1), Letter(9004, " ", MailType::Message)};
  server->Push(list);
  Frame(2);
  // The push adds to what was there.
  EXPECT_EQ(Mail().mailDics.size(), 5u + kSampleReports);
  const auto negative = Mail().GetMailByID(9001);
  EXPECT_FALSE(MailManager::IsReceivable(*negative));
  EXPECT_FALSE(MailManager::IsReceivable(*Mail().GetMailByID(9004)));
  EXPECT_EQ(Pairs(MailManager::ParseItems(Mail().GetMailByID(9002)->Items)),
            (List<std::pair<int, int>>{{1001, 5}, {0, 3}, {3003, 0}}));
  EXPECT_EQ(Pairs(MailManager::ParseItems(negative->Items)), (List<std::pair<int, int>>{{1001, -50}}));
  EXPECT_EQ(Mail().GetMailItems(kSystemTab).size(), 6u);  // the minus amount is listed while unreceived

  // A saved mail leaves its tab; counts by state include it.
  EXPECT_EQ(Mail().GetMailByType(static_cast<int32_t>(ClientMailType::FIGHT)).size(), 5u);  // the battle reports
  EXPECT_EQ(Mail().GetMailByType(kSavedTab).size(), 1u);
  EXPECT_EQ(Mail().CountMails(0), 5 + kSampleReports);
  EXPECT_EQ(Mail().CountMails(kSavedTab, 0), 1);
  EXPECT_EQ(Mail().CountMails(static_cast<int32_t>(ClientMailType::WRITE), 0), 0);

  // One-key receiving skips the mails with a minus sign.
  server->Withhold<CS_MailReceive>();
  const Task<bool> all = Mail().OneKeyRecieved(kSystemTab);
  Frame(1);
  ASSERT_FALSE(server->Received<CS_MailReceive>().empty());
  const auto& asked = server->Received<CS_MailReceive>().back()->MailIds;
  EXPECT_EQ(asked, List<int64_t>{welcome->Eid});  // a minus sign anywhere keeps a mail out
  EXPECT_FALSE(Await(all));

  // Whoever wrote a mail, its words keep the reader's size and weight; its title is kept as written, and shown so.
  server->Push(SC_MailAdd{
      .Mails = {New<MailInfo>(MailInfo{
          .Title = "<size=500>Tribute</size>", .Content = "<b>Pay</b> <color=red>now</color>", .Eid = 9005})}});
  Frame(2);
  EXPECT_EQ(Mail().GetMailByID(9005)->Title, "<size=500>Tribute</size>");
  EXPECT_EQ(Mail().GetMailByID(9005)->Content, "Pay <color=red>now</color>");

  // Reading marks at once; the server's record then arrives as a change.
  Mail().ReadMail(9002);
  EXPECT_EQ(Mail().GetMailByID(9002)->State, 1);
  Frame(2);
  EXPECT_EQ(Mail().CountMails(kSystemTab, 1), 1);
  EXPECT_EQ(Mail().GetMailByID(9002)->Items, "1001#5;; abc#3; #2;2002#;-7#1;3003#x");
}

TEST_F(MailJourney, SavingDeletingSendingAndTheBlockList) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  ASSERT_TRUE(Await(Mail().SaveMails(welcome->Eid, 1)));
  EXPECT_EQ(Mail().GetMailByType(kSavedTab).size(), 1u);
  EXPECT_TRUE(Mail().GetMailByType(kSystemTab).empty());
  ASSERT_TRUE(Await(Mail().SaveMails(welcome->Eid, 0)));
  EXPECT_EQ(Mail().GetMailByType(kSystemTab).size(), 1u);

  const auto undelivered = Await(Mail().SendMailsAsync("Hello", "A word to myself", 4, {"Ann", "Nobody"}));
  ASSERT_TRUE(undelivered);
  EXPECT_EQ(*undelivered, List<std::string>{"Nobody"});
  Frame(2);
  EXPECT_EQ(Mail().GetMailByType(static_cast<int32_t>(ClientMailType::MESSAGE)).size(), 1u);
  EXPECT_TRUE(Await(Mail().GetLinkManList()));
  EXPECT_TRUE(Mail().recentDics.contains("Ann"));

  int changes = 0;
  Mail().OnMailChange.Add(kNoOwner, [&] { ++changes; });
  EXPECT_TRUE(Await(Mail().OneKeyDelete(kSystemTab)));
  EXPECT_FALSE(Mail().GetMailByID(welcome->Eid));
  EXPECT_EQ(changes, 1);

  EXPECT_FALSE(Mail().IsInBlack("Edric"));
  EXPECT_TRUE(Await(Mail().AddPreventList("Edric")));
  EXPECT_TRUE(Mail().IsInBlack("Edric"));
  EXPECT_TRUE(Await(Mail().DeleteBlackList("Edric")));
  EXPECT_FALSE(Mail().IsInBlack("Edric"));

  server->Withhold<CS_MailSend>();
  EXPECT_FALSE(Await(Mail().SendMailsAsync("Lost", "", 4, {"Ann"})));
}

TEST_F(MailJourney, ReadingMarksAtOnceEvenWithoutALine) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  Mail().ReadMail(4242);
  Frame(2);
  EXPECT_TRUE(Shows("This mail is no longer in your mailbox."));

  ServerConnector::Close();
  Frame(2);
  Mail().ReadMail(welcome->Eid);
  Frame(2);
  EXPECT_EQ(welcome->State, 1);
  EXPECT_TRUE(server->Received<CS_MailRead>().empty());
}

TEST_F(MailJourney, ALogOutWithARequestPendingIsSafe) {
  LogIn();
  const auto welcome = Welcome();
  ASSERT_TRUE(welcome);
  server->Withhold<CS_MailReceive>();
  const Task<bool> pending = Mail().RecieveMail(welcome->Eid);
  LogOut();
  EXPECT_FALSE(Await(pending));
  EXPECT_TRUE(Mail().mailDics.empty());
}

}  // namespace
}  // namespace game
