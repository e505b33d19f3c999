/*
 * Evaluates the plain text of the bound field with an interpreter that lives for one statement.
 */
#include "common/formula/LispRuner.h"

#include "common/formula/VoidLisp.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(LispRuner, Component, FIELDS(CodeText), ACTIONS(OnRun));

void LispRuner::OnRun() { VoidLisp().Eval(CodeText->PlainText()); }

}  // namespace game
