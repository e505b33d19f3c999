/*
 * Looks a player up by name and hands the match to the bounty manager. OnSearch sends the typed
 * name and keeps the reply in result, ShowSearchPlayerInfo draws it or the not-found note, and
 * OnAddPlayer passes the same reply on before closing. ShowUI has to be called on opening, since
 * it empties the input and hides both outcomes.
 */
#include "events/bounties/OfferRewardSearchWindow.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "events/bounties/OfferRewardManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/events/Bounties.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(OfferRewardSearchWindow, WindowBase, FIELDS(Input_Search, GO_Result, GO_NoFound, Img_Head, Text_Name),
          ACTIONS(OnSearch, OnAddPlayer, OnClose));

namespace {

constexpr TextId kSelf{15143};

OfferRewardManager& Bounties() { return *GameDocument::Instance()->OfferRewardManager; }

const PlayerData& Me() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

}  // namespace

void OfferRewardSearchWindow::ShowUI() {
  Input_Search->SetText("");
  GO_Result->SetActive(false);
  GO_NoFound->SetActive(false);
}

Task<> OfferRewardSearchWindow::OnSearch() {
  const std::string name = Input_Search->Text();
  if (name.empty()) co_return;
  // The player's own name is turned down here, without asking the server.
  if (name == Me().Name) co_return UIUtils::SimpleTips(ToLanguage(kSelf));
  // A search without a match stores none here, so OnAddPlayer then only closes the window.
  result = co_await Bounties().Send_CS_SearchNamePlayer(name);
  Input_Search->SetText("");
  ShowSearchPlayerInfo(result);
}

void OfferRewardSearchWindow::ShowSearchPlayerInfo(const Ptr<SC_SearchNamePlayer>& found) {
  GO_NoFound->SetActive(!found);
  GO_Result->SetActive(found != nullptr);
  if (!found) return;
  Img_Head->SetSprite(UIUtils::GetIconByString(found->Head));
  UIUtils::SetPlayerText(Text_Name, found->Name);
}

void OfferRewardSearchWindow::OnAddPlayer() {
  if (result) Bounties().AddSearchPlayer(*result);
  FinishWindow();
}

void OfferRewardSearchWindow::OnClose() { FinishWindow(); }

}  // namespace game
