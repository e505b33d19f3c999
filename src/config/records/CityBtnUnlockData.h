#pragma once

#include <functional>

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
  // The chapter of the condition's quest, asked anew at every read; 0 without a condition or before the quests are
  // known.
  int ChapterNum() const;
  // How the quests, which sit above the tables, give a quest's chapter; they set it when they start to listen.
  static inline std::function<int(int questId)> ChapterOfQuest;

  engine::Maybe<const tables::CityBtnUnlockDefine> Define;
  BtnCondition AndCon;
  BtnCondition OrCon;
  engine::Ptr<const IntPair> ChapterCon;  // A quest id and a quest state; none for a blank cell.
};

}  // namespace game
