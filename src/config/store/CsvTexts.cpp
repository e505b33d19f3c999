/*
 * Maps ids to texts from csv lines; the first line with an id wins over later ones.
 */
#include "config/store/CsvTexts.h"

#include "common/text/Strings.h"
#include "engine/core/Log.h"

namespace game {

CsvTexts::CsvTexts(std::string_view csv) {
  const auto lines = Split(csv, '\n');
  for (int i = 1; i < lines.Count(); ++i) {
    const auto fields = Split(lines[i], ',');
    if (fields.Count() < 2) {
      engine::Log::Error("csv config error in line {}", i + 1);
    } else if (!csvDic_.emplace(fields[0], fields[1]).second) {
      engine::Log::Error("duplicate ID in line {} : {}", i + 1, fields[0]);
    }
  }
}

std::string CsvTexts::Get(const std::string& id) const {
  const auto entry = csvDic_.find(id);
  return entry != csvDic_.end() ? entry->second : "id = " + id + "的消息找不到!";
}

}  // namespace game
