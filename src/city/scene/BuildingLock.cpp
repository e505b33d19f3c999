/*
 * Shows the lock on one plot of city land and asks the server to open it. A tap leads to
 * Request_UnlockSpaceLand, which either explains the unmet condition or sends the request. Nothing
 * changes on screen at that point: the lock goes only when OnUnlockSpace hears a successful reply
 * for its own spaceId. SetLock and SetUnlock set the state without effects, while Unlock plays
 * them.
 */
#include "city/scene/BuildingLock.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/ui/MyCityUIInterface.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/city/Resources.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(BuildingLock, Component, FIELDS(spaceId), OPTIONAL(Lock), ACTIONS(OnClick_Unlock));

namespace {

constexpr TextId kSpaceOneCondition{10426};
constexpr TextId kSpaceTwoCondition{10429};
constexpr TextId kLandUnlocked{10432};

}  // namespace

void BuildingLock::OnEnable() {
  GameDocument::Instance()->BuildingManager->OnUnlockSpace.Add(this, &BuildingLock::OnUnlockSpace);
}

void BuildingLock::OnDisable() {
  if (const auto document = GameDocument::Instance()) {
    document->BuildingManager->OnUnlockSpace.Remove(this, &BuildingLock::OnUnlockSpace);
  }
}

void BuildingLock::SetLock() {
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->ShowBuildingLockSpaceTip(this);
}

void BuildingLock::SetUnlock() {
  if (Lock) Lock->SetActive(false);
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideBuildingLockSpaceTip(this);
}

void BuildingLock::Unlock() {
  AC_UI::GetAssetFromUI<Node>("jiesuo", node);
  AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_lingqu);
  // The animation is optional: without an animator or this clip the lock is simply hidden.
  if (const auto animator = node->Get<Animator>(); animator && animator->FindClip("CloudUnlock")) {
    animator->Play("CloudUnlock");
  }
  if (Lock) Lock->SetActive(false);
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideBuildingLockSpaceTip(this);
}

void BuildingLock::OnClick_Unlock() { Request_UnlockSpaceLand(); }

void BuildingLock::Request_UnlockSpaceLand() {
  // Space 1 is never requested from here; a tap only states its condition.
  if (spaceId == 1) {
    UIUtils::SimpleTips(FormatText(kSpaceOneCondition, TableLoader::GlobalConfig().UnlockSpaceLimit1));
    return;
  }
  if (spaceId == 2) {
    const int32_t needed = TableLoader::GlobalConfig().UnlockSpaceLimit2;
    const auto document = GameDocument::Instance();
    const auto player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
    // Player data not yet present counts as too low a rank. With 5 needed, 4 is refused and 5 goes
    // on to the request.
    if (!player || player->TrueGuanzhi < needed) {
      // A rank missing from the table leaves the name blank, but the refusal still shows.
      const auto rank = ToGuanZhiDefine(needed);
      UIUtils::SimpleTips(FormatText(kSpaceTwoCondition, rank ? ToLanguage(rank->NameId) : std::string()));
      return;
    }
  }
  ServerConnector::SendToGameSvr(CS_UnlockSpace{.Space = static_cast<UnlockSpaceNum>(spaceId)});
}

// Every enabled lock hears every reply, so failures and other spaces are filtered out, and space 1
// never reacts.
void BuildingLock::OnUnlockSpace(const Ptr<SC_UnlockSpace>& message) {
  if (message->Result != 1 || static_cast<int32_t>(message->Space) != spaceId || spaceId == 1) return;
  UIUtils::SimpleTips(ToLanguage(kLandUnlocked));
  Unlock();
}

// A press arms the click and a drag disarms it, so moving the map from on top of a lock does not
// ask for the land.
void BuildingLock::OnPointerDown(PointerEvent&) { isCanClick = true; }

void BuildingLock::OnBeginDrag(PointerEvent&) { isCanClick = false; }

void BuildingLock::OnPointerClick(PointerEvent&) {
  if (isCanClick && Lock && Lock->ActiveSelf()) OnClick_Unlock();
}

}  // namespace game
