#pragma once

#include "common/Prelude.h"

namespace game {

struct LoginOutput;
struct ServerListOutput;

/// The platform account of one login. Every text starts empty.
struct AccountInfo {
  /// The platform account name (passport id) and its password, for guest and own-account logins.
  std::string Account, PassWord;
  /// What the game server verifies: an outside service's token or the platform's login token. "-1" marks a failed
  /// native sign-in.
  std::string Token;
  std::string UserId;
  std::string Telephone, BindIDNumber, RealName;
  bool Certification = false;
  std::string GoogleFCMToken, PackageName;
  /// Kept empty.
  std::string RegCode;

  bool IsBindedTelephone() const;
  bool IsBindedIDNumber() const;

  /// From a successful platform login reply; `Account` and `PassWord` stay as sent.
  void FillFromLogin(const LoginOutput& reply);
  /// A successful server-list reply's non-empty user id and token replace the account's.
  void RefreshByAPIOutput(const ServerListOutput& reply);
};

/// The player's role, for channels whose SDK wants it.
struct CommonSDKSubmitData {
  std::string ServerId, ServerName, UserId, PlayerName;
  int32_t PlayerLevel = 0;
  int64_t PlayerCreateTimestampInMilli = 0;
};

}  // namespace game
