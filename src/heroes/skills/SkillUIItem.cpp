/*
 * Draws the cells of the skill screens and opens the details behind them. The methods that fill a
 * cell clear it with ResetUI and then turn on the parts for one state: locked, empty, skill or
 * book. What they leave in itemBase and currSkillId decides which window a long press opens. A row
 * of cells takes its content from a hero's slots, and the information window builds its text from
 * the skill's row and the hero's base attributes.
 */
#include "heroes/skills/SkillUIItem.h"

#include "common/text/Parse.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/model/ItemBase.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(SkillUIItem, Component, FIELDS(skillIcon, skillName),
          OPTIONAL(IconBgImg, selectimg, lockTxt, num, go_info, equipedState, go_lock, go_Unlock, go_select),
          ACTIONS(ItemLongPress, SkillLongPress, OnLongPress));
COMPONENT(HeroSkillScrollPanel, Component, FIELDS(skillUIItems));
COMPONENT(SkillScrollRectUIItem, BaseListViewItem, FIELDS(skillUIItem));
COMPONENT(SkillInfoWindow, WindowBase, FIELDS(icon, skillName, skillType, desc), ACTIONS(OnClose));

namespace {

constexpr TextId kUnlocksAtStar{11243};
constexpr TextId kActiveSkill{11239}, kPassiveSkill{11240}, kOtherSkill{11242};

void ShowIf(const Ref<Node>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const Ref<Text>& text, std::string_view value) {
  if (text) text->SetText(value);
}

// The skill a book teaches: its Data read as a skill id.
Maybe<const SkillConifgDefine> TaughtSkill(const ItemBase& book) {
  // Data that is no number is looked up as id 0, and a book without an item row teaches nothing.
  const auto row = book.GetItemDefine();
  return row ? ToSkillConfig(TryParseInt(row->Data).value_or(0)) : nullptr;
}

}  // namespace

// ---- A cell

void SkillUIItem::ResetUI() {
  // HeroId survives the reset, so ShowHeroSkill may set it first. Both itemBase and currSkillId
  // are dropped, or a reused cell would open the details of its former content.
  node->SetActive(true);
  ToggleIsOn(false);
  for (const auto& part : {go_lock, go_Unlock, go_select, go_info, equipedState}) ShowIf(part, false);
  skillIcon->SetEnabled(false);
  skillName->SetText("");
  skillName->node->SetActive(true);
  // The lock line stands in for the name: only a locked slot shows it, so a cell used again shows no stale one.
  SetText(lockTxt, "");
  if (lockTxt) lockTxt->node->SetActive(false);
  SetText(num, "");
  itemBase = nullptr;
  currSkillId = 0;
}

void SkillUIItem::ToggleIsOn(bool val) {
  if (selectimg) selectimg->SetEnabled(val);
}

void SkillUIItem::ShowEmptySkill() {
  ResetUI();
  ShowIf(go_Unlock, true);
}

// Adds a mark to what the cell already shows, without a reset; the next ResetUI takes it away
// again.
void SkillUIItem::ShowEquipedSkillState() {
  ShowIf(go_select, false);
  ShowIf(equipedState, true);
}

bool SkillUIItem::ShowsEquipedState() const { return equipedState && equipedState->ActiveSelf(); }

void SkillUIItem::Lock(std::string txt) {
  ResetUI();
  ShowIf(go_lock, true);
  SetText(lockTxt, txt);
  if (lockTxt) {
    skillName->node->SetActive(false);
    lockTxt->node->SetActive(true);
  }
}

void SkillUIItem::ShowItem(Ptr<ItemBase> book, bool isShowSkillIcon) {
  ResetUI();
  // The book must not be null: its count is read before anything is tested.
  itemBase = std::move(book);
  ShowIf(go_Unlock, true);
  ShowIf(go_select, true);
  SetText(num, std::to_string(itemBase->ItemNumer()));
  const auto row = itemBase->GetItemDefine();
  // A book without a row still shows its count and keeps itemBase, but has no icon or name.
  if (!row) return;
  skillIcon->SetEnabled(true);
  skillIcon->SetSprite(UIUtils::GetItemIconByConfigID(row->Id));
  // The item's own icon is already set, so it stays when the taught skill has no row.
  if (isShowSkillIcon) {
    if (const auto skill = TaughtSkill(*itemBase)) skillIcon->SetSprite(UIUtils::GetIconByString(skill->Icon));
  }
  if (IconBgImg) IconBgImg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Item));
  skillName->SetText(ToLanguage(row->NameId));
}

