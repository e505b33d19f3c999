/*
 * Builds a technology's record from its config row and the level and timing passed in, and works
 * out what the next level needs. Position and tree prerequisites are read once from the row, while
 * the next level's needs come from the level table and are derived again when the level changes.
 * Requirement rows for the detail lists judge themselves once, at construction, against the
 * buildings, research and resources that GameDocument holds at that moment.
 */
#include "city/research/ScienceBlockData.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/research/ScienceManager.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/city/Science.h"
#include "config/city/ScienceChoice.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"

namespace game {

namespace {
constexpr int32_t kCollege = 1003;
}

BlockPreCondition::BlockPreCondition(const List<std::string>& texts) {
  for (const auto& text : texts) {
    if (!text.empty()) lists.push_back(ParseInt(text));
  }
}

BlockPreConditionLevel::BlockPreConditionLevel(const List<std::string>& texts) {
  for (const auto& [id, level] : science_choice::NeedsOf(texts)) dics.Set(id, level);
}

// The row is dereferenced without a check, so it must be present. The needs lookup reads
// `scienceDefine` and `level_`, both already set by the initialiser list.
ScienceBlockData::ScienceBlockData(Maybe<const ScienceDefine> row, int32_t level, bool learning, int64_t levelUpTime)
    : scienceDefine(row), learning(learning), levelUpTime(levelUpTime), level_(level) {
  pos = String2Vec2(row->Pos);
  condition = BlockPreCondition(row->PreScience);
  condition.IsAnd = row->PreType == 1;
  InitSciencePreConditionLevel();
  Id = row->Id;
}

void ScienceBlockData::setLevel(int32_t value) {
  if (value == level_) return;
  level_ = value;
  InitSciencePreConditionLevel();
}

float ScienceBlockData::needTime() const {
  if (levelUpTime < 1) return 0;
  // The division happens in whole milliseconds before the cast: 1500 ms left gives 1, 999 ms past
  // the end still gives 0, and 1000 ms past gives -1.
  return static_cast<float>((levelUpTime - ServerConnector::GameSvrTime().ClientTimeMillisecond()) / 1000);
}

bool ScienceBlockData::isMaxLevel() const { return scienceDefine && scienceDefine->MaxLevel == level_; }

Vec2 ScienceBlockData::String2Vec2(const List<std::string>& texts) {
  if (texts.Count() != 2) return Vec2{0};
  return {static_cast<float>(ParseInt(texts[0])), static_cast<float>(ParseInt(texts[1]))};
}

void ScienceBlockData::InitSciencePreConditionLevel() {
  // Cleared first, so a level without a following row, such as the last one, ends up with no needs
  // instead of keeping the old ones.
  conditionLevel = {};
  if (!scienceDefine) return;
  for (const auto row : TableLoader::Config().ScienceLevel()) {
    // At level 3 this picks the row for level 4; the first match ends the search.
    if (row->ScienceId != scienceDefine->Id || row->Level != level_ + 1) continue;
    conditionLevel = BlockPreConditionLevel(row->PreScience);
    conditionLevel.IsAnd = row->PreType == 1;
    return;
  }
}

ScienceScrollItemData::ScienceScrollItemData(int32_t id, Type type, int32_t needCount)
    : id(id), type(type), needCount(needCount) {
  AnalysisComplete();
}

void ScienceScrollItemData::AnalysisComplete() {
  const auto document = GameDocument::Instance();
  switch (type) {
    case Type::BuildLevel: {
      // The row names a building, but the college is what research depends on.
      const auto college = document->BuildingManager->GetBuildingDataById(kCollege, false);
      // A missing college or one without data counts as not met.
      complete = college && college->buildingData && college->buildingData->Level >= needCount;
      break;
    }
    case Type::PreCondition: {
      const auto item = document->ScienceManager->GetDataById(id);
      complete = item && item->level() >= needCount;
      break;
    }
    case Type::OtherLearning: complete = false; break;
    case Type::Resource: {
      const auto held = document->PlayerManager->ResourceDataDic.Find(static_cast<ItemResType>(id));
      complete = held && *held && (*held)->Num() >= needCount;
      break;
    }
  }
}

}  // namespace game
