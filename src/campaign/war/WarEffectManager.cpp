/*
 * Scrolls the war map to a chosen object, shows pooled effects on it and floats numbers for damage
 * and healing. The camera part turns node positions into either an anchored move of the content or
 * a change of the scroll view's normalised position. Effects and numbers are fetched by name from
 * the UI assets, placed under a parent and later handed back to the object pool: by a timer, by
 * the end of their animation or by an explicit release. The effect list holds the nodes not yet
 * handed back, and ReleaseEffect acts only on a node it finds there.
 */
#include "campaign/war/WarEffectManager.h"

#include <algorithm>
#include <cmath>

#include "assets/AC_UI.h"
#include "common/animate/ProgressiveUpdater.h"
#include "common/text/Format.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr float kCenterOnItemSeconds = 3;

// Below the low end gives the low end; anything else that is out of range the high end, also when the range is
// inverted because the content is smaller than the view.
float Hold(float value, float low, float high) {
  if (value < low) return low;
  // Content 800 wide in a view of 1000 gives low 100 and high -100: a value of 0 has already
  // returned 100 above, while 150 ends here with -100.
  if (value > high || low > high) return high;
  return value;
}

Ref<Node> MakeEffect(std::string_view name, const Ref<Node>& under) {
  const Ref<Node> effect = AC_UI::GetAssetFromUI<Node>(name, under);
  if (!effect) throw StateError(Format("{0} not found! BattleRaiseViewObj", name));
  effect->SetLocalScale(1.f);
  return effect;
}

}  // namespace

COMPONENT(WarCameraManager, Component, FIELDS(scrollRect, viewPointTransform, contentTransform), OPTIONAL(speed));
COMPONENT(WarEffectManager, Component, OPTIONAL(parent));
COMPONENT(WarDamageManager, Component, OPTIONAL(parent));

// ---- Camera

WarCameraManager::Aim WarCameraManager::CenterTarget(Vec2 contentSize, Vec2 viewSize, Vec2 contentCentre, Vec2 target,
                                                     float speed) {
  // Content 2000 by 1000 in a view of 1000 by 600 may move its centre by 500 and 200 either way. A
  // target at (700, -100) asks for (-700, 100) and gets (-500, 100).
  const Vec2 half = (contentSize - viewSize) / 2.f;
  const Vec2 low = -half, high = half;
  const Vec2 wanted = -target;
  const Vec2 end{Hold(wanted.x, low.x, high.x), Hold(wanted.y, low.y, high.y)};
  const float diagonal = glm::length(high - low);
  // The time is the share of the range's diagonal that is travelled. From (0, 0) to (-500, 100) is
  // about 510 of 1077, so a speed of 0.3 gives about 0.14 seconds. The test avoids a division by
  // zero when content and view are equally large.
  const float duration = diagonal > 0 ? glm::length(end - contentCentre) / diagonal * speed : 0;
  return {end, duration};
}

void WarCameraManager::CenterToSelected(Ref<Node> selected, bool vertical, bool horizontal) {
  if (!selected || !contentTransform || !viewPointTransform) return;
  // Scrolling still under way would pull the content against the move started below.
  if (scrollRect) scrollRect->StopMovement();
  const Vec2 contentSize = contentTransform->Size(), viewSize = viewPointTransform->Size();
  // The content hangs from a point of the view by its pivot; its centre is counted from the view's centre.
  const Vec2 hang = contentTransform->AnchorMin() * viewSize + (Vec2{0.5f} - contentTransform->Pivot()) * contentSize -
                    viewSize / 2.f;
  // Map objects stand on layers anchored at the content's lower left corner.
  const Vec2 layer = selected->Parent() ? selected->Parent()->AnchoredPosition() : Vec2{0};
  // Taking off half the content turns a position counted from the lower left corner into one from
  // the centre, as CenterTarget expects: x 1700 in a content 2000 wide becomes 700.
  const Vec2 target = layer + selected->AnchoredPosition() - contentSize / 2.f;
  const Vec2 now = contentTransform->AnchoredPosition();
  const Aim aim = CenterTarget(contentSize, viewSize, now + hang, target, speed);
  // The aim is a place for the content's centre; taking off the same hang that was added to the
  // present position turns it back into an anchored position.
  const Vec2 end = aim.position - hang;
  // An axis that was not asked for keeps its present coordinate, though the duration still counts
  // the way on both axes.
  const Vec2 to{horizontal ? end.x : now.x, vertical ? end.y : now.y};
  if (aim.duration <= 0) {
    contentTransform->SetAnchoredPosition(to);
    return;
  }
  Tweens::AnchoredMove(contentTransform, to, aim.duration);
}

void WarCameraManager::CenterOnItem(Ref<Node> target) {
  if (!target || !scrollRect || !viewPointTransform || !contentTransform) return;
  const Ref<Node> scroll = scrollRect->node;
  // Both centres are brought into the scroll node's local space, so that their distance is in the
  // same units as the sizes it is divided by.
  const Vec3 item = GetWorldPointInWidget(scroll, GetWidgetWorldPoint(target));
  const Vec3 view = GetWorldPointInWidget(scroll, GetWidgetWorldPoint(viewPointTransform));
  Log::Info("Item Anchor Pos In Scroll: ({}, {})", item.x, item.y);
  Log::Info("Target Anchor Pos In Scroll: ({}, {})", view.x, view.y);
  const Vec2 offset = NormalisedOffset(view, item, contentTransform->Size(), viewPointTransform->Size());
  const Vec2 from = scrollRect->NormalizedPosition();
  // An item 250 to the right of the view's centre, with 1000 of content beyond the view, gives an
  // offset of -0.25, so 0.5 becomes 0.75. The clamp stops at the content's edges.
  const Vec2 to = glm::clamp(from - offset, Vec2{0}, Vec2{1});
  scrollRect->StopMovement();
  // Start and end are captured once and blended by t from 0 to 1. The scroll view is tested at
  // each step because it may go away during the run.
  Tweens::Value(this, 0, 1, kCenterOnItemSeconds, {this, [this, from, to](float t) {
                                                     if (scrollRect)
                                                       scrollRect->SetNormalizedPosition(from + (to - from) * t);
                                                   }});
}

