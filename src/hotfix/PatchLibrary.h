#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hotfix/Patch.h"
#include "hotfix/PatchFile.h"
#include "hotfix/PatchSlots.h"

namespace hotfix {

/// A patch whose code has been loaded, with what it declared while loading. It stays for the life of the process,
/// since closures and objects may point into it; booting again with the same patch finds it here.
struct PatchLibrary {
  struct Entry {
    size_t argumentCount;
    detail::Entry call;
  };
  struct ConstructorPatch {
    const std::type_info* owner;
    const std::type_info* signature;
    void* patched;
    void** original;
  };
  struct Message {
    const proto::MessageType* type;
    void (*received)(const proto::IMessage&);
  };

  /// Runs none of the patch's code unless it was built for the running modules. Throws when it cannot be used.
  static const PatchLibrary& Load(const PatchFile& file);
  /// The one whose statics are being made. Throws `StateError` at any other time.
  static PatchLibrary& Loading();

  std::optional<LoadedModule> target;
  std::optional<LoadedModule> module;
  Replacements replacements;
  std::map<std::pair<std::string, std::string>, Entry> entryPoints;  ///< By type and method name.
  std::map<std::int16_t, Message> messages;
  std::vector<ConstructorPatch> constructorPatches;
  std::vector<void (*)()> startSteps;
};

/// A symbol or a type's name as the source spells it.
std::string Demangle(std::string_view mangled);

}  // namespace hotfix
