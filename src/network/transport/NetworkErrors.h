#pragma once

#include <exception>
#include <string>

#include "engine/core/Error.h"

namespace game {

// A newer operation took this one's place.
class OperationOverride : public engine::Error {
 public:
  using Error::Error;
};

class Timeout : public engine::Error {
 public:
  using Error::Error;
};

// The line went while the request was out, and the new session brought no answer to it: the server may have done what
// was asked or not, and what it holds is what the windows read again.
class LineLost : public engine::IoError {
 public:
  using IoError::IoError;
};

// "<kind>: <message>"
std::string FailureText(const std::exception_ptr& failure);

}  // namespace game
