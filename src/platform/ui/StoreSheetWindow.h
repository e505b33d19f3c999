#pragma once

#include <functional>

#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// The store's own question before it charges: the product and its price in the store's currency, Buy or Cancel.
/// Closed any way but Buy, it answers no. Like the store's own sheet on a phone it takes the back key first: Escape
/// cancels the purchase and asks nothing else.
class StoreSheetWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> ProductText, PriceText;

  /// Opens the sheet over everything for the store's stand-in.
  static void Ask(const std::string& product, const std::string& price, std::function<void(bool pay)> answer);
  /// A sheet waits for its answer: the back key is the sheet's, and nothing else may take it.
  static bool IsUp();

  void Show(const std::string& product, const std::string& price, std::function<void(bool pay)> answer);
  void OnBuy();
  void OnCancel();

 protected:
  void DoDisable() override;
  void ReadWhatItShows() override;
  void OnUpdate() override;

 private:
  void Answer(bool pay);

  std::function<void(bool)> answer_;
  /// A question was put and not yet answered by its buttons.
  bool asked_ = false;
};

}  // namespace game
