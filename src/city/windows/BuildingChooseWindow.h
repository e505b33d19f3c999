#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace tables {
struct BuildingConfigDefine;
}

namespace game {

class ButtonEffect;

/// What may be built on an empty plot, one row per building type, with the count already built.
class BuildingChooseWindow : public WindowBase {
  REFLECTED;

  Ref<ListView> buildingOpentionListView;

  /// Building configuration ids, in the order shown.
  void Show(const List<int32_t>& list);
};

/// One building type of the choice, and its build button.
class BuildingOpention : public BaseListViewItem {
  REFLECTED;

  Ref<BuildingChooseWindow> chooseWindow;
  Ref<Text> txt_name, txt_des, num_max;
  Ref<Image> img;
  Ref<Button> button;
  /// Greys the button while the building that this type needs is too low, and the line that says why.
  Ref<ButtonEffect> buttonEffect;
  Ref<Text> lockedReason;
  Maybe<const BuildingConfigDefine> define;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  Task<> Build();

 private:
  /// Whether the building that the type needs stands at the level it asks.
  bool Unlocked() const;
};

}  // namespace game
