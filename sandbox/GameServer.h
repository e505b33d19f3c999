#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

#include "engine/io/Pending.h"
#include "protocol/app/Session.h"
#include "sandbox/core/Lords.h"
#include "sandbox/core/Player.h"
#include "sandbox/core/Tables.h"

namespace sandbox {

class GamePort;

// The stand-in game server: connections, log-in, accounts, and the features' rules. It has no thread of its own and
// acts only inside Pump, so it never answers from within a client's send; RunCommandAndSave, from another thread,
// waits for Pump and leaves what it changed for the next one to push. One at a time in a process.
class GameServer {
 public:
  // The command that puts a role past the tutorial's main chain.
  static constexpr std::string_view kPastTheTutorial = "guide 20111";

  // What the server writes its files on. A write that fails throws, and may leave a part of the text at its path; a
  // move replaces the file at `to` with the one at `from`. Left empty, the device's own files (engine::Files).
  struct Disk {
    std::function<void(const std::string& path, std::string_view text)> write;
    std::function<void(const std::string& from, const std::string& to)> move;
  };

  struct Options {
    uint16_t port = 0;           // 0 takes a free one.
    std::string accountsFolder;  // Without one, accounts last as long as the server.
    std::string tablesFolder = DefaultTablesFolder();
    bool recordRequests = true;  // For Received.
    // Whether each request that only reads (Rules::Reads) is checked to leave its lord's state as it found it, what
    // one changed logged as an error. It saves the lord twice a read: tests check, a player's own stand-in need not.
    bool checkReads = true;
    // Commands run for each new role once the rules have made it, such as a starter bag for someone trying the game.
    // Roles start past the tutorial unless the list leaves that out.
    std::vector<std::string> newRoleCommands{std::string(kPastTheTutorial)};
    Disk disk;
  };

  explicit GameServer(Options options);
  ~GameServer();

  uint16_t Port() const;

  // Does what is ready without waiting: reads requests, runs rules and due timers, sends. True if there was anything.
  bool Pump();
  // For a client in the same process: pumps until nothing is pending, in real time: no request or reply on its way,
  // and no web request or socket work of the client's under way. What the client has received by then is dispatched
  // in its next frame, so `Settle` before each frame makes one round trip a frame. Requests that the mood holds back or
  // leaves unanswered are not waited for.
  void Settle();

  // Asked at each log-in; any code but success refuses it. The web side checks its tokens here.
  std::function<LoginRetcodeEnum(const CS_Login&)> CheckLogin;

  // ---- Switches for tests ----

  // If set, an account without a role gets one of this name at log-in, which skips the role-creation screen.
  std::string AutoRoleName;
  // Runs for each new role, after the features have set it up.
  std::function<void(Player&)> OnNewRole;
  // Is given each frame that a lord signed in without a connection would be sent, as it is dropped: what his client
  // would be told, for a test that plays him without one.
  std::function<void(Player&, ByteView frame)> OnSentAway;

  // The role that logged in last; throws if none has. What a test changes or sends goes out with the next Pump.
  Player& CurrentPlayer();
  void Push(MessageView message);
  // Runs a command of Rules::OnCommand, such as "grant 10:500" or "set 10 0", for the current player.
  void RunCommand(const std::string& line);
  // The same for an account's role, from any thread, such as the web side's: it runs at the next Pump. A command for
  // an account without a role is dropped.
  void RunCommandFor(const std::string& userId, const std::string& line);
  // The same at once, from any thread, and the account saved before it returns, so that what the command granted
  // outlives a stop that follows: the pay server's grant of a receipt that it answers. What changed is pushed at the
  // next Pump. False when the account cannot be read or has no role, the command failed or the account could not be
  // saved; then the account is as it was, and nothing of the command is pushed.
  bool RunCommandAndSave(const std::string& userId, const std::string& line);
  // What the pay server calls for a receipt that it accepts: the purchase granted and kept before it answers. The
  // account keeps the ids of the payments granted to it in the same save, so a payment is granted once, whatever
  // stops between this save and the pay server's: true, and nothing more granted, for a payment granted before.
  // The receipt's charge (a currency's code and millionths of it) is what the recharges count; without one, the
  // product's price as the store sells it in dollars.
  bool GrantPurchase(const std::string& userId, const std::string& payType, const std::string& product,
                     const std::string& payment, const std::string& currency = "", int64_t micros = 0);

  // ---- Without a socket, for a fuzzer or a test that drives the rules alone ----

