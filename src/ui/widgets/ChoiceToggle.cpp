/*
 * Clones template nodes into a segmented switch and fills a drop-down list from pooled rows. In
 * the switch, `Setup` makes one segment per name and leaves the knob to a coroutine that runs
 * after layout; a tap goes to `ToggleTo`, and the end of its tween, not the tap itself, records
 * the new index and tells the owner. In the list, `Show` must run first, because a row tap needs
 * the owner link, index and labels it stores. Head taps and single-choice row taps both end in
 * `SetOpen`, which shows, fits and reports the body.
 */
#include "ui/widgets/ChoiceToggle.h"

#include <algorithm>

#include "assets/AudioManagerExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"

#include "common/text/Format.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/lists/UIGridCount.h"

namespace game {
namespace {

constexpr float kSlideSeconds = 0.2f;

}  // namespace

COMPONENT(ChoiceToggle, Component, FIELDS(MoveHandle, LeftItem, RightItem, MiddleItem, MoveHandleText),
          OPTIONAL(InitToggglePos), ACTIONS(SampleSetUp));
COMPONENT(SlidDownUiItem, Component, FIELDS(Name), OPTIONAL(HighLisghtObg, NormalTextColor, HighlightTextColor),
          ACTIONS(OnClicked));
COMPONENT(SlidDownUi, Component, FIELDS(MainLable, ItemMod, Body), ACTIONS(OnHeadClicked, TestSlid));

// ---- ChoiceToggle

void ChoiceToggle::Setup(const List<std::string>& toggleNameList, Callback<void(int)> onToggleChange, int defualtPos) {
  // -1 skips this block and keeps the stored start. A start outside the names returns before the
  // teardown below, so the old segments and callback stay in use.
  if (defualtPos != -1) {
    InitToggglePos = defualtPos;
    if (defualtPos < 0 || defualtPos >= toggleNameList.Count()) {
      Log::Error("错误的索引");
      return;
    }
  }
  for (const Ref<Node>& item : {LeftItem, RightItem, MiddleItem}) item->SetActive(false);
  for (const ChoiceToggleItem& item : _allItems) {
    if (item.Transform) item.Transform->Destroy();
  }
  _allItems.clear();
  OnToggled = std::move(onToggleChange);
  // By now the old segments are gone and the callback is replaced, so a list of fewer than two
  // names leaves the switch without segments.
  if (toggleNameList.Count() < 2) {
    Log::Error("长度不符合");
    return;
  }
  const int count = toggleNameList.Count();
  for (int i = 0; i < count; ++i) {
    // The ends have models of their own: four names use left, middle, middle, right, and two names
    // use just left and right.
    const Ref<Node> model = i == 0 ? LeftItem : i == count - 1 ? RightItem : MiddleItem;
    const Ref<Node> copy = model->Instantiate(MiddleItem->Parent());
    copy->SetName(Format("{0}{1}", model->Name(), i));
    copy->SetLocalScale(MiddleItem->LocalScale());
    copy->SetActive(true);
    // Each model needs a child `img` with an `Image`, and under it a `text` with a `Text`; the
    // label is written right after this without a null check.
    ChoiceToggleItem item{.Text = copy->Find("img/text")->Get<Text>(),
                          .ActionButtonl = copy->GetInChildren<Button>(true),
                          .Img = copy->Find("img")->Get<Image>(),
                          .Index = i,
                          .Transform = copy};
    item.Text->SetText(toggleNameList[i]);
    item.ActionButtonl->onClick.Add(this, [this, i, count] {
      // Two positions make one switch: while a flip of either is out, neither flips again.
      if (count == 2 && std::ranges::any_of(_allItems, [](const ChoiceToggleItem& each) {
            return each.ActionButtonl && PressHold::AwaitsAnswer(*each.ActionButtonl);
          }))
        return;
      // With two segments it doesn't matter which one was tapped: from 0 either goes to 1, from 1
      // either goes to 0. With more, the tapped index is the target.
      ToggleTo(count == 2 ? (_toglledIndexPos == 0 ? 1 : 0) : i, true);
    });
    _allItems.push_back(item);
  }
  // Not awaited: `Setup` returns before the knob is placed, so `GetToggleIndex` can still give the
  // earlier position right afterwards.
  PlaceAfterLayout();
}

// Twice: the second time the new segments' layout has settled.
Task<> ChoiceToggle::PlaceAfterLayout() {
  for (int pass = 0; pass < 2; ++pass) {
    co_await EndOfFrame(this);
    // A kept start may not fit a shorter list: with 4 stored and three new names nothing is moved.
    // Passing false places the knob without sound, slide time or callback.
    if (InitToggglePos >= 0 && InitToggglePos < _allItems.Count()) ToggleTo(InitToggglePos, false);
  }
}

void ChoiceToggle::ToggleTo(int index, bool invoke) {
  const ChoiceToggleItem& item = _allItems.at(index);
  const Vec3 target = item.Text->node->Position();
  // Already on this segment: the knob and its label are put right at once, with no sound and no
  // callback even for a tap. This also lets the second layout pass correct a position taken too
  // early.
  if (index == _toglledIndexPos) {
    MoveHandleText->SetText(item.Text->Value());
    MoveHandle->SetPosition(target);
    return;
  }
  if (invoke) AudioManagerExtension::PlaySound(AC_Audio::Items::shezhi_huadong);
  // A tap's slide is part of its press, which holds the button until the slide has told the change and what that
  // sent has ended.
  const Ptr<PressClaim> sliding = invoke ? PressHold::Claim("its knob's slide") : nullptr;
  // The lambda keeps the index and looks the segment up again, because `item` refers into a list
  // that `Setup` can rebuild during the slide. The index is stored before `OnToggled`, so a
  // handler that asks `GetToggleIndex` gets the new one, and the claim ends after the handler has
  // returned.
  Tweens::Move(MoveHandle, target, invoke ? kSlideSeconds : 0).OnComplete({this, [this, index, invoke, sliding] {
                                                                             MoveHandleText->SetText(
                                                                                 _allItems.at(index).Text->Value());
                                                                             _toglledIndexPos = index;
                                                                             if (invoke && OnToggled) OnToggled(index);
                                                                             if (sliding) sliding->End();
                                                                           }});
}

void ChoiceToggle::SampleSetUp() {
  Setup({"0", "1", "2", "3", "4"}, {kNoOwner, [](int index) { Log::Info("切换到了{}号", index); }}, 2);
}

// ---- SlidDownUiItem

void SlidDownUiItem::Selcted(bool isSelected) {
  for (const Ref<Node>& obj : HighLisghtObg) {
    if (obj) obj->SetActive(isSelected);
  }
  Name->SetColor(isSelected ? HighlightTextColor : NormalTextColor);
  IsSelected = isSelected;
}

void SlidDownUiItem::OnClicked() {
  if (Slide) Slide->OnItemClicked(Index);
}

// ---- SlidDownUi

SlidDownUi::SlidDownUi() = default;
// Defined here because the header only forward-declares `GoPool`, and `unique_ptr` needs the
// complete type to delete it.
SlidDownUi::~SlidDownUi() = default;

// The pool is made at the first call, so `ItemMod` must be set by then; changing it later doesn't
// alter a pool that exists.
GoPool<SlidDownUiItem>& SlidDownUi::GetPool() {
  if (!_pool) _pool = std::make_unique<GoPool<SlidDownUiItem>>(ItemMod);
  return *_pool;
}

void SlidDownUi::Show(const List<std::string>& itemList, Callback<void(int)> onItemClicked, int delfaultSelect,
                      bool isOpen) {
  _labelList = itemList;
  _itemSelectedAction = std::move(onItemClicked);
  // The old rows go back before new ones are taken, so a row may return with its former state.
  // That is why the loop writes index, label, owner and mark on each one.
  for (const Ref<SlidDownUiItem>& item : Items) GetPool().Recycle(item);
  Items = {};
  for (int i = 0; i < itemList.Count(); ++i) {
    const Ref<SlidDownUiItem> item = GetPool().Get(true);
    item->Index = i;
    item->Name->SetText(itemList[i]);
    item->Slide = this;
    item->Selcted(false);
    // The default row is marked and named in the head without calling the callback. With -1, or an
    // index past the end, no row is marked and the head keeps its text.
    if (delfaultSelect >= 0 && delfaultSelect == i) {
      item->Selcted(true);
      MainLable->SetText(itemList[i]);
    }
    Items.push_back(item);
  }
  SetOpen(isOpen);
}

void SlidDownUi::SetOpen(bool isOpen) {
  Body->SetActive(isOpen);
  // Fitting comes after activation because it measures the body's layout, and `OnOpenInvoke` comes
  // last so that `IsOpen` already agrees with what it is told. It fires even when the state hasn't
  // changed.
  if (isOpen) FitBody();
  _isOpen = isOpen;
  if (OnOpenInvoke) OnOpenInvoke(isOpen, this);
}

void SlidDownUi::OnHeadClicked() { SetOpen(!_isOpen); }

// The body is as tall as its entries, but ends above the screen's bottom edge; what does not fit scrolls.
void SlidDownUi::FitBody() {
  const Ref<Node> list = Body->Find("list");
  const Ref<Node> content = list ? list->Find("content") : nullptr;
  if (!content) return;
  Layout::RebuildNow(Body);
  const float wanted = Layout::PreferredHeight(content);
  const Rect listOnScreen = CanvasSpace::ScreenRect(list);
  // Screen pixels per canvas unit. A list without height gives 0, which skips the screen limit and
  // leaves the wanted height.
  const float pixelsPerUnit = list->Size().y > 0 ? listOnScreen.height / list->Size().y : 0;
  float room = wanted;
  if (pixelsPerUnit > 0) {
    constexpr float kMargin = 12;  // canvas units between the body and the screen's edge
    const float bodyBelowList = listOnScreen.y - CanvasSpace::ScreenRect(Body).y;
    const float top = listOnScreen.y + listOnScreen.height;
    // Say the list is 200 units high and drawn 400 pixels high, so 2 pixels per unit, with its
    // bottom at 500 and the body's at 480. The top is 900, and the room is (900 - 20) / 2 - 12 =
    // 428 units: content of 600 is cut to 428, content of 300 keeps 300.
    room = (top - bodyBelowList) / pixelsPerUnit - kMargin;
  }
  const float itemHeight = ItemMod ? ItemMod->node->Size().y : 0;
  // One row's height is the floor, even when the room is smaller or negative.
  list->SetHeight(std::max(std::min(wanted, room), itemHeight));
  Layout::RebuildNow(Body);
}

void SlidDownUi::OnItemClicked(int id) {
  // In single-choice mode the marks, head label and closing are done before the owner's callback,
  // so the callback may reopen or refill the list. Otherwise the tap changes nothing here and is
  // only passed on.
  if (_isSelectOnlyOne) {
    for (const Ref<SlidDownUiItem>& item : Items) item->Selcted(item->Index == id);
    MainLable->SetText(_labelList.at(id));
    SetOpen(false);
  }
  if (_itemSelectedAction) _itemSelectedAction(id);
}

Ref<SlidDownUi> SlidDownUi::SetSelctedOnlyOne(bool isSelectOnlyOne) {
  _isSelectOnlyOne = isSelectOnlyOne;
  return this;
}

Ref<SlidDownUi> SlidDownUi::SetAutoToggle(bool isAuto) {
  _autoToggle = isAuto;
  return this;
}

void SlidDownUi::TestSlid() {
  Show({"00", "11", "22", "33", "44", "55", "66", "77", "88"}, {kNoOwner, [](int index) { Log::Info("{}", index); }}, 0,
       false);
}

}  // namespace game
