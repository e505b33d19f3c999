// The customer-service server of the web sandbox: tickets, each answered at once.

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/Clock.h"
#include "sandbox/web/WebState.h"

namespace sandbox::web {

// Answers the customer-service requests on the tickets kept inside the signed-in user's record.
// The session check runs first: the user lookup after it is dereferenced without a null test, so a
// session's user must be stored. Submitting, listing and the red-point query need no existing
// ticket and come before the search by `woId`; the paths below the search share its result. A new
// path that names no ticket belongs above that search.
std::optional<Json> AnswerService(WebState& state, const std::string& path, const Json& data) {
  if (auto refused = state.RefuseWithoutSession(data)) return *refused;
  Json& tickets = (*state.FindUser(Text(data, "userId")))["tickets"];
  // Called just for the paths that name a ticket. Ids are stored as text and `Text` turns a number
  // into text, so a `woId` of 7 or "7" finds ticket "7".
  const auto ticket = [&]() -> Json* {
    for (Json& each : tickets) {
      if (each["woId"] == Text(data, "woId")) return &each;
    }
    return nullptr;
  };
  // Every question is answered at once.
  const auto answer = [](Json& into, const std::string& question) {
    into["answer"].push_back(
        {{"ans", fmt::format("Thank you, my lord. We have read \"{}\" and will reply soon.", question)},
         {"ans_admin", "Support"},
         {"ans_time", engine::Clock::UnixMilliseconds()}});
    into["ans_time"] = engine::Clock::UnixMilliseconds();
    into["looked"] = false;
    into["status"] = "answered";
  };
  if (path == "submit_question") {
    const int number = state.doc["nextTicket"];
    state.doc["nextTicket"] = number + 1;
    Json entry = {{"woId", std::to_string(number)},
                  {"quTitle", Text(data, "quTitle")},
                  {"qu", Text(data, "question")},
                  {"qu_time", engine::Clock::UnixMilliseconds()},
                  {"answer", Json::array()}};
    // Must come before the push, which copies the entry. It also adds `ans_time`, `looked` and
    // `status`, which the list and the red-point check read from const tickets, where a key has to
    // exist.
    answer(entry, Text(data, "question"));
    tickets.push_back(entry);
    Json reply = Ok();
    reply.update({{"interfaceName", "submit_question"}, {"userId", std::atoll(Text(data, "userId").c_str())}});
    return reply;
  }
  if (path == "get_woinfos") {
    Json list = Json::array();
    for (const Json& each : tickets) {
      list.push_back({{"qu_time", each["qu_time"]},
                      {"woId", each["woId"]},
                      {"looked", each["looked"]},
                      {"ans_time", each["ans_time"]},
                      {"quTitle", each["quTitle"]},
                      {"status", each["status"]}});
    }
    Json reply = Ok();
    reply["woInfos"] = list;
    return reply;
  }
  if (path == "get_redpointflag") {
    Json reply = Ok();
    reply["flag"] = std::ranges::any_of(tickets, [](const Json& each) { return !each["looked"].get<bool>(); });
    return reply;
  }
  Json* found = ticket();
  if (!found) return Refusal(808, "获取问题详情失败", "There is no such ticket.", "문의가 없습니다");
  if (path == "get_wo_detail") {
    (*found)["looked"] = true;
    Json reply = Ok();
    reply.update(
        {{"details",
          Json{{"qu_time", (*found)["qu_time"]}, {"qu", (*found)["qu"]}, {"answer", (*found)["answer"]}}.dump()},
         {"followUp", true},
         {"qutitle", (*found)["quTitle"]}});
    return reply;
  }
  if (path == "continue_question") {
    answer(*found, Text(data, "question"));
    return Ok();
  }
  if (path == "del_woinfo") {
    // A JSON array keeps its elements in one block, so the pointer difference is the index: the
    // third ticket gives 2.
    tickets.erase(tickets.begin() + (found - &tickets[0]));
    return Ok();
  }
  return std::nullopt;
}

}  // namespace sandbox::web
