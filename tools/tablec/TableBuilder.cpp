/*
 * Encodes the rows of a table as protobuf records, checked against the schema of the row. CSV
 * cells are first turned into JSON values, so both formats share one path: EncodeField for a
 * column, EncodeValue for a single value, then AddRow. There a row is either appended to the table
 * or, for a table with a single row, merged into the columns gathered so far. Finish comes after
 * the last file, since any file may still add to that row.
 */
#include "tools/tablec/TableBuilder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/tablec/Csv.h"

namespace tools {
namespace {

using Json = nlohmann::json;

// Declared ahead because EncodeValue and EncodeRecord call each other for nested messages.
std::map<int, std::string> EncodeRecord(const MessageSchema& type, const Json& record, const Place& place);

const FieldSchema& Column(const MessageSchema& type, const std::string& name, const Place& place) {
  if (const FieldSchema* field = type.FindField(name)) return *field;
  throw SourceError(place, type.name + " has no column '" + name + "'");
}

// The map is ordered by field number, so the order of the columns in a source does not change the
// bytes.
std::string Joined(const std::map<int, std::string>& cells) {
  std::string bytes;
  for (const auto& [number, cell] : cells) bytes += cell;
  return bytes;
}

// A number may be given as text, which is how every CSV cell arrives.
std::string EncodeValue(const FieldSchema& field, const Json& value, const Place& place) {
  // Other values are taken in their JSON spelling, so the number 5 and the text "5" are read alike
  // below.
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  switch (field.type) {
    case FieldType::Enum:
      for (const auto& named : field.enumeration->values) {
        if (named.name == text) return EncodeInteger(named.number);
      }
      // A text that is no name of the enumeration may still be a number, and any int32 is
      // accepted.
      [[fallthrough]];
    case FieldType::Int32:
      if (const auto number = ParseNumber<int32_t>(text)) return EncodeInteger(*number);
      break;
    case FieldType::Int64:
      if (const auto number = ParseNumber<int64_t>(text)) return EncodeInteger(*number);
      break;
    case FieldType::Bool:
      if (text == "true" || text == "1") return EncodeInteger(1);
      if (text == "false" || text == "0") return EncodeInteger(0);
      break;
    case FieldType::Float:
      // from_chars also reads "inf" and "nan", which are refused here.
      if (const auto number = ParseNumber<float>(text); number && std::isfinite(*number)) return EncodeFloat(*number);
      break;
    case FieldType::String:
    case FieldType::Bytes:
      // A number is accepted as text, so 12 becomes "12"; true, null, lists and objects are not.
      if (value.is_string() || value.is_number()) return EncodeText(text);
      break;
    case FieldType::Message:
      if (value.is_object()) return EncodeText(Joined(EncodeRecord(*field.message, value, place)));
      break;
  }
  throw SourceError(place, "'" + text + "' in column " + field.name + " is not of type " + field.typeName);
}

std::string EncodeField(const FieldSchema& field, const Json& value, const Place& place) {
  const bool delimited =
      field.type == FieldType::String || field.type == FieldType::Bytes || field.type == FieldType::Message;
  if (!field.repeated) {
    const std::string bytes = EncodeValue(field, value, place);
    // 0, false and an empty text encode to zero bytes only and are left out as defaults. A message
    // is exempt: an empty one is still written, so that it counts as present.
    if (field.type != FieldType::Message && bytes.find_first_not_of('\0') == std::string::npos) return {};
    const auto tag = delimited ? TextTag : field.type == FieldType::Float ? FloatTag : VarintTag;
    return tag(field.number) + bytes;
  }

  if (!value.is_array()) throw SourceError(place, "column " + field.name + " is a list");
  std::string bytes;
  for (const Json& element : value) {
    // Texts and messages carry a tag per element. Other elements are packed behind one tag: [1, 2]
    // in field 4 gives 22 02 01 02. Zeros stay in a list, since dropping one would shift the rest.
    if (delimited) bytes += TextTag(field.number);
    bytes += EncodeValue(field, element, place);
  }
  return delimited || bytes.empty() ? bytes : TextTag(field.number) + EncodeText(bytes);
}

std::map<int, std::string> EncodeRecord(const MessageSchema& type, const Json& record, const Place& place) {
  std::map<int, std::string> cells;
  for (const auto& [name, value] : record.items()) {
    const FieldSchema& field = Column(type, name, place);
    // A default value leaves an empty string under its number, which sets a given default apart
    // from a missing column. FillSingleRow relies on that.
    cells[field.number] = EncodeField(field, value, place);
  }
  return cells;
}

Json CellValue(const FieldSchema& field, const std::string& cell, const Place& place) {
  if (field.type == FieldType::Message || (field.repeated && cell.starts_with('['))) {
    // With exceptions turned off, the parser returns a discarded value for bad JSON, which becomes
    // an error with a place.
    Json value = Json::parse(cell, nullptr, false);
    if (value.is_discarded()) throw SourceError(place, "column " + field.name + " is not valid JSON");
    return value;
  }
  if (!field.repeated) return cell;
  Json list = Json::array();
  // The short form of a list: "1| 2|3" gives "1", "2" and "3". The elements stay text until
  // EncodeValue reads them.
  for (const std::string& element : Split(cell, '|')) list.push_back(std::string(Trim(element)));
  return list;
}

}  // namespace

TableBuilder::TableBuilder(const MessageSchema& row, std::vector<std::string>& errors) : row_(row), errors_(errors) {}

void TableBuilder::AddCsv(const std::string& path, const std::string& text) {
  const std::vector<CsvRow> rows = ParseCsv(path, text);
  if (rows.empty()) return;

  const CsvRow& header = rows.front();
  // The one row may also be written downwards, one column name and its value per line. Each line
  // then reaches AddRow as a row with a single cell.
  const bool columnPerLine = row_.singleRow && header.cells == std::vector<std::string>{"column", "value"};
  if (!columnPerLine) {
    for (const std::string& name : header.cells) {
      // Called only for its exception, so a wrong header rejects the file before any of its rows
      // is added.
      Column(row_, name, header.place);
      if (std::ranges::count(header.cells, name) > 1) throw SourceError(header.place, name + " occurs twice");
    }
  }

  for (const CsvRow& row : std::span(rows).subspan(1)) {
    Collect(errors_, [&] {
      // Both ways of reading the cells below index by the header and need equal counts.
      if (row.cells.size() != header.cells.size()) {
        throw SourceError(row.place, std::to_string(row.cells.size()) + " cells under a header of " +
                                         std::to_string(header.cells.size()) + " (quote a cell that holds a comma)");
      }
      Cells cells;
      auto add = [&](const std::string& name, const std::string& cell) {
        const FieldSchema& field = Column(row_, name, row.place);
        // An empty cell counts as not given. In a single-row table it therefore cannot clash with
        // a value from another file.
        if (!cell.empty()) cells[field.number] = EncodeField(field, CellValue(field, cell, row.place), row.place);
      };
      if (columnPerLine) {
        add(row.cells[0], row.cells[1]);
      } else {
        for (size_t i = 0; i < row.cells.size(); ++i) add(header.cells[i], row.cells[i]);
      }
      AddRow(row.place, std::move(cells));
    });
  }
}

void TableBuilder::AddJson(const std::string& path, const std::string& text) {
  // The parser keeps no positions, so each row's line is noted as the parser passes its opening brace.
  std::istringstream input(text);
  Place place{path, 1};
  std::streamoff counted = 0;
  auto here = [&] {
    const std::streamoff offset = input.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    // Counts only the line breaks since the last call, so the text is scanned once however many
    // rows it has.
    place.line += static_cast<int>(std::count(text.begin() + counted, text.begin() + offset, '\n'));
    counted = offset;
    return place;
  };
  std::vector<Place> places;
  Json rows;
  try {
    auto noteRow = [&](int depth, Json::parse_event_t event, Json&) {
      // Depth 1 is an object directly inside the outermost value; objects nested in a row lie
      // deeper and get no place.
      if (depth == 1 && event == Json::parse_event_t::object_start) places.push_back(here());
      return true;
    };
    rows = Json::parse(input, noteRow, true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    throw SourceError(here(), error.what());
  }
  // Equal counts prove that every element is an object, so places[i] belongs to rows[i]. An empty
  // array passes and adds nothing.
  if (!rows.is_array() || rows.size() != places.size()) throw SourceError({path, 1}, "expected an array of objects");

  for (size_t i = 0; i < rows.size(); ++i) {
    Collect(errors_, [&] { AddRow(places[i], EncodeRecord(row_, rows[i], places[i])); });
  }
}

void TableBuilder::AddRow(const Place& place, Cells cells) {
  if (row_.singleRow) return FillSingleRow(place, cells);

  if (!row_.key.empty()) {
    std::string key, names;
    for (const std::string& column : row_.key) {
      // A missing key column yields an empty string here, the same as a given default, so the two
      // count as equal. The tags in the cells keep the columns apart: keys (0, 5) and (5, 0)
      // differ.
      key += cells[row_.FindField(column)->number];
      names += (names.empty() ? "" : " and ") + column;
    }
    const auto [earlier, added] = keys_.emplace(key, place);
    // Thrown before the table is touched, so the earlier row stays and the repeated one is left
    // out.
    if (!added) throw SourceError(place, "the same " + names + " as in " + earlier->second.ToString());
  }
  // Each row is one element of field 1 of the table: the record 08 05 becomes 0A 02 08 05.
  table_.bytes += TextTag(1) + EncodeText(Joined(cells));
  table_.rows.push_back(place);
}

// Merges columns from any number of rows and files. Repeating a column with the same value is
// fine; another value is an error that names the place where the column was first given.
void TableBuilder::FillSingleRow(const Place& place, const Cells& cells) {
  for (const auto& [number, cell] : cells) {
    const Place& first = singleRowPlaces_.emplace(number, place).first->second;
    if (singleRow_.emplace(number, cell).first->second != cell) {
      const std::string& name = std::ranges::find(row_.fields, number, &FieldSchema::number)->name;
      throw SourceError(place, name + " has another value in " + first.ToString());
    }
  }
}

CompiledTable TableBuilder::Finish() const {
  if (!row_.singleRow) return table_;
  // The row may come from many places; the one of its lowest-numbered column stands for all.
  // Without any source it is the place of the message in the schema.
  const Place place = singleRowPlaces_.empty() ? row_.place : singleRowPlaces_.begin()->second;
  // There is exactly one row even if no column was given; it is then the empty record 0A 00.
  return {TextTag(1) + EncodeText(Joined(singleRow_)), {place}};
}

}  // namespace tools