Vec2 WarCameraManager::NormalisedOffset(Vec2 view, Vec2 target, Vec2 contentSize, Vec2 viewportSize) {
  const Vec2 d = view - target, extent = contentSize - viewportSize;
  return {extent.x != 0 ? d.x / extent.x : 0, extent.y != 0 ? d.y / extent.y : 0};
}

Vec3 WarCameraManager::GetWidgetWorldPoint(const Ref<Node>& target) {
  // The local position is that of the pivot. With a width of 100 and a pivot at 0, the centre lies
  // 50 further right.
  const Vec2 size = target->Size(), pivot = target->Pivot();
  const Vec3 local = target->LocalPosition() + Vec3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
  return target->Parent() ? target->Parent()->ToWorld(local) : local;
}

Vec3 WarCameraManager::GetWorldPointInWidget(const Ref<Node>& target, Vec3 worldPoint) {
  // The fourth component of 1 makes the matrix apply its translation too, as a point needs.
  return Vec3{glm::inverse(target->WorldMatrix()) * Vec4{worldPoint, 1}};
}

// ---- Effects

Tween WarEffectTween::CreateEffect(Ref<Node> effect, float duration) {
  // The node is only shown and hidden here; it is not handed to the pool, so it stays with the
  // caller.
  if (effect) effect->SetActive(true);
  return Tweens::DelayedCall(duration, {effect,
                                        [effect] {
                                          if (effect) effect->SetActive(false);
                                        }})
      .SetUnscaled();
}

Ref<Node> WarEffectManager::CreateEffect(WarEffectType type, Vec2 pos, float duration) {
  if (type == WarEffectType::None || static_cast<int32_t>(type) > static_cast<int32_t>(WarEffectType::Buff)) {
    return {};
  }
  if (!parent) return {};
  return CreateEffectWithParent(GodsWarUtil::EffectTypeToItemName(type), parent, pos, duration);
}

Ref<Node> WarEffectManager::CreateEffectWithParent(std::string_view effectName, Ref<Node> under, Vec2 pos,
                                                   float duration) {
  const Ref<Node> effect = MakeEffect(effectName, under);
  // The node is listed before its timer is set, since ReleaseEffect passes over a node that is not
  // in the list.
  effects.push_back(effect);
  effect->SetAnchoredPosition(pos);
  effect->SetActive(true);
  if (duration > 0) {
    Tweens::DelayedCall(duration, {this, [this, effect] { ReleaseEffect(effect); }}).SetUnscaled();
  }
  return effect;
}

void WarEffectManager::ReleaseEffect(Ref<Node> effect) {
  const auto found = std::ranges::find(effects, effect);
  // A node that was already released, by ReleaseAll for instance, is no longer listed, so a late
  // timer does not hand it to the pool a second time.
  if (found == effects.end()) return;
  effects.erase(found);
  if (effect) AC_UI::Container().ReleaseToGameObjectPool(effect);
}

void WarEffectManager::ReleaseAll() {
  for (const Ref<Node>& effect : effects) {
    if (effect) AC_UI::Container().ReleaseToGameObjectPool(effect);
  }
  effects.clear();
}

void WarEffectManager::OnDestroy() { ReleaseAll(); }

// ---- Numbers

void WarDamageManager::ShowData(int32_t number, Vec2 pos, bool isEnemy, bool heal) {
  if (!parent) return;
  const Ref<Node> view = MakeEffect(heal ? "WarRaiseHeal" : "WarRaiseDamage", parent);
  view->SetAnchoredPosition(pos);
  // The side matters only for healing; damage has one colour for both.
  const Color colour = !heal ? ColorUtils::DAMAGE : isEnemy ? ColorUtils::HEAL_ENEMY : ColorUtils::HEAL_MY;
  if (const auto text = view->GetInChildren<Text>(true)) {
    text->SetText(std::to_string(number));
    // The text keeps its own alpha and takes only red, green and blue, whereas the picture below
    // takes the whole colour.
    text->SetColor({colour.r, colour.g, colour.b, text->GetColor().a});
  }
  if (const auto picture = view->GetInChildren<Image>(true)) picture->SetColor(colour);
  const Ref<ProgressiveUpdater> updater = view->GetInChildren<ProgressiveUpdater>(true);
  // Without an updater no completion would ever hand the view back, so it returns to the pool at
  // once.
  if (!updater) {
    AC_UI::Container().ReleaseToGameObjectPool(view);
    return;
  }
  // The view keeps its place for the whole run, whatever moves its parts; then it goes back to the pool.
  const auto stay = updater->OnProgressUpdate.Add(view, [view, pos](float) {
    if (view) view->SetAnchoredPosition(pos);
  });
  // The position handler goes before the view returns to the pool; left in place, it would drag a
  // later number shown with the same view back to this position.
  updater->OnComplete = {view, [view, updater, stay] {
                           if (updater) updater->OnProgressUpdate.Remove(stay);
                           if (view) AC_UI::Container().ReleaseToGameObjectPool(view);
                         }};
  // This comes after both callbacks are set, so that whatever it triggers finds them in place.
  if (updater->IsComplete()) updater->Trigger();
}

}  // namespace game
