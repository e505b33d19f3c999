/*
 * Reads a request's state for its callers: success, loss with the line, key and text all derive
 * from the completion flag, the stored failure and the reply.
 */
#include "network/connection/MessageAwaitRequest.h"

#include "network/transport/NetworkErrors.h"

namespace game {

bool MessageAwaitRequest<>::IsSuccess() const { return IsComplete && !Exception; }

bool MessageAwaitRequest<>::LineTookIt() const {
  // Rethrowing a null exception_ptr is undefined, so a request without a failure must leave here.
  if (!Exception) return false;
  try {
    std::rethrow_exception(Exception);
  } catch (const LineLost&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string MessageAwaitRequest<>::OverrideId() const { return fmt::format("{}:{}", SendMsgId, ExpectedMsgId); }

std::string MessageAwaitRequest<>::ToString() const {
  if (!IsComplete) return "pending";
  if (Exception) return FailureText(Exception);
  return Result ? Result.View().ToString() : "";
}

}  // namespace game
