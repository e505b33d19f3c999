/*
 * Works out which traits and bonds a group of heroes brings into effect, sums their bonuses, words
 * them as coloured text, and shows a window for one trait. For an army, GetTraitAndHeros finds the
 * trait levels reached and GetTraitPropsDic reads each level's bonuses, which are then listed or
 * added up; bonds are summed separately in GetJibansInArmy. The window lists the heroes carrying
 * the trait and one row per level, worded by the same functions as the army texts. Flat and
 * percentage bonuses stay apart throughout, keyed by property.
 */
#include "heroes/bonds/HeroTraitWindow.h"

#include <algorithm>
#include <cmath>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/RowAssets.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/records/HeroRelation.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroSelectWindow.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TraitDesPropItem, Component, FIELDS(icon, name, num));
COMPONENT(TraitDesItem, Component, FIELDS(propMod, icons, desText));
COMPONENT(HeroTraitWindow, WindowBase, FIELDS(heroListView, Tittle, TraitMod), ACTIONS(OnClose));

namespace {

constexpr TextId kForTraitHeroes{11533}, kForArmy{11534}, kForOthers{11535}, kTraitLevel{11539};
// Heroes of these kinds never join an army, so the window leaves them out.
constexpr int kNoArmyTypes[] = {0, 4};

std::string PropertyName(int key) {
  const auto row = ToPropertyDefine(static_cast<propKey>(key));
  return row ? ToLanguage(row->NameId) : std::string();
}

// "key:value" entries of integers joined by ","; throws at an entry that is not one.
List<std::pair<int, int>> IntPairs(const std::string& text) {
  // "1:30,2:5" gives (1, 30) and (2, 5), and blank text gives no pairs. An entry such as "1:2:3"
  // or "1:x" throws, so the pairs read before it are lost too; GetTraitPropsDic relies on this to
  // reject the whole level.
  List<std::pair<int, int>> pairs;
  if (Trim(text).empty()) return pairs;
  for (const auto& entry : Split(text, ',')) {
    const auto parts = Split(entry, ':');
    const auto key = parts.size() == 2 ? TryParseInt(parts[0]) : std::nullopt;
    const auto value = parts.size() == 2 ? TryParseInt(parts[1]) : std::nullopt;
    if (!key || !value) throw FormatError(Format("\"{0}\" is not a pair of whole numbers", entry));
    pairs.emplace_back(*key, *value);
  }
  return pairs;
}

std::string Coloured(float value, std::string shown) {
  const std::string colour = value < 0 ? HeroTraitWindow::GetRed() : HeroTraitWindow::GetGreen();
  // Only the plus has to be added, as a negative number brings its own minus: 30 becomes "+30" in
  // the green of the global config, -30 stays "-30" in the red.
  return "<color=" + colour + ">" + (value > 0 ? "+" : "") + shown + "</color>";
}

void AddInto(TraitPropTable& sum, const TraitPropTable& more) {
  for (const auto& [key, bonus] : more) {
    // A key that sum lacks gets a new entry. Percentages are added, not multiplied: 500 and 300
    // make 800, which reads as 8%.
    auto& into = sum[key];
    into.flat += bonus.flat;
    into.percent += bonus.percent;
  }
}

}  // namespace

// ---- Rows

void TraitDesPropItem::Show(int propKey, std::string valStr) {
  // The parameter has the same name as the enum and hides it, hence the game:: in the cast.
  const auto row = ToPropertyDefine(static_cast<game::propKey>(propKey));
  name->SetText(row ? ToLanguage(row->NameId) : std::string());
  num->SetText(valStr);
  // A property without a picture of its own shows its name alone.
  const bool drawn = row && !row->Icon.empty() && AC_UI::IsIn_AC_UI(row->Icon);
  icon->node->SetActive(drawn);
  if (drawn) icon->SetSprite(UIUtils::GetIconByString(row->Icon));
}

