/*
 * Shows the player's heroes in a list ordered by a ranked set of sort keys. The default ranking is
 * read from a tip text; picking a key in the drop-down moves it to the top rank, and the arrow
 * flips the direction. Both replace PropertySort and call Refresh, which copies the roster, sorts
 * it, binds the list and scrolls to CurrentHero. Rows find the tab through their list view, borrow
 * its panels and write CurrentHero before opening one, so a later hero event brings the list back
 * to that hero.
 */
#include "city/overview/OverViewHero.h"

#include <algorithm>

#include "city/overview/OverviewWindow.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Notices.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroListRows.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ChoiceToggle.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr int kSortKeysTip = 20030;
// Negative, so that they cannot collide with attribute ids. An id added here needs a branch in
// both KeyOf and GetDelfualtSortingList.
constexpr int32_t kLevel = -1, kStar = -2, kGrade = -3;
constexpr TextId kLevelName{6660}, kStarName{10982}, kGradeName{10983}, kArmyBusy{10985}, kNoArmy{10987},
    kCannotGrow{10989};

Ref<HeroTrainManager> Roster() {
  const auto document = GameDocument::Instance();
  return document ? document->HeroTrainManager : Ref<HeroTrainManager>();
}

}  // namespace

COMPONENT(OverViewHeroItemAttr, Component, FIELDS(Name, Value), OPTIONAL(AddButton), ACTIONS(OnAddButtonClicked));

void OverViewHeroItemAttr::OnAddButtonClicked() {}

COMPONENT(OverViewHeroItem, BaseListViewItem, FIELDS(HeroShow, HeroState, AtrrList, StarParent),
          ACTIONS(OnLevelUpButtonClicked, OnLoyaltyAddClicked));

void OverViewHeroItem::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto hero = DataAs<Ptr<Hero>>(data);
  if (!hero || !*hero) return;
  _hero = *hero;
  OverViewHero = listView->node->GetInParent<game::OverViewHero>();
  if (OverViewHero) {
    UpGradeLevel = OverViewHero->UpGradeLevel;
    HeroLoyalPanel = OverViewHero->LoyalPanel;
  }
  HeroShow->SetHero(_hero);
  const auto info = _hero->dynamicData();

  std::string label;
  Color color{1, 1, 1, 1};
  if (OverViewHero && OverViewHero->HeroStateAndStateNameProfile) {
    if (const auto entry = OverViewHero->HeroStateAndStateNameProfile->Find(info->State)) {
      label = ToLanguage(entry->StateNameId);
      color = entry->Color;
    }
  }
  // For a hero at war IsInWar refines the label: 0 and 2 replace it, another value keeps the
  // profile's text. The colour is not touched.
  if (info->State == HeroState::JoinWar) {
    const int war = _hero->IsInWar();
    if (war == 0) label = ToLanguage(kNoArmy);
    if (war == 2) label = ToLanguage(kArmyBusy);
  }
  HeroState->SetText(ColorUtils::withColor(Concat("[", label, "]"), color));

  const List<int32_t> shown = OverViewHero ? OverViewHero->ShowHeroAttrs : List<int32_t>();
  // Bounded by both lists: with four attributes configured and three slots, the fourth is not
  // shown.
  for (size_t k = 0; k < shown.size() && k < AtrrList.size(); ++k) {
    const auto row = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(shown[k]));
    AtrrList[k]->Name->SetText(row ? ToLanguage(row->NameId) : std::string());
    AtrrList[k]->Value->SetText(ToText(_hero->GetCurrAttrVal(static_cast<propKey>(shown[k]))));
  }
  // 3 stars turn on children 0, 1 and 2 and turn the rest off, which also resets a reused row.
  for (int i = 0; i < StarParent->ChildCount(); ++i) StarParent->Child(i)->SetActive(i < info->Star);
}

// True guarantees a non-null _hero, which both click handlers rely on when they read its id. No
// hero or no roster counts as a refusal with the same tip.
bool OverViewHeroItem::CanGrow() {
  const auto roster = Roster();
  if (_hero && roster && roster->CanHeroGrow(*_hero)) return true;
  UIUtils::SimpleTips(ToLanguage(kCannotGrow));
  return false;
}

