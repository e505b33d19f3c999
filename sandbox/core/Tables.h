#pragma once

#include "sandbox/core/Prelude.h"

// The rows that the client has too, read on first use. Tests may edit them; the next server reads them afresh.
namespace sandbox {

// "sandbox-data/tables" beside the program's folder, where the build puts them.
std::string DefaultTablesFolder();
void UseTablesFolder(std::string folder);

namespace table_detail {

std::shared_ptr<void>& CacheSlot(const MessageType& row);
std::vector<IMessage> ReadRows(const MessageType& row);
[[noreturn]] void ThrowNoRow(const MessageType& row, int64_t id);

}  // namespace table_detail

// In file order.
template <class Row>
List<Ptr<Row>>& Rows() {
  std::shared_ptr<void>& cached = table_detail::CacheSlot(Row::kMessageType);
  if (!cached) {
    auto rows = std::make_shared<List<Ptr<Row>>>();
    for (const IMessage& row : table_detail::ReadRows(Row::kMessageType)) rows->push_back(row.As<Row>());
    cached = std::move(rows);
  }
  return *static_cast<List<Ptr<Row>>*>(cached.get());
}

// The first row that matches, or none.
template <class Row>
Ptr<Row> FindRow(auto matches) {
  return Rows<Row>().Find([&](const Ptr<Row>& row) { return matches(*row); });
}
template <class Row, class Key>
Ptr<Row> FindRow(Key Row::* column, const std::type_identity_t<Key>& value) {
  return FindRow<Row>([&](const Row& row) { return row.*column == value; });
}

// The row with that Id. Throws, naming table and id, when there is none.
template <class Row>
const Row& RowById(int id) {
  const Ptr<Row> row = FindRow(&Row::Id, id);
  if (!row) table_detail::ThrowNoRow(Row::kMessageType, id);
  return *row;
}

// For a one-row table such as GlobalConfig.
template <class Row>
const Row& OnlyRow() {
  return *Rows<Row>()[0];
}

}  // namespace sandbox
