// The mailbox: a welcome mail with a gift for a new role, reading, collecting, saving, deleting (which grants what was
// not yet collected), sending and the block list. A mail reaches the player and the realm's lords: those of the map and
// two who deal with every new lord, whom the receiver chooser lists from the start.

#include "protocol/social/Mail.h"
#include "common/text/ParseExcelStringTool.h"
#include "network/transport/TCPSocketBuffer.h"
#include "protocol/guild/Membership.h"
#include "protocol/wire/MessageWriter.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Mail.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr const char* kSteward = "The Royal Steward";
constexpr const char* kWelcomeTitle = "Welcome to your keep";
constexpr const char* kWelcomeText =
    "My lord, the granaries are full and the masons await your word. Take this gold and grain to raise the first "
    "walls.";
constexpr const char* kGiftTitle = "A gift from the crown";
constexpr const char* kGiftText = "The court sends these goods for your service to the realm.";
// Lords of the stand-in world who take mail; it reaches them and goes no further.
constexpr std::string_view kOtherLords[] = {"Edric", "Maud"};

struct Contacts {
  List<std::string> recent;
  List<std::string> blocked;
  SAVED(recent, blocked);
};

List<Ptr<MailInfo>>& Box(Player& player) { return player.State<SC_MailList>().Mails; }

Ptr<MailInfo> Find(Player& player, int64_t id) {
  return Box(player).Find([&](const Ptr<MailInfo>& mail) { return mail->Eid == id; });
}

Ptr<MailInfo> Deliver(Player& player, MailInfo mail) { return FileMail(player, std::move(mail)); }

bool Receivable(const MailInfo& mail) {
  return mail.Receive == 0 && !mail.Items.empty() && mail.Items.find('-') == std::string::npos;
}

Goods Attachments(const MailInfo& mail) {
  Goods goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(mail.Items, ';', '#')) {
    for (const auto& pair : *pairs) goods.push_back({.item = pair.x, .count = pair.y});
  }
  return goods;
}

Ptr<MailPlayerInfo> PlayerInfo(std::string name) {
  std::string face = FaceOf(name);
  return New<MailPlayerInfo>(MailPlayerInfo{.PlayerName = std::move(name), .Head = std::move(face)});
}

void Welcome(Player& player) {
  for (const std::string_view lord : kOtherLords) player.State<Contacts>().recent.push_back(std::string(lord));
  Deliver(player, MailInfo{.From = kSteward,
                           .Title = kWelcomeTitle,
                           .Content = kWelcomeText,
                           .Items = "10#200;13#1000",
                           .MailType = MailType::System});
}

void Read(Player& player, const CS_MailRead& request) {
  const auto mail = Find(player, request.MailId);
  mail->State = 1;
  player.Send(SC_MailChange{.Mails = {mail}});
}

SC_MailChange Receive(Player& player, const CS_MailReceive& request) {
  SC_MailChange changed;
  // Each mail of the box, once, with what is still to collect: the gate's.
  for (const int64_t id : request.MailIds) {
    const auto mail = Find(player, id);
    player.Grant(Attachments(*mail));
    mail->Receive = 1;
    mail->State = 1;
    changed.Mails.push_back(mail);
  }
  return changed;
}

SC_MailChange Save(Player& player, const CS_MailSave& request) {
  SC_MailChange changed;
  for (const int64_t id : request.MailId) {
    const auto mail = Find(player, id);
    mail->Save = request.Option;
    changed.Mails.push_back(mail);
  }
  return changed;
}

// Attachments not yet collected are granted before their mail goes, as the delete-all question promises.
SC_MailDelete Delete(Player& player, const CS_MailDelete& request) {
  SC_MailDelete deleted;
  for (const int64_t id : request.MailIds) {
    const auto mail = Find(player, id);
    if (Receivable(*mail)) {
      player.Grant(Attachments(*mail));
      mail->Receive = 1;
    }
    deleted.MailIds.push_back(id);
  }
  std::erase_if(Box(player), [&](const Ptr<MailInfo>& mail) { return deleted.MailIds.Contains(mail->Eid); });
  return deleted;
}

