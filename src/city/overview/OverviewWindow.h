#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/widgets/ToggleList.h"

namespace engine {
class Image;
}

namespace game {

class OverviewRes;
class OverViewBuilding;
class OverViewHero;
class OverViewScience;
class OverViewSolder;

/// The empire at a glance: resources, buildings, research, heroes and troops, a tab each.
class OverviewWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kResources = 1, kBuildings = 2, kResearch = 3, kHeroes = 4, kSoldiers = 5;

  Ref<ToggleList> Toggles;
  Ref<OverviewRes> OverviewRes;
  Ref<OverViewSolder> OverViewSolder;
  Ref<OverViewBuilding> OverViewBuilding;
  Ref<OverViewHero> OverViewHero;
  Ref<OverViewScience> OverViewScience;
  /// Slides in from the right on every change of tab.
  Ref<Node> rightTra;

  /// Builds the tabs from their text ("1:label,2:label,...") and shows the first.
  void MainGate();
  void OnToggleSelected(int id);
  int SelectedType() const { return _selectedType; }

  struct TabEntry {
    int Id = 0;
    std::string Name;
  };
  static List<TabEntry> ParseTabs(std::string_view text);

 private:
  int _selectedType = -1;
};

/// A tab of the overview.
class OverViewToggleData : public IToggleListData {
 public:
  OverViewToggleData(int id, std::string name, Ref<OverviewWindow> window)
      : Id(id), TxtName(std::move(name)), Window(window) {}

  std::string Name() override { return TxtName; }
  bool Selected() override;

  int Id = 0;
  std::string TxtName;
  Ref<OverviewWindow> Window;
};

/// An up and a down arrow, each dark or lit: which way a column sorts, or both dark when it does not.
class SortArrowView : public Component {
  REFLECTED;

 public:
  Ref<Image> IconUpDark, IconUpLight, IconDownDark, IconDownLight;

  void Set(bool isUp, bool isClose);
};

}  // namespace game
