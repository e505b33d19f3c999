/*
 * Finds the bonds and traits of a set of heroes and turns them into coloured lines of text. Bond
 * queries are one scan of the bond table with different filters. Trait queries start from the
 * trait types on each hero's row, gather the levels of those types, and keep a level when enough
 * heroes of the army carry its type. The team summary joins both sides, taking its candidate bonds
 * and its trait grouping from HeroTraitWindow.
 */
#include "ui/helpers/HeroBonds.h"

#include <cmath>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/records/HeroRelation.h"
#include "config/store/RowList.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr TextId kOtherEffect{11098};

// Null rows are dropped before the filter runs, so filters and callers may dereference what they
// get. The table's order is kept, and a table that is not there gives an empty list.
template <class Keep>
List<Maybe<const HeroRelation>> Relations(Keep keep) {
  List<Maybe<const HeroRelation>> found;
  if (const auto all = JiBanDatasLists()) {
    for (const Maybe<const HeroRelation>& relation : *all) {
      if (relation && keep(*relation)) found.push_back(relation);
    }
  }
  return found;
}

std::string AttributeName(int attribute) {
  const Maybe<const PropertyDefine> row = ToPropertyDefine(static_cast<propKey>(attribute));
  return row ? ToLanguage(row->NameId) : std::string();
}

// Percent bonuses are stored in hundredths and cut toward zero: 1250 becomes 12 and reads "+12%".
// Flat bonuses are shown as stored. A minus sign comes with the number itself, so only the plus is
// added here; zero gets the rising colour and no sign. The configured colours go into the tag as
// they are, with no '#' put before them.
std::string BonusPart(std::string_view text, std::string_view bondName, bool percent) {
  const std::string red = TableLoader::GlobalConfig().DownBuffColor;
  const std::string green = TableLoader::GlobalConfig().UpBuffColor;
  List<std::string> entries;
  for (const auto& pair : ParseExcelStringTool::ParseAttrPairs(text, Concat(bondName, "的属性加成配置错误"))) {
    const float value = percent ? std::trunc(pair.val / 100) : pair.val;
    entries.push_back(Concat(AttributeName(pair.key), " <color=", value < 0 ? red : green, ">", value > 0 ? "+" : "",
                             ToText(static_cast<double>(value)), percent ? "%</color>" : "</color>"));
  }
  return Join(" ", entries);
}

}  // namespace

List<Maybe<const HeroRelation>> GetAllHeroRelationByHeroID(int heroId) {
  return Relations([heroId](const HeroRelation& r) { return r.allHeroIdLists.Contains(heroId); });
}

List<Maybe<const HeroRelation>> GetGoodHeroRelationByHeroID(int heroId) {
  return Relations([heroId](const HeroRelation& r) { return r.selfHeroIdLists.Contains(heroId); });
}

List<Maybe<const HeroRelation>> GetBadHeroRelationByHeroID(int heroId) {
  return Relations([heroId](const HeroRelation& r) { return r.tarHeroIdLists.Contains(heroId); });
}

List<Maybe<const HeroRelation>> GetSelfHeroRelationByArmyHeroIds(const List<int>& selfArmyHeroIds,
                                                                 const List<int>& tarArmyHeroIds) {
  return Relations([&](const HeroRelation& r) { return r.RelationExisit(selfArmyHeroIds, tarArmyHeroIds); });
}

List<std::string> GetHeroRelationDesc(const List<int>& selfArmyIds, const List<int>& tarArmtIds) {
  List<std::string> lines;
  for (const auto& relation : GetSelfHeroRelationByArmyHeroIds(selfArmyIds, tarArmtIds)) {
    lines.push_back(GetJiBanDes(*relation));
  }
  return lines;
}

std::string GetJiBanDes(const HeroRelation& j) {
  const std::string name = ToLanguage(j.define->NameId);
  const std::string flat = BonusPart(j.define->Buff, name, false), percent = BonusPart(j.define->Buffper, name, true);
  // The space goes in only when both parts have text, so a bond with one kind of bonus has no
  // stray gap.
  return name + ": " + flat + (flat.empty() || percent.empty() ? "" : " ") + percent;
}

// A hero's row names trait types, and each type has a row for every level, so one trait can add
// several rows. They are all listed here, reached or not; an unknown hero has none.
List<Maybe<const HeroTeXinDefine>> GetTeXinListByHeroID(int heroId) {
  List<Maybe<const HeroTeXinDefine>> rows;
  const Maybe<const HeroDefine> hero = ToHeroDefine(heroId);
  if (!hero) return rows;
  for (const int type : hero->Texin) {
    if (const auto levels = ToHeroTeXinTypeLists(type)) {
      for (const auto row : *levels) rows.push_back(row);
    }
  }
  return rows;
}

