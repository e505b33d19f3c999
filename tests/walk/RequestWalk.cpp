#include "walk/RequestWalk.h"

#include "walk/WalkParts.h"

#include <charconv>
#include <fstream>
#include <ranges>
#include <set>

#include "common/text/ParseExcelStringTool.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "items/ItemManager.h"
#include "items/drops/DropManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/MessageHub.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/wire/MessageType.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/GuildFund.h"
#include "support/ClientRequests.h"
#include "support/Environment.h"
#include "support/journey/FreshWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"

namespace test::walk {
namespace {

constexpr int kPlayerExp = 17;

// The folders of src/protocol whose requests are all walked, listed quiet or left out. A feature's folder goes in
// with its rows, one a line; then the completeness test holds it to every request the client sends from it.
const std::set<std::string, std::less<>> kWalkedFolders = {
    "app",   "army",   "battle", "campaign", "city", "court", "events", "guide",
    "guild", "heroes", "items",  "player",   "pve",  "shop",  "social", "worldmap",
};

// The features whose every request is sent as its tap sends it and has its untapped cases: the completeness test
// holds them to a `send` for each quiet request with fields, and to an Untapped case for each row's request and each
// quiet request that `holds`.
const std::set<std::string, std::less<>> kTappedFeatures = {"App",    "Army",  "Battle", "Campaign", "City",  "Court",
                                                            "Events", "Guide", "Guild",  "Heroes",   "Items", "Player",
                                                            "Pve",    "Shop",  "Social", "WorldMap"};

// One row of a feature, named for its test.
struct Case {
  std::string feature;
  std::string name;
  Row row;
};

void PrintTo(const Case& one, std::ostream* out) { *out << one.feature << ": " << one.name; }

// Every registered entry of a kind, each named for its request, with _2, _3 for a request's further entries.
template <class Entry, class Named>
std::vector<Named> Numbered() {
  std::vector<Named> cases;
  std::map<std::string, int, std::less<>> seen;
  for (const auto& [feature, list] : Registry<Entry>()) {
    for (Entry& entry : list()) {
      const int n = ++seen[std::string(entry.request)];
      std::string name(entry.request);
      if (n > 1) name += "_" + std::to_string(n);
      cases.push_back({feature, std::move(name), std::move(entry)});
    }
  }
  return cases;
}

std::vector<Case> AllRows() { return Numbered<Row, Case>(); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string ItemName(int id) {
  if (id == kHeroes) return "heroes";
  if (id <= -2'000'000) return fmt::format("wounded {}", -2'000'000 - id);
  if (id < 0) return fmt::format("soldiers {}", -1'000'000 - id);
  return fmt::format("item {}", id);
}

}  // namespace

std::string Describe(const Goods& goods) {
  if (goods.empty()) return "nothing";
  std::string text;
  for (const auto& [id, count] : goods)
    text += fmt::format("{}{}: {:+}", text.empty() ? "" : ", ", ItemName(id), count);
  return text;
}

Goods Change(const Goods& before, const Goods& after) {
  Goods change;
  for (const auto& [id, count] : after) {
    const auto was = before.find(id);
    if (const int64_t by = count - (was == before.end() ? 0 : was->second); by != 0) change[id] = by;
  }
  for (const auto& [id, count] : before) {
    if (!after.contains(id) && count != 0) change[id] = -count;
  }
  return change;
}

Goods WithoutZeros(Goods goods) {
  std::erase_if(goods, [](const auto& entry) { return entry.second == 0; });
  return goods;
}

Goods ItemsOnly(Goods goods) {
  std::erase_if(goods, [](const auto& entry) { return entry.first < 0; });
  return goods;
}

std::map<std::string, RequestType, std::less<>> RequestTypes() {
  std::map<std::string, RequestType, std::less<>> types;
  for (const auto& entry : proto::MessageHub::Entries()) {
    if (!entry.fromServer && entry.type) types.emplace(entry.type->name, RequestType{entry.id, entry.type});
  }
  return types;
}

Goods Gain(std::string_view cell) {
  Goods goods;
  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(cell, ',', ':')) {
    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
  }
  return goods;
}

Goods Cost(std::string_view cell) {
  Goods goods = Gain(cell);
  for (auto& [id, count] : goods) count = -count;
  return goods;
}

Goods operator+(Goods one, const Goods& other) {
  for (const auto& [id, count] : other) one[id] += count;
  return one;
}

Goods DropOf(int32_t group) {
  Goods goods;
  for (const auto& pair : game::GameDocument::Instance()->DropManager->GetFixedtems(group)) goods[pair.x] += pair.y;
  return goods;
}

bool Register(std::string_view feature, RowsOf rows) {
  Registry<Row>().push_back({std::string(feature), rows});
  return true;
}
bool Register(std::string_view feature, QuietOf quiet) {
  Registry<Quiet>().push_back({std::string(feature), quiet});
  return true;
}
bool Register(std::string_view feature, LeftOutOf leftOut) {
  Registry<LeftOut>().push_back({std::string(feature), leftOut});
  return true;
}
bool Register(std::string_view feature, UntappedOf untapped) {
  Registry<Untapped>().push_back({std::string(feature), untapped});
  return true;
}

Walk::Walk() {
  game::ServerConnector::MsgDispatcher().On(game::MsgIdEnum{game::SC_ReadyJoinBattle::kMsgId},
                                            {engine::kNoOwner, [this](game::IMessage message) {
                                               if (const auto ready = message.As<game::SC_ReadyJoinBattle>())
                                                 battle_ = ready->Id;
                                             }});
}

void Walk::WatchTheBattle() {
  if (battle_ == 0) return;
  Post(game::CS_ReadyJoinBattle{.Id = std::exchange(battle_, 0)});
  Command("battle end");
}

sandbox::Player& Walk::Me() { return server->CurrentPlayer(); }

void Walk::Command(std::string_view line) {
  server->RunCommand(std::string(line));
  Frame(3);
}

void Walk::PassMidnight() {
  PlayOnToMidnight();
  Frame(5);
  // A window left open across it shows the new day as one opened on it does.
  const engine::Ref<game::WindowBase> top = TopWindowShown();
  if (!top) return;
  const std::string name(top->WinName());
  if (top->OpenedWith) EXPECT_EQ(TopAgainstAfresh(), "") << name << " across midnight";
}

int64_t Walk::Shown(int item) {
  if (item == kPlayerExp) {
    const auto& data = game::GameDocument::Instance()->PlayerManager->mPlayerData;
    return data ? data->Experience : 0;
  }
  int64_t held = game::UIUtils::GetItemNumByConfigId(item);
  // A piece that a hero wears is the hero's, not the bag's, as the bag window lists them.
  if (const auto& items = game::GameDocument::Instance()->ItemManager) {
    for (const auto& piece : items->GetEquipedItemOnHero()) {
      if (piece->ModelID() == item) held -= piece->ItemNumer();
    }
  }
  return held;
}

Goods Walk::LordGains(int64_t experience) {
  const auto& data = game::GameDocument::Instance()->PlayerManager->mPlayerData;
  if (!data) return {};
  const auto rowOf = [](int level) { return sandbox::FindRow(&game::PlayerLevelDefine::Level, level); };
  int level = data->PlayerLevel;
  int64_t held = data->Experience + experience;
  Goods gains;
  for (auto row = rowOf(level); row && rowOf(level + 1) && held >= row->Exp; row = rowOf(level)) {
    held -= row->Exp;
    gains = gains + Gain(rowOf(++level)->Item);
  }
  gains[kPlayerExp] += held - data->Experience;
  return gains;
}

int64_t Walk::ClockSeconds(std::string_view text) {
  int64_t seconds = 0;
  int parts = 0;
  for (const std::string_view part : std::views::split(text, ':') | std::views::transform([](auto range) {
                                       return std::string_view(range.begin(), range.end());
                                     })) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc{} || end != part.data() + part.size() || ++parts > 3) {
      ADD_FAILURE() << "\"" << text << "\" is not a time as the windows' clocks show it";
      return 0;
    }
    seconds = seconds * 60 + value;
  }
  return seconds;
}

