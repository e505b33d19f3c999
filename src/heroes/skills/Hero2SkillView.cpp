/*
 * Shows a hero's skill slots and raises the main skill, the one in slot 0, for items.
 * Hero2SkillView hands the slots to Hero2SigleSkill rows and gets a tap back as a position; the
 * picked slot is drawn large, an empty one leads to SkillOperationWindow, and the level-up button
 * opens HeroSkillUpWindow. That window's Show works out the prices and keeps the outcome in
 * _skillUpItemEnouph and _oneKeyUpItemNeed, which Up reads before a request goes out. Item,
 * currency and hero events run Show again, but it draws nothing while a request's cover stands, so
 * the request's flow redraws once the cover is gone.
 */
#include "heroes/skills/Hero2SkillView.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/SkillOperationWindow.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

// The OPTIONAL members may be null and are tested before use in this file. SkillImg, NameTxx and
// SelsectImg are used untested, so a slot's layout has to provide them.
COMPONENT(Hero2SigleSkill, Component,
          FIELDS(Pos, SkillImg, NameTxx, LockObgs, UnLockEmptyObgs, UnlockWithSkillObgs, SelsectImg),
          OPTIONAL(DesTxt, ActiveSkillSimbol, PassiveSkillSimbol, effectObj), ACTIONS(OnClicked));
COMPONENT(Hero2SkillView, Component, FIELDS(HeroSkills, inShowSkill, MainSkillObj, NotMainSkillObj),
          ACTIONS(OnLvUpButtonClicked, OnSkillHubBtn, UpSkill));
COMPONENT(HeroSkillUpWindow, WindowBase,
          FIELDS(lvUpCostItems, oneKeyLvUpCostItems, skillIcon1, skillIcon2, name1, des1, name2, des2, maxShowObj,
                 heroLevelMaxShowObj, canLvUpObj, skillParticular, maskObj),
          ACTIONS(OnLevelUpClick, OnOneKeyLevelUpClick, OnClose));

