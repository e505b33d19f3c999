/*
 * Supplies the accessors that let one codec handle members whose element type it does not know.
 * The templates are instantiated where T is known and turn `void*` back into the real member type;
 * the codec calls them through the function pointers of FieldCodec. No cast here is checked, so a
 * field must be described with its true T.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "protocol/wire/GeneratedMessage.h"

// The building blocks of a MessageType. For generated sources.
namespace proto {

template <class T>
constexpr MessageType Describe(std::string_view package, std::string_view name, int16_t id,
                               std::span<const FieldCodec> fields) {
  // One allocation holds the object and its count of holders.
  return {package, name, id, fields, []() -> std::shared_ptr<void> { return std::make_shared<T>(); }};
}

template <class T>
constexpr RecordSlot kRecordSlot = {
    .get = [](const void* member) -> const void* { return static_cast<const engine::Ptr<T>*>(member)->Get(); },
    .exchange = [](void* member, std::shared_ptr<void> record) -> std::shared_ptr<void> {
      // Moves the new record in and hands the old one out with its ownership, so the caller can
      // recycle it. A null record empties the slot.
      return std::exchange(*static_cast<engine::Ptr<T>*>(member), std::static_pointer_cast<T>(std::move(record)))
          .Shared();
    },
};

// Taking an element leaves a null pointer in its place and the size unchanged, so a list whose
// records were taken still needs `clear`.
template <class T, class Field = RepeatedField<engine::Ptr<T>>>
constexpr RecordList kRecordList = {
    .size = [](const void* member) -> size_t { return static_cast<const Field*>(member)->size(); },
    .get = [](const void* member, size_t index) -> const void* {
      return static_cast<const Field*>(member)->data()[index].Get();
    },
    .take = [](void* member,
               size_t index) { return kRecordSlot<T>.exchange(static_cast<Field*>(member)->data() + index, nullptr); },
    .add =
        [](void* member, std::shared_ptr<void> record) {
          static_cast<Field*>(member)->emplace_back(std::static_pointer_cast<T>(std::move(record)));
        },
    .clear = [](void* member) { static_cast<Field*>(member)->clear(); },
};

// Values pass as int32_t and are cast without a lookup, so numbers the enum does not name are
// kept.
template <class Enum, class Field = RepeatedField<Enum>>
constexpr EnumList kEnumList = {
    .size = [](const void* member) -> size_t { return static_cast<const Field*>(member)->size(); },
    .get = [](const void* member,
              size_t index) { return static_cast<int32_t>(static_cast<const Field*>(member)->data()[index]); },
    .add = [](void* member, int32_t value) { static_cast<Field*>(member)->push_back(static_cast<Enum>(value)); },
    .clear = [](void* member) { static_cast<Field*>(member)->clear(); },
};

}  // namespace proto
