#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ItemShowView;
template <class T>
class GoPool;

/// The activity page of the tavern's visits: how far the player is towards the visits the server asks for, the
/// reward for reaching them, the time left, the claim and a way to the tavern.
class VisitActivityView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  Ref<ButtonEffect> Btn;
  Ref<engine::Text> CountMaxText;
  Ref<engine::Text> CountCurText;
  Ref<engine::Text> TimeCountDownTxt;
  Ref<engine::Text> BtnTxt;
  Ref<ItemShowView> itemMod;
  Ref<Node> redpoint;

  VisitActivityView();
  ~VisitActivityView() override;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;

  Task<bool> InitShow();
  void Show(Ptr<SC_GetVisitRewardPanel> mes);
  void UpdateTime();
  void OnBtnClick();
  void OnGotoVisitBtn();

  const Ptr<SC_GetVisitRewardPanel>& Panel() const { return _mes; }
  int Rewards() const;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  Task<> Get();
  void OnCountDown(int oldValue, int newValue);

  std::unique_ptr<BindableProperty<int>> _timeCountDown;
  std::unique_ptr<GoPool<ItemShowView>> _pool;
  Ptr<SC_GetVisitRewardPanel> _mes;
  double _mesGetTime = 0;
};

}  // namespace game