List<Maybe<const HeroTeXinDefine>> GetTeXinByArmyIDs(const List<int>& armyIds) {
  List<Maybe<const HeroTeXinDefine>> rows;
  // AddToTarList skips rows that are already in the list, so two heroes who share a trait type add
  // its levels once.
  for (const int hero : armyIds) AddToTarList(GetTeXinListByHeroID(hero), &rows);
  return rows;
}

// The level's HeroNum is a minimum. With levels at 2 and 4 heroes and three carriers in the army,
// the first level holds and the second does not.
bool IsHeroTeXinExisitsInArmy(const List<int>& armyIds, const HeroTeXinDefine& define) {
  return GetHeroIdListInArmyByTeXinType(armyIds, define.Texin).Count() >= define.HeroNum;
}

List<Maybe<const HeroTeXinDefine>> GetValidTeXinByArmyIDs(const List<int>& armyIds) {
  List<Maybe<const HeroTeXinDefine>> rows;
  for (const auto& row : GetTeXinByArmyIDs(armyIds)) {
    if (IsHeroTeXinExisitsInArmy(armyIds, *row)) rows.push_back(row);
  }
  return rows;
}

// The army's order is kept, and an id that stands twice in the army is returned and counted twice.
// Ids without a hero row are left out, and GetTeXinHeroNames relies on that.
List<int> GetHeroIdListInArmyByTeXinType(const List<int>& armyIds, int teXinType) {
  List<int> heroes;
  for (const int id : armyIds) {
    const Maybe<const HeroDefine> hero = ToHeroDefine(id);
    if (hero && List<int>(hero->Texin.begin(), hero->Texin.end()).Contains(teXinType)) heroes.push_back(id);
  }
  return heroes;
}

std::string GetTeXinHeroNames(const List<int>& armyIds, int teXinType) {
  List<std::string> names;
  // Each id returned here has a hero row, so its name is read without another test.
  for (const int id : GetHeroIdListInArmyByTeXinType(armyIds, teXinType))
    names.push_back(ToLanguage(ToHeroDefine(id)->NameId));
  return Join(", ", names);
}

List<std::string> GetValidTeXinDescByArmyIDs(const List<int>& armyIds) {
  List<std::string> lines;
  // The grouping comes from HeroTraitWindow, not from GetValidTeXinByArmyIDs, because the
  // description needs the heroes along with the row. A line reads "<name>[3]: <description>" for a
  // level that needs three.
  for (const auto& [row, heroes] : HeroTraitWindow::GetTraitAndHeros(armyIds)) {
    lines.push_back(Concat(ToLanguage(row->NameId), "[", row->HeroNum,
                           "]: ", HeroTraitWindow::GetTraitDesWithHeroName(*row, heroes)));
  }
  return lines;
}

std::pair<List<std::string>, List<std::string>> GetTeamBuffStr(const List<int>& heros) {
  List<std::string> bonds;
  for (const int id : HeroTraitWindow::BondIdsOf(heros)) {
    const Maybe<const HeroRelation> relation = ToJiBanData(id);
    // A bond with target heroes is one against enemies and is passed over. An empty own list must
    // be passed over too, since all_of is true for an empty range and the bond would count for any
    // team.
    if (!relation || !relation->tarHeroIdLists.empty() || relation->selfHeroIdLists.empty()) continue;
    const bool all = std::ranges::all_of(relation->selfHeroIdLists, [&](int hero) { return heros.Contains(hero); });
    if (all) bonds.push_back(GetJiBanDes(*relation));
  }
  return {std::move(bonds), GetValidTeXinDescByArmyIDs(heros)};
}

// "3:15" with colour "00ff00" gives the text 11092 followed by " <color=#00ff00>15%</color>". The
// colour comes without its '#', which is added here. A kind that is not in the table gives the
// general label alone, without its value.
std::string GetStringByEffect(std::string_view effect, std::string_view color) {
  static constexpr std::pair<std::string_view, int> kLabels[] = {{"1", 11090}, {"2", 11091}, {"3", 11092}, {"4", 11093},
                                                                 {"5", 3843},  {"6", 4072},  {"7", 11094}, {"8", 11095},
                                                                 {"9", 11096}, {"10", 3842}, {"11", 11097}};
  const size_t colon = effect.find(':');
  const std::string_view kind = effect.substr(0, colon);
  const std::string_view value = colon == std::string_view::npos ? std::string_view() : effect.substr(colon + 1);
  for (const auto& [key, label] : kLabels) {
    if (key == kind) return Concat(ToLanguage(label), " <color=#", color, ">", value, "%</color>");
  }
  return ToLanguage(kOtherEffect);
}

}  // namespace game::UIUtils