  // Logs the account in as a client's log-in does, with no connection: its role made if AutoRoleName names one, and
  // what the log-in sends dropped. It becomes the current player. Throws for an account that cannot be read or that
  // has no role.
  Player& SignInAway(const std::string& userId);
  // A request of the current player, as if its client had sent it: his due jobs end first, as for a lord online, the
  // core's or the request's rule runs behind the same guard, and what changed is pushed (to his connection, if he has
  // one). False when the rule threw.
  bool Receive(const IMessage& request);

  // How the server treats every request from now on, pings and log-ins included: by its rules, with SC_OperState
  // failures, with silence, or by its rules only after a while. Requests held back keep their order.
  enum class Mood { Normal, Refusing, Silent, Late };
  void SetMood(Mood mood, std::chrono::milliseconds lateBy = std::chrono::seconds(3));
  Mood CurrentMood() const { return mood_; }

  void RefuseLogins(LoginRetcodeEnum code);
  void Kick(KickoutEnum reason);
  void DropConnections();
  void SetReachable(bool reachable);

  // From now on, in place of the request's rule: silence, SC_OperState with failure, or a given reply.
  template <class Request>
  void Withhold() {
    Override(Request::kMsgId, std::nullopt);
  }
  template <class Request>
  void Refuse() {
    Answer<Request>(SC_OperState{.MsgId = Request::kMsgId});
  }
  template <class Request>
  void Answer(MessageView reply) {
    Override(Request::kMsgId, reply);
  }
  // Back to the rule.
  template <class Request>
  void Restore() {
    overrides_.erase(Request::kMsgId);
  }
  // The same for a request known by its id.
  void Refuse(int16_t requestId);
  void Restore(int16_t requestId) { overrides_.erase(requestId); }

  // Every request of that class so far, oldest first: `Received<CS_Login>().back()->UserId`.
  template <class Request>
  List<Ptr<Request>> Received() const {
    List<Ptr<Request>> found;
    for (const IMessage& message : received_) {
      if (Ptr<Request> request = message.As<Request>()) found.push_back(std::move(request));
    }
    return found;
  }
  // How many requests of the class of that name came so far: "CS_Login".
  int ReceivedCount(std::string_view name) const;
  // The last request of the class of that name so far, or none.
  IMessage LastReceived(std::string_view name) const;
  // How many requests came so far, and the class names of those that came after the first `from`, oldest first.
  size_t ReceivedTotal() const { return received_.size(); }
  std::vector<std::string> ReceivedNamesSince(size_t from) const;
  // The current player's whole state as the account's file keeps it, with what the accounts share (his guild, where
  // the cities stand): equal texts, the same state. Written as an account's file, it puts both back.
  std::string CurrentPlayerSaved();
  // The next request with that id is judged: where its rule changes the state of the lord who sent it (his part of
  // `CurrentPlayerSaved`, beyond what only followed the clock and the records that a first use begins), "<who> sent
  // <request>" and the change are kept for TakeJudged.
  void Judge(int16_t requestId, std::string who);
  // The judged requests that changed the state since the last call, and what each changed.
  std::vector<std::string> TakeJudged();
  // The file that keeps the account of that user id, which a server started on the same folder reads.
  std::string AccountFile(const std::string& userId) const { return PathOf(userId); }
  // How many accounts it holds in memory now: those signed in since it started, and none that a rule only looked up
  // once the request, job or command that opened it has ended.
  size_t OpenAccounts() const { return accounts_.size(); }

 private:
  struct Account {
    std::string userId;
    std::unique_ptr<Player> player;  // Null until the role is created.
    int connection = 0;              // 0 while away.
    int language = 0;
    bool unsaved = false;
    std::string saveFailure;  // Why its saves fail, from the first that failed until one succeeds.
    bool entered = false;     // Signed in since the server started, with a client or without: held open from then on.
  };
  // Held by each of the server's entry points while it works. A lord that a rule opens stays open until the outermost
  // one ends, so that every Player* a rule was given lasts through it; then those not needed are saved and closed.
  class Visit;

  void OnPacket(int connection, ByteView packet);
  void Answer(int connection, ByteView packet);
  void ReleaseHeld();
  void OnRequest(int connection, const IMessage& request);
  void Serve(Account& account, const IMessage& request);
  void Login(int connection, const CS_Login& request);
  void CreateRole(Account& account, const CS_CreateRole& request);
  void MakeRole(Account& account, const std::string& name, const std::string& avatar);
  void Enter(Account& account);
  void Leave(int connection);
  void Flush(Account& account);
  void Send(int connection, MessageView message);
  void Override(int16_t requestId, std::optional<MessageView> reply);
  // The lord's state as CurrentPlayerSaved writes it, for any account with a role.
  std::string SavedOf(Account& account);
  SavedValue SavedValueOf(Account& account);
  void RunQueuedCommands();
  // Runs the command and saves the account; undoes it when either fails. `payment`, unless empty, is a payment's id,
  // granted once.
  bool RunAndSave(const std::string& userId, const std::string& line, const std::string& payment);

