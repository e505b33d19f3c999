// What entering the game asks for beyond the log-in itself.

#include "protocol/shop/PaidShop.h"
#include "sandbox/Rules.h"

namespace sandbox {

SANDBOX_RULES(Login) {
  // TODO(shop): answer with the paid shop's offers once its rules exist
  rules.Ignore<CS_GetRmbShopInfo>();
}

}  // namespace sandbox
