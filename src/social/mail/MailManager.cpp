/*
 * Keeps the player's mails, recent contacts and blocked players in memory and sends the mail
 * requests to the game server. Two paths change this store: messages handled through
 * `AddListener`, and the coroutine methods, which wait for a reply and apply it. Mails enter by
 * `AddToMailDics`, which strips style tags from the content and admits no null, so the queries can
 * dereference entries unchecked. Handlers update the store before raising their event, so
 * listeners can query it at once.
 */
#include "social/mail/MailManager.h"

#include "common/text/Strings.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/social/Mail.h"
#include "social/chat/ReceivedText.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(MailManager);

namespace {

constexpr int kMailGone = 10571;

// A request whose answer the lost line took is told as that, never as one that failed.
template <class Reply>
Task<Ptr<Reply>> Request(MessageView message, ReplyMatch answers = {}) {
  const auto reply = co_await ToldIfTheLineTookIt(
      ServerConnector::SendToGameSvr(message, true).WithAwaiter<Reply>(true, {}, std::move(answers)));
  // Null when no reply arrived, which the requests below report as failure.
  co_return reply.Result;
}

// One shared id is enough: named {5, 9} against asked {9, 12} matches. If either list is empty,
// nothing does.
bool NamesAny(const List<int64_t>& named, const List<int64_t>& ids) {
  return std::ranges::any_of(named, [&](int64_t id) { return std::ranges::find(ids, id) != ids.end(); });
}

List<int64_t> NamedIds(const SC_MailChange& reply) {
  List<int64_t> named;
  for (const auto& changed : reply.Mails) {
    // The list may hold null entries, which name no mail.
    if (changed) named.push_back(changed->Eid);
  }
  return named;
}

// Paired with the overload above so that `RequestAbout` works for both replies; using it with
// another reply type needs a `NamedIds` for that type.
List<int64_t> NamedIds(const SC_MailDelete& reply) { return reply.MailIds; }

// The reply to a request about `ids`. The server sends the same message unasked (a read changes a mail, another
// player's action deletes one): only one that names any of the ids is the answer, in time or after the wait gave up.
template <class Reply>
Task<Ptr<Reply>> RequestAbout(MessageView message, List<int64_t> ids) {
  // An empty request is still sent and awaited, but its caller gets null and so reports false.
  if (ids.empty()) {
    co_await Request<Reply>(message);
    co_return nullptr;  // nothing asked, so no reply can be the answer
  }
  // The ids are captured by value, because the matcher may still be asked after the wait has ended
  // and this coroutine's own copy is gone.
  co_return co_await Request<Reply>(
      message, Answering<Reply>([ids](const Reply& reply) { return NamesAny(NamedIds(reply), ids); }));
}

// An empty text counts as blank too. The character is taken as unsigned because `isspace` is
// undefined for negative values.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void MailManager::AddListener(MessageDispatcher& d) {
  d.On<SC_MailList>(this, &MailManager::OnMailList);
  d.On<SC_MailAdd>(this, &MailManager::OnMailAdd);
  d.On<SC_MailChange>(this, &MailManager::OnMailChangePush);
  d.On<SC_MailDelete>(this, &MailManager::OnMailDelete);
  d.On<SC_GetLinkmanList>(this, &MailManager::OnLinkmanList);
  d.On<SC_GetPreventList>(this, &MailManager::OnPreventList);
}

// ---- Pushes

void MailManager::OnMailList(const Ptr<SC_MailList>& message) {
  // A null message changes nothing in the store, yet the event is still raised.
  if (message) AddToMailDics(message->Mails);
  InvokeMailChangeEvent();
}

void MailManager::OnMailAdd(const Ptr<SC_MailAdd>& message) {
  if (message) AddToMailDics(message->Mails);
  InvokeMailChangeEvent();
}

