#pragma once

#include <link.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Bytes.h"

namespace hotfix {

/// The program or one of its shared libraries, as the dynamic linker has mapped it.
class LoadedModule {
 public:
  struct Function {
    std::string_view symbol;
    void* address;
  };

  /// A word that the dynamic linker fills with a symbol's address: a call's entry in the offset table, an entry of a
  /// virtual table, or any other stored address.
  struct Slot {
    std::string_view symbol;
    void** word;
    /// A call's slot may not have been filled yet; any other could have been overwritten by its owner.
    bool isCall;
  };

  static std::vector<LoadedModule> All();
  /// Throws `KeyError` when none has this file name.
  static LoadedModule Named(std::string_view fileName);
  /// Loads a library that no file holds, so that nobody can exchange it after it was checked. Its symbols stay its own,
  /// and it is never unloaded. Throws `IoError`.
  static LoadedModule Load(engine::ByteView library);

  std::string_view FileName() const;
  std::string BuildId() const;
  bool Needs(const LoadedModule& other) const;
  /// The address of an exported function or variable, or null.
  void* Find(const std::string& symbol) const;

  /// What it exports and defines out of line; not inline functions or template instances.
  std::vector<Function> Operations() const;
  std::vector<Slot> Slots() const;
  /// The slots of these symbols alone. Through the module's table of all its symbols, when it has one, this reads
  /// the names of the wanted symbols only, rather than every slot's.
  std::vector<Slot> SlotsOf(std::span<const std::string_view> symbols) const;

  /// Lifts, or puts back, the write protection that the slots get once they are filled.
  void SetSlotsWritable(bool writable) const;

  bool operator==(const LoadedModule& other) const { return headers_.data() == other.headers_.data(); }

 private:
  explicit LoadedModule(const dl_phdr_info& info);

  std::uintptr_t DynamicValue(std::int64_t tag) const;
  template <class T>
  const T* DynamicTable(std::int64_t tag) const;
  std::span<const ElfW(Sym)> ExportedSymbols() const;

  std::string_view path_;
  std::uintptr_t base_;
  std::span<const ElfW(Phdr)> headers_;
  std::span<const ElfW(Dyn)> dynamic_;
};

}  // namespace hotfix
