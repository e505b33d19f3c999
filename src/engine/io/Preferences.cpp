/*
 * Keeps the settings in memory and writes them to one file after a change. Making the store loads
 * the file; the getters read its map, while the setters go through Set, which marks the store as
 * changed and posts a Save to the frame loop. The store's destructor writes what is still unsaved.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/detail/KeyValueFile.h"
#include "engine/scene/FrameLoop.h"

namespace engine::Preferences {
namespace {

using namespace io_detail;

StoredValues Load(const std::string& path) {
  if (!Files::Exists(path)) return {};
  try {
    if (auto values = ReadValues(Files::ReadAllText(path))) return std::move(*values);
  } catch (const IoError& error) {
    Log::Warning(error.what());
  }
  // Reached after a read error as well as for text that ReadValues rejects; a missing file has
  // already returned empty.
  SetAside(path);
  return {};
}

struct Store {
  ~Store() { Save(); }

  void Save() {
    // The flag falls before the write, so a failed write is tried again only after another change.
    if (!std::exchange(changed, false)) return;
    Guard("Saving the preferences", [&] { Files::WriteAllText(path, WriteValues(values)); });
  }

  const std::string path = Folders::PersistentData() + "/preferences.txt";
  // Loads from path, so it must stay declared after it.
  StoredValues values = Load(path);
  bool changed = false;
};

Resettable<Store> store;

StoredValues& Values() { return store->values; }

// The changes of one frame share one write.
void NoteChange() {
  if (!std::exchange(store->changed, true)) FrameLoop::Post(Save);
}

template <typename T>
T Get(const std::string& key, const T& fallback) {
  const auto entry = Values().find(key);
  const T* value = entry != Values().end() ? std::get_if<T>(&entry->second) : nullptr;
  return value ? *value : fallback;
}

void Set(const std::string& key, const StoredValue& value) {
  const auto [entry, added] = Values().try_emplace(key, value);
  // An equal value under a known key costs no write. The type counts too: 1 as an int differs from
  // 1 as a float.
  if (!added && entry->second == value) return;
  entry->second = value;
  NoteChange();
}

}  // namespace

int GetInt(const std::string& key, int fallback) { return Get(key, fallback); }

float GetFloat(const std::string& key, float fallback) { return Get(key, fallback); }

std::string GetString(const std::string& key, const std::string& fallback) { return Get(key, fallback); }

void SetInt(const std::string& key, int value) { Set(key, value); }

void SetFloat(const std::string& key, float value) { Set(key, value); }

void SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool HasKey(const std::string& key) { return Values().contains(key); }

void DeleteKey(const std::string& key) {
  if (Values().erase(key) > 0) NoteChange();
}

void DeleteAll() {
  Values().clear();
  NoteChange();
}

void Save() {
  // Without a store there is no change to write.
  if (store.Exists()) store->Save();
}

}  // namespace engine::Preferences
