#pragma once

// The request walk: every request that the client sends, played as the player's tap sends it against the stand-in,
// with the goods read on both sides before and after, and played again as no tap would send it.
//
// Each feature has a file of its own here, tests/walk/<Feature>Walk.cpp, with one of each of these at file scope:
//
//   WALK_ROWS(City) { return { Row{...}, ... }; }
//   WALK_QUIET(City) { return { Quiet{"CS_GetBuildingInfo", "asks for the building's record", prepare, send}, ... }; }
//   WALK_LEFT_OUT(City) { return { LeftOut{"CS_X", "played by ... / cannot be because ..."}, ... }; }
//   WALK_UNTAPPED(City) { return { Untapped{"CS_Training", "a batch beyond the slider's top", prepare, send}, ... }; }
//
// and its folder of src/protocol goes into kWalkedFolders (RequestWalk.cpp) once its requests are all listed. Its
// table goes under its heading in docs/sandbox.md's "Every request", a line for each request listed here; the heading
// is the feature's name as the macros give it, spaces and case aside (WorldMap under "### World map"). Once every
// request of a feature is sent as its tap sends it and has its untapped cases, the feature goes into kTappedFeatures
// (RequestWalk.cpp), and the completeness test holds it to that.
//
// For each row, one test (RequestWalk/RowWalk.Plays/CS_<Request>, with _2, _3 for a request's further rows):
//   1. `prepare` makes the situation and the frames settle;
//   2. `shown` reads what the client shows the request costs and pays;
//   3. `send` runs; every count that changed on the stand-in and every item count that changed as the client holds it
//      must be in `shown` (with what `won` reads, for a rolled prize) with exactly that change, and every entry of
//      `shown` must have changed by that much;
//   4. `check` runs (what else holds after the first send);
//   5. `again`: the request is sent again at once (see Again);
//   6. `daily`: `spend` uses up what the sends so far left of the day's limit, and the request, sent again, must be
//      refused; past midnight with the lord online, `shown` is read again and the request, sent again, must change
//      the goods by that, as the first send did by what it showed: a limit that never comes back fails the row.
// `send` runs up to three times (Round() says which), so it sends and does not EXPECT a success: a refusal the second
// time is what a Refused row asks for. Put what the reply must say in `check`, from Replied().
//
// A row that starts a job (`lasts`) has two more tests, RequestWalk/TimedWalk.ArrivesWhenShown and
// .ArrivesOverANightAway: after `prepare`, `lasts` and `arrives` are read, the request is sent (with `countsDown`,
// `lasts` and `arrives` are read after it, the time counting from then), and
//   - a second before the shown time is up nothing has arrived (no goods changed on either side, `done` is false), and
//     at its end exactly `arrives` has come, on both sides, and `done` is true: a timer longer or shorter fails;
//   - with the stand-in's clock a day ahead (`clock 1d`) in the middle, exactly `arrives` has come and `done` holds.
//
// Each feature's Quiet requests are sent in one test (RequestWalk/QuietWalk.ChangesNoGoods/<Feature>), each after
// its `prepare`, by its `send` as the player's tap sends it (fields and all; without one, a request without fields),
// and no goods may change on either side, the stand-in's soldiers and heroes among them.
//
// Each Untapped case is a test of its own (RequestWalk/UntappedWalk.IsRefused/CS_<Request>, _2 and on): after its
// `prepare`, `send` sends the request as no tap would (a count beyond what the window offers, the same choice twice,
// an option shown locked, an army or hero away or busy, an id of something the player does not hold) and says
// whether the stand-in took it. It must not have, and no goods may have changed on either side. Completeness and the
// docs' list are tests of their own.
//
// Beside them, GeneratedWalk.cpp makes cases of its own for each request whose gate declares all of its fields
// (RequestWalk/GeneratedWalk.RefusesEachHostileField/CS_<Request>): the message that its first row's or quiet entry's
// `send` sent, with each field made hostile in turn from the message's schema (docs/testing.md, "The generated cases").

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "network/SendMessageExtension.h"
#include "support/journey/SandboxClientTest.h"

