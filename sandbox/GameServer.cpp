#include "sandbox/GameServer.h"

#include <filesystem>
#include <ranges>
#include <set>
#include <thread>

#include "common/text/Strings.h"
#include "common/text/Utf8.h"
#include "engine/io/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Pending.h"
#include "network/ProtobufLocalDoc.h"
#include "network/connection/ProtobufMessageExtension.h"
#include "protocol/player/Player.h"
#include "sandbox/core/GamePort.h"
#include "sandbox/core/Lords.h"
#include "sandbox/core/RuleBook.h"

namespace sandbox {
namespace {

using RealClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kSaveInterval{1};
constexpr int kStopSaveTries = 10;
constexpr std::chrono::milliseconds kStopSaveGap{300};
// Only a fault waits this long: the harness that steps the client reports what was still pending.
constexpr std::chrono::seconds kLongestSettle{60};
// As the creation and rename windows allow: one to seven characters.
constexpr int kLongestName = 7;
// The look of a role made without the creation window: the lady of the sample pack, as the journeys' lord is Ann.
constexpr const char* kDefaultAvatar = "Role04";

// Stable, and clear of the small ids that rules give to made-up players.
int64_t PlayerIdOf(std::string_view userId) {
  uint32_t hash = 0;
  for (const unsigned char c : userId) hash = hash * 31 + c;
  return 100'000'000 + hash % 900'000'000;
}

void Execute(Player& player, const std::string& line) {
  List<std::string> words = game::Split(line, ' ', game::EmptyPieces::Drop);
  const auto& commands = RuleBook::Instance().commands;
  const auto command = words.empty() ? commands.end() : commands.find(words.front());
  if (command == commands.end()) {
    std::string known;
    for (const auto& [name, run] : commands) known += " " + name;
    throw KeyError("The commands are:" + known);
  }
  words.RemoveAt(0);
  command->second(player, words);
}

SC_GmCommand AnswerCommand(Player& player, const std::string& line) {
  try {
    Execute(player, line);
    return {.Ret = "ok"};
  } catch (const Error& error) {
    return {.Ret = error.what()};
  }
}

void RunSteps(const std::multimap<int, Rules::Step>& steps, Player& player) {
  for (const auto& [order, step] : steps) Guard("A sandbox set-up step", [&] { step(player); });
}

// The name that a shared record takes among the parts of a player's state that CurrentPlayerSaved writes.
constexpr std::string_view kSharedPart = "~shared/";

// The server whose accounts answer for the lords of the world (sandbox/core/Lords.h).
const GameServer* answering = nullptr;

// The store's payments granted to the account, by the store's id of each, saved with what they granted.
struct Payments {
  std::set<std::string> granted;
  SAVED(granted);
};

}  // namespace

class GameServer::Visit {
 public:
  explicit Visit(GameServer& server) : server_(server) { ++server_.visits_; }
  ~Visit() {
    if (--server_.visits_ == 0) Guard("Closing the sandbox accounts no one needs", [&] { server_.CloseUnneeded(); });
  }
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

