#pragma once

#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The mailbox tabs. Saved mails are listed only under SAVE; WRITE holds none.
enum class ClientMailType : int32_t { FIGHT = 0, GROUP = 1, SYSTEM = 2, REPORT = 3, MESSAGE = 4, SAVE = 5, WRITE = 6 };

/// The player's mails, block list and recent contacts for one log-in. The server pushes the mailbox and every change;
/// windows ask this manager and listen to its two events.
class MailManager : public BaseManager {
 public:
  OrderedMap<int64_t, Ptr<MailInfo>> mailDics;
  /// By player name.
  OrderedMap<std::string, Ptr<MailPlayerInfo>> blackDics;
  OrderedMap<std::string, Ptr<MailPlayerInfo>> recentDics;

  /// Mails came or went.
  Event<> OnMailChange;
  /// Stored mails were read, received or saved: the mails of the change.
  Event<const List<Ptr<MailInfo>>&> OnMailRecieveOrRead;

  // ---- Queries
  List<Ptr<MailInfo>> GetMailByType(int32_t type) const;
  /// The attachments not yet received of a tab's mails.
  List<IntPair> GetMailItems(int32_t type) const;
  int CountMails(int32_t state) const;
  int CountMails(int32_t type, int32_t state) const;
  /// Unread mails that the main screen's mail counter shows.
  int ShowMailCount() const;
  Ptr<MailInfo> GetMailByID(int64_t id) const;
  bool IsInBlack(std::string_view name) const;
  std::string GetTypeName(int32_t type) const;
  /// Has attachments not yet received, none of them a minus amount.
  static bool IsReceivable(const MailInfo& mail);
  static bool InTab(const MailInfo& mail, int32_t type);
  static List<IntPair> ParseItems(std::string_view items);

  // ---- Requests. Without a reply they give false (or none) and change nothing.
  /// Marks the mail read at once; the server is not awaited.
  void ReadMail(int64_t id);
  Task<bool> RecieveMail(int64_t id);
  /// True when the reply holds one of the requested mails, which are then marked received.
  Task<bool> RecieveMail(List<int64_t> ids);
  Task<bool> DeleteMailAsync(int64_t id);
  Task<bool> DeleteMailsAsync(List<int64_t> ids);
  /// Type 1 saves, 0 releases.
  Task<bool> SaveMails(int64_t id, int32_t type);
  Task<bool> SaveMails(List<int64_t> ids, int32_t type);
  /// The receivers the mail did not reach: empty when it reached all.
  Task<Ptr<List<std::string>>> SendMailsAsync(std::string title, std::string content, int32_t type,
                                              List<std::string> names);
  Task<bool> OneKeyRecieved(int32_t type);
  Task<bool> OneKeyDelete(int32_t type);
  Task<bool> GetLinkManList();
  Task<bool> GetPreventList();
  Task<bool> AddPreventList(std::string playerName);
  Task<bool> DeleteBlackList(std::string playerName);
  Task<bool> DeleteBlackList(List<std::string> playerNames);

  // ---- Store
  void AddToMailDics(const Ptr<MailInfo>& mail);
  void AddToMailDics(const List<Ptr<MailInfo>>& mails);
  void RemoveMails(int64_t id);
  void RemoveMails(const List<int64_t>& ids);
  void AddRecentManLists(const Ptr<MailPlayerInfo>& player);
  void AddRecentManLists(const List<Ptr<MailPlayerInfo>>& players);
  void AddBlackManLists(const Ptr<MailPlayerInfo>& player);
  void AddBlackManLists(const List<Ptr<MailPlayerInfo>>& players);
  void InvokeMailChangeEvent();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnMailList(const Ptr<SC_MailList>& message);
  void OnMailAdd(const Ptr<SC_MailAdd>& message);
  void OnMailChangePush(const Ptr<SC_MailChange>& message);
  void OnMailDelete(const Ptr<SC_MailDelete>& message);
  void OnLinkmanList(const Ptr<SC_GetLinkmanList>& message);
  void OnPreventList(const Ptr<SC_GetPreventList>& message);
};

}  // namespace game
