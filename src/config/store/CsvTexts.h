#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

// A header line, then lines of "id,text". Nothing is trimmed or unquoted; faulty lines are logged and skipped.
class CsvTexts {
 public:
  explicit CsvTexts(std::string_view csv);

  // An unknown id gives a text that says so.
  std::string Get(const std::string& id) const;

 private:
  std::unordered_map<std::string, std::string> csvDic_;
};

}  // namespace game
