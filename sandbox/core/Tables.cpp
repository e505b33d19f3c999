/*
 * Keeps one cache of table rows for the process, which Rows fills on first use from a file in the
 * chosen folder, one file a row type.
 */
#include "sandbox/core/Tables.h"

#include <map>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "protocol/wire/CodedInputStream.h"

namespace sandbox {
namespace {

std::string tablesFolder;
std::map<const MessageType*, std::shared_ptr<void>> cache;

// "HeroDefine" gives "Hero"; without "Define" rfind returns npos and the name stays whole.
std::string_view TableOf(const MessageType& row) { return row.name.substr(0, row.name.rfind("Define")); }

}  // namespace

std::string DefaultTablesFolder() { return Folders::Program() + "/../sandbox-data/tables"; }

void UseTablesFolder(std::string folder) {
  tablesFolder = std::move(folder);
  // Frees the cached lists, so references that Rows returned earlier are no longer valid.
  cache.clear();
}

std::shared_ptr<void>& table_detail::CacheSlot(const MessageType& row) { return cache[&row]; }

std::vector<IMessage> table_detail::ReadRows(const MessageType& row) {
  const Bytes bytes = Files::ReadAllBytes(fmt::format("{}/{}.bytes", tablesFolder, TableOf(row)));
  std::vector<IMessage> rows;
  CodedInputStream input(bytes);
  while (input.MaybeConsumeTag(MakeTag(1, WireType::LengthDelimited))) {
    input.ReadMessage([&] { rows.emplace_back(row, row.New()).MergeFrom(input); });
  }
  return rows;
}

void table_detail::ThrowNoRow(const MessageType& row, int64_t id) {
  throw KeyError(fmt::format("Table {} has no row {}.", TableOf(row), id));
}

}  // namespace sandbox