int64_t Walk::WordsSeconds(std::string_view text) {
  // The words of a day, an hour, a minute and a second, each a number before or after its unit.
  struct Unit {
    std::string before, after;
    int64_t seconds;
  };
  std::vector<Unit> units;
  for (const auto& [id, seconds] : {std::pair{10653, 86400}, {10654, 3600}, {10655, 60}, {10657, 1}}) {
    const std::string words = game::ToLanguage(game::TextId{id});
    const size_t at = words.find("{0}");
    if (at == std::string::npos) continue;
    units.push_back({words.substr(0, at), words.substr(at + 3), seconds});
  }
  int64_t total = 0;
  std::string_view left = text;
  const auto skipSpaces = [&] {
    while (!left.empty() && left.front() == ' ') left.remove_prefix(1);
  };
  for (skipSpaces(); !left.empty(); skipSpaces()) {
    bool read = false;
    for (const Unit& unit : units) {
      std::string_view rest = left;
      if (!rest.starts_with(unit.before)) continue;
      rest.remove_prefix(unit.before.size());
      int64_t value = 0;
      const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
      if (error != std::errc{}) continue;
      rest.remove_prefix(static_cast<size_t>(end - rest.data()));
      if (unit.after.empty() || !rest.starts_with(unit.after)) continue;
      rest.remove_prefix(unit.after.size());
      total += value * unit.seconds;
      left = rest;
      read = true;
      break;
    }
    if (!read) {
      ADD_FAILURE() << "\"" << text << "\" is not a time in words as the windows show it";
      return 0;
    }
  }
  return total;
}

