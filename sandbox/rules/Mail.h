#pragma once

#include "sandbox/core/Player.h"

namespace proto {
struct MailInfo;
}  // namespace proto

namespace sandbox {

// Puts a mail in the lord's box, with its id and time: every mail, a letter, a gift or a report, whether he is online
// or away. Each is marked to count on the main screen's mail counter while unread, so that the counter reads what the
// mailbox's tabs add up to. The caller pushes it to a lord who is online.
Ptr<proto::MailInfo> FileMail(Player& player, proto::MailInfo mail);

}  // namespace sandbox
