#include "ui/tips/TipsMsg.h"

#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

// The fade starts slowly and speeds up towards its end, so that a tip reads for most of its time, as the answer to a
// tap must.
void FadeAll(Ref<Node> tip, float alpha, float seconds) {
  for (const Ref<Graphic>& graphic : tip->GetAllInChildren<Graphic>(true)) {
    if (seconds <= 0) {
      graphic->SetAlpha(alpha);
    } else {
      Tweens::Fade(graphic, alpha, seconds).SetEase(Ease::InCubic).SetUnscaled();
    }
  }
}

}  // namespace

template <class TTips>
void TipQueue<TTips>::MakeCopies(Ref<Node> prototype, Ref<Node> parent, int count) {
  copies_.clear();
  plays_.clear();
  if (!prototype || !parent) return;
  for (int i = 0; i < count; ++i) {
    const Ref<Node> tip = prototype->Instantiate(parent);
    tip->SetName(fmt::format("{}{}", prototype->Name(), i));
    tip->SetLocalScale(1);
    tip->SetActive(false);
    copies_.push_back(tip);
    plays_.push_back(0);
  }
}

template <class TTips>
bool TipQueue<TTips>::StillPlays(const Ref<Node>& copy, int play) const {
  const int index = copies_.IndexOf(copy);
  return index >= 0 && plays_[index] == play && copy->ActiveSelf();
}

template <class TTips>
void TipQueue<TTips>::Push(TTips tips) {
  waiting_.push_back(std::move(tips));
  running_ = true;
}

// Every tip still up goes too, also once the queue has run dry: a window that opens must not find the last tips of
// the one before over it.
template <class TTips>
void TipQueue<TTips>::Stop() {
  running_ = false;
  waiting_.clear();
  for (const Ref<Node>& copy : copies_) {
    if (copy) copy->SetActive(false);
  }
}

template <class TTips>
template <class Play>
void TipQueue<TTips>::Step(const Play& play) {
  if (!running_) return;
  countDown_ -= Time::Delta();
  if (countDown_ > 0) return;
  if (waiting_.empty()) {
    running_ = false;
    return;
  }
  TTips tips = std::move(waiting_.front());
  waiting_.pop_front();
  countDown_ = tips.Gap();
  if (copies_.empty()) return;
  current_ = (current_ + 1) % copies_.Count();
  play(copies_[current_], std::move(tips), ++plays_[current_]);
}

COMPONENT(TipsMsg, Component, FIELDS(_msgItem, _msgList));
COMPONENT(TipsItem, Component, FIELDS(item));
COMPONENT(TipsItemMsg, Component, FIELDS(_msgItem, _msgList));
COMPONENT(ScrollTips, Component, FIELDS(Txt), OPTIONAL(CanvasScaler, ScrollSpeed, SpeedCurve, FastSpeed));
COMPONENT(TipsWithID, Component, FIELDS(TipsID, tipsTxt));

// Text tips

void TipsMsg::OnCreate() { _queue.MakeCopies(_msgItem, _msgList, kTipObjects); }

void TipsMsg::Show(std::string tipsContent, float durationTime, float fadeOutTime) {
  _queue.Push({std::move(tipsContent), durationTime, fadeOutTime});
}

void TipsMsg::ShowFor(std::string reason, std::string tipsContent, float durationTime, float fadeOutTime) {
  if (reason.empty()) return Show(std::move(tipsContent), durationTime, fadeOutTime);
  if (Tips* waiting = _queue.FindWaiting([&](const Tips& tips) { return tips.reason == reason; })) {
    waiting->tipsContent = std::move(tipsContent);
    waiting->durationTime = durationTime;
    waiting->fadeOutTime = fadeOutTime;
    return;
  }
  std::erase_if(reasoned_, [&](const Reasoned& up) { return !_queue.StillPlays(up.tip, up.play); });
  for (const Reasoned& up : reasoned_) {
    if (up.reason != reason) continue;
    if (up.fading) {
      // On its way out: the new one takes its place rather than standing beside it.
      up.tip->SetActive(false);
      break;
    }
    if (const Ref<Node> content = up.tip->Find("Content")) content->Get<Text>()->SetText(tipsContent);
    for (Reasoned& renewed : reasoned_) {
      if (renewed.tip == up.tip && renewed.play == up.play) renewed.stayUntil = Time::Now() + durationTime;
    }
    return;
  }
  _queue.Push({std::move(tipsContent), durationTime, fadeOutTime, std::move(reason)});
}