namespace {

constexpr TextId kSlotLockedName{11429}, kSlotLockedDes{11436}, kEmptySlotDes{11427}, kSkillLevel{11422};
constexpr TextId kSlotLocked{11440}, kAtHeroLevel{11441}, kLevelledUp{11442}, kLevelUpFailed{11444};
constexpr TextId kItemsShort{10757}, kAtHighestLevel{11514}, kRaiseHeroFirst{11517}, kNothingInOneGo{11521};
constexpr TextId kOneKeyAsk{11525};
// The empty slot's name. The id the slot would name otherwise already says something else in this pack.
constexpr TextId kEmptySlotName{14851};
constexpr float kParticleSeconds = 1.0f;

void ShowAll(const List<Ref<Node>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

void ShowIf(const Ref<Node>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

// None when the group has no row one level up, which the callers take to mean that the skill is at
// its highest level.
Maybe<const SkillConifgDefine> NextLevel(const SkillConifgDefine& row) {
  return GetSkillDefineByGroupIdAndLv(row.Groupid, row.Skilllevel + 1);
}

// The main skill's row: slot 0 of the hero's record.
Maybe<const SkillConifgDefine> MainSkillRow(const Hero& hero) {
  const auto record = hero.dynamicData();
  if (!record || record->Skills.empty()) return nullptr;
  return ToSkillConfig(record->Skills[0]->SkillId);
}

}  // namespace

// ---- A slot

void Hero2SigleSkill::Show(const Hero::Skill& skill, Ptr<Hero> hero) {
  // Stored before any of the returns below, so ShownSkill() also answers for a locked or empty
  // slot.
  _skill = skill;
  _hero = std::move(hero);
  // Exactly one of the three groups is shown: locked, unlocked with skill id 0, or unlocked with a
  // skill. All three are set on each call because a row is reused for other slots and heroes.
  ShowAll(LockObgs, !skill.unlock);
  ShowAll(UnLockEmptyObgs, skill.unlock && skill.skillId == 0);
  ShowAll(UnlockWithSkillObgs, skill.unlock && skill.skillId != 0);
  ShowIf(ActiveSkillSimbol, skill.pos == 0);
  ShowIf(PassiveSkillSimbol, skill.pos != 0);
  if (!skill.unlock) {
    // The star that opens the slot replaces {0}: an unlockStar of 3 puts "3" into both the name
    // and the description.
    NameTxx->SetText(Replace(ToLanguage(kSlotLockedName), "{0}", std::to_string(skill.unlockStar)));
    if (DesTxt) DesTxt->SetText(Replace(ToLanguage(kSlotLockedDes), "{0}", std::to_string(skill.unlockStar)));
    return;
  }
  if (skill.skillId == 0) {
    NameTxx->SetText(ToLanguage(kEmptySlotName));
    if (DesTxt) DesTxt->SetText(ToLanguage(kEmptySlotDes));
    return;
  }
  const auto row = ToSkillConfig(skill.skillId);
  const auto heroDef = _hero ? _hero->staticData() : nullptr;
  // Without a config row for the skill or the hero, the icon and texts keep what they showed
  // before.
  if (!row || !heroDef) return;
  const auto strength = static_cast<float>(UIUtils::GetHeroPropById(propKey::Strength, heroDef->Id, true));
  const auto intellect = static_cast<float>(UIUtils::GetHeroPropById(propKey::Intellect, heroDef->Id, true));
  ShowRow(*row, *heroDef, strength, intellect, skill.pos == 0);
}

// The hero's configured skill id serves only to find the group; the row shown is that group's row
// at skillLv. The lock groups, _skill and _hero stay as they were, so ShownSkill() does not follow
// this call.
void Hero2SigleSkill::ShowMainSkill(const HeroDefine& hero, int skillLv) {
  const auto main = ToSkillConfig(hero.Skill);
  const auto row = main ? GetSkillDefineByGroupIdAndLv(main->Groupid, skillLv) : nullptr;
  if (!row) return;
  const auto strength = static_cast<float>(UIUtils::GetHeroPropById(propKey::Strength, hero.Id, true));
  const auto intellect = static_cast<float>(UIUtils::GetHeroPropById(propKey::Intellect, hero.Id, true));
  ShowRow(*row, hero, strength, intellect, false);
}

// The caller supplies the attributes instead of having them looked up. They change places on the
// way: wl is passed on as the strength and zl as the intellect.
void Hero2SigleSkill::ShowMainSkillProp(const HeroDefine& hero, int skillId, float zl, float wl) {
  if (const auto row = ToSkillConfig(skillId)) ShowRow(*row, hero, wl, zl, false);
}

// The common last step of the three ways to show a skill. With withLevel the level text is
// appended to the name, which Show asks for at position 0 alone.
void Hero2SigleSkill::ShowRow(const SkillConifgDefine& row, const HeroDefine& hero, float strength, float intellect,
                              bool withLevel) {
  SkillImg->SetSprite(UIUtils::GetIconByString(row.Icon));
  std::string name = ToLanguage(row.SkillnameId);
  if (withLevel) name += Replace(ToLanguage(kSkillLevel), "{0}", std::to_string(row.Skilllevel));
  NameTxx->SetText(name);
  if (DesTxt) DesTxt->SetText(UIUtils::GetSkillDes(row, hero, strength, intellect));
}

Maybe<const SkillConifgDefine> Hero2SigleSkill::GetBaseSkillBySkillId(int skillId) {
  const auto skill = ToSkillConfig(skillId);
  if (!skill) return nullptr;
  // Scans the whole skill table for level 1 of the same group, so a caller that needs the row
  // often should keep it.
  for (const auto row : TableLoader::Config().SkillConifg()) {
    if (row->Groupid == skill->Groupid && row->Skilllevel == 1) return row;
  }
  return nullptr;
}

void Hero2SigleSkill::OnClicked() {
  // Pos is the row's own field, not the position in the shown skill. SkillClicked uses it as an
  // index into the hero's slots, so it must equal the row's index in HeroSkills.
  if (OnSkillClicked) OnSkillClicked(Pos);
}

void Hero2SigleSkill::OnDisable() { ShowIf(effectObj, false); }

// ---- The page

void Hero2SkillView::Show(Ptr<Hero> hero) {
  // Every Show starts again at slot 0, and so does Refresh, which comes through here. The hero
  // must not be null, as its slots are read without a test.
  SelectedPos = 0;
  _hero = std::move(hero);
  // Rows are hidden first and then shown one per slot, so a hero with 3 slots on a page of 5 rows
  // leaves the last two hidden.
  for (const auto& row : HeroSkills) row->node->SetActive(false);
  const auto& slots = _hero->Skills();
  for (int i = 0; i < slots.Count() && i < HeroSkills.Count(); ++i) {
    const auto& row = HeroSkills[i];
    row->OnSkillClicked = {this, [this](int pos) { SkillClicked(pos); }};
    row->node->SetActive(true);
    row->Show(slots[i], _hero);
    row->SelsectImg->SetActive(i == SelectedPos);
  }
  // The first pick takes the same path as a tap, which fills the large slot and chooses between
  // the main and the other skill's objects.
  SkillClicked(SelectedPos);
}

void Hero2SkillView::SkillClicked(int pos) {
  const auto& slots = _hero->Skills();
  if (pos < 0 || pos >= slots.Count()) return;
  const auto& slot = slots[pos];
  // Locked and empty slots return before SelectedPos changes, so the large slot and the highlight
  // stay on the former pick.
  if (!slot.unlock) {
    Tip(kSlotLocked);
    return;
  }
  if (slot.skillId == 0) {
    OnSkillHubBtn();
    return;
  }
  SelectedPos = pos;
  inShowSkill->Show(slot, _hero);
  MainSkillObj->SetActive(pos == 0);
  NotMainSkillObj->SetActive(pos != 0);
  if (pos == 0) ShowLevelUpCost();
  for (int i = 0; i < HeroSkills.Count(); ++i) HeroSkills[i]->SelsectImg->SetActive(i == SelectedPos);
}

void Hero2SkillView::OnSkillHubBtn() {
  if (!_hero) return;
  const int heroId = _hero->Id();
  // The window gets the hero's id and looks the hero up itself, so it does not depend on the
  // object held here.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SkillOperationWindow>(OpenFlags{})) {
    window->Show(heroId);
  }
}

void Hero2SkillView::ShowLevelUpCost() {}

void Hero2SkillView::OnLvUpButtonClicked() {
  if (!_hero) return;
  const auto hero = _hero;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroSkillUpWindow>(kPopUp)) {
    window->Show(hero, false);
  }
}