 private:
  GameServer& server_;
};

GameServer::GameServer(Options options)
    : options_(std::move(options)),
      port_(std::make_unique<GamePort>(options_.port,
                                       GamePort::Handlers{.onPacket = std::bind_front(&GameServer::OnPacket, this),
                                                          .onClosed = std::bind_front(&GameServer::Leave, this)})),
      lastSave_(RealClock::now()),
      peer_(Pending::AddPeer({.owes = [this] { return port_->HasUndelivered(); },
                              .work = [this] { Pump(); },
                              .name = "the game sandbox"})) {
  if (!options_.disk.write) {
    options_.disk.write = [](const std::string& path, std::string_view text) { Files::WriteAllText(path, text); };
  }
  if (!options_.disk.move)
    options_.disk.move = [](const std::string& from, const std::string& to) { Files::Move(from, to); };
  UseTablesFolder(options_.tablesFolder);
  RuleBook::Instance();
  // A new server keeps the device's time until its console moves it.
  SetClockAhead(0);
  // The lords of the world are this server's accounts, until another server starts.
  answering = this;
  FindLordsWith({.named = std::bind_front(&GameServer::LordNamed, this),
                 .withId =
                     [this](const Player& asking, int64_t id) {
                       return LordWhere(asking, [id](const PlayerData& data) { return data.Id == id; });
                     },
                 .where = [this](const Player& asking,
                                 const std::function<bool(const PlayerData&)>& is) { return LordsWhere(asking, is); },
                 .open =
                     [this](const Player& asking) {
                       std::vector<Player*> open;
                       for (auto& [userId, account] : accounts_) {
                         if (account.entered && account.player.get() != &asking) open.push_back(account.player.get());
                       }
                       return open;
                     },
                 .shared = std::bind_front(&GameServer::Shared, this)});
}

GameServer::~GameServer() {
  {
    const std::scoped_lock lock(workMutex_);
    // Commands already taken in are not dropped by a stop: they run, and are saved, while this server still answers
    // for the other lords and what the accounts share.
    RunQueuedCommands();
    SaveAccounts();
    // A disk full now may have room again in a moment: the stop tries a while longer before it gives up.
    for (int tries = 1; tries < kStopSaveTries && !Unsaved().empty(); ++tries) {
      std::this_thread::sleep_for(kStopSaveGap);
      SaveAccounts();
    }
    TellWhatTheStopLoses();
  }
  if (answering == this) {
    answering = nullptr;
    FindLordsWith({});
  }
}

uint16_t GameServer::Port() const { return port_->Number(); }

bool GameServer::Pump() {
  const std::scoped_lock lock(workMutex_);
  const Visit visit(*this);
  if (!held_.empty()) ReleaseHeld();
  RunQueuedCommands();
  for (auto& [userId, account] : accounts_) {
    if (!account.player) continue;
    // Every open account's jobs end at their time, his client connected or not; one away is told at his log-in,
    // where his day turns.
    account.player->RunDueTimers(account.connection != 0 ? std::string_view() : kNewDayJob);
    Flush(account);
  }
  const bool busy = port_->Poll();
  if (RealClock::now() - lastSave_ >= kSaveInterval) SaveAccounts();
  return busy;
}

void GameServer::Settle() {
  while (Pump()) {
  }
  Pending::WaitUntilNone(kLongestSettle);
}

void GameServer::SetMood(Mood mood, std::chrono::milliseconds lateBy) {
  mood_ = mood;
  lateBy_ = lateBy;
}

void GameServer::OnPacket(int connection, ByteView packet) {
  switch (mood_) {
    case Mood::Normal: break;
    case Mood::Silent: return;
    case Mood::Late:
      held_.push_back({Clock::UnixMilliseconds() + lateBy_.count(), connection, Bytes(packet.begin(), packet.end())});
      return;
    case Mood::Refusing: {
      const auto [id, request] = game::ProtobufMessageExtension::ReadMessage(packet);
      return Send(connection, SC_OperState{.MsgId = id});
    }
  }
  if (!held_.empty()) {
    // After those that came first.
    held_.push_back({0, connection, Bytes(packet.begin(), packet.end())});
    return ReleaseHeld();
  }
  Answer(connection, packet);
}

void GameServer::ReleaseHeld() {
  const int64_t now = Clock::UnixMilliseconds();
  size_t due = 0;
  while (due < held_.size() && held_[due].due <= now) ++due;
  std::vector<Held> released(std::make_move_iterator(held_.begin()), std::make_move_iterator(held_.begin() + due));
  held_.erase(held_.begin(), held_.begin() + due);
  for (const Held& request : released) {
    if (port_->IsOpen(request.connection)) Answer(request.connection, request.packet);
  }
}

void GameServer::Answer(int connection, ByteView packet) {
  const auto [id, request] = game::ProtobufMessageExtension::ReadMessage(packet);
  if (!request) return Log::Error("The sandbox has no rule for message {}", id);
  if (options_.recordRequests) received_.push_back(ParseMessage(request.Type(), request.ToByteArray()));
  if (const auto canned = overrides_.find(id); canned != overrides_.end())
    return port_->Send(connection, canned->second);

  // What the clock did is done before the request is read, and is none of the request's doing.
  if (Account* account = AccountOn(connection); account && account->player) {
    account->player->KeepUp();
    Flush(*account);
  }
  // A judged request, and one that only reads, is held to what it changed of its lord's state.
  const auto judged = std::ranges::find(judging_, id, &std::pair<int16_t, std::string>::first);
  Account* sender = AccountOn(connection);
  const bool judging = judged != judging_.end() && sender && sender->player;
  const bool reading = options_.checkReads && sender && sender->player && RuleBook::Instance().reads.contains(id);
  if (!judging && !reading) {
    Guard(fmt::format("The sandbox rule for {}", request.Type().name), [&] { OnRequest(connection, request); });
  } else {
    std::string what;
    if (judging) {
      what = std::move(judged->second);
      judging_.erase(judged);
    }
    // A record that the rule opens from its file was there before it, as the file holds it: reading is no change.
    std::map<std::string, SavedValue, std::less<>> opened;
    opening_ = &opened;
    SavedValue before = SavedValueOf(*sender);
    const int64_t from = Now();
    Guard(fmt::format("The sandbox rule for {}", request.Type().name), [&] { OnRequest(connection, request); });
    opening_ = nullptr;
    for (auto& [name, value] : opened) {
      SavedValue& part = before.children.emplace_back(std::move(value));
      part.name = std::string(kSharedPart) + name;
    }
    std::string change;
    if (sender->player) change = saving::StateChangeBeyondNewRecords(before.ToJson(), SavedOf(*sender), from, Now());
    if (!change.empty() && judging) {
      judged_.push_back(
          fmt::format("{} sent {}, which changed the server's state:\n{}", what, request.Type().name, change));
    } else if (!change.empty()) {
      Log::Error("The sandbox rule for {}, which only reads, changed the lord's state:\n{}", request.Type().name,
                 change);
    }
  }
  if (Account* account = AccountOn(connection)) Flush(*account);
}

void GameServer::Judge(int16_t requestId, std::string what) { judging_.emplace_back(requestId, std::move(what)); }

std::vector<std::string> GameServer::TakeJudged() { return std::exchange(judged_, {}); }

void GameServer::OnRequest(int connection, const IMessage& request) {
  if (const auto ping = request.As<CS_Ping>()) return Send(connection, SC_Ping{.ClientSendTime = ping->SendTime});
  if (const auto login = request.As<CS_Login>()) return Login(connection, *login);

  // A kicked client may still have had requests under way.
  Account* account = AccountOn(connection);
  if (!account) return Log::Warning("The sandbox ignores {} from a client that is not logged in", request.Type().name);
  Serve(*account, request);
}

void GameServer::Serve(Account& account, const IMessage& request) {
  if (request.As<CS_GetRandomName>()) {
    if (account.connection != 0)
      Send(account.connection, SC_GetRandomName{.Name = fmt::format("Lord {}", Now() % 9973)});
    return;
  }
  if (const auto creation = request.As<CS_CreateRole>()) return CreateRole(account, *creation);
  // A name names one lord in the whole world, whichever feature's rule changes it.
  if (const auto rename = request.As<CS_ChangeName>();
      rename && account.player && NameInUse(game::Trim(rename->NewName), account)) {
    return account.player->Send(SC_ChangeName{.Result = 2});
  }

  const auto& rules = RuleBook::Instance().requests;
  const auto rule = rules.find(request.Type().id);
  if (!account.player) {
    Log::Error("The sandbox has no rule for {} before there is a role", request.Type().name);
  } else if (const auto command = request.As<CS_GmCommand>()) {
    account.player->Send(AnswerCommand(*account.player, command->Cmd));
  } else if (rule != rules.end()) {
    rule->second(*account.player, request);
  } else {
    Log::Error("The sandbox has no rule for {}", request.Type().name);
  }
}

Player& GameServer::SignInAway(const std::string& userId) {
  const std::scoped_lock lock(workMutex_);
  const Visit visit(*this);
  Account& account = Open(userId);
  current_ = &account;
  if (!account.player && !AutoRoleName.empty()) MakeRole(account, AutoRoleName, kDefaultAvatar);
  if (!account.player) throw StateError("The sandbox account " + userId + " has no role.");
  Enter(account);
  Flush(account);
  return *account.player;
}

bool GameServer::Receive(const IMessage& request) {
  const std::scoped_lock lock(workMutex_);
  const Visit visit(*this);
  Account& account = CurrentAccount();
  if (options_.recordRequests) received_.push_back(ParseMessage(request.Type(), request.ToByteArray()));
  // As for a lord online, whose due jobs and upkeep run before his requests are read.
  if (account.player) account.player->KeepUp();
  const bool ran = Guard(fmt::format("The sandbox rule for {}", request.Type().name), [&] { Serve(account, request); });
  Flush(account);
  return ran;
}

int GameServer::ReceivedCount(std::string_view name) const {
  return static_cast<int>(
      std::ranges::count_if(received_, [&](const IMessage& message) { return message.Type().name == name; }));
}

std::vector<std::string> GameServer::ReceivedNamesSince(size_t from) const {
  std::vector<std::string> names;
  for (size_t i = from; i < received_.size(); ++i) names.emplace_back(received_[i].Type().name);
  return names;
}

IMessage GameServer::LastReceived(std::string_view name) const {
  const auto found = std::ranges::find(received_ | std::views::reverse, name,
                                       [](const IMessage& message) { return message.Type().name; });
  return found == received_.rend() ? IMessage() : *found;
}

void GameServer::Refuse(int16_t requestId) { Override(requestId, SC_OperState{.MsgId = requestId}); }

std::string GameServer::CurrentPlayerSaved() { return SavedOf(CurrentAccount()); }

std::string GameServer::SavedOf(Account& account) { return SavedValueOf(account).ToJson(); }

SavedValue GameServer::SavedValueOf(Account& account) {
  if (!account.player) throw StateError("The sandbox account has no role yet.");
  SavedValue saved = account.player->Save();
  for (const auto& [name, record] : shared_) {
    SavedValue& part = saved.children.emplace_back(record.Save());
    part.name = std::string(kSharedPart) + name;
  }
  return saved;
}

void GameServer::Login(int connection, const CS_Login& request) {
  Leave(connection);
  SC_Login reply{.RetCode = CheckLogin ? CheckLogin(request) : LoginRetcodeEnum::ScreSuccess,
                 .Time = Now(),
                 .Language = request.Language};
  if (reply.RetCode != LoginRetcodeEnum::ScreSuccess) return Send(connection, reply);

  // An account whose file cannot be read is refused, so that no new role overwrites it.
  if (!Guard("Opening a sandbox account", [&] { current_ = &Open(request.UserId); })) {
    return Send(connection, SC_Login{.RetCode = LoginRetcodeEnum::ScreOtherError});
  }
  Account& account = *current_;
  if (account.connection != 0) Send(account.connection, SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  account.connection = connection;
  account.language = request.Language;
  if (!account.player && !AutoRoleName.empty()) MakeRole(account, AutoRoleName, kDefaultAvatar);

  if (!account.player) reply.RetCode = LoginRetcodeEnum::ScreNoRole;
  Send(connection, reply);
  if (account.player) Enter(account);
}

void GameServer::CreateRole(Account& account, const CS_CreateRole& request) {
  const CreateRetCodeEnum code = account.player                                    ? CreateRetCodeEnum::CtrOtherError
                                 : game::IsWhiteSpace(request.Name)                ? CreateRetCodeEnum::CtrNamenull
                                 : game::Utf8::Length(request.Name) > kLongestName ? CreateRetCodeEnum::CtrLong
                                 : NameInUse(game::Trim(request.Name), account)    ? CreateRetCodeEnum::CtrNameUsed
                                                                                   : CreateRetCodeEnum::CtrSuccess;
  Send(account.connection, SC_CreateRole{.Info = code});
  if (code != CreateRetCodeEnum::CtrSuccess) return;
  MakeRole(account, request.Name, request.Avatar);
  Enter(account);
}

void GameServer::MakeRole(Account& account, const std::string& name, const std::string& avatar) {
  account.player = std::make_unique<Player>();
  Player& player = *account.player;
  player.Language = account.language;
  player.Data() = {.Id = PlayerIdOf(account.userId), .Name = name, .Avatar = avatar};
  RunSteps(RuleBook::Instance().creationSteps, player);
  for (const std::string& command : options_.newRoleCommands) Execute(player, command);
  if (OnNewRole) OnNewRole(player);
}

void GameServer::Enter(Account& account) {
  Player& player = *account.player;
  account.entered = true;
  player.Language = account.language;
  player.KeepUp();
  player.Did(Deed::Kind::LoggedIn);
  player.Greet();
  // Sent now, or what the steps change in the record would go out ahead of the record itself.
  Flush(account);
  RunSteps(RuleBook::Instance().loginSteps, player);
}

void GameServer::Leave(int connection) {
  if (Account* account = AccountOn(connection)) account->connection = 0;
}

void GameServer::Flush(Account& account) {
  if (!account.player || !account.player->touched_) return;
  account.unsaved = true;
  Guard("Pushing a sandbox player's changes", [&] {
    for (const Bytes& frame : account.player->TakeFrames()) {
      if (account.connection != 0) {
        port_->Send(account.connection, frame);
      } else if (account.entered && OnSentAway) {
        OnSentAway(*account.player, frame);
      }
    }
  });
}

void GameServer::Send(int connection, MessageView message) { port_->Send(connection, MakeFrame(message)); }

GameServer::Account& GameServer::Open(const std::string& userId) {
  if (const auto known = accounts_.find(userId); known != accounts_.end()) return known->second;
  Account account{.userId = userId};
  if (!options_.accountsFolder.empty() && Files::Exists(PathOf(userId))) {
    SavedValue saved = SavedValue::FromJson(Files::ReadAllText(PathOf(userId)));
    // A state written with what the accounts share (CurrentPlayerSaved) puts that back as well.
    std::erase_if(saved.children, [&](SavedValue& part) {
      if (!part.name.starts_with(kSharedPart)) return false;
      const std::string name = part.name.substr(kSharedPart.size());
      // A record already in use is newer than the file's copy, and a rule may hold a part of it: it stays as it is.
      if (const auto [record, made] = shared_.try_emplace(name, std::move(part)); made) record->second.Touch();
      return true;
    });
    account.player = std::make_unique<Player>(std::move(saved));
    // Another version's file or a hand edit may hold no lord (every role is given an id): it is refused and left as
    // it is, as a damaged file is, and no nameless lord is let in to be saved over it.
    if (account.player->LookAtData().Id == 0)
      throw FormatError(fmt::format("The sandbox account {} holds no lord.", PathOf(userId)));
  }
  return accounts_[userId] = std::move(account);
}

bool GameServer::NameInUse(const std::string& name, const Account& asking) {
  std::set<std::string> open;
  for (const auto& [userId, account] : accounts_) {
    open.insert(PathOf(userId));
    if (&account != &asking && account.player && game::Trim(account.player->LookAtData().Name) == name) return true;
  }
  return std::ranges::any_of(SavedLords(), [&](const auto& saved) {
    const auto& [path, lord] = saved;
    return lord.readable && !open.contains(path) && game::Trim(lord.name) == name;
  });
}

namespace {

int64_t WrittenAt(const std::filesystem::path& file) {
  std::error_code failed;
  return std::filesystem::last_write_time(file, failed).time_since_epoch().count();
}

}  // namespace

GameServer::SavedLord GameServer::SavedLord::Of(int64_t written, const PlayerData& data) {
  return {.written = written,
          .readable = true,
          .id = data.Id,
          .guild = data.GangId,
          .x = data.X,
          .y = data.Y,
          .name = data.Name};
}

PlayerData GameServer::SavedLord::AsData() const {
  PlayerData data;
  data.Id = id;
  data.Name = name;
  data.GangId = guild;
  data.X = x;
  data.Y = y;
  return data;
}

const std::map<std::string, GameServer::SavedLord>& GameServer::SavedLords() {
  if (options_.accountsFolder.empty() || !std::filesystem::is_directory(options_.accountsFolder)) {
    savedLords_.clear();
    return savedLords_;
  }
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(options_.accountsFolder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = entry.path().string();
    present.insert(path);
    const int64_t written = WrittenAt(entry.path());
    if (const auto known = savedLords_.find(path); known != savedLords_.end() && known->second.written == written)
      continue;
    SavedLord lord{.written = written};
    Guard("Reading a saved sandbox account",
          [&] { lord = SavedLord::Of(written, Player(SavedValue::FromJson(Files::ReadAllText(path))).Data()); });
    savedLords_[path] = std::move(lord);
  }
  std::erase_if(savedLords_, [&](const auto& saved) { return !present.contains(saved.first); });
  return savedLords_;
}

void GameServer::Indexed(const std::string& path, const PlayerData& data) {
  savedLords_[path] = SavedLord::Of(WrittenAt(path), data);
}

namespace {

// The account that a saved file's name stands for: the file name with its escapes undone.
std::string UserIdOf(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  if (stem == "%") return {};
  std::string id;
  for (size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] == '%' && i + 2 < stem.size()) {
      id += static_cast<char>(std::stoi(stem.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      id += stem[i];
    }
  }
  return id;
}

}  // namespace

Player* GameServer::LordNamed(const Player& asking, std::string_view name) {
  const std::string wanted = game::Trim(name);
  if (wanted.empty()) return nullptr;
  return LordWhere(asking, [&](const PlayerData& data) { return game::Trim(data.Name) == wanted; });
}

Player* GameServer::LordWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is) {
  const std::vector<Player*> found = LordsWhere(asking, is, 1);
  return found.empty() ? nullptr : found.front();
}

std::vector<Player*> GameServer::LordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is,
                                            size_t most) {
  std::vector<Player*> found;
  std::set<std::string> open;
  for (auto& [userId, account] : accounts_) {
    open.insert(PathOf(userId));
    if (found.size() < most && account.player && account.player.get() != &asking && is(account.player->LookAtData()))
      found.push_back(account.player.get());
  }
  if (found.size() >= most) return found;
  // Only the saved accounts that the index picks out are opened; opening one changes no file, so the index holds.
  std::vector<std::string> picked;
  for (const auto& [path, lord] : SavedLords()) {
    if (lord.readable && !open.contains(path) && is(lord.AsData())) picked.push_back(path);
  }
  for (const std::string& path : picked) {
    Guard("Reading a saved sandbox account", [&] {
      const std::string userId = UserIdOf(path);
      if (PathOf(userId) == path) found.push_back(Open(userId).player.get());
    });
    if (found.size() >= most) break;
  }
  return found;
}

