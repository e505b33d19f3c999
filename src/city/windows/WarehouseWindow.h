#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One resource of the stores block: what is held (kept up to date), what the warehouse protects and the net output
/// per hour.
class WareHouseResItem : public Component {
  REFLECTED;

 public:
  Ref<Image> image;
  Ref<Text> iconName, currRes, protectRes, produceHour;
  /// The resource's record; none until `Show` finds one.
  Ptr<ResourceData> data;

  virtual void Show(int type);

 protected:
  void OnUpdate() override;
  /// Fills the name and the icon; false when the player has no record of the resource.
  bool ShowCommon(int type);
  void ShowProduce();

 private:
  int resType_ = 0;
  int32_t shownNum_ = -1;
};

/// One resource of the production block: base output, upkeep and net output per hour, fixed while the window is open.
class WareHouseResInfoItem : public WareHouseResItem {
  REFLECTED;

 public:
  void Show(int type) override;

 protected:
  /// The held amount is not part of this block.
  void OnUpdate() override;
};

/// The warehouse: for each city resource what is held, what is protected and the output per hour, and where that
/// output comes from.
class WarehouseWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Node> itemParent, infoItemsParent;
  List<Ref<WareHouseResItem>> wareHouseResItems;
  List<Ref<WareHouseResInfoItem>> wareHouseResInfoItems;

  /// Food, wood, stone, iron and copper, in the rows' order.
  static constexpr int ResTypes[] = {13, 14, 15, 16, 12};

  void Init();

 protected:
  void OnAwake() override;
  void OnStart() override;
};

}  // namespace game
