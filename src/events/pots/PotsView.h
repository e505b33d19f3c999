#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/widgets/BindableProperty.h"

namespace proto {
struct SC_GemBoxPanel;
}  // namespace proto

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MyCityResView;

/// The treasure pot: gold put in now comes back as more, once the pot is ready; a collect flies a spark to the gold
/// counter, which shows the gain only when it lands.
class PotsView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  static constexpr int kCanPot = 1, kCanGain = 2;
  static constexpr int64_t kNoEnd = -1;

  Ref<MyCityResView> GoldResVirew;
  Ref<Text> Num1Txt, Num2Txt, CanGainNumTxt, TimeTxt, ButtonName, VipText, PotNumText;
  List<Ref<Node>> CanPotObjs, CanGainObjs, ActiveNotOpenObjs, ActiveOpenObjs;
  Curve XDis, YDis;
  float AnimatioTime = 1;
  Ref<Node> AnimationStartPos, TailEffct;

  Ptr<SC_GemBoxPanel> _mes, _tempMes;
  std::unique_ptr<BindableProperty<int>> _activeTimeCountDown;
  bool _tailEffctPlaying = false;
  double _tailStartTime = 0;
  Action OnAnimationFinished;
  Action _onPotGainBack;

  void OnAddPage(int pageCode, const std::any& param) override;
  void OnAddPage(std::string_view pageName);
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void OnPanelMes(const Ptr<SC_GemBoxPanel>& message);
  void Refresh(const Ptr<SC_GemBoxPanel>& panel);
  void UpdateTime(const Ptr<SC_GemBoxPanel>& panel);
  void OnBtnClick();
  void Send();
  void StartSparkAnimation();
  void UpdateSpark();
  /// Open while the pot can be filled or emptied and the activity has time left.
  bool IsOpen() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void OnTimeChanged(int before, int now);
};

}  // namespace game
