#pragma once

#include "common/Prelude.h"
#include "common/flow/SimActor.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class CaptiveHeroInfoBse;
struct CaptiveHeroListData;

/// Offers the selected captive to its lord at a price chosen between two bounds that the prison's level and the
/// hero's grade give.
class CaptiveRansonWindow : public WindowBase, public ISimActor, public INumInputSliderAction {
  REFLECTED;

 public:
  /// Formulas of the lowest and highest price over `cellLevelMoney` and `heroStarMoney`.
  std::string ExpMin, ExpMax;
  Ref<CaptiveHeroInfoBse> Heroinfo;
  Ref<NumInputSlider> Slider;
  Ref<engine::Text> LevelAddNum, HeroStarNum;

  void Show(Ptr<CaptiveHeroListData> data);
  int Money() const { return _money; }
  void OnDataChanged(int newNum) override;
  void Tell(const std::any& mes, ISimActor* sender) override;

  void OnRansomButtonClicked();
  void OnCancel();
  void OnClose();

 private:
  Ptr<CaptiveHeroListData> _data;
  int _money = 0;
};

}  // namespace game
