#include "hotfix/LoadedModule.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>

#include "engine/core/Error.h"
#include "engine/io/FileDescriptor.h"
#include "hotfix/PatchFile.h"

namespace hotfix {

using namespace engine;

LoadedModule::LoadedModule(const dl_phdr_info& info)
    : path_(info.dlpi_name), base_(info.dlpi_addr), headers_(info.dlpi_phdr, info.dlpi_phnum) {
  for (const auto& header : headers_) {
    if (header.p_type != PT_DYNAMIC) continue;
    dynamic_ = {reinterpret_cast<const ElfW(Dyn)*>(base_ + header.p_vaddr), header.p_memsz / sizeof(ElfW(Dyn))};
  }
}

std::vector<LoadedModule> LoadedModule::All() {
  std::vector<LoadedModule> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        static_cast<std::vector<LoadedModule>*>(found)->push_back(LoadedModule(*info));
        return 0;
      },
      &modules);
  return modules;
}

LoadedModule LoadedModule::Named(std::string_view fileName) {
  for (const LoadedModule& module : All()) {
    if (module.FileName() == fileName) return module;
  }
  throw KeyError(fmt::format("This program has no module {}", fileName));
}

LoadedModule LoadedModule::Load(ByteView library) {
  // The linker knows a library by its path, so the descriptor stays open and its number is never used again.
  static std::list<FileDescriptor> files;
  const FileDescriptor& file = files.emplace_back(memfd_create("patch", MFD_CLOEXEC));
  if (!file || !file.WriteAll(library))
    throw IoError(fmt::format("Could not load the patch: {}", std::strerror(errno)));

  const std::string path = fmt::format("/proc/{}/fd/{}", getpid(), file.Get());
  if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    throw IoError(fmt::format("Could not load the patch: {}", dlerror()));
  return Named(std::to_string(file.Get()));
}

std::string_view LoadedModule::FileName() const { return path_.substr(path_.rfind('/') + 1); }

std::string LoadedModule::BuildId() const {
  for (const auto& header : headers_) {
    if (header.p_type != PT_NOTE) continue;
    std::string id = FindBuildId({reinterpret_cast<const std::uint8_t*>(base_ + header.p_vaddr), header.p_memsz});
    if (!id.empty()) return id;
  }
  return {};
}

bool LoadedModule::Needs(const LoadedModule& other) const {
  return std::ranges::any_of(dynamic_, [&](const auto& entry) {
    return entry.d_tag == DT_NEEDED && DynamicTable<char>(DT_STRTAB) + entry.d_un.d_val == other.FileName();
  });
}

void* LoadedModule::Find(const std::string& symbol) const {
  void* handle = dlopen(path_.data(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* address = dlsym(handle, symbol.c_str());
  dlclose(handle);
  return address;
}

std::vector<LoadedModule::Function> LoadedModule::Operations() const {
  const char* names = DynamicTable<char>(DT_STRTAB);
  std::vector<Function> functions;
  for (const auto& symbol : ExportedSymbols()) {
    if (symbol.st_info == ELF64_ST_INFO(STB_GLOBAL, STT_FUNC) && symbol.st_shndx != SHN_UNDEF) {
      functions.push_back({names + symbol.st_name, reinterpret_cast<void*>(base_ + symbol.st_value)});
    }
  }
  return functions;
}

std::vector<LoadedModule::Slot> LoadedModule::Slots() const {
  const char* names = DynamicTable<char>(DT_STRTAB);
  const auto* symbols = DynamicTable<ElfW(Sym)>(DT_SYMTAB);
  std::vector<Slot> slots;
  for (const auto& [table, size] : {std::pair(DT_JMPREL, DT_PLTRELSZ), std::pair(DT_RELA, DT_RELASZ)}) {
    for (const auto& relocation : std::span(DynamicTable<ElfW(Rela)>(table), DynamicValue(size) / sizeof(ElfW(Rela)))) {
      const size_t symbol = ELF64_R_SYM(relocation.r_info);
      if (symbol == STN_UNDEF || relocation.r_addend != 0) continue;
      slots.push_back(
          {names + symbols[symbol].st_name, reinterpret_cast<void**>(base_ + relocation.r_offset), table == DT_JMPREL});
    }
  }
  return slots;
}

namespace {

// The classic hash of a symbol's name.
std::uint32_t ElfHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const unsigned char c : name) {
    hash = (hash << 4) + c;
    const std::uint32_t high = hash & 0xf0000000u;
    if (high != 0) hash ^= high >> 24;
    hash &= ~high;
  }
  return hash;
}

}  // namespace

