/*
 * Describes the requests around entering a game server and paying, each as an input record, a
 * reply record and an endpoint class that joins them to a path and a server type. Replies extend
 * `BasePlatformOutput`, so the return code is checked first and the added fields are read after. A
 * purchase takes two calls in order: `CreatePayOrder` gives an `order_uid`, and `ReportPayOrder`
 * sends that id with the store's data. The text slots pair up too, with the same `dataIndex` for
 * the upload and the later fetch.
 */
#pragma once

#include "platform/webapi/Endpoint.h"

// The login server's endpoints (server list, notices, the per-user text slots, the server a player entered) and the
// pay server's orders.
namespace game {

struct ServerListInput {
  std::string gameId, zoneName, userId, userToken, deviceName;
  int32_t source = 0;
  JSON_FIELDS(gameId, zoneName, userId, userToken, deviceName, source)
};
/// The reply's records, which the login manager sorts, groups and shows.
struct ServerListRecords {
  /// One game server. The number travels as text.
  struct ServerInfo {
    // Each field is text, so ordering by number needs a conversion first: compared as strings,
    // "10" comes before "9".
    std::string gameId, platform, serverIndex, zoneName, serverName, serverIpPort, serverState, recommend, retDes;
    JSON_FIELDS(gameId, platform, serverIndex, zoneName, serverName, serverIpPort, serverState, recommend, retDes)
  };
};
struct ServerListOutput : BasePlatformOutput {
  /// Absent, not empty, when the server sends none.
  std::optional<List<ServerListRecords::ServerInfo>> serverlist;
  std::string userId, userToken;
  JSON_FIELDS_AFTER(BasePlatformOutput, serverlist, userId, userToken)
};
// Written out instead of made by the macro, which can't add the `ServerInfo` alias.
class ServerList : public BasePlatformAPI<ServerListInput, ServerListOutput> {
 public:
  using ServerInfo = ServerListRecords::ServerInfo;
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "serverlist"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::Login; }
};

/// The game id is not sent.
struct GetOneServerInput {
  std::string zoneName, userId, userToken, aCode;
  JSON_FIELDS(zoneName, userId, userToken, aCode)
};
struct GetOneServerOutput : BasePlatformOutput {
  std::string gameId, zoneName;
  // An integer here, while `ServerInfo` and `ReportUserServerInput` hold it as text; handing it on
  // to `ReportUserServer` means turning 12 into "12".
  int32_t serverIndex = 0;
  std::string serverIpPort, serverVersion, userId;
  JSON_FIELDS_AFTER(BasePlatformOutput, gameId, zoneName, serverIndex, serverIpPort, serverVersion, userId)
};
PLATFORM_ENDPOINT(GetOneServer, GetOneServerInput, GetOneServerOutput, "getoneserver", PlatformServerType::Login);

struct GetNoticeInput {
  int32_t noticeNum = 0;
  JSON_FIELDS(noticeNum)
};
// Kept outside `GetNotice`, whose base takes the reply record as a template argument and so needs
// this type before the class is defined.
struct GetNoticeRecords {
  /// `noticeCont` is a platform text in five languages.
  struct NoticeInfo {
    // Pass it through `ParsePlatformText` to get the player's language; shown raw it would be the
    // whole JSON array.
    std::string noticeCont;
    int32_t noticeId = 0;
    std::string noticeTitle;
    JSON_FIELDS(noticeCont, noticeId, noticeTitle)
  };
};
struct GetNoticeOutput : BasePlatformOutput {
  // None and an empty list are different states, so check that there is a list before reading it.
  std::optional<List<GetNoticeRecords::NoticeInfo>> noticeDetail;
  JSON_FIELDS_AFTER(BasePlatformOutput, noticeDetail)
};
class GetNotice : public BasePlatformAPI<GetNoticeInput, GetNoticeOutput> {
 public:
  using NoticeInfo = GetNoticeRecords::NoticeInfo;
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "get_notice"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::Login; }
};

