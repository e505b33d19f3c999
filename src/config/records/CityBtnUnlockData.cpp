/*
 * Splits the condition cells of an unlock row once, at construction, while the chapter number is
 * still fetched through the ChapterOfQuest hook.
 */
#include "config/records/CityBtnUnlockData.h"

#include "common/text/Strings.h"
#include "config/city/Buildings.h"

namespace game {

BtnCondition::BtnCondition(std::string_view con) {
  // The cell "2:10|3:1002" becomes the clauses {2, 10} and {3, 1002}, their fields still text.
  for (const std::string& clause : Split(con, '|')) Conditions.push_back(Split(clause, ':'));
}

CityBtnUnlockData::CityBtnUnlockData(engine::Maybe<const tables::CityBtnUnlockDefine> define)
    : Define(define),
      AndCon(define->Con),
      OrCon(define->OrCon),
      ChapterCon(ParseExcelStringTool::ToVec2(define->ChapterCon, ':')) {}

bool CityBtnUnlockData::HasChapterCon() const { return !IsWhiteSpace(Define->ChapterCon); }

int CityBtnUnlockData::ChapterNum() const { return ChapterCon && ChapterOfQuest ? ChapterOfQuest(ChapterCon->x) : 0; }

bool CityBtnUnlockData::HasGuideStep() const {
  // The cell must begin with this prefix: "6:12" starts a tutorial, "16:2" does not.
  constexpr std::string_view kStartTutorial = "6:";
  return Define->Go.starts_with(kStartTutorial);
}

}  // namespace game
