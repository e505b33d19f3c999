#pragma once

#include <functional>
#include <map>
#include <set>

#include "sandbox/Rules.h"
#include "sandbox/core/Gate.h"

namespace sandbox {

// The rules of every feature, gathered once, in the order of the features' names.
struct RuleBook {
  // Throws if two features claim the same request, job or command.
  static const RuleBook& Instance();

  std::map<int16_t, Rules::RequestRule> requests;
  // What each request's fields name, checked before its rule (sandbox/core/Gate.h). Requests taken by Ignore have none.
  std::map<int16_t, Gate> gates;
  std::multimap<int, Rules::Step> creationSteps;
  std::multimap<int, Rules::Step> loginSteps;
  std::multimap<const void*, Rules::Listener> listeners;
  std::map<std::string, Rules::JobEnd, std::less<>> jobs;
  std::map<std::string, Rules::Command> commands;
  std::vector<Rules::GrantTaker> grantTakers;
  std::vector<Rules::Step> pushSteps;
  std::vector<Rules::Step> upkeepSteps;
  // The requests that only read (Rules::Reads).
  std::set<int16_t> reads;
};

}  // namespace sandbox
