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

  // The steps of Indexes.inc, in their order.
  enum class Step {
#define BY_NUMBER(index, ...) index,
#define UNIQUE(index, ...) index,
#define BY_TEXT(index, ...) index,
#define BY_PAIR(index, ...) index,
#define GROUPED(index, ...) index,
#define STEP(name) name,
#include "config/store/Indexes.inc"
  };

  explicit BakedTables(const ConfigFacade& config);

  // Takes the steps in order and throws at the first fault, having built the steps before it. A month-card amount that
  // cannot be read keeps its value from `previous`.
  void Build(const BakedTables* previous);
  bool Has(Step step) const { return built_ > static_cast<int>(step); }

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

 private:
  void Take(Step step, const BakedTables* previous);

  int built_ = 0;
};

}  // namespace game
