#pragma once

#include "campaign/map/PathPreview.h"
#include "campaign/map/WarMapData.h"
#include "campaign/war/WarParts.h"
#include "common/Prelude.h"

namespace game {

/// How the parts of one war view find each other. It exists exactly while a war map view exists: the view makes it
/// when it is created and releases it when it is destroyed, or when the player leaves the war.
class GodsWarInstance {
 public:
  static GodsWarInstance* Instance();
  /// Makes a new registry the current one, with its own map copy, ranges and selection.
  static GodsWarInstance& Create();
  /// Drops the registry; the view's parts then find none.
  static void Release();

  Ptr<WarDataManager> DataManager;
  Ptr<WarRangeManager> MoveRange;
  Ptr<WarRangeManager> AttackRange;
  Ptr<WarSelectManager> SelectManager;
  Ref<WarObjManager> ObjManager;
  Ref<WarTimeManager> TimeManager;
  Ref<WarBtnManager> BtnManager;
  Ref<WarCharactorManager> CharactorManager;
  Ref<WarCampManager> CampManager;
  Ref<WarActionManager> ActionManager;
  Ref<WarLoadingManager> LoadingManager;
  Ref<WarDamageManager> DamageManager;
  Ref<WarEffectManager> EffectManager;
  Ref<WarCameraManager> CameraManager;
  Ref<WarTerrainManager> TerrainManager;
  Ref<WarFogManager> FogManager;
  Ref<WarReportManager> ReportManager;
  Ref<WarEndManager> EndManager;
  Ref<WarBuffIconManager> BuffIconManager;
  Ref<WarMapBuffManager> MapBuffManager;
};

}  // namespace game
