#pragma once

// What the source files of a patch use. To replace an operation of the game, define it again:
//
//     bool GameController::HotFixTest() { return true; }
//     int Shop::Price(int count) const { return (this->*hotfix::Replaced(&Shop::Price))(count) / 2; }
//
// A patch cannot change the layout of a class, nor replace what is inline or local to a file. A component that it
// declares with `COMPONENT` can be named by templates, which is how it supplies a window that is opened by name.

#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "protocol/wire/GeneratedMessage.h"

namespace hotfix {

namespace detail {

using MethodBits = std::array<std::uintptr_t, 2>;
using Entry = std::function<std::any(std::span<std::any>)>;

void* OriginalOf(void* function);
MethodBits OriginalOf(MethodBits method, const std::type_info& owner);
void AddEntryPoint(std::string_view typeName, std::string_view methodName, size_t argumentCount, Entry entry);
void AddConstructorPatch(const std::type_info& owner, const std::type_info& signature, void* patched, void** original);
[[noreturn]] void ThrowWrongArgument(size_t index, const std::type_info& given, const std::type_info& wanted);

template <class T>
T& Argument(std::span<std::any> arguments, size_t index) {
  if constexpr (std::is_same_v<T, std::any>) {
    return arguments[index];
  } else {
    T* value = std::any_cast<T>(&arguments[index]);
    if (!value) ThrowWrongArgument(index, arguments[index].type(), typeid(T));
    return *value;
  }
}

}  // namespace detail

/// The game's own version of an operation, virtual or not. Calling the operation by its name reaches the patch.
template <class R, class... Args>
auto Replaced(R (*function)(Args...)) {
  return reinterpret_cast<R (*)(Args...)>(detail::OriginalOf(reinterpret_cast<void*>(function)));
}
template <class Class, class Signature>
auto Replaced(Signature Class::* method) {
  return std::bit_cast<Signature Class::*>(
      detail::OriginalOf(std::bit_cast<detail::MethodBits>(method), typeid(Class)));
}

/// Runs a function after the body of the out-of-line constructor that has the same further parameters:
///
///     void Restock(Shop& shop, int stock) { ... }
///     const hotfix::AfterConstructor<&Restock> restock;
///
/// Not for a class with virtual bases.
template <auto After>
struct AfterConstructor;

template <class Class, class... Args, void (*After)(Class&, Args...)>
struct AfterConstructor<After> {
  AfterConstructor() {
    detail::AddConstructorPatch(typeid(Class), typeid(void(Args...)), reinterpret_cast<void*>(&Construct), &original);
  }

 private:
  static void Construct(Class* self, Args... args) {
    reinterpret_cast<void (*)(Class*, Args...)>(original)(self, args...);
    After(*self, args...);
  }

  static inline void* original = nullptr;
};

/// Offers a function to `HotMgr::Appdomain().Invoke` and to a `HotScript`:
/// `const hotfix::EntryPoint skinById("hot.HotUtils", "GetCitySkinById", &GetCitySkinById);`
struct EntryPoint {
  template <class R, class... Args>
  EntryPoint(std::string_view typeName, std::string_view methodName, R (*function)(Args...)) {
    detail::AddEntryPoint(typeName, methodName, sizeof...(Args), [function](std::span<std::any> arguments) {
      return [&]<size_t... Index>(std::index_sequence<Index...>) -> std::any {
        if constexpr (std::is_void_v<R>) {
          function(detail::Argument<std::remove_cvref_t<Args>>(arguments, Index)...);
          return {};
        } else {
          return function(detail::Argument<std::remove_cvref_t<Args>>(arguments, Index)...);
        }
      }(std::index_sequence_for<Args...>());
    });
  }
};

/// Gives a class to a message id that the game's own table lacks. `received` runs on the main thread.
struct HotMessage {
  HotMessage(std::int16_t id, const proto::MessageType& type, void (*received)(const proto::IMessage&) = nullptr);
};

/// Runs each time the client boots, once the patch is in force. The patch's statics are made only once per process.
struct OnStart {
  explicit OnStart(void (*run)());
};

}  // namespace hotfix