void TipsMsg::Stop() { _queue.Stop(); }

void TipsMsg::OnLateUpdate() {
  _queue.Step([this](Ref<Node> tip, Tips tips, int play) { Play(tip, std::move(tips), play); });
  KeepShownTipsClear();
}

void TipsMsg::KeepShownTipsClear() {
  std::erase_if(shown_, [&](const Shown& shown) { return !_queue.StillPlays(shown.tip, shown.play); });
  if (shown_.empty()) return;
  const Canvas::Counters& work = Canvas::Work();
  if (work.invalidations == placedInvalidations_ && work.rebuilds == placedRebuilds_) return;
  for (const Shown& shown : shown_) KeepClearOfButtons(shown.tip, shown.fadeOutTime);
  MakeRoomAbove(shown_.back().tip);
  // After the placing, whose own moves count: the next frame finds nothing more to do.
  placedInvalidations_ = work.invalidations;
  placedRebuilds_ = work.rebuilds;
}

namespace {

// What a tip must not hide in the top window: what the player may press (buttons and tabs) and, where the room allows,
// what the window says (its title, a "tap anywhere" line, and pictures of words such as a title's badge, whose
// template tags them as lettering).
constexpr std::string_view kLetteringTag = "Lettering";

struct InTheWay {
  List<Rect> controls, words;
};

InTheWay WhatATipMustNotHide() {
  InTheWay inTheWay;
  // A window opened in this frame is laid out before it is measured.
  Layout::Flush();
  Ref<WindowBase> top;
  if (const Ref<Node> windows = UIManager::Instance().root) {
    for (const Ref<Node>& child : windows->Children()) {
      const Ref<WindowBase> window = child->ActiveInHierarchy() ? child->Get<WindowBase>() : Ref<WindowBase>();
      if (window && (!top || window->Order.Value() > top->Order.Value())) top = window;
    }
  }
  if (!top) return inTheWay;
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  for (const Ref<Button>& button : top->node->GetAllInChildren<Button>()) {
    if (!button->Interactable()) continue;
    // A shade that takes a tap anywhere (the rewards, a new title) is no button that a tip could keep clear of:
    // there the window's words are what a tip must not hide.
    const Rect at = CanvasSpace::ScreenRect(button->node);
    if (at.width >= screen.x * 0.75f && at.height >= screen.y * 0.75f) continue;
    inTheWay.controls.push_back(at);
  }
  for (const Ref<Toggle>& tab : top->node->GetAllInChildren<Toggle>()) {
    if (tab->Interactable()) inTheWay.controls.push_back(CanvasSpace::ScreenRect(tab->node));
  }
  for (const Ref<Text>& words : top->node->GetAllInChildren<Text>()) {
    if (!words->Value().empty() && words->GetColor().a > 0)
      inTheWay.words.push_back(CanvasSpace::ScreenRect(words->node));
  }
  for (const Ref<Graphic>& lettering : top->node->GetAllInChildren<Graphic>()) {
    if (lettering->node->Tag() == kLetteringTag && lettering->GetColor().a > 0)
      inTheWay.words.push_back(CanvasSpace::ScreenRect(lettering->node));
  }
  return inTheWay;
}

}  // namespace

