#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/io/Bytes.h"
#include "protocol/wire/GeneratedMessage.h"

namespace hotfix {

/// The entry points of the patch in force, by type and method name.
class Domain {
 public:
  bool Has(std::string_view typeName, std::string_view methodName) const;

  /// Each argument must have exactly the type that the entry point takes; any text is passed as a `std::string`.
  /// Throws `KeyError` when there is no such entry point and `ArgumentError` when the arguments do not fit.
  template <class... Args>
  std::any Invoke(std::string_view typeName, std::string_view methodName, Args... args) const {
    return InvokeBoxed(typeName, methodName, {Box(std::move(args))...});
  }
  std::any InvokeBoxed(std::string_view typeName, std::string_view methodName, std::vector<std::any> arguments) const;

 private:
  template <class T>
  static std::any Box(T value) {
    using Boxed =
        std::conditional_t<std::is_same_v<T, const char*> || std::is_same_v<T, std::string_view>, std::string, T>;
    return Boxed(std::move(value));
  }
};

/// The text that an entry point returned; empty for any other result.
std::string TextResult(const std::any& result);

/// Puts a patch in force until the client shuts down. Main thread only.
namespace HotMgr {

/// The patch is this text asset of the container "ILAssembly".
inline constexpr std::string_view kPatchItem = "DyncDll_dll";
/// The publisher's key lies in the package's own folder, where no download reaches.
inline constexpr std::string_view kPublicKeyFile = "hotfix.pub";

/// Where `Start` finds the patch. The game module installs a source before the first scene.
void SetPatchSource(std::function<engine::Bytes()> source);

/// None of the patch's code runs unless the publisher signed it for exactly this build. On any failure the reason is
/// logged, the game stays unpatched and `onFailure` is called; what that throws reaches the caller.
void Start(engine::ByteView signedPatch, const std::function<void()>& onFailure);
/// The same with the patch of the installed source; a source that is missing or fails counts as a failure.
void Start(const std::function<void()>& onFailure);
bool IsStarted();

Domain Appdomain();

/// Takes a received message whose id the game's own table lacks.
void OnMessageReceived(std::int16_t id, const proto::IMessage& message);

/// Sorted, as the source spells them.
std::vector<std::string> ReplacedOperations();

}  // namespace HotMgr
}  // namespace hotfix

namespace game {
namespace HotMgr = hotfix::HotMgr;
}
