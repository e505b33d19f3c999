#include "hotfix/PatchSlots.h"

#include <atomic>

#include "engine/core/Error.h"

namespace hotfix {

PatchSlots::PatchSlots(const LoadedModule& target, const LoadedModule& patch, const Replacements& replacements) {
  if (replacements.empty()) return;
  std::vector<std::string_view> symbols;
  symbols.reserve(replacements.size());
  for (const auto& [symbol, replacement] : replacements) symbols.push_back(symbol);
  for (const LoadedModule& module : LoadedModule::All()) {
    if (module != target && module != patch && !module.Needs(target)) continue;
    modules_.push_back(module);
    for (const LoadedModule::Slot& slot : module.SlotsOf(symbols)) {
      const auto found = replacements.find(slot.symbol);
      if (found != replacements.end() && (slot.isCall || *slot.word == found->second.original)) {
        changes_.push_back({slot.word, found->second.patched});
      }
    }
  }
  SwapValues();
}

PatchSlots::~PatchSlots() {
  engine::Guard("Removing the patch", [&] { SwapValues(); });
}

void PatchSlots::SwapValues() {
  for (const LoadedModule& module : modules_) module.SetSlotsWritable(true);
  // An I/O thread may be calling through a slot right now.
  for (Change& change : changes_) change.otherValue = std::atomic_ref(*change.word).exchange(change.otherValue);
  for (const LoadedModule& module : modules_)
    engine::Guard("Protecting the patch slots", [&] { module.SetSlotsWritable(false); });
}

}  // namespace hotfix