// A member of the player's guild other than the player, by name.
bool GuildMate(Player& player, const std::string& name) {
  if (player.Data().GangId <= 0 || name == player.Data().Name) return false;
  return GuildMembers(player).Units.Find([&](const auto& member) { return member && member->Name == name; }) != nullptr;
}

SC_MailSend Send(Player& player, const CS_MailSend& request) {
  SC_MailSend reply;
  auto& recent = player.State<Contacts>().recent;
  for (const std::string& name : request.PlayerNames) {
    // Another account's lord finds it in his box, unless he has blocked the sender.
    if (Player* other = OtherLordNamed(player, name)) {
      if (!other->State<Contacts>().blocked.Contains(player.Data().Name)) {
        const auto mail = Deliver(*other, MailInfo{.From = player.Data().Name,
                                                   .Title = request.Title,
                                                   .Content = request.Content,
                                                   .MailType = MailType::Message});
        auto& theirs = other->State<Contacts>().recent;
        if (!theirs.Contains(player.Data().Name)) theirs.push_back(player.Data().Name);
        other->Send(SC_MailAdd{.Mails = {mail}});
      }
      if (!recent.Contains(name)) recent.push_back(name);
      continue;
    }
    // Another lord or a guild mate takes it, and it goes no further.
    if (std::ranges::find(kOtherLords, name) != std::end(kOtherLords) || IsLordName(name) || GuildMate(player, name)) {
      if (!recent.Contains(name)) recent.push_back(name);
      continue;
    }
    if (name != player.Data().Name) {
      reply.PlayerNames.push_back(name);
      continue;
    }
    const auto mail = Deliver(player, MailInfo{.From = player.Data().Name,
                                               .Title = request.Title,
                                               .Content = request.Content,
                                               .MailType = MailType::Message});
    if (!recent.Contains(name)) recent.push_back(name);
    player.Send(SC_MailAdd{.Mails = {mail}});
  }
  return reply;
}

SC_GetLinkmanList Linkmen(Player& player, const CS_GetLinkmanList&) {
  SC_GetLinkmanList reply;
  for (const std::string& name : player.State<Contacts>().recent) reply.Players.push_back(PlayerInfo(name));
  return reply;
}

SC_GetPreventList Blocked(Player& player, const CS_GetPreventList&) {
  SC_GetPreventList reply;
  for (const std::string& name : player.State<Contacts>().blocked) reply.Players.push_back(PlayerInfo(name));
  return reply;
}

SC_MailPrevent Block(Player& player, const CS_MailPrevent& request) {
  auto& blocked = player.State<Contacts>().blocked;
  if (!blocked.Contains(request.PlayerName)) blocked.push_back(request.PlayerName);
  return {.PlayerInfo = PlayerInfo(request.PlayerName)};
}

SC_MailNoPrevent Unblock(Player& player, const CS_MailNoPrevent& request) {
  SC_MailNoPrevent reply;
  auto& blocked = player.State<Contacts>().blocked;
  for (const std::string& name : request.PlayerNames) {
    if (std::erase(blocked, name) > 0) reply.PlayerNames.push_back(name);
  }
  return reply;
}

// The box at log-in, in as many lists as it takes for each to fit a frame: the client adds each list to the mails it
// holds, and a box of years' reports outgrows one frame.
void LogIn(Player& player) {
  constexpr int kListRoom = game::TCPSocketBuffer::MaxBufferSize - game::TCPSocketBuffer::kMinFrameSize;
  // A mail's tag and length within the list, at most, for a mail that fits a frame.
  constexpr int kEntryOverhead = 4;
  SC_MailList piece;
  int size = 0;
  for (const Ptr<MailInfo>& mail : Box(player)) {
    // A box kept before every mail counted on the main screen holds reports that did not.
    if (mail) mail->ShowMail = 1;
    const int entry = (mail ? proto::MessageWriter(*mail).Size() : 0) + kEntryOverhead;
    if (!piece.Mails.empty() && size + entry > kListRoom) {
      player.Send(piece);
      piece.Mails.clear();
      size = 0;
    }
    piece.Mails.push_back(mail);
    size += entry;
  }
  if (!piece.Mails.empty() || Box(player).empty()) player.Send(piece);
}