void OverViewHeroItem::OnLevelUpButtonClicked() {
  if (!CanGrow()) return;
  if (OverViewHero) OverViewHero->CurrentHero = _hero->Id();
  if (UpGradeLevel) UpGradeLevel->Show(_hero);
}

void OverViewHeroItem::OnLoyaltyAddClicked() {
  if (!CanGrow()) return;
  if (OverViewHero) OverViewHero->CurrentHero = _hero->Id();
  if (HeroLoyalPanel) HeroLoyalPanel->Show(_hero);
}

COMPONENT(OverViewHero, Component,
          FIELDS(EmptyItem, SortArrowView, ListView, OrderSlide, HeroCount, UpGradeLevel, LoyalPanel),
          OPTIONAL(ShowHeroAttrs, HeroStateAndStateNameProfile), ACTIONS(OnSortDirChange));

// Reads comma-separated ids, most important first, and walks them backwards because PropertySort
// keeps its primary key last. A text of "-1,-2,-3" gives -3, -2, -1: level decides, then stars,
// then grade. Without the tip the list is empty and the heroes keep the roster's order.
List<HeroPropertySortData> OverViewHero::GetDelfualtSortingList() const {
  List<int32_t> ids;
  if (const auto tip = TableLoaderExtension::ToTipDefine(kSortKeysTip)) {
    for (const std::string& part : Split(ToLanguage(tip->ContentId), ',')) ids.push_back(ParseInt(part));
  }
  List<HeroPropertySortData> keys;
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    std::string name;
    if (*id >= 0) {
      if (const auto row = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(*id)))
        name = ToLanguage(row->NameId);
    } else if (*id == kGrade) {
      name = ToLanguage(kGradeName);
    } else if (*id == kStar) {
      name = ToLanguage(kStarName);
    } else if (*id == kLevel) {
      name = ToLanguage(kLevelName);
    }
    // The direction is stamped into the key here, so a new _sortDir takes effect once the keys are
    // rebuilt.
    keys.push_back({.Id = *id, .Vector = _sortDir, .Name = std::move(name)});
  }
  return keys;
}

// Stars, level and grade read as 0 when their data is absent. An unknown negative id is 0 for
// every hero, so that key is a tie.
int32_t OverViewHero::KeyOf(Hero& hero, int32_t id) {
  const auto info = hero.dynamicData();
  if (id >= 0) return hero.GetCurrAttrVal(static_cast<propKey>(id));
  if (id == kStar) return info ? info->Star : 0;
  if (id == kGrade) {
    const auto row = hero.staticData();
    return row ? row->Grade : 0;
  }
  if (id == kLevel) return info ? info->Level : 0;
  return 0;
}

List<Ptr<Hero>> OverViewHero::GetSortedList(List<Ptr<Hero>> heros) {
  // Each weight is one more than twice the sum of those before it: 1, 3, 9, 27. A key therefore
  // outweighs all lower keys together. Weights and sum fit int32_t for up to 20 keys.
  int32_t sum = 0;
  for (auto& key : PropertySort) {
    key.Wight = 2 * sum + 1;
    sum += key.Wight;
  }
  List<std::string> names;
  // Reversed so that the drop-down lists the primary key first; OnSlidSelected turns the index
  // back.
  for (auto key = PropertySort.rbegin(); key != PropertySort.rend(); ++key) names.push_back(key->Name);
  OrderSlide->Show(names, {this, &OverViewHero::OnSlidSelected}, 0, false);
  // Take three descending keys weighted 1, 3 and 9: if a is higher on the last and lower on the
  // others, the total is 1 + 3 - 9 = -5 and a comes first. A total of 0 means a tie on every key,
  // which the stable sort leaves in roster order.
  const auto compare = [this](const Ptr<Hero>& a, const Ptr<Hero>& b) {
    int32_t total = 0;
    for (const auto& key : PropertySort) {
      const int32_t x = KeyOf(*a, key.Id), y = KeyOf(*b, key.Id);
      total += key.Vector * key.Wight * (x < y ? -1 : x > y ? 1 : 0);
    }
    return total < 0;
  };
  std::ranges::stable_sort(heros, compare);
  return heros;
}

