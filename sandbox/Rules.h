#pragma once

#include <functional>

#include "sandbox/core/Gate.h"
#include "sandbox/core/Player.h"
#include "sandbox/core/Tables.h"

// Starts a feature's rules, inside namespace sandbox; the body gets `Rules& rules`. See docs/sandbox.md.
#define SANDBOX_RULES(Feature)                                                                        \
  static void Add##Feature##Rules(::sandbox::Rules& rules);                                           \
  static const ::sandbox::RulesRegistration k##Feature##Registration(#Feature, &Add##Feature##Rules); \
  static void Add##Feature##Rules(::sandbox::Rules& rules)

namespace sandbox {

struct RuleBook;

// When a step runs among those of other features. Within one, features go by name.
enum class Order { First, Early, Normal, Late, Last };

class Rules {
 public:
  using Step = void (*)(Player&);
  using JobEnd = void (*)(Player&, int64_t key);
  using Command = void (*)(Player&, const List<std::string>& arguments);
  using GrantTaker = bool (*)(Player&, int item, int64_t count);
  using RequestRule = std::function<void(Player&, const IMessage&)>;
  using Listener = std::function<void(Player&, const void* event)>;

  Rules(RuleBook& book, std::string feature);

  // The rule for one request: a function, or a lambda without captures, of `(Player&, const CS_X&)`. What it returns is
  // the reply: a message, a bool for SC_OperState, or nothing. Beside it, what each of the request's fields names
  // (sandbox/core/Gate.h); a request without fields needs none. The rule runs only for a request that passed.
  template <class Request>
  void On(auto rule, Fields<Request> fields) {
    AddGate(Request::kMessageType, std::move(fields.rules));
    AddRequest(+rule);
  }
  // As above, for a rule that answers a refusal with more than its reply's defaults (the panel as it stands, which the
  // window shows again, or a tip before a failed SC_OperState): `refused(player, request)` gives that answer, of the
  // rule's reply type; a rule of a bool's reply is refused whatever it gives.
  template <class Request, class Refused>
  void On(auto rule, Fields<Request> fields, Refused refused) {
    AddGate(Request::kMessageType, std::move(fields.rules));
    AddRequest(+rule, +refused);
  }
  void On(auto rule) { AddRequest(+rule); }
  // Requests that only read: a window sends each to show what it shows, at its opening and again whenever it reads
  // again, so its rule leaves the lord's state as it found it. What the clock changes runs where time passes
  // (OnUpkeep, NewDay, a job); a record that the lord's first look needs begins elsewhere (OnCreate, OnLogin). The
  // server checks each such request (GameServer::Options::checkReads) and logs what one changed.
  template <class... Requests>
  void Reads() {
    (AddRead(Requests::kMessageType), ...);
  }
  // For requests that need neither a change nor a reply.
  template <class... Requests>
  void Ignore() {
    (AddRequest(Requests::kMessageType, [](Player&, const IMessage&) {}, false), ...);
  }

  // Sets up a new role. What it sends is dropped.
  void OnCreate(Step step, Order order = Order::Normal);
  // Sends the feature's state at each log-in and reconnect: after the player's record and the bag and, unless it is
  // Order::Last, before the messages that let the client enter the game.
  void OnLogin(Step step, Order order = Order::Normal);
  // Due upkeep that a feature keeps in its records by the clock (what ran out, a period that turned): run for the
  // lord after his due jobs, at his log-in and before each of his requests, so that a rule that only reads writes
  // nothing. The step must make no state of a lord who has none (Player::Has).
  void OnUpkeep(Step step);
  // Ends a job that Player::StartTimer began.
  void OnTimer(const std::string& job, JobEnd end);
  // A function of `(Player&, const SomeEvent&)`.
  void OnEvent(auto listener) { AddListener(+listener); }
  // Sees each grant first, and returns true for goods that are not kept as they are: a hero, a pack, guild funds.
  void OnGrant(GrantTaker taker);
  // Runs before what a request, a timer or a command changed is pushed: a state that a feature reckons from the others'
  // (the badges) is sent from here when it changed.
  void BeforePush(Step step);
  // A developer command such as "wound 100", from the console or from GameServer::RunCommand.
  void OnCommand(const std::string& name, Command command);

 private:
  template <class Reply, class Request>
  void AddRequest(Reply (*rule)(Player&, const Request&), Reply (*refused)(Player&, const Request&) = nullptr) {
    AddRequest(Request::kMessageType, [rule, refused](Player& player, const IMessage& message) {
      const auto& request = *static_cast<const Request*>(message.View().Address());
      // Refused at the gate as the rule itself refuses: with its reply's defaults, or a failed SC_OperState.
      if (!PassesGate(player, message)) {
        if constexpr (std::is_void_v<Reply>) {
          (void)refused;
          SendOperState(player, Request::kMsgId, false);
        } else if constexpr (std::is_same_v<Reply, bool>) {
          // A refusal that the window tells in its own words sends them before the failed SC_OperState.
          if (refused) (void)refused(player, request);
          SendOperState(player, Request::kMsgId, false);
        } else {
          player.Send(refused ? refused(player, request) : Reply{});
        }
        return;
      }
      if constexpr (std::is_void_v<Reply>) {
        rule(player, request);
      } else if constexpr (std::is_same_v<Reply, bool>) {
        SendOperState(player, Request::kMsgId, rule(player, request));
      } else {
        player.Send(rule(player, request));
      }
    });
  }
  template <class Event>
  void AddListener(void (*listener)(Player&, const Event&)) {
    AddListener(&kEventTag<Event>,
                [listener](Player& player, const void* event) { listener(player, *static_cast<const Event*>(event)); });
  }

  // A gated request without a declaration of its own gets an empty one, which the gate's completeness test holds to
  // the request's fields.
  void AddRequest(const MessageType& request, RequestRule rule, bool gated = true);
  void AddGate(const MessageType& request, std::vector<FieldRule> fields);
  void AddRead(const MessageType& request);
  void AddListener(const void* tag, Listener listener);
  void RequireFirstClaim(bool isFirst, std::string_view what) const;
  static void SendOperState(Player& player, int16_t requestId, bool succeeded);
  // Checks the request at its gate; a refusal is logged, and its tip sent.
  static bool PassesGate(Player& player, const IMessage& request);

  RuleBook& book_;
  std::string feature_;
};

struct RulesRegistration {
  RulesRegistration(const char* feature, void (*add)(Rules&));
};

}  // namespace sandbox