void SkillUIItem::ShowSkill(int skillId) {
  ResetUI();
  currSkillId = skillId;
  ShowIf(go_Unlock, true);
  skillIcon->SetEnabled(true);
  if (const auto row = ToSkillConfig(skillId)) {
    skillName->SetText(ToLanguage(row->SkillnameId));
    skillIcon->SetSprite(UIUtils::GetSkillIcon(row->Id));
  }
}

void SkillUIItem::ShowHeroSkill(const Hero::Skill& skilldata, int heroId, bool showInfo) {
  HeroId = heroId;
  ResetUI();
  currSkillId = skilldata.skillId;
  if (!skilldata.unlock) {
    // Lock resets the cell again, so currSkillId goes back to 0 and OnLongPress does nothing on a
    // locked slot. With unlockStar 3 the line is "3" followed by the localised text.
    Lock(std::to_string(skilldata.unlockStar) + ToLanguage(kUnlocksAtStar));
    return;
  }
  ShowIf(go_Unlock, true);
  if (skilldata.skillId > 0) {
    skillIcon->SetEnabled(true);
    if (const auto row = ToSkillConfig(skilldata.skillId)) {
      skillName->SetText(ToLanguage(row->SkillnameId));
      skillIcon->SetSprite(UIUtils::GetSkillIcon(row->Id));
    }
  } else {
    ShowIf(go_info, showInfo);
  }
}

void SkillUIItem::ItemLongPress() {
  if (!itemBase) return;
  if (const auto row = itemBase->GetItemDefine()) UIUtils::OpenItemDetailWindow(row->Id, false);
}

void SkillUIItem::SkillLongPress() {
  const int skillId = currSkillId, heroId = HeroId;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SkillInfoWindow>(OpenFlags{})) {
    window->Show(skillId, heroId);
  }
}

void SkillUIItem::OnLongPress() {
  // The filling methods set at most one of the two, so the order of the tests matters little; an
  // empty or locked cell has neither and ignores the press.
  if (itemBase) {
    ItemLongPress();
  } else if (currSkillId > 0) {
    SkillLongPress();
  }
}

// ---- A row of slots

void HeroSkillScrollPanel::Set(Ptr<Hero> hero, bool showActiveSkill) {
  currHero = std::move(hero);
  // A null hero is stored, but the cells keep what they showed before.
  if (!currHero) return;
  const auto& slots = currHero->Skills();
  for (int i = 0; i < skillUIItems.Count(); ++i) {
    // Slot 0 is the main one, so a passive row starts at slot 1. With four slots, cell 0 takes
    // slot 1 and cell 2 takes slot 3, while a cell 3 would need slot 4 and is left as it was.
    const int slot = showActiveSkill ? i : i + 1;
    if (skillUIItems[i] && slot < slots.Count()) skillUIItems[i]->ShowHeroSkill(slots[slot], currHero->Id(), false);
  }
}

void SkillScrollRectUIItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  if (const auto book = DataAs<Ptr<ItemBase>>(data); book && *book) skillUIItem->ShowItem(*book, false);
}

// ---- The information window

void SkillInfoWindow::Show(int skillId, int heroId) {
  const auto row = ToSkillConfig(skillId);
  if (!row) {
    FinishWindow();
    return;
  }
  skillName->SetText(ToLanguage(row->SkillnameId));
  const auto hero = ToHeroDefine(heroId);
  // The description depends on the hero's strength and intellect, so it is blank when heroId has
  // no row.
  if (hero) {
    // The base values of the hero's row, also for a hero the player owns.
    const auto strength = static_cast<float>(UIUtils::GetHeroPropById(propKey::Strength, heroId, false));
    const auto intellect = static_cast<float>(UIUtils::GetHeroPropById(propKey::Intellect, heroId, false));
    desc->SetText(UIUtils::GetSkillDes(*row, *hero, strength, intellect));
  } else {
    desc->SetText("");
  }
  const TextId kind = row->AutoLaunch == 0 ? kActiveSkill : row->AutoLaunch == 1 ? kPassiveSkill : kOtherSkill;
  skillType->SetText(ToLanguage(kind));
  if (const auto sprite = UIUtils::GetSkillIcon(row->Id)) icon->SetSprite(sprite);
}

void SkillInfoWindow::OnClose() { FinishWindow(); }

}  // namespace game