void TraitDesItem::Show(const HeroTeXinDefine& t, int index) {
  std::string text = ToLanguage(kTraitLevel);
  text = Replace(text, "{0}", std::to_string(t.HeroNum));
  text = Replace(text, "{1}", ToLanguage(t.NameId));
  text = Replace(text, "{2}", HeroTraitWindow::GetTraiTarByDefine(t));
  desText->SetText(text);
  if (!_pool) _pool = std::make_unique<GoPool<TraitDesPropItem>>(propMod);
  _pool->RecycleAll();
  // A property with both a flat and a percentage bonus takes two rows, one for each text.
  for (const auto& [key, value] : HeroTraitWindow::GetTraitProps(t)) _pool->Get(true)->Show(key, value);
  // A language's own picture when the pack has one, else the common one.
  std::string name = LanguageManager::ToLanguageAssetName(t.Icon, false);
  if (!AC_UI::IsIn_AC_UI(name)) name = t.Icon;
  const bool drawn = AC_UI::IsIn_AC_UI(name);
  for (int i = 0; i < icons.Count(); ++i) {
    if (drawn) icons[i]->SetSprite(UIUtils::GetIconByString(name));
    // Of all the icons just the one at the level's position stays on: index 1 shows the second. An
    // index past the last icon shows none.
    icons[i]->node->SetActive(i == index);
  }
}

// ---- The window

void HeroTraitWindow::ShowHeros(int traitType) {
  // The roster is read again at each call, so heroes gained since the last one move to the owned
  // group.
  heroHave.clear();
  for (const auto& hero : GameDocument::Instance()->HeroTrainManager->heroList) heroHave.insert(hero->Id());
  List<Maybe<const HeroDefine>> owned, others;
  for (const auto row : TableLoader::Config().Hero()) {
    if (std::ranges::find(kNoArmyTypes, row->Type) != std::end(kNoArmyTypes)) continue;
    if (std::ranges::find(row->Texin, traitType) == row->Texin.end()) continue;
    (heroHave.contains(row->Id) ? owned : others).push_back(row);
  }
  // Higher grades come first, and the stable sort keeps table order among equals. The groups are
  // sorted apart and owned heroes lead: owned grades 3 and 5 with a missing hero of grade 6 appear
  // as 5, 3, 6.
  const auto byGrade = [](const auto& a, const auto& b) { return a->Grade > b->Grade; };
  std::ranges::stable_sort(owned, byGrade);
  std::ranges::stable_sort(others, byGrade);
  _heros = New<List<Ptr<SelectVisitHeroListData>>>();
  for (const auto& list : {owned, others}) {
    for (const auto& row : list) {
      _heros->push_back(New<SelectVisitHeroListData>(SelectVisitHeroListData{.Hero = row, .win = this}));
    }
  }
  heroListView->UpdateList(_heros);

  if (!_traitDesPool) _traitDesPool = std::make_unique<GoPool<TraitDesItem>>(TraitMod);
  // Recycled before the levels are looked up, so a trait without levels does not keep the rows of
  // the one shown before.
  _traitDesPool->RecycleAll();
  const auto levels = ToHeroTeXinTypeLists(traitType);
  if (!levels || levels->empty()) return;
  int i = 0;
  // The counter numbers the levels from 0 in list order; the row uses it to choose its icon.
  for (const auto row : *levels) _traitDesPool->Get(true)->Show(*row, i++);
  Tittle->SetText(ToLanguage(levels->front()->NameId));
}

// Does nothing with the hero passed in: this window only displays the list.
void HeroTraitWindow::SelectHero(const Ptr<SelectVisitHeroListData>&) {}

void HeroTraitWindow::OnClose() { FinishWindow(); }

List<Ref<TraitDesItem>> HeroTraitWindow::TraitRows() const {
  if (!_traitDesPool) return {};
  auto rows = _traitDesPool->GetInUseList();
  // Sorted by place under the parent, so that the result follows the order on screen and does not
  // depend on how the pool keeps its items.
  std::ranges::sort(rows, {}, [](const Ref<TraitDesItem>& row) { return row->node->SiblingIndex(); });
  return rows;
}

