/*
 * Declares what goes into and comes out of each ticket request, and ties the two to a path on the
 * service-centre server. An operation in `PlatformInterface` fills an input record, the endpoint
 * class gives path and server, and the awaited result is the output record. Outputs extend
 * `BasePlatformOutput`, so the return code can be checked before the added fields are read. The
 * ticket id links the calls: the `woId` found in the list is what the detail, follow-up and delete
 * requests take.
 */
#pragma once

#include "platform/webapi/Endpoint.h"

// The customer-service centre's tickets. Its requests leave the waiting mask off. No screen uses them yet.
namespace game {

/// The server's number goes as text.
struct CustomServiceSubmitQuestionInput {
  // The braces in the .cpp fill the record in this order, so a new field belongs at the same
  // position in both places.
  std::string userId, userToken, userName, serverIndex, quTitle, question, phoneType;
  JSON_FIELDS(userId, userToken, userName, serverIndex, quTitle, question, phoneType)
};
struct CustomServiceSubmitQuestionOutput : BasePlatformOutput {
  std::string interfaceName;
  // Read as a 32-bit number, though the request sends the id as text; `SubmitQuestionOutput` reads
  // a string for the same path, so the two replies can't stand in for each other.
  int32_t userId = 0;
  JSON_FIELDS_AFTER(BasePlatformOutput, interfaceName, userId)
};
PLATFORM_ENDPOINT(CustomServiceSubmitQuestion, CustomServiceSubmitQuestionInput, CustomServiceSubmitQuestionOutput,
                  "submit_question", PlatformServerType::ServiceCenter);

/// The same path with the server's number as a JSON number.
struct SubmitQuestionInput {
  std::string userId, userToken, userName;
  int32_t serverIndex = 0;
  std::string quTitle, question, phoneType;
  JSON_FIELDS(userId, userToken, userName, serverIndex, quTitle, question, phoneType)
};
struct SubmitQuestionOutput : BasePlatformOutput {
  std::string userId;
  JSON_FIELDS_AFTER(BasePlatformOutput, userId)
};
PLATFORM_ENDPOINT(SubmitQuestion, SubmitQuestionInput, SubmitQuestionOutput, "submit_question",
                  PlatformServerType::ServiceCenter);

// Shared by the ticket list and the red-point check, so a field added for one is added to the
// other's request as well.
struct TicketListInput {
  std::string userId, userToken, serverIndex;
  JSON_FIELDS(userId, userToken, serverIndex)
};
// `WoInfo` stands outside the endpoint class because the reply record needs it first, and that
// reply is in turn a template argument of the class's base, named before the class body exists.
struct CustomServiceGetWoinfosRecords {
  /// One ticket.
  struct WoInfo {
    int64_t qu_time = 0;
    std::string woId;
    bool looked = false;
    // Starts at 0, so a 0 may mean only that nothing filled it; don't read it as a moment in time.
    int64_t ans_time = 0;
    std::string quTitle, status;
    JSON_FIELDS(qu_time, woId, looked, ans_time, quTitle, status)
  };
};
struct CustomServiceGetWoinfosOutput : BasePlatformOutput {
  // None when no list was filled in, which differs from a list with no tickets; test it before
  // going through it.
  std::optional<List<CustomServiceGetWoinfosRecords::WoInfo>> woInfos;
  JSON_FIELDS_AFTER(BasePlatformOutput, woInfos)
};
// Written out because `PLATFORM_ENDPOINT` has no room for the `WoInfo` alias, through which
// callers can name the record as `CustomServiceGetWoinfos::WoInfo`.
class CustomServiceGetWoinfos : public BasePlatformAPI<TicketListInput, CustomServiceGetWoinfosOutput> {
 public:
  using WoInfo = CustomServiceGetWoinfosRecords::WoInfo;
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "get_woinfos"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::ServiceCenter; }
};

