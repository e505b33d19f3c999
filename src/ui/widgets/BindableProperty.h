#pragma once

#include "common/Prelude.h"
#include "common/text/Format.h"

namespace game {

/// A value that tells its listeners when it changes.
template <class T>
class BindableProperty {
 public:
  /// With the old and the new value, after the new one is stored.
  Event<T, T> OnValueChanged;

  const T& Value() const { return value_; }
  void SetValue(T value) {
    const bool bothNotANumber = value != value && value_ != value_;
    if (value == value_ || bothNotANumber) return;
    ValueChanged(std::exchange(value_, value), value);
  }

  void ValueChanged(T oldValue, T newValue) const { OnValueChanged.Raise(oldValue, newValue); }
  /// Lets a listener that has just subscribed draw the present value.
  void invokeThisValue() const { ValueChanged(value_, value_); }

  /// From now on a change of either value reaches, once each, the listeners that both have now.
  void Bind(BindableProperty& other) {
    const Event<T, T> mine = OnValueChanged, theirs = other.OnValueChanged;
    OnValueChanged.Add(kNoOwner, [theirs](T from, T to) { theirs.Raise(from, to); });
    other.OnValueChanged.Add(kNoOwner, [mine](T from, T to) { mine.Raise(from, to); });
  }

  std::string ToString() const { return ToText(value_); }

 private:
  T value_{};
};

}  // namespace game
