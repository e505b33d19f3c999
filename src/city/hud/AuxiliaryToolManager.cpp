/*
 * Relays each SC_AutoToolInfo message to the subscribers of OnAutoToolInfoAction, handing on the
 * same pointer, so that views need not register with the dispatcher themselves.
 */
#include "city/hud/AuxiliaryToolManager.h"

#include "network/GameDocument.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Automation.h"

namespace game {

REGISTER_MANAGER(AuxiliaryToolManager);

void AuxiliaryToolManager::AddListener(MessageDispatcher& d) {
  d.On<SC_AutoToolInfo>(this, &AuxiliaryToolManager::OnAutoToolInfo);
}

void AuxiliaryToolManager::OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info) { OnAutoToolInfoAction.Raise(info); }

}  // namespace game
