#include "hotfix/HotScript.h"

#include "engine/scene/Reflect.h"

namespace hotfix {

COMPONENT(HotScript, engine::Component, FIELDS(script));

}  // namespace hotfix
