#pragma once

#include "campaign/war/WarParts.h"
#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace game {

class WarTerrainToggleGroup;
class WarReportListView;

/// The war report: every line of the war so far, newest last.
class WarReportManager : public Component {
  REFLECTED;

 public:
  Ref<WarReportListView> listView;
  Ref<Node> panel;

  /// Fills the panel from the campaign's report lines as they stand now.
  void Show();
  void Toggle();
};

/// The full-screen window of one war: it builds the map behind a loading cover, hands the turns to the playback and
/// closes the war when the player leaves or the server ends it.
class WarMapWindow : public WindowBase {
  REFLECTED;

 public:
  /// The rendered picture of the map under the cells.
  Ref<RawImage> MapRawImage;
  Ref<WarTerrainToggleGroup> group;
  Ref<Node> loadImage;
  Ref<Text> loadingTxt;
  bool isClose = false;
  /// A war was set up in this window; one opened without leaves with no war to quit.
  bool hasWar = false;

  // The parts of the view, handed to the war's registry when the window is created.
  Ref<WarObjManager> objManager;
  Ref<WarTimeManager> timeManager;
  Ref<WarBtnManager> btnManager;
  Ref<WarCharactorManager> charactorManager;
  Ref<WarCampManager> campManager;
  Ref<WarActionManager> actionManager;
  Ref<WarLoadingManager> loadingManager;
  Ref<WarDamageManager> damageManager;
  Ref<WarEffectManager> effectManager;
  Ref<WarCameraManager> cameraManager;
  Ref<WarTerrainManager> terrainManager;
  Ref<WarFogManager> fogManager;
  Ref<WarReportManager> reportManager;
  Ref<WarEndManager> endManager;
  Ref<WarBuffIconManager> buffIconManager;
  Ref<WarMapBuffManager> mapBuffManager;

  /// `mapId` is the instance's id; its row names the map.
  void InitData(int32_t mapId);
  Task<> OpenMap(int32_t mapId, bool reconnet);
  void CloseBtn();
  void HelpBtn();
  void ReportBtn();
  void OnEnd(const Ptr<SC_GodsWarEnd>& data);
  Task<> QuitMap();

 protected:
  void OnAwake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void InitCurrentMap(int32_t mapId);
  void AddSeverDataToMap();
  void SetWarInfo();
  Task<> CreateMap();
  Task<> LoadMapBG(std::string name);
  Task<> HideMapLayer();
  void CreateTerrain();
  void CreateObstructAndTree();
  void CreateCamp();
  void CreateCharator();
  void CreateBuff();
  void SetBtnState();
  void SetLoading();
  bool IsFirstEnter(int32_t id) const;
  void OnOpeningBannerDone();
  void ShowScore();

  Ptr<SC_GodsWarEnd> end_;
};

namespace UIUtils {
/// Opens the war map of an instance and builds it, as after joining it; the note of a running war stays until the
/// war ends.
Task<> ReconnectToGodsWarMapWindow(int32_t id);
}  // namespace UIUtils

}  // namespace game
