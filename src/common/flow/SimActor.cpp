/*
 * An actor that refuses each message by throwing and answers false for any value.
 */
#include "common/flow/SimActor.h"

#include "common/Prelude.h"

namespace game {

void SimActor::Tell(const std::any&, ISimActor*) { throw NotImplementedError("This actor takes no messages."); }

bool SimActor::operator*(const std::any&) const { return false; }

}  // namespace game
