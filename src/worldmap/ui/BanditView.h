#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "ui/lists/EasyGrid.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct BanditOne;
struct SC_BanditPanel;
}  // namespace proto

namespace game {

class ButtonEffect;
class SliderPro;

/// One task of the bandit hunt: what to beat, how far it has come, and its rewards to claim.
class BanditListItem : public EasyGridItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<EasyGrid> reawrds;
    Ref<Text> btnShowName;
    Ref<ButtonEffect> button;
    Ref<Node> getBtn, unfinishedBtn;
    Ref<SliderPro> slider;
    Ref<Text> progress, describe;
    Ref<Node> state1, state2, redpoint;
  };

  UI ui;
  Ptr<BanditOne> data;

  /// The (item, count) pairs of a task's reward cell, in order.
  static List<IntPair> Rewards(std::string_view award);

  void SetData(const std::any& entry) override;
  void RefreshUI();
  void OnClick_GetReward();
};

/// The bandit hunt's page: its tasks, their progress and the time left; going out searches the map for the next one.
class BanditView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> countdown;
    Ref<Image> topImage;
    Ref<EasyGrid> banditList;
  };

  UI ui;
  Ptr<SC_BanditPanel> data;
  /// The tasks by id.
  List<Ptr<BanditOne>> bandits;

  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void OnAddPage(int pageCode, const std::any& param) override;
  void SetData(const Ptr<SC_BanditPanel>& panel);
  void Init();
  Task<> OnClick_Goto();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
