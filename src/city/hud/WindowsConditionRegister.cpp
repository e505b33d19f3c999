#include "city/hud/WindowsConditionRegister.h"

#include <algorithm>

#include "app/AppSettings.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game::WindowsConditionRegister {
namespace {

constexpr TextId kClosedForTest{10587};

bool IsClosedTest() { return AppSettings::IsInited() && AppSettings::Value()->KoreanCbt; }

const List<std::string>* ClosedTestWindows() {
  if (!AppSettings::IsInited()) return nullptr;
  return &AppSettings::Value()->CbtLockWindow;
}

}  // namespace

void Init() {
  // TODO(shop): the paid shop's guard comes first: refused in the test season (10587), by the minors' spending control,
  // and unless the store is ready (13031 with its failure, 13028 while it starts)
  SetUnlockWindow();
  SetCBTLockWindow();
}

void SetUnlockWindow() {
  const List<std::string>* closed = ClosedTestWindows();
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    if (IsWhiteSpace(row->WinName)) continue;
    if (IsClosedTest() && closed && std::ranges::find(*closed, row->WinName) != closed->end()) continue;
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

bool GetBtnUnlock(const tables::CityBtnUnlockDefine& row) {
  if (UIBtnUnlockUtils::IsUnlock(row)) return true;
  const std::string text = UIBtnUnlockUtils::GetDesc(&row);
  if (!IsWhiteSpace(text)) UIUtils::SimpleTips(text);
  return false;
}

}  // namespace game::WindowsConditionRegister
