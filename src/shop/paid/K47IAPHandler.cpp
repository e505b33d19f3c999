/*
 * Turns the store's callbacks into what the player sees and what the game records. Products are
 * looked up by their code in the shop table, which also supplies the prices for the simulated
 * store.
 */
#include "shop/paid/K47IAPHandler.h"

#include <cmath>

#include "common/device/BuildConfig.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "login/LoginManager.h"
#include "shop/paid/RmbShopManager.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

void K47IAPHandler::OnPurchasing(bool isPurchasing) {
  // An exception is logged and goes no further, so it cannot break off the store's own call.
  try {
    const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
    if (root && root->WaitingView) root->WaitingView->Set(WaitingView::WaitType::Purchase, isPurchasing);
  } catch (...) {
    LogCaught("OnPurchasing");
  }
}

void K47IAPHandler::OnPurchaseComplete(const ProductInfo& productInfo) {
  // A code without a row is simply not marked; the report below does its own search.
  if (const auto row = RmbShopManager::GetConfigByProductCode(productInfo.ProductCode)) {
    RmbShopType1ItemController::Instance().MarkPurchased(row->Id);
  }
  for (const auto row : TableLoader::Config().RmbShop()) {
    if (row->Region != RmbShopManager::kRegion || row->Code != productInfo.ProductCode) continue;
    // Reports whole units with the fraction cut off: 6.99 is sent as 6. Only the first matching
    // row of the region counts.
    UIUtils::GamePurchase(static_cast<int64_t>(std::trunc(row->CnyTest)));
    break;
  }
}

std::optional<int> K47IAPHandler::FailureText(std::string_view reason) {
  // The place in the list gives the text: "UserCancelled" is at index 4, so its tip is 15013.
  // Reordering the reasons would mix up the tips.
  for (size_t i = 0; i < std::size(kFailureReasons); ++i) {
    if (kFailureReasons[i] == reason) return kFirstFailureText + static_cast<int>(i);
  }
  return std::nullopt;
}

void K47IAPHandler::OnPurchaseFailed(std::string_view reason) {
  // A store's own wording has no tip and goes to the log alone.
  if (const std::optional<int> text = FailureText(reason)) {
    UIUtils::SimpleTips(LanguageManager::ToLanguage(*text), 0.6f, 1.2f);
  }
  Log::Error("OnPurchaseFailed:{}", reason);
}

void K47IAPHandler::OnPurchasePending() {
  UIUtils::SimpleTips(LanguageManager::ToLanguage(kPendingText), 0.6f, 1.2f);
  Log::Info("OnPurchasePending");
}

// An index that is empty or not a number becomes 0.
int K47IAPHandler::GetServerIndex() { return TryParseInt(LoginManager::ChosenServerIndex()).value_or(0); }

int32_t K47IAPHandler::GetPlatformSource() {
  const Ref<BuildConfig> config = BuildConfig::LoadCurrentBuildConfig();
  return config ? config->PlatformSource : 0;
}

std::optional<ProductInfo> K47IAPHandler::GetFakeProductInfo(std::string_view productCode) {
  const auto row = RmbShopManager::GetConfigByProductCode(productCode);
  if (!row) return std::nullopt;
  // A CnyTest of 6 gives the price text "¥ 6.00".
  return ProductInfo{.ProductCode = std::string(productCode),
                     .LocalizedPrice = row->CnyTest,
                     .ISOCode = "CNY",
                     .LocalizedPriceString = Format("¥ {0:F2}", row->CnyTest)};
}

}  // namespace game
