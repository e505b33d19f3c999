/*
 * Wraps the server's record of a training camp and works out what the camp offers, how long its
 * batch still runs and how large a batch may be. Construction builds the lists of kinds from the
 * soldier table; later server data replaces only the record, so the time left, the level and the
 * current kind are worked out from it on each call. The static methods need no camp: they read the
 * player's bonuses through Buff and combine them with table values into the batch limit and the
 * affordable count.
 */
#include "city/troops/SoldierCamp.h"

#include <cmath>

#include "city/buildings/BuildingManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/troops/Soldier.h"
#include "common/value/Numbers.h"
#include "config/army/Armies.h"
#include "config/army/TrainingCamp.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"

namespace game {

namespace {

constexpr int kLastTroopType = 4;
constexpr ItemResType kTrainResources[] = {ItemResType::Food, ItemResType::Wood, ItemResType::Stone, ItemResType::Iron};

BuffData Buff(int32_t type) {
  const auto document = GameDocument::Instance();
  // Without a manager the caller gets a pair that carries just the type, so the bonus getters need
  // no check of their own.
  if (!document || !document->BuffManager) return {.Type = type};
  return document->BuffManager->GetBuffPairByType(type);
}

// The batch-limit bonus of each troop type, 1 to 4.
int32_t TypeLimitBuff(int type) {
  switch (type) {
    case 1: return AdditiveTypeDefine::MakesoldNumD;
    case 2: return AdditiveTypeDefine::MakesoldNumQ;
    case 3: return AdditiveTypeDefine::MakesoldNumG;
    case 4: return AdditiveTypeDefine::MakesoldNumQi;
    // 0 marks a type without a bonus; both callers then return 0 without asking for a buff.
    default: return 0;
  }
}

}  // namespace

SoldierCamp::SoldierCamp(Ptr<TrainingCampData> data) : trainingCampData(std::move(data)) { Init(); }

void SoldierCamp::Init() {
  for (const auto row : TableLoader::Config().Soldier()) {
    if (row->Type > kLastTroopType) continue;
    if (!soldierDic.Find(row->Type)) soldierDic.Set(row->Type, {});
    soldierDic.Find(row->Type)->push_back(New<Soldier>(row->Id, 0, Ref<SoldierCamp>(this)));
  }
}

void SoldierCamp::UpdateTrainingCampData(Ptr<TrainingCampData> data) { trainingCampData = std::move(data); }

Ptr<Soldier> SoldierCamp::CurrProductSoldier() { return New<Soldier>(trainingCampData->SoldId, 0); }

Maybe<const SoldierDefine> SoldierCamp::CurrProductSoldierDefine() const {
  if (trainingCampData->SoldId == 0) return {};
  return ToSoldierDefine(trainingCampData->SoldId);
}

int32_t SoldierCamp::TrainingTime() const {
  // In floating point, then held to the range: an end that a server sends at the end of the range overflows nothing.
  const double left =
      (static_cast<double>(trainingCampData->NeedTime) - ServerConnector::GameSvrTime().ClientTimeMillisecond()) / 1000;
  // An end 90,000 ms ahead gives 90; one 5,000 ms in the past gives -5, which the floor turns into
  // 0.
  return SaturateCast<int32_t>(std::max(0.0, left));
}

int32_t SoldierCamp::Level() const {
  const auto document = GameDocument::Instance();
  if (!document || !document->BuildingManager) return 0;
  const auto building = document->BuildingManager->GetBuildingDataByLandId(trainingCampData->Position);
  return building && building->buildingData ? building->buildingData->Level : 0;
}

List<Ptr<Soldier>>* SoldierCamp::GetSoldierList(int type) {
  const auto list = soldierDic.Find(type);
  if (!list) return nullptr;
  // The pointer leads to the camp's own list, so the sort also changes the order that other
  // readers of soldierDic see.
  return &SortSoldierList(*list);
}

List<Ptr<Soldier>>& SoldierCamp::SortSoldierList(List<Ptr<Soldier>>& list) {
  std::ranges::stable_sort(list, {}, [](const Ptr<Soldier>& soldier) { return soldier->soldierId; });
  return list;
}

float SoldierCamp::GetSoldierNumBuf(int type) {
  const int32_t buff = TypeLimitBuff(type);
  return buff == 0 ? 0.0f : Buff(buff).ValuePer;
}

float SoldierCamp::GetSoldierNumBufValue(int type) {
  const int32_t buff = TypeLimitBuff(type);
  return buff == 0 ? 0.0f : static_cast<float>(Buff(buff).Value);
}

float SoldierCamp::GetSoldierTimeBuf(int type) {
  // The ids of the four types must follow each other in type order: type 3 reads MakesoldTimeD +
  // 2.
  return type >= 1 && type <= 4 ? Buff(AdditiveTypeDefine::MakesoldTimeD + type - 1).ValuePer : 0.0f;
}

float SoldierCamp::GetSoldierTimeBufValue(int type) {
  return type >= 1 && type <= 4 ? static_cast<float>(Buff(AdditiveTypeDefine::MakesoldTimeD + type - 1).Value) : 0.0f;
}

float SoldierCamp::GetSoldierResVyff(int type) {
  return type >= 1 && type <= 4 ? Buff(AdditiveTypeDefine::MakesoldUsed + type - 1).ValuePer : 0.0f;
}

int32_t SoldierCamp::TrainLimit(int soldierType, int lv) {
  // A level the table lacks allows no batch beyond the bonuses' flat part.
  const auto row = ToBuildingTrainCampDefine(lv);
  const int32_t base = row ? row->TrainLimit : 0;
  const BuffData all = Buff(AdditiveTypeDefine::MakesoldNum);
  return training_camp::BatchLimit(
      base, {GetSoldierNumBuf(soldierType), static_cast<int32_t>(GetSoldierNumBufValue(soldierType))},
      {all.ValuePer, all.Value});
}

// Counts up one soldier at a time until the batch limit or a resource stops it, and returns the
// last size that passed. The cost bonus is applied here, so trainCost has to hold the plain costs
// from Init, not ones lowered by AnalysisTrainCost. A null soldier or a kind without a row gives
// 0.
int32_t SoldierCamp::UseResoureCurrMaxProductNum(const Ptr<Soldier>& soldier, int campLv, const HeldResource& held) {
  if (!soldier) return 0;
  const auto row = soldier->staticData();
  if (!row) return 0;
  const BuffData use = Buff(AdditiveTypeDefine::MakesoldUse);
  const float rate = use.ValuePer;
  const auto flat = static_cast<float>(use.Value);
  int32_t count = 0;
  for (;;) {
    const int32_t next = count + 1;
    if (next > TrainLimit(row->Type, campLv)) break;
    bool paid = true;
    for (const ItemResType resource : kTrainResources) {
      const float cost = soldier->trainCost.Get(resource, 0.0f);
      // The rate cuts the cost of the whole batch, the flat part comes off once per resource, and
      // the rest rounds up. At cost 50, rate 0.25 and flat 20, ten soldiers need 0.75 * 500 - 20 =
      // 355 and nine need 318, so 354 held pays for nine.
      const float need = std::ceil((1.0f - rate) * (cost * static_cast<float>(next)) - flat);
      if (static_cast<double>(need) > static_cast<double>(held(resource))) {
        paid = false;
        break;
      }
    }
    if (!paid) break;
    count = next;
  }
  return count;
}

}  // namespace game
