/*
 * Answers look-ups by key from a list of bakes, each a set of indexes built over one ConfigFacade.
 * A look-up names the step that builds its index; Baked picks the latest bake that took the step,
 * or runs Bake. FindRow, FindRowOrComplain and FindValue then search the index and differ in what
 * they log on a miss. Functions that use IfBaked or BakedIfAny directly start no bake and give
 * none or 0 until there is one. A few others scan the rows themselves or fill a cache of their own
 * in the shared state.
 */
#include "config/store/TableLoaderExtension.h"

#include <fmt/ranges.h>

#include <list>
#include <optional>

#include "config/army/Armies.h"
#include "config/guild/Guild.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Equipment.h"
#include "config/records/ArmyStruct.h"
#include "config/store/BakedTables.h"
#include "config/store/Dictionaries.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {
inline namespace TableLoaderExtension {
namespace {

using namespace engine;
using namespace tables;

struct State {
  // A list, since its elements stay put when another is added; the pointers that were handed out
  // depend on that.
  std::list<BakedTables>
      bakes;  // The last is in use. Earlier ones are kept for those who hold their lists and records.

  // Filled at first use; a later bake leaves them as they are.
  std::optional<List<Maybe<const HeroRelation>>> jiBanDatasLists;
  std::optional<OrderedMap<int, RowDic<SkillConifgDefine>>> skillLvDic;
  OrderedMap<int, ArmyStruct> armyDataDic;
};

Resettable<State> state;

using Step = BakedTables::Step;

// The latest bake that took the step. After a bake that stopped early, the steps that it did not take still come from
// the bake before it.
BakedTables* BakedIfAny(Step step) {
  if (!state.Exists()) return nullptr;
  for (auto bake = state->bakes.rbegin(); bake != state->bakes.rend(); ++bake) {
    if (bake->Has(step)) return &*bake;
  }
  return nullptr;
}

// Runs a bake when none has taken the step. If that bake stops with an error, the error goes to
// the caller, and the next look-up of a step still not taken bakes again.
BakedTables& Baked(Step step) {
  if (BakedTables* baked = BakedIfAny(step)) return *baked;
  Bake();
  return state->bakes.back();
}

// Picks one index of the bake by member pointer. Unlike Baked it starts no bake, so the result is
// null until the step has been taken.
template <class Value>
Maybe<const Value> IfBaked(Step step, Value BakedTables::* member) {
  const BakedTables* baked = BakedIfAny(step);
  return baked ? &(baked->*member) : nullptr;
}

// Gives the row without its type, so one body serves the tables that share an index type. The
// caller casts it back and must name the class that the index was built from; `rowType` only words
// the warning.
template <class Index>
const void* FindRow(const Index& index, const typename Index::key_type& key, std::string_view rowType) {
  if (const auto entry = index.find(key); entry != index.end()) return entry->second;
  game::detail::WarnMissingKey(rowType, fmt::to_string(key));
  return nullptr;
}

// Like FindRow, but a miss is an error in the caller's own words, with the key as argument {0}.
const void* FindRowOrComplain(const BakedTables::NumberIndex& index, int key,
                              fmt::format_string<const int&> complaint) {
  if (const auto entry = index.find(key); entry != index.end()) return entry->second;
  Log::Error(complaint, key);
  return nullptr;
}

// For indexes that hold the values themselves: the result points into the bake, which is why
// earlier bakes must be kept.
template <class Value>
Maybe<const Value> FindValue(const OrderedMap<int, Value>& index, int key, std::string_view valueType) {
  const Maybe<const Value> value = index.Find(key);
  if (!value) game::detail::WarnMissingKey(valueType, fmt::to_string(key));
  return value;
}

}  // namespace

void Bake() {
  // Comes first, as it may load the tables: if that throws, no bake has been added.
  const ConfigFacade& config = TableLoader::Config();
  // Null at the first bake, and also when no earlier one got as far as this step.
  const BakedTables* previous = BakedIfAny(Step::monthCards);
  // Kept also when a step fails, with the steps taken before it.
  state->bakes.emplace_back(config).Build(previous);
  // PropertyName reads the property index through Baked, so calling it before any bake has that
  // index starts a bake.
  ParseExcelStringTool::SetAttributeNameLookup(&PropertyName);
}

// `index` names both the step and the member of BakedTables that the step fills, so the two must
// be spelled alike. `Table` gives the class of the cast and the name in the warning.
#define BY_NUMBER(index, Table, Column, LookUp)                                                           \
  Maybe<const Table##Define> LookUp(int Column) {                                                         \
    return static_cast<const Table##Define*>(FindRow(Baked(Step::index).index, Column, #Table "Define")); \
  }
