#pragma once

namespace tables {
struct CityBtnUnlockDefine;
}

namespace game {

/// Guards the windows of features that may still be locked, once at start-up: every later opening by name asks first,
/// and a refusal tells the player why in a tip. The first guard of a name wins.
namespace WindowsConditionRegister {

void Init();
/// The window of each unlock row, while the row is locked.
void SetUnlockWindow();
/// The windows closed for the test season.
void SetCBTLockWindow();
/// Unlocked, or refused with what the feature still lacks.
bool GetBtnUnlock(const tables::CityBtnUnlockDefine& row);

}  // namespace WindowsConditionRegister
}  // namespace game
