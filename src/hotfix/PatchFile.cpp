#include "hotfix/PatchFile.h"

#include <link.h>

#include <cstring>

#include "engine/core/Error.h"
#include "engine/io/Crypto.h"

namespace hotfix {

using namespace engine;

namespace {

constexpr std::string_view kMagic = "HOTFIX1\n";

void Append(Bytes& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

}  // namespace

Bytes PatchFile::Sign(ByteView privateKey) const {
  Bytes body;
  for (const ModuleIdentity& module : modules) Append(body, AsBytes(module.fileName + ' ' + module.buildId + '\n'));
  body.push_back('\n');
  Append(body, library);

  Bytes file = ToBytes(kMagic);
  Append(file, Crypto::Sign(privateKey, body));
  Append(file, body);
  return file;
}

PatchFile PatchFile::Verify(ByteView file, ByteView publicKey) {
  if (!AsText(file).starts_with(kMagic) || file.size() < kMagic.size() + Crypto::kSignatureSize) {
    throw FormatError("The patch is not signed");
  }
  const ByteView body = file.subspan(kMagic.size() + Crypto::kSignatureSize);
  if (!Crypto::VerifySignature(publicKey, body, file.subspan(kMagic.size(), Crypto::kSignatureSize))) {
    throw FormatError("The patch was altered or is not the publisher's");
  }

  PatchFile patch;
  std::string_view rest = AsText(body);
  while (patch.modules.empty() || !rest.starts_with('\n')) {
    const size_t end = rest.find('\n');
    const size_t blank = rest.substr(0, end).rfind(' ');
    if (end == std::string_view::npos || blank == std::string_view::npos) {
      throw FormatError("The patch does not say which build it is for");
    }
    patch.modules.push_back({std::string(rest.substr(0, blank)), std::string(rest.substr(blank + 1, end - blank - 1))});
    rest.remove_prefix(end + 1);
  }
  patch.library = ToBytes(rest.substr(1));
  return patch;
}

std::string FindBuildId(ByteView notes) {
  const auto padded = [](size_t size) { return (size + 3) / 4 * 4; };
  while (notes.size() >= sizeof(ElfW(Nhdr))) {
    ElfW(Nhdr) note;
    std::memcpy(&note, notes.data(), sizeof(note));
    const size_t content = sizeof(note) + padded(note.n_namesz);
    const size_t end = content + padded(note.n_descsz);
    if (end > notes.size()) break;
    if (note.n_type == NT_GNU_BUILD_ID) return Crypto::ToHex(notes.subspan(content, note.n_descsz));
    notes = notes.subspan(end);
  }
  return {};
}

}  // namespace hotfix
