// The pay server of the web sandbox: orders and their receipts.

#include <fmt/format.h>

#include "sandbox/web/WebState.h"

namespace sandbox::web {

std::optional<Json> AnswerPay(WebState& state, const std::string& path, const Json& data) {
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
    const bool google = Text(data, "payType") == "GOOGLE";
    const bool receipt = google ? !Text(data, "purchaseData").empty() && !Text(data, "signture").empty()
                                : !Text(data, "receipt_data").empty();
    if (!receipt) return Refusal(98, "参数错误", "The receipt is missing.", "영수증이 없습니다");
    orders[order]["reported"] = true;
    return Ok();
  }
  return std::nullopt;
}

}  // namespace sandbox::web
