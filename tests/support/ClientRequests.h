#pragma once

// The requests of the message table that the client sends, read from its sources. Header-only, since the sandbox's
// tests link the protocol without the client.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "protocol/MessageHub.h"
#include "support/Environment.h"

namespace test {
namespace client_requests {

inline bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

inline std::set<std::string, std::less<>> AllRequests() {
  std::set<std::string, std::less<>> requests;
  for (const auto& entry : proto::MessageHub::Entries()) {
    if (!entry.fromServer && entry.type) requests.insert(std::string(entry.type->name));
  }
  return requests;
}

// Calls `each` with every whole word of the text that begins with `prefix`.
template <class Each>
void EachWord(const std::string& text, std::string_view prefix, Each each) {
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    if (at > 0 && IsNamePart(text[at - 1])) continue;
    size_t end = at + prefix.size();
    while (end < text.size() && IsNamePart(text[end])) ++end;
    each(text.substr(at, end - at), at);
  }
}

}  // namespace client_requests

/// The requests that the client's own sources name (src/ outside src/protocol, messages and generated code aside),
/// among those of the message table.
inline std::set<std::string, std::less<>> RequestsNamedByTheClient() {
  const auto requests = client_requests::AllRequests();
  std::set<std::string, std::less<>> named;
  const std::filesystem::path sources = SourceDir() / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    if (entry.path().lexically_relative(sources).begin()->string() == "protocol") continue;
    client_requests::EachWord(client_requests::ReadFile(entry.path()), "CS_", [&](const std::string& name, size_t) {
      if (requests.contains(name)) named.insert(name);
    });
  }
  return named;
}

/// Every request of the message table, by the folder of src/protocol whose messages declare it ("city", "guild").
inline std::map<std::string, std::string, std::less<>> RequestFolders() {
  const auto requests = client_requests::AllRequests();
  std::map<std::string, std::string, std::less<>> folders;
  const std::filesystem::path protocol = SourceDir() / "src" / "protocol";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(protocol)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".proto") continue;
    const std::string folder = entry.path().parent_path().lexically_relative(protocol).string();
    const std::string text = client_requests::ReadFile(entry.path());
    client_requests::EachWord(text, "CS_", [&](const std::string& name, size_t at) {
      // The declaration, not a field that names the message.
      constexpr std::string_view kMessage = "message ";
      if (at >= kMessage.size() && text.compare(at - kMessage.size(), kMessage.size(), kMessage) == 0 &&
          requests.contains(name)) {
        folders.emplace(name, folder);
      }
    });
  }
  return folders;
}

}  // namespace test