namespace test::walk {

// Counts by item id: currencies, resources, points, experience and bag items, as sandbox::Player::Count reads them.
// Beside them, under ids of their own below 0, the stand-in's idle and wounded soldiers of each kind and the heroes of
// the roster, which the client side does not read.
using Goods = std::map<int, int64_t>;

inline constexpr int kHeroes = -1;
constexpr int Soldiers(int kind) { return -1'000'000 - kind; }
constexpr int Wounded(int kind) { return -2'000'000 - kind; }

// A table cell such as "10:20,13:500", read as the client reads it: as a price (taken) or as a reward (given).
Goods Cost(std::string_view cell);
Goods Gain(std::string_view cell);
// The sum of both.
Goods operator+(Goods one, const Goods& other);
// A drop group's fixed items, as the reward lists that name it read them.
Goods DropOf(int32_t group);

// Again: what the same request does when sent a second time at once.
enum class Again {
  Refused,  // once means once: the second send is refused and changes no goods
  Repeats,  // charges and pays the same again (a purchase, a training)
  Differs,  // changes goods again, by what `shown` reads now (read again before the second send)
  None,     // cannot be sent twice as the player would (the button goes); the row says why in `what`
};

class Walk;

struct Row {
  std::string_view request;                 // "CS_BuildingUpgrade"
  std::string_view what;                    // what the player does, in one line
  std::function<void(Walk&)> prepare = {};  // the situation before, by requests or commands
  std::function<Goods(Walk&)> shown = {};   // what the client shows that it costs (negative) and pays (positive),
                                            // read where the window reads it (its table row, its manager, or the
                                            // window's own text); none: the request changes no goods
  std::function<void(Walk&)> send;          // the request as the player's tap sends it
  Again again = Again::Refused;
  bool daily = false;  // the window calls it daily: after PassMidnight it pays again
  // A daily row whose sends leave some of the day's limit (the window still offers it): uses up the rest as the player
  // would, the request sent until the window offers it no more. Without one, the send again at once is the last.
  std::function<void(Walk&)> spend = {};
  std::function<void(Walk&)> check = {};  // what else must hold after the first send (soldiers, a hero, a timer, a
                                          // limit, the reply), with EXPECTs
  // A prize rolled by the stand-in: what the reply of the send just made names as won, read after each send. The
  // goods must change by `shown` (the price) and this, and by nothing else; a send again at once that Repeats pays
  // the price again with what its own reply names.
  std::function<Goods(Walk&)> won = {};
  // A job that the request starts: how long the window shows that it takes, in seconds, read before the send where
  // the window reads it (its text through ClockSeconds, or the figure that fills it); what comes at its end, as the
  // window names it (soldiers, the lord's experience); and whether its result has come (a level, a hero home).
  std::function<int64_t(Walk&)> lasts = {};
  std::function<Goods(Walk&)> arrives = {};
  std::function<bool(Walk&)> done = {};
  // The window shows the job's time only once it runs, as a count-down that the job's record fills: `lasts` and
  // `arrives` are then read just after the send (the time in whole seconds, rounded), and the time counts from that
  // reading.
  bool countsDown = false;
};

// A request that changes no goods, soldiers, items, heroes, counts, limits or timers (it asks, or it only shows).
struct Quiet {
  std::string_view request;
  std::string_view why;
  std::function<void(Walk&)> prepare = {};  // what the window that sends it needs (a hero, a guild, a stage)
  std::function<void(Walk&)> send = {};     // the request with the fields that the player's tap sends
  bool holds = false;  // its fields name something of the player's (a hero, an army, an item, a building), so it has
                       // an Untapped case that names what the player does not hold
};

// A request as no tap would send it, which the stand-in refuses before anything is taken.
struct Untapped {
  std::string_view request;
  std::string_view what;                    // what is wrong with it, in one line
  std::function<void(Walk&)> prepare = {};  // the situation in which the window would not let it be sent
  std::function<bool(Walk&)> send;          // sends it; whether the stand-in took it (its reply says so)
};
// A request that the walk does not play, with the reason (the row that plays it elsewhere, or why it cannot be).
struct LeftOut {
  std::string_view request;
  std::string_view reason;
};

// The fixture: signed in over an empty city (a SignedInOverCityTest), the lord as a new role has it. TextOf, Shows,
// Tap, Frame, Advance, Picture and `server` are ScreenTest's, ClientTest's and SandboxClientTest's.
class Walk : public SignedInOverCityTest {
 public:
  using SandboxClientTest::Await;
  using SandboxClientTest::server;
  using SandboxClientTest::settings;

  Walk();

  // The stand-in's account.
  sandbox::Player& Me();
  // server->RunCommand, which must succeed; for preparing.
  void Command(std::string_view line);

