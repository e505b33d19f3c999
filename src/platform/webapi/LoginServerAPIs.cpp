/*
 * Passes each login or pay operation to its endpoint: the arguments move into the input record,
 * and `Call` creates the request, awaits `APISend` and gives back the reply. The server isn't
 * chosen here but by the endpoint class, so the two pay operations look just like the others.
 * Taking the strings by value keeps them in the coroutine's own frame, so they don't depend on the
 * caller's variables while it is suspended.
 */
#include "platform/webapi/LoginServerAPIs.h"

namespace game {

using PlatformAPIDetail::Call;

Task<Ptr<ServerListOutput>> PlatformInterface::Serverlist(std::string gameId, std::string zoneName, std::string userId,
                                                          std::string userToken, std::string deviceName,
                                                          int32_t source) {
  // `ServerList` needs no `game::` since this function is spelled `Serverlist`; the other
  // functions share their class's name, and there the bare name would mean the function.
  co_return co_await Call<ServerList>(
      {std::move(gameId), std::move(zoneName), std::move(userId), std::move(userToken), std::move(deviceName), source});
}

Task<Ptr<GetOneServerOutput>> PlatformInterface::GetOneServer(std::string /*gameId*/, std::string zoneName,
                                                              std::string userId, std::string userToken,
                                                              std::string aCode) {
  // Five arguments become four fields: whatever is given for the first one changes nothing in the
  // request.
  co_return co_await Call<game::GetOneServer>(
      {std::move(zoneName), std::move(userId), std::move(userToken), std::move(aCode)});
}

Task<Ptr<GetNoticeOutput>> PlatformInterface::GetNotice(int32_t noticeNum) {
  // The braces build the one-field record; a bare integer doesn't convert to `GetNoticeInput`.
  co_return co_await Call<game::GetNotice>({noticeNum});
}

Task<Ptr<GetUserInfoOutput>> PlatformInterface::GetUserInfo(std::string userId, std::string userToken,
                                                            int32_t dataIndex) {
  co_return co_await Call<game::GetUserInfo>({std::move(userId), std::move(userToken), dataIndex});
}

Task<Ptr<EmptyOutput>> PlatformInterface::UploadUserInfo(std::string userId, std::string userToken, int32_t dataIndex,
                                                         std::string dataContent) {
  co_return co_await Call<game::UploadUserInfo>(
      {std::move(userId), std::move(userToken), dataIndex, std::move(dataContent)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::ReportUserServer(std::string userId, std::string serverIndex) {
  co_return co_await Call<game::ReportUserServer>({std::move(userId), std::move(serverIndex)});
}

Task<Ptr<CreatePayOrderOutput>> PlatformInterface::CreatePayOrder(std::string userId, std::string productUid,
                                                                  std::string payType, int32_t serverIndex,
                                                                  int32_t source, std::string deviceName) {
  // `serverIndex` and `source` are neighbouring integers, so swapping them would compile and send
  // each under the other's name.
  co_return co_await Call<game::CreatePayOrder>(
      {std::move(userId), std::move(productUid), std::move(payType), serverIndex, source, std::move(deviceName)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::ReportPayOrder(std::string order_uid, std::string payType,
                                                         std::string receipt_data, std::string purchaseData,
                                                         std::string signture, std::string purchaseId) {
  co_return co_await Call<game::ReportPayOrder>({std::move(order_uid), std::move(payType), std::move(receipt_data),
                                                 std::move(purchaseData), std::move(signture), std::move(purchaseId)});
}

}  // namespace game
