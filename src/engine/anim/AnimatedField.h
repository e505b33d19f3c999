#pragma once

#include <optional>
#include <string_view>

#include "engine/anim/Keyframes.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Node;

/// A number, flag, vector or colour of a node or component, found by name:
///
///     pos  localPosition  rotation  orientation  scale  size  active     of the node
///     color  fillAmount  alpha  ...     of the first component that has it, else of the one that the name implies
///     Outline.color                     of that component
///     pos.y  color.a                    one part
///
/// "pos" counts from the anchors, as in templates; "rotation" is in Euler angles, "orientation" a quaternion.
class AnimatedField {
 public:
  /// One bit for each part of a `KeyValue`.
  using Parts = unsigned;
  static constexpr Parts kAllParts = 0b1111;

  struct Access;

  /// These throw `ArgumentError` when there is no such field.
  static AnimatedField Bind(Node& node, std::string_view name);
  static AnimatedField Bind(Component& component, std::string_view name);
  static std::optional<AnimatedField> Find(Component& component, std::string_view name);

  Ref<Object> Target() const { return target_; }
  /// The parts that its name selects.
  Parts NamedParts() const { return parts_; }
  /// The whole field. Once the target is destroyed it reads as zeros and writing does nothing.
  KeyValue Read() const;
  /// Leaves the other parts alone, and the target too when nothing changes.
  void Write(const KeyValue& value, Parts parts) const;
  void Write(const KeyValue& value) const { Write(value, parts_); }

  /// Whichever parts they select.
  bool IsSameField(const AnimatedField& other) const;

 private:
  Ref<Object> target_;
  const Access* access_ = nullptr;
  void* address_ = nullptr;  // Of a component's field; null for a node's.
  Parts parts_ = kAllParts;
};

/// A value as templates write it: "1", "0 -40", "#ffcc00", "gold/0.5", "true".
struct WrittenValue {
  KeyValue value{};
  AnimatedField::Parts parts = AnimatedField::kAllParts;  ///< Two numbers leave z alone.

  /// One number fills every part, except that for "rotation" it is the angle about z. Throws `FormatError`.
  static WrittenValue Parse(std::string_view text, std::string_view field);
};

}  // namespace engine