#define BY_TEXT(index, Table, Column, LookUp)                                                             \
  Maybe<const Table##Define> LookUp(std::string_view Column) {                                            \
    return static_cast<const Table##Define*>(FindRow(Baked(Step::index).index, Column, #Table "Define")); \
  }
// The braces build the index's own key type, which FindRow takes from the index and not from this
// argument.
#define BY_PAIR(index, Table, First, Second, LookUp)                                                               \
  Maybe<const Table##Define> LookUp(int First, int Second) {                                                       \
    return static_cast<const Table##Define*>(FindRow(Baked(Step::index).index, {First, Second}, #Table "Define")); \
  }
// A key without rows gives none, not an empty list, so callers must check before they loop.
#define GROUPED(index, Table, Column, LookUp)                            \
  Maybe<const RowList<Table##Define>> LookUp(int Column) {               \
    return FindValue(Baked(Step::index).index, Column, #Table "Define"); \
  }
#include "config/store/Indexes.inc"

// The cast picks the overload for int; without it the call would come back here.
Maybe<const PropertyDefine> ToPropertyDefine(proto::propKey id) { return ToPropertyDefine(static_cast<int>(id)); }

Maybe<const WokouJXDefine> ToWokouJXDefine(int id, int funcType, int kind) {
  return static_cast<const WokouJXDefine*>(
      FindRow(Baked(Step::woKouJXDefines).woKouJXDefines, {id, funcType, kind}, "WokouJXDefine"));
}

Maybe<const CityBtnUnlockData> ToCityBtnUnlockData(int id) {
  return FindValue(Baked(Step::cityBtnUnlockDatas).cityBtnUnlockDatas, id, "CityBtnUnlockData");
}

Maybe<const RankFightObj> ToRankFightObjDefine(int type) {
  return FindValue(Baked(Step::rankFightObjDic).rankFightObjDic, type, "RankFightObj");
}

Maybe<const HeroRelation> ToJiBanData(int id) {
  return FindValue(Baked(Step::jiBanDatas).jiBanDatas, id, "HeroRelation");
}

// Builds the record at the first request for an id and gives the same one from then on, even after
// another bake. An unknown id is not remembered, so each request for it searches and warns again.
Maybe<const ArmyStruct> GetArmyStructById(int armyId) {
  if (const auto known = state->armyDataDic.Find(armyId)) return known;
  const auto row = ToArmyDefine(armyId);
  return row ? &state->armyDataDic.Add(armyId, ArmyStruct(row)) : nullptr;
}

Maybe<const ItemQuatityDefine> ToItemQuatityDefine(int itemQuatity) {
  return static_cast<const ItemQuatityDefine*>(
      FindRowOrComplain(Baked(Step::itemQuatityDic).itemQuatityDic, itemQuatity, "找不到品质为{0}图标的背景图片"));
}

Maybe<const EquipGemDefine> ToEquipGemDefine(int grade) {
  return static_cast<const EquipGemDefine*>(
      FindRowOrComplain(Baked(Step::equipGemDic).equipGemDic, grade,
                        "equipGm table is not correct ,can not find the line where grade =={0}"));
}

Maybe<const ItemMakeDefine> ToItemMakeDefine(int itemMakeDefineId) {
  return static_cast<const ItemMakeDefine*>(
      FindRowOrComplain(Baked(Step::itemMakeDefines).itemMakeDefines, itemMakeDefineId, "找不到索引为{0}的打造装备"));
}

Maybe<const BuildingCellDefine> ToCellDefine(int level) {
  return static_cast<const BuildingCellDefine*>(FindRowOrComplain(Baked(Step::buildingCellDefines).buildingCellDefines,
                                                                  level, "BuildingCell中找不到level为{0}的数据"));
}

// Not a silent test: each id that is not found also logs an error.
bool IsItemExsists(int id) {
  return FindRowOrComplain(Baked(Step::itemDic).itemDic, id, "道具id：{0}不存在！") != nullptr;
}

Maybe<const RowDic<HonorDefine>> HonorDefineDic() { return IfBaked(Step::honorsInOrder, &BakedTables::honorsInOrder); }
Maybe<const RowDic<GangScienceDefine>> GangScienceDic() {
  return IfBaked(Step::gangSciencesInOrder, &BakedTables::gangSciencesInOrder);
}
Maybe<const RowGroups<DropGroupDefine>> GetDropGroupDic() {
  return IfBaked(Step::dropGroupDefines, &BakedTables::dropGroupDefines);
}
Maybe<const RowGroups<GodsWarDefine>> GodsWarChapterDic() {
  return IfBaked(Step::godsWarChapterDic, &BakedTables::godsWarChapterDic);
}
Maybe<const RowGroups<EquipOnlyDefine>> GetEquipOnly() { return IfBaked(Step::equipOnlys, &BakedTables::equipOnlys); }

