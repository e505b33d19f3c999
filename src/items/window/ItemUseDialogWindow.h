#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Text;
}

namespace game {

class ItemBase;
class ItemShowView;

/// Asks how many of one item to use, or, for hero fragments, to take apart with the souls they yield.
class ItemUseDialogWindow : public WindowBase, public INumInputSliderAction {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowView;
  Ref<NumInputSlider> InputSlider;
  Ref<Text> Tittle;
  Ref<Text> CanGetSoulText;

  /// Without a confirm callback, the use button uses the chosen amount itself.
  void Show(Ptr<ItemBase> item, Callback<void(int)> confimAction, Action cancel, int requested, bool isHeroFrag);
  void OnUseClicked();
  void OnBlackBGClicked();
  void OnDataChanged(int newNum) override;
  void SetTittle(const std::string& text);
  /// The item's configuration id and, optionally, the amount asked for.
  void DynamicCall(const List<std::string>& param) override;

 private:
  Ptr<ItemBase> _itemToUse;
  Callback<void(int)> _confimAction;
  Action cancelAction;
  bool _isHeroFrag = false;
  int32_t _oneFragSoulNum = 0;
};

}  // namespace game
