/*
 * Holds the data behind the hero lists: entries that stand for an owned hero or for a stack of
 * fragments, their sort score, and the lookups that turn a hero's state or type into something to
 * show. An entry's IsHero flag decides which of its pointers is read, so flag and pointers must
 * agree. HeroTrainHead is the one row drawn here, and it redraws from the hero it was last given.
 */
#include "heroes/window/HeroListRows.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "items/model/ItemBase.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(HeroStateAndStateName, FIELDS(State, StateName, Color, StateNameId));
SETTINGS(HeroStateAndObjectsToShowProfile, FIELDS(HeroStateAndObjects));
RECORD(Hero2WindowObjBindState, FIELDS(Obj, ShowState));
COMPONENT(HeroTrainHead, BaseListViewItem, FIELDS(txt_Name, txt_Lv, image));

namespace {

constexpr TextId kLevelPrefix{6660};
constexpr TextId kFreeHero{10709}, kOfficer{10711}, kGeneral{10409}, kExtra{10411};

int Compare(auto a, auto b) { return a < b ? -1 : a > b ? 1 : 0; }

// A sort missing from the map weighs 0 and so drops out of the score.
int Weight(const std::map<SortToggleEnum, int>& weights, SortToggleEnum sort) {
  const auto found = weights.find(sort);
  return found == weights.end() ? 0 : found->second;
}

// Takes the number before the colon: "12:30" gives 12. Without a colon, find returns npos and the
// whole text is parsed.
int HeroOfFragments(const ItemDefine& item) {
  const std::string_view data = item.Data;
  return ParseInt(data.substr(0, data.find(':')));
}

}  // namespace

// For fragments this is the item's id, not that of the hero they make, which HeroId gives.
int64_t Hero2ListViewData::Id() const { return Hero ? Hero->Id() : Item->Id; }

int Hero2ListViewData::HeroId() const { return IsHero ? Hero->Id() : HeroOfFragments(*Item); }

int Hero2ListViewData::FragNum() const { return ItemBase ? ItemBase->ItemNumer() : 0; }

int Hero2ListViewData::ComparerNum(const Hero2ListViewData& x, const Hero2ListViewData& y,
                                   const std::map<SortToggleEnum, int>& sortWightMap, const std::map<int, float>&) {
  // Both entries must be of the same kind, since only x is asked. Each comparison gives -1, 0 or
  // 1, so the size of a difference does not matter. With weights of 100 for level and 10 for
  // grade, a higher level and a lower grade score 100 - 10 = 90, to which the configured order
  // adds at most 1 either way.
  if (x.IsHero) {
    auto& a = *x.Hero;
    auto& b = *y.Hero;
    return Weight(sortWightMap, SortToggleEnum::Level) * Compare(a.dynamicData()->Level, b.dynamicData()->Level) +
           Weight(sortWightMap, SortToggleEnum::Grade) * Compare(a.staticData()->Grade, b.staticData()->Grade) +
           Weight(sortWightMap, SortToggleEnum::fight) *
               Compare(a.GetCurrAttrVal(propKey::CombatPower), b.GetCurrAttrVal(propKey::CombatPower)) +
           Compare(static_cast<float>(a.staticData()->Order) / 10000,
                   static_cast<float>(b.staticData()->Order) / 10000);
  }
  // Fragments ignore the weights and compare by the grade of their heroes. An exception while
  // reading either one is logged and counts as a tie, so it does not break off the sort.
  try {
    return Compare(ToHeroDefine(HeroOfFragments(*x.Item))->Grade, ToHeroDefine(HeroOfFragments(*y.Item))->Grade);
  } catch (...) {
    LogCaught("Hero2ListViewData::ComparerNum");
    return 0;
  }
}

const HeroStateAndStateName* HeroStateAndObjectsToShowProfile::Find(HeroState state) const {
  for (const auto& entry : HeroStateAndObjects) {
    if (entry.State == state) return &entry;
  }
  return nullptr;
}

void Hero2WindowObjBindState::Apply(HeroState state) const {
  // An empty ShowState hides the object in every state.
  if (Obj) Obj->SetActive(std::ranges::find(ShowState, state) != ShowState.end());
}

HeroTypeData HeroTypeData::GetHeroType(int type) {
  HeroTypeData data{.heroType = static_cast<HeroType>(type)};
  switch (type) {
    case 0: data.HeroTypeName = ToLanguage(kFreeHero); break;
    case 1: data.HeroTypeName = ToLanguage(kOfficer); break;
    case 2: data.HeroTypeName = ToLanguage(kGeneral); break;
    case 4: data.HeroTypeName = ToLanguage(kExtra); break;
    // Other numbers, such as 3, keep their heroType but leave the name empty.
    default: break;
  }
  return data;
}

void HeroTrainHead::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  node->SetActive(true);
  hero = *DataAs<Ptr<class Hero>>(data);
  Refresh();
}

void HeroTrainHead::Refresh() {
  const std::string icon = hero->LongHeadSprite();
  if (AC_UI::IsIn_AC_UI(icon)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(icon));
  txt_Name->SetText(hero->NameWithColor());
  txt_Lv->SetText(ToLanguage(kLevelPrefix) + std::to_string(hero->dynamicData()->Level));
}

}  // namespace game
