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

// "<kind>: <message>"
std::string FailureText(const std::exception_ptr& failure);

}  // namespace game
