/*
 * Turns text ids into words through one replaceable source function. Each text caches its words
 * and looks them up again once a shared counter has moved on.
 */
#include "engine/text/Translation.h"

#include <charconv>

#include "engine/core/Reset.h"

namespace engine {
namespace {

Resettable<std::function<std::string(int)>> currentSource;
int revision = 0;

}  // namespace

void Translation::SetSource(std::function<std::string(int id)> source) {
  *currentSource = std::move(source);
  Invalidate();
}

void Translation::Invalidate() { ++revision; }
int Translation::Revision() { return revision; }

Translatable Translatable::FromId(int id) {
  Translatable result;
  result.id_ = id;
  return result;
}

const std::string& Translatable::Words() const {
  // The counter starts at 0 and the cache's mark at -1, so the first call for an id does a lookup.
  if (id_ != 0 && revision_ != revision) {
    revision_ = revision;
    words_ = *currentSource ? (*currentSource)(id_) : "@" + std::to_string(id_);
  }
  return words_;
}

void ParseField(std::string_view text, Translatable& value) {
  const char* end = text.data() + text.size();
  int id = 0;
  // "@12" is an id; "@", "@0" and "@12a" stay plain words.
  const bool isId = text.starts_with('@') && std::from_chars(text.data() + 1, end, id).ptr == end && id != 0;
  value = isId ? Translatable::FromId(id) : Translatable(text);
}

}  // namespace engine