// Names one ticket of one user. Reading the detail and deleting the ticket send these same three
// fields and differ in path and reply.
struct TicketInput {
  std::string userId, userToken, woId;
  JSON_FIELDS(userId, userToken, woId)
};
/// What a ticket's `details` text holds.
struct CustomServiceGetWoDetailRecords {
  struct Answer {
    std::string ans, ans_admin;
    int64_t ans_time = 0;
    JSON_FIELDS(ans, ans_admin, ans_time)
  };
  // One question with its answers. `answer` can be none, and being a list it can also hold several
  // entries or no entry.
  struct Detail {
    int64_t qu_time = 0;
    std::string qu;
    std::optional<List<Answer>> answer;
    JSON_FIELDS(qu_time, qu, answer)
  };
};
struct CustomServiceGetWoDetailOutput : BasePlatformOutput {
  // Stays a string when the reply is read, so getting `Detail` records out of it is a separate
  // parse, left to the caller.
  std::string details;
  bool followUp = false;
  std::string qutitle;
  JSON_FIELDS_AFTER(BasePlatformOutput, details, followUp, qutitle)
};
class CustomServiceGetWoDetail : public BasePlatformAPI<TicketInput, CustomServiceGetWoDetailOutput> {
 public:
  using Detail = CustomServiceGetWoDetailRecords::Detail;
  using Answer = CustomServiceGetWoDetailRecords::Answer;
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "get_wo_detail"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::ServiceCenter; }
};

struct ContinueQuestionInput {
  std::string userId, userToken, question, woId;
  JSON_FIELDS(userId, userToken, question, woId)
};
// The reply adds no fields, so whether the follow-up was taken is learned from the return code,
// through `IsSuccess`.
PLATFORM_ENDPOINT(CustomServiceContinueQuestion, ContinueQuestionInput, EmptyOutput, "continue_question",
                  PlatformServerType::ServiceCenter);
PLATFORM_ENDPOINT(CustomServiceDelWoinfo, TicketInput, EmptyOutput, "del_woinfo", PlatformServerType::ServiceCenter);

/// `flag` is true when an answer waits to be read.
struct CustomServiceRedPointOutput : BasePlatformOutput {
  // Starts false, so a failed request can look like "nothing to read"; `IsSuccess` tells the two
  // apart.
  bool flag = false;
  JSON_FIELDS_AFTER(BasePlatformOutput, flag)
};
PLATFORM_ENDPOINT(CustomServiceRedPoint, TicketListInput, CustomServiceRedPointOutput, "get_redpointflag",
                  PlatformServerType::ServiceCenter);

namespace PlatformInterface {

Task<Ptr<CustomServiceSubmitQuestionOutput>> CustomServiceSubmitQuestion(std::string userId, std::string userToken,
                                                                         std::string userName, std::string serverIndex,
                                                                         std::string quTitle, std::string question,
                                                                         std::string phoneType);
// The server's number comes last here and as an integer, whereas the operation above takes it
// fourth and as text.
Task<Ptr<SubmitQuestionOutput>> SubmitQuestion(std::string userIds, std::string userTokens, std::string userNames,
                                               std::string quTitles, std::string questions, std::string phoneTypes,
                                               int32_t index);
Task<Ptr<CustomServiceGetWoinfosOutput>> CustomServiceGetWoinfos(std::string userId, std::string userToken,
                                                                 std::string serverIndex);
Task<Ptr<CustomServiceGetWoDetailOutput>> CustomServiceGetWoDetail(std::string userId, std::string userToken,
                                                                   std::string woId);
Task<Ptr<EmptyOutput>> CustomServiceContinueQuestion(std::string userId, std::string userToken, std::string question,
                                                     std::string woId);
Task<Ptr<EmptyOutput>> CustomServiceDelWoinfo(std::string userId, std::string userToken, std::string woId);
Task<Ptr<CustomServiceRedPointOutput>> CustomServiceRedPoint(std::string userId, std::string userToken,
                                                             std::string serverIndex);

}  // namespace PlatformInterface
}  // namespace game
