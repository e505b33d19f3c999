#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/BindableProperty.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace proto {
enum class ItemResType : int32_t;
}

namespace game {

class ButtonEffect;
class GameObjectPool;
class HospitalWindow;

/// One row of the hospital: a kind of wounded (or healing) soldier and how many of them are chosen.
class HospitalSoldierData : public Object {
 public:
  HospitalSoldierData(int id, int maxNum, Ref<HospitalWindow> win);

  Ref<HospitalWindow> win;
  int id = 0;
  int max = 0;
  BindableProperty<int> curNum;
  /// What healing one soldier costs: (item, amount).
  List<IntPair> cureConsume;

  Maybe<const SoldierDefine> SoldierDef() const;
};

/// The view of one row, with its count chooser.
class HospitalInjuredListViewItem : public Component, public INumInputSliderAction {
  REFLECTED;

 public:
  Ref<Text> viewSoldierName, viewSoldierLev, viewPower;
  Ref<Image> viewSoldierAvatar;
  Ref<game::NumInputSlider> NumInputSlider;
  Ptr<HospitalSoldierData> _data;

  void Show(Ptr<HospitalSoldierData> data);
  void OnDataChanged(int newNum) override;
};

/// One resource that the chosen healing needs, against what is held.
class HospitalResItem : public Component {
  REFLECTED;

 public:
  Ref<Node> EnoughObj;
  Ref<Button> NotEnoughButton;
  double _aimNum = 0;
  ItemResType resType{};
  int _resHave = 0;
  Ref<Image> ResIcon;
  Ref<Text> ResNameText, ResNumText;
  bool IsEnough = true;

  void Init(ItemResType itemResType);
  void SetNeedRes(double num);
  void UpdataData();

 protected:
  // The "+" buys the shortfall only while the row is shown.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenSupply();
};

/// The wounded soldiers and what healing the chosen ones costs; heal over time or at once, give up, or, while a
/// healing runs, the soldiers in it and the time left.
class HospitalWindow : public WindowBase {
  REFLECTED;

 public:
  BindableProperty<int> InHealingTimeCountDown;
  List<Ptr<HospitalSoldierData>> leftList;
  List<Ref<HospitalResItem>> leftResItems;
  OrderedMap<int, int64_t> resNeedDic;
  List<int> resKeys;
  bool _shouldRefres = true;
  int goldNeed = 0;
  bool isResEnough = true;
  bool _isSelecAll = true;

  Ref<Node> soldierMod, soldierParent, resMod, resParent;
  Ref<Text> SelectAllTxt, SoldierNumTxt, cureNeedTimeTxt, NeedTime2, cureNeedGoldTxt, SpeedUpBtnTimeTxt;
  Ref<Node> inHealingMask, emptyObj, notNeedResObj, CureQuikBtn;
  List<Ref<Node>> inCureObjs, toCureObjs;
  List<Ref<ButtonEffect>> toCureBtns;

  Task<> OnCureBtnClick();
  void OnQuikCureBtnClick();
  void InHealSoldierSpeedUp();
  void OnSelectAll();
  Task<> GiveUpSelectedSoldier();
  void Refresh();
  void RefreshRes();
  void InitResView();
  void ShowLeftSoldiers(const List<Ptr<HospitalSoldierData>>& list);
  Task<> HealSelectedSoldier(bool isTreatNow);
  void OnHospitalChange();
  void OnResChange();
  void OnClose();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnUpdate() override;

 private:
  Ref<GameObjectPool> pool_;
};

}  // namespace game
