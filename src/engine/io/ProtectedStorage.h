#pragma once

#include <string>

/// Passwords and tokens: like `Preferences`, but encrypted under a key file that only the user can read, and
/// written at once, since a lost guest password is a lost account. Main thread only.
namespace engine::ProtectedStorage {

std::string GetString(const std::string& key, const std::string& fallback = {});
void SetString(const std::string& key, const std::string& value);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

}  // namespace engine::ProtectedStorage
