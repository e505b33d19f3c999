/*
 * Fills a panel with one owned hero's facts and leads taps on it to the skill and loyalty windows.
 * Set stores the hero and then runs the star, attribute and skill steps, which read that stored
 * hero and so can each be run again alone. The skill cells come from a pool built in OnCreate, so
 * that has to run before a hero is set. A tap on a cell goes through the checks of the overload
 * that takes the cell, which then calls the plain one to open the window.
 */
#include "heroes/window/HeroAttributePanel.h"

#include "common/pool/GameObjectPool.h"
#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/SkillOperationWindow.h"
#include "heroes/skills/SkillUIItem.h"
#include "heroes/window/DimensionPropsPanel.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroAttributePanel, Component,
          FIELDS(typeIcon, HeroName, qiang, dao, gong, qi, qixie, zhongcheng, mSlider_zhongcheng, starsParent,
                 dimensionPropsPanel, skillItemMod, skillItemParent),
          OPTIONAL(heroLoyalPanel), ACTIONS(OpenLoyalPanel),
          // The skill books' button; a tapped cell goes to the overload that takes the cell.
          type.AddAction("OpenSkillOperationPanel", [](::engine::Object& self, const ::engine::ActionArgument&) {
            static_cast<HeroAttributePanel&>(self).OpenSkillOperationPanel();
          }));

namespace {

// Shown when a tap is refused: the hero cannot grow, its loyalty is at the maximum, or no loyalty
// item is held.
constexpr TextId kSkillsCannotGrow{11251}, kLoyaltyFull{11253}, kNoLoyaltyItem{11254};
// Loyalty reads as a share of this, whatever the configured maximum.
constexpr int kLoyaltyScale = 100;

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text), 0.6f, 1.2f); }

GameDocument& Document() { return *GameDocument::Instance(); }

}  // namespace

void HeroAttributePanel::OnCreate() {
  // The pool's node lives under the panel and goes with it.
  skillPool = GameObjectPool::CreateSetActivePool("skillPool", node);
  // Only the pool's copies are meant to be seen, so the cell they are copied from is hidden.
  skillItemMod->node->SetActive(false);
}

void HeroAttributePanel::Set(Ptr<Hero> hero) {
  // Null is stored as well, so taps do nothing afterwards; what is already drawn is left as it is.
  currHero = std::move(hero);
  if (!currHero) return;
  HeroName->SetText(currHero->NameWithColor());
  if (const auto row = currHero->staticData()) typeIcon->SetSprite(ToHeroLeixingIcon(row->Leixing));
  SetStar();
  SetAttr();
  SetSkill();
}

// Works without a hero too: the count is then 0 and every slot goes dark.
void HeroAttributePanel::SetStar() {
  const int stars = currHero ? currHero->dynamicData()->Star : 0;
  const auto slots = starsParent->Children();
  // Three stars light slots 0, 1 and 2; a count above the number of slots lights them all.
  for (int i = 0; i < slots.Count(); ++i) slots[i]->SetActive(i < stars);
}

void HeroAttributePanel::SetAttr() {
  if (!currHero) return;
  if (const auto row = currHero->staticData()) {
    qiang->SetText(row->Qiang);
    dao->SetText(row->Dao);
    gong->SetText(row->Gong);
    qi->SetText(row->Qibing);
    qixie->SetText(row->Qixie);
  }
  dimensionPropsPanel->Show(currHero);
  // A loyalty of 85 reads "85/100" and fills 0.85 of the bar; without the casts the integer
  // division would give 0.
  const int loyalty = currHero->GetCurrAttrVal(propKey::Loyalty);
  zhongcheng->SetText(std::to_string(loyalty) + "/100");
  mSlider_zhongcheng->SetFillAmount(static_cast<float>(loyalty) / static_cast<float>(kLoyaltyScale));
}

void HeroAttributePanel::SetSkill() {
  if (!currHero) return;
  const auto& skills = currHero->Skills();
  const int heroId = currHero->Id();
  skillUIItems = skillPool->ConstrainAndGetList<SkillUIItem>(
      skillItemMod->node, skillItemParent, skills.Count(), [&](Ref<SkillUIItem> item, int i) {
        item->ShowHeroSkill(skills[i], heroId, true);
        if (const auto button = item->node->Get<Button>()) {
          // Pooled cells come back with the handler of an earlier fill, so it is dropped first;
          // otherwise one tap would be answered several times.
          button->onClick.Clear();
          button->onClick.Add(this, [this, item] { OpenSkillOperationPanel(item); });
        }
      });
}

void HeroAttributePanel::OpenSkillOperationPanel() {
  if (!currHero) return;
  const int heroId = currHero->Id();
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SkillOperationWindow>(OpenFlags{})) {
    window->Show(heroId);
  }
}

void HeroAttributePanel::OpenSkillOperationPanel(Ref<SkillUIItem> item) {
  if (!currHero || !item) return;
  // Tested before the cell's own state, so a hero that cannot grow gets the tip from filled cells
  // too.
  if (!Document().HeroTrainManager->CanHeroGrow(*currHero)) return Tip(kSkillsCannotGrow);
  // Goes on only for a cell with no skill (an id below 1) whose go_Unlock is showing; other cells
  // ignore the tap.
  if (item->currSkillId < 1 && item->go_Unlock && item->go_Unlock->ActiveSelf()) OpenSkillOperationPanel();
}

void HeroAttributePanel::OpenLoyalPanel() {
  if (!currHero) return;
  if (currHero->isMaxLoyal()) return Tip(kLoyaltyFull);
  if (Document().ItemManager->GetItemsByItemType(ItemType::ItemLoyal).empty()) return Tip(kNoLoyaltyItem);
  if (heroLoyalPanel) heroLoyalPanel->Show(currHero);
}

}  // namespace game
