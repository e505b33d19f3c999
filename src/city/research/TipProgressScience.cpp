/*
 * Gives a progress tip the seconds left on the technology being learned, and opens the research
 * window on it.
 */
#include "city/research/TipProgressScience.h"

#include "city/research/ScienceManager.h"
#include "city/research/ScienceWindow.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"

namespace game {

int32_t TipProgressScience::DataSource() {
  const auto running = GameDocument::Instance()->ScienceManager->learningData();
  return running ? static_cast<int32_t>(running->needTime()) : 0;
}

void TipProgressScience::SpeedUpBtnClick() {
  const auto running = GameDocument::Instance()->ScienceManager->learningData();
  if (!running) return;
  // Only the id is captured, so the window looks the item up afresh when it opens.
  const int32_t id = running->Id;
  UIManager::Instance().OpenWindow<ScienceWindow>(
      [id](Ref<ScienceWindow> window) { window->OpenWindowWithScienceId(id); }, kFullScreen);
}

}  // namespace game
