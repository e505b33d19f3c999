#pragma once

// The parts of one war view, which find each other through `GodsWarInstance`.
namespace game {

class WarSelectManager;
class WarObjManager;
class WarTimeManager;
class WarBtnManager;
class WarCharactorManager;
class WarCampManager;
class WarActionManager;
class WarLoadingManager;
class WarCameraManager;
class WarTerrainManager;
class WarFogManager;
class WarReportManager;
class WarEndManager;
class WarBuffIconManager;
class WarMapBuffManager;
class WarDamageManager;
class WarEffectManager;

}  // namespace game