  // Sends through the client's network as a window does and waits for the reply: the reply, or a reply with every
  // field at its default when the stand-in refused it (SC_OperState) or did not answer. Replied() tells which.
  template <class Reply>
  Reply Ask(const auto& request) {
    const auto reply = Await(game::ServerConnector::SendToGameSvr(request).template WithAwaiter<Reply>());
    replied_ = reply.IsSuccess() && reply.Result;
    Frame(2);
    return replied_ ? *reply.Result : Reply{};
  }
  // Sends a request that the stand-in answers with SC_OperState; whether it succeeded.
  bool Operate(const auto& request) {
    replied_ = Await(game::SendOperation(request));
    Frame(2);
    return replied_;
  }
  // Sends without awaiting and lets the answer arrive.
  void Post(const auto& request) {
    game::ServerConnector::SendToGameSvr(request);
    Frame(3);
  }
  // Whether the last Ask or Operate was answered with success.
  bool Replied() const { return replied_; }

  // How long past its time-out a request that awaits its own answer (an operation, a claim) still waits for one that
  // may come late, before it ends as failed: the late wait's bound.
  static constexpr double kLateWaitBound = 15;
  // Sends a request as Operate does, for one that the stand-in answers otherwise (with another message) or not at all:
  // the wait goes on past the time-out, for an answer that may come late, and ends false at the late wait's bound.
  // Whether it succeeded; a wait that ends before its bound or goes on past it fails the test.
  bool OperateUnanswered(const auto& request) {
    const auto operation = game::SendOperation(request);
    const double bound = settings.GetMsgTimeout() + kLateWaitBound;
    Advance(Seconds(bound - 1));
    EXPECT_TRUE(operation.IsPending()) << "the wait ended before its bound, its answer could still have come late";
    Advance(2s);
    EXPECT_FALSE(operation.IsPending()) << "the wait goes on past its bound, " << bound << " s after the send";
    replied_ = !operation.IsPending() && operation.Result();
    Frame(2);
    return replied_;
  }

  // The battle that the last request began, if it began one, watched to its end as the battle screen does: what the
  // result pays (the lord's experience among it) arrives as the result goes out.
  void WatchTheBattle();
  // The id of the battle that the last request or command began and that has not been watched; 0 for none.
  int64_t BattleId() const { return battle_; }

  // The virtual clock over the next midnight, the lord online, and the new day's pushes arrived.
  void PassMidnight();
  // The count as the client holds it (what the HUD and the bag read; the lord's experience as the lord's page reads
  // it).
  static int64_t Shown(int item);
  // What gaining that much of the lord's experience does to the goods, as the client reckons it from the level table:
  // the experience left after each level reached, and each level's reward (its row's `Item`).
  static Goods LordGains(int64_t experience);

  // "01:02:03", "02:03" or "3" as the clocks of the windows show a time: the seconds. Fails the test on another text.
  static int64_t ClockSeconds(std::string_view text);
  // "1h 2m 3s" as the windows show a time in words, in the client's language: the seconds. Fails the test on another
  // text.
  static int64_t WordsSeconds(std::string_view text);

  // Every count of the stand-in's account, and every item count as the client holds it.
  Goods OnTheServer();
  static Goods AsTheClientHolds();

  // 1 for the first send, 2 for the send again at once, 3 for the send after midnight.
  int Round() const { return round_; }

 protected:
  int round_ = 0;

 private:
  bool replied_ = false;
  int64_t battle_ = 0;
};

using RowsOf = std::vector<Row> (*)();
using QuietOf = std::vector<Quiet> (*)();
using LeftOutOf = std::vector<LeftOut> (*)();
using UntappedOf = std::vector<Untapped> (*)();

// For the macros below, at static initialisation.
bool Register(std::string_view feature, RowsOf rows);
bool Register(std::string_view feature, QuietOf quiet);
bool Register(std::string_view feature, LeftOutOf leftOut);
bool Register(std::string_view feature, UntappedOf untapped);

}  // namespace test::walk

#define WALK_REGISTER_(Kind, Feature)                                                                                 \
  static std::vector<::test::walk::Kind> Walk##Kind##Of##Feature();                                                   \
  [[maybe_unused]] static const bool kWalk##Kind##Of##Feature =                                                       \
      ::test::walk::Register(#Feature, static_cast<std::vector<::test::walk::Kind> (*)()>(&Walk##Kind##Of##Feature)); \
  static std::vector<::test::walk::Kind> Walk##Kind##Of##Feature()

#define WALK_ROWS(Feature) WALK_REGISTER_(Row, Feature)
#define WALK_QUIET(Feature) WALK_REGISTER_(Quiet, Feature)
#define WALK_LEFT_OUT(Feature) WALK_REGISTER_(LeftOut, Feature)
#define WALK_UNTAPPED(Feature) WALK_REGISTER_(Untapped, Feature)
