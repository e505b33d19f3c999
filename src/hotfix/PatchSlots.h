#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "hotfix/LoadedModule.h"

namespace hotfix {

struct Replacement {
  void* original;
  void* patched;
};

/// By the operation's symbol.
using Replacements = std::unordered_map<std::string_view, Replacement>;

/// While it exists, every call of the replaced operations reaches the patch: from their own module, from the modules
/// that link with it, and from the patch itself.
class PatchSlots {
 public:
  /// Fills all slots or, when it throws, none.
  PatchSlots(const LoadedModule& target, const LoadedModule& patch, const Replacements& replacements);
  PatchSlots(const PatchSlots&) = delete;
  PatchSlots& operator=(const PatchSlots&) = delete;
  ~PatchSlots();

 private:
  struct Change {
    void** word;
    void* otherValue;
  };

  void SwapValues();

  std::vector<LoadedModule> modules_;
  std::vector<Change> changes_;
};

}  // namespace hotfix