GameServer::Account* GameServer::AccountOn(int connection) {
  for (auto& [userId, account] : accounts_) {
    if (account.connection == connection) return &account;
  }
  return nullptr;
}

std::string GameServer::PathOf(const std::string& userId) const {
  return fmt::format("{}/{}.json", options_.accountsFolder, game::EscapeFileName(userId));
}

void GameServer::SaveAccounts() {
  lastSave_ = RealClock::now();
  for (auto& [userId, account] : accounts_) {
    if (account.player && (account.unsaved || account.player->touched_)) SaveAccount(account);
  }
  SaveShared();
}

void GameServer::SaveShared() {
  if (options_.accountsFolder.empty()) return;
  for (auto& [name, record] : shared_) {
    if (!record.TakeTouched()) continue;
    const std::string path = SharedPath(name), what = fmt::format("what the accounts share as \"{}\"", name);
    std::string failure = WriteWhole(path, [&] { return record.Save().ToJson(); });
    std::string& spell = sharedSaveFailures_[name];
    if (failure.empty()) {
      Saved(spell, what);
      continue;
    }
    // Still to be kept: the next save writes it again.
    record.Touch();
    SaveFailed(spell, what, path, std::move(failure));
  }
}

std::string GameServer::WriteWhole(const std::string& path, const std::function<std::string()>& text) {
  const std::string draft = path + ".new";
  try {
    options_.disk.write(draft, text());
    options_.disk.move(draft, path);
    return {};
  } catch (...) {
    const std::string reason = Describe(std::current_exception());
    return reason.empty() ? "a failure that gave no reason" : reason;
  }
}

