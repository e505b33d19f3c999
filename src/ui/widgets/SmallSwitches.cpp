/*
 * Switches pages by tabs, slides a tag over options, shows a message count and scrolls queued
 * messages. A change of tab hides the old page, restacks the tabs, shows the new page and, if
 * asked, tells its components. The tag and the strip go on from their tweens' completion: the tag
 * takes its new label on arrival, and the strip calls Show again until its queue is empty.
 */
#include "ui/widgets/SmallSwitches.h"

#include "common/text/Format.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {
namespace {

constexpr float kPastTheEnd = 50;

}  // namespace

COMPONENT(TabPageController, Component, OPTIONAL(TopDepth, DefaultPage));
COMPONENT(TagSwitchButton, Component, FIELDS(btns, tagValue, onComplete), OPTIONAL(animationTime),
          ACTIONS(OnClick_SelectBtn, SetSwitch));
COMPONENT(UINewMesssageItem, Component, OPTIONAL(numLbl));
COMPONENT(WorldMsgBlock, Component, FIELDS(image, msgText), OPTIONAL(speed), ACTIONS(Show, Close));

// ---- Title tabs

void TabPageController::OnCreate() { Init(); }

void TabPageController::Init() {
  // Lets Init be called ahead of OnCreate, or more than once, without choosing the default page
  // again.
  if (_inited) return;
  // Tabs supplied beforehand are kept; the children are searched only when there are none.
  if (Titles.empty()) {
    for (const Ref<Component>& component : node->GetAllInChildren<Component>(true)) {
      if (auto* title = dynamic_cast<ITabTitle*>(component.Get())) Titles.push_back(title);
    }
  }
  for (ITabTitle* title : Titles) {
    title->SetContainer(this);
    // A page left active takes precedence over the configured default; with several, the last in
    // the list wins.
    if (const Ref<Node> page = title->TitlePage(); page && page->ActiveSelf()) DefaultPage = page;
  }
  ShowDefaultPage();
  _inited = true;
}

void TabPageController::ShowDefaultPage() {
  for (ITabTitle* title : Titles) {
    if (title->TitlePage() == DefaultPage) {
      SelectTitle(title, false);
      return;
    }
  }
}

void TabPageController::SelectTitle(ITabTitle* title, bool sendMessage) {
  if (title == SelectedTitle) return;
  if (SelectedTitle) {
    const Ref<Node> old = SelectedTitle->TitlePage();
    // Tabs may share a page, which then stays on instead of being switched off and on again.
    if (old && old->ActiveSelf() && old != title->TitlePage()) old->SetActive(false);
  }
  // Comes before the page check, so a tab without a page is still marked as selected.
  UpdateTabTitles(title);
  const Ref<Node> page = title->TitlePage();
  if (!page) return;
  if (!page->ActiveSelf()) page->SetActive(true);
  if (!sendMessage) return;
  const Ref<Node> tab = title->TitleGameObject();
  // The size is read on each pass, so the index stays in range if a handler changes the
  // components.
  for (size_t i = 0; i < page->RawComponents().size(); ++i) {
    Component& component = *page->RawComponents()[i];
    if (const ActionEntry* action = component.Type().FindAction(SwitchTitleMessage)) {
      Guard(SwitchTitleMessage, [&] { action->call(component, {.value = &tab, .type = &typeid(const Ref<Node>*)}); });
    }
  }
}

void TabPageController::UpdateTabTitles(ITabTitle* selected) {
  SelectedTitle = selected;
  const int at = Titles.IndexOf(selected);
  for (int i = 0; i < Titles.Count(); ++i) {
    // Depth falls by one per place from the chosen tab: with TopDepth 10 and the second of four
    // chosen, the depths are 9, 10, 9 and 8.
    Titles[i]->SetDepth(TopDepth - std::abs(at - i));
    Titles[i]->OnSelected(Titles[i] == selected);
  }
}

// ---- Tag switch

void TagSwitchButton::OnClick_SelectBtn(int btnId) { PlayAnimation(btnId, animationTime); }
// Takes the same path with no duration, so the label and the event still come from OnComplete.
void TagSwitchButton::SetSwitch(int btnId) { PlayAnimation(btnId, 0); }

void TagSwitchButton::PlayAnimation(int btnId, float time) {
  const Ref<Text> option = btns.at(btnId);
  str = option->Value();
  // The parents are what is moved and measured. Their local positions match only if both parents
  // share the same origin.
  Tweens::LocalMoveX(tagValue->node->Parent(), option->node->Parent()->LocalPosition().x, time)
      .SetEase(Ease::Linear)
      .OnComplete({this, &TagSwitchButton::OnComplete});
}

void TagSwitchButton::OnComplete() {
  // Listeners run before the tag's text changes; during the event the new label is in str.
  onComplete.Raise();
  tagValue->SetText(str);
}

// ---- New message count

void UINewMesssageItem::SetCount(int count) {
  SetActive(count >= 1);
  if (count >= 1 && numLbl) numLbl->SetText(ToText(count));
}

// ---- Message strip

void WorldMsgBlock::OnFirstFrame() {
  queueMsg.clear();
  Show();
}

// Only queues the message; a hidden strip starts moving when Show is called.
void WorldMsgBlock::AddMsg(std::string_view msg) { queueMsg.emplace_back(msg); }

void WorldMsgBlock::Show() {
  if (queueMsg.empty()) {
    Close();
    return;
  }
  SetActive(true);
  msgText->SetText(queueMsg.front());
  queueMsg.pop_front();
  msgText->node->SetAnchoredPosition({0, 0});
  // Far enough for the text to leave the strip, measured after the text is put back at its start.
  // A strip 400 wide, a text of 150 and a local x of 0 give 600, which takes 120 seconds at 0.2
  // per unit, so long and short texts move equally fast.
  const float distance = image->node->LocalRect().width + Layout::PreferredWidth(msgText->node) -
                         msgText->node->LocalPosition().x + kPastTheEnd;
  targetPos = {-distance, 0, 0};
  Tweens::LocalMove(msgText->node, targetPos, distance * speed)
      .SetEase(Ease::Linear)
      .OnComplete({this, &WorldMsgBlock::Show});
}

void WorldMsgBlock::Close() { SetActive(false); }

}  // namespace game
