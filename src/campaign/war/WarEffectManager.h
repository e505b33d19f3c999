#pragma once

#include "campaign/map/GodsWarUtil.h"
#include "common/Prelude.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

/// Scrolls the map so that a chosen object comes to the middle of the view, as far as the map reaches.
class WarCameraManager : public Component {
  REFLECTED;

 public:
  Ref<ScrollRect> scrollRect;
  Ref<Node> viewPointTransform, contentTransform;
  /// The seconds a sweep across the whole reachable range takes.
  float speed = 0.3f;

  struct Aim {
    Vec2 position;
    float duration = 0;
  };
  /// Where the content's centre goes, from the view's centre, so that `target` (from the content's centre) comes to
  /// the view's centre; `contentCentre` is where it is now. The centre stays within the range in which the content
  /// covers the view; a content smaller than the view is held at the range's low end when the aim falls below it, else
  /// at its high end. A range without extent takes 0 seconds.
  static Aim CenterTarget(Vec2 contentSize, Vec2 viewSize, Vec2 contentCentre, Vec2 target, float speed);
  void CenterToSelected(Ref<Node> selected, bool vertical, bool horizontal);
  /// The same aim reached through the scroll view's normalised position, over three seconds. An axis on which the
  /// content is no larger than the view does not move.
  void CenterOnItem(Ref<Node> target);
  /// The shift of the scroll view's normalised position that brings `target` (`view` and `target` being centres in the
  /// scroll view's space) to the view's centre; 0 on an axis without extent.
  static Vec2 NormalisedOffset(Vec2 view, Vec2 target, Vec2 contentSize, Vec2 viewportSize);

  /// The world position of a rectangle's centre.
  static Vec3 GetWidgetWorldPoint(const Ref<Node>& target);
  /// A world point in the local space of `target`.
  static Vec3 GetWorldPointInWidget(const Ref<Node>& target, Vec3 worldPoint);
  static Vec3 GetScaleVec(Vec3 origin, Vec3 scale) { return origin * scale; }
};

/// Shows an effect for a while.
struct WarEffectTween {
  Tween tween;

  /// Shows the effect and hides it again after `duration` seconds of real time.
  static Tween CreateEffect(Ref<Node> effect, float duration);
};

/// The short effects of the map: strikes, deaths, heals and buffs.
class WarEffectManager : public Component {
  REFLECTED;

 public:
  Ref<Node> parent;
  List<Ref<Node>> effects;

  /// None for a kind without an effect of its own; a duration of 0 keeps it until released.
  Ref<Node> CreateEffect(WarEffectType type, Vec2 pos, float duration);
  Ref<Node> CreateEffectWithParent(std::string_view effectName, Ref<Node> under, Vec2 pos, float duration);
  void ReleaseEffect(Ref<Node> effect);
  void ReleaseAll();

 protected:
  void OnDestroy() override;
};

/// The numbers that rise over a unit when it is hurt or healed.
class WarDamageManager : public Component {
  REFLECTED;

 public:
  Ref<Node> parent;

  /// A heal rises in a side's colour of healing; damage is white.
  void ShowData(int32_t number, Vec2 pos, bool isEnemy, bool heal);
};

}  // namespace game
