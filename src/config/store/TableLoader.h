#pragma once

#include "config/store/ConfigFacade.h"

// Loads all tables at the first access and keeps them for the run. Main thread only.
namespace game::TableLoader {

// Where the table files come from.
void SetBytesDicFunc(TableFileProvider provider);

// A failed load logs a hint and throws; it leaves nothing behind, and the next access tries again.
const ConfigFacade& Config();
// The first row of the global settings. Throws IndexError when there is none.
const tables::GlobalConfigDefine& GlobalConfig();

// Loads again, now or at the next access. Rows that were handed out stay valid, and the indexes go on giving those
// until the next bake.
void Load();
void UnLoad();

}  // namespace game::TableLoader
