#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/tablec/Csv.h"

namespace tools {

// Gathers texts from any number of files into the language file.
class TextBuilder {
 public:
  explicit TextBuilder(std::vector<std::string>& errors);

  void AddCsv(const std::string& path, const std::string& text);
  std::string Finish() const;
  std::map<int32_t, Place> Places() const;

 private:
  // In the order of LanguageType.
  static constexpr std::array<std::string_view, 5> kLanguages = {"ch", "en", "zh", "jp", "ko"};
  static constexpr size_t kEnglish = 1;

  struct Text {
    Place place;
    std::array<std::string, kLanguages.size()> content;
  };

  void AddRow(const CsvRow& row, const std::vector<size_t>& languages);

  std::vector<std::string>& errors_;
  std::map<int32_t, Text> texts_;
};

}  // namespace tools
