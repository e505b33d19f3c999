#pragma once

// A class says once, in its source file, what templates may set and call:
//
//     COMPONENT(RenameWindow, WindowBase, FIELDS(nameInput, costText), OPTIONAL(hint), ACTIONS(OnConfirm, OnClose));
//     RECORD(Offset, FIELDS(type, position));
//     SETTINGS(AppSettings, FIELDS(GameId, Platforms));
//
// Members may be private; a trailing underscore is not part of the name. Only the listed fields are copied with a
// node. The content check wants every `Ref` in `FIELDS` bound, but not those in `OPTIONAL`. An `Event` listed as a
// field becomes an attribute that names an action. An action takes no parameter or one, and may be a coroutine.

#include "engine/scene/Fields.h"

namespace engine {

struct FieldInfo {
  std::string_view name;
  const FieldOps* ops;
  /// `self` is an `Object*` for components and settings, and the record itself otherwise.
  void* (*address)(void* self);
  bool required;
};

struct ActionEntry {
  std::string_view name;
  void (*call)(Object&, const ActionArgument&);
};

class TypeInfo {
 public:
  TypeInfo(std::string_view name, const std::type_info& type, const TypeInfo* base, Object* (*create)());

  /// Null for an unknown name.
  static const TypeInfo* Find(std::string_view name);
  /// The class, or its nearest registered base.
  static const TypeInfo* Find(const std::type_info& type);
  static bool Register(const TypeInfo& (*describe)());

  std::string_view Name() const { return name_; }
  const std::type_info& CppType() const { return *type_; }
  bool Is(const TypeInfo& other) const;
  /// Null for a record or an abstract class.
  Object* Create() const;

  /// These include what the bases declare.
  std::span<const FieldInfo> Fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  const ActionEntry* FindAction(std::string_view name) const;

  void AddField(std::string_view name, const FieldOps* ops, void* (*address)(void*), bool required);
  void AddAction(std::string_view name, void (*call)(Object&, const ActionArgument&));

 private:
  std::string_view name_;
  const std::type_info* type_;
  const TypeInfo* base_;
  Object* (*create_)();
  std::vector<FieldInfo> fields_;
  std::vector<ActionEntry> actions_;
};

/// Lets an attribute add the component it belongs to, when no component of the node has such a field:
/// `static const ImpliedComponent implied("LayoutHint", {"grow", "width"});`
/// An attribute of the node itself, such as "width", then sets both.
struct ImpliedComponent {
  ImpliedComponent(std::string_view typeName, std::initializer_list<std::string_view> attributes);
  static const TypeInfo* For(std::string_view attribute);
};

namespace detail {

template <class T>
T* SelfAs(void* self) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(static_cast<Object*>(self));
  } else {
    return static_cast<T*>(self);
  }
}

template <class T>
Object* CreateObject() {
  if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) return new T();
  return nullptr;
}

template <class Self, class Class, class R>
void CallAction(Self& self, R (Class::*method)(), const ActionArgument&) {
  (self.*method)();
}
template <class Self, class Class, class R>
void CallAction(Self& self, R (Class::*method)() const, const ActionArgument&) {
  (self.*method)();
}
template <class Self, class Class, class R, class Parameter>
void CallAction(Self& self, R (Class::*method)(Parameter), const ActionArgument& argument) {
  using Value = std::remove_cvref_t<Parameter>;
  if constexpr (ReadsText<Value>) {
    if (argument.literal) {
      Value value{};
      ParseText(*argument.literal, value);
      (self.*method)(value);
      return;
    }
  }
  if (!argument.type || *argument.type != typeid(const Value*)) {
    ThrowBadField("the event does not give what this action takes:", Self::Reflection().Name());
  }
  (self.*method)(*const_cast<Value*>(static_cast<const Value*>(argument.value)));
}

}  // namespace detail
}  // namespace engine

#define ENGINE_PARENS ()
#define ENGINE_RESCAN(...) ENGINE_RESCAN2(ENGINE_RESCAN2(ENGINE_RESCAN2(ENGINE_RESCAN2(__VA_ARGS__))))
#define ENGINE_RESCAN2(...) ENGINE_RESCAN3(ENGINE_RESCAN3(ENGINE_RESCAN3(ENGINE_RESCAN3(__VA_ARGS__))))
#define ENGINE_RESCAN3(...) ENGINE_RESCAN4(ENGINE_RESCAN4(ENGINE_RESCAN4(ENGINE_RESCAN4(__VA_ARGS__))))
#define ENGINE_RESCAN4(...) __VA_ARGS__
#define ENGINE_EACH(apply, ...) __VA_OPT__(ENGINE_RESCAN(ENGINE_EACH_STEP(apply, __VA_ARGS__)))
#define ENGINE_EACH_STEP(apply, first, ...) \
  apply(first) __VA_OPT__(, ENGINE_EACH_AGAIN ENGINE_PARENS(apply, __VA_ARGS__))
#define ENGINE_EACH_AGAIN() ENGINE_EACH_STEP

#define ENGINE_FIELD(name, member, required)                                                           \
  type.AddField(                                                                                       \
      name, &::engine::detail::kFieldOps<std::remove_cvref_t<decltype(std::declval<Self&>().member)>>, \
      [](void* self) -> void* { return &::engine::detail::SelfAs<Self>(self)->member; }, required)
#define ENGINE_REQUIRED(member) ENGINE_FIELD(#member, member, true)
#define ENGINE_OPTIONAL(member) ENGINE_FIELD(#member, member, false)
#define ENGINE_ACTION(method)                                                                    \
  type.AddAction(#method, [](::engine::Object& self, const ::engine::ActionArgument& argument) { \
    ::engine::detail::CallAction(static_cast<Self&>(self), &Self::method, argument);             \
  })

#define FIELDS(...) ENGINE_EACH(ENGINE_REQUIRED, __VA_ARGS__)
#define OPTIONAL(...) ENGINE_EACH(ENGINE_OPTIONAL, __VA_ARGS__)
/// An optional field under another name: `FIELD_AS("text", value_)`.
#define FIELD_AS(name, member) ENGINE_FIELD(name, member, false)
#define ACTIONS(...) ENGINE_EACH(ENGINE_ACTION, __VA_ARGS__)

#define ENGINE_JOIN2(a, b) a##b
#define ENGINE_JOIN(a, b) ENGINE_JOIN2(a, b)
#define ENGINE_REFLECT(Class, base, ...)                                                          \
  const ::engine::TypeInfo& Class::Reflection() {                                                 \
    using Self = Class;                                                                           \
    static const ::engine::TypeInfo described = [] {                                              \
      ::engine::TypeInfo type(#Class, typeid(Self), base, &::engine::detail::CreateObject<Self>); \
      __VA_ARGS__;                                                                                \
      return type;                                                                                \
    }();                                                                                          \
    return described;                                                                             \
  }                                                                                               \
  [[maybe_unused]] static const bool ENGINE_JOIN(kRegistered, __COUNTER__) =                      \
      ::engine::TypeInfo::Register(&Class::Reflection)

#define COMPONENT(Class, Base, ...) ENGINE_REFLECT(Class, &Base::Reflection(), __VA_ARGS__)
#define RECORD(Class, ...) ENGINE_REFLECT(Class, nullptr, __VA_ARGS__)
#define SETTINGS(Class, ...) ENGINE_REFLECT(Class, nullptr, __VA_ARGS__)
