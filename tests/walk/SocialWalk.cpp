// Mail, chat and the rankings, as their windows send them.

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Rankings.h"
#include "sandbox/rules/GuildFund.h"
#include "social/chat/ChatManager.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "ui/helpers/ChatLinks.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

game::ChatManager& Chat() { return *game::GameDocument::Instance()->ChatManager; }
game::MailManager& Mails() { return *game::GameDocument::Instance()->MailManager; }

// The newest mail (by id: ids only grow) that still holds attachments to collect.
engine::Ptr<game::MailInfo> Uncollected() {
  // Stays null when no mail passes the test below, so a caller has to check the result or put a
  // mail in place before reading its Eid.
  engine::Ptr<game::MailInfo> newest;
  for (const auto& [id, mail] : Mails().mailDics) {
    // The null test stands first, because the comparison reads newest->Eid. With mails 7 and 9 of
    // which 9 is already collected, 9 fails CanMailRecieve and 7 is returned.
    if (game::MailUtils::CanMailRecieve(mail) && (!newest || mail->Eid > newest->Eid)) newest = mail;
  }
  return newest;
}

// A mail's attachments, "14#300;16#40", as its page lists them.
Goods Attachments() {
  Goods goods;
  const auto mail = Uncollected();
  // With nothing left to collect the promise is empty goods, which reads as no change expected.
  if (!mail) return goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(mail->Items, ';', '#')) {
    // Amounts are added, not assigned, so an item listed twice counts in full: "14#300;14#50"
    // gives 350 of item 14.
    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
  }
  return goods;
}

// The mail that the row's first send acted on, which the send again names too.
int64_t sentAbout = 0;

int64_t FirstOrSame(const Walk& w) {
  // The lookup runs in the first round alone. Once that mail is collected or deleted, a fresh
  // lookup would find another mail or none, and the second send would no longer test a repeat of
  // the first. With no mail at all the id is 0.
  if (w.Round() == 1) sentAbout = Uncollected() ? Uncollected()->Eid : 0;
  return sentAbout;
}

// A lord whom the receivers' list names from the start.
constexpr const char* kListedLord = "Edric";

// The hall raised to the level at which the world channel opens.
void HallOpensTheWorldChannel(Walk& w) {
  // Raises the hall to exactly the configured ChatUnlock level, the lowest at which the channel is
  // open. The untapped chat row checks the other side of that bound, with a hall strictly below
  // it.
  w.Command(fmt::format("buildlv 1001 {}", game::TableLoader::GlobalConfig().ChatUnlock));
}

