/*
 * Registers a window whose click action and Close both end in FinishWindow; it sets up nothing
 * itself.
 */
#include "city/windows/CitySkinWindow.h"

#include "engine/scene/Reflect.h"

namespace game {

RECORD(CitySkinWindow::UI, FIELDS());
COMPONENT(CitySkinWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Close));

void CitySkinWindow::Init() {}

void CitySkinWindow::Close() { FinishWindow(); }

void CitySkinWindow::OnClick_Close() { Close(); }

}  // namespace game
