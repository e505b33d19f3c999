#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct CarBaseInfo;
struct SC_SeeCar;
}  // namespace proto

namespace game {

class Timer;

/// A cart moving on the map, a lord's own or a guild's: whose it is, where it goes, the time left, how often it was
/// fought and what it carries. It counts the time down itself and closes when the cart has arrived.
class EscortInfoWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name, gangName, targetPos, time, num;
    /// One image a resource; its parent is the resource's slot.
    List<Ref<Image>> resImage;
    List<Ref<Text>> resValue;
  };

  /// The goods of a guild cart, in the order shown.
  static constexpr int kFood = 13, kWood = 14, kStone = 15, kIron = 16;

  UI ui;
  Ptr<Timer> timer;

  void Init(const Ptr<SC_SeeCar>& data);
  void OnClick_Close();

  void DoDisable() override;

 private:
  void RefreshUI(const Ptr<CarBaseInfo>& baseInfo, const List<IntPair>& resources);
  void Tick();

  int remaining_ = 0;
};

}  // namespace game