Task<> Hero2SkillView::UpSkill() {
  // Nothing on this page ever finds the items enough: the level-up window is where a skill levels.
  if (!_skillUpItemEnouph) {
    Tip(kItemsShort);
    co_return;
  }
  const auto row = _hero ? MainSkillRow(*_hero) : nullptr;
  if (!row) co_return;
  if (row->Skilllevel >= _hero->dynamicData()->Level) {
    Tip(kAtHeroLevel);
    co_return;
  }
  const auto reply = co_await SendWithAwaiter<SC_SkillUpLevel>(this, CS_SkillUpLevel{.HeroId = _hero->Id()}, true);
  Tip(reply.IsSuccess() && reply.Result->Success ? kLevelledUp : kLevelUpFailed);
}

// The hero that arrives is not looked at; the page redraws the one it already holds.
void Hero2SkillView::OnHeroChange(Ptr<Hero>) { Refresh(); }

void Hero2SkillView::Refresh() {
  if (_hero) Show(_hero);
}

// Reads "101:5,102:20" as (101, 5) and (102, 20). An entry without a colon throws an error naming
// the skill, so a malformed price is not taken for a free level.
List<std::pair<int, int>> Hero2SkillView::GetSkillUpCostList(const SkillConifgDefine& skill) {
  List<std::pair<int, int>> costs;
  const std::string_view text = skill.LvCost;
  // Text of nothing but spaces and carriage returns means no price. Without this test a lone "\r"
  // would be split into an entry without a colon and throw.
  if (text.find_first_not_of(" \r") == std::string_view::npos) return costs;
  for (const auto& entry : Split(text, ',')) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) throw FormatError(Format("技能{0}的升级消耗配置错误", skill.Id));
    costs.emplace_back(ParseInt(entry.substr(0, colon)), ParseInt(entry.substr(colon + 1)));
  }
  return costs;
}