// A tip rises while it fades. It starts where its whole way up crosses none of the top window's buttons and tabs,
// and where, while it is read (until the middle of its fade, when it has lost an eighth of its strength), it stays
// whole on the screen and, where there is such a place, clear of the window's words: at its start point when that is
// clear, else just above or below what is in the way, whichever is nearest. A window with buttons from top to bottom
// (the city's heads-up display) leaves no such place: there the tip stays where it starts, since a tip lifted off the
// screen, or cut at its edge, says nothing at all.
void TipsMsg::KeepClearOfButtons(Ref<Node> tip, float fadeOutTime) const {
  const InTheWay inTheWay = WhatATipMustNotHide();
  if (inTheWay.controls.empty() && inTheWay.words.empty()) return;
  const Vec3 start = tip->Position();
  tip->SetPosition(start + tip->Up() * (kDriftStep * fadeOutTime / kDriftEvery));
  const Rect risen = CanvasSpace::ScreenRect(tip);
  tip->SetPosition(start);
  const Rect at = CanvasSpace::ScreenRect(tip), screen = CanvasSpace::ScreenRect(node);
  if (at.height <= 0 || tip->Size().y <= 0) return;
  const float rise = std::max(0.f, risen.y - at.y), readRise = rise / 2;
  constexpr float kGap = 8;
  const auto clear = [&](float shift, bool keepWordsClear) {
    const Rect way{at.x, at.y + shift, at.width, at.height + rise};
    const Rect read{at.x, at.y + shift, at.width, at.height + readRise};
    if (read.y < screen.y || read.Max().y > screen.Max().y) return false;
    return std::ranges::none_of(inTheWay.controls, [&](const Rect& control) { return control.Overlaps(way); }) &&
           (!keepWordsClear ||
            std::ranges::none_of(inTheWay.words, [&](const Rect& words) { return words.Overlaps(read); }));
  };
  for (const bool keepWordsClear : {true, false}) {
    std::optional<float> best;
    const auto consider = [&](float shift) {
      if ((!best || std::abs(shift) < std::abs(*best)) && clear(shift, keepWordsClear)) best = shift;
    };
    consider(0);
    for (const Rect& control : inTheWay.controls) {
      consider(control.Max().y + kGap - at.y);
      consider(control.y - kGap - (at.height + rise) - at.y);
    }
    if (keepWordsClear) {
      for (const Rect& words : inTheWay.words) {
        consider(words.Max().y + kGap - at.y);
        consider(words.y - kGap - (at.height + readRise) - at.y);
      }
    }
    if (!best) continue;
    Vec3 local = tip->LocalPosition();
    local.y += *best * tip->Size().y / at.height;
    tip->SetLocalPosition(local);
    return;
  }
}

// Tips still up move above the new one, newest lowest, so that each stays legible while it fades.
void TipsMsg::MakeRoomAbove(Ref<Node> tip) const {
  float floor = tip->LocalPosition().y + tip->Size().y;
  for (int i = _msgList->ChildCount() - 1; i >= 0; --i) {
    const Ref<Node> other = _msgList->Child(i);
    if (other == tip || !other->ActiveSelf()) continue;
    Vec3 at = other->LocalPosition();
    if (at.y < floor) {
      at.y = floor;
      other->SetLocalPosition(at);
    }
    floor = at.y + other->Size().y;
  }
}

// A copy that was stopped, or taken by a later tip, is left to whoever has it now.
Task<> TipsMsg::Play(Ref<Node> tip, Tips tips, int play) {
  tip->SetActive(true);
  tip->SetLocalPosition(StartPoint);
  KeepClearOfButtons(tip, tips.fadeOutTime);
  MakeRoomAbove(tip);
  shown_.push_back({tip, play, tips.fadeOutTime});
  if (const Ref<Node> content = tip->Find("Content")) content->Get<Text>()->SetText(tips.tipsContent);
  tip->SetSiblingIndex(kTipObjects);
  FadeAll(tip, 1, 0);
  if (tips.reason.empty()) {
    co_await WaitSeconds(tips.durationTime, tip);
  } else {
    reasoned_.push_back({tip, play, tips.reason, Time::Now() + tips.durationTime});
    const auto mine = [this, tip, play]() -> Reasoned* {
      for (Reasoned& up : reasoned_) {
        if (up.tip == tip && up.play == play) return &up;
      }
      return nullptr;
    };
    // A renewal while it stays moves the end of its stay on.
    for (Reasoned* up = mine(); up && up->stayUntil > Time::Now() && _queue.StillPlays(tip, play); up = mine()) {
      co_await WaitSeconds(static_cast<float>(up->stayUntil - Time::Now()), tip);
    }
    if (Reasoned* up = mine()) up->fading = true;
  }
  // Once it rises it keeps its way.
  std::erase_if(shown_, [&](const Shown& shown) { return shown.tip == tip && shown.play == play; });
  if (!_queue.StillPlays(tip, play)) co_return;
  FadeAll(tip, 0, tips.fadeOutTime);
  const Ptr<Timer> drift =
      Timer::EndlessRepeat(kDriftEvery, {tip, [tip] { tip->SetPosition(tip->Position() + tip->Up() * kDriftStep); }})
          ->BindHost(tip);
  co_await WaitSeconds(tips.fadeOutTime, tip);
  drift->Kill();
  if (_queue.StillPlays(tip, play)) tip->SetActive(false);
}

