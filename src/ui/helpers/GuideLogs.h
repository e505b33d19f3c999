#pragma once

#include "common/Prelude.h"

// The tutorial's debug lines. They are for developers, are not translated, and are written only once the developer
// console has been set up.
namespace game::UIUtils {

void GuideLog(std::string_view message);
void GuideLogWarning(std::string_view message);
void GuideLogError(std::string_view message);
/// Whether the lines above are written; a caller that builds a costly line asks first.
bool IsGuideLogOn();

/// A developer's hook, called by nothing in the game: hands the item manager a made-up record of one item 2001004, as
/// if the server had sent it.
void TestAddItem();

}  // namespace game::UIUtils