// ---- The level-up window

void HeroSkillUpWindow::DoEnable() {
  WindowBase::DoEnable();
  const auto document = GameDocument::Instance();
  // Each handler is added with this window as its owner, which is what lets DoDisable take them
  // off with RemoveAll(this). A new subscription here needs its removal there.
  document->ItemManager->OnItemChangeAction.Add(this, &HeroSkillUpWindow::OnItemChange);
  document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResChange(); });
  // Gold and silver, which prices name too, come as the currency.
  document->PlayerManager->currencyEvent.Add(this, [this](const auto&) { OnResChange(); });
  document->HeroTrainManager->oneHeroEvent.Add(this, &HeroSkillUpWindow::OnHeroChange);
  // When the window is being read again a flight may still be under way, so the particle is left
  // as it is.
  if (!IsReadingAgain()) skillParticular->SetActive(false);
}

void HeroSkillUpWindow::DoDisable() {
  WindowBase::DoDisable();
  // Unlike in DoEnable, the document and each manager are tested, so one that is already gone is
  // passed over.
  if (const auto document = GameDocument::Instance()) {
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.RemoveAll(this);
    if (document->PlayerManager) {
      document->PlayerManager->resourceEvent.RemoveAll(this);
      document->PlayerManager->currencyEvent.RemoveAll(this);
    }
    if (document->HeroTrainManager) document->HeroTrainManager->oneHeroEvent.RemoveAll(this);
  }
  // Closed, the effect ends with its flow and the cover with it; read again, it flies on.
  if (!IsReadingAgain()) _flight.Kill();
}

void HeroSkillUpWindow::Show(Ptr<Hero> hero, bool isRefresh) {
  // Taken over before the cover is checked, so a hero handed in during a request is the one drawn
  // when the flow calls Show again.
  _hero = std::move(hero);
  // Drawn again once the level's request and its effect are over.
  if (CoverWhile::Holders(*maskObj) > 0) return;
  // Cleared before the early exits, so that a window which finishes below keeps no reach or totals
  // from an earlier drawing.
  _oneKeyUpItemNeed.reset();
  const auto current = MainSkillRow(*_hero);
  if (!current) {
    FinishWindow();
    return;
  }
  const auto next = NextLevel(*current);
  const int heroLevel = _hero->dynamicData()->Level;
  if (!next) {
    // A refresh closes without a word: after a level gained here brings the skill to its top, the
    // player has already seen the effect.
    if (!isRefresh) Tip(kAtHighestLevel);
    FinishWindow();
    return;
  }
  // The skill may not pass the hero's level. With both at 10 the window closes and the question
  // names level 11, the first hero level that allows another step. Its confirm callback is empty
  // and has no owner, so it does not rely on this finished window.
  if (current->Skilllevel >= heroLevel) {
    FinishWindow();
    if (!isRefresh) {
      UIUtils::MsgWindowAsk(Replace(ToLanguage(kRaiseHeroFirst), "{0}", std::to_string(heroLevel + 1)),
                            {kNoOwner, [] {}}, {});
    }
    return;
  }
  // The two maximum cases have returned above, so from here on the window is always in its
  // can-level state.
  ShowAll(canLvUpObj, true);
  ShowAll(heroLevelMaxShowObj, false);
  ShowAll(maxShowObj, false);
  // Starts true and is lowered by ShowCosts for a short item, so it must be set before that call.
  // A level without a price leaves it true.
  _skillUpItemEnouph = true;
  for (const auto& cell : lvUpCostItems) cell->node->SetActive(false);
  for (const auto& cell : oneKeyLvUpCostItems) cell->node->SetActive(false);
  ShowCosts(lvUpCostItems, Hero2SkillView::GetSkillUpCostList(*current), true);
  // Starts from the skill's present level and stops at the hero's, so the level reached is at most
  // heroLevel. If not one level is affordable the totals are empty and the one-key cells stay
  // hidden.
  _oneKeyUpItemNeed = GetOneKeyUpCost(*current, current->Skilllevel, heroLevel);
  List<std::pair<int, int>> totals;
  for (const auto& [item, count] : _oneKeyUpItemNeed->totals) totals.emplace_back(item, count);
  ShowCosts(oneKeyLvUpCostItems, totals, false);

  const auto heroDef = _hero->staticData();
  const auto strength = static_cast<float>(_hero->GetCurrAttrVal(propKey::Strength));
  const auto intellect = static_cast<float>(_hero->GetCurrAttrVal(propKey::Intellect));
  // Both descriptions use the hero's same current attributes, so what differs between them comes
  // from the two rows.
  des1->SetText(UIUtils::GetSkillDes(*current, *heroDef, strength, intellect));
  des2->SetText(UIUtils::GetSkillDes(*next, *heroDef, strength, intellect));
  name1->SetText(Format("{0} lv{1}", ToLanguage(current->SkillnameId), current->Skilllevel));
  name2->SetText(Format("{0} lv{1}", ToLanguage(next->SkillnameId), next->Skilllevel));
  skillIcon1->SetSprite(UIUtils::GetIconByString(current->Icon));
  skillIcon2->SetSprite(UIUtils::GetIconByString(next->Icon));
}

