/*
 * Wraps the rows of one table in a message class with a single repeated field, so the shared
 * table-driven codec can read, write and dump it.
 */
#pragma once

#include "protocol/wire/Describe.h"

namespace tables {

// The file of one table: `Item_ConfDefine` is ConfDefine<ItemDefine>.
template <class Row>
struct ConfDefine : proto::GeneratedMessage {
  proto::RepeatedField<engine::Ptr<Row>> Rows;

  using GeneratedClass = ConfDefine;
  // Offset 0 holds because the base class is empty and Rows is the first member; a member before
  // it would break that.
  static constexpr proto::FieldCodec kFields[] = {{.name = "Rows",
                                                   .number = 1,
                                                   .offset = 0,
                                                   .kind = proto::FieldKind::Message,
                                                   .repeated = true,
                                                   .message = &Row::kMessageType,
                                                   .records = &proto::kRecordList<Row>}};
  static const proto::MessageType kMessageType;
  static constexpr proto::MessageParser<ConfDefine> Parser{};
};

// Each Row gets its own descriptor under the same name, so the name cannot tell two tables apart;
// the descriptor's address can.
template <class Row>
constinit const proto::MessageType ConfDefine<Row>::kMessageType =
    proto::Describe<ConfDefine>("tables", "ConfDefine", -1, kFields);

}  // namespace tables
