#pragma once

#include <memory>
#include <optional>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Animator;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class EquipOnlyCatchData;
class ItemGotoView;
class ItemShowView;
class MaterialPool;
class TreasureInfoView;
class TreasureMakeWindow;

/// One recipe of the forge: the weapon it makes, the heroes that weapon serves and its materials.
class TreasureListViewData {
 public:
  Maybe<const ItemMakeDefine> def;
  List<int> heros;

  Maybe<const ItemDefine> item() const { return _item; }
  void SetItem(Maybe<const ItemDefine> row);
  const List<ParseExcelStringTool::Paras>& GetCost();
  /// Every material is owned in its count.
  bool CanMake();
  Ptr<EquipOnlyCatchData> GetTresureData();
  /// The roster holds one of the weapon's heroes.
  bool HasHero() const;
  bool IsHero(int hero) const;

 private:
  Maybe<const ItemDefine> _item;
  std::optional<List<ParseExcelStringTool::Paras>> _cost;
  Ptr<EquipOnlyCatchData> _data;
};

/// A recipe's row: the weapon's icon, grey until it can be forged, and its name.
class TreasureMakeListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Node> selectObj, normalObj;
  Ref<Image> icon;
  Ref<Text> name;
  Ref<TreasureMakeWindow> win;
  Ref<Node> OkEffect;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnClick();

 private:
  Ptr<TreasureListViewData> _data;
};

/// Receives the forging animation's events.
class TreasureMakeAnimation : public Component {
  REFLECTED;

 public:
  Ref<ParticleSystem> particular;

  void OnSpark();
  void OnFinish();
};

/// The forge of divine weapons: every recipe, those of the hero it was opened for first, then those of owned heroes,
/// then those that can be forged now; the chosen weapon with its attributes, heroes and materials, where to find the
/// materials, and the forging with its animation.
class TreasureMakeWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> nameText, colorText;
  Ref<ListView> leftListView;
  Ref<TreasureInfoView> infoView;
  List<Ref<ItemShowView>> costList;
  List<Ref<ItemGotoView>> gotos;
  Ref<ParticleSystem> effect;
  Ref<Node> itemBgEffct;
  int heroId = 0;
  Ref<Animator> makeAnimator;
  Ref<Node> makeSucImg;
  float aniTime = 1.0f;
  Ref<Node> Mask;

  ~TreasureMakeWindow() override;

  void Show(int hero);
  int SelecedId() const { return _selectedId; }
  void SetSelecedId(int value);
  static const OrderedMap<int, Ptr<TreasureListViewData>>& GetToMakeList();
  void Refresh();
  void ShowSelected();
  void OnMakeClicked();
  Task<> Make(int id);
  void OnItemChange();
  void OnResChange();
  MaterialPool* matPool();
  void OnClose();

  const List<Ptr<TreasureListViewData>>& Shown() const { return *_shown; }
  bool Forging() const { return _forging; }

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void OnUpdate() override;

  std::unique_ptr<MaterialPool> _matPool;
  float listHeight_ = 0;
  int _selectedId = -1;
  bool _forging = false;
  Ptr<List<Ptr<TreasureListViewData>>> _shown = New<List<Ptr<TreasureListViewData>>>();
};

}  // namespace game
