/*
 * Declares the requests to the account server, each as an input record, a reply record and an
 * endpoint that ties both to a URL key and a server. The JSON macros list the members that are
 * sent or read, so a new member has to be added to its list as well. The functions in
 * `PlatformInterface` are the way in: they fill an input record and return a task that yields the
 * reply. Several records are filled by position there, so reordering members here changes what is
 * sent.
 */
#pragma once

#include "platform/webapi/Endpoint.h"

// The account server's endpoints: accounts, passwords, codes, bindings and guests.
namespace game {

// Serves both kinds of log-in: by passport and password, or through an outside provider with the
// last three fields. Those are plain strings, so when unused they are empty text and not null.
struct LoginInput {
  std::string passportId, password, channelID, thirdUserId, thirdToken;
  JSON_FIELDS(passportId, password, channelID, thirdUserId, thirdToken)
};
struct LoginOutput : BasePlatformOutput {
  std::string userId, token, interfaceName, phone, realName, idCard;
  // Stays false unless the reply sets it.
  bool certification = false;
  JSON_FIELDS_AFTER(BasePlatformOutput, userId, token, interfaceName, phone, realName, idCard, certification)
};
// Names the same parts that `GetVercode` below spells out by hand: the input, the output, the URL
// key and the server.
PLATFORM_ENDPOINT(Login, LoginInput, LoginOutput, "login", PlatformServerType::Account);

struct RegisterInput {
  std::string passportId, password;
  int32_t verifyCode = 0, source = 0;
  // Optional, so that a device without a name can be told from one whose name is empty.
  std::optional<std::string> deviceName;
  JSON_FIELDS(passportId, password, verifyCode, source, deviceName)
};
struct RegisterOutput : BasePlatformOutput {
  std::string userId, interfaceName;
  JSON_FIELDS_AFTER(BasePlatformOutput, userId, interfaceName)
};
PLATFORM_ENDPOINT(Register, RegisterInput, RegisterOutput, "register", PlatformServerType::Account);

/// `clientId`, `version` and `sign` of the record are never filled and always go as null.
struct PasswordInput {
  std::string passportId, password, newPassword;
  int32_t verifyCode = 0;
  std::optional<std::string> clientId, version, sign;
  JSON_FIELDS(passportId, password, newPassword, verifyCode, clientId, version, sign)
};
PLATFORM_ENDPOINT(Password, PasswordInput, InterfaceNameOutput, "password", PlatformServerType::Account);

struct RetrievePasswordInput {
  std::string passportId, email, phone, newPassword;
  // Text here, while `PasswordInput` has a number: a code such as "0123" keeps its leading zero,
  // and the code may be absent altogether.
  std::optional<std::string> verCode;
  JSON_FIELDS(passportId, email, phone, newPassword, verCode)
};
PLATFORM_ENDPOINT(RetrievePassword, RetrievePasswordInput, InterfaceNameOutput, "retrieve_pwd",
                  PlatformServerType::Account);

struct GetVercodeInput {
  std::string phone;
  // Holds the number of an `EnumVercodeType`; the default 0 is its `Null`.
  int32_t tmplType = 0;
  JSON_FIELDS(phone, tmplType)
};
class GetVercode : public BasePlatformAPI<GetVercodeInput, InterfaceNameOutput> {
 public:
  // The numbers are part of the request, since the value is cast and sent as it is. Renumbering
  // them would ask the server for a different kind of code.
  enum class EnumVercodeType { Null = 0, BindTelephone = 1, UnbindTelephone = 2 };
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "getvercode"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::Account; }
};

struct UpdateUserAccountInput {
  std::string passportId, password, userId;
  JSON_FIELDS(passportId, password, userId)
};
PLATFORM_ENDPOINT(UpdateUserAccount, UpdateUserAccountInput, InterfaceNameOutput, "updateUserAccount",
                  PlatformServerType::Account);

// Shared by the binding and the unbinding endpoint, so a change to it alters both requests.
struct PhoneBindingInput {
  std::string phone, verCode, passportId;
  JSON_FIELDS(phone, verCode, passportId)
};
PLATFORM_ENDPOINT(Bindphone, PhoneBindingInput, InterfaceNameOutput, "bindphone", PlatformServerType::Account);
PLATFORM_ENDPOINT(UnBindphone, PhoneBindingInput, InterfaceNameOutput, "unbindphone", PlatformServerType::Account);