  Account& Open(const std::string& userId);
  // Whether a role other than this account's goes by the name, among the open accounts and the saved ones.
  bool NameInUse(const std::string& name, const Account& asking);
  // The role of another account, open or saved, that goes by the name; it is opened if it was only saved, until the
  // outermost Visit ends.
  Player* LordNamed(const Player& asking, std::string_view name);
  // The role of another account, open or saved, that `is` picks out; opened as above.
  Player* LordWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is);
  // All of them, or the first `most`. Among the saved accounts `is` is asked of what the index keeps (`SavedLord`),
  // so that only those it picks out are opened: it may read a lord's id, name, guild and place, and nothing else.
  std::vector<Player*> LordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is,
                                  size_t most = SIZE_MAX);
  // What the look-ups ask of a saved account, by its file, as the file stood when it was last read or written: a file
  // written since (by another server, or by hand) is read again at the next look-up.
  struct SavedLord {
    int64_t written = 0;  // the file's time
    bool readable = false;
    int64_t id = 0, guild = 0;
    int32_t x = 0, y = 0;
    std::string name;
    // What the index keeps of a lord, with his file's time.
    static SavedLord Of(int64_t written, const PlayerData& data);
    // A lord's record that holds only these, for `is` to read.
    PlayerData AsData() const;
  };
  // The index brought up to date with the folder: each file read once until it changes.
  const std::map<std::string, SavedLord>& SavedLords();
  // The account's file was just written with this lord.
  void Indexed(const std::string& path, const PlayerData& data);
  Account* AccountOn(int connection);
  Account& CurrentAccount();
  std::string PathOf(const std::string& userId) const;
  void SaveAccounts();
  // Saves and closes each account that no one needs once the work that opened it is done: not online, not signed in
  // since the start, not the current one. An account whose save failed stays open, to be saved again.
  void CloseUnneeded();
  bool SaveAccount(Account& account);
  void SaveShared();
  // Writes the text under the path on the disk, whole or not at all: to a new file beside it, then renamed over it, so
  // that a reader (the next start) meets the file as it was or as it is now, never a part. The reason when it fails.
  std::string WriteWhole(const std::string& path, const std::function<std::string()>& text);
  // Tells once of a spell of failed saves of `what` (an account, or what the accounts share), and of its end.
  static void SaveFailed(std::string& spell, std::string_view what, const std::string& path, std::string reason);
  static void Saved(std::string& spell, std::string_view what);
  // What the last save could not write, each with the reason.
  std::vector<std::string> Unsaved() const;
  // At the stop: says clearly which of the accounts' files could not be written, and so keep less than was done.
  void TellWhatTheStopLoses();
  // What the accounts share (sandbox/core/Lords.h), read from its file at first use.
  SharedRecord& Shared(std::string_view name);
  std::string SharedPath(std::string_view name) const;

  Options options_;
  std::unique_ptr<GamePort> port_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, SavedLord> savedLords_;  // by file
  std::map<std::string, SharedRecord, std::less<>> shared_;
  // While a request is held to what it changed: the shared records that it opened from their files, as they were.
  std::map<std::string, SavedValue, std::less<>>* opening_ = nullptr;
  std::map<std::string, std::string, std::less<>> sharedSaveFailures_;  // by record, as Account::saveFailure
  Account* current_ = nullptr;
  int visits_ = 0;  // Entry points under way.
  std::map<int16_t, Bytes> overrides_;
  std::vector<IMessage> received_;
  std::vector<std::pair<int16_t, std::string>> judging_;  // oldest first
  std::vector<std::string> judged_;
  std::mutex commandsMutex_;
  // Held while the server works, so that another thread's RunCommandAndSave waits for it.
  std::recursive_mutex workMutex_;
  std::vector<std::pair<std::string, std::string>> commands_;  // user id, line
  Mood mood_ = Mood::Normal;
  std::chrono::milliseconds lateBy_{0};
  struct Held {
    int64_t due = 0;  // engine clock, in milliseconds
    int connection = 0;
    Bytes packet;
  };
  std::vector<Held> held_;
  std::chrono::steady_clock::time_point lastSave_;
  // Tells a waiting harness what this server still owes a client in the same process.
  Pending::PeerHandle peer_;
};

}  // namespace sandbox
