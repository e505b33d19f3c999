#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "common/containers/OrderedMap.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/records/HeroRelation.h"
#include "config/records/RankFightObj.h"
#include "config/store/TableLoaderExtension.h"

namespace game {

class ConfigFacade;

// What one bake builds. Only the store sees it; everyone else goes through TableLoaderExtension.h.
struct BakedTables {
  // The row's type is erased so that a hundred indexes share one instantiation.
  using NumberIndex = std::unordered_map<int, const void*>;
  using TextIndex = std::map<std::string_view, const void*>;
  using PairIndex = std::map<std::pair<int, int>, const void*>;
  using TripleIndex = std::map<std::tuple<int, int, int>, const void*>;

  struct MonthCard {
    int dailyGold = 0;
    int dailyCoin = 0;
  };

  // A month-card amount that cannot be read keeps its value from `previous`.
  BakedTables(const ConfigFacade& config, const BakedTables* previous);

  const ConfigFacade& config;

#define BY_NUMBER(index, ...) NumberIndex index;
#define UNIQUE(index, ...) NumberIndex index;
#define BY_TEXT(index, ...) TextIndex index;
#define BY_PAIR(index, ...) PairIndex index;
#define GROUPED(index, Table, ...) RowGroups<tables::Table##Define> index;
#include "config/store/Indexes.inc"

  TripleIndex woKouJXDefines;
  RowGroups<tables::EquipOnlyDefine> equipOnlys;
  RowDic<tables::HonorDefine> honorsInOrder;
  RowDic<tables::GangScienceDefine> gangSciencesInOrder;
  OrderedMap<int, CityBtnUnlockData> cityBtnUnlockDatas;
  OrderedMap<int, RankFightObj> rankFightObjDic;
  OrderedMap<int, HeroRelation> jiBanDatas;

  std::unordered_set<int> dispatchResBuildPos;
  MonthCard lowMonthCard;
  MonthCard advanceMonthCard;
};

}  // namespace game
