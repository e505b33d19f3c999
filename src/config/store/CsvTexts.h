#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

// A header line, then lines of "id,text". Nothing is trimmed or unquoted; faulty lines are logged and skipped.
// TODO(assets): GetCsvById in src/config, over one of these made at first use from the UI text asset CsvConfig
class CsvTexts {
 public:
  explicit CsvTexts(std::string_view csv);

  // An unknown id gives a text that says so.
  std::string Get(const std::string& id) const;

 private:
  std::unordered_map<std::string, std::string> csvDic_;
};

}  // namespace game