// Points at the records of the bake that was in use at the first successful call. A call before
// the bake returns early and leaves the list unset, so it does not fix an empty list for good.
Maybe<const List<Maybe<const HeroRelation>>> JiBanDatasLists() {
  const BakedTables* baked = BakedIfAny(Step::jiBanDatas);
  if (!baked) return nullptr;
  auto& bonds = state->jiBanDatasLists;
  if (!bonds) {
    bonds.emplace();
    for (const auto& [id, bond] : baked->jiBanDatas) bonds->push_back(&bond);
  }
  return &*bonds;
}

// The row goes into the bake that answers for this step at the moment; if there is none, the bake
// runs first.
void AddHeroTeXinDefineToDic(Maybe<const HeroTeXinDefine> define) {
  Baked(Step::heroTeXinTypeDefines).heroTeXinTypeDefines[define->Texin].push_back(define);
}

const OrderedMap<int, RowDic<SkillConifgDefine>>& GetSkillLvDic() {
  if (!state->skillLvDic) {
    // Taken before the `emplace`, so that a load that throws leaves the index unset and the next
    // call tries again.
    const auto& rows = TableLoader::Config().SkillConifg();
    auto& groups = state->skillLvDic.emplace();
    for (const auto row : rows) {
      // Of two rows with the same group and level the first stays; the error names the id of the
      // later one.
      if (!groups[row->Groupid].TryAdd(row->Skilllevel, row)) Log::Error("存在相同等级的技能:id:{0}", row->Id);
    }
  }
  return *state->skillLvDic;
}

Maybe<const SkillConifgDefine> GetSkillDefineByGroupIdAndLv(int groupId, int lv) {
  const auto levels = GetSkillLvDic().Find(groupId);
  // A missing group and a missing level end alike, in the warning below and a null result.
  const auto skill = levels ? levels->Get(lv) : nullptr;
  if (!skill) Log::Warning("找不到技能:groupId ={0}   skillLevel = {1}", groupId, lv);
  return skill;
}

// Reads the tables that the bake was built from, not the current ones, so after a fresh Load it
// gives the former rows until the next bake.
RowList<ForceFlagDefine> ToForceFlagDefineList(int type) {
  return Baked(Step::forceFlagDefineDic).config.ForceFlag().Where([&](auto row) { return row->Type == type; });
}

// Reads the current tables and needs no bake, so a fresh Load shows here at once. The first row in
// file order that fits wins.
Maybe<const EquipQHDefine> ToEquipQhDefineByLevel(int qhLevel, int position) {
  return TableLoader::Config().EquipQH().Find([&](auto row) { return row->Pos == position && row->Lvevl == qhLevel; });
}

// Gives 0 when no row has this quality and position.
int FindEquipQHMaxLevelByQuality(int quality, int position) {
  int highest = 0;
  for (const auto row : TableLoader::Config().EquipQH()) {
    if (row->Pos == position && row->Qual == quality) highest = std::max(highest, row->Lvevl);
  }
  return highest;
}

// The order of the soldiers does not matter: a row that needs {1, 2, 3} fits {3, 1, 2}. The sizes
// are compared as well, since otherwise a row that needs only {1, 2} would fit too.
Maybe<const FomationDefine> ToFormationDefine(int lv, const List<int>& soldiers) {
  return Baked(Step::formationDefine).config.Fomation().Find([&](auto row) {
    return row->Buildlv == lv && row->Needsold.size() == soldiers.size() &&
           std::ranges::all_of(row->Needsold, [&](int type) { return soldiers.Contains(type); });
  });
}

// Runs the bake if need be, unlike the month card amounts below, and logs nothing for a position
// that is not listed.
bool IsDispatchResBuildPos(int buildingPos) {
  return Baked(Step::dispatchResBuildPos).dispatchResBuildPos.contains(buildingPos);
}

namespace {

const BakedTables::MonthCard& MonthCard(BakedTables::MonthCard BakedTables::* card) {
  static const BakedTables::MonthCard kNone;
  const BakedTables* baked = BakedIfAny(Step::monthCards);
  return baked ? baked->*card : kNone;
}

}  // namespace

int LowMonthCardDailyGold() { return MonthCard(&BakedTables::lowMonthCard).dailyGold; }
int LowMonthCardDailyCoin() { return MonthCard(&BakedTables::lowMonthCard).dailyCoin; }
int AdvanceMonthCardDailyGold() { return MonthCard(&BakedTables::advanceMonthCard).dailyGold; }
int AdvanceMonthCardDailyCoin() { return MonthCard(&BakedTables::advanceMonthCard).dailyCoin; }

}  // namespace TableLoaderExtension
}  // namespace game
