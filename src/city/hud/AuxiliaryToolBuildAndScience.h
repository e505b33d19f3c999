#pragma once

#include "city/hud/AuxiliaryToolWindow.h"
#include "protocol/Fwd.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Graphic;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class NumInputSlider;
class SlidDownUi;

/// One of the server's orders of work, as the sort drop-down offers it.
struct AutoToolSortItem {
  REFLECTED;
  int32_t Id = 0;
  std::string Name;
};

/// A chip for one picked entry, with a button that takes it off again.
class AuxiliaryToolBuildSelectedItemView : public Component {
  REFLECTED;

 public:
  int32_t Id = 0;
  Ref<Text> ItemText;
  Callback<void(int)> OnCancel;

  void OnItemButtonCancelClicked();
};

/// What the steward builds or researches: up to five picks of the player's, or one of the server's orders, and how
/// many at a time. The building and the research tab are this one view.
class AuxiliaryToolBuildAndScience : public AuxiliaryToolRightBase {
  REFLECTED;

 public:
  static constexpr int kBuilding = 0, kScience = 1;
  static constexpr int AuxiliaryToolBuildSelectedItemViewNum = 5;

  /// `kBuilding` or `kScience`: which list it picks from and which request it sends.
  int32_t AutoToolViewType = kBuilding;
  Ref<Toggle> Item1Toggle, Item2Toggle;
  Ref<Node> Item1Mask, Item2Mask;
  List<Ref<Node>> Item1List, Item2List;
  Ref<SlidDownUi> Item1Slide, Item2Slide;
  Ref<NumInputSlider> Slider1, Slider2;
  Ref<Toggle> UseItemSlider;
  List<AutoToolSortItem> AutoToolSortItems;
  Ref<AuxiliaryToolBuildSelectedItemView> AuxiliaryToolBuildSelectedItemViewMod;

  /// The id behind each entry of the pick list: land ids, or research ids.
  List<int32_t> IdList;
  BindableProperty<bool> IsToggl1On;

  Task<> Refresh() override;
  void OnToggle1ValueChange();
  void OnToggle2ValueChange();
  Task<> OnConfirmClicked();
  Task<> SendMes();
  void OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info);
  void ShowData(Ptr<BaseAutoToolInfo> info);
  void OnSlideDown1Selected(int index);
  void OnSelectItemRemove(int id);
  CS_BuildAutoConf GetBuildMes() const;
  CS_ScienceAutoConf GetScienceMes() const;
  const List<Ref<AuxiliaryToolBuildSelectedItemView>>& Chips() const { return _AuxiliaryToolBuildSelectedItemViewList; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SaveAlpha();
  void OnModeChange(bool custom);
  /// The ids of the picked entries, in list order.
  List<int32_t> PickedIds() const;
  CustomSortType ChosenType() const;
  int32_t ChosenTime() const;

  List<Ref<AuxiliaryToolBuildSelectedItemView>> _AuxiliaryToolBuildSelectedItemViewList;
  /// The alpha each graphic of the custom area (0) and of the sort area (1) had at first.
  List<std::pair<Ref<Graphic>, float>> ObjAndAlptha[2];
  List<std::string> labels_;
};

/// The building tab.
class AuxiliaryToolBuild : public AuxiliaryToolBuildAndScience {
  REFLECTED;
};

/// The research tab.
class AuxiliaryToolScience : public AuxiliaryToolBuildAndScience {
  REFLECTED;
};

}  // namespace game
