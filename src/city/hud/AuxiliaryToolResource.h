#pragma once

#include <memory>

#include "city/hud/AuxiliaryToolWindow.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ArmyFormation;
class AuxiliaryToolResource;
class SlidDownUi;

/// One option of a gather setting: the value it stands for and its label.
struct AuxiliaryToolResourceItemData {
  REFLECTED;
  int32_t Id = 0;
  std::string Name;
};

/// One gather setting of an army's row, chosen from a drop-down.
struct AuxiliaryToolResourceItemDataChoosen {
  REFLECTED;
  Ref<SlidDownUi> ResNumSlide;
  List<AuxiliaryToolResourceItemData> ResNumSlideData;
  Callback<void(int)> OnItemChoose;

  /// The chosen option's id; the first option's when none is marked.
  int32_t GetSelected() const;
};

/// One army on the auto-gather tab: what it gathers, and whether the steward may send it.
class AuxiliaryToolResourceItem : public Component {
  REFLECTED;

 public:
  int32_t Id = 0;
  Ptr<ArmyFormation> Team;
  Ref<Text> Name, State;
  AuxiliaryToolResourceItemDataChoosen ResTypeSlide, ResLevelSlide, ResTimeSlide, ResDistanceSlide, ResNumSlide;
  Ref<AuxiliaryToolResource> Resource;
  Ref<Image> SelectedImage;

  void Show(Ptr<GatherAutoConf> info);
  static void ShowSlider(AuxiliaryToolResourceItemDataChoosen& choice, int32_t number);
  /// Only an idle army with troops may be marked or unmarked; a tip says why not.
  bool TeamOk() const;
  bool IsSelected() const { return _isSelected; }
  void SetIsSelected(bool selected);
  void OnSelectButtonClicked();

 private:
  bool _isSelected = false;
  Ptr<GatherAutoConf> _info;
};

/// The auto-gather tab: which armies the steward may send out to gather, and how.
class AuxiliaryToolResource : public AuxiliaryToolRightBase {
  REFLECTED;

 public:
  static constexpr int32_t MaxSelectedNum = 5;
  Ref<AuxiliaryToolResourceItem> ItemMod;

  Task<> Refresh() override;
  void OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info);
  void Show(Ptr<GatherAutoToolInfo> info);
  void OnItemSelected(Ref<AuxiliaryToolResourceItem> item);
  Task<> OnCommfirmClicked();
  Task<> SendMes();
  CS_GatherAutoConf GetMes() const;
  const List<Ref<AuxiliaryToolResourceItem>>& Items() const { return _items; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<AuxiliaryToolResourceItem>> _pool;
  List<Ref<AuxiliaryToolResourceItem>> _items;
  Ptr<GatherAutoToolInfo> _info;
};

}  // namespace game