Goods Walk::OnTheServer() {
  Goods goods;
  for (const auto& item : sandbox::Rows<game::ItemDefine>()) goods[item->Id] = Me().Count(item->Id);
  // The guild fund is the guild's purse, not the lord's, as the client's treasury list holds it.
  goods[game::UIUtils::GangFundId] += sandbox::GuildFund(Me());
  const auto& troops = Me().State<game::SC_SoldInfo>();
  for (const auto& bean : troops.SoldInfo) goods[Soldiers(bean->SoldId)] += bean->SoldNum;
  for (const auto& bean : troops.SoldInjured) goods[Wounded(bean->SoldId)] += bean->SoldNum;
  goods[kHeroes] = Me().State<game::SC_HerosInfo>().Props.Count();
  return WithoutZeros(std::move(goods));
}

Goods Walk::AsTheClientHolds() {
  Goods goods;
  for (const auto& item : sandbox::Rows<game::ItemDefine>()) goods[item->Id] = Shown(item->Id);
  return WithoutZeros(std::move(goods));
}

namespace {

class RowWalk : public Compared, public testing::WithParamInterface<Case> {
 protected:
  // Sends the row's request and checks that the goods changed by `expected`, on both sides; gives the change.
  Goods SendExpecting(const Row& row, int round, const Goods& expected, std::string_view when) {
    const Reading before = Read();
    round_ = round;
    row.send(*this);
    const Reading after = Read();
    const Goods whole = row.won ? WithoutZeros(expected + row.won(*this)) : expected;
    const Goods onServer = Change(before.server, after.server), asHeld = Change(before.client, after.client);
    EXPECT_EQ(Describe(onServer), Describe(whole)) << when << ": the stand-in's goods changed otherwise";
    EXPECT_EQ(Describe(asHeld), Describe(ItemsOnly(whole))) << when << ": the client holds another change";
    return onServer;
  }
};

TEST_P(RowWalk, Plays) {
  const Row& row = GetParam().row;
  SCOPED_TRACE(fmt::format("{}: {}", row.request, row.what));
  ASSERT_TRUE(row.send) << "a row sends its request";
  if (row.prepare) row.prepare(*this);
  Frame(3);
  const Goods shown = row.shown ? WithoutZeros(row.shown(*this)) : Goods{};
  const int sent = server->ReceivedCount(row.request);
  const std::string refusal = fmt::format("The sandbox refuses {}:", row.request);
  const int refusals = Logged(refusal);
  const Goods first = SendExpecting(row, 1, shown, "the first send");
  EXPECT_EQ(Logged(refusal), refusals) << "the stand-in's gate refuses what the tap sends";
  EXPECT_GT(server->ReceivedCount(row.request), sent) << "the row's send sent no " << row.request;
  if (row.check) row.check(*this);
  switch (row.again) {
    case Again::Refused: SendExpecting(row, 2, {}, "sent again, refused"); break;
    case Again::Repeats: SendExpecting(row, 2, row.won ? shown : first, "sent again, repeated"); break;
    case Again::Differs: {
      const Goods now = row.shown ? WithoutZeros(row.shown(*this)) : Goods{};
      EXPECT_NE(Describe(now), Describe(first)) << "a row that differs the second time shows another change";
      SendExpecting(row, 2, now, "sent again, by what is shown now");
      break;
    }
    case Again::None: break;
  }
  if (row.daily) {
    if (row.spend) {
      round_ = 2;
      row.spend(*this);
      SendExpecting(row, 2, {}, "sent with the day's limit used up, refused");
    }
    // What it shows may have moved with the day (a level reached); with it as before, the day's first send again.
    PassMidnight();
    const Goods now = row.shown ? WithoutZeros(row.shown(*this)) : Goods{};
    SendExpecting(row, 3, now, "the next day");
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RowWalk);
INSTANTIATE_TEST_SUITE_P(RequestWalk, RowWalk, testing::ValuesIn(AllRows()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A job's shown time: nothing has come a second before it is up, and what the window named has come at its end, or
// after a night away from it.
class TimedWalk : public Compared, public testing::WithParamInterface<Case> {
 protected:
  struct Started {
    int64_t end = 0;  // the stand-in's clock when the shown time is up
    Goods arrives;
    Reading sent;  // just after the send
  };
  // Prepares, reads what the window shows and sends.
  Started Start(const Row& row) {
    if (row.prepare) row.prepare(*this);
    Frame(3);
    const auto arrives = [&] { return row.arrives ? WithoutZeros(row.arrives(*this)) : Goods{}; };
    int64_t seconds = row.countsDown ? 0 : row.lasts(*this);
    Started started{.arrives = row.countsDown ? Goods{} : arrives()};
    started.end = sandbox::Now() + seconds * sandbox::kSecond;
    round_ = 1;
    row.send(*this);
    if (row.countsDown) {
      // The count-down runs from the moment it is read, and what it brings is named once it runs.
      seconds = row.lasts(*this);
      started.end = sandbox::Now() + seconds * sandbox::kSecond;
      started.arrives = arrives();
    }
    EXPECT_GT(seconds, 1) << "a job shows a time of more than a second";
    started.sent = Read();
    if (row.done) EXPECT_FALSE(row.done(*this)) << "the result has come as the job began";
    return started;
  }
  // The stand-in stopped and started again on its saved accounts, and the client signed in anew.
  void StopAndStart() {
    game::UIManager::Instance().FinishAllWindow();
    LogOut();
    server.reset();
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    LogIn();
    EnterCity();
  }
  // The clock, on both sides, at that moment of the stand-in's, and the frames for what came due.
  void PlayOnTo(int64_t moment) {
    const int64_t left = moment - sandbox::Now();
    if (left > 0) engine::Clock::Advance(std::chrono::milliseconds(left));
    Frame(3);
  }
};

std::vector<Case> TimedRows() {
  std::vector<Case> timed = AllRows();
  std::erase_if(timed, [](const Case& each) { return !each.row.lasts; });
  return timed;
}

TEST_P(TimedWalk, ArrivesWhenShown) {
  const Row& row = GetParam().row;
  SCOPED_TRACE(fmt::format("{}: {}", row.request, row.what));
  const Started started = Start(row);
  PlayOnTo(started.end - sandbox::kSecond);
  ExpectChange(started.sent, {}, "a second before the shown time is up");
  if (row.done) EXPECT_FALSE(row.done(*this)) << "the result has come before the shown time is up";
  PlayOnTo(started.end);
  Frame(3);
  ExpectChange(started.sent, started.arrives, "as the shown time is up");
  if (row.done) EXPECT_TRUE(row.done(*this)) << "the result has not come when the shown time is up";
}

TEST_P(TimedWalk, ArrivesOverANightAway) {
  const Row& row = GetParam().row;
  SCOPED_TRACE(fmt::format("{}: {}", row.request, row.what));
  const Started started = Start(row);
  Command("clock 1d");
  Frame(3);
  ExpectChange(started.sent, started.arrives, "a day later");
  if (row.done) EXPECT_TRUE(row.done(*this)) << "the result has not come a day later";
}

// The stand-in stopped and started again every second and a half while the job runs, the client signing in anew each
// time: the job ends where it was set, at the second that the window first told, and brings what it named once.
TEST_P(TimedWalk, KeepsItsEndThroughRestarts) {
  const Row& row = GetParam().row;
  SCOPED_TRACE(fmt::format("{}: {}", row.request, row.what));
  const Started started = Start(row);
  constexpr int64_t kApart = 1500;
  int restarts = 0;
  while (restarts < 8 && sandbox::Now() + kApart < started.end - sandbox::kSecond) {
    PlayOnTo(sandbox::Now() + kApart);
    StopAndStart();
    ++restarts;
  }
  EXPECT_GE(restarts, 1) << "the job runs long enough for a restart";
  PlayOnTo(started.end - sandbox::kSecond);
  ExpectChange(started.sent, {}, fmt::format("a second before the first told end, after {} restarts", restarts));
  if (row.done) EXPECT_FALSE(row.done(*this)) << "the result has come before the first told end";
  PlayOnTo(started.end);
  Frame(3);
  ExpectChange(started.sent, started.arrives, fmt::format("at the first told end, after {} restarts", restarts));
  if (row.done) EXPECT_TRUE(row.done(*this)) << "the result has not come at the first told end";
  StopAndStart();
  ExpectChange(started.sent, started.arrives, "started again after the end: what it brought came once");
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TimedWalk);
INSTANTIATE_TEST_SUITE_P(RequestWalk, TimedWalk, testing::ValuesIn(TimedRows()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A quiet request, sent as its tap sends it, changes no goods.
class QuietWalk : public Compared, public testing::WithParamInterface<std::string> {};

std::vector<std::string> QuietFeatures() {
  std::vector<std::string> features;
  for (const auto& each : Registry<Quiet>()) features.push_back(each.feature);
  return features;
}

TEST_P(QuietWalk, ChangesNoGoods) {
  const auto types = RequestTypes();
  for (const auto& each : Registry<Quiet>()) {
    if (each.feature != GetParam()) continue;
    for (const Quiet& quiet : each.list()) {
      SCOPED_TRACE(fmt::format("{}: {}", quiet.request, quiet.why));
      const auto type = types.find(quiet.request);
      ASSERT_NE(type, types.end()) << "not a request";
      if (quiet.prepare) quiet.prepare(*this);
      const Reading before = Read();
      const int sent = server->ReceivedCount(quiet.request);
      const std::string refusal = fmt::format("The sandbox refuses {}:", quiet.request);
      const int refusals = Logged(refusal);
      if (quiet.send) {
        quiet.send(*this);
        EXPECT_EQ(Logged(refusal), refusals) << "the stand-in's gate refuses what the tap sends";
      } else {
        // Without fields, the defaults are what the tap sends; with fields, a feature not yet tapped is allowed the
        // error that fields naming nothing bring.
        if (!type->second.type->fields.empty()) AllowError("");
        Post(proto::MessageHub::CreateMessage(type->second.id));
      }
      Frame(2);
      EXPECT_GT(server->ReceivedCount(quiet.request), sent) << "its send sent no " << quiet.request;
      ExpectChange(before, {}, "a quiet request");
    }
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(QuietWalk);
INSTANTIATE_TEST_SUITE_P(RequestWalk, QuietWalk, testing::ValuesIn(QuietFeatures()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A request as no tap would send it is refused before anything is taken, and nothing is given.
struct UntappedCase {
  std::string feature;
  std::string name;
  Untapped untapped;
};

void PrintTo(const UntappedCase& one, std::ostream* out) { *out << one.feature << ": " << one.name; }

std::vector<UntappedCase> AllUntapped() { return Numbered<Untapped, UntappedCase>(); }

class UntappedWalk : public Compared, public testing::WithParamInterface<UntappedCase> {};

TEST_P(UntappedWalk, IsRefused) {
  const Untapped& untapped = GetParam().untapped;
  SCOPED_TRACE(fmt::format("{}: {}", untapped.request, untapped.what));
  ASSERT_TRUE(untapped.send) << "an untapped case sends its request";
  // What the stand-in logs on refusing is allowed; what it does is what this checks.
  AllowError("");
  if (untapped.prepare) untapped.prepare(*this);
  const Reading before = Read();
  const int sent = server->ReceivedCount(untapped.request);
  EXPECT_FALSE(untapped.send(*this)) << "the stand-in took it";
  EXPECT_GT(server->ReceivedCount(untapped.request), sent) << "the case's send sent no " << untapped.request;
  ExpectChange(before, {}, "refused");
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UntappedWalk);
INSTANTIATE_TEST_SUITE_P(RequestWalk, UntappedWalk, testing::ValuesIn(AllUntapped()),
                         [](const testing::TestParamInfo<UntappedCase>& info) { return info.param.name; });

// Where each registered request stands: "<feature>: row", "<feature>: quiet" or "<feature>: left out".
std::map<std::string, std::vector<std::string>, std::less<>> Listed() {
  std::map<std::string, std::vector<std::string>, std::less<>> listed;
  for (const auto& [feature, list] : Registry<Row>()) {
    std::set<std::string> once;  // a request may have several rows
    for (const Row& row : list()) {
      if (once.insert(std::string(row.request)).second) listed[std::string(row.request)].push_back(feature + ": row");
    }
  }
  for (const auto& [feature, list] : Registry<Quiet>()) {
    for (const Quiet& quiet : list()) listed[std::string(quiet.request)].push_back(feature + ": quiet");
  }
  for (const auto& [feature, list] : Registry<LeftOut>()) {
    for (const LeftOut& out : list()) listed[std::string(out.request)].push_back(feature + ": left out");
  }
  return listed;
}

// Every request that the client sends from a walked folder is played, quiet or left out, in one place only; nothing
// else is listed.
TEST(RequestWalk, ListsEveryRequestTheClientSends) {
  const auto named = RequestsNamedByTheClient();
  const auto folders = RequestFolders();
  const auto listed = Listed();
  const auto folderOf = [&](std::string_view request) {
    const auto found = folders.find(request);
    return found == folders.end() ? std::string() : found->second;
  };
  for (const std::string& request : named) {
    if (kWalkedFolders.contains(folderOf(request))) {
      EXPECT_TRUE(listed.contains(request)) << request << " is sent by the client and not in the walk";
    }
  }
  for (const auto& [request, where] : listed) {
    EXPECT_TRUE(named.contains(request)) << request << " is listed, but the client does not send it";
    EXPECT_EQ(where.size(), 1u) << request
                                << " is listed more than once: " << fmt::format("{}", fmt::join(where, ", "));
  }
  for (const auto& [feature, list] : Registry<Row>()) {
    for (const Row& row : list()) EXPECT_FALSE(row.what.empty()) << row.request << " says what the player does";
  }
  for (const auto& [feature, list] : Registry<Quiet>()) {
    for (const Quiet& quiet : list()) EXPECT_FALSE(quiet.why.empty()) << quiet.request << " says why it is quiet";
  }
  for (const auto& [feature, list] : Registry<LeftOut>()) {
    for (const LeftOut& out : list()) EXPECT_FALSE(out.reason.empty()) << out.request << " says why it is left out";
  }
}

// A tapped feature sends each quiet request with fields as its tap does, and has a case as no tap would send it for
// each row's request and each quiet request that names something of the player's; every case is of a request that
// the walk plays or lists as quiet.
TEST(RequestWalk, TappedFeaturesSendAsTheTapAndAsNoTap) {
  const auto types = RequestTypes();
  std::set<std::string, std::less<>> untapped, played;
  for (const auto& [feature, list] : Registry<Untapped>()) {
    for (const Untapped& each : list()) {
      untapped.emplace(each.request);
      EXPECT_FALSE(each.what.empty()) << each.request << " says what is wrong with the untapped case";
    }
  }
  for (const auto& [feature, list] : Registry<Row>()) {
    for (const Row& row : list()) {
      played.emplace(row.request);
      if (kTappedFeatures.contains(feature)) {
        EXPECT_TRUE(untapped.contains(row.request)) << row.request << " (" << feature << ") has no untapped case";
      }
      if (row.arrives || row.done) EXPECT_TRUE(row.lasts) << row.request << " names what arrives but no time";
    }
  }
  for (const auto& [feature, list] : Registry<Quiet>()) {
    for (const Quiet& quiet : list()) {
      played.emplace(quiet.request);
      if (!kTappedFeatures.contains(feature)) continue;
      const auto type = types.find(quiet.request);
      if (type != types.end() && !type->second.type->fields.empty()) {
        EXPECT_TRUE(quiet.send) << quiet.request << " (" << feature << ") has fields and no send as its tap sends it";
      }
      if (quiet.holds) {
        EXPECT_TRUE(untapped.contains(quiet.request)) << quiet.request << " (" << feature << ") has no untapped case";
      }
    }
  }
  for (const std::string& request : untapped) {
    EXPECT_TRUE(played.contains(request)) << request << " has untapped cases but is neither a row nor quiet";
  }
}

// docs/sandbox.md's "Every request" has one line for each request of the walk, and none for another.
TEST(RequestWalk, TheSandboxDocsListEveryRequestOfTheWalk) {
  const std::string docs = ReadFile(SourceDir() / "docs" / "sandbox.md");
  constexpr std::string_view kHeading = "\n## Every request\n";
  const size_t start = docs.find(kHeading);
  ASSERT_NE(start, std::string::npos) << "docs/sandbox.md has no section \"Every request\"";
  const size_t end = docs.find("\n## ", start + kHeading.size());
  const std::string section = docs.substr(start, end == std::string::npos ? std::string::npos : end - start);

  // Each request's line, by the heading it stands under ("World map" as "worldmap").
  std::map<std::string, std::string, std::less<>> lines;
  std::string heading;
  for (size_t at = 0; at < section.size();) {
    size_t end = section.find('\n', at);
    if (end == std::string::npos) end = section.size();
    const std::string_view line(section.data() + at, end - at);
    if (line.starts_with("### ")) {
      heading.clear();
      for (const char c : line.substr(4)) {
        if (c != ' ') heading += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    } else if (line.starts_with("| `CS_")) {
      const size_t close = line.find('`', 3);
      if (close != std::string_view::npos && !lines.emplace(line.substr(3, close - 3), heading).second) {
        ADD_FAILURE() << line.substr(3, close - 3) << " has more than one line in docs/sandbox.md";
      }
    }
    at = end + 1;
  }
  const auto listed = Listed();
  for (const auto& [request, where] : listed) {
    const auto line = lines.find(request);
    if (line == lines.end()) {
      ADD_FAILURE() << request << " (" << where.front() << ") has no line in docs/sandbox.md";
      continue;
    }
    std::string feature = where.front().substr(0, where.front().find(':'));
    std::ranges::transform(feature, feature.begin(),
                           [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
    EXPECT_EQ(line->second, feature) << request << " stands under another feature's heading in docs/sandbox.md";
  }
  for (const auto& [request, heading] : lines) {
    EXPECT_TRUE(listed.contains(request)) << "docs/sandbox.md lists " << request << ", which the walk does not";
  }
}

}  // namespace
}  // namespace test::walk