struct GetUserInfoInput {
  std::string userId, userToken;
  // Picks the slot: a text uploaded under 2 is asked for with 2. Nothing here keeps two uses of
  // one number apart, so callers have to agree on who owns which.
  int32_t dataIndex = 0;
  JSON_FIELDS(userId, userToken, dataIndex)
};
struct GetUserInfoOutput : BasePlatformOutput {
  std::string dataContent, userId;
  JSON_FIELDS_AFTER(BasePlatformOutput, dataContent, userId)
};
PLATFORM_ENDPOINT(GetUserInfo, GetUserInfoInput, GetUserInfoOutput, "get_user_info", PlatformServerType::Login);

struct UploadUserInfoInput {
  std::string userId, userToken;
  int32_t dataIndex = 0;
  // Plain text to this layer, which neither parses nor checks it; its format is a matter between
  // the code that uploads the slot and the code that fetches it.
  std::string dataContent;
  JSON_FIELDS(userId, userToken, dataIndex, dataContent)
};
PLATFORM_ENDPOINT(UploadUserInfo, UploadUserInfoInput, EmptyOutput, "upload_user_info", PlatformServerType::Login);

/// The server's number goes as text.
struct ReportUserServerInput {
  std::string userId, serverIndex;
  JSON_FIELDS(userId, serverIndex)
};
PLATFORM_ENDPOINT(ReportUserServer, ReportUserServerInput, EmptyOutput, "reportUserServer", PlatformServerType::Login);

struct CreatePayOrderInput {
  std::string userId, productUid, payType;
  // The server's number is an integer in this request but text in `ReportUserServerInput`.
  int32_t serverIndex = 0, source = 0;
  std::string deviceName;
  JSON_FIELDS(userId, productUid, payType, serverIndex, source, deviceName)
};
/// `order_uid` is the platform's id of the new order.
struct CreatePayOrderOutput : BasePlatformOutput {
  // Keep it until the store has finished, since `ReportPayOrder` needs it to tie the receipt to
  // this order.
  std::string order_uid;
  JSON_FIELDS_AFTER(BasePlatformOutput, order_uid)
};
// The `pay/` prefix is only part of the path; it is `PlatformServerType::Pay` that selects the
// server.
PLATFORM_ENDPOINT(CreatePayOrder, CreatePayOrderInput, CreatePayOrderOutput, "pay/createPayOrder",
                  PlatformServerType::Pay);

/// The store's receipt, purchase data, signature and purchase id, passed through unchanged.
struct ReportPayOrderInput {
  // Six strings in a row, told apart by order alone. A new field has to go into this line, the
  // `JSON_FIELDS` list and the braces in `ReportPayOrder` together.
  std::string order_uid, payType, receipt_data, purchaseData, signture, purchaseId;
  JSON_FIELDS(order_uid, payType, receipt_data, purchaseData, signture, purchaseId)
};
PLATFORM_ENDPOINT(ReportPayOrder, ReportPayOrderInput, EmptyOutput, "pay/reportPayOrder", PlatformServerType::Pay);

namespace PlatformInterface {

Task<Ptr<ServerListOutput>> Serverlist(std::string gameId, std::string zoneName, std::string userId,
                                       std::string userToken, std::string deviceName, int32_t source);
/// The game id is not sent.
Task<Ptr<GetOneServerOutput>> GetOneServer(std::string gameId, std::string zoneName, std::string userId,
                                           std::string userToken, std::string aCode);
Task<Ptr<GetNoticeOutput>> GetNotice(int32_t noticeNum);
Task<Ptr<GetUserInfoOutput>> GetUserInfo(std::string userId, std::string userToken, int32_t dataIndex);
Task<Ptr<EmptyOutput>> UploadUserInfo(std::string userId, std::string userToken, int32_t dataIndex,
                                      std::string dataContent);
Task<Ptr<EmptyOutput>> ReportUserServer(std::string userId, std::string serverIndex);
Task<Ptr<CreatePayOrderOutput>> CreatePayOrder(std::string userId, std::string productUid, std::string payType,
                                               int32_t serverIndex, int32_t source, std::string deviceName);
Task<Ptr<EmptyOutput>> ReportPayOrder(std::string order_uid, std::string payType, std::string receipt_data,
                                      std::string purchaseData, std::string signture, std::string purchaseId);

}  // namespace PlatformInterface
}  // namespace game
