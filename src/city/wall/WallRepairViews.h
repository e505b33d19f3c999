#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Timer;
class WallManager;

/// A repair of the wall as a card: its quick repair for gold, and the time until the next free one.
class WallDefItem : public Component {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> name, countDown, repairCost, durable;
    Ref<Image> icon, durableValue;
    Ref<Node> lockObj1, lockObj2, repairObj1, repairObj2, repairObj3;
  };
  UI ui;
  int id = 0;
  Ref<WallManager> manager;
  Ptr<WallDefenseData> data;
  int32_t countTime = 0;
  Ptr<Timer> timer;

  void SetData(const Ptr<WallDefenseData>& state);
  /// Counts `time` seconds down once a second.
  void SetTime(int32_t time);
  void OnClick_Repair() {}
  /// Asks first, with the cost as the card shows it.
  void OnClick_QuickRepair();

 protected:
  void OnFirstFrame() override;
  void OnDisable() override;
};

/// What a repair costs in resources against what is held; confirming runs the caller's action.
class WallRepairWindow : public WindowBase {
  REFLECTED;

 public:
  struct Cost {
    REFLECTED;
    Ref<Text> cost;
    Ref<Image> yes;
    Ref<Node> btn;
  };
  struct UI {
    REFLECTED;
    List<Cost> costs;
  };
  UI ui;
  Action callback;

  /// Index 0 to 4 is copper, food, wood, stone and iron.
  void SetCost(Cost& cost, int index, int costValue);
  void OnClick_Confirm();
  void OnClick_BuyResource(int type);
  void OnClose();

 protected:
  /// Every cost row hides until its cost is set.
  void DoEnable() override;
};

}  // namespace game
