#include "hotfix/PatchLibrary.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Error.h"
#include "engine/io/Crypto.h"

namespace hotfix {

using namespace engine;

namespace {

PatchLibrary* loading = nullptr;

void RequireSameBuild(const PatchFile& file) {
  for (const ModuleIdentity& wanted : file.modules) {
    const std::string running = LoadedModule::Named(wanted.fileName).BuildId();
    if (running.empty() || running != wanted.buildId) {
      throw StateError(fmt::format("The patch is for build {} of {}, and this is build {}", wanted.buildId,
                                   wanted.fileName, running));
    }
  }
}

void AddRedefinedOperations(PatchLibrary& patch, std::span<const LoadedModule::Function> originals) {
  std::unordered_map<std::string_view, void*> defined;
  for (const auto& function : patch.module->Operations()) defined[function.symbol] = function.address;
  for (const auto& [symbol, address] : originals) {
    if (const auto found = defined.find(symbol); found != defined.end())
      patch.replacements[symbol] = {address, found->second};
  }
}

// C++ cannot name a constructor, so it is found among the symbols: "_ZN", the class, "C1E" when it makes a whole object
// or "C2E" when it makes a base, then the parameters.
void AddConstructor(PatchLibrary& patch, const PatchLibrary::ConstructorPatch& constructor,
                    std::span<const LoadedModule::Function> originals) {
  std::string_view owner = constructor.owner->name();
  if (owner.starts_with('N')) owner = owner.substr(1, owner.size() - 2);
  const std::string wholePrefix = fmt::format("_ZN{}C1E", owner);
  const std::string basePrefix = fmt::format("_ZN{}C2E", owner);
  const std::string parameters = Demangle(constructor.signature->name()).substr(std::string_view("void ").size());

  for (const auto& [symbol, address] : originals) {
    if (!(symbol.starts_with(wholePrefix) || symbol.starts_with(basePrefix)) || !Demangle(symbol).ends_with(parameters))
      continue;
    patch.replacements[symbol] = {address, constructor.patched};
    // The other one may call this through its slot, which would run the patch twice.
    if (symbol.starts_with(basePrefix)) *constructor.original = address;
  }
  if (!*constructor.original) {
    throw KeyError(
        fmt::format("{} has no out-of-line constructor {}", Demangle(constructor.owner->name()), parameters));
  }
}

}  // namespace

const PatchLibrary& PatchLibrary::Load(const PatchFile& file) {
  RequireSameBuild(file);

  static auto& loaded = *new std::map<std::string, PatchLibrary>;  // never destroyed, like the code it describes
  PatchLibrary& patch = loaded[Crypto::Sha256Hex(file.library)];
  if (patch.target) return patch;

  if (!patch.module) {
    loading = &patch;
    try {
      patch.module = LoadedModule::Load(file.library);
    } catch (...) {
      loading = nullptr;
      throw;
    }
    loading = nullptr;
  }
  const LoadedModule target = LoadedModule::Named(file.modules.front().fileName);
  const std::vector<LoadedModule::Function> originals = target.Operations();
  AddRedefinedOperations(patch, originals);
  for (const ConstructorPatch& constructor : patch.constructorPatches) AddConstructor(patch, constructor, originals);
  patch.target = target;
  return patch;
}

PatchLibrary& PatchLibrary::Loading() {
  if (!loading) throw StateError("Only a static of a patch can declare this");
  return *loading;
}

std::string Demangle(std::string_view mangled) {
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(std::string(mangled).c_str(), nullptr, nullptr, nullptr), std::free);
  return std::string(name ? name.get() : mangled);
}

void detail::AddEntryPoint(std::string_view typeName, std::string_view methodName, size_t argumentCount, Entry entry) {
  PatchLibrary::Loading().entryPoints[{std::string(typeName), std::string(methodName)}] = {argumentCount,
                                                                                           std::move(entry)};
}

void detail::AddConstructorPatch(const std::type_info& owner, const std::type_info& signature, void* patched,
                                 void** original) {
  PatchLibrary::Loading().constructorPatches.push_back({&owner, &signature, patched, original});
}

void detail::ThrowWrongArgument(size_t index, const std::type_info& given, const std::type_info& wanted) {
  throw ArgumentError(fmt::format("The patch takes {} as argument {}, not {}", Demangle(wanted.name()), index + 1,
                                  Demangle(given.name())));
}

HotMessage::HotMessage(std::int16_t id, const proto::MessageType& type, void (*received)(const proto::IMessage&)) {
  PatchLibrary::Loading().messages[id] = {&type, received};
}

OnStart::OnStart(void (*run)()) { PatchLibrary::Loading().startSteps.push_back(run); }

}  // namespace hotfix
