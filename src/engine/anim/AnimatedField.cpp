/*
 * Binds a name to a field of a node or component and moves its value in and out as four floats.
 * Binding splits off a part suffix, then picks an `Access`, a pair of functions that convert
 * between the field's type and a `KeyValue`. Reads and writes go through that pair with either the
 * node or the field's address as owner. Writing merges the chosen parts into the current value, so
 * a bound "pos.y" leaves x and z alone. `WrittenValue::Parse` yields the same form, a value with a
 * mask of parts, from text.
 */
#include "engine/anim/AnimatedField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

namespace engine {

/// `owner` is a node, or the address of a component's field.
struct AnimatedField::Access {
  // Plain function pointers without state, so one constant serves all fields of a type, and
  // comparing its address tells which accessor a field uses.
  KeyValue (*read)(void* owner);
  void (*write)(void* owner, const KeyValue& value);
};

namespace {

using Access = AnimatedField::Access;

// Parts that the type lacks stay zero, so two packed values of one type can be compared whole.
KeyValue Pack(float v) { return {v}; }
KeyValue Pack(int v) { return {static_cast<float>(v)}; }
KeyValue Pack(bool v) { return {v ? 1.f : 0.f}; }
KeyValue Pack(Vec2 v) { return {v.x, v.y}; }
KeyValue Pack(Vec3 v) { return {v.x, v.y, v.z}; }
KeyValue Pack(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
KeyValue Pack(Quat v) { return {v.x, v.y, v.z, v.w}; }
KeyValue Pack(Color v) { return {v.r, v.g, v.b, v.a}; }
KeyValue Pack(Rect v) { return {v.x, v.y, v.width, v.height}; }

// Undoes `Pack` for values that may lie between two keys: integers round to the nearest, flags
// turn on from 0.5, and quaternions are normalized, with w passed first.
template <class T>
T Unpack(const KeyValue& v) {
  if constexpr (std::is_same_v<T, float>)
    return v[0];
  else if constexpr (std::is_same_v<T, int>)
    return static_cast<int>(std::lround(v[0]));
  else if constexpr (std::is_same_v<T, bool>)
    return v[0] >= 0.5f;
  else if constexpr (std::is_same_v<T, Vec2>)
    return {v[0], v[1]};
  else if constexpr (std::is_same_v<T, Vec3>)
    return {v[0], v[1], v[2]};
  else if constexpr (std::is_same_v<T, Quat>)
    return glm::normalize(Quat(v[3], v[0], v[1], v[2]));
  else
    return {v[0], v[1], v[2], v[3]};
}

// The getter and setter are template arguments, so the lambdas capture nothing and can become the
// plain pointers of `Access`.
template <class T, T (Node::*Get)() const, void (Node::*Set)(T)>
constexpr Access kOfNode{[](void* node) { return Pack((static_cast<Node*>(node)->*Get)()); },
                         [](void* node, const KeyValue& value) { (static_cast<Node*>(node)->*Set)(Unpack<T>(value)); }};

// Takes x and y from the anchored position and z from the local one. The write sets z first,
// carrying along the x and y of the moment, and the anchored write then settles those two.
constexpr Access kAnchoredPosition{[](void* owner) {
                                     const Node& node = *static_cast<Node*>(owner);
                                     return Pack(Vec3(node.AnchoredPosition(), node.LocalPosition().z));
                                   },
                                   [](void* owner, const KeyValue& value) {
                                     Node& node = *static_cast<Node*>(owner);
                                     if (const Vec3 local = node.LocalPosition(); local.z != value[2])
                                       node.SetLocalPosition({local.x, local.y, value[2]});
                                     node.SetAnchoredPosition({value[0], value[1]});
                                   }};

constexpr std::pair<std::string_view, const Access*> kNodeFields[] = {
    {"pos", &kAnchoredPosition},
    {"localPosition", &kOfNode<Vec3, &Node::LocalPosition, &Node::SetLocalPosition>},
    {"rotation", &kOfNode<Vec3, &Node::LocalEuler, &Node::SetLocalEuler>},
    {"orientation", &kOfNode<Quat, &Node::LocalRotation, &Node::SetLocalRotation>},
    {"scale", &kOfNode<Vec3, &Node::LocalScale, &Node::SetLocalScale>},
    {"size", &kOfNode<Vec2, &Node::Size, &Node::SetSize>},
    {"active", &kOfNode<bool, &Node::ActiveSelf, &Node::SetActive>},
};

template <class T>
constexpr Access kOfField{[](void* field) { return Pack(*static_cast<T*>(field)); },
                          [](void* field, const KeyValue& value) { *static_cast<T*>(field) = Unpack<T>(value); }};

// Null when `type` is none of `Types`.
template <class... Types>
const Access* AccessFor(const std::type_info& type) {
  const Access* found = nullptr;
  ((found = type == typeid(Types) ? &kOfField<Types> : found), ...);
  return found;
}

// Removes a trailing ".x" or ".a" from `name`.
AnimatedField::Parts TakeParts(std::string_view& name) {
  // The letter's index modulo 4 is the part, so "xyzw" and "rgba" share bits: in "color.a" the a
  // is at 7, which gives part 3 and the mask 0b1000.
  const size_t part =
      name.size() > 2 && name[name.size() - 2] == '.' ? std::string_view("xyzwrgba").find(name.back()) : name.npos;
  if (part == name.npos) return AnimatedField::kAllParts;
  name.remove_suffix(2);
  return 1u << part % 4;
}

[[noreturn]] void ThrowNoField(const Node& node, std::string_view name) {
  throw ArgumentError(fmt::format("\"{}\" has no field \"{}\" that can be animated", node.Path(), name));
}

}  // namespace

// Gives none both for an unknown name and for a field whose type is not in the list below.
std::optional<AnimatedField> AnimatedField::Find(Component& component, std::string_view name) {
  AnimatedField field;
  field.parts_ = TakeParts(name);
  const FieldInfo* info = component.Type().FindField(name);
  if (info) field.access_ = AccessFor<float, int, bool, Vec2, Vec3, Vec4, Color, Rect>(*info->ops->type);
  if (!field.access_) return std::nullopt;
  field.target_ = &component;
  field.address_ = info->address(static_cast<Object*>(&component));
  return field;
}

AnimatedField AnimatedField::Bind(Component& component, std::string_view name) {
  if (const auto field = Find(component, name)) return *field;
  ThrowNoField(*component.node, name);
}

// Tries the node's own fields first, then "Component.field", then each component in turn. As a
// last resort it adds the component that the name implies, so binding can change the node.
AnimatedField AnimatedField::Bind(Node& node, std::string_view name) {
  std::string_view whole = name;
  AnimatedField field;
  field.parts_ = TakeParts(whole);
  for (const auto& [nodeField, access] : kNodeFields) {
    if (nodeField != whole) continue;
    field.target_ = &node;
    field.access_ = access;
    return field;
  }
  if (const size_t dot = whole.find('.'); dot != whole.npos) {
    // `whole` has lost its part suffix but `name` has not, so for "Outline.color.a" the inner call
    // gets "color.a" and can still take the part.
    if (const Ref<Component> component = node.Get(whole.substr(0, dot))) return Bind(*component, name.substr(dot + 1));
    ThrowNoField(node, name);
  }
  for (const auto& component : node.RawComponents()) {
    if (const auto found = Find(*component, name)) return *found;
  }
  if (const TypeInfo* implied = ImpliedComponent::For(whole)) return Bind(*node.Add(implied->Name()), name);
  ThrowNoField(node, name);
}

KeyValue AnimatedField::Read() const {
  if (!target_) return {};
  // The cast to `Node*` must come before the pointer turns into `void*`, because the accessors
  // cast it straight back to `Node*`.
  return access_->read(address_ ? address_ : static_cast<Node*>(target_.Get()));
}

void AnimatedField::Write(const KeyValue& value, Parts parts) const {
  if (!target_) return;
  const KeyValue old = Read();
  KeyValue merged = old;
  for (size_t i = 0; i < merged.size(); ++i) {
    // With the mask 0b0010, writing 9s over (1, 2, 3, 0) gives (1, 9, 3, 0).
    if (parts >> i & 1) merged[i] = value[i];
  }
  if (merged == old) return;
  if (!address_) return access_->write(static_cast<Node*>(target_.Get()), merged);
  access_->write(address_, merged);
  // Reads back because the conversion can swallow the change: 3.2 written to an integer field of 3
  // leaves 3, and the component is not told.
  if (Read() != old) static_cast<Component&>(*target_).OnFieldsChanged();
}

bool AnimatedField::IsSameField(const AnimatedField& other) const {
  return target_ == other.target_ && access_ == other.access_ && address_ == other.address_;
}

WrittenValue WrittenValue::Parse(std::string_view text, std::string_view field) {
  // For text of blanks alone the search finds nothing, and `min` then removes just the whole text.
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
  text = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
  if (text == "true" || text == "false") return {Pack(text == "true")};
  // Text that starts with no sign, point or digit is taken for a colour, by name or by "#".
  if (!text.empty() && !std::string_view("+-.0123456789").contains(text.front())) {
    Color color;
    ParseField(text, color);
    return {Pack(color)};
  }
  const std::vector<float> numbers = ParseNumbers(text);
  WrittenValue written;
  if (numbers.empty() || numbers.size() > written.value.size()) {
    throw FormatError(fmt::format("one to four numbers are needed in place of \"{}\"", text));
  }
  if (numbers.size() == 1) {
    written.value.fill(numbers[0]);
    // Bit 2 is z, so "90" turns the node about z and leaves its x and y angles alone.
    if (field == "rotation") written.parts = 0b0100;
  } else {
    std::ranges::copy(numbers, written.value.begin());
    // Sets one bit for each number given: "0 -40" has two, so the mask is 0b0011.
    written.parts = (1u << numbers.size()) - 1;
  }
  return written;
}

}  // namespace engine
