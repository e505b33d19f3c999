/*
 * Turns each account operation into one `Call` on the matching endpoint type. The arguments are
 * moved into that endpoint's input record, and the awaited reply goes back to the caller as it
 * came, so judging success is left to the caller. Inside these bodies a bare `Login` or `Password`
 * would find the function itself, which is why the endpoint classes of the same name are written
 * with `game::`.
 */
#include "platform/webapi/AccountAPIs.h"

namespace game {

using PlatformAPIDetail::Call;

bool TouristsRegisterExtension::IsTouristRegisterAccount(std::string_view accountName) {
  // The match is exact in case and only at the start: "GUEST_12" passes, "guest_12" and an empty
  // name do not.
  return accountName.starts_with("GUEST_");
}

// The strings are taken by value, here and in the functions below, so that the coroutine owns them
// and a caller's temporaries may go while the request is under way.
Task<Ptr<LoginOutput>> PlatformInterface::Login(std::string passportId, std::string password, std::string channelID,
                                                std::string thirdUserId, std::string thirdToken) {
  // Filled by position, so the order must stay that of `LoginInput`. All five are strings, and a
  // swapped pair would still compile.
  co_return co_await Call<game::Login>({std::move(passportId), std::move(password), std::move(channelID),
                                        std::move(thirdUserId), std::move(thirdToken)});
}

Task<Ptr<RegisterOutput>> PlatformInterface::Register(std::string passportId, std::string password, int32_t verifyCode,
                                                      int32_t source, std::optional<std::string> deviceName) {
  co_return co_await Call<game::Register>(
      {std::move(passportId), std::move(password), verifyCode, source, std::move(deviceName)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::Password(std::string passportId, std::string password,
                                                           std::string newPassword, int32_t verifyCode) {
  // `clientId`, `version` and `sign` are not named and so stay empty.
  co_return co_await Call<game::Password>({.passportId = std::move(passportId),
                                           .password = std::move(password),
                                           .newPassword = std::move(newPassword),
                                           .verifyCode = verifyCode});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::RetrievePassword(std::string passportId, std::string phone,
                                                                   std::string mail, std::string newPassword,
                                                                   std::optional<std::string> verifyCode) {
  // The names matter here: the function takes the phone before the mail, while the record has
  // `email` before `phone`.
  co_return co_await Call<game::RetrievePassword>({.passportId = std::move(passportId),
                                                   .email = std::move(mail),
                                                   .phone = std::move(phone),
                                                   .newPassword = std::move(newPassword),
                                                   .verCode = std::move(verifyCode)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::GetVercode(std::string phone,
                                                             game::GetVercode::EnumVercodeType tpType) {
  // The enum goes as its number, so `BindTelephone` is sent as 1 and `UnbindTelephone` as 2 in
  // `tmplType`.
  co_return co_await Call<game::GetVercode>({std::move(phone), static_cast<int32_t>(tpType)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::UpdateUserAccount(std::string passportId, std::string password,
                                                                    std::string userId) {
  co_return co_await Call<game::UpdateUserAccount>({std::move(passportId), std::move(password), std::move(userId)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::BindPhone(std::string phone, std::string verCode,
                                                            std::string passportId) {
  co_return co_await Call<Bindphone>({std::move(phone), std::move(verCode), std::move(passportId)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::UnBindPhone(std::string phone, std::string verCode,
                                                              std::string passportId) {
  // The same record as for `BindPhone`; only the endpoint tells the server which of the two is
  // meant.
  co_return co_await Call<UnBindphone>({std::move(phone), std::move(verCode), std::move(passportId)});
}

Task<Ptr<InterfaceNameOutput>> PlatformInterface::BindingIdcard(std::string realName, std::string idcard,
                                                                std::string passportId) {
  // `cardType` is skipped and keeps its default "ID_card". The passport travels under the name
  // `userId`.
  co_return co_await Call<BindIdcard>(
      {.realName = std::move(realName), .cardValue = std::move(idcard), .userId = std::move(passportId)});
}

Task<Ptr<TouristsRegisterOutput>> PlatformInterface::TouristsRegister(int32_t source,
                                                                      std::optional<std::string> deviceName) {
  co_return co_await Call<game::TouristsRegister>({source, std::move(deviceName)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::TouristsBindAccount(std::string touristsUserId, std::string bindChannel,
                                                              std::string bindPlatform, int32_t source,
                                                              std::string userId, std::string userToken) {
  // Two user ids go into this record: the guest's comes first, the outside provider's second to
  // last, just before its token.
  co_return co_await Call<game::TouristsBindAccount>({std::move(touristsUserId), std::move(bindChannel),
                                                      std::move(bindPlatform), source, std::move(userId),
                                                      std::move(userToken)});
}

}  // namespace game
