#pragma once

// How each type of field is read from a template and copied with its node.
//
// A new type needs only a `ParseField(std::string_view, T&)` (from an attribute) or a `ParseField(const Markup&, T&)`
// (from a child element) in its own namespace. Either throws `FormatError`.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Markup.h"

namespace engine {

void ParseField(std::string_view text, bool& value);
void ParseField(std::string_view text, int& value);
void ParseField(std::string_view text, uint32_t& value);
void ParseField(std::string_view text, int64_t& value);
void ParseField(std::string_view text, float& value);
void ParseField(std::string_view text, double& value);
void ParseField(std::string_view text, std::string& value);
/// Numbers are parted by blanks or commas. One number fills a whole vector.
void ParseField(std::string_view text, Vec2& value);
void ParseField(std::string_view text, Vec3& value);
void ParseField(std::string_view text, Vec4& value);
void ParseField(std::string_view text, Vec2Int& value);
void ParseField(std::string_view text, Rect& value);
void ParseField(std::string_view text, Insets& value);
/// A colour of the theme, a basic one or hex; "ink/0.5" gives it that alpha.
void ParseField(std::string_view text, Color& value);
std::vector<float> ParseNumbers(std::string_view text);

/// Resolves the names in a template while it is being built.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// A path from the node, else the nearest node of that name, else the template of that name.
  virtual Ref<Node> FindNode(std::string_view reference) = 0;
  virtual AuthoredHandler FindAction(std::string_view call) = 0;
  /// Lets the content check verify an asset that is only looked up later.
  virtual void NoteAsset(std::string_view name, std::string_view typeName) = 0;
};

/// An attribute's text, or a child element.
struct FieldSource {
  std::string_view text;
  const Markup* element = nullptr;
  FieldContext& context;
};

/// Maps the objects of a tree being copied to their copies, and any other object to itself.
class Remap {
 public:
  virtual ~Remap() = default;
  virtual Object* operator()(Object* original) const = 0;
};

/// What the template loader can do with a field of one type.
struct FieldOps {
  const std::type_info* type;
  void (*read)(void* field, const FieldSource& source);
  void (*copy)(const void* from, void* to, const Remap& remap);
  /// Points the field at the node or its component (a list appends); false when the node has none that fits.
  bool (*bind)(void* field, Node& node) = nullptr;
  bool (*isUnbound)(const void* field) = nullptr;
  /// Of a record.
  const TypeInfo& (*record)() = nullptr;
  /// Of a list: the element at `index`, which it grows to have.
  void* (*element)(void* field, int index) = nullptr;
  const FieldOps* elementOps = nullptr;
};

namespace detail {

void ReadRecord(const TypeInfo& type, void* record, const FieldSource& source);
void CopyFields(const TypeInfo& type, const void* from, void* to, const Remap& remap);
void ReadList(void* list, const FieldOps& ops, const FieldSource& source, bool splitAtBlanks);
void ReadEvent(EventBase& event, const FieldSource& source);
void CopyEvent(const EventBase& from, EventBase& to, const Remap& remap);
int ReadEnum(std::string_view text, std::span<const char* const> signatures);
[[noreturn]] void ThrowBadField(std::string_view reason, std::string_view text);

// The compiler spells an enumerator out in this signature, which saves listing each enumeration's names by hand.
template <auto Value>
constexpr const char* Signature() {
  return __PRETTY_FUNCTION__;
}
template <class E, int... Values>
int ReadEnum(std::string_view text, std::integer_sequence<int, Values...>) {
  static constexpr const char* kSignatures[] = {Signature<static_cast<E>(Values)>()...};
  return ReadEnum(text, kSignatures);
}
inline constexpr int kNamedEnumValues = 32;

template <class T>
void ParseText(std::string_view text, T& value) {
  if constexpr (requires { ParseField(text, value); }) {
    ParseField(text, value);
  } else {
    static_assert(std::is_scoped_enum_v<T>, "this type needs a ParseField or REFLECTED");
    value = static_cast<T>(ReadEnum<T>(text, std::make_integer_sequence<int, kNamedEnumValues>()));
  }
}

template <class T>
concept Record = requires { T::Reflection(); };
template <class T>
concept ReadsElement = requires(const Markup& element, T& value) { ParseField(element, value); };
template <class T>
concept ReadsText = std::is_enum_v<T> || requires(std::string_view text, T& value) { ParseField(text, value); };

template <class T>
struct Field {
  static void Read(void* field, const FieldSource& source) {
    T& value = *static_cast<T*>(field);
    if constexpr (std::is_base_of_v<EventBase, T>) {
      ReadEvent(value, source);
    } else if constexpr (Record<T>) {
      if constexpr (ReadsText<T>) {
        if (!source.element) return ParseText(source.text, value);
      }
      ReadRecord(T::Reflection(), field, source);
    } else if constexpr (ReadsElement<T>) {
      if (source.element) return ParseField(*source.element, value);
      if constexpr (ReadsText<T>) return ParseText(source.text, value);
      ThrowBadField("a child element is needed in place of", source.text);
    } else {
      ParseText(source.text, value);
    }
  }
  static void Copy(const void* from, void* to, const Remap& remap) {
    if constexpr (std::is_base_of_v<EventBase, T>) {
      CopyEvent(*static_cast<const T*>(from), *static_cast<T*>(to), remap);
    } else if constexpr (Record<T>) {
      CopyFields(T::Reflection(), from, to, remap);
    } else {
      *static_cast<T*>(to) = *static_cast<const T*>(from);
    }
  }
  static constexpr FieldOps Ops() {
    FieldOps ops{&typeid(T), &Read, &Copy};
    if constexpr (Record<T>) ops.record = &T::Reflection;
    return ops;
  }
};

template <class T>
inline constexpr FieldOps kFieldOps = Field<T>::Ops();

template <class T>
struct Field<Ref<T>> {
  static constexpr bool kIsAsset = std::is_base_of_v<Asset, T>;

