#pragma once

#include <cstdint>
#include <string_view>

#include "config/store/RowList.h"

namespace proto {
enum class propKey : int32_t;
}

namespace game {

template <class K, class V>
class OrderedMap;
class ArmyStruct;
class CityBtnUnlockData;
class HeroRelation;
class RankFightObj;

template <class Row>
using RowDic = OrderedMap<int, engine::Maybe<const Row>>;
template <class Row>
using RowGroups = OrderedMap<int, RowList<Row>>;

// Rows by their keys: `ToHeroDefine(id)`. Indexes.inc lists the look-ups and their key columns.
// A look-up runs the bake if nobody has yet. A missing key logs a warning and gives none.
// Whatever is returned stays valid until the client shuts down, even over another bake. Main thread only.
inline namespace TableLoaderExtension {

// Builds every index anew, in the order of Indexes.inc. A repeated key or a malformed cell stops it with an error: the
// indexes built before stay in use, the later ones keep what the former bake built, and looking one of those up bakes
// again.
void Bake();

#define BY_NUMBER(index, Table, Column, LookUp) engine::Maybe<const tables::Table##Define> LookUp(int Column);
#define BY_TEXT(index, Table, Column, LookUp) \
  engine::Maybe<const tables::Table##Define> LookUp(std::string_view Column);
#define BY_PAIR(index, Table, First, Second, LookUp) \
  engine::Maybe<const tables::Table##Define> LookUp(int First, int Second);
#define GROUPED(index, Table, Column, LookUp) engine::Maybe<const RowList<tables::Table##Define>> LookUp(int Column);
#include "config/store/Indexes.inc"

engine::Maybe<const tables::PropertyDefine> ToPropertyDefine(proto::propKey id);
engine::Maybe<const tables::WokouJXDefine> ToWokouJXDefine(int id, int funcType, int kind);

// Records built from rows; their headers are in config/records.
engine::Maybe<const CityBtnUnlockData> ToCityBtnUnlockData(int id);
engine::Maybe<const RankFightObj> ToRankFightObjDefine(int type);
engine::Maybe<const HeroRelation> ToJiBanData(int id);
engine::Maybe<const ArmyStruct> GetArmyStructById(int armyId);

// These log an error of their own for a missing key.
engine::Maybe<const tables::ItemQuatityDefine> ToItemQuatityDefine(int itemQuatity);
engine::Maybe<const tables::EquipGemDefine> ToEquipGemDefine(int grade);
engine::Maybe<const tables::ItemMakeDefine> ToItemMakeDefine(int itemMakeDefineId);
engine::Maybe<const tables::BuildingCellDefine> ToCellDefine(int level);
bool IsItemExsists(int id);

// Whole indexes, in file order. None before the bake.
engine::Maybe<const RowDic<tables::HonorDefine>> HonorDefineDic();
engine::Maybe<const RowDic<tables::GangScienceDefine>> GangScienceDic();
engine::Maybe<const RowGroups<tables::DropGroupDefine>> GetDropGroupDic();
engine::Maybe<const RowGroups<tables::GodsWarDefine>> GodsWarChapterDic();
engine::Maybe<const RowGroups<tables::EquipOnlyDefine>> GetEquipOnly();
engine::Maybe<const engine::List<engine::Maybe<const HeroRelation>>> JiBanDatasLists();

// Appends a row, which must outlive the store, to the group of its trait type.
void AddHeroTeXinDefineToDic(engine::Maybe<const tables::HeroTeXinDefine> define);

engine::Maybe<const tables::SkillConifgDefine> GetSkillDefineByGroupIdAndLv(int groupId, int lv);
// By group, then by level.
const OrderedMap<int, RowDic<tables::SkillConifgDefine>>& GetSkillLvDic();

// Scans of a whole table. They log nothing when no row matches.
RowList<tables::ForceFlagDefine> ToForceFlagDefineList(int type);
engine::Maybe<const tables::EquipQHDefine> ToEquipQhDefineByLevel(int qhLevel, int position);
int FindEquipQHMaxLevelByQuality(int quality, int position);
engine::Maybe<const tables::FomationDefine> ToFormationDefine(int lv, const engine::List<int>& soldiers);

// Values from the global settings. The month cards' amounts are 0 before the bake.
bool IsDispatchResBuildPos(int buildingPos);
int LowMonthCardDailyGold();
int LowMonthCardDailyCoin();
int AdvanceMonthCardDailyGold();
int AdvanceMonthCardDailyCoin();

}  // namespace TableLoaderExtension
}  // namespace game
