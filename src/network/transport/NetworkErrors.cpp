/*
 * Labels a stored exception by its type, rethrowing it so that the catch clauses can tell a
 * timeout or an override from other failures.
 */
#include "network/transport/NetworkErrors.h"

namespace game {

std::string FailureText(const std::exception_ptr& failure) {
  const std::string message = engine::Describe(failure);
  try {
    std::rethrow_exception(failure);
  } catch (const Timeout&) {
    return "Timeout: " + message;
  } catch (const OperationOverride&) {
    return "OperationOverride: " + message;
  } catch (...) {
    return "Error: " + message;
  }
}

}  // namespace game
