#include "items/blacksmith/BlackSmithManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(BlackSmithManager);

namespace {

constexpr TextId kMakeFailed{10390};

}  // namespace

BlackSmithManager::BlackSmithManager() = default;

Task<bool> BlackSmithManager::MakeEquip(int itemMakeId, bool makeByGold) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_ItemMake{.Index = itemMakeId, .Mode = makeByGold ? 1 : 0})
          .WithAwaiter<SC_OperState>(true);
  if (reply.IsSuccess() && reply.Result && reply.Result->State == 1) co_return true;
  UIUtils::SimpleTips(ToLanguage(kMakeFailed), 0.6f, 1.2f);
  co_return false;
}

}  // namespace game
