#include "hotfix/HotMgr.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "hotfix/PatchLibrary.h"
#include "network/connection/MessageProcessor.h"
#include "protocol/MessageHub.h"
#include "protocol/wire/Dumper.h"

namespace hotfix {

using namespace engine;
using namespace proto;

namespace {

class PatchInForce {
 public:
  explicit PatchInForce(const PatchLibrary& patch)
      : library(patch), slots_(*patch.target, *patch.module, patch.replacements) {
    // These run on the I/O thread too; a loaded library never changes.
    MessageHub::HotFixMsgIdToString = [&patch](int16_t id) {
      return patch.messages.contains(id) ? std::string(patch.messages.at(id).type->name) : std::string();
    };
    MessageHub::HotFixCreateMessage = [&patch](int16_t id) {
      return patch.messages.contains(id) ? IMessage(*patch.messages.at(id).type, patch.messages.at(id).type->New())
                                         : IMessage();
    };
    MessageHub::HotFixMsgToString = [&patch](MessageView message) {
      const bool known =
          std::ranges::any_of(patch.messages, [&](const auto& entry) { return entry.second.type == &message.Type(); });
      return known ? Dumper::DumpAsString(message) : std::string();
    };
  }

  ~PatchInForce() {
    MessageHub::HotFixMsgIdToString = nullptr;
    MessageHub::HotFixCreateMessage = nullptr;
    MessageHub::HotFixMsgToString = nullptr;
  }

  const PatchLibrary& library;

 private:
  PatchSlots slots_;
};

PatchInForce* inForce = nullptr;
Resettable<std::function<Bytes()>> patchSource;

void Remove() { delete std::exchange(inForce, nullptr); }

const PatchLibrary::Entry* FindEntry(std::string_view typeName, std::string_view methodName) {
  if (!inForce) return nullptr;
  const auto found = inForce->library.entryPoints.find({std::string(typeName), std::string(methodName)});
  return found != inForce->library.entryPoints.end() ? &found->second : nullptr;
}

}  // namespace

void HotMgr::Start(ByteView signedPatch, const std::function<void()>& onFailure) {
  Remove();
  try {
    const Bytes publicKey = Files::ReadAllBytes(fmt::format("{}/{}", Folders::Package(), kPublicKeyFile));
    inForce = new PatchInForce(PatchLibrary::Load(PatchFile::Verify(signedPatch, publicKey)));
    OnReset(Remove);
    game::MessageProcessor::OnHotFixMessageReceived() = &OnMessageReceived;
    for (const auto step : inForce->library.startSteps) step();
    return;
  } catch (const std::exception& error) {
    Remove();
    Log::Error("The hot-fix patch is not in force: {}", error.what());
  }
  if (onFailure) onFailure();
}

void HotMgr::SetPatchSource(std::function<Bytes()> source) { *patchSource = std::move(source); }

void HotMgr::Start(const std::function<void()>& onFailure) {
  Bytes patch;
  try {
    if (!*patchSource) throw StateError("No source of the patch is installed");
    patch = (*patchSource)();
  } catch (const std::exception& error) {
    Remove();
    Log::Error("The hot-fix patch is not in force: {}", error.what());
    if (onFailure) onFailure();
    return;
  }
  Start(patch, onFailure);
}

bool HotMgr::IsStarted() { return inForce != nullptr; }

Domain HotMgr::Appdomain() { return {}; }

void HotMgr::OnMessageReceived(int16_t id, const IMessage& message) {
  if (!inForce) return;
  const auto found = inForce->library.messages.find(id);
  if (found != inForce->library.messages.end() && found->second.received) found->second.received(message);
}

std::vector<std::string> HotMgr::ReplacedOperations() {
  if (!inForce) return {};
  std::set<std::string> names;
  for (const auto& [symbol, replacement] : inForce->library.replacements) names.insert(Demangle(symbol));
  return {names.begin(), names.end()};
}

bool Domain::Has(std::string_view typeName, std::string_view methodName) const {
  return FindEntry(typeName, methodName) != nullptr;
}

std::any Domain::InvokeBoxed(std::string_view typeName, std::string_view methodName,
                             std::vector<std::any> arguments) const {
  const PatchLibrary::Entry* entry = FindEntry(typeName, methodName);
  if (!entry) throw KeyError(fmt::format("No patch offers {}.{}", typeName, methodName));
  if (arguments.size() != entry->argumentCount) {
    throw ArgumentError(
        fmt::format("{}.{} takes {} arguments, not {}", typeName, methodName, entry->argumentCount, arguments.size()));
  }
  return entry->call(arguments);
}

std::string TextResult(const std::any& result) {
  const auto* text = std::any_cast<std::string>(&result);
  return text ? *text : std::string();
}

void* detail::OriginalOf(void* function) {
  if (!inForce) return function;
  for (const auto& [symbol, replacement] : inForce->library.replacements) {
    if (replacement.patched == function) return replacement.original;
  }
  return function;
}

// A pointer to a method is an address and an adjustment of the receiver. For a virtual method the address is an offset
// into the virtual table instead, and a low bit says so.
detail::MethodBits detail::OriginalOf(MethodBits method, const std::type_info& owner) {
#if defined(__aarch64__)
  std::uintptr_t& flagged = method[1];
#else
  std::uintptr_t& flagged = method[0];
#endif
  auto* function = reinterpret_cast<void*>(method[0]);
  if ((flagged & 1) != 0) {
    --flagged;
    // The class's own table, not the receiver's, which may hold an override that has just called us.
    auto** table =
        static_cast<void**>(inForce ? inForce->library.target->Find(fmt::format("_ZTV{}", owner.name())) : nullptr);
    if (!table) throw StateError(fmt::format("The patched module has no virtual table of {}", Demangle(owner.name())));
    constexpr size_t kWordsBeforeMethods = 2;
    function = table[kWordsBeforeMethods + method[0] / sizeof(void*)];
  }
  return {reinterpret_cast<std::uintptr_t>(OriginalOf(function)), method[1]};
}

}  // namespace hotfix
