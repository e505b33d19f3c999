/*
 * Plays the promotion effect and steers it through two animation events. Show and ShowShengzhi
 * both open the node with the close button locked; the first event unlocks the button, Close sets
 * the animator's flag, and the second event hides the node. The event handlers are bound in
 * OnEnable and dropped in OnDisable.
 */
#include "court/office/OfficialWinObj.h"

#include "common/text/Utf8.h"
#include "config/court/Offices.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "player/PlayerManager.h"
#include "protocol/app/Language.h"
#include "protocol/player/Player.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UIAnimationEvent.h"

namespace game {

COMPONENT(OfficialWinObj, Component, FIELDS(texts, nameTxt, AnimationEvent, closeBtn, animator),
          OPTIONAL(textsKorean, nameTxtKorean), ACTIONS(Close));

namespace {

constexpr std::string_view kClose = "Close";

// Empty as long as the document, its player manager or the player's data is missing.
std::string PlayerName() {
  const auto document = GameDocument::Instance();
  const auto player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return player ? player->Name : std::string();
}

}  // namespace

void OfficialWinObj::OnEnable() {
  AnimationEvent->ActionOne = {this, &OfficialWinObj::AnimationOneComplete};
  AnimationEvent->ActionTwo = {this, &OfficialWinObj::AnimationTwoComplete};
}

void OfficialWinObj::OnDisable() {
  if (!AnimationEvent) return;
  AnimationEvent->ActionOne = {};
  AnimationEvent->ActionTwo = {};
}

void OfficialWinObj::Show(const GuanZhiDefine& define) {
  Open();
  // English players see the rank's characters: the effect is drawn for them.
  const bool english = GameSettingManager::GetInstance().Languange() == LanguageType::En;
  const std::string name = english ? ToLanguage(define.NameId, LanguageType::Ch) : ToLanguage(define.NameId);
  const int length = Utf8::Length(name);
  // Works by characters, not bytes, as a Chinese character takes several bytes in UTF-8. A name of
  // 2 characters on 4 elements fills the first two and blanks the others, so nothing stays from an
  // earlier rank; characters beyond the last element are dropped.
  for (int i = 0; i < texts.Count(); ++i) {
    if (texts[i]) texts[i]->SetText(i < length ? Utf8::Substring(name, i, 1) : std::string());
  }
}

void OfficialWinObj::ShowShengzhi() { Open(); }

void OfficialWinObj::Open() {
  node->SetActive(true);
  // Close leaves this flag set, so it has to be cleared before the effect can play again.
  animator->SetBool(std::string(kClose), false);
  closeBtn->SetInteractable(false);
  UIUtils::SetPlayerText(nameTxt, PlayerName());
}

// Only starts the closing: the node stays active until AnimationTwoComplete hides it.
void OfficialWinObj::Close() { animator->SetBool(std::string(kClose), true); }

void OfficialWinObj::AnimationOneComplete(std::string) { closeBtn->SetInteractable(true); }

void OfficialWinObj::AnimationTwoComplete(std::string) { node->SetActive(false); }

}  // namespace game
