/*
 * Parses the table files into one typed row list per table. Tables.inc, included once for each
 * use, gives a table its slot number, its entry in kKinds and its accessor, so one name ties the
 * three together. ParseRows makes the rows without knowing their class, ParseTable wraps them in
 * the Table of their row class, and the accessor casts the slot back to that Table. These casts
 * are unchecked and rest on the shared name.
 */
#include "config/store/ConfigFacade.h"

#include <algorithm>
#include <numeric>

#include "common/text/Strings.h"
#include "config/All.h"
#include "protocol/wire/CodedInputStream.h"

namespace game {
namespace {

// The rows of a file, whatever their class. Parsing each table as its own `ConfDefine` would read the same bytes, but
// is slow to compile.
using AnyRows = std::vector<std::shared_ptr<void>>;

// Field 1 of the file holds the rows, one for each time it occurs. Other fields are skipped, and a
// zero tag ends the loop.
AnyRows ParseRows(const proto::MessageType& rowType, engine::ByteView bytes) {
  constexpr uint32_t kRowTag = proto::MakeTag(1, proto::WireType::LengthDelimited);
  AnyRows rows;
  proto::CodedInputStream input(bytes);
  while (const uint32_t tag = input.ReadTag()) {
    if (tag == kRowTag) {
      input.ReadMessage([&] { proto::MergeMessage(rowType, rows.emplace_back(rowType.New()).get(), input); });
    } else {
      input.SkipLastField();
    }
  }
  return rows;
}

}  // namespace

struct ParsedTable {
  virtual ~ParsedTable() = default;

  // Keeps alive the rows that the derived table's list only points to.
  AnyRows owned;
};

namespace {

template <class Row>
struct Table final : ParsedTable {
  explicit Table(const AnyRows& parsed) : rows(parsed.size()) {
    for (size_t i = 0; i < parsed.size(); ++i) rows.data()[i] = static_cast<const Row*>(parsed[i].get());
  }

  static ParsedTable* Make(const AnyRows& parsed) { return new Table(parsed); }

  RowList<Row> rows;
};

enum SlotNumber {
#define TABLE(Name) k##Name##Slot,
#include "config/Tables.inc"
#undef TABLE
  kSlotCount
};

struct TableKind {
  std::string_view name;
  const proto::MessageType* rowType;
  ParsedTable* (*make)(const AnyRows&);
};

constexpr TableKind kKinds[kSlotCount] = {
#define TABLE(Name) {#Name, &tables::Name##Define::kMessageType, &Table<tables::Name##Define>::Make},
#include "config/Tables.inc"
#undef TABLE
};

std::shared_ptr<const ParsedTable> ParseTable(const TableFiles& files, int slot) {
  const TableKind& kind = kKinds[slot];
  const auto file = std::ranges::find(files, kind.name, &TableFile::name);
  if (file == files.end()) throw engine::KeyError(Concat("The table file ", kind.name, " is missing."));
  AnyRows rows = ParseRows(*kind.rowType, file->bytes);
  std::shared_ptr<ParsedTable> table(kind.make(rows));
  // The list has taken the row pointers by now; moving the vector of owners leaves the rows
  // themselves where they are.
  table->owned = std::move(rows);
  return table;
}

// The global settings, then the others by name.
std::vector<int> ParseOrder() {
  std::vector<int> order(kSlotCount);
  std::iota(order.begin(), order.end(), 0);
  std::ranges::sort(order, [](int a, int b) {
    // The answer is whether b is not the global slot: (global, x) gives true, (x, global) and
    // (global, global) give false, as a strict order needs.
    if (a == kGlobalConfigSlot || b == kGlobalConfigSlot) return b != kGlobalConfigSlot;
    return CompareText(kKinds[a].name, kKinds[b].name) < 0;
  });
  return order;
}

}  // namespace

ConfigFacade::ConfigFacade(const TableFiles& files) : slots_(kSlotCount) {
  // A table that fails to parse throws out of the constructor, so no facade is left with an empty
  // slot.
  for (const int slot : ParseOrder()) slots_[slot] = ParseTable(files, slot);
}

#define TABLE(Name)                                                                      \
  const RowList<tables::Name##Define>& ConfigFacade::Name() const {                      \
    return static_cast<const Table<tables::Name##Define>&>(*slots_[k##Name##Slot]).rows; \
  }
#include "config/Tables.inc"
#undef TABLE

GonfigAdapter::GonfigAdapter(const TableFiles& files) : hero_(ParseTable(files, kHeroSlot)) {}

const RowList<tables::HeroDefine>& GonfigAdapter::Hero() const {
  return static_cast<const Table<tables::HeroDefine>&>(*hero_).rows;
}

}  // namespace game
