/*
 * Keeps string values in memory and writes the whole set, encrypted, at each change. The vault
 * reads the key and then the data when it is made; later changes go through Save, which makes a
 * key first if none of the right size is loaded.
 */
#include "engine/io/ProtectedStorage.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/detail/KeyValueFile.h"

namespace engine::ProtectedStorage {
namespace {

using namespace io_detail;

class Vault {
 public:
  Vault() {
    try {
      if (Files::Exists(keyPath_)) key_ = Files::ReadAllBytes(keyPath_);
      // No data yet is the normal first run, so nothing is set aside.
      if (!Files::Exists(path_)) return;
      const auto plain = Crypto::Decrypt(key_, Files::ReadAllBytes(path_));
      if (auto read = plain ? ReadValues(AsText(*plain)) : std::nullopt) {
        values = std::move(*read);
        return;
      }
    } catch (const IoError& error) {
      Log::Warning(error.what());
    }
    // Asked again, since the error may have come from the key file, before the data file was
    // looked for.
    if (Files::Exists(path_)) SetAside(path_);
  }

  void Save() {
    Guard("Saving the protected storage", [&] {
      // A key is made only when there is something to save, so reading alone creates no files.
      if (key_.size() != Crypto::kKeySize) MakeKey();
      Files::WriteAllBytes(path_, Crypto::Encrypt(key_, AsBytes(WriteValues(values))), Files::Access::OwnerOnly);
    });
  }

  StoredValues values;

 private:
  void MakeKey() {
    if (Files::Exists(keyPath_)) SetAside(keyPath_);
    Bytes key = Crypto::RandomBytes(Crypto::kKeySize);
    Files::WriteAllBytes(keyPath_, key, Files::Access::OwnerOnly);
    // Taken over only once it is on disk: if that write throws, key_ stays unfit and the next Save
    // makes a key again, and no data is encrypted under a key that was not stored.
    key_ = std::move(key);
  }

  const std::string path_ = Folders::PersistentData() + "/protected.bin";
  const std::string keyPath_ = Folders::PersistentData() + "/protected.key";
  Bytes key_;
};

Resettable<Vault> vault;

StoredValues& Values() { return vault->values; }

}  // namespace

std::string GetString(const std::string& key, const std::string& fallback) {
  const auto entry = Values().find(key);
  const auto* value = entry != Values().end() ? std::get_if<std::string>(&entry->second) : nullptr;
  return value ? *value : fallback;
}

void SetString(const std::string& key, const std::string& value) {
  Values()[key] = value;
  vault->Save();
}

bool HasKey(const std::string& key) { return Values().contains(key); }

void DeleteKey(const std::string& key) {
  if (Values().erase(key) > 0) vault->Save();
}

void DeleteAll() {
  Values().clear();
  vault->Save();
}

}  // namespace engine::ProtectedStorage
