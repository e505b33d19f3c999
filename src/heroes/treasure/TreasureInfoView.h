#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipOnlyCatchData;
class ItemBase;
class ItemShowView;
class UIKeyValueItem;

/// A divine weapon's extra attributes, each line in its quality's colour and drawn dark until the shown star has it.
class HeroTreasureAddProps : public Component {
  REFLECTED;

 public:
  List<Ref<Text>> addPropTxts;
  Color normal{1, 1, 1, 1};
  Color dark{0.5f, 0.5f, 0.5f, 1};

  void Show(Ptr<EquipOnlyCatchData> data);
};

/// A divine weapon described without changing it: its base attributes, the heroes it serves and its extra attributes.
/// An owned weapon shows the server's values, a configured star the values it starts from. A panel carries hero
/// names, hero heads or both.
class TreasureInfoView : public Component {
  REFLECTED;

 public:
  Ref<Text> heroNameTxtMod;
  Ref<UIKeyValueItem> propMod;
  Ref<HeroTreasureAddProps> addProps;
  Ref<ItemShowView> heroHeadMod;

  void Show(Ptr<ItemBase> equip);
  void Show(Ptr<EquipOnlyCatchData> cData);
  void ShowInfo(Ptr<ItemBase> equip, Ptr<EquipOnlyCatchData> cData);

  List<Ref<UIKeyValueItem>> PropLines() const;

 private:
  std::optional<GoPool<Text>> _herNamePool;
  std::optional<GoPool<UIKeyValueItem>> _propPool;
  std::optional<GoPool<ItemShowView>> _heroHeadPool;
  List<Ref<UIKeyValueItem>> _propLines;
};

/// A worn divine weapon with its icon, name and power, to swap for another copy or to take off.
class TreasureInfoWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<TreasureInfoView> ifo;
  Ref<Text> power;
  Ref<Image> icon;
  Ref<Text> name;

  void Show(Ptr<ItemBase> item);
  Task<> OnDress(bool isChange);
  void OnClose();

 private:
  Ptr<ItemBase> _item;
};

}  // namespace game
