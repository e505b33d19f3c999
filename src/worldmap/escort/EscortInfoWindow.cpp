/*
 * Shows one cart's details and counts down its remaining time. `Init` reduces either kind of cart
 * to its base record and a list of item and amount pairs, which `RefreshUI` spreads over the
 * resource slots before it starts a one-second timer. `Tick` closes the window when the time is
 * used up, and `DoDisable` stops the timer however the window goes away.
 */
#include "worldmap/escort/EscortInfoWindow.h"

#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/worldmap/Escort.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace game {

RECORD(EscortInfoWindow::UI, FIELDS(icon, name, gangName, targetPos, time, num, resImage, resValue));
COMPONENT(EscortInfoWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Close));

void EscortInfoWindow::Init(const Ptr<SC_SeeCar>& data) {
  if (!data) return;
  // A lord's own cart is taken first; the guild cart counts only without one.
  if (data->Car) {
    RefreshUI(data->Car->Base, {{data->Car->ResType, data->Car->ResValue}});
  } else if (data->GangCar) {
    const GangOutCar& car = *data->GangCar;
    RefreshUI(car.Base, {{kFood, car.Food}, {kWood, car.Wood}, {kStone, car.Stone}, {kIron, car.Iron}});
  }
}

void EscortInfoWindow::RefreshUI(const Ptr<CarBaseInfo>& baseInfo, const List<IntPair>& resources) {
  if (!baseInfo) return;
  const CarBaseInfo& base = *baseInfo;
  ui.icon->SetSprite(UIUtils::GetIconByString(base.Head));
  UIUtils::SetPlayerText(ui.name, base.Name);
  UIUtils::SetPlayerText(ui.gangName, base.GangName);
  ui.targetPos->SetText(WorldMapIndex::ToPosString(base.X, base.Y));
  remaining_ = base.Time;
  ui.time->SetText(UIUtils::ToTimespanFormatStr(remaining_, true));
  ui.num->SetText(Format("{0}", base.FightTime));
  // The slots set the limit: a cart with one resource hides every slot but the first, and
  // resources beyond the last slot are not shown.
  for (int i = 0; i < ui.resImage.Count(); ++i) {
    const Ref<Image>& image = ui.resImage[i];
    if (!image) continue;
    const Ref<Node> slot = image->node->Parent();
    const bool shown = i < resources.Count();
    if (slot) slot->SetActive(shown);
    if (!shown) continue;
    image->SetSprite(UIUtils::GetItemIconByConfigID(resources[i].x));
    if (i < ui.resValue.Count() && ui.resValue[i]) {
      ui.resValue[i]->SetText(UIUtils::ResourceFormatByInt(resources[i].y));
    }
  }
  // A second `Init` would otherwise leave two timers running, and the countdown would lose two
  // seconds a second.
  TryKill(timer);
  timer = Timer::EndlessRepeat(1, {this, [this] { Tick(); }});
}

void EscortInfoWindow::Tick() {
  // Tested before the decrement: from 2 seconds the ticks show 1, then 0, and the third closes the
  // window.
  if (remaining_ <= 0) {
    TryKill(timer);
    FinishWindow();
    return;
  }
  --remaining_;
  ui.time->SetText(UIUtils::ToTimespanFormatStr(remaining_, true));
}

void EscortInfoWindow::OnClick_Close() { FinishWindow(); }

void EscortInfoWindow::DoDisable() {
  WindowBase::DoDisable();
  TryKill(timer);
}

}  // namespace game
