#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ItemBase;
class ItemShowView;

/// Turns gems of one kind into gems of the next: the lower gem spent against the held, the higher made, the chance,
/// and how many to make.
class GemMakeWindow : public WindowBase, public INumInputSliderAction {
  REFLECTED;

 public:
  Ref<ItemShowView> lowGem, hightGem;
  Ref<NumInputSlider> slider;
  Ref<Text> desText, rateText;

  /// The gem stack by its id.
  void Show(int64_t itemId);
  void OnDataChanged(int newNum) override;
  Task<> OnConfirm();
  void CloseWindow();

 private:
  Ptr<ItemBase> _lowGemData;
  Maybe<const GemMakeDefine> _def;
};

}  // namespace game
