#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CaptiveHeroInfoBse;
struct CaptiveHeroListData;

/// What executing the selected captive takes and grants, with the order; or, while it runs, the time left and the
/// order to stop. Its orders are answered to the prison window, since this one closes as it sends.
class ExecutionHeroWindow : public WindowBase {
  REFLECTED;

 public:
  /// Formula of the execution time over `cellLevelTime` and `heroStarTime`.
  std::string Exp;
  Ref<CaptiveHeroInfoBse> HeroIfo;
  Ref<engine::Text> CaptiveTime, HeroLvTime, ExcutTimeToCut, ExcutTime, BuffText;
  Ref<engine::Image> TimeCountDownSlider;
  Ref<Node> CutButton, CancelCutButton, BackButton;

  void Show(Ptr<CaptiveHeroListData> data, bool isInCutting);
  bool IsCutting() const { return _isCutting; }

  void OnCutButtonClick();
  void OnCutCancelButtonClicked();
  void OnCancelButtonClick();
  void OnClose();

 protected:
  void DoDisable() override;
  void OnUpdate() override;

 private:
  void ShowCountDown(int, int seconds);
  void Order(int32_t method);

  BindableProperty<int> _timeCoutDown;
  bool _isCutting = false;
  Ptr<CaptiveHeroListData> _data;
};

}  // namespace game
