/*
 * Draws the champions of a stage and the groups of a champion's army. An overview row keeps the
 * army it was shown with, and its button passes that army to the stage window, which has to be set
 * on the row beforehand.
 */
#include "pve/stages/RankViews.h"

#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughWindow.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(RankOverviewItem, Component, FIELDS(lableTxt, nameTxt, timeTxt, powerTxt), ACTIONS(OnMoreClick));
COMPONENT(RankAmyInfoItem, Component, FIELDS(heroHeadImg, heroBgImg, heoNameTxt, soldierNameTxt, SoldierNumTxt));

namespace {
constexpr TextId kHeroAndLevel{15869};
}  // namespace

void RankOverviewItem::Show(std::string_view lable, std::string_view playerName, std::string_view time,
                            std::string_view power, List<Ptr<ChallengeArmy>> armyList) {
  lableTxt->SetText(lable);
  UIUtils::SetPlayerText(nameTxt, playerName);
  timeTxt->SetText(time);
  powerTxt->SetText(power);
  // Kept for the button, since the row itself shows nothing of the army.
  armys = std::move(armyList);
}

void RankOverviewItem::OnMoreClick() {
  // Without a window the click does nothing.
  if (window) window->ShowRankArmyInfo(armys);
}

void RankAmyInfoItem::Show(const Ptr<ChallengeArmy>& army) {
  // An item given no army keeps its former contents.
  if (!army) return;
  const auto hero = ToHeroDefine(army->HeroId);
  heroHeadImg->SetSprite(UIUtils::GetHeroHeadIcon(army->HeroId));
  // An unknown hero clears the frame and leaves the name blank, while level and soldiers are still
  // shown.
  heroBgImg->SetSprite(hero ? UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero) : nullptr);
  heoNameTxt->SetText(FormatText(kHeroAndLevel, hero ? ToLanguage(hero->NameId) : std::string(), army->Level));
  const auto soldier = ToSoldierDefine(army->SoldId);
  soldierNameTxt->SetText(soldier ? ToLanguage(soldier->NameId) : std::string());
  SoldierNumTxt->SetText(std::to_string(army->SoldNum));
}

}  // namespace game
