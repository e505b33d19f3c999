/*
 * Logs a look-up that found no key, under a short type name cut from the demangled one.
 */
#include "config/store/Dictionaries.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace game::detail {

void WarnMissingKey(std::string_view valueType, std::string_view key) {
  engine::Log::Warning("在{0}字典里找不到Key:{1}", valueType, key);
}

void WarnMissingKey(const std::type_info& valueType, std::string_view key) {
  // The demangler allocates its text with malloc, hence `free`. It gives null on failure, and then
  // the raw name is used.
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(valueType.name(), nullptr, nullptr, nullptr), &std::free);
  std::string_view name = readable ? readable.get() : valueType.name();

  // "engine::Maybe<tables::HeroDefine const>" is reported as "HeroDefine".
  while (name.starts_with("engine::") && name.contains('<')) name.remove_prefix(name.find('<') + 1);
  name = name.substr(0, name.find_first_of("<>,"));
  if (name.ends_with(" const")) name = name.substr(0, name.rfind(' '));
  // Cuts the namespaces; without a colon npos + 1 is 0, and the whole name stays.
  WarnMissingKey(name.substr(name.rfind(':') + 1), key);
}

}  // namespace game::detail
