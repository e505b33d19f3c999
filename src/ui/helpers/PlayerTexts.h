#pragma once

#include "common/Prelude.h"

namespace engine {
class Text;
}

namespace game::UIUtils {

/// How many lines a player's text may take where it is shown.
enum class PlayerTextLines { One, Many };

/// Text that a player wrote (a name, a guild's tag or notice, a signature, a chat line, a mail) as it may be shown:
/// control characters and the marks that reverse the writing direction become spaces, and so do line breaks where it
/// takes one line. Tags in it stay as they are.
std::string CleanPlayerText(std::string_view text, PlayerTextLines lines = PlayerTextLines::One);

/// Shows a player's text on the label as it stands: "<b>" reads as those three letters and changes nothing on screen.
/// Does nothing for none.
void SetPlayerText(const Ref<engine::Text>& label, std::string_view text, PlayerTextLines lines = PlayerTextLines::One);

/// A player's text for a place that is rich text itself, such as a message that names the player: its angle brackets
/// open no tag, and it reads the same.
std::string PlayerTextInRich(std::string_view text, PlayerTextLines lines = PlayerTextLines::One);

}  // namespace game::UIUtils