/// `userId` carries the passport.
struct BindIdcardInput {
  // `cardType` has a default that `BindingIdcard` relies on, as it never sets the field. It must
  // stay before `userId`, because designated initialisers follow the order of declaration.
  std::string realName, cardValue, cardType = "ID_card", userId;
  JSON_FIELDS(realName, cardValue, cardType, userId)
};
PLATFORM_ENDPOINT(BindIdcard, BindIdcardInput, InterfaceNameOutput, "certification", PlatformServerType::Account);

struct TouristsRegisterInput {
  int32_t source = 0;
  std::optional<std::string> deviceName;
  JSON_FIELDS(source, deviceName)
};
/// The new guest account.
struct TouristsRegisterOutput : BasePlatformOutput {
  // `passportId` and `password` are the pair that `Login` takes first, so a guest can log in with
  // what this reply brings.
  std::string userId, interfaceName, passportId, password;
  JSON_FIELDS_AFTER(BasePlatformOutput, userId, interfaceName, passportId, password)
};
PLATFORM_ENDPOINT(TouristsRegister, TouristsRegisterInput, TouristsRegisterOutput, "touristsRegister",
                  PlatformServerType::Account);

/// `userId` and `userToken` are those of the outside provider's account that the guest joins.
struct TouristsBindAccountInput {
  // `touristsUserId` is the guest's own id, not to be confused with `userId` further down.
  std::string touristsUserId, bindChannel, bindPlatform;
  int32_t source = 0;
  std::string userId, userToken;
  JSON_FIELDS(touristsUserId, bindChannel, bindPlatform, source, userId, userToken)
};
PLATFORM_ENDPOINT(TouristsBindAccount, TouristsBindAccountInput, EmptyOutput, "touristsBindAccount",
                  PlatformServerType::Account);

namespace TouristsRegisterExtension {
/// Names that the guest registration hands out begin with "GUEST_", in capitals.
bool IsTouristRegisterAccount(std::string_view accountName);
}  // namespace TouristsRegisterExtension

namespace PlatformInterface {

// With only the first two arguments this is a plain password log-in; the provider's three fields
// then go out empty.
Task<Ptr<LoginOutput>> Login(std::string passportId, std::string password, std::string channelID = {},
                             std::string thirdUserId = {}, std::string thirdToken = {});
Task<Ptr<RegisterOutput>> Register(std::string passportId, std::string password, int32_t verifyCode, int32_t source,
                                   std::optional<std::string> deviceName);
Task<Ptr<InterfaceNameOutput>> Password(std::string passportId, std::string password, std::string newPassword,
                                        int32_t verifyCode);
// Takes the phone before the mail, the reverse of the input record. Both are strings, so the
// compiler does not notice a mix-up at the call.
Task<Ptr<InterfaceNameOutput>> RetrievePassword(std::string passportId, std::string phone, std::string mail,
                                                std::string newPassword, std::optional<std::string> verifyCode);
Task<Ptr<InterfaceNameOutput>> GetVercode(std::string phone, game::GetVercode::EnumVercodeType tpType);
Task<Ptr<InterfaceNameOutput>> UpdateUserAccount(std::string passportId, std::string password, std::string userId);
Task<Ptr<InterfaceNameOutput>> BindPhone(std::string phone, std::string verCode, std::string passportId);
Task<Ptr<InterfaceNameOutput>> UnBindPhone(std::string phone, std::string verCode, std::string passportId);
// The passport given here is sent as the record's `userId`.
Task<Ptr<InterfaceNameOutput>> BindingIdcard(std::string realName, std::string idcard, std::string passportId);
Task<Ptr<TouristsRegisterOutput>> TouristsRegister(int32_t source, std::optional<std::string> deviceName);
// `touristsUserId` names the guest, while `userId` and `userToken` belong to the provider's
// account.
Task<Ptr<EmptyOutput>> TouristsBindAccount(std::string touristsUserId, std::string bindChannel,
                                           std::string bindPlatform, int32_t source, std::string userId,
                                           std::string userToken);

}  // namespace PlatformInterface
}  // namespace game
