/*
 * Builds the lookup indexes over the config tables in one pass. Build defines a macro for each
 * kind of entry and then includes Indexes.inc, so the order of that list is the build order;
 * entries that need code of their own go through Take. The Step enum is made from the same list,
 * which lets Has compare a step's position with the count in built_. The number, text and pair
 * indexes point at rows instead of copying them, so the config must outlive this object.
 */
#include "config/store/BakedTables.h"

#include <fmt/ranges.h>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/All.h"
#include "config/store/ConfigFacade.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using namespace engine;

constexpr int kGoldItem = 10;
constexpr int kCopperItem = 12;

// On a repeated key emplace keeps the first row and reports false, which ends the build with an
// error that names the table and the key.
template <class Index>
void AddUnique(Index& index, const typename Index::key_type& key, const void* row, std::string_view table) {
  if (!index.emplace(key, row).second) throw KeyError(fmt::format("The table {} has the key {} twice.", table, key));
}

int AmountOf(const List<ParseExcelStringTool::Paras>& amounts, int item) {
  const int index = amounts.IndexWhere([&](const auto& amount) { return amount.key == item; });
  if (index < 0) throw KeyError(fmt::format("The month card gives no item {}.", item));
  return RoundToInt(amounts[index].val);
}

// Gold is stored before copper is looked up, so a cell that lacks only copper still updates
// dailyGold and leaves dailyCoin as it was. A failure is logged and does not stop the bake.
void ProcessMonthCardInfo(BakedTables::MonthCard& card, const std::string& cell, std::string_view complaint) {
  const bool read = Guard("ProcessMonthCardInfo", [&] {
    const auto amounts = ParseExcelStringTool::ParseItemStrToListParas(cell);
    card.dailyGold = AmountOf(amounts, kGoldItem);
    card.dailyCoin = AmountOf(amounts, kCopperItem);
  });
  if (!read) Log::Error("{}{}", complaint, cell);
}

}  // namespace

BakedTables::BakedTables(const ConfigFacade& config) : config(config) {}

void BakedTables::Build(const BakedTables* previous) {
// In each of these macros the increment comes after the loop, so an entry that throws is not
// counted, even if its index is already partly filled.
#define UNIQUE(index, Table, Column)                                                      \
  index.reserve(config.Table().size());                                                   \
  for (const auto row : config.Table()) AddUnique(index, row->Column, row.Get(), #Table); \
  ++built_;
#define BY_NUMBER(index, Table, Column, LookUp) UNIQUE(index, Table, Column)
// Like UNIQUE but without the reserve, which std::map does not have. The keys are views of the
// rows' own text.
#define BY_TEXT(index, Table, Column, LookUp)                                             \
  for (const auto row : config.Table()) AddUnique(index, row->Column, row.Get(), #Table); \
  ++built_;
#define BY_PAIR(index, Table, First, Second, LookUp)                                                    \
  for (const auto row : config.Table()) AddUnique(index, {row->First, row->Second}, row.Get(), #Table); \
  ++built_;
// Repeated keys are expected here: the rows of one key are collected in table order.
#define GROUPED(index, Table, Column, LookUp)                              \
  for (const auto row : config.Table()) index[row->Column].push_back(row); \
  ++built_;
#define STEP(name)            \
  Take(Step::name, previous); \
  ++built_;
#include "config/store/Indexes.inc"
}

void BakedTables::Take(Step step, const BakedTables* previous) {
  // Fetched only when called, so the steps that read no settings do not need a GlobalConfig row.
  const auto settings = [&]() -> const tables::GlobalConfigDefine& { return *config.GlobalConfig()[0]; };
  switch (step) {
    case Step::honorsInOrder:
      for (const auto row : config.Honor()) honorsInOrder.Add(row->Id, row);
      break;
    case Step::gangSciencesInOrder:
      for (const auto row : config.GangScience()) gangSciencesInOrder.Add(row->Id, row);
      break;
    case Step::cityBtnUnlockDatas:
      for (const auto row : config.CityBtnUnlock()) cityBtnUnlockDatas.Add(row->Id, CityBtnUnlockData(row));
      break;
    // In these three the first row of a key wins.
    case Step::rankFightObjDic:
      for (const auto row : config.RankFight()) {
        // The RankFightObj constructor scans the whole table for its type, so one object already
        // covers all rows of that type: rows of types 1, 1 and 2 make two objects.
        if (!rankFightObjDic.contains(row->Ranktype)) rankFightObjDic.Add(row->Ranktype, RankFightObj(row->Ranktype));
      }
      break;
    case Step::jiBanDatas:
      for (const auto row : config.HeroJiBan()) {
        if (!jiBanDatas.contains(row->ID)) jiBanDatas.Add(row->ID, HeroRelation(row));
      }
      break;
    case Step::woKouJXDefines:
      for (const auto row : config.WokouJX())
        woKouJXDefines.try_emplace({row->Id, row->FuncType, row->Kind}, row.Get());
      break;
    case Step::equipOnlys:
      for (const auto row : config.EquipOnly()) equipOnlys[row->Id].push_back(row);
      break;
    case Step::dispatchResBuildPos:
      for (const std::string& piece : Split(settings().DispatchResBuildPos, ',')) {
        const auto position = TryParseInt(piece);
        // Unlike the month cards, a bad piece here throws and ends the bake. A position listed
        // twice is stored once.
        if (!position)
          throw FormatError("DispatchResBuildPos is not a list of integers: " + settings().DispatchResBuildPos);
        dispatchResBuildPos.insert(*position);
      }
      break;
    case Step::monthCards:
      // The old amounts must be in place before the cells are read, because a failed read leaves
      // the fields untouched. Without a previous bake they stay 0.
      if (previous) {
        lowMonthCard = previous->lowMonthCard;
        advanceMonthCard = previous->advanceMonthCard;
      }
      ProcessMonthCardInfo(lowMonthCard, settings().EveryMonthCradLower, "解析初级月卡信息报错:");
      ProcessMonthCardInfo(advanceMonthCard, settings().EveryMonthCradHigh, "解析高级月卡信息报错:");
      break;
    // The enum also holds the indexes that Build's other macros fill, and those do not pass
    // through Take. Landing here means a STEP entry without a case above.
    default: throw StateError("Not a step of its own");
  }
}

}  // namespace game
