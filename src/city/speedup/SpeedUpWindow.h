#pragma once

#include "city/speedup/ISpeedUpMenuLogic.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tables {
struct BuildingFunctionDefine;
struct ItemDefine;
}  // namespace tables

namespace game {

class ItemShowView;
class UISelectGroup;

/// One way to spend on the job: an item held, an item to buy, or gold.
class SpeedUpOption : public BaseListViewItem {
  REFLECTED;

 public:
  struct Option {
    Ptr<ISpeedUpMenuLogic> speedUpMenu;
    Maybe<const ItemDefine> define;
    int32_t num = 0;
    /// Gold for one piece.
    int32_t price = 0;
    bool multiple = false;
    /// Seconds one piece takes off; 0 unless the item is multiple and was held when the list was built.
    int32_t sec = 0;
  };

  Ref<ItemShowView> itemShowView;
  Ref<Text> num;
  Ref<Text> speedUpGold, buyPropGold;
  Ref<Node> go_GoldContent, go_buyContent, go_continuousUse, go_Use;
  Ref<Text> propName, desc;
  Ptr<Option> option;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  Task<> SpeedUp();
  Task<> BuyItem();
  void ChooseCount();
  float GetFreeSpeedUpTime();

  /// The rows of a function's `Speeditem` list, in its order.
  static List<Ptr<Option>> BuildOptions(const Ptr<ISpeedUpMenuLogic>& menu, const BuildingFunctionDefine& function);
  /// The second comma part of an item's `Data`, 0 when there is none or it is no number.
  static int32_t ItemSeconds(const ItemDefine& item);

 private:
  void Redraw();
  void ReadCount();
  /// False, after tip 10724, when the free-time bonus covers what is left and the item takes off seconds.
  bool GuardFreeTime();
  Task<> UseCount(int32_t count);
};

/// Shortens one running job: its title, the time left as a bar and a count-down, the gold that finishing now costs,
/// and a row for each item that the job's function accepts, used from the bag or bought and used at once. Upgrades and
/// research switch to a free finish once the player's free-time bonus covers the time left. Openers call `Show` with
/// the job's menu; the window closes itself once less than a second is left.
class SpeedUpWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> time;
  Ref<Text> unitName, unitNum;
  Ref<Text> speedUpCostNum;
  /// The bar's fill, 0 to 1.
  Ref<Image> slider;
  Ref<ListView> uGUIListView;
  /// Set 1 is shown normally, set 2 holds the free-finish button. The window works without it.
  Ref<UISelectGroup> BtnSelect;
  Ptr<ISpeedUpMenuLogic> speedUpMenu;
  float sum = 0;
  Maybe<const BuildingFunctionDefine> currBuildingFunctionDefine;
  bool isBuildingLevelUp = false;
  bool isScienceLevelUp = false;

  void Show(Ptr<ISpeedUpMenuLogic> menu);
  Task<> Cancel();
  void FreeLevelUp();
  void OnClose();

  /// Opens the window over the one on top, which stays shown, and fills it with the menu.
  static Ref<SpeedUpWindow> Open(Ptr<ISpeedUpMenuLogic> menu);

 private:
  void OnUpdate() override;
  void DoEnable() override;
  void DoDisable() override;
  void ShowSet(int set);
  /// Every row's count read again from the bag and the gold held, which a purchase changes after its reply.
  void ReadCounts();

  List<Ptr<SpeedUpOption::Option>> options_;

  /// Healing cannot be cancelled: its cancel button reads "Close" and only closes the window.
  bool isHealing_ = false;
  bool freeShown_ = false;
  bool timeOver_ = false;
  int32_t shownLeft_ = -1;
};

}  // namespace game
