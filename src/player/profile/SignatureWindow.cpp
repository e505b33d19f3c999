/*
 * Lets the player edit their signature: enabling the window fills the field from the player's
 * record, and confirming sends the text and closes the window once the server accepts it.
 */
#include "player/profile/SignatureWindow.h"

#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"

namespace game {

RECORD(SignatureWindow::UI, FIELDS(input));
COMPONENT(SignatureWindow, WindowBase, FIELDS(ui), ACTIONS(OnConfirm, OnClose));

void SignatureWindow::DoEnable() {
  WindowBase::DoEnable();
  Init();
}

void SignatureWindow::Init() {
  const Ptr<PlayerData> playerData = GameDocument::Instance()->PlayerManager->mPlayerData;
  // Without a player record the field starts empty.
  ui.input->SetTextWithoutNotify(playerData ? std::string_view(playerData->Sign) : std::string_view());
}

Task<> SignatureWindow::OnConfirm() {
  if (co_await Send_ChangeSignature(ui.input->Text())) FinishWindow();
}

Task<bool> SignatureWindow::Send_ChangeSignature(std::string text) {
  // IsSuccess is tested first, so the reply's body is read only when one arrived.
  const auto reply = co_await SendWithAwaiter<SC_ChangeSign>(this, CS_ChangeSign{.Sign = text}, true);
  // Only 1 says that the server stored the signature; any other result leaves the editor open with the text typed.
  co_return reply.IsSuccess() && reply.Result->Result == 1;
}

void SignatureWindow::OnClose() { FinishWindow(); }

}  // namespace game
