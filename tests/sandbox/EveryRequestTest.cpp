// Every request that the client's code names has a rule in the sandbox.

#include <fstream>
#include <set>

#include <gmock/gmock.h>

#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "sandbox/core/RuleBook.h"
#include "support/Environment.h"

namespace sandbox {
namespace {

// Requests named anywhere in the client's own sources, messages and generated code aside.
std::set<std::string> NamedByTheClient(const std::set<std::string, std::less<>>& requests) {
  std::set<std::string> named;
  const std::filesystem::path sources = test::SourceDir() / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    if (entry.path().lexically_relative(sources).begin()->string() == "protocol") continue;
    std::ifstream file(entry.path());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    for (size_t at = text.find("CS_"); at != std::string::npos; at = text.find("CS_", at + 1)) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '_')) continue;
      size_t end = at + 3;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_')) ++end;
      if (const std::string name = text.substr(at, end - at); requests.contains(name)) named.insert(name);
    }
  }
  return named;
}

TEST(EveryRequest, HasARule) {
  std::set<std::string, std::less<>> requests;
  for (const auto& entry : proto::MessageHub::Entries()) {
    if (!entry.fromServer && entry.type) requests.insert(std::string(entry.type->name));
  }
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
  std::ranges::set_difference(NamedByTheClient(requests), answered, std::back_inserter(unanswered));
  EXPECT_THAT(unanswered, testing::IsEmpty());
}

}  // namespace
}  // namespace sandbox
