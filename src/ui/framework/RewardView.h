#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIGridCount;

/// The reward preview: a grid of item icons with counts, a title and a claim button.
class RewardView : public WindowBase {
  REFLECTED;

  using Items = List<std::pair<int, int>>;

  Ref<Text> tittleTxt;
  Ref<Text> btnTxt;
  Ref<Button> recieveBtn;
  Ref<Button> closeBtn;
  Ref<UIGridCount> gridCount;
  bool canGot = false;
  Callback<void(const Items&)> Recieve;
  /// Item id and count.
  Items items;

  void SetItems(Items list, Callback<void(const Items&)> recieve, bool got, bool hideBtn, std::string_view tittle,
                std::string_view buttonName);
  void RecievedBtn();
  void CloseBtn();
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
