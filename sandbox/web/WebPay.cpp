// The pay server of the web sandbox: orders and their receipts.

#include <fmt/format.h>

#include <algorithm>

#include "sandbox/web/WebState.h"

namespace sandbox::web {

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
    Json& placed = orders[order];
    if (placed.value("reported", false))
      return Refusal(98, "订单已处理", "The order was reported already.", "이미 처리된 주문입니다");
    const std::string payType = Text(data, "payType");
    const bool google = payType == "GOOGLE";
    const bool receipt = google ? !Text(data, "purchaseData").empty() && !Text(data, "signture").empty()
                                : !Text(data, "receipt_data").empty();
    if (!receipt) return Refusal(98, "参数错误", "The receipt is missing.", "영수증이 없습니다");
    // The store's own id of the payment: one payment grants once, however often its receipt comes back.
    std::string payment = Text(data, "receipt_data");
    if (google) {
      const Json purchase = Json::parse(Text(data, "purchaseData"), nullptr, false);
      if (!purchase.is_object() || Text(purchase, "productId") != Text(placed, "product"))
        return Refusal(98, "参数错误", "The receipt is for another product.", "다른 상품의 영수증입니다");
      payment = Text(purchase, "orderId");
      if (payment.empty()) return Refusal(98, "参数错误", "The receipt has no order.", "영수증에 주문이 없습니다");
    }
    placed["reported"] = true;
    Json& granted = state.doc["granted"];
    if (!granted.is_array()) granted = Json::array();
    if (std::ranges::find(granted, Json(payment)) != granted.end()) return Ok();
    granted.push_back(payment);
    placed["granted"] = true;
    // Marked first, so that the same receipt reported meanwhile grants nothing more.
    if (!paid || paid(Text(placed, "userId"), payType, Text(placed, "product"))) return Ok();
    // Not granted: the receipt may come again. What the references named may have moved meanwhile.
    Json& again = state.doc["orders"][order];
    again["reported"] = false;
    again.erase("granted");
    Json& marks = state.doc["granted"];
    if (const auto mark = std::ranges::find(marks, Json(payment)); mark != marks.end()) marks.erase(mark);
    return Refusal(97, "发货失败，请稍后重试", "The purchase could not be delivered. Please try again.",
                   "구매품을 지급하지 못했습니다. 다시 시도해 주세요");
  }
  return std::nullopt;
}

}  // namespace sandbox::web
