/*
 * Orders UTF-8 texts with an ICU collator kept per locale name, and by their bytes when there is
 * no collator or the comparison reports an error.
 */
#include "common/text/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <map>
#include <memory>
#include <string>

namespace game {

namespace {

// One collator a locale, made on first use; the main thread sorts.
icu::Collator* CollatorFor(std::string_view locale) {
  static std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>> collators;
  if (const auto found = collators.find(locale); found != collators.end()) return found->second.get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(std::string(locale).c_str()), status));
  // A failure is stored as a null pointer, so a locale whose collator cannot be made is not tried
  // again.
  if (U_FAILURE(status)) made.reset();
  return collators.emplace(std::string(locale), std::move(made)).first->second.get();
}

}  // namespace

int CollateCompare(std::string_view a, std::string_view b, std::string_view locale) {
  if (icu::Collator* collator = CollatorFor(locale)) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
  }
  // Bytes compare as unsigned values, which puts valid UTF-8 in code point order.
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace game