void GameServer::SaveFailed(std::string& spell, std::string_view what, const std::string& path, std::string reason) {
  if (spell.empty()) {
    Log::Error(
        "The sandbox could not save {} in {}: {}. It keeps what changed in memory and writes it again at "
        "each save and at its stop; until then the file holds it as it was last saved.",
        what, path, reason);
  }
  spell = std::move(reason);
}

void GameServer::Saved(std::string& spell, std::string_view what) {
  if (spell.empty()) return;
  Log::Info("The sandbox saved {} again, after saves that failed ({}).", what, spell);
  spell.clear();
}

std::vector<std::string> GameServer::Unsaved() const {
  std::vector<std::string> unsaved;
  for (const auto& [userId, account] : accounts_) {
    if (!account.saveFailure.empty())
      unsaved.push_back(fmt::format("the account {} ({})", userId, account.saveFailure));
  }
  for (const auto& [name, failure] : sharedSaveFailures_) {
    if (!failure.empty()) unsaved.push_back(fmt::format("what the accounts share as \"{}\" ({})", name, failure));
  }
  return unsaved;
}

void GameServer::TellWhatTheStopLoses() {
  const std::vector<std::string> lost = Unsaved();
  if (lost.empty()) return;
  std::string list;
  for (const std::string& each : lost) list += (list.empty() ? "" : "; ") + each;
  Log::Error(
      "The sandbox stops with files it could not write in {}: {}. What changed in them since they were last "
      "saved is lost; the next start reads them as they were then.",
      options_.accountsFolder, list);
}