// ---- Traits of an army

List<TraitWithHeros> HeroTraitWindow::GetTraitAndHeros(const List<int>& heros) {
  // Maps each trait to the heroes that carry it. Ids without a hero row are skipped. An id given
  // twice counts twice towards a level, so callers should pass each hero once.
  OrderedMap<int, List<int>> carriers;
  for (const int id : heros) {
    const auto hero = ToHeroDefine(id);
    if (!hero) continue;
    for (const int type : hero->Texin) carriers[type].push_back(id);
  }
  List<TraitWithHeros> reached;
  for (const auto& [type, carrying] : carriers) {
    for (const auto row : TableLoader::Config().HeroTeXin()) {
      // Every level whose number is met is reached, not just the highest. With levels at 2 and 4
      // heroes, three carriers reach the first and five reach both, and the sum in
      // GetTraitPropsInArmy then includes both.
      if (row->Texin == type && row->HeroNum <= carrying.Count()) reached.push_back({row, carrying});
    }
  }
  return reached;
}

TraitPropTable HeroTraitWindow::GetTraitPropsDic(const HeroTeXinDefine& t) {
  try {
    // Both texts are read before the table is filled, so an unreadable entry in either gives an
    // empty table and a log message, not half a bonus.
    const auto flat = IntPairs(t.Buff), percent = IntPairs(t.Buffper);
    TraitPropTable table;
    // A key in both texts shares one entry with both parts set. A key repeated within one text
    // keeps its last value.
    for (const auto& [key, value] : flat) table[key].flat = static_cast<float>(value);
    for (const auto& [key, value] : percent) table[key].percent = static_cast<float>(value);
    return table;
  } catch (const Error& error) {
    Log::Error(Format("特性id={0}的配置有问题", t.ID));
    Log::Error(error.what());
    return {};
  }
}

List<std::pair<Maybe<const HeroTeXinDefine>, TraitPropTable>> HeroTraitWindow::GetTraiInfoOfArmy(
    const List<int>& heros) {
  List<std::pair<Maybe<const HeroTeXinDefine>, TraitPropTable>> info;
  // A level with unreadable bonuses is still listed, with an empty table.
  for (const auto& entry : GetTraitAndHeros(heros)) info.emplace_back(entry.trait, GetTraitPropsDic(*entry.trait));
  return info;
}

List<std::pair<Maybe<const HeroTeXinDefine>, std::pair<List<int>, TraitPropTable>>>
HeroTraitWindow::GetTraiInfoAndHeroOfArmy(const List<int>& heros) {
  List<std::pair<Maybe<const HeroTeXinDefine>, std::pair<List<int>, TraitPropTable>>> info;
  for (const auto& entry : GetTraitAndHeros(heros)) {
    // The heroes are all carriers of the trait in the group, even when the level needs fewer.
    info.emplace_back(entry.trait, std::pair{entry.heros, GetTraitPropsDic(*entry.trait)});
  }
  return info;
}

TraitPropTable HeroTraitWindow::GetTraitPropsInArmy(const List<int>& heros) {
  TraitPropTable sum;
  for (const auto& [row, table] : GetTraiInfoOfArmy(heros)) AddInto(sum, table);
  return sum;
}

List<int> HeroTraitWindow::BondIdsOf(const List<int>& heros) {
  List<int> bonds;
  for (const int id : heros) {
    const auto hero = ToHeroDefine(id);
    if (!hero) continue;
    for (const int bond : hero->Jiban) {
      // Partners of a bond each name it, so an id is taken once; otherwise GetJibansInArmy would
      // add the same bonus for every partner present. A 0 stands for no bond and is left out.
      if (bond != 0 && !bonds.Contains(bond)) bonds.push_back(bond);
    }
  }
  return bonds;
}

