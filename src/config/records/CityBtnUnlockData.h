#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

namespace game {

// A condition cell such as "2:10|3:1002". Empty pieces stay, so an empty cell is one empty clause.
class BtnCondition {
 public:
  explicit BtnCondition(std::string_view con);

  engine::List<engine::List<std::string>> Conditions;  // The fields of each clause.
};

// What unlocks one feature of the main city.
class CityBtnUnlockData {
 public:
  explicit CityBtnUnlockData(engine::Maybe<const tables::CityBtnUnlockDefine> define);

  bool HasChapterCon() const;
  // Whether a tutorial starts after the unlock.
  bool HasGuideStep() const;
  // TODO(events): ChapterNum, which is QuestsManager::GetChapterIdByQuestsId(ChapterCon->x)

  engine::Maybe<const tables::CityBtnUnlockDefine> Define;
  BtnCondition AndCon;
  BtnCondition OrCon;
  engine::Ptr<const IntPair> ChapterCon;  // A quest id and a quest state; none for a blank cell.
};

}  // namespace game
