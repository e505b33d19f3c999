/*
 * Shows gained items and, on a tap, flies them off one by one before closing. ShowItems waits for
 * GrowIcons, and only then does OnClose accept a tap, which starts FlyOnbyOne. That launches the
 * icons from the last to the first, and the flight with index 0 closes the window. The showing_
 * counter tells a waiting showing that a newer one has replaced it, while _isClosed,
 * _canCloseWindow and flying_ decide whether a tap counts.
 */
#include "ui/items/ItemsGainWindow.h"

#include <cmath>
#include <numbers>

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "battle/view/GameEndItemContainer.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "protocol/battle/Results.h"
#include "ui/items/CurveControler.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

struct TextCurve : ICurveControlerFunction {
  float Y = 0;
  void GetYbyX(float x) override { Y = std::sin(x); }
};

}  // namespace

COMPONENT(ItemsGainWindow, WindowBase, FIELDS(_animationO, _backGround, _itemContainer, _clickText),
          OPTIONAL(_curve, normalTitleImg, extraTitleImg), ACTIONS(OnClose));

Task<> ItemsGainWindow::ShowItems(List<UIUtils::ItemConfigIdAndNumber> configIdAndNumber, bool extra) {
  _isClosed = false;
  _canCloseWindow = false;
  flying_ = false;
  _backGround->SetActive(true);
  _backGround->Get<Graphic>()->SetRaycastTarget(true);
  _clickText->node->SetActive(true);
  if (normalTitleImg) normalTitleImg->SetActive(!extra);
  if (extraTitleImg) extraTitleImg->SetActive(extra);
  AudioManagerExtension::PlaySound(AC_Audio::Items::wupin_tanchu);
  // The number GrowIcons is about to take. If showing_ was 2, this showing is 3; a further showing
  // during the wait makes it 4, and this one then stops without allowing the close.
  const int showing = showing_ + 1;
  co_await GrowIcons(std::move(configIdAndNumber));
  if (showing != showing_) co_return;
  _canCloseWindow = true;
  if (node->ActiveInHierarchy()) TextColor();
}

// The reward container of the battle's result lays the icons out and grows them in one after another.
Task<> ItemsGainWindow::GrowIcons(List<UIUtils::ItemConfigIdAndNumber> items) {
  const Ref<GameEndItemContainer> container = _itemContainer->Get<GameEndItemContainer>();
  List<Ptr<ItemSturct>> records;
  for (const auto& item : items) {
    auto record = New<ItemSturct>();
    record->Itemid = item.ItemConfigId;
    record->ItemNum = item.ItemNum;
    records.push_back(std::move(record));
  }
  // The former icons are dropped before the wait, and the new ones are stored only if this is
  // still the latest showing.
  _itemShowViews.clear();
  container->Init();
  // A second showing meanwhile takes over; this one stops.
  const int showing = ++showing_;
  List<Ref<ItemShowView>> views = co_await container->Show(std::move(records));
  if (showing == showing_) _itemShowViews = std::move(views);
}

void ItemsGainWindow::OnClose() {
  if (_isClosed || !_canCloseWindow || flying_) return;
  // With no icons there is no flight to close the window at its end, so it closes here.
  if (_itemShowViews.empty()) {
    FinishWindow();
  } else {
    FlyOnbyOne();
  }
}

void ItemsGainWindow::DoDisable() {
  WindowBase::DoDisable();
  // Ends the TextColor loop on its next frame and makes later taps do nothing.
  _isClosed = true;
}

Task<> ItemsGainWindow::TextColor() {
  TextCurve curve;
  // From 0 to pi the sine goes from 0 up to 1 and back to 0, so the text's alpha fades in and out
  // without turning negative.
  CurveControler controler({&curve}, CurveControler::LoopMods::LoopBack, 0, std::numbers::pi_v<float>);
  while (true) {
    co_await NextFrame(this);
    if (_isClosed) co_return;
    controler.Update(Time::Delta() * 2);
    Color color = _clickText->GetColor();
    color.a = curve.Y;
    _clickText->SetColor(color);
  }
}

// The player is done with the window once the items fly off: the next tap goes to what lies below.
Task<> ItemsGainWindow::FlyOnbyOne() {
  flying_ = true;
  _backGround->Get<Graphic>()->SetRaycastTarget(false);
  // The notice itself goes at once: a title and a "tap" line left over the flight would read as a second notice.
  _backGround->SetActive(false);
  _clickText->node->SetActive(false);
  if (normalTitleImg) normalTitleImg->SetActive(false);
  if (extraTitleImg) extraTitleImg->SetActive(false);
  // Hidden until its turn; AnimationItemFly shows each icon again as it launches.
  for (const Ref<ItemShowView>& view : _itemShowViews) view->SetActive(false);
  while (!_itemShowViews.empty()) {
    co_await WaitSeconds(0.1f, this);
    AnimationItemFly();
  }
}

// Takes the last icon, so its index equals the number still waiting: three icons leave with 2, 1
// and 0. All start from the same point, the origin of _animationO, at 70% of their alpha.
void ItemsGainWindow::AnimationItemFly() {
  const int index = _itemShowViews.Count() - 1;
  const Ref<ItemShowView> view = _itemShowViews[index];
  _itemShowViews.erase(_itemShowViews.begin() + index);
  view->SetActive(true);
  view->node->SetParent(_animationO);
  view->node->SetLocalPosition({});
  for (const Ref<Graphic>& graphic : view->node->GetAllInChildren<Graphic>()) {
    graphic->SetAlpha(graphic->GetColor().a * 0.7f);
  }
  ItemDispearAnimation(view->node, index);
}

Task<> ItemsGainWindow::ItemDispearAnimation(Ref<Node> tran, int index) {
  // Without a curve from the template the icon shrinks evenly from full size to nothing.
  ItemGetCurveScala scale(_curve.IsEmpty() ? Curve::Linear(0, 1, 1, 0) : _curve);
  ItemGetCurvePosy rise;
  CurveControler controler({&scale, &rise}, CurveControler::LoopMods::Once, 0, 1);
  const Vec3 start = tran->Position();
  while (!controler.IsLoopEnd) {
    co_await NextFrame(this);
    controler.Update(Time::Delta());
    // The icon may have been destroyed during the wait, so it is checked before each use.
    if (!tran) co_return;
    tran->SetLocalScale(scale.GetLastY());
    // The difference of two converted points turns the rise into a world offset free of the
    // parent's own position: under a parent scaled by 0.5, a rise of 100 moves the icon by 50.
    tran->SetPosition(start + tran->Parent()->ToWorld(Vec3{rise.GetPos(), 0}) - tran->Parent()->ToWorld({}));
  }
  co_await NextFrame(this);
  if (tran) tran->Destroy();
  // Index 0 launches last and the flights are equally long, so the other icons have finished by
  // now.
  if (index == 0) FinishWindow();
}

}  // namespace game
