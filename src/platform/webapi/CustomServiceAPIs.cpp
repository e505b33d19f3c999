/*
 * Turns each customer-service operation into one request: the arguments move into an endpoint's
 * input record, `Call` builds the request and awaits `APISend`, and the reply record goes back to
 * the caller. No state is kept here, so a ticket is followed through the id the caller passes in.
 * The records are filled by position, so a change to a record's field order has to be matched
 * here; two swapped strings would still compile. The endpoint classes are written with `game::`
 * because inside these functions the bare name finds the `PlatformInterface` function of the same
 * name first.
 */
#include "platform/webapi/CustomServiceAPIs.h"

namespace game {

using PlatformAPIDetail::Call;

Task<Ptr<CustomServiceSubmitQuestionOutput>> PlatformInterface::CustomServiceSubmitQuestion(
    std::string userId, std::string userToken, std::string userName, std::string serverIndex, std::string quTitle,
    std::string question, std::string phoneType) {
  co_return co_await Call<game::CustomServiceSubmitQuestion>(
      {std::move(userId), std::move(userToken), std::move(userName), std::move(serverIndex), std::move(quTitle),
       std::move(question), std::move(phoneType)});
}

Task<Ptr<SubmitQuestionOutput>> PlatformInterface::SubmitQuestion(std::string userIds, std::string userTokens,
                                                                  std::string userNames, std::string quTitles,
                                                                  std::string questions, std::string phoneTypes,
                                                                  int32_t index) {
  // `index` is the last parameter but the fourth field, so it moves up between the user's name and
  // the title: an `index` of 7 becomes `serverIndex` 7.
  co_return co_await Call<game::SubmitQuestion>({std::move(userIds), std::move(userTokens), std::move(userNames), index,
                                                 std::move(quTitles), std::move(questions), std::move(phoneTypes)});
}

Task<Ptr<CustomServiceGetWoinfosOutput>> PlatformInterface::CustomServiceGetWoinfos(std::string userId,
                                                                                    std::string userToken,
                                                                                    std::string serverIndex) {
  co_return co_await Call<game::CustomServiceGetWoinfos>(
      {std::move(userId), std::move(userToken), std::move(serverIndex)});
}

Task<Ptr<CustomServiceGetWoDetailOutput>> PlatformInterface::CustomServiceGetWoDetail(std::string userId,
                                                                                      std::string userToken,
                                                                                      std::string woId) {
  co_return co_await Call<game::CustomServiceGetWoDetail>({std::move(userId), std::move(userToken), std::move(woId)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::CustomServiceContinueQuestion(std::string userId, std::string userToken,
                                                                        std::string question, std::string woId) {
  // The question goes before the ticket id, as in `ContinueQuestionInput`; swapped, the two
  // strings would still compile and the player's text would be sent as `woId`.
  co_return co_await Call<game::CustomServiceContinueQuestion>(
      {std::move(userId), std::move(userToken), std::move(question), std::move(woId)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::CustomServiceDelWoinfo(std::string userId, std::string userToken,
                                                                 std::string woId) {
  co_return co_await Call<game::CustomServiceDelWoinfo>({std::move(userId), std::move(userToken), std::move(woId)});
}

Task<Ptr<CustomServiceRedPointOutput>> PlatformInterface::CustomServiceRedPoint(std::string userId,
                                                                                std::string userToken,
                                                                                std::string serverIndex) {
  co_return co_await Call<game::CustomServiceRedPoint>(
      {std::move(userId), std::move(userToken), std::move(serverIndex)});
}

}  // namespace game
