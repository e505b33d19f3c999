#pragma once

#include "common/Prelude.h"

namespace game {

// A handler list whose caller gets a failing handler's error; the later handlers then do not run.
template <class... Args>
class NullableAction : private Event<Args...> {
  using Base = Event<Args...>;

 public:
  using Base::Add;
  using Base::HasHandlers;
  using Base::Remove;
  using typename Base::Handler;

  void Invoke(Args... args) const { this->RaiseUnguarded(args...); }

  // Replaces all handlers; none empties the list.
  void Set(Handler handler) {
    this->Clear();
    Add(std::move(handler));
  }

  NullableAction& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  NullableAction& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }
};

}  // namespace game
