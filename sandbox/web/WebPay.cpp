// The pay server of the web sandbox: orders and their receipts.

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Error.h"
#include "sandbox/web/WebState.h"

namespace sandbox::web {
namespace {

bool Granted(const WebState& state, const std::string& payment) {
  const auto granted = state.doc.find("granted");
  return granted != state.doc.end() && granted->is_array() &&
         std::ranges::find(*granted, Json(payment)) != granted->end();
}

void Mark(WebState& state, const std::string& order, const std::string& payment, bool grantedHere) {
  Json& placed = state.doc["orders"][order];
  placed["reported"] = true;
  if (grantedHere) placed["granted"] = true;
  Json& granted = state.doc["granted"];
  if (!granted.is_array()) granted = Json::array();
  if (!Granted(state, payment)) granted.push_back(payment);
}

Json NotDelivered() {
  return Refusal(97, "发货失败，请稍后重试", "The purchase could not be delivered. Please try again.",
                 "구매품을 지급하지 못했습니다. 다시 시도해 주세요");
}

}  // namespace

std::optional<Json> AnswerPay(WebState& state, const std::string& path, const Json& data,
                              const WebServer::Options::Grant& paid) {
  Json& orders = state.doc["orders"];
  if (path == "pay/createPayOrder") {
    if (!state.FindUser(Text(data, "userId")))
      return Refusal(104, "无效的用户Id", "Unknown user.", "알 수 없는 사용자");
    if (Text(data, "productUid").empty()) return Refusal(98, "参数错误", "No product.", "상품이 없습니다");
    const int number = state.doc["nextOrder"];
    state.doc["nextOrder"] = number + 1;
    const std::string order = fmt::format("ORD{:06}", number);
    orders[order] = {{"userId", Text(data, "userId")},
                     {"product", Text(data, "productUid")},
                     {"payType", Text(data, "payType")},
                     {"serverIndex", data.value("serverIndex", 0)},
                     {"reported", false}};
    Json reply = Ok();
    reply["order_uid"] = order;
    return reply;
  }
  if (path == "pay/reportPayOrder") {
    const std::string order = Text(data, "order_uid");
    if (!orders.contains(order)) return Refusal(98, "参数错误", "Unknown order.", "알 수 없는 주문");
    // A copy: the document may change while the grant runs.
    const Json placed = orders[order];
    if (placed.value("reported", false))
      return Refusal(98, "订单已处理", "The order was reported already.", "이미 처리된 주문입니다");
    const std::string payType = Text(data, "payType");
    const bool google = payType == "GOOGLE";
    const bool receipt = google ? !Text(data, "purchaseData").empty() && !Text(data, "signture").empty()
                                : !Text(data, "receipt_data").empty();
    if (!receipt) return Refusal(98, "参数错误", "The receipt is missing.", "영수증이 없습니다");
    // The store's own id of the payment: one payment grants once, however often its receipt comes back.
    std::string payment = Text(data, "receipt_data");
    std::string currency;
    int64_t micros = 0;
    if (google) {
      const Json purchase = Json::parse(Text(data, "purchaseData"), nullptr, false);
      if (!purchase.is_object() || Text(purchase, "productId") != Text(placed, "product"))
        return Refusal(98, "参数错误", "The receipt is for another product.", "다른 상품의 영수증입니다");
      payment = Text(purchase, "orderId");
      if (payment.empty()) return Refusal(98, "参数错误", "The receipt has no order.", "영수증에 주문이 없습니다");
      // What the store charged, where its receipt says: a whole amount, in millionths of the currency named.
      // A receipt that names no currency code of three capitals, or no amount above 0, says nothing.
      const auto amount = purchase.find("priceAmountMicros");
      const std::string code = Text(purchase, "priceCurrencyCode");
      if (amount != purchase.end() && amount->is_number_integer() && amount->get<double>() > 0 &&
          amount->get<double>() < 9e18 && code.size() == 3 &&
          std::ranges::all_of(code, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        currency = code;
        micros = amount->get<int64_t>();
      }
    }
    if (Granted(state, payment)) {
      Mark(state, order, payment, false);
      return Ok();
    }
    // One grant at a time for an order and for a payment: a report that comes meanwhile is refused, to come again.
    const std::string orderKey = "order " + order, paymentKey = "payment " + payment;
    if (state.granting.contains(orderKey) || state.granting.contains(paymentKey)) return NotDelivered();
    state.granting.insert({orderKey, paymentKey});
    bool granted = false;
    engine::Guard("Granting a purchase", [&] {
      granted = !paid || paid(Text(placed, "userId"), payType, Text(placed, "product"), payment, currency, micros);
    });
    state.granting.erase(orderKey);
    state.granting.erase(paymentKey);
    // Not granted: the order is left as it was, for the receipt to come again.
    if (!granted) return NotDelivered();
    // Marked only now that the grant is kept: a stop before the mark is saved leaves the order to be reported again,
    // and its payment, which the game server has kept, grants nothing more then.
    Mark(state, order, payment, true);
    return Ok();
  }
  return std::nullopt;
}

}  // namespace sandbox::web