void GameServer::CloseUnneeded() {
  // Without a folder, an account lasts as long as the server.
  if (options_.accountsFolder.empty()) return;
  bool closed = false;
  for (auto at = accounts_.begin(); at != accounts_.end();) {
    Account& account = at->second;
    bool close = account.connection == 0 && !account.entered && &account != current_;
    if (close) {
      // Away, so what it would push is dropped; what changed is kept in its file before it goes.
      Flush(account);
      close = !account.player || !(account.unsaved || account.player->touched_) || SaveAccount(account);
    }
    closed |= close;
    at = close ? accounts_.erase(at) : std::next(at);
  }
  // An account's file that held a copy of what the accounts share was opened into the live record and is saved
  // without it now: the record goes to its own file too.
  if (closed) SaveShared();
}

bool GameServer::SaveAccount(Account& account) {
  if (options_.accountsFolder.empty() || !account.player) return true;
  const std::string path = PathOf(account.userId), what = "the account " + account.userId;
  std::string failure = WriteWhole(path, [&] { return account.player->Save().ToJson(); });
  // A save that fails leaves the account to be saved, by the next save or the stop.
  account.unsaved = !failure.empty();
  if (account.unsaved) {
    SaveFailed(account.saveFailure, what, path, std::move(failure));
    return false;
  }
  Saved(account.saveFailure, what);
  Indexed(path, account.player->LookAtData());
  return true;
}

