#pragma once

#include <functional>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One resource counter: its icon, the amount owned and a rising "+1.2K" when it changes. A caller playing its own
/// collection effect freezes it and lets it go when the effect lands, so the number rises with the effect.
class MyCityResView : public Component {
  REFLECTED;

  int ResId = 0;
  Ref<Image> Icon;
  Ref<Text> NumText, AddNumText;
  /// Follows the player's changes by itself.
  bool EventTrigger = false;
  bool IsEventTriggerShowAnimation = true;
  Ref<Node> AddButton;
  float AnimationTime = 1;
  float AddNumTextPosYMax = 1;
  Curve AddTextScaleCurve, AddTextPositionYCurve, IconScaleYCurve;

  /// Binds the counter and shows the amount owned now, without animation.
  Ref<MyCityResView> Init(int resid);
  void Show(int newNum, bool showAnimation);
  void UpdateRes(bool showAnimation);
  void Block();
  void RemoveBlockAndShow();
  /// The amount shown.
  int Num() const { return _oldNum; }
  void SetItemNum(int num);
  void OnAddButtonClicked();
  /// The guild fund shop, with its log of purchases: opened all the same when the log does not come.
  Task<> BuyFund();
  void ResourceOrItemChangeEvent();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> ShowAddAnimation();
  void ResetScales();
  void Follow(bool on);

  int _oldNum = -1;
  int _newNum = 0;
  int cachedNewNum = 0;
  bool blocked = false;
  bool _isShowing = false;
};

}  // namespace game