void MailManager::OnMailChangePush(const Ptr<SC_MailChange>& message) {
  if (!message) return;
  // Stored before the event, so a listener that looks a mail up by id finds the new record. This
  // push raises its own event with the changed mails, not `OnMailChange`.
  AddToMailDics(message->Mails);
  OnMailRecieveOrRead.Raise(message->Mails);
}

void MailManager::OnMailDelete(const Ptr<SC_MailDelete>& message) {
  if (message) RemoveMails(message->MailIds);
  InvokeMailChangeEvent();
}

void MailManager::OnLinkmanList(const Ptr<SC_GetLinkmanList>& message) {
  if (message) AddRecentManLists(message->Players);
}

void MailManager::OnPreventList(const Ptr<SC_GetPreventList>& message) {
  if (message) AddBlackManLists(message->Players);
}

// ---- Queries

bool MailManager::InTab(const MailInfo& mail, int32_t type) {
  // Saving moves a mail out of its own tab: with `Save` 1 it belongs to SAVE alone, whatever its
  // type.
  if (type == static_cast<int32_t>(ClientMailType::SAVE)) return mail.Save == 1;
  return static_cast<int32_t>(mail.MailType) == type && mail.Save != 1;
}

// Beyond being unreceived and having items, the text must contain no '-': "101#-5" is refused,
// "101#5" is accepted.
bool MailManager::IsReceivable(const MailInfo& mail) {
  return mail.Receive == 0 && !IsBlank(mail.Items) && mail.Items.find('-') == std::string::npos;
}

List<IntPair> MailManager::ParseItems(std::string_view items) {
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(items, ';', '#');
  // A null result from the parser becomes an empty list, so callers can loop over it without a
  // check.
  return pairs ? *pairs : List<IntPair>();
}

// The pointers lead to the stored records themselves, so a change made through them changes the
// store.
List<Ptr<MailInfo>> MailManager::GetMailByType(int32_t type) const {
  List<Ptr<MailInfo>> mails;
  for (const auto& [id, mail] : mailDics) {
    if (InTab(*mail, type)) mails.push_back(mail);
  }
  return mails;
}

List<IntPair> MailManager::GetMailItems(int32_t type) const {
  List<IntPair> items;
  for (const auto& mail : GetMailByType(type)) {
    if (mail->Receive != 0 || mail->Items.empty()) continue;
    // Pairs are not merged: the same item in two mails appears twice.
    for (const IntPair& pair : ParseItems(mail->Items)) items.push_back(pair);
  }
  return items;
}

int MailManager::CountMails(int32_t state) const {
  // `ReadMail` sets `State` to 1, so a state of 0 counts the mails not yet read.
  return static_cast<int>(
      std::ranges::count_if(mailDics, [&](const auto& entry) { return entry.second->State == state; }));
}

int MailManager::CountMails(int32_t type, int32_t state) const {
  return static_cast<int>(
      std::ranges::count_if(GetMailByType(type), [&](const Ptr<MailInfo>& mail) { return mail->State == state; }));
}

int MailManager::ShowMailCount() const {
  return static_cast<int>(std::ranges::count_if(
      mailDics, [](const auto& entry) { return entry.second->ShowMail == 1 && entry.second->State == 0; }));
}

Ptr<MailInfo> MailManager::GetMailByID(int64_t id) const { return mailDics.Get(id); }

bool MailManager::IsInBlack(std::string_view name) const {
  return std::ranges::any_of(blackDics,
                             [&](const auto& entry) { return entry.second && entry.second->PlayerName == name; });
}

std::string MailManager::GetTypeName(int32_t type) const {
  switch (static_cast<ClientMailType>(type)) {
    case ClientMailType::FIGHT: return ToLanguage(10564);
    case ClientMailType::GROUP: return ToLanguage(2072);
    case ClientMailType::SYSTEM: return ToLanguage(2073);
    case ClientMailType::REPORT: return ToLanguage(10565);
    case ClientMailType::SAVE: return ToLanguage(10567);
    // Also catches numbers that match no enumerator, since `type` arrives as a plain integer.
    default: return ToLanguage(10566);
  }
}

