#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MainCityBtnUnlockManager;
class MyCityResView;
class UpdateGameObject;
class MainCityGuideQuest;
class MainCityMainQuest;

/// The heads-up display over the city, and over the world map with its city-only buttons hidden. It carries a button
/// for every feature, unlocks them as the player advances, and switches the city camera with its own visibility.
class MainCityWindow : public WindowBase {
  REFLECTED;

  Ref<Image> headIcon;
  /// Rolls with the AnimatableText of its parent.
  Ref<Text> powerTxt, vip, level, playerName;
  Ref<Image> expSlider;
  Ref<Node> enterWroldBtn;
  /// The hidden template of one resource counter.
  Ref<MyCityResView> ResView;
  /// Iron, stone, wood, food, copper, silver and gold.
  static constexpr std::array<int, 7> ShowResId{16, 15, 14, 13, 12, 11, 10};
  /// The left button column, placed by the screen's shape.
  Ref<Node> LeftObg;
  float longScreenPostX = 0, normalScreenPostX = 0;
  /// Blocks the HUD during the tutorial.
  Ref<Node> EventMaskObj;
  Ref<Node> commendHelp;
  /// The chapter quest and the recommended main quest.
  Ref<MainCityMainQuest> mainQuest;
  Ref<MainCityGuideQuest> guideQuest;
  Ref<MainCityBtnUnlockManager> unlockManager;
  Ref<Node> OverviewObj, AutoToolObj;
  Ref<Node> teamBtn, linkpack;
  /// The hero event's stage button.
  Ref<class TiggerHeroCityBtn> TiggerHeroCityBtn;
  /// The top and the bottom bar, which slide in and out.
  Ref<UpdateGameObject> TopUpdate, DownUpdate;

  void ShowEventMask(bool show);
  /// The tutorial's mask over the HUD stands.
  bool EventMaskShown() const;
  /// False on the world map, which has its own way back.
  void InitButtonState(bool enterWorld);
  void Refresh();
  void OpenTopBar();
  void CloseTopBar();
  /// The counters in use; collected resources fly into them.
  List<Ref<MyCityResView>> GetCurrentResUi() const;
  /// "+1.2K/h" in green, or a loss in red.
  static std::string PackageResourcesString(int32_t totalVal);
  /// Wide screens place the left column further in.
  static bool IsLongScreen(float width, float height);

  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

  // Buttons.
  void OpenGeneral();
  void OpenArmy();
  void OpenWorldMap();
  void OpenCamp();
  void OpenDrillGround1();
  void OpenDrillGround2();
  void OpenHospital();
  void OpenbackPack();
  void OpenWarningTower();
  void OpenMail();
  void OpenQuests();
  void OpenGang();
  void Activity();
  void DailyActivity();
  void TimeLimitActivity();
  void Achievement();
  void RankList();
  void OfferReward();
  void ZeroPack();
  void LinkPack();
  Task<> Pvp();
  void OpenTip();
  /// Says why a feature's button leads nowhere yet: the unlock row's condition, or that it comes later.
  void TellNotYet(int unlockId = 0);
  void OpenPlayerDetail();
  void OnWeeklyGoalButtonClicked();
  void OnVipButtonClicked();
  void OpenChatWindow();
  void OpenFlag();
  void Battle();
  void OnBreakThrough();
  void OnAutoToolButtonClicked();
  void OnOverviewButtonClicked();
  void OnAddYinyuanButtonClicked();
  void OnAddGoldButtonClicked();
  void OnShopButtonClicked();
  void OnFirstChargeAward();
  void OnOfficialClick();
  void OnWishWindow();
  void TeamBtn();
  void CommendHelp();
  void OnClick_OpenFurnace();
  void OnClick_OpenHuangGong();
  void OnClick_FBShare();

  /// What stands on the screen under the right rail's foot besides the bottom bar (the map's way back to the city):
  /// the rail ends above it.
  Ref<Node> underRightRail;
  /// What stands above the work queues over the map (its navigation map), which keeps its place as they open: open,
  /// they stop below it.
  Ref<Node> overQueues;
  /// Among these controls' rectangles, as `SafeArea::Controls` gives them, puts the work queues' folded one in place
  /// of the open one, for what keeps its place as they open and close.
  void FoldQueuesIn(List<Rect>& controls) const;

 private:
  Task<> EnableLater(bool opening);
  Task<> ReactiveLater();
  void InitNaturalResources();
  void RoleInfo(bool showPowerAnimation);
  void ShowCommendHelp();
  void OnQuest();
  void OnCitySceneIn();
  void PlaceLeftColumn();
  void FitRails();
  void FitQueues();
  void PutAwayWhatTheQueuesCover();
  /// The work queues' screen rectangle, folded or as they stand now.
  std::optional<Rect> QueuesRect(bool folded) const;
  static int FitRail(const Ref<Node>& rail, float floor, float perUnit, int& leastRows);
  void OnLateUpdate() override;
  void OnRedpointUpdate();
  void OnLinkPackAllBuy();
  void Subscribe(bool on);
  void FirstWarning();
  void PlayerDataEvent(const Ptr<PlayerData>& data);
  void OnVipInfo(const Ptr<SC_VipInfo>& info);
  void OnHelpChange(int32_t count);
  void OnTeamBtnChange(const Ptr<SC_TeamListInfo>& list);
  Task<> CommendHelpLater();

  std::unique_ptr<GoPool<MyCityResView>> _resViewPool;
  std::map<int, Ref<MyCityResView>> _resViewDic;
  bool linkPackAllBought_ = false;
  /// The templates' depths of the left and the right rail, the least each keeps.
  std::array<int, 2> leastRows_{};
  /// The template's height of the work queues' panel above the screen's foot, which it keeps over the city.
  std::optional<float> queuesHeight_;
  /// The rail's buttons put away under the open work queues.
  List<Ref<Node>> putAway_;
  /// The canvases' work and the screen's size when the rails were last fitted: while they stay, so do the rails.
  int64_t fittedInvalidations_ = -1, fittedRebuilds_ = -1;
  Vec2 fittedScreen_{0};
};

namespace UIUtils {
/// Opens or closes the HUD's bars; nothing while the HUD is not open.
void OpenMainCityWindowTopBar(bool open);
}  // namespace UIUtils

}  // namespace game
