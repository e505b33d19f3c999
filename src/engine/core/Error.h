#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Base of everything our code throws.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// clang-format off
class NoneError : public Error { using Error::Error; };            ///< Something that is none was used.
class ArgumentError : public Error { using Error::Error; };
class IndexError : public Error { using Error::Error; };
class KeyError : public Error { using Error::Error; };             ///< A key is missing, or already there.
class FormatError : public Error { using Error::Error; };          ///< A text or file cannot be read as what it should be.
class ArithmeticError : public Error { using Error::Error; };      ///< Overflow or a division by zero.
class StateError : public Error { using Error::Error; };           ///< The operation is not possible right now.
class IoError : public Error { using Error::Error; };
class NotImplementedError : public Error { using Error::Error; };
// clang-format on

[[noreturn]] void ThrowNone();
[[noreturn]] void ThrowBadIndex(int64_t index, size_t size);

/// The message of a stored exception.
std::string Describe(const std::exception_ptr& error);

/// Logs the exception being handled. Call it from a catch block.
void LogCaught(std::string_view where);

/// Runs `action`; a failure is logged and goes no further. Tells whether it ran to its end.
template <class Action>
bool Guard(std::string_view where, Action&& action) {
  try {
    action();
    return true;
  } catch (...) {
    LogCaught(where);
    return false;
  }
}

}  // namespace engine
