/*
 * Wires the buttons of two result windows, one repeating a hint as a brief tip, and writes a file
 * name into an editor's text view.
 */
#include "battle/result/LoseWindow.h"

#include "common/text/TextId.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(LoseWindow, WindowBase, ACTIONS(OnClickPromptButton, OnClickMask, OnClickClose));
COMPONENT(BattleAnalysisWindow, WindowBase, ACTIONS(OnClickClose));

namespace {
constexpr TextId kGrowStronger{10622};
}

void LoseWindow::OnClickPromptButton() { UIUtils::SimpleTips(LanguageManager::ToLanguage(kGrowStronger), 0.6f, 1.2f); }

// Taps on the mask are swallowed, so this class finishes its window only through OnClickClose.
void LoseWindow::OnClickMask() {}

void LoseWindow::OnClickClose() { FinishWindow(); }

void BattleAnalysisWindow::OnClickClose() { FinishWindow(); }

void MesBoard::show() {
  if (view) view->SetText("\n\t\t当前编辑的文件:$" + fileName + ";\n\t\t");
}

}  // namespace game