SharedRecord& GameServer::Shared(std::string_view name) {
  if (const auto known = shared_.find(name); known != shared_.end()) return known->second;
  SharedRecord record;
  if (!options_.accountsFolder.empty() && Files::Exists(SharedPath(name))) {
    record = SharedRecord(SavedValue::FromJson(Files::ReadAllText(SharedPath(name))));
    if (opening_) opening_->emplace(std::string(name), record.Save());
  }
  return shared_.emplace(std::string(name), std::move(record)).first->second;
}

std::string GameServer::SharedPath(std::string_view name) const {
  return fmt::format("{}/shared/{}.json", options_.accountsFolder, game::EscapeFileName(std::string(name)));
}

GameServer::Account& GameServer::CurrentAccount() {
  if (!current_) throw StateError("Nobody has logged in to the sandbox.");
  return *current_;
}

Player& GameServer::CurrentPlayer() {
  if (!CurrentAccount().player) throw StateError("The sandbox account has no role yet.");
  return *current_->player;
}

void GameServer::Push(MessageView message) {
  Account& account = CurrentAccount();
  Flush(account);
  if (account.connection != 0) Send(account.connection, message);
}

void GameServer::RunCommand(const std::string& line) {
  const std::scoped_lock lock(workMutex_);
  const Visit visit(*this);
  Execute(CurrentPlayer(), line);
}

