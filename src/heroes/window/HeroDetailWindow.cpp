/*
 * Fills the detail window of an owned hero and hands over to ChallengeHeroDetail for one that is
 * not owned or is wanted as configured. The configured row supplies name, type and grade, while
 * level and attribute values come from the hero in the roster. Attribute rows come from two pools
 * that live as long as the window and are emptied before each filling. BaseRows and OtherRows read
 * those same pools back in display order.
 */
#include "heroes/window/HeroDetailWindow.h"

#include <algorithm>

#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroAttributePanel.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "pve/stages/ChallengeHeroDetail.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroDetailWindow, WindowBase, FIELDS(vIcon, vHeroIconBg, vLv, vName, vType, HeroAttriMod1, HeroAttriMod2),
          OPTIONAL(attributePanel), ACTIONS(OnClose));

namespace {

constexpr TextId kLevelSuffix{10660};

// A key without a property row is shown as its number, so the row still appears and can be traced.
std::string AttributeName(propKey key) {
  const auto row = ToPropertyDefine(key);
  return row ? ToLanguage(row->NameId) : std::to_string(static_cast<int>(key));
}

// Sorts by sibling index, so callers get the rows as they are laid out whatever order the pool
// keeps. Before the first owned hero is shown there is no pool, and the list is empty.
List<Ref<EquipAttrNameAndNum>> InOrder(const std::unique_ptr<GoPool<EquipAttrNameAndNum>>& pool) {
  if (!pool) return {};
  auto rows = pool->GetInUseList();
  std::ranges::sort(rows, {}, [](const auto& row) { return row->node->SiblingIndex(); });
  return rows;
}

}  // namespace

void HeroDetailWindow::ShowHeroDetails(int heroID, bool isBaseHero) {
  Maybe<const HeroDefine> row;
  for (const auto hero : TableLoader::Config().Hero()) {
    if (hero->Id == heroID) row = hero;
  }
  if (!row) {
    Log::Error("英雄ID不在配置表中");
    FinishWindow();
    return;
  }
  // With isBaseHero set the roster is not asked at all, so even an owned hero takes the configured
  // path below.
  const auto hero = isBaseHero ? nullptr : GameDocument::Instance()->HeroTrainManager->GetHeroById(row->Id);
  if (!hero) {
    // A hero not owned is shown from its base row, in place of this window.
    if (const auto detail = UIManager::Instance().OpenWindowReturnWin<ChallengeHeroDetail>(kReplaceTop)) {
      detail->Show(row->Id, std::nullopt, 0, 0, true);
    } else {
      FinishWindow();
    }
    return;
  }
  vLv->SetText(std::to_string(hero->dynamicData()->Level) + ToLanguage(kLevelSuffix));
  vName->SetText(ToLanguage(row->NameId));
  vIcon->SetSprite(UIUtils::GetHeroHeadIcon(row->Id));
  vType->SetText(ToHeroLeixingStr(row->Leixing));
  vHeroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  // The pools are built on the first showing and kept. Recycling both before filling keeps the
  // rows of an earlier hero from staying among the new ones.
  if (!_pool1) _pool1 = std::make_unique<GoPool<EquipAttrNameAndNum>>(HeroAttriMod1);
  if (!_pool2) _pool2 = std::make_unique<GoPool<EquipAttrNameAndNum>>(HeroAttriMod2);
  _pool1->RecycleAll();
  _pool2->RecycleAll();
  for (const propKey key : HeroBaseAttributHaveHeroView::GetBaseKeys()) {
    _pool1->Get(true)->Show(AttributeName(key), hero->GetCurrAttrVal(key));
  }
  for (const propKey key : HeroBaseAttributHaveHeroView::GetOtherKeys()) {
    // Zero values are skipped here, whereas the base loop above shows its keys even at 0.
    if (const int value = hero->GetCurrAttrVal(key); value != 0) _pool2->Get(true)->Show(AttributeName(key), value);
  }
  if (attributePanel) attributePanel->Set(hero);
}

void HeroDetailWindow::OnClose() { FinishWindow(); }

List<Ref<EquipAttrNameAndNum>> HeroDetailWindow::BaseRows() const { return InOrder(_pool1); }

List<Ref<EquipAttrNameAndNum>> HeroDetailWindow::OtherRows() const { return InOrder(_pool2); }

}  // namespace game
