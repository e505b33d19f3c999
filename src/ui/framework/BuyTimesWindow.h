#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;

/// The pop-up that buys more attempts of a limited daily action with an item. The caller's purchase decides; the
/// counts change only when it succeeds.
class BuyTimesWindow : public WindowBase {
  REFLECTED;

  /// The caller names itself as the owner: `{this, [this](int count) -> Task<bool> { ... }}`.
  using Purchase = Callback<Task<bool>(int count)>;

  struct TransformData {
    REFLECTED;
    Ref<Text> title, content, currentTime, buyTime, buyCostNum;
    Ref<Image> buyCostIcon;
    Ref<ButtonEffect> buyBtn;
  };

  Purchase BuyFunc;
  Action Cancle;
  int totalBuyTimes = 0;
  int currentTimes = 0;
  int canBuyTimes = 0;
  int itemId = 0;
  int itemNum = 0;
  int maxTimes = 0;
  /// The line of the total that may be bought.
  List<Ref<Node>> ThirdLineObjs;
  TransformData data;

  void ShowData(std::string_view title, int canBuy, int totalBuy, int current, int max, int costItem, int costNum,
                Purchase buyFunc, Action cancle);
  void SetTitle(std::string_view title);
  void SetTotalTimes(int totalBuy);
  void SetCurrentTimes(int current, int max);
  void SetCanBuyTime(int canBuy);
  void SetCost(int costItem, int costNum);
  void SetBuyFunc(Purchase buyFunc, Action cancle);
  Task<> BuyBtn();
  void CancleAction();
  void ShowThirdLine(bool isShow);

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  // A purchase may be answered after the buy's own reply: the stock is read again whenever it changes.
  void FollowStock(bool on);
  void OnStockChange();
};

}  // namespace game
