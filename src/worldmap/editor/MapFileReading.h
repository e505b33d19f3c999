#pragma once

#include <exception>
#include <string>
#include <utility>

#include "common/Prelude.h"
#include "common/text/Format.h"
#include "engine/core/Error.h"

namespace game {

/// Reads a map editor's file whole or not at all. `readFile` gives the path it read and its text (empty when there is
/// no file); an empty text gives a new, empty `data`. A file that cannot be read or parsed leaves `data` as it was,
/// puts the reason in `loadFault`, logs it and returns false, so that nothing held is taken for what the file holds.
template <class Data, class ReadFile>
bool ReadMapFileWhole(ReadFile&& readFile, Ptr<Data>& data, std::string& loadFault) {
  loadFault.clear();
  try {
    const auto [path, text] = std::forward<ReadFile>(readFile)();
    if (text.empty()) {
      data = New<Data>();
      return true;
    }
    std::string fault;
    const Ptr<Data> read = Data::Parse(text, &fault);
    if (!fault.empty()) throw IoError(Format("{0}: {1}", path, fault));
    data = read;
    return true;
  } catch (const std::exception& error) {
    loadFault = error.what();
    Log::Error("The map editor could not read its maps: {0}", loadFault);
    return false;
  }
}

}  // namespace game