// Credits 500 of item 10, then waits for the guild to be created. The wait matters, because
// CallToTheWorld builds its link from the GangId in the lord's data, which has to be set by then.
void FoundAGuild(Walk& w) {
  w.Command("grant 10:500");
  w.Await(game::GameDocument::Instance()->GangManager->CreateGang(
      engine::New<game::FlagData>(game::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK",
      "All welcome."));
}

// The guild's call as the members' window posts it once its question is answered.
void CallToTheWorld(Walk& w) {
  const auto link = game::UIUtils::JoinGangHref(w.Me().Data().GangId, "Oak Shield");
  w.Await(Chat().SendJoinGangHref(link.kind, link.content, link.showText));
}

void AGift(Walk& w) {
  w.Command("mail 14#300;16#40");
  // Confirms that the client already holds the mail. The sends that follow read Uncollected()->Eid
  // without a null test and rely on this.
  EXPECT_TRUE(Uncollected());
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// The two mail rows promise the same goods, 300 of item 14 and 40 of item 16, read from the mail
// itself: deleting an uncollected mail has to grant as much as collecting it. Both name the same
// mail on the second send, which is expected to be refused. The guild's call takes its price from
// the table, and a repeat is paid for again.
WALK_ROWS(Social) {
  return {
      Row{.request = "CS_MailReceive",
          .what = "collects a gift mail's attachments from its page",
          .prepare = AGift,
          .shown = [](Walk&) { return Attachments(); },
          .send = [](Walk& w) { w.Await(Mails().RecieveMail(FirstOrSame(w))); },
          .again = Again::Refused},
      Row{.request = "CS_MailDelete",
          .what = "deletes a gift mail whose attachments were not collected: they are granted first",
          .prepare = AGift,
          .shown = [](Walk&) { return Attachments(); },
          .send = [](Walk& w) { w.Await(Mails().DeleteMailsAsync({FirstOrSame(w)})); },
          .again = Again::Refused,
          .check = [](Walk&) { EXPECT_FALSE(Mails().GetMailByID(sentAbout)) << "the mail went"; }},
      Row{.request = "CS_PlayerSendGang2World",
          .what = "posts the guild's call to the world channel from the guild's members, for the price its question "
                  "names; again the same",
          .prepare = FoundAGuild,
          .shown = [](Walk&) { return Cost(game::TableLoader::GlobalConfig().GangAdCost); },
          .send = CallToTheWorld,
          .again = Again::Repeats},
  };
}

// These requests are expected to leave the goods as they are. The mail entries rely on that: the
// gift keeps its attachments through being read and being saved.
WALK_QUIET(Social) {
  return {
      Quiet{"CS_MailRead", "opens a gift mail, which marks it read and leaves its attachments", AGift,
            [](Walk& w) {
              Mails().ReadMail(Uncollected()->Eid);
              // ReadMail is called without a wait, unlike SaveMails below, so a few frames are run
              // to let the request go out and its answer be handled.
              w.Frame(3);
            },
            true},
      Quiet{"CS_MailSave", "keeps a gift mail from its page, its attachments left in it", AGift,
            [](Walk& w) { w.Await(Mails().SaveMails(Uncollected()->Eid, 1)); }, true},
      Quiet{"CS_MailSend",
            "writes to a lord of the map and to the lord, who finds no attachments in it",
            {},
            [](Walk& w) {
              // The lord's own name is among the receivers, so the mail also comes back to the
              // sender, where it can be seen that it carries nothing to collect.
              w.Await(Mails().SendMailsAsync("Greetings", "Well met.", static_cast<int32_t>(game::MailType::Message),
                                             {"Aldric", w.Me().Data().Name}));
            }},
      Quiet{"CS_GetLinkmanList", "asks for the lords written to"},
      Quiet{"CS_GetPreventList", "asks for the blocked lords"},
      Quiet{"CS_MailPrevent",
            "blocks a lord of the receivers' list by name",
            {},
            [](Walk& w) { w.Ask<game::SC_MailPrevent>(game::CS_MailPrevent{.PlayerName = kListedLord}); }},
      Quiet{"CS_MailNoPrevent", "unblocks the lord blocked, one name as the list's button sends it",
            [](Walk& w) { w.Ask<game::SC_MailPrevent>(game::CS_MailPrevent{.PlayerName = kListedLord}); },
            [](Walk& w) { w.Ask<game::SC_MailNoPrevent>(game::CS_MailNoPrevent{.PlayerNames = {kListedLord}}); }},
      Quiet{"CS_PlayerChat", "speaks on the world channel, which the hall's second level opens, at no price",
            HallOpensTheWorldChannel,
            [](Walk& w) { w.Await(Chat().SendMsg("Well met, lords.", game::ChatChanel::WorldChanel)); }},
      Quiet{"CS_Get_rank_info",
            "asks for the first page of the power ranking",
            {},
            [](Walk& w) { w.Post(game::CS_Get_rank_info{.RankType = 1, .Index = 0}); }},
  };
}

// Each send here returns whether the request had an effect, judged by what the answer carries: a
// non-empty list of mails, a PlayerInfo, or the result of the wait. A lambda that returned true
// for a mere reply would report an answer without content as a success.
WALK_UNTAPPED(Social) {
  return {
      Untapped{
          .request = "CS_PlayerChat",
          .what = "speaks on the world channel before the hall's second level, where the chat window says \"Chat "
                  "in the world channel opens at\" it",
          .prepare =
              [](Walk& w) {
                const auto hall = w.Me().State<game::SC_TerritoryInfo>().BuildingData.Find(
                    [](const auto& building) { return building->BuildingType == 1001; });
                // Ends the preparation when the hall is not found, before its level is read
                // through a null pointer.
                ASSERT_TRUE(hall);
                // Strictly less, since a hall at exactly ChatUnlock already opens the channel.
                EXPECT_LT(hall->Level, game::TableLoader::GlobalConfig().ChatUnlock);
              },
          .send = [](Walk& w) { return w.Await(Chat().SendMsg("Well met, lords.", game::ChatChanel::WorldChanel)); }},
      Untapped{.request = "CS_PlayerChat",
               .what = "speaks on the guild's channel outside any guild",
               .send = [](Walk& w) { return w.Await(Chat().SendMsg("Hail!", game::ChatChanel::GangChanel)); }},
      Untapped{.request = "CS_PlayerSendGang2World",
               .what = "a plain member posts the guild's call, whose button his duty hides",
               .prepare =
                   [](Walk& w) {
                     w.Await(game::GameDocument::Instance()->GangManager->JoinGang(101, 1));
                     // Lets the membership reach the client before the duty and the guild id are
                     // used.
                     w.Frame(2);
                     // Duty 8 is the rank a newcomer gets here. If joining gave a higher duty, the
                     // row would test a member whose window does show the button.
                     EXPECT_EQ(sandbox::GuildMain(w.Me()).Duty, 8);
                   },
               .send =
                   [](Walk& w) {
                     // Guild 101 is the one joined in the preparation. Its name is only the text
                     // of the link, while the id comes from the lord's data.
                     const auto link = game::UIUtils::JoinGangHref(w.Me().Data().GangId, "Oak and Ember");
                     return w.Await(Chat().SendJoinGangHref(link.kind, link.content, link.showText));
                   }},
      Untapped{
          .request = "CS_MailPrevent",
          .what = "blocks a name that neither the receivers' list nor a lord's card offers",
          .send =
              [](Walk& w) {
                // An answer without PlayerInfo means that nobody was blocked.
                return w.Ask<game::SC_MailPrevent>(game::CS_MailPrevent{.PlayerName = "Nobody Known"}).PlayerInfo !=
                       nullptr;
              }},
      Untapped{.request = "CS_Get_rank_info",
               .what = "asks for a page of the power ranking near the top of a 32-bit number, far past its last",
               .send =
                   [](Walk& w) {
                     // The index is 2,147,483,646. Multiplied by any page size of two or more it
                     // no longer fits in 32 bits, so a server that computes the first row that way
                     // must not wrap round to a valid page.
                     const auto page = w.Ask<game::SC_Get_rank_info>(
                         game::CS_Get_rank_info{.RankType = 1, .Index = std::numeric_limits<int32_t>::max() - 1});
                     return w.Replied() && page.MaxCount > 0;
                   }},
      Untapped{.request = "CS_PlayerSendGang2World",
               .what = "posts a guild's call from a lord without a guild, whom no members' window serves",
               .prepare = [](Walk& w) { w.Command("grant 10:500"); },
               .send =
                   [](Walk& w) {
                     // Posts the request directly with the link of guild 1, as the lord has no
                     // guild id of his own from which the usual link could be built.
                     return w.Operate(
                         game::CS_PlayerSendGang2World{.Msg = game::UIUtils::JoinGangHref(1, "Oak Shield").content});
                   }},
      Untapped{.request = "CS_MailReceive",
               .what = "collects a mail that the lord does not have",
               .prepare = AGift,
               .send =
                   [](Walk& w) {
                     // Takes the newest uncollected id and goes 100 beyond it: with mail 5 the
                     // request names 105. As ids only grow, no mail has that number yet.
                     return !w.Ask<game::SC_MailChange>(game::CS_MailReceive{.MailIds = {Uncollected()->Eid + 100}})
                                 .Mails.empty();
                   }},
      Untapped{.request = "CS_MailReceive",
               .what = "collects a gift mail already collected, once more",
               .prepare =
                   [](Walk& w) {
                     AGift(w);
                     // The id has to be kept before the collection. Afterwards the mail fails
                     // CanMailRecieve and Uncollected() would not return it.
                     sentAbout = Uncollected()->Eid;
                     w.Await(Mails().RecieveMail(sentAbout));
                   },
               .send =
                   [](Walk& w) {
                     // Names the kept id. A change that lists any mail would mean that the
                     // attachments were handed out twice.
                     return !w.Ask<game::SC_MailChange>(game::CS_MailReceive{.MailIds = {sentAbout}}).Mails.empty();
                   }},
      Untapped{
          .request = "CS_MailReceive",
          .what = "collects a mail that the lord does not have, awaited as an operation: the stand-in answers "
                  "with a change that names no mail and no SC_OperState, and the wait ends at its bound",
          .prepare = AGift,
          .send =
              [](Walk& w) { return w.OperateUnanswered(game::CS_MailReceive{.MailIds = {Uncollected()->Eid + 100}}); }},
      Untapped{.request = "CS_MailReceive",
               .what = "collects a gift mail from its page while the stand-in keeps silent: the page's wait ends at "
                       "its time-out, awaited as an operation at its bound, and the mail stays uncollected",
               .prepare = AGift,
               .send =
                   [](Walk& w) {
                     sentAbout = Uncollected()->Eid;
                     w.server->Withhold<game::CS_MailReceive>();
                     const bool collected = w.Await(Mails().RecieveMail(sentAbout));
                     const bool took = w.OperateUnanswered(game::CS_MailReceive{.MailIds = {sentAbout}});
                     w.server->Restore<game::CS_MailReceive>();
                     // The mail is looked up by id and not through Uncollected(), so the check is
                     // about this mail even if others arrived.
                     EXPECT_EQ(Mails().GetMailByID(sentAbout)->Receive, 0) << "the page shows it collected";
                     // Either wait reporting success counts as the request having been taken, so
                     // both have to end without one.
                     return collected || took;
                   }},
      Untapped{.request = "CS_MailDelete",
               .what = "deletes a mail that the lord does not have",
               .prepare = AGift,
               .send =
                   [](Walk& w) {
                     // The answer to a deletion lists the ids removed, so an empty list means that
                     // no mail went.
                     return !w.Ask<game::SC_MailDelete>(game::CS_MailDelete{.MailIds = {Uncollected()->Eid + 100}})
                                 .MailIds.empty();
                   }},
      Untapped{
          .request = "CS_MailRead",
          .what = "marks read a mail that the lord does not have",
          .prepare = AGift,
          .send =
              [](Walk& w) {
                return !w.Ask<game::SC_MailChange>(game::CS_MailRead{.MailId = Uncollected()->Eid + 100}).Mails.empty();
              }},
      Untapped{.request = "CS_MailSave",
               .what = "keeps a mail that the lord does not have",
               .prepare = AGift,
               .send =
                   [](Walk& w) {
                     // Option 1 is the same value that the quiet entry passes to SaveMails for a
                     // mail the lord does have, so the unknown id is all that differs.
                     return !w.Ask<game::SC_MailChange>(
                                  game::CS_MailSave{.MailId = {Uncollected()->Eid + 100}, .Option = 1})
                                 .Mails.empty();
                   }},
  };
}

// Empty: no request of this feature is set aside.
WALK_LEFT_OUT(Social) { return {}; }
