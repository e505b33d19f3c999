#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct RobHallShowData;
struct RobRecord;
struct SC_GetRobHall;
}  // namespace proto

namespace game {

class EscortManager;
class ResourcesShow;

/// A cart of another lord that may be robbed now: its owner, strength, cargo, share and time left.
class RobCarListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> carName, power, count, ratio, time;
    Ref<Image> type;
  };

  UI ui;
  Ptr<RobHallShowData> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void UpdateInfo();
  /// Takes the map to the cart, where the attack starts.
  void OnClick_GotoRob();
};

/// One line of the player's rob record.
class RobInfoListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> content, time;
  };

  UI ui;
  Ptr<RobRecord> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void UpdateInfo();
};

/// The rob hall: robs used, the goods robbed so far, the carts that may be robbed now and the player's record.
class RobWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> robCount;
    List<Ref<ResourcesShow>> robShow;
    Ref<ListView> carList;
    Ref<Node> hintObj, robInfo;
    Ref<ListView> robInfoList;
  };

  UI ui;
  /// The hall on show: the manager's own record.
  Ptr<SC_GetRobHall> data;

  void InitWindow(const Ptr<SC_GetRobHall>& hall);
  void UpdateCarList();

  // ---- Actions.
  void OnClick_Close();
  void OnClick_OpenRobInfo();
  void OnClick_CloseRobInfo();
  void OnClick_RefreshEscortCar();

 private:
  void UpdateShowInfo();
  void OpenRobInfo();
  void CloseRobInfo();
};

}  // namespace game
