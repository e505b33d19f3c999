#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoggedInJourney.h"
#include "engine/io/ProtectedStorage.h"
#include "platform/channels/AccountInfo.h"
#include "platform/channels/SDKManager.h"

namespace game {
namespace {

// Whatever would let another person play as this one: the guest's password, the session's token and the web API's
// client secret. None may be logged or written in the clear to any file of the client's own folder.
class SecretsJourney : public LoggedInJourney {
 protected:
  // Every file that the client wrote, as it lies on disk.
  std::vector<std::pair<std::string, std::string>> ClientFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder() / "data")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files.emplace_back(entry.path().lexically_relative(Folder()).string(), bytes.str());
    }
    return files;
  }
};

TEST_F(SecretsJourney, NoPasswordTokenOrClientSecretIsLoggedOrWrittenInTheClear) {
  BootIntoTheCity();
  LogOutAndIn();
  ASSERT_TRUE(InCity());

  const std::string password = ProtectedStorage::GetString("KoreanChannel_ZorvGuestPass");
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  ASSERT_TRUE(account);
  const std::pair<const char*, std::string> secrets[] = {{"the guest's password", password},
                                                         {"the session's token", account->Token},
                                                         {"the client secret", "sandbox-secret-4f7a"}};
  const auto files = ClientFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& [what, secret] : secrets) {
    ASSERT_GE(secret.size(), 8u) << what << " is too short to look for";
    EXPECT_EQ(Logged(secret), 0) << what << " is in the log";
    for (const auto& [file, bytes] : files) EXPECT_FALSE(bytes.contains(secret)) << what << " is in " << file;
  }
}

}  // namespace
}  // namespace game