void GameServer::RunCommandFor(const std::string& userId, const std::string& line) {
  const std::scoped_lock lock(commandsMutex_);
  commands_.emplace_back(userId, line);
}

bool GameServer::RunCommandAndSave(const std::string& userId, const std::string& line) {
  return RunAndSave(userId, line, "");
}

bool GameServer::GrantPurchase(const std::string& userId, const std::string& payType, const std::string& product,
                               const std::string& payment, const std::string& currency, int64_t micros) {
  const std::string charged = currency.empty() || micros <= 0 ? "" : fmt::format(" {} {}", currency, micros);
  return RunAndSave(userId, "paid " + payType + " " + product + charged, payment);
}

bool GameServer::RunAndSave(const std::string& userId, const std::string& line, const std::string& payment) {
  const std::scoped_lock lock(workMutex_);
  const Visit visit(*this);
  Account* account = nullptr;
  if (!Guard("Opening a sandbox account for the web side", [&] { account = &Open(userId); })) return false;
  if (!account->player) {
    Log::Warning("The sandbox cannot run \"{}\" for {}, who has no role", line, userId);
    return false;
  }
  Player& player = *account->player;
  if (!payment.empty() && player.State<Payments>().granted.contains(payment)) {
    Log::Info("The sandbox granted the payment of \"{}\" for {} before", line, userId);
    return true;
  }
  Player::Kept before = player.Keep();
  const bool done = Guard("A command from the web side", [&] {
    Execute(player, line);
    if (!payment.empty()) player.State<Payments>().granted.insert(payment);
  });
  // Saving leaves the changes to be pushed, and so does not count as their flush.
  if (done && SaveAccount(*account)) return true;
  // Refused, so the account stays as it was: nothing of it is pushed, and no later save keeps it.
  player.Restore(std::move(before));
  return false;
}

void GameServer::RunQueuedCommands() {
  std::vector<std::pair<std::string, std::string>> commands;
  {
    const std::scoped_lock lock(commandsMutex_);
    commands.swap(commands_);
  }
  for (const auto& [userId, line] : commands) {
    Account* account = nullptr;
    if (!Guard("Opening a sandbox account for the web side", [&] { account = &Open(userId); })) continue;
    if (!account->player) {
      Log::Warning("The sandbox drops \"{}\" for {}, who has no role", line, userId);
      continue;
    }
    Guard("A command from the web side", [&] { Execute(*account->player, line); });
  }
}

void GameServer::RefuseLogins(LoginRetcodeEnum code) { Answer<CS_Login>(SC_Login{.RetCode = code}); }

void GameServer::Kick(KickoutEnum reason) {
  Push(SC_Kickout{.Reason = reason});
  current_->connection = 0;
}

void GameServer::DropConnections() { port_->CloseAll(); }

void GameServer::SetReachable(bool reachable) { port_->SetListening(reachable); }

void GameServer::Override(int16_t requestId, std::optional<MessageView> reply) {
  overrides_[requestId] = reply ? MakeFrame(*reply) : Bytes{};
}

}  // namespace sandbox
