/*
 * Keeps one SoldierCamp per land position, fed by server messages, and picks camps for callers by
 * level, idleness and troop type. The full report creates camps or refreshes their records; a
 * training result announces the finished batch, updates the building and then stores the new
 * record. The pickers start from CampsByLevel, whose order decides ties, and read training state
 * from each camp's record at the time of the call. Promotion checks combine the highest id per
 * type, gathered at construction, with the kinds that a camp lists.
 */
#include "city/troops/SoldierCampManager.h"

#include <algorithm>

#include "city/buildings/BuildingManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "config/army/Armies.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(SoldierCampManager);

namespace {
constexpr TextId kTrainingFinished{10592};

int LandType(const SoldierCamp& camp) {
  return static_cast<int>(UIUtils::GetSoldierTypeByLandId(camp.trainingCampData->Position));
}
}  // namespace

SoldierCampManager::SoldierCampManager() {
  for (const auto row : TableLoader::Config().Soldier()) {
    // Ids stand for rank within a type, in any table order: 101, 103, 102 leave 103 as the top
    // kind.
    if (row->Id > maxLevelTypeSoldierDic.Get(row->Type, 0)) maxLevelTypeSoldierDic.Set(row->Type, row->Id);
  }
}

void SoldierCampManager::AddListener(MessageDispatcher& d) {
  d.On<SC_AllTrainCampInfo>(this, &SoldierCampManager::AllTrainCampInfo);
  d.On<SC_TrainingResult>(this, &SoldierCampManager::TrainingResult);
}

Ptr<SoldierCamp> SoldierCampManager::GetSoldierCamp(int32_t ID) const { return SoldierCampDic.Get(ID); }

void SoldierCampManager::UpdateTrainData(const Ptr<TrainingCampData>& data) {
  if (!data) return;
  if (const auto camp = GetSoldierCamp(data->Position)) camp->UpdateTrainingCampData(data);
}

void SoldierCampManager::UpdateTrainTime(int32_t pos, int64_t time) {
  if (const auto camp = GetSoldierCamp(pos)) camp->trainingCampData->NeedTime = time;
}

void SoldierCampManager::AllTrainCampInfo(const Ptr<SC_AllTrainCampInfo>& data) {
  for (const auto& record : data->TrainDatas) {
    if (const auto camp = GetSoldierCamp(record->Position)) {
      // The camp object stays and only its record changes, so pointers handed out earlier remain
      // current. Camps absent from the message are kept.
      camp->UpdateTrainingCampData(record);
    } else {
      SoldierCampDic.Set(record->Position, New<SoldierCamp>(record));
    }
  }
}

void SoldierCampManager::TrainingResult(const Ptr<SC_TrainingResult>& data) {
  if (!data->BuildingData) return;
  // A result for a land without a camp still updates the building.
  if (const auto camp = GetSoldierCamp(data->BuildingData->Id)) {
    // This has to come before UpdateTrainData: the kind and the produced number belong to the
    // finished batch, whose record the new data replaces.
    if (const auto row = camp->CurrProductSoldierDefine()) {
      UIUtils::SimpleTips(FormatText(kTrainingFinished, ToLanguage(row->NameId), camp->trainingCampData->Produce));
      if (const auto city = CitySceneManager::Instance()) city->GenerateTrainSoldier(data->BuildingData->Id, row->Id);
    }
  }
  GameDocument::Instance()->BuildingManager->UpdateBuildingData(data->BuildingData, true);
  UpdateTrainData(data->TrainData);
}

List<Ptr<SoldierCamp>> SoldierCampManager::CampsByLevel() const {
  List<Ptr<SoldierCamp>> camps;
  for (const auto& [land, camp] : SoldierCampDic) camps.push_back(camp);
  // The stable sort keeps camps of equal level in the order of SoldierCampDic.
  std::ranges::stable_sort(camps, std::greater{}, [](const Ptr<SoldierCamp>& camp) { return camp->Level(); });
  return camps;
}

Ptr<SoldierCamp> SoldierCampManager::IdleAndMaxLvCamp() const {
  const auto camps = CampsByLevel();
  if (camps.empty()) return {};
  if (const auto idle = camps.Find([](const Ptr<SoldierCamp>& camp) { return !camp->isTraining(); })) return idle;
  return camps.front();
}

// Walks the camps from the highest level down and improves one pick. A camp training the wanted
// type beats an idle one, and among those the earliest end wins: an idle level 10 camp gives way
// to a level 8 camp ending at 9000, then to a level 6 camp ending at 5000. Type 0 accepts any
// kind, but returns the highest camp at once if it is training.
Ptr<SoldierCamp> SoldierCampManager::GetTrainingAndMaxLvCamp(int type) const {
  const auto camps = CampsByLevel();
  const auto matches = [&](const SoldierCamp& camp) {
    if (!camp.isTraining()) return false;
    const auto row = camp.CurrProductSoldierDefine();
    return row && (type == 0 || row->Type == type);
  };
  Ptr<SoldierCamp> pick;
  for (const auto& camp : camps) {
    if (type == 0 && !pick) {
      if (camp->isTraining()) return camp;
      pick = camp;
    } else if (!pick) {
      if (!camp->isTraining() || matches(*camp)) pick = camp;
    } else if (!pick->isTraining() && !camp->isTraining()) {
      // Between idle camps, one whose land belongs to the wanted type replaces a higher one whose
      // land does not.
      if (LandType(*pick) != type && LandType(*camp) == type) pick = camp;
    } else if (camp->isTraining() && matches(*camp)) {
      if (!pick->isTraining()) {
        pick = camp;
      } else if (camp->trainingCampData->NeedTime < pick->trainingCampData->NeedTime) {
        pick = camp;
      }
    }
  }
  if (pick) return pick;
  // Reached when every camp is busy with another type, or there are no camps, which gives none.
  Ptr<SoldierCamp> soonest;
  for (const auto& camp : camps) {
    if (!soonest || camp->trainingCampData->NeedTime < soonest->trainingCampData->NeedTime) soonest = camp;
  }
  return soonest;
}

bool SoldierCampManager::SoldierIsPromoted(int soldierId) const {
  const auto row = ToSoldierDefine(soldierId);
  if (!row) return false;
  if (soldierId >= maxLevelTypeSoldierDic.Get(row->Type, 0)) return false;
  // The first camp of the highest level, in the order the camps were reported.
  Ptr<SoldierCamp> highest;
  for (const auto& [land, camp] : SoldierCampDic) {
    if (!highest || camp->Level() > highest->Level()) highest = camp;
  }
  if (!highest) return false;
  const auto list = highest->soldierDic.Find(row->Type);
  if (!list) return false;
  // Only the first higher id in list order is asked: for 203 in a list of 201 to 205 that is 204,
  // and if 204 is still locked the answer is false.
  const auto next = list->Find([&](const Ptr<Soldier>& soldier) { return soldier->soldierId > soldierId; });
  return next && next->CanTraining();
}

}  // namespace game
