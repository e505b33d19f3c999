#include "city/hud/MainCityWindow.h"

#include "assets/AC_UI.h"
#include "city/hud/AuxiliaryToolWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityQuestPanels.h"
#include "city/hud/MyCityResView.h"
#include "city/scene/CitySceneManager.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guide/progress/GuideManager.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "platform/channels/KoreanChannel.h"
#include "platform/channels/SDKManager.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "shop/packs/LinkPackManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/TextEffects.h"

namespace game {
namespace {

constexpr TextId kNotOpenYet{11041}, kShareCancelled{15826}, kShared{15827};
// Slightly wider than 16:9.
constexpr double kLongScreenRatio = 1.788888888888889;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(MainCityWindow, WindowBase,
          FIELDS(headIcon, powerTxt, vip, level, playerName, expSlider, enterWroldBtn, ResView, LeftObg, commendHelp,
                 mainQuest, guideQuest, unlockManager, OverviewObj, AutoToolObj, teamBtn, linkpack),
          OPTIONAL(longScreenPostX, normalScreenPostX, EventMaskObj),
          ACTIONS(OpenGeneral, OpenArmy, OpenWorldMap, OpenCamp, OpenDrillGround1, OpenDrillGround2, OpenHospital,
                  OpenbackPack, OpenWarningTower, OpenMail, OpenQuests, OpenGang, Activity, DailyActivity,
                  TimeLimitActivity, Achievement, RankList, OfferReward, ZeroPack, LinkPack, Pvp, OpenTip,
                  OpenPlayerDetail, OnWeeklyGoalButtonClicked, OnVipButtonClicked, OpenChatWindow, OpenFlag, Battle,
                  OnBreakThrough, OnAutoToolButtonClicked, OnOverviewButtonClicked, OnAddYinyuanButtonClicked,
                  OnAddGoldButtonClicked, OnShopButtonClicked, OnFirstChargeAward, OnOfficialClick, OnWishWindow,
                  TeamBtn, CommendHelp, OnClick_OpenFurnace, OnClick_OpenHuangGong, OnClick_FBShare));

void MainCityWindow::ShowEventMask(bool show) {
  if (EventMaskObj) EventMaskObj->SetActive(show);
}

void MainCityWindow::InitButtonState(bool enterWorld) { enterWroldBtn->SetActive(enterWorld); }

bool MainCityWindow::IsLongScreen(float width, float height) {
  return static_cast<double>(width / height) > kLongScreenRatio;
}

std::string MainCityWindow::PackageResourcesString(int32_t totalVal) {
  constexpr std::string_view kGreen = "67D940FF", kRed = "C3362FFF";
  const std::string amount = Concat(totalVal >= 0 ? "+" : "", UIUtils::ResourceFormatByInt(totalVal), "/h");
  return Concat("<color=#", totalVal >= 0 ? kGreen : kRed, ">", amount, "</color>");
}

void MainCityWindow::DoEnable() {
  WindowBase::DoEnable();
  Subscribe(true);
  Refresh();
  if (const auto city = CitySceneManager::Instance(); city && city->mCityCamera) city->mCityCamera->SetEnabled(true);
  OnCitySceneIn();
  OnQuest();
  PlaceLeftColumn();
  const auto document = Document();
  ShowEventMask(!(document && document->GuideManager && document->GuideManager->IsGuideEnd()));
  OnRedpointUpdate();
  // TODO(heroes): TiggerHeroCityBtn.ShowData(TiggerHeroManager.btnData)
  // TODO(army): teamBtn shows while TeamManager.ShowCityBtn
  teamBtn->SetActive(false);
  EnableLater();
}

// Runs to its end even when the window is hidden meanwhile.
Task<> MainCityWindow::EnableLater() {
  co_await WaitForUpdate(this);
  co_await BtnUnlockController::Instance()->OnBtnUnlock();
  if (const auto document = Document(); document && document->LinkPackManager) {
    co_await document->LinkPackManager->Send_CS_LinkPackPanel();
  }
}

void MainCityWindow::DoDisable() {
  Subscribe(false);
  if (const auto city = CitySceneManager::Instance()) city->DisableCamera();
  WindowBase::DoDisable();
}

void MainCityWindow::DoReactive() {
  WindowBase::DoReactive();
  ReactiveLater();
}

Task<> MainCityWindow::ReactiveLater() {
  co_await BtnUnlockController::Instance()->OnBtnUnlock();
  const auto document = Document();
  ShowEventMask(!(document && document->GuideManager && document->GuideManager->IsGuideEnd()));
  OnRedpointUpdate();
}

void MainCityWindow::Subscribe(bool on) {
  const auto document = Document();
  if (!document) return;
  // TODO(army): WarningTowerManager.FirstWarningAction re-evaluates the attack warning
  // TODO(player): PlayerManager.playerDataEvent redraws the role with the power animation, OnVipInfoRefresh the VIP
  // TODO(guild): GangManager.OnGangHelpCountChange and OnBeKick re-evaluate the help bubble
  const auto quests = document->QuestsManager;
  const auto guide = document->GuideManager;
  const auto packs = document->LinkPackManager;
  if (on) {
    if (quests) quests->OnChapterChange.Add(this, &MainCityWindow::OnQuest);
    if (guide) guide->OnGuideChange.Add(this, &MainCityWindow::OnQuest);
    if (packs) packs->OnAllBuy.Add(this, &MainCityWindow::OnLinkPackAllBuy);
  } else {
    if (quests) quests->OnChapterChange.Remove(this, &MainCityWindow::OnQuest);
    if (guide) guide->OnGuideChange.Remove(this, &MainCityWindow::OnQuest);
    if (packs) packs->OnAllBuy.Remove(this, &MainCityWindow::OnLinkPackAllBuy);
  }
  // TODO(army): TeamManager.OnListChange re-evaluates the team button
}

void MainCityWindow::Refresh() {
  InitNaturalResources();
  // TODO(army): the attack warning, from WarningTowerManager.IsFirstWarning
  RoleInfo(false);
  ShowCommendHelp();
}

void MainCityWindow::InitNaturalResources() {
  if (!_resViewPool) _resViewPool = std::make_unique<GoPool<MyCityResView>>(ResView);
  _resViewPool->RecycleAll();
  std::map<int, Ref<MyCityResView>> counters;
  for (const int id : ShowResId) {
    const Ref<MyCityResView> counter = _resViewPool->Get(true)->Init(id);
    counters[counter->ResId] = counter;
  }
  _resViewDic = std::move(counters);
}

List<Ref<MyCityResView>> MainCityWindow::GetCurrentResUi() const {
  return _resViewPool ? _resViewPool->GetInUseList() : List<Ref<MyCityResView>>();
}

void MainCityWindow::RoleInfo(bool showPowerAnimation) {
  const auto document = Document();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  if (!player) return;
  // Without a row for the level the bar keeps what it showed.
  if (const auto row = ToPlayerLevelDefine(player->PlayerLevel); row && row->Exp > 0) {
    expSlider->SetFillAmount(static_cast<float>(static_cast<double>(player->Experience) / row->Exp));
  }
  powerTxt->node->Parent()->Get<AnimatableText>()->SetNum(player->Power, showPowerAnimation, [](int power) {
    constexpr int kShortFrom = 10'000'000;
    return power < kShortFrom ? ToText(power) : UIUtils::ResourceFormatByInt(power);
  });
  // TODO(player): the level of PlayerManager.VipInfo once the manager keeps SC_VipInfo, before PlayerData.VipLv
  vip->SetText(ToText(player->VipLv));
  level->SetText(ToText(player->PlayerLevel));
  playerName->SetText(player->Name);
  if (const auto portrait = AC_UI::GetAssetFromUI<Sprite>(player->Avatar)) headIcon->SetSprite(portrait);
}

// TODO(guild): shown while the player is in a guild and GangManager.gangHelpCount is above 0
void MainCityWindow::ShowCommendHelp() { commendHelp->SetActive(false); }

void MainCityWindow::OnQuest() {
  const auto document = Document();
  const bool chaptersDone = document && document->QuestsManager && document->QuestsManager->IsChapterEnd();
  const bool guideEnd = document && document->GuideManager && document->GuideManager->IsGuideEnd();
  mainQuest->node->SetActive(chaptersDone);
  guideQuest->node->SetActive(guideEnd && !chaptersDone);
}

void MainCityWindow::OnCitySceneIn() {
  const bool inCity = IsInCityScene();
  OverviewObj->SetActive(inCity);
  AutoToolObj->SetActive(inCity);
}

void MainCityWindow::PlaceLeftColumn() {
  const Vec2 screen = Screen::Size();
  const Vec2 at = LeftObg->AnchoredPosition();
  LeftObg->SetAnchoredPosition({IsLongScreen(screen.x, screen.y) ? longScreenPostX : normalScreenPostX, at.y});
}

void MainCityWindow::OnRedpointUpdate() {
  namespace R = RedPointTypeUtils;
  const auto document = Document();
  if (!document || !document->RedPointManager) return;
  document->RedPointManager->AskFor(List<int32_t>{R::XIAOFEI_YOULI, R::SEVEN_TAR, R::FUND, R::WELLBEING,
                                                  R::LEIJI_CHONGZHI, R::WORLDTREND_REWARD, R::WORLDTREND_ACTIVE,
                                                  R::YUE_KA, R::EVERY_SGIN, R::DIAL_DARM, R::QIUXIANRUOKE,
                                                  R::GUANZHI_FL, R::GUANZHI_UP, R::WF_CHALLENGE});
}

void MainCityWindow::OnLinkPackAllBuy() {
  linkPackAllBought_ = true;
  linkpack->SetActive(false);
}

// The buttons of features that are not built yet stay locked by their unlock rows.
void MainCityWindow::OpenGeneral() {}       // TODO(heroes): Hero2Window (kFullScreen), Show(true)
void MainCityWindow::OpenArmy() {}          // TODO(army): DrillGroundWindow (hide only), await InitDefaultIdle()
void MainCityWindow::OpenWorldMap() {}      // TODO(worldmap): WorldMapControl.EnterWorldMap(-1, -1, true)
void MainCityWindow::OpenCamp() {}          // TODO(army): SoldierCampWindow (kFullScreen)
void MainCityWindow::OpenDrillGround1() {}  // TODO(army): SoldierUpgradeWindow (kPopUp)
void MainCityWindow::OpenDrillGround2() {}  // Has no use.
void MainCityWindow::OpenHospital() {}      // TODO(army): HospitalWindow (kFullScreen)
void MainCityWindow::OpenbackPack() { GameDocument::Instance()->ItemManager->OpenBackPackWindow(); }
void MainCityWindow::OpenWarningTower() {}  // TODO(army): WarningTowerWindow (kFullScreen), ShowData()
void MainCityWindow::OpenMail() {}          // TODO(social): UIUtils.ShowMail on the FIGHT tab
void MainCityWindow::OpenQuests() {}        // TODO(events): QuestsWindow (kFullScreen), ShowData()
void MainCityWindow::OpenGang() {}          // TODO(guild): GangManager.EnterGangWindow(GangId > 0)
void MainCityWindow::Activity() {}          // TODO(events): ActivityCenterWindow (kFullScreen)
void MainCityWindow::DailyActivity() { TabPageHub::Open<DailyActivityWindow>(); }
void MainCityWindow::TimeLimitActivity() { TabPageHub::Open<OpeningActivityWindow>(); }
void MainCityWindow::Achievement() {}  // TODO(events): AchievementWindow (kFullScreen), ShowData()
void MainCityWindow::RankList() {}     // TODO(player): RankingBoard (kFullScreen), MainGate(none, none)
void MainCityWindow::OfferReward() {}  // TODO(events): OfferRewardWindow (kFullScreen), ShowData(0)
void MainCityWindow::ZeroPack() {}     // TODO(shop): ZeroPackWindow, ShowUI()
void MainCityWindow::LinkPack() {}     // TODO(shop): LinkPackWindow, ShowUI()
void MainCityWindow::Pvp() {}          // TODO(pve): await PvpManager.GetPvpPanel(), then PvpWindow
void MainCityWindow::OpenTip() { UIUtils::SimpleTips(ToLanguage(kNotOpenYet)); }
void MainCityWindow::OpenPlayerDetail() {}           // TODO(player): PlayerDetailWindow (kFullScreen)
void MainCityWindow::OnWeeklyGoalButtonClicked() {}  // TODO(events): WeeklyGoalWindow.OpenWindowByDay
void MainCityWindow::OnVipButtonClicked() {}         // TODO(player): PlayerVipWindow (kFullScreen), Show()
void MainCityWindow::OpenChatWindow() {}             // TODO(social): ChatWindow (kFullScreen)
void MainCityWindow::OpenFlag() {}                   // TODO(guild): EditorFlagWindow (kPopUp)
void MainCityWindow::Battle() {}                     // TODO(guild): await MassManager.GetMassLists(), GangBattleWindow
void MainCityWindow::OnBreakThrough() {}             // TODO(pve): BreakThroughWindow, Show(-1)
void MainCityWindow::OnAutoToolButtonClicked() {
  UIManager::Instance().OpenWindow<AuxiliaryToolWindow>([](const Ref<AuxiliaryToolWindow>& window) { window->Show(); },
                                                        kFullScreen);
}
void MainCityWindow::OnOverviewButtonClicked() {}    // TODO(city): OverviewWindow (kFullScreen), MainGate()
void MainCityWindow::OnAddYinyuanButtonClicked() {}  // TODO(shop): RmbShopWindow (kFullScreen)
void MainCityWindow::OnAddGoldButtonClicked() {}     // TODO(shop): RmbShopWindow (kFullScreen)
void MainCityWindow::OnShopButtonClicked() {}        // TODO(shop): UIUtils.OpenShopWindow()
void MainCityWindow::OnFirstChargeAward() {
}  // TODO(shop): await RmbShopManager.GetFirstPayPanel(), FirstRechargeWindow
void MainCityWindow::OnOfficialClick() {}  // TODO(court): UIUtils.OpenOfficalWindow(-1)
void MainCityWindow::OnWishWindow() {}     // TODO(heroes): await WishManager.GetWishPanel(), WishWindow
void MainCityWindow::TeamBtn() {}          // TODO(army): UIUtils.OpenTeamWindow()
void MainCityWindow::CommendHelp() {}      // TODO(guild): await GangManager.GangHelp(1, 0, 0, 0), then hide the bubble
void MainCityWindow::OnClick_OpenFurnace() {
  UIManager::Instance().OpenWindowByStrAndParam("FurnaceWindow", {}, kFullScreen);
}
void MainCityWindow::OnClick_OpenHuangGong() {}  // TODO(court): OfficialPartyWindow (kFullScreen), Show()
void MainCityWindow::OnClick_FBShare() {
  const Ptr<KoreanChannel> channel = SDKManager::SDKChannelAs<KoreanChannel>();
  if (!channel) return;
  channel->SendFacebookShare({this, [](bool shared) {
                                if (!shared) {
                                  UIUtils::SimpleTips(ToLanguage(kShareCancelled), 0.6f, 1.2f);
                                  return;
                                }
                                UIUtils::SimpleTips(ToLanguage(kShared), 0.6f, 1.2f);
                                ServerConnector::SendToGameSvr(CS_ShareGame{});
                              }});
}

}  // namespace game
