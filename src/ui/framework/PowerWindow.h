#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class UIAnimationEvent;
class UIGridCount;
class UISelectGroup;

/// One attribute row of the power window: the attribute's name and its value.
class PowerListItem : public UIGridItemBase {
  REFLECTED;

  Ref<Text> title, count;

  /// An attribute id and its value.
  void Show(const std::pair<int, std::string>& data);
};

/// Announces a change of combat power: a signed number with an arrow, then attribute rows that pop in one after
/// another when the animation says so. It closes itself after a while unless told not to.
class PowerWindow : public WindowBase {
  REFLECTED;

  static constexpr float height = -55;

  Ref<Text> powerNum;
  /// Up first, then down.
  Ref<UISelectGroup> upOrDown;
  Ref<UIGridCount> atributeGrid;
  Ref<Animator> ani;
  Ref<UIAnimationEvent> aniEvent;
  float AutoCloseTime = 2;
  float animationFrame = 30;
  List<std::pair<int, std::string>> property;

  void Show(List<std::pair<int, std::string>> rows, int power, float autoTime, bool autoClose);
  void DoEnable() override;
  void DoDisable() override;

 private:
  void OnUpdate() override;
  void AniEvent(std::string clipEvent);
  void SetProperty(const List<std::pair<int, std::string>>& rows);
  /// Hides the rows, then pops each in from 1.3, one after another.
  void TweenScaleGridItem();

  float _startTime = 0;
  bool _autoClose = false;
  bool _shown = false;
};

}  // namespace game