// ---- Requests

void MailManager::ReadMail(int64_t id) {
  const Ptr<MailInfo> mail = GetMailByID(id);
  // A view may still list a mail that has been deleted meanwhile; the player is told and nothing
  // is sent.
  if (!mail) {
    UIUtils::SimpleTips(ToLanguage(kMailGone));
    return;
  }
  ServerConnector::SendToGameSvr(CS_MailRead{.MailId = id}, true);
  // Marked read at once, without waiting for a reply, so the unread counts drop immediately. No
  // event is raised here.
  mail->State = 1;
}

Task<bool> MailManager::RecieveMail(int64_t id) { return RecieveMail(List<int64_t>{id}); }

Task<bool> MailManager::RecieveMail(List<int64_t> ids) {
  const auto reply = co_await RequestAbout<SC_MailChange>(CS_MailReceive{.MailIds = ids}, ids);
  // True means that the reply named at least one requested mail, not all of them. Asked for {4, 5,
  // 6} and answered with {4, 5}, this returns true and leaves 6 unreceived.
  if (!reply) co_return false;
  // The reply may carry other changed mails too: only the requested ones were received.
  for (const auto& changed : reply->Mails) {
    if (!changed || std::ranges::find(ids, changed->Eid) == ids.end()) continue;
    // Looked up again after the wait, as the mail may have left the store in the meantime.
    if (const Ptr<MailInfo> stored = GetMailByID(changed->Eid)) stored->Receive = 1;
  }
  co_return true;
}

Task<bool> MailManager::DeleteMailAsync(int64_t id) { return DeleteMailsAsync(List<int64_t>{id}); }

Task<bool> MailManager::DeleteMailsAsync(List<int64_t> ids) {
  const auto reply = co_await RequestAbout<SC_MailDelete>(CS_MailDelete{.MailIds = ids}, ids);
  if (!reply) co_return false;
  for (const int64_t id : reply->MailIds) {
    // Only ids both requested and confirmed are removed here. The method raises no event, so its
    // caller learns of the removal from the result.
    if (std::ranges::find(ids, id) != ids.end()) RemoveMails(id);
  }
  co_return true;
}

Task<bool> MailManager::SaveMails(int64_t id, int32_t type) { return SaveMails(List<int64_t>{id}, type); }

Task<bool> MailManager::SaveMails(List<int64_t> ids, int32_t type) {
  const auto reply = co_await RequestAbout<SC_MailChange>(CS_MailSave{.MailId = ids, .Option = type}, ids);
  if (!reply) co_return false;
  for (const auto& changed : reply->Mails) {
    if (!changed || std::ranges::find(ids, changed->Eid) == ids.end()) continue;
    // The value comes from the reply, not from `type`, so the store follows what the server
    // recorded. Callers pass 1 to save and 0 to undo it.
    if (const Ptr<MailInfo> stored = GetMailByID(changed->Eid)) stored->Save = changed->Save;
  }
  co_return true;
}

Task<Ptr<List<std::string>>> MailManager::SendMailsAsync(std::string title, std::string content, int32_t type,
                                                         List<std::string> names) {
  const auto reply = co_await Request<SC_MailSend>(
      CS_MailSend{.Title = title, .Content = content, .MailType = static_cast<MailType>(type), .PlayerNames = names});
  // Null means no reply; an empty list means a reply that carried no names. Callers need to tell
  // the two apart.
  if (!reply) co_return nullptr;
  co_return New<List<std::string>>(reply->PlayerNames.begin(), reply->PlayerNames.end());
}

Task<bool> MailManager::OneKeyRecieved(int32_t type) {
  List<int64_t> ids;
  for (const auto& mail : GetMailByType(type)) {
    if (IsReceivable(*mail)) ids.push_back(mail->Eid);
  }
  // A tab with nothing to receive gives an empty list and therefore false, the same result as a
  // failed request.
  co_return co_await RecieveMail(ids);
}

