/*
 * Registers the conditions the UI manager asks before it opens a window by name. They come from
 * three sources: the paid shop's own checks, the unlock rows of the config tables, and the list of
 * windows locked during a closed test. Init fixes the order among them, which matters where two
 * sources name the same window. A condition that refuses also tells the player why, if there is a
 * text for it.
 */
#include "city/hud/WindowsConditionRegister.h"

#include <algorithm>

#include "app/AppSettings.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/purchases/IAPStore.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game::WindowsConditionRegister {
namespace {

constexpr TextId kClosedForTest{10587};

// Before the settings are loaded this answers no, so Init has to run after them for the closed
// test to take effect.
bool IsClosedTest() { return AppSettings::IsInited() && AppSettings::Value()->KoreanCbt; }

const List<std::string>* ClosedTestWindows() {
  if (!AppSettings::IsInited()) return nullptr;
  return &AppSettings::Value()->CbtLockWindow;
}

constexpr std::string_view kPaidShop = "RmbShopWindow";
constexpr TextId kStoreFailed{13031}, kStoreNotReady{13028};

// Stops at the first obstacle, so the player gets one tip: closed test, then the purchase limit,
// then the state of the store.
bool PaidShopOpens() {
  if (IsClosedTest()) {
    UIUtils::SimpleTips(ToLanguage(kClosedForTest));
    return false;
  }
  if (const auto code = AntiAddictController::CanPurchase(); code != AntiAddictController::RetCode::Success) {
    UIUtils::ShowAntiAddictTips(code);
    return false;
  }
  const IIAPStore& store = SDKManager::IAPStore();
  switch (store.Status()) {
    case IAPStoreStatus::Success: return true;
    case IAPStoreStatus::Failed: UIUtils::SimpleTips(Format(ToLanguage(kStoreFailed), store.FailedReason())); break;
    default: UIUtils::SimpleTips(ToLanguage(kStoreNotReady)); break;
  }
  return false;
}

}  // namespace

void Init() {
  // First, so that no unlock row naming the paid shop takes its place.
  UIManager::Instance().RegisterWindowsOpenCondition(kPaidShop, {kNoOwner, PaidShopOpens});
  SetUnlockWindow();
  SetCBTLockWindow();
}

void SetUnlockWindow() {
  const List<std::string>* closed = ClosedTestWindows();
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    if (IsWhiteSpace(row->WinName)) continue;
    // Left to SetCBTLockWindow, which runs later; registered here, the row's condition would
    // already hold the name.
    if (IsClosedTest() && closed && std::ranges::find(*closed, row->WinName) != closed->end()) continue;
    // The row is evaluated at the time of opening, so a feature unlocked during play needs no new
    // registration.
    UIManager::Instance().RegisterWindowsOpenCondition(row->WinName, {kNoOwner, [row] { return GetBtnUnlock(*row); }});
  }
}

void SetCBTLockWindow() {
  const List<std::string>* closed = ClosedTestWindows();
  if (!IsClosedTest() || !closed) return;
  for (const std::string& name : *closed) {
    UIManager::Instance().RegisterWindowsOpenCondition(name, {kNoOwner, [] {
                                                                UIUtils::SimpleTips(ToLanguage(kClosedForTest));
                                                                return false;
                                                              }});
  }
}

// Besides answering, it shows the reason as a tip, so it suits an attempt to open a window, not a
// silent query. A blank description refuses without a tip.
bool GetBtnUnlock(const tables::CityBtnUnlockDefine& row) {
  if (UIBtnUnlockUtils::IsUnlock(row)) return true;
  const std::string text = UIBtnUnlockUtils::GetDesc(&row);
  if (!IsWhiteSpace(text)) UIUtils::SimpleTips(text);
  return false;
}

}  // namespace game::WindowsConditionRegister
