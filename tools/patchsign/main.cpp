// Makes the publisher's key pair and signs hot-fix patches with it.

#include <fmt/format.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Error.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "hotfix/PatchFile.h"

namespace tools {
namespace {

using namespace engine;

constexpr std::string_view kUsage = R"(usage: patchsign keys PRIVATE_KEY PUBLIC_KEY
         Writes the public key; makes the private key first, unless it exists.
       patchsign sign PRIVATE_KEY LIBRARY OUTPUT MODULE...
         Signs a patch library for exactly these builds of the modules. It replaces operations of the first.
)";

// Reads only the headers and notes, since a module with debug information is large.
hotfix::ModuleIdentity Identify(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const auto read = [&](size_t offset, void* destination, size_t size) {
    file.seekg(static_cast<std::streamoff>(offset))
        .read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
    if (!file) throw IoError(fmt::format("Could not read the module \"{}\"", path));
  };
  ElfW(Ehdr) header;
  read(0, &header, sizeof(header));
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    throw FormatError(fmt::format("\"{}\" is no shared library", path));

  for (size_t index = 0; index < header.e_phnum; ++index) {
    ElfW(Phdr) segment;
    read(header.e_phoff + index * header.e_phentsize, &segment, sizeof(segment));
    if (segment.p_type != PT_NOTE) continue;
    Bytes notes(segment.p_filesz);
    read(segment.p_offset, notes.data(), notes.size());
    if (std::string id = hotfix::FindBuildId(notes); !id.empty())
      return {std::filesystem::path(path).filename(), std::move(id)};
  }
  throw FormatError(fmt::format("\"{}\" has no build id: link it with --build-id", path));
}

void MakeKeys(const std::string& privatePath, const std::string& publicPath) {
  if (!Files::Exists(privatePath))
    Files::WriteAllBytes(privatePath, Crypto::RandomBytes(Crypto::kKeySize), Files::Access::OwnerOnly);
  Files::WriteAllBytes(publicPath, Crypto::PublicKeyOf(Files::ReadAllBytes(privatePath)));
}

void Sign(const std::string& privatePath, const std::string& library, const std::string& output,
          std::span<const std::string> modules) {
  hotfix::PatchFile patch{.modules = {}, .library = Files::ReadAllBytes(library)};
  for (const std::string& module : modules) patch.modules.push_back(Identify(module));
  Files::WriteAllBytes(output, patch.Sign(Files::ReadAllBytes(privatePath)));
}

int Run(std::span<const std::string> words) {
  if (words.size() == 3 && words[0] == "keys") {
    MakeKeys(words[1], words[2]);
  } else if (words.size() >= 5 && words[0] == "sign") {
    Sign(words[1], words[2], words[3], words.subspan(4));
  } else {
    fmt::print(stderr, "{}", kUsage);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) {
  try {
    return tools::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    fmt::print(stderr, "patchsign: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
