#include "config/store/TableLoader.h"

#include <list>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game::TableLoader {
namespace {

using namespace engine;

struct State {
  TableFileProvider bytesDicFunc;
  std::list<ConfigFacade> facades;  // Replaced ones are kept, since anyone may still hold their rows.
  const ConfigFacade* current = nullptr;
};

Resettable<State> state;

std::string NamesAndSizes(const TableFiles& files) {
  std::string text;
  for (const TableFile& file : files)
    text += fmt::format("{}{}({})", text.empty() ? "" : ",", file.name, file.bytes.size());
  return text;
}

}  // namespace

void SetBytesDicFunc(TableFileProvider provider) { state->bytesDicFunc = std::move(provider); }

const ConfigFacade& Config() {
  if (!state->current) Load();
  return *state->current;
}

const tables::GlobalConfigDefine& GlobalConfig() { return *Config().GlobalConfig()[0]; }

void Load() {
  // Only a table that the facade asks for and the files lack is a missing file; any other fault, a file that the
  // container cannot give included, is a file that does not fit its table.
  bool tableMissing = false;
  try {
    if (!state->bytesDicFunc) {
      Log::Error("configNameList 尚未初始化");
      throw StateError("No provider of table files is installed.");
    }
    const TableFiles files = state->bytesDicFunc();
    const ConfigFacade* facade = nullptr;
    try {
      facade = &state->facades.emplace_back(files);
    } catch (const KeyError&) {
      tableMissing = true;
      throw;
    }
    Log::Info("TableLoader " + NamesAndSizes(files));
    state->current = facade;
  } catch (...) {
    if (tableMissing) {
      Log::Error(
          "TableLoader 解析配置表数据失败，有可能是配置的数据文件找不到,请刷新资源池的代码,菜单栏 "
          "AssetContainer/AssetItemMaker/All");
    } else {
      Log::Error(
          "TableLoader "
          "解析配置表数据失败，有可能是数据文件和包装类不匹配，请更新SVN，然后在菜单栏Tools，选择'QxDataconvert-"
          "Update'刷新 ");
    }
    throw;
  }
}

void UnLoad() { state->current = nullptr; }

}  // namespace game::TableLoader