// Item tips

void TipsItem::ShowData(int id, int count) {
  item->SetConfigId(id, 0, true);
  if (const Ref<Text> number = item->vNum) number->SetText(Format(" {0}", count));
}

void TipsItemMsg::OnCreate() { _queue.MakeCopies(_msgItem, _msgList, maxCount + 1); }

void TipsItemMsg::Show(int id, int count, float durationTime, float fadeOutTime) {
  if (canAccpect) Add({id, count, durationTime, fadeOutTime});
}

void TipsItemMsg::ShowAndIgnorePause(int id, int count, float durationTime, float fadeOutTime) {
  Add({id, count, durationTime, fadeOutTime});
}

void TipsItemMsg::Add(Tips tips) {
  if (_queue.Waiting() >= maxPoolCount) return;
  _queue.Push(tips);
}

void TipsItemMsg::Pause(bool ClearBefore) {
  if (ClearBefore) Stop();
  canAccpect = false;
}

void TipsItemMsg::Resume() { canAccpect = true; }

void TipsItemMsg::Stop() { _queue.Stop(); }

void TipsItemMsg::OnLateUpdate() {
  _queue.Step([this](Ref<Node> tip, Tips tips, int play) { Play(tip, tips, play); });
}

Task<> TipsItemMsg::Play(Ref<Node> tip, Tips tips, int play) {
  tip->SetActive(true);
  tip->SetLocalPosition({});
  tip->Get<TipsItem>()->ShowData(tips.id, tips.count);
  tip->SetAsLastSibling();
  co_await WaitSeconds(tips.lastTime, tip);
  if (_queue.StillPlays(tip, play)) tip->SetActive(false);
}

// The marquee

void ScrollTips::Show(std::string tipsContent, bool isFirst) {
  AddTask(std::move(tipsContent), isFirst);
  node->SetActive(true);
  if (!running_) Do();
}

void ScrollTips::AddTask(std::string tipsContent, bool isFirst) {
  if (isFirst) {
    Tasks.push_front(std::move(tipsContent));
  } else {
    Tasks.push_back(std::move(tipsContent));
  }
  if (state_ == State::Normal && Tasks.size() > 20) state_ = State::Fast;
}

void ScrollTips::TaskDone() {
  if (state_ == State::Fast && Tasks.size() <= 4) state_ = State::Normal;
}

float ScrollTips::GetSpeed() const { return state_ == State::Fast ? ScrollSpeed * FastSpeed : ScrollSpeed; }

float ScrollTips::ReferenceWidth() const {
  const Ref<engine::CanvasScaler> scaler = CanvasScaler ? CanvasScaler : node->GetInParent<engine::CanvasScaler>();
  return scaler ? scaler->referenceSize.x : kDesignSize.x;
}

Task<> ScrollTips::Do() {
  running_ = true;
  while (!Tasks.empty()) {
    const Ref<Node> line = Txt->node;
    Txt->SetText(Tasks.front());
    Tasks.pop_front();
    line->SetAnchoredPosition({0, 0});
    const float width = ReferenceWidth();
    const float distance = width + Txt->PreferredWidth();
    float travelled = 0;
    while (travelled < distance) {
      co_await NextFrame(this);
      const float factor = SpeedCurve.IsEmpty() ? 1 : SpeedCurve.Evaluate(travelled / width);
      travelled += factor * GetSpeed() * Time::Delta();
      line->SetAnchoredPosition({-travelled, 0});
    }
    TaskDone();
  }
  running_ = false;
  node->SetActive(false);
}

void TipsWithID::OnFirstFrame() {
  if (!tipsTxt) return;
  if (UIUtils::GetTipMsgById(TipsID)) tipsTxt->SetText(UIUtils::GetTipsById(TipsID));
}

}  // namespace game