// "mail <items> [type]" delivers a system mail (or one of the given type) with those attachments, such as 1001#5.
void MailCommand(Player& player, const List<std::string>& arguments) {
  const auto type = arguments.size() > 1 ? static_cast<MailType>(std::stoi(arguments[1])) : MailType::System;
  const auto mail = Deliver(player, MailInfo{.From = kSteward,
                                             .Title = kGiftTitle,
                                             .Content = kGiftText,
                                             .Items = arguments.empty() ? std::string() : arguments[0],
                                             .MailType = type});
  player.Send(SC_MailAdd{.Mails = {mail}});
}

}  // namespace

namespace {

// ---- What the mailbox's windows offer, for the gate

// A one-key collection or deletion names the mails of a tab, each once.
constexpr size_t kMostMails = 10'000;
// The writing page's fields: the receivers' 120 letters hold at most 60 names; the title's 40, the body's 100.
constexpr size_t kReceiverLetters = 120, kMostReceivers = 60, kTitleLetters = 40, kBodyLetters = 100;

bool InTheBox(Player& player, int64_t id) { return Find(player, id) != nullptr; }
bool Collectable(Player& player, int64_t id) {
  const auto mail = Find(player, id);
  return mail && Receivable(*mail);
}

// A name that a list offers: the receivers' list of the lords written to, a lord's card on the map, or the blocked.
auto NameListed(bool blocked) {
  auto check = [blocked](Player& player, const auto&, const FieldValue& value) {
    const std::string name(value.text);
    const Contacts& contacts = player.State<Contacts>();
    const bool listed = blocked ? contacts.blocked.Contains(name) : contacts.recent.Contains(name) || IsLordName(name);
    return Unless(listed, "a name that no list offers");
  };
  return Kind<decltype(check)>{.name = "text", .letters = kReceiverLetters, .check = check};
}

}  // namespace

SANDBOX_RULES(Mail) {
  rules.OnCreate(Welcome);
  rules.OnLogin(LogIn);
  rules.On(Read, Fields<CS_MailRead>{{"MailId", kind::Other("mail", InTheBox)}});
  // A mail's page collects it while it holds what is still to collect; a tab's button collects every such mail.
  rules.On(Receive,
           Fields<CS_MailReceive>{{"MailIds", kind::Other("mail", Collectable).Once().AtMostEntries(kMostMails)}});
  rules.On(Save, Fields<CS_MailSave>{
                     {"MailId", kind::Other("mail", InTheBox)},
                     {"Option", kind::OneOf({0, 1})},
                 });
  rules.On(Delete, Fields<CS_MailDelete>{{"MailIds", kind::Other("mail", InTheBox).Once().AtMostEntries(kMostMails)}});
  // The names are typed: those of no lord come back.
  rules.On(Send,
           Fields<CS_MailSend>{
               {"Title", kind::FilledText(kTitleLetters)},
               {"Content", kind::FilledText(kBodyLetters)},
               {"MailType", kind::OneOf({static_cast<int64_t>(MailType::Message)})},
               {"PlayerNames", kind::FilledText(kReceiverLetters).NotEmpty().AtMostEntries(kMostReceivers)},
           },
           // A mail refused reached none of its receivers, and the writing page names them so: as many as its field
           // holds, each as long as it may be, so that what no page sends cannot swell the reply past a frame.
           [](Player&, const CS_MailSend& request) {
             SC_MailSend reply;
             for (const std::string& name : request.PlayerNames) {
               if (reply.PlayerNames.size() == kMostReceivers) break;
               if (Letters(name) <= kReceiverLetters) reply.PlayerNames.push_back(name);
             }
             return reply;
           });
  rules.On(Linkmen);
  rules.On(Blocked);
  rules.On(Block, Fields<CS_MailPrevent>{{"PlayerName", NameListed(false)}});
  // The blocked list's button unblocks one name at a time.
  rules.On(Unblock, Fields<CS_MailNoPrevent>{{"PlayerNames", NameListed(true).NotEmpty()}});
  rules.OnCommand("mail", MailCommand);
}

Ptr<MailInfo> FileMail(Player& player, MailInfo mail) {
  mail.Eid = player.NewId();
  mail.Time = Now();
  mail.ShowMail = 1;
  const auto stored = New<MailInfo>(std::move(mail));
  Box(player).push_back(stored);
  return stored;
}

}  // namespace sandbox
