#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class RenderTextureTool;
class Soldier;
class SoldierAttrPanel;
class SoldierCamp;
class SoldierOperationPanel;
class UGUICenterOnChild;
class SoldierUIItem;

/// One kind of the training window's strip: its icon, its name or the camp level it needs, and the selection mark.
class SoldierUIItem : public Component {
  REFLECTED;

 public:
  Ref<Text> soldierName;
  Ref<Image> icon;
  Ref<Node> selectedState;
  Ref<Node> lock_go;
  Ref<Image> iconBg;
  Ptr<Soldier> currSoldier;
  Callback<void(Ref<SoldierUIItem>)> callback;

  /// A camp level below 0 tests the city's own camp.
  void Set(Ptr<Soldier> soldier, Callback<void(Ref<SoldierUIItem>)> onSelect, int campLv);
  void Selected();
  void SelectState();
  void ResetState();
};

/// What one soldier of a kind costs to train.
class SoldierCostInfoPanel : public Component {
  REFLECTED;

 public:
  Ref<Text> foods, woods, stones, irons, time, costHour;

  void Show(const Ptr<Soldier>& soldier);
  void Hide();
};

/// The kind's counter-relations.
class SoldierInfo : public Component {
  REFLECTED;

 public:
  Ref<Text> des;

  void Show(const Ptr<Soldier>& soldier);
  void Hide();
};

/// Trains troops in one camp: the kinds of the camp's troop type, the one selected with its figure and attributes, and
/// the order panel. Also serves the camps of a second city, which follow that city's state.
class SoldierCampWindow : public WindowBase {
  REFLECTED;

 public:
  /// The strip's entry template and where the entries go.
  Ref<Node> soldierItem;
  Ref<Node> soldierItemPoolParent;
  /// The strip's scroll view, and the snapping under it that picks the entry a drag ends on.
  Ref<ScrollRect> mScrollRect;
  Ref<UGUICenterOnChild> centerOnChild;
  Ref<RenderTextureTool> renderTextureTool;
  /// `kezhiTxt2` may be left out.
  Ref<Text> soldierName, soldierDesc, kezhiTxt1, kezhiTxt2, numTxt;
  Ref<SoldierOperationPanel> soldierOperationPanel;
  Ref<SoldierCostInfoPanel> soldierCostInfoPanel;
  Ref<SoldierInfo> soldierInfo;
  Ref<SoldierAttrPanel> soldierAttrPanel;
  /// Five entries, one per main attribute: child 1 its name, child 2 its bar, child 3 its value.
  List<Ref<Node>> MainPropers;
  /// Four entries; child 2 of each is its value.
  List<Ref<Node>> OtherPropers;

  List<Ref<SoldierUIItem>> listGo;
  Ptr<Soldier> currSoldier;
  Ptr<SoldierCamp> _soldierCamp;
  int currType = 1;
  int _landId = -1;
  int _campLv = -1;
  bool _isMainCityCamp = true;
  Ptr<CitySimulateCamp> _campData;
  int _cityId = 0;

  void Set(int landId, int armType, bool isMainCityCamp, int campLv, Ptr<CitySimulateCamp> campData, int cityId);
  void SetSoldierTypePanel(int armType);
  void SelectSoldier(Ref<SoldierUIItem> soldierItem);
  void Show(Ptr<Soldier> soldier);
  void Refresh();
  void RefreshSolderNum();
  /// Selects the entry at the strip's centre.
  void ChooseItem();
  void OpenCostInPanel();
  void OpenSoldierInfo();
  void OpenAttrPanel();
  void DynamicCall(const List<std::string>& param) override;
  /// 0, after a logged error, for an attribute the kind lacks.
  static float GetPropOfSoldier(const Ptr<Soldier>& s, int p);
  void OnCampDataChange(int32_t id);
  void OnSoldierChange(const List<Ptr<Soldier>>& list);
  void OnClose();

 protected:
  void OnAwake() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnDestroy() override;

 private:
  Ref<GameObjectPool> soldierItemPool;
  Ref<Node> stage_;
};

}  // namespace game
