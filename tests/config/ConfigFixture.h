/*
 * Gives each configuration test a complete set of tables in memory and collects the log by level.
 * Setters replace the bytes of a table, and the loader picks up the current bytes whenever it
 * loads, so rows must be set before the load that should see them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "protocol/wire/ConfDefine.h"

namespace game {

using namespace engine;
using namespace tables;

// Serves every table from memory: all are empty but for valid global settings and the rows that a test gives.
class ConfigFixture : public testing::Test {
 protected:
  using Lines = std::vector<std::string>;

  ConfigFixture() {
// Tables.inc expands this macro once per table, giving each an empty entry. The settings come
// afterwards, because File() needs the entry to exist.
#define TABLE(Name) files.push_back({#Name, {}});
#include "config/Tables.inc"
#undef TABLE
    SetSettings("3,5", "10:1,12:1", "10:1,12:1");
    TableLoader::SetBytesDicFunc([this] {
      ++loads;
      return files;
    });
    formerHandler_ = Log::SetHandler([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Info ? infos : level == LogLevel::Warning ? warnings : errors).emplace_back(line);
    });
  }

  ~ConfigFixture() override {
    // Resets run while the log lists are alive and the handler still points to them; only then is
    // the former handler put back.
    RunResets();
    Log::SetHandler(formerHandler_);
  }

  // The name must be a listed table, as the search result is dereferenced unchecked.
  TableFile& File(std::string_view name) { return *std::ranges::find(files, name, &TableFile::name); }

  template <class Row>
  void SetRows(std::initializer_list<Row> rows) {
    ConfDefine<Row> file;
    for (const Row& row : rows) file.Rows.push_back(New<Row>(row));
    const std::string_view rowName = Row::kMessageType.name;
    // The table name is the message name without its ending, so HeroDefine fills Hero. Rows are
    // encoded as in a real file, and earlier rows of the table are replaced.
    File(rowName.substr(0, rowName.rfind("Define"))).bytes = file.ToByteArray();
  }

  void SetSettings(std::string dispatchPositions, std::string lowCard, std::string highCard) {
    SetRows<GlobalConfigDefine>(
        {{.DispatchResBuildPos = dispatchPositions, .EveryMonthCradLower = lowCard, .EveryMonthCradHigh = highCard}});
  }

  TableFiles files;
  int loads = 0;
  Lines infos, warnings, errors;

 private:
  Log::Handler formerHandler_;
};

}  // namespace game
