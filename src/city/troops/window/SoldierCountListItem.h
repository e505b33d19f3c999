#pragma once

#include "common/Prelude.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class Soldier;
class SoldierUpgradeWindow;

/// A kind of soldier and the most that may be picked of it.
class SoldierCountItemData : public Object {
 public:
  Ptr<Soldier> soldInfo;
  int maxCount = 0;
};

/// The base of rows in which the player picks a number of soldiers of one kind with a slider, plus and minus. Derived
/// rows set the maximum and draw the count.
class SoldierCountListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<SoldierUpgradeWindow> window;
    Ref<Slider> slider;
    Ref<Image> icon, iconBg;
    Ref<Text> count, maxCount, power, name;
  };
  UI ui;
  Ptr<SoldierCountItemData> data;
  int maxCount = 0;
  int seleteCount = 0;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  virtual void AddListeners();
  virtual void RemoveListeners();
  /// None unless the entry is a SoldierCountItemData; the slider is bound again either way.
  virtual void Init(const std::any& entry);
  virtual void RefreshCountShow();
  void OnClick_AddSoldier();
  void OnClick_RemoveSoldier();
  void OnClick_ChangeSoldier(int value);
};

/// A kind given by id, with a count, for reports. Its parts are found by their names when not bound.
class SoldierItemBase : public Component {
  REFLECTED;

 public:
  Ref<Image> IconImg;
  Ref<Text> NameTxt, NumTxt;

  /// The hero plays no part. An unknown kind or a count below 0 shows "???".
  void SetData(int heroID, int soldierID, int num);
  void Reset();

 protected:
  void OnCreate() override { Reset(); }
};

}  // namespace game
