/*
 * Gathers the features' rules into one RuleBook and checks requests against its gates. A
 * RulesRegistration only notes a feature's add function; the first call of RuleBook::Instance runs
 * them all, each through a Rules that writes into the book. The book is const from then on, so a
 * later registration has no effect.
 */
#include "sandbox/Rules.h"

#include "protocol/app/Session.h"
#include "sandbox/core/RuleBook.h"

namespace sandbox {
namespace {

// A local static, so that it exists for a RulesRegistration constructed during another source
// file's static initialization. Sorted by name, so features are added in that order, however they
// registered.
std::multimap<std::string, void (*)(Rules&)>& Features() {
  static std::multimap<std::string, void (*)(Rules&)> features;
  return features;
}

}  // namespace

RulesRegistration::RulesRegistration(const char* feature, void (*add)(Rules&)) { Features().emplace(feature, add); }

const RuleBook& RuleBook::Instance() {
  static const RuleBook instance = [] {
    RuleBook book;
    for (const auto& [feature, add] : Features()) {
      Rules rules(book, feature);
      add(rules);
    }
    return book;
  }();
  return instance;
}

Rules::Rules(RuleBook& book, std::string feature) : book_(book), feature_(std::move(feature)) {}

void Rules::OnCreate(Step step, Order order) { book_.creationSteps.emplace(std::to_underlying(order), step); }

void Rules::OnLogin(Step step, Order order) { book_.loginSteps.emplace(std::to_underlying(order), step); }

void Rules::OnUpkeep(Step step) { book_.upkeepSteps.push_back(step); }

void Rules::OnTimer(const std::string& job, JobEnd end) { RequireFirstClaim(book_.jobs.emplace(job, end).second, job); }

void Rules::OnGrant(GrantTaker taker) { book_.grantTakers.push_back(taker); }

void Rules::BeforePush(Step step) { book_.pushSteps.push_back(step); }

void Rules::OnCommand(const std::string& name, Command command) {
  RequireFirstClaim(book_.commands.emplace(name, command).second, name);
}

void Rules::AddRequest(const MessageType& request, RequestRule rule, bool gated) {
  // Without a gate yet, the request gets one with no field rules. Field rules must therefore come
  // first: an AddGate for the same id after this finds it claimed and throws.
  if (gated && !book_.gates.contains(request.id)) AddGate(request, {});
  RequireFirstClaim(book_.requests.emplace(request.id, std::move(rule)).second, request.name);
}

void Rules::AddGate(const MessageType& request, std::vector<FieldRule> fields) {
  Gate gate(request, std::move(fields));
  gate.feature = feature_;
  RequireFirstClaim(book_.gates.emplace(request.id, std::move(gate)).second, request.name);
}

void Rules::AddRead(const MessageType& request) {
  RequireFirstClaim(book_.reads.insert(request.id).second, request.name);
}

void Rules::AddListener(const void* tag, Listener listener) { book_.listeners.emplace(tag, std::move(listener)); }

void Rules::RequireFirstClaim(bool isFirst, std::string_view what) const {
  // The first claim stays in the book, but the throw leaves Instance's static unbuilt, so the next
  // call starts over.
  if (!isFirst)
    throw KeyError(fmt::format("The sandbox rules of {} claim {}, which already has a rule.", feature_, what));
}

bool Rules::PassesGate(Player& player, const IMessage& request) {
  const Gate* gate = GateOf(request.Type().id);
  if (!gate) return true;
  const Verdict verdict = gate->Check(player, request.View().Address());
  if (verdict) return true;
  Log::Info("The sandbox refuses {}: {}", request.Type().name, verdict.why);
  // With a tip of 0 the player is sent nothing here; the caller learns of the refusal from the
  // false.
  if (verdict.tip != 0) player.Send(SC_TipMsg{.MsgId = verdict.tip});
  return false;
}

void Rules::SendOperState(Player& player, int16_t requestId, bool succeeded) {
  player.Send(SC_OperState{.MsgId = requestId, .State = succeeded ? 1 : 0});
}

}  // namespace sandbox