void OverViewHero::OnEnable() {
  PropertySort = GetDelfualtSortingList();
  if (const auto roster = Roster()) roster->oneHeroEvent.Add(this, &OverViewHero::OnHero);
  Refresh();
}

void OverViewHero::OnDisable() {
  if (const auto roster = Roster()) roster->oneHeroEvent.Remove(this, &OverViewHero::OnHero);
}

void OverViewHero::OnHero(const Ptr<Hero>&) { Refresh(); }

void OverViewHero::Refresh() {
  const auto roster = Roster();
  // A copy, so the sorting does not reorder the roster's own list.
  List<Ptr<Hero>> heros = roster ? roster->heroList : List<Ptr<Hero>>();
  HeroCount->SetText(ToText(heros.size()));
  EmptyItem->SetActive(heros.empty());
  heros = GetSortedList(std::move(heros));
  const auto bound = New<List<Ptr<Hero>>>(heros);
  ListView->UpdateList(bound);
  SortArrowView->Set(_sortDir == -1, false);
  // An empty list is skipped because its size is the divisor. The hero at index 3 of 10 scrolls to
  // 0.3; a CurrentHero that is not in the list scrolls to 0.
  if (!heros.empty()) {
    const auto at = std::ranges::find_if(heros, [this](const Ptr<Hero>& hero) { return hero->Id() == CurrentHero; });
    const size_t index = at == heros.end() ? 0 : static_cast<size_t>(at - heros.begin());
    ListView->SetScrollPercent(static_cast<float>(index) / static_cast<float>(heros.size()));
  }
}

void OverViewHero::OnSlidSelected(int index) {
  const int count = static_cast<int>(PropertySort.size());
  if (index < 0 || index >= count) return;
  // With three keys, index 0 is entry 2, the primary one. key refers into PropertySort, which
  // SetSort replaces, so the id is passed by value.
  const HeroPropertySortData& key = PropertySort[static_cast<size_t>(count - 1 - index)];
  Log::Info("{0}", key.Name);
  SetSort(key.Id, false);
}

// Starts from the default ranking each time, so an earlier pick is not remembered. With -3, -2, -1
// as default, picking -3 gives -2, -1, -3. With justReDir the id is ignored and the default
// ranking returns in the current direction.
void OverViewHero::SetSort(int id, bool justReDir) {
  List<HeroPropertySortData> keys = GetDelfualtSortingList();
  if (!justReDir) {
    const auto current = std::ranges::find_if(PropertySort, [id](const auto& key) { return key.Id == id; });
    std::erase_if(keys, [id](const auto& key) { return key.Id == id; });
    if (current != PropertySort.end()) keys.push_back(*current);
  }
  PropertySort = std::move(keys);
  Refresh();
}

void OverViewHero::OnSortDirChange() {
  _sortDir = -_sortDir;
  SortArrowView->Set(_sortDir == -1, false);
  SetSort(0, true);
}

// Sorts by one key per pass, ending with the primary. As each pass is stable, the earlier ones
// survive as tie-breakers, which gives the same order as the weights in GetSortedList. key is a
// copy because PropertySort may be replaced during the wait.
Task<> OverViewHero::SortWithCro(List<Ptr<Hero>> heros) {
  _isSorting = true;
  for (size_t i = 0; i < PropertySort.size(); ++i) {
    const HeroPropertySortData key = PropertySort[i];
    std::ranges::stable_sort(heros, [&key](const Ptr<Hero>& a, const Ptr<Hero>& b) {
      const int32_t x = KeyOf(*a, key.Id), y = KeyOf(*b, key.Id);
      return (x < y ? -1 : x > y ? 1 : 0) * key.Vector < 0;
    });
    co_await WaitForUpdate(this);
  }
  OnSortFinished(std::move(heros));
}

void OverViewHero::OnSortFinished(List<Ptr<Hero>> heros) {
  UIUtils::SimpleTips("sort finishd");
  _isSorting = false;
  ListView->UpdateList(New<List<Ptr<Hero>>>(std::move(heros)));
}

}  // namespace game
