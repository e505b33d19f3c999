// Every request that the client's code names has a rule in the sandbox.

#include <set>

#include <gmock/gmock.h>

#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "sandbox/core/RuleBook.h"
#include "support/ClientRequests.h"

namespace sandbox {
namespace {

TEST(EveryRequest, HasARule) {
  std::set<std::string> answered;
  // The server answers these itself: the line's upkeep, log-in and role creation, and developer commands.
  for (const MessageType* own : {&CS_Ping::kMessageType, &CS_Login::kMessageType, &CS_GetRandomName::kMessageType,
                                 &CS_CreateRole::kMessageType, &CS_GmCommand::kMessageType}) {
    answered.insert(std::string(own->name));
  }
  for (const auto& [id, rule] : RuleBook::Instance().requests) {
    if (const auto entry = proto::MessageHub::Find(id); entry && entry->type) answered.emplace(entry->type->name);
  }

  std::vector<std::string> unanswered;
  std::ranges::set_difference(test::RequestsNamedByTheClient(), answered, std::back_inserter(unanswered));
  EXPECT_THAT(unanswered, testing::IsEmpty());
}

}  // namespace
}  // namespace sandbox
