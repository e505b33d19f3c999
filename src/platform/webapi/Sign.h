#pragma once

#include "common/Prelude.h"

namespace game {

/// The signature of platform requests.
namespace Sign {

/// MD5 of the text's UTF-8 bytes: 32 lower-case hexadecimal digits, first byte first.
std::string GetMD5HashString(std::string_view text);
std::string CreateSign(std::string_view text);

}  // namespace Sign

/// The platform's return codes in words: the reference list of what each server may answer. The flows show the
/// server's own `RetDesc` instead.
class IPlatformServerRetCodeTranslator {
 public:
  virtual ~IPlatformServerRetCodeTranslator() = default;
  /// Empty for a code it does not know.
  virtual std::string Translate(int32_t retCode) const = 0;
};

class DefaultAccountServerTranslator : public IPlatformServerRetCodeTranslator {
 public:
  std::string Translate(int32_t retCode) const override;
};

/// "{0}" in a text is filled by whoever shows it.
class DefaultLoginServerTranslator : public IPlatformServerRetCodeTranslator {
 public:
  std::string Translate(int32_t retCode) const override;
};

}  // namespace game
