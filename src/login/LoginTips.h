#pragma once

#include "common/Prelude.h"

namespace game::LoginTips {

/// A floating tip, shown 0.6 s and faded out over 1.2 s.
void Show(std::string_view text);
/// The same, for a check that runs again at each keystroke: raised again for `reason` while its tip is up, it renews
/// that tip rather than stacking another.
void ShowFor(std::string_view reason, std::string_view text);
/// A confirm-only box.
void Confirm(std::string_view text, Action onConfirm);
/// The same, completing once the box is answered or closed.
Task<> ConfirmAwait(std::string text);
/// A question; cancel runs `onCancel`. Empty labels keep the box's own.
void Ask(std::string_view text, Action onConfirm, Action onCancel, std::string_view confirmLabel = {},
         std::string_view cancelLabel = {});

}  // namespace game::LoginTips
