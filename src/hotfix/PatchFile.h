#pragma once

#include <string>
#include <vector>

#include "engine/io/Bytes.h"

namespace hotfix {

/// One of the client's libraries, exactly as it was linked.
struct ModuleIdentity {
  std::string fileName;
  std::string buildId;  ///< The linker's digest of the library, in hexadecimal.
};

/// What a publisher ships: "HOTFIX1\n", the Ed25519 signature of all that follows it, a line "<file name> <build id>"
/// for each module, an empty line, and the patch's shared library.
struct PatchFile {
  /// What the patch was compiled against. The first is the module whose operations it replaces.
  std::vector<ModuleIdentity> modules;
  engine::Bytes library;

  engine::Bytes Sign(engine::ByteView privateKey) const;
  /// Throws `FormatError` unless the holder of this key's private half signed exactly these bytes.
  static PatchFile Verify(engine::ByteView file, engine::ByteView publicKey);
};

/// The build id among the notes of an ELF segment, or empty.
std::string FindBuildId(engine::ByteView notes);

}  // namespace hotfix
