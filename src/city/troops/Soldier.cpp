/*
 * Turns a soldier id and a count into parsed attributes and costs, and answers whether that kind
 * can be trained or promoted. Construction runs Init, which fills the maps from the table row that
 * staticData finds and keeps. The training checks compare the row's unlock level with a camp
 * level, usually the one of the city's building in GameDocument. Promotion is handed to
 * SoldierCampManager, which in turn calls CanTraining on the next kind.
 */
#include "city/troops/Soldier.h"

#include "assets/AC_UI.h"
#include "city/buildings/BuildingManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/troops/SoldierCampManager.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/value/CommonUtils.h"
#include "config/army/Armies.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Sprite.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

Soldier::Soldier(int id, int count, Ref<SoldierCamp> soldierCamp) : _soldierCamp(soldierCamp) { Init(id, count); }

void Soldier::Init(int id, int count) {
  soldierId = id;
  num = count;
  // The id must be stored before this call, since staticData looks the row up by soldierId.
  // Without a row the three maps are left as they were.
  const auto row = staticData();
  if (!row) {
    Log::Error("士兵静态数据为空，ID：{}", id);
    return;
  }
  const std::string name = ToLanguage(row->NameId);
  baseAttrProps = ParseExcelStringTool::ParseAttrToNewDic<propKey>(row->Prop, name);
  trainCost = ParseExcelStringTool::ParseAttrToNewDic<ItemResType>(row->MakeConsume, name);
  cureCost = ParseExcelStringTool::ParseAttrToNewDic<ItemResType>(row->CureConsume, name);
}

Maybe<const SoldierDefine> Soldier::staticData() {
  if (!staticData_) staticData_ = ToSoldierDefine(soldierId);
  return staticData_;
}

bool Soldier::CanTraining() { return CanSoldierTraining(staticData()); }

bool Soldier::CanSoldierTraining(Maybe<const SoldierDefine> row) {
  // A kind the table lacks, or a city without the camp, trains nothing.
  if (!row) return false;
  const auto document = GameDocument::Instance();
  if (!document || !document->BuildingManager) return false;
  const int campType = UIUtils::GetBuildTypeByArmType(static_cast<UIUtils::armType>(row->Type));
  const auto camp = document->BuildingManager->GetBuildingDataById(campType, false);
  // With an unlock level of 7, a camp at level 6 refuses and one at 7 trains.
  return camp && camp->buildingData && camp->buildingData->Level >= row->Unlock;
}

// Checks a level given by the caller instead of the city's own building, so it answers without
// GameDocument.
bool Soldier::CanTraningCampLv(int campLv, int soldierId) {
  const auto row = ToSoldierDefine(soldierId);
  return row && campLv >= row->Unlock;
}

List<std::pair<int, bool>> Soldier::GetSoldierUnlockState() {
  List<std::pair<int, bool>> states;
  for (const auto row : TableLoader::Config().Soldier()) {
    if (CommonUtils::IsNullOrAllSpace(row->BattleModel)) continue;
    states.push_back({row->Id, CanSoldierTraining(row)});
  }
  return states;
}

bool Soldier::CanPromoted() {
  const auto document = GameDocument::Instance();
  return document && document->SoldierCampManager && document->SoldierCampManager->SoldierIsPromoted(soldierId);
}

void Soldier::AnalysisTrainCost() {
  const auto document = GameDocument::Instance();
  if (!document || !document->BuffManager) return;
  // Each result is written back over the parsed cost, so this belongs once after Init, which
  // parses the plain costs anew. The fraction of a cost is dropped before the bonus applies: 12.5
  // goes in as 12.
  for (auto& [resource, value] : trainCost) {
    value = static_cast<float>(
        document->BuffManager->GetCurrentValueByType(static_cast<int>(value), AdditiveTypeDefine::MakesoldUse, false));
  }
}

Ref<Sprite> Soldier::HeadIcon() {
  const auto row = staticData();
  if (!row) return {};
  return AC_UI::GetAssetFromUI<Sprite>(row->IconName);
}

Ref<Sprite> Soldier::GetSoldierSpriteByType(int type) {
  switch (type) {
    case 2: return AC_UI::GetAsset<Sprite>(AC_UI::Items::TB0342_IconQiang04);
    case 3: return AC_UI::GetAsset<Sprite>(AC_UI::Items::TB0343_Icongong03);
    case 4: return AC_UI::GetAsset<Sprite>(AC_UI::Items::TB0344_Qibing01);
    // Type 1 and every value outside 2 to 4 share this icon.
    default: return AC_UI::GetAsset<Sprite>(AC_UI::Items::TB0341_IconDao05);
  }
}

}  // namespace game