Task<bool> MailManager::OneKeyDelete(int32_t type) {
  List<int64_t> ids;
  // Takes the whole tab, including unread mails and those with items still waiting. Saved mails
  // are spared because `InTab` keeps them out of the other tabs, unless `type` is SAVE itself.
  for (const auto& mail : GetMailByType(type)) ids.push_back(mail->Eid);
  co_return co_await DeleteMailsAsync(ids);
}

Task<bool> MailManager::GetLinkManList() {
  const auto reply = co_await Request<SC_GetLinkmanList>(CS_GetLinkmanList{});
  if (!reply) co_return false;
  // Replaces the known contacts entirely; without a reply the old ones stay.
  AddRecentManLists(reply->Players);
  co_return true;
}

Task<bool> MailManager::GetPreventList() {
  const auto reply = co_await Request<SC_GetPreventList>(CS_GetPreventList{});
  if (!reply) co_return false;
  AddBlackManLists(reply->Players);
  co_return true;
}

Task<bool> MailManager::AddPreventList(std::string playerName) {
  const auto reply = co_await Request<SC_MailPrevent>(CS_MailPrevent{.PlayerName = playerName});
  if (!reply) co_return false;
  AddBlackManLists(reply->PlayerInfo);
  co_return true;
}

Task<bool> MailManager::DeleteBlackList(std::string playerName) {
  return DeleteBlackList(List<std::string>{std::move(playerName)});
}

Task<bool> MailManager::DeleteBlackList(List<std::string> playerNames) {
  const auto reply = co_await Request<SC_MailNoPrevent>(CS_MailNoPrevent{.PlayerNames = playerNames});
  if (!reply) co_return false;
  // Erases the names the reply confirms, not the ones that were asked for.
  for (const std::string& name : reply->PlayerNames) blackDics.erase(name);
  co_return true;
}

// ---- Store

void MailManager::AddToMailDics(const Ptr<MailInfo>& mail) {
  if (!mail) return;
  // Whoever wrote the mail, its words keep the reader's size and weight; colours and links stay. The title is kept
  // as written and shown so, tags and all.
  mail->Content = WithoutStyleTags(mail->Content);
  // A record with the same `Eid` is replaced by the new object. Code that kept the earlier pointer
  // goes on seeing the old values until it asks `GetMailByID` again.
  mailDics.Set(mail->Eid, mail);
}

void MailManager::AddToMailDics(const List<Ptr<MailInfo>>& mails) {
  for (const auto& mail : mails) AddToMailDics(mail);
}

// An id that is not stored is ignored, so a deletion reported twice does no harm.
void MailManager::RemoveMails(int64_t id) { mailDics.erase(id); }

void MailManager::RemoveMails(const List<int64_t>& ids) {
  for (const int64_t id : ids) RemoveMails(id);
}

void MailManager::AddRecentManLists(const Ptr<MailPlayerInfo>& player) {
  // `TryAdd` keeps the first record when a name occurs twice.
  if (player) recentDics.TryAdd(player->PlayerName, player);
}

void MailManager::AddRecentManLists(const List<Ptr<MailPlayerInfo>>& players) {
  recentDics.clear();
  for (const auto& player : players) AddRecentManLists(player);
}

void MailManager::AddBlackManLists(const Ptr<MailPlayerInfo>& player) {
  if (player) blackDics.TryAdd(player->PlayerName, player);
}

void MailManager::AddBlackManLists(const List<Ptr<MailPlayerInfo>>& players) {
  // The list form starts from empty, so an empty answer clears the block list, while the single
  // form above adds to what is there.
  blackDics.clear();
  for (const auto& player : players) AddBlackManLists(player);
}

// Carries no details of what changed; listeners have to query the store again.
void MailManager::InvokeMailChangeEvent() { OnMailChange.Raise(); }

}  // namespace game