  static bool Bind(void* field, Node& node) {
    auto& value = *static_cast<Ref<T>*>(field);
    if constexpr (std::is_same_v<T, Node>) {
      value = &node;
    } else if constexpr (!kIsAsset) {
      value = node.Get<T>();
    }
    return static_cast<bool>(value);
  }
  static void Read(void* field, const FieldSource& source) {
    auto& value = *static_cast<Ref<T>*>(field);
    value = {};
    if (source.text.empty()) return;
    if constexpr (kIsAsset) {
      value = FindAsset<T>(source.text);
      if (!value) ThrowBadField("no open bundle has the asset", source.text);
    } else if (!Bind(field, *source.context.FindNode(source.text))) {
      ThrowBadField("the field's type of component is not on", source.text);
    }
  }
  static void Copy(const void* from, void* to, const Remap& remap) {
    *static_cast<Ref<T>*>(to) = static_cast<T*>(remap(static_cast<const Ref<T>*>(from)->Get()));
  }
  static bool IsUnbound(const void* field) { return !*static_cast<const Ref<T>*>(field); }
  static constexpr FieldOps Ops() { return {&typeid(Ref<T>), &Read, &Copy, kIsAsset ? nullptr : &Bind, &IsUnbound}; }
};

template <class T>
struct Field<AssetRef<T>> {
  static void Read(void* field, const FieldSource& source) {
    *static_cast<AssetRef<T>*>(field) = AssetRef<T>(source.text);
    if (!source.text.empty()) source.context.NoteAsset(source.text, T::kTypeName);
  }
  static void Copy(const void* from, void* to, const Remap&) {
    const auto& original = *static_cast<const AssetRef<T>*>(from);
    original.Resolve();  // Looked up once for all copies.
    *static_cast<AssetRef<T>*>(to) = original;
  }
  static constexpr FieldOps Ops() { return {&typeid(AssetRef<T>), &Read, &Copy}; }
};

template <class T>
struct Field<std::optional<T>> {
  static void Read(void* field, const FieldSource& source) {
    auto& value = *static_cast<std::optional<T>*>(field);
    value.reset();
    if (source.element || !source.text.empty()) Field<T>::Read(&value.emplace(), source);
  }
  static void Copy(const void* from, void* to, const Remap& remap) {
    const auto& original = *static_cast<const std::optional<T>*>(from);
    auto& copy = *static_cast<std::optional<T>*>(to);
    copy.reset();
    if (original) Field<T>::Copy(&*original, &copy.emplace(), remap);
  }
  static constexpr FieldOps Ops() { return {&typeid(std::optional<T>), &Read, &Copy}; }
};

template <class T>
inline constexpr bool kIsOneWord = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Color>;
template <class T>
inline constexpr bool kIsOneWord<Ref<T>> = true;
template <class T>
inline constexpr bool kIsOneWord<AssetRef<T>> = true;

template <class T>
struct Field<List<T>> {
  static void* Element(void* field, int index) {
    auto& list = *static_cast<List<T>*>(field);
    if (index >= list.Count()) list.resize(index + 1);
    return &list[index];
  }
  static void Read(void* field, const FieldSource& source) {
    static_cast<List<T>*>(field)->clear();
    ReadList(field, kFieldOps<List<T>>, source, kIsOneWord<T>);
  }
  static void Copy(const void* from, void* to, const Remap& remap) {
    const auto& original = *static_cast<const List<T>*>(from);
    static_cast<List<T>*>(to)->clear();
    for (int i = 0; i < original.Count(); ++i) Field<T>::Copy(&original[i], Element(to, i), remap);
  }
  static bool Bind(void* field, Node& node) {
    return kFieldOps<T>.bind(Element(field, static_cast<List<T>*>(field)->Count()), node);
  }
  static constexpr FieldOps Ops() {
    return {&typeid(List<T>), &Read,   &Copy,    Field<T>::Ops().bind ? &Bind : nullptr,
            nullptr,          nullptr, &Element, &kFieldOps<T>};
  }
};

// A list that may be left out: written at all, even empty, it is there; a bound child also makes it there.
template <class T>
struct Field<std::optional<List<T>>> {
  static List<T>& Given(void* field) {
    auto& value = *static_cast<std::optional<List<T>>*>(field);
    if (!value) value.emplace();
    return *value;
  }
  static void Read(void* field, const FieldSource& source) { Field<List<T>>::Read(&Given(field), source); }
  static void Copy(const void* from, void* to, const Remap& remap) {
    const auto& original = *static_cast<const std::optional<List<T>>*>(from);
    auto& copy = *static_cast<std::optional<List<T>>*>(to);
    copy.reset();
    if (original) Field<List<T>>::Copy(&*original, &copy.emplace(), remap);
  }
  static bool Bind(void* field, Node& node) { return kFieldOps<List<T>>.bind(&Given(field), node); }
  static void* Element(void* field, int index) { return Field<List<T>>::Element(&Given(field), index); }
  static constexpr FieldOps Ops() {
    return {&typeid(std::optional<List<T>>),
            &Read,
            &Copy,
            Field<List<T>>::Ops().bind ? &Bind : nullptr,
            nullptr,
            nullptr,
            &Element,
            &kFieldOps<T>};
  }
};

}  // namespace detail
}  // namespace engine
