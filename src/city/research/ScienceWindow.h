#pragma once

#include "city/research/ScienceBlockData.h"
#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ScienceBlockManager;
class UIToggleGroup;

/// The research window: one tree of technologies per tab, scrolled sideways; a node opens its detail window.
class ScienceWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UIToggleGroup> toggleGroup;
    Ref<Node> armyToggle, assistantToggle, developToggle;
    Ref<Text> armyLbl, assistantLbl, developLbl;
    Ref<Button> returnBtn;
    Ref<Node> leftBtn, rightBtn;
    Ref<ScrollRect> scroll;
    Ref<Node> content, mainView;
  };
  TransformData data;
  Ref<ScienceBlockManager> blockManager;
  ScienceType type = ScienceType::Army;
  Ptr<ScienceBlockData> currentData;
  float scrollX = -1;

  void ShowData();
  void OpenWindowWithScienceId(int32_t id);
  /// The node of the technology, scrolled into view; none (and the window closed) for an unknown id.
  Ref<Node> MoveToScience(int32_t id);
  void OpenDetailView(int32_t id);
  void ToggleGroup(std::string value);
  void UpdateData();
  void ShowResearch(const Ptr<ScienceBlockData>& item);
  void ShowResearching(const Ptr<ScienceBlockData>& item);
  void UpdateResearching();
  void UpdateResearch() {}
  void ReturnBtn();
  /// The horizontal scroll position that shows a column: 0 at the left end, 1 at the right.
  static float ScrollPositionFor(float column, float maxWidth);

  void DynamicCall(const List<std::string>& param) override;

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void OnUpdate() override;

 private:
  void InitData();
};

}  // namespace game