TraitPropTable HeroTraitWindow::GetJibansInArmy(const List<int>& heros) {
  TraitPropTable sum;
  for (const int id : BondIdsOf(heros)) {
    const auto relation = ToJiBanData(id);
    // Bonds with target heroes are left out of the sum; only those among the hero's own side count
    // here.
    if (!relation || !relation->tarHeroIdLists.empty()) continue;
    // The whole own side must be present: a bond of 3, 5 and 8 gives nothing to a group with just
    // 3 and 5.
    if (!std::ranges::all_of(relation->selfHeroIdLists, [&](int hero) { return heros.Contains(hero); })) continue;
    const std::string context = ToLanguage(relation->define->NameId) + "的属性加成配置错误";
    TraitPropTable bonds;
    for (const auto& [key, value] : ParseExcelStringTool::ParseAttrToNewDic<propKey>(relation->define->Buff, context)) {
      bonds[static_cast<int>(key)].flat = value;
    }
    for (const auto& [key, value] :
         ParseExcelStringTool::ParseAttrToNewDic<propKey>(relation->define->Buffper, context)) {
      bonds[static_cast<int>(key)].percent = value;
    }
    AddInto(sum, bonds);
  }
  return sum;
}

// ---- Descriptions

List<std::pair<int, std::string>> HeroTraitWindow::GetTraitProps(const HeroTeXinDefine& t) {
  List<std::pair<int, std::string>> texts;
  for (const auto& [key, bonus] : GetTraitPropsDic(t)) {
    if (bonus.flat != 0) texts.emplace_back(key, Coloured(bonus.flat, ToText(static_cast<double>(bonus.flat))));
    if (bonus.percent != 0) {
      // Stored in hundredths of a percent and cut towards zero: 550 reads "+5%" and -500 reads
      // "-5%". The sign and the colour come from the uncut value.
      texts.emplace_back(key, Coloured(bonus.percent, Concat(static_cast<int>(bonus.percent / 100), "%")));
    }
  }
  return texts;
}

std::string HeroTraitWindow::GetTraiTarByDefine(const HeroTeXinDefine& t) {
  if (t.TarType == 1) return ToLanguage(kForTraitHeroes) + ToLanguage(t.NameId);
  if (t.TarType == 2) return ToLanguage(kForArmy);
  // Any TarType other than 1 or 2 ends up with this text.
  return ToLanguage(kForOthers);
}

std::array<std::string, 3> HeroTraitWindow::GetTraitDesWithHeroNameTuple(const HeroTeXinDefine& t,
                                                                         const List<int>& heros) {
  List<std::string> bonuses;
  // Spaced as the bonds' lines are: "Strength +30, Intellect +5%".
  for (const auto& [key, value] : GetTraitProps(t)) bonuses.push_back(Concat(PropertyName(key), " ", value));
  List<std::string> names;
  for (const int id : heros) {
    if (const auto hero = ToHeroDefine(id)) names.push_back(HeroNameWithColor(*hero));
  }
  // The order is target, bonuses, names, and both callers below pick by position. Without heroes
  // the last part is "()", which GetTraitDes leaves unused.
  return {GetTraiTarByDefine(t), Join(", ", bonuses), "(" + Join(", ", names) + ")"};
}

std::string HeroTraitWindow::GetTraitDes(const HeroTeXinDefine& t) {
  const auto parts = GetTraitDesWithHeroNameTuple(t, {});
  return parts[0] + parts[1];
}

std::string HeroTraitWindow::GetTraitDesWithHeroName(const HeroTeXinDefine& t, const List<int>& heros) {
  const auto parts = GetTraitDesWithHeroNameTuple(t, heros);
  return Concat(parts[0], parts[1], " ", parts[2]);
}

// Goes unchanged into the <color=...> tag in Coloured, so the config must hold a colour in a form
// that tag accepts; the same holds for GetRed.
std::string HeroTraitWindow::GetGreen() { return TableLoader::GlobalConfig().UpBuffColor; }

std::string HeroTraitWindow::GetRed() { return TableLoader::GlobalConfig().DownBuffColor; }

}  // namespace game