std::vector<LoadedModule::Slot> LoadedModule::SlotsOf(std::span<const std::string_view> wanted) const {
  const auto* table = DynamicTable<std::uint32_t>(DT_HASH);
  if (!table || table[0] == 0) {
    std::vector<Slot> slots = Slots();
    std::erase_if(slots, [&](const Slot& slot) { return std::ranges::find(wanted, slot.symbol) == wanted.end(); });
    return slots;
  }
  const char* names = DynamicTable<char>(DT_STRTAB);
  const auto* symbols = DynamicTable<ElfW(Sym)>(DT_SYMTAB);
  const std::uint32_t bucketCount = table[0], chainCount = table[1];
  const std::uint32_t* buckets = table + 2;
  const std::uint32_t* chains = buckets + bucketCount;
  std::vector<std::pair<std::size_t, std::string_view>> found;  // symbol index and name
  for (const std::string_view name : wanted) {
    for (std::uint32_t index = buckets[ElfHash(name) % bucketCount]; index != STN_UNDEF && index < chainCount;
         index = chains[index]) {
      if (std::string_view(names + symbols[index].st_name) == name) found.emplace_back(index, name);
    }
  }
  std::vector<Slot> slots;
  if (found.empty()) return slots;
  std::ranges::sort(found);
  for (const auto& [table, size] : {std::pair(DT_JMPREL, DT_PLTRELSZ), std::pair(DT_RELA, DT_RELASZ)}) {
    for (const auto& relocation : std::span(DynamicTable<ElfW(Rela)>(table), DynamicValue(size) / sizeof(ElfW(Rela)))) {
      const size_t symbol = ELF64_R_SYM(relocation.r_info);
      if (symbol == STN_UNDEF || relocation.r_addend != 0) continue;
      const auto match = std::ranges::lower_bound(found, symbol, {}, &std::pair<std::size_t, std::string_view>::first);
      if (match == found.end() || match->first != symbol) continue;
      slots.push_back({match->second, reinterpret_cast<void**>(base_ + relocation.r_offset), table == DT_JMPREL});
    }
  }
  return slots;
}

void LoadedModule::SetSlotsWritable(bool writable) const {
  const auto pageStart = [](std::uintptr_t address) {
    return address - address % static_cast<std::uintptr_t>(getpagesize());
  };
  for (const auto& header : headers_) {
    if (header.p_type != PT_GNU_RELRO) continue;
    // As the dynamic linker does it: a last, partial page is shared with ordinary data and was never protected.
    const std::uintptr_t start = pageStart(base_ + header.p_vaddr);
    const std::uintptr_t end = pageStart(base_ + header.p_vaddr + header.p_memsz);
    if (mprotect(reinterpret_cast<void*>(start), end - start, writable ? PROT_READ | PROT_WRITE : PROT_READ) != 0) {
      throw IoError(fmt::format("Could not reach the patch slots of \"{}\": {}", path_, std::strerror(errno)));
    }
  }
}

std::uintptr_t LoadedModule::DynamicValue(std::int64_t tag) const {
  const auto entry = std::ranges::find(dynamic_, tag, &ElfW(Dyn)::d_tag);
  return entry != dynamic_.end() ? entry->d_un.d_val : 0;
}

template <class T>
const T* LoadedModule::DynamicTable(std::int64_t tag) const {
  // Some dynamic linkers add the base to these entries in place, and some do not.
  const std::uintptr_t value = DynamicValue(tag);
  return reinterpret_cast<const T*>(value == 0 || value >= base_ ? value : base_ + value);
}

// Nothing records the size of the symbol table; it ends with the last chain of the hash table.
std::span<const ElfW(Sym)> LoadedModule::ExportedSymbols() const {
  struct HashHeader {
    std::uint32_t bucketCount, firstHashed, filterWords, filterShift;
  };
  const auto* hash = DynamicTable<HashHeader>(DT_GNU_HASH);
  if (!hash || hash->bucketCount == 0) return {};
  const auto* filter = reinterpret_cast<const std::uintptr_t*>(hash + 1);
  const auto* buckets = reinterpret_cast<const std::uint32_t*>(filter + hash->filterWords);
  const std::uint32_t* chains = buckets + hash->bucketCount;

  std::uint32_t last = *std::max_element(buckets, chains);
  if (last < hash->firstHashed) return {};
  while ((chains[last - hash->firstHashed] & 1) == 0) ++last;
  return {DynamicTable<ElfW(Sym)>(DT_SYMTAB) + hash->firstHashed, last - hash->firstHashed + 1};
}

}  // namespace hotfix
