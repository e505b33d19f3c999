#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class GameObjectPool;
class ProgressBar;
class RenderTextureTool;
class SliderPro;
class Soldier;
class SoldierAttrPanel;
class UGUICenterOnChild;
class SoldierListItem;
class SoldierUIItem;

/// One kind of the player's soldiers with every level of its type in a strip, and the ways to dismiss or promote them.
class SoldierDetails : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> soldierName, soldierDesc, soldierCount;
    Ref<RenderTextureTool> renderTextureTool;
    Ref<SoldierAttrPanel> soldierAttrPanel;
    List<Ref<Text>> mainPropers;
    List<Ref<ProgressBar>> mainPropersSlider;
    List<Ref<Text>> otherPropers;
    Ref<Node> soldierItem, soldierItemPoolParent;
    /// Centres the strip on the level shown.
    Ref<UGUICenterOnChild> centerOnChild;
    Ref<ButtonEffect> levelUpBtn, dismissBtn;
  };
  UI ui;
  Ptr<Soldier> currSoldier;
  List<Ptr<Soldier>> soldierList;
  List<Ref<SoldierUIItem>> listGo;
  List<int> maxValue;
  bool inited = false;

  void Init(Ptr<Soldier> soldier);
  void RefreshUI();
  void SelectSoldier(Ref<SoldierUIItem> soldierItem);
  void OnClick_Close();
  void OnClick_Dismiss();
  void OnClick_LevelUp();
  bool CanPromote() const;
  /// Whether a level above the shown one can be trained, whatever the number held.
  bool HasHigherLevel() const;
  void OnClick_OpenAttrPanel();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void BuildLevels();
  Ref<GameObjectPool> soldierItemPool;
  Ref<Node> stage_;
};

/// Gives up part of a stack.
class SoldierDismiss : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon, iconBg;
    Ref<Text> name;
    Ref<SliderPro> slider;
  };
  UI ui;
  Ptr<Soldier> data;
  Action callback;

  void Init(Ptr<Soldier> soldier, Action onDone);
  void OnClick_Confirm();
  void OnClick_Close();
};

/// Turns part of a stack into soldiers of the highest level of the type that the camps train.
class SoldierLevelUp : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<SoldierListItem> left, right;
    Ref<Text> rigthCount;
    Ref<Text> power, atk, def, bag, hp, speed;
    Ref<Text> nextPower, nextAtk, nextDef, nextBag, nextHp, nextSpeed;
    Ref<SliderPro> slider;
  };
  UI ui;
  Ptr<Soldier> data;
  List<Ptr<Soldier>> soldiers;
  Action callback;

  void Init(Ptr<Soldier> soldier, List<Ptr<Soldier>> soldierList, Action onDone);
  void OnClick_LevelUp();
  void OnClick_Close();
  void OnChange_UseCount();
  /// The highest level of the list that can be trained; none when no level can.
  Ptr<Soldier> Target() const;

 private:
  int TargetCount(int n) const;
};

}  // namespace game
