#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class SliderPro;
class TagSwitchButton;
class WallDefItem;

/// The wall: its hit points with repairs, its attack and defence, and the support gauge, as the server reports them.
class WallDefWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<SliderPro> HpShilder, attck, defense;
    Ref<Text> hpCount, supportValue, helpContent, helpContent1, fastBtnCountdown;
    Ref<Image> supportSlider;
    Ref<Node> supportEffect;
    Ref<ButtonEffect> fastBtnEffect;
    Ref<Node> fastBtnCountdownObj;
    /// The quick repair's card.
    Ref<WallDefItem> defItem;
  };
  UI ui;
  Ptr<WallDefenseData> data;
  Maybe<const BuildingWallDefine> wallDefine;
  Maybe<const BuildingWallDefine> maxWallDefine;

  void Init(const Ptr<SC_WallDefenseInfo>& info);
  void InitHelp();
  void InitUI(int32_t supportValue);
  void UpdateDefValue(const Ptr<WallDefenseData>& state);
  void OnClick_Repair(int type);
  void OnClose();
};

/// The garrison's two switches above the army picker: automatic replenishment and battle priority.
class WallArmyWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<TagSwitchButton> autoSoldier, priority;

  void InitSwitch(int autoValue, int priorityValue);
  void OnClick_AutoSoldier(int value);
  void OnClick_Priority(int value);
};

}  // namespace game
