// Mail, chat and the rankings, as their windows send them.

#include "common/text/ParseExcelStringTool.h"
#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

game::MailManager& Mails() { return *game::GameDocument::Instance()->MailManager; }

// The newest mail (by id: ids only grow) that still holds attachments to collect.
engine::Ptr<game::MailInfo> Uncollected() {
  engine::Ptr<game::MailInfo> newest;
  for (const auto& [id, mail] : Mails().mailDics) {
    if (game::MailUtils::CanMailRecieve(mail) && (!newest || mail->Eid > newest->Eid)) newest = mail;
  }
  return newest;
}

// A mail's attachments, "14#300;16#40", as its page lists them.
Goods Attachments() {
  Goods goods;
  const auto mail = Uncollected();
  if (!mail) return goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(mail->Items, ';', '#')) {
    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
  }
  return goods;
}

// The mail that the row's first send acted on, which the send again names too.
int64_t sentAbout = 0;

int64_t FirstOrSame(const Walk& w) {
  if (w.Round() == 1) sentAbout = Uncollected() ? Uncollected()->Eid : 0;
  return sentAbout;
}

void AGift(Walk& w) {
  w.Command("mail 14#300;16#40");
  EXPECT_TRUE(Uncollected());
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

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
  };
}

WALK_QUIET(Social) {
  return {
      Quiet{"CS_MailRead", "marks a mail read"},
      Quiet{"CS_MailSave", "keeps a mail, or lets it go"},
      Quiet{"CS_MailSend", "writes to lords, who take it; a mail to oneself holds no attachments"},
      Quiet{"CS_GetLinkmanList", "asks for the lords written to"},
      Quiet{"CS_GetPreventList", "asks for the blocked lords"},
      Quiet{"CS_MailPrevent", "blocks a lord"},
      Quiet{"CS_MailNoPrevent", "unblocks lords"},
      Quiet{"CS_PlayerChat", "speaks on a channel, at no price"},
      Quiet{"CS_PlayerSendGang2World", "posts the guild's call to the world channel, at no price"},
      Quiet{"CS_Get_rank_info", "asks for a page of a ranking"},
  };
}

WALK_LEFT_OUT(Social) { return {}; }