// Fills one cell per cost, up to the shorter of the two lists. With countsForOne the same loop
// decides whether a single level is affordable, so lvUpCostItems needs a cell for each item a
// price can name.
void HeroSkillUpWindow::ShowCosts(const List<Ref<ImageAndText>>& cells, const List<std::pair<int, int>>& costs,
                                  bool countsForOne) {
  for (int i = 0; i < cells.Count() && i < costs.Count(); ++i) {
    const auto [item, count] = costs[i];
    cells[i]->node->SetActive(true);
    cells[i]->img->SetSprite(UIUtils::GetItemIconByConfigID(item));
    cells[i]->txt->SetText(UIUtils::GetItemNumHaveAndNeedString(count, item));
    if (countsForOne && UIUtils::GetItemNumByConfigId(item) < count) _skillUpItemEnouph = false;
  }
}

// Adds up prices level by level until one can't be paid. With 12 of an item, and prices of 5 at
// level 3 and 8 at level 4, a start at 3 pays 5 and reaches 4; the next step would need 13, so the
// result is level 4 with a total of 5.
OneKeyUpCost HeroSkillUpWindow::GetOneKeyUpCost(const SkillConifgDefine& skill, int startLevel, int maxLevel) {
  OneKeyUpCost result;
  OrderedMap<int, int> owned;
  for (int level = startLevel; level < maxLevel; ++level) {
    const auto row = GetSkillDefineByGroupIdAndLv(skill.Groupid, level);
    // The highest level has no price: it is the end, not one more step.
    if (!row || !GetSkillDefineByGroupIdAndLv(skill.Groupid, level + 1)) break;
    // A level is tried on a copy and taken over only when its whole price is covered. Adding to
    // result.totals directly would leave part of an unaffordable level in the sum.
    auto totals = result.totals;
    for (const auto& [item, count] : Hero2SkillView::GetSkillUpCostList(*row)) {
      // The owned count is asked once per item and kept, while the running total grows against it
      // across levels.
      if (!owned.contains(item)) owned.Add(item, UIUtils::GetItemNumByConfigId(item));
      if (owned.at(item) < totals.Get(item, 0) + count) return result;
      totals[item] += count;
    }
    result.totals = std::move(totals);
    result.level = level + 1;
  }
  return result;
}

void HeroSkillUpWindow::OnLevelUpClick() { Up(false); }

void HeroSkillUpWindow::OnOneKeyLevelUpClick() { Up(true); }

