/*
 * Copies web API replies into the account: a login reply overwrites the identity fields, while a
 * server-list reply touches only the user id and token, and only where it brings them.
 */
#include "platform/channels/AccountInfo.h"

#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/LoginServerAPIs.h"

namespace game {

bool AccountInfo::IsBindedTelephone() const { return !Telephone.empty(); }
bool AccountInfo::IsBindedIDNumber() const { return !BindIDNumber.empty(); }

// Does not check the reply, so callers test IsSuccess first; an empty field in the reply
// overwrites too.
void AccountInfo::FillFromLogin(const LoginOutput& reply) {
  UserId = reply.userId;
  Token = reply.token;
  Telephone = reply.phone;
  BindIDNumber = reply.idCard;
  RealName = reply.realName;
  Certification = reply.certification;
}

void AccountInfo::RefreshByAPIOutput(const ServerListOutput& reply) {
  if (!PlatformInterface::IsSuccess(reply)) return;
  if (!reply.userId.empty()) {
    UserId = reply.userId;
    Log::Info("User id change to {}", UserId);
  }
  if (!reply.userToken.empty()) {
    Token = reply.userToken;
    Log::Info("Token change to ");
  }
}

}  // namespace game