void HeroSkillUpWindow::Up(bool isOneKey) {
  const auto row = MainSkillRow(*_hero);
  if (!row) return;
  if (row->Skilllevel >= _hero->dynamicData()->Level) return Tip(kAtHeroLevel);
  // This holds for both buttons: if a single level can't be paid, one-key levelling has nothing to
  // reach either.
  if (!_skillUpItemEnouph) return Tip(kItemsShort);
  if (!isOneKey) {
    UpSkill();
    return;
  }
  if (!_oneKeyUpItemNeed || _oneKeyUpItemNeed->level < 0) return Tip(kNothingInOneGo);
  List<std::string> spent;
  for (const auto& [item, count] : _oneKeyUpItemNeed->totals) {
    // An item without a config row is listed by its count alone.
    const auto itemRow = ToItemDefine(item);
    spent.push_back(UIUtils::ResourceFormatByInt(count) + (itemRow ? ToLanguage(itemRow->NameId) : std::string()));
  }
  // {1} is the level that will be reached, not the number of levels gained: from 3 to 7 it reads
  // 7.
  const std::string question = Replace(Replace(ToLanguage(kOneKeyAsk), "{0}", Join(",", spent)), "{1}",
                                       std::to_string(_oneKeyUpItemNeed->level));
  UIUtils::MsgWindowAsk(question, {this, [this] { OneKeyUp(); }}, {});
}

// The cover stands from the request to the end of the effect; what changed meanwhile is drawn once it is down.
Task<> HeroSkillUpWindow::UpSkill() {
  {
    // The braces end the cover's life before the redraw below. Were it still held there, Show
    // would see a holder and return without drawing.
    const CoverWhile cover(maskObj);
    const auto reply = co_await SendWithAwaiter<SC_SkillUpLevel>(this, CS_SkillUpLevel{.HeroId = _hero->Id()}, true);
    // The result is read only after IsSuccess, so a failed send never touches it. Awaiting here
    // keeps the cover up through the effect.
    co_await AfterRequest(reply.IsSuccess() && reply.Result->Success);
  }
  // A window closed during the request is not drawn again, as Show could tip or finish it a second
  // time.
  if (winStatus == WindowStatus::Active) OnItemChange();
}

Task<> HeroSkillUpWindow::OneKeyUp() {
  {
    const CoverWhile cover(maskObj);
    // Only the hero's id is sent; the level and totals the player confirmed are this side's
    // reckoning and do not go with it.
    const auto reply =
        co_await SendWithAwaiter<SC_SkillUpLevelOneKey>(this, CS_SkillUpLevelOneKey{.HeroId = _hero->Id()}, true);
    co_await AfterRequest(reply.IsSuccess() && reply.Result->Success);
  }
  if (winStatus == WindowStatus::Active) OnItemChange();
}

Task<> HeroSkillUpWindow::AfterRequest(bool succeeded) {
  if (!succeeded) {
    Tip(kLevelUpFailed);
    co_return;
  }
  co_await OnSucUp();
}

Task<> HeroSkillUpWindow::OnSucUp() {
  skillParticular->SetPosition(skillIcon1->node->Position());
  skillParticular->SetActive(true);
  AudioManagerExtension::PlaySound(AC_Audio::Items::jianzhu_shengji_chenggong);
  // Kept in a member so that DoDisable can end the flight when the window closes.
  _flight = Tweens::Move(skillParticular, skillIcon2->node->Position(), kParticleSeconds);
  co_await _flight;
  // Hiding the particle and putting it back comes before the status check, so both happen even if
  // the window stopped being active during the flight. Only the second sound is held back then.
  skillParticular->SetActive(false);
  skillParticular->SetPosition(skillIcon1->node->Position());
  if (winStatus != WindowStatus::Active) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::jineng_hecheng);
}

void HeroSkillUpWindow::OnItemChange() {
  // Passes true for a refresh, so an event that finds the skill at a limit closes the window
  // without a tip or question.
  if (_hero) Show(_hero, true);
}

void HeroSkillUpWindow::OnResChange() { OnItemChange(); }

void HeroSkillUpWindow::OnHeroChange(Ptr<Hero> hero) {
  // Heroes are matched by id, so news of another hero does not cause a redraw.
  if (hero && _hero && hero->Id() == _hero->Id()) OnItemChange();
}

void HeroSkillUpWindow::OnClose() { FinishWindow(); }

}  // namespace game
