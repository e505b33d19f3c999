#include "city/hud/MainCityWindow.h"

#include <algorithm>

#include "army/team/TeamOpeners.h"
#include "heroes/recruit/WishWindow.h"
#include "social/chat/ChatWindow.h"

#include "army/TeamManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "city/hospital/window/HospitalWindow.h"
#include "city/hud/AuxiliaryToolWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/HudRole.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/hud/MainCityQuestPanels.h"
#include "city/hud/MyCityResView.h"
#include "city/overview/OverviewWindow.h"
#include "city/queues/QueueContent.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierUpgradeWindow.h"
#include "city/watchtower/WarningTowerManager.h"
#include "city/watchtower/WarningTowerWindow.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "court/palace/OfficialPartyWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityCenterWindow.h"
#include "events/bounties/OfferRewardWindow.h"
#include "events/honors/AchievementWindow.h"
#include "events/quests/QuestsManager.h"
#include "events/quests/QuestsWindow.h"
#include "events/sevenday/WeeklyGoalWindow.h"
#include "guide/progress/GuideManager.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/flag/EditorFlagWindow.h"
#include "guild/mass/GangBattleWindow.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "heroes/recruit/TiggerHeroWindow.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "platform/channels/KoreanChannel.h"
#include "platform/channels/SDKManager.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankingBoard.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/pve/Arena.h"
#include "pve/arena/PvpManager.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "shop/packs/LinkPackManager.h"
#include "shop/packs/LinkPackWindow.h"
#include "shop/packs/ZeroPackWindow.h"
#include "shop/paid/RmbShopWindow.h"
#include "shop/recharge/FirstRechargeWindow.h"
#include "ui/framework/ComponentHelpers.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/TextEffects.h"
#include "worldmap/WorldMapControl.h"

namespace game {
namespace {

constexpr TextId kNotOpenYet{11041}, kShareCancelled{15826}, kShared{15827};
// Slightly wider than 16:9.
constexpr double kLongScreenRatio = 1.788888888888889;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(MainCityWindow, WindowBase,
          FIELDS(headIcon, powerTxt, vip, level, playerName, expSlider, enterWroldBtn, ResView, LeftObg, commendHelp,
                 mainQuest, guideQuest, unlockManager, OverviewObj, AutoToolObj, teamBtn, linkpack, TiggerHeroCityBtn,
                 TopUpdate, DownUpdate),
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

bool MainCityWindow::EventMaskShown() const { return EventMaskObj && EventMaskObj->ActiveSelf(); }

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
  if (const auto city = CitySceneManager::Instance()) city->EnableCamera();
  OnCitySceneIn();
  OnQuest();
  PlaceLeftColumn();
  const auto document = Document();
  ShowEventMask(!(document && document->GuideManager && document->GuideManager->IsGuideEnd()));
  OnRedpointUpdate();
  if (document && document->TiggerHeroManager) TiggerHeroCityBtn->ShowData(document->TiggerHeroManager->btnData);
  OnTeamBtnChange(nullptr);
  // Read again once the line is back, the queue panel shows its builder's banner, which a lost ask had hidden.
  if (const Ref<Node> queues = node->Find("queuePanel")) {
    if (const Ref<QueueContent> panel = queues->Get<QueueContent>()) panel->ShowBanner();
  }
  EnableLater(!IsReadingAgain());
}

// Runs to its end even when the window is hidden meanwhile. The unlock pass marks buttons seen, closes windows and
// starts the tutorial, which only an opening does: a re-read, with the HUD perhaps under another window, reads only.
Task<> MainCityWindow::EnableLater(bool opening) {
  co_await WaitForUpdate(this);
  if (opening) co_await BtnUnlockController::Instance()->OnBtnUnlock();
  if (const auto document = Document(); document && document->LinkPackManager) {
    co_await document->LinkPackManager->Send_CS_LinkPackPanel();
    // A log-out while the request was out makes the managers anew: read them again.
    const auto now = Document();
    if (!now || !now->LinkPackManager || !linkpack) co_return;
    // The button is for a chain with something left to buy.
    const LinkPackManager& packs = *now->LinkPackManager;
    linkpack->SetActive(!packs.allBuy() && !packs.linkPackClientDatas().empty());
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
  // Adds or removes one subscription, so that both lists keep the same order.
  const auto hook = [on, this](auto manager, auto event, auto handler) {
    if (!manager) return;
    if (on) {
      event(*manager).Add(this, handler);
    } else {
      event(*manager).Remove(this, handler);
    }
  };
  hook(
      document->WarningTowerManager, [](WarningTowerManager& m) -> auto& { return m.FirstWarningAction; },
      &MainCityWindow::FirstWarning);
  hook(
      document->PlayerManager, [](PlayerManager& m) -> auto& { return m.playerDataEvent; },
      &MainCityWindow::PlayerDataEvent);
  hook(
      document->GangManager, [](GangManager& m) -> auto& { return m.OnGangHelpCountChange; },
      &MainCityWindow::OnHelpChange);
  hook(
      document->PlayerManager, [](PlayerManager& m) -> auto& { return m.OnVipInfoRefresh; },
      &MainCityWindow::OnVipInfo);
  hook(document->GangManager, [](GangManager& m) -> auto& { return m.OnBeKick; }, &MainCityWindow::ShowCommendHelp);
  hook(document->QuestsManager, [](QuestsManager& m) -> auto& { return m.OnChapterChange; }, &MainCityWindow::OnQuest);
  hook(document->GuideManager, [](GuideManager& m) -> auto& { return m.OnGuideChange; }, &MainCityWindow::OnQuest);
  hook(document->TeamManager, [](TeamManager& m) -> auto& { return m.OnListChange; }, &MainCityWindow::OnTeamBtnChange);
  hook(
      document->LinkPackManager, [](LinkPackManager& m) -> auto& { return m.OnAllBuy; },
      &MainCityWindow::OnLinkPackAllBuy);
}

void MainCityWindow::Refresh() {
  InitNaturalResources();
  FirstWarning();
  RoleInfo(false);
  ShowCommendHelp();
}

void MainCityWindow::OpenTopBar() {
  TopUpdate->Open();
  DownUpdate->Open();
}

void MainCityWindow::CloseTopBar() {
  TopUpdate->Close();
  DownUpdate->Close();
}

void MainCityWindow::FirstWarning() {
  const auto document = Document();
  const auto towers = document ? document->WarningTowerManager : Ref<WarningTowerManager>();
  if (towers && towers->IsFirstWarning()) {
    constexpr float kWarningSeconds = 5;
    WarningTowerMsg::Instance()->Show(kWarningSeconds, nullptr);
  } else {
    WarningTowerMsg::Instance()->Hide();
  }
}

void MainCityWindow::PlayerDataEvent(const Ptr<PlayerData>&) { RoleInfo(true); }

void MainCityWindow::OnVipInfo(const Ptr<SC_VipInfo>& info) {
  HudRole{headIcon, powerTxt, vip, level, playerName, expSlider}.ShowVip(info);
}

// The count is read from the manager, which has it already.
void MainCityWindow::OnHelpChange(int32_t) { ShowCommendHelp(); }

void MainCityWindow::OnTeamBtnChange(const Ptr<SC_TeamListInfo>&) {
  const auto document = Document();
  teamBtn->SetActive(document && document->TeamManager && document->TeamManager->ShowCityBtn());
}

void MainCityWindow::InitNaturalResources() { _resViewDic = FillResourceCounters(_resViewPool, ResView, ShowResId); }

List<Ref<MyCityResView>> MainCityWindow::GetCurrentResUi() const {
  return _resViewPool ? _resViewPool->GetInUseList() : List<Ref<MyCityResView>>();
}

void MainCityWindow::RoleInfo(bool showPowerAnimation) {
  HudRole{headIcon, powerTxt, vip, level, playerName, expSlider}.Draw(showPowerAnimation);
}

void MainCityWindow::ShowCommendHelp() {
  const auto document = Document();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  const auto guild = document ? document->GangManager : Ref<GangManager>();
  commendHelp->SetActive(player && player->GangId > 0 && guild && guild->gangHelpCount > 0);
}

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
  // Over the map the work queues stand on the bottom bar, below the middle of the view where the map brings what the
  // player looks for; over the city they keep the template's place.
  const Ref<Node> queues = node->Find("queuePanel"), bottom = node->Find("Bottom");
  if (!queues || !bottom) return;
  if (!queuesHeight_) queuesHeight_ = queues->AnchoredPosition().y;
  const Vec2 at = queues->AnchoredPosition();
  queues->SetAnchoredPosition({at.x, inCity ? *queuesHeight_ : std::min(*queuesHeight_, bottom->Size().y)});
}

void MainCityWindow::PlaceLeftColumn() {
  const Vec2 screen = Screen::Size();
  const Vec2 at = LeftObg->AnchoredPosition();
  LeftObg->SetAnchoredPosition({IsLongScreen(screen.x, screen.y) ? longScreenPostX : normalScreenPostX, at.y});
}

void MainCityWindow::OnLateUpdate() {
  // Nothing that a canvas draws has moved, shown or hidden since the last fit, so neither would the rails.
  const Canvas::Counters& work = Canvas::Work();
  if (work.invalidations == fittedInvalidations_ && work.rebuilds == fittedRebuilds_ && Screen::Size() == fittedScreen_)
    return;
  FitQueues();
  FitRails();
  PutAwayWhatTheQueuesCover();
  // After the fit, whose own changes count: the frame that lays them out fits once more, and finds nothing to do.
  fittedInvalidations_ = work.invalidations;
  fittedRebuilds_ = work.rebuilds;
  fittedScreen_ = Screen::Size();
}

// The rails stand along the sides of the screen, as deep as the room below them allows and never shallower than their
// templates, so that a tall screen takes them in fewer columns and leaves more of the city and the map uncovered
// between them. The left one ends above the work queues, the right one above the bottom bar, and what stands beside
// the right one keeps beside it.
void MainCityWindow::FitRails() {
  const Ref<Node> bottom = node->Find("Bottom");
  const Ref<Node> right = node->Find("TopRight/Right/rail"), beside = node->Find("besideRail");
  if (node->Size().y <= 0) return;
  // From the window, which fills the screen and keeps its size while the rails change shape.
  const float perUnit = CanvasSpace::ScreenRect(node).height / node->Size().y;
  // Above the queues as they stand folded: opening them moves no button, and so nothing that keeps clear of the rail.
  if (const std::optional<Rect> folded = QueuesRect(true); LeftObg && folded)
    FitRail(LeftObg, folded->Max().y, perUnit, leastRows_[0]);
  if (!right || !bottom) return;
  float floor = CanvasSpace::ScreenRect(bottom).Max().y;
  if (underRightRail && underRightRail->ActiveInHierarchy()) {
    floor = std::max(floor, CanvasSpace::ScreenRect(underRightRail).Max().y);
  }
  const int columns = FitRail(right, floor, perUnit, leastRows_[1]);
  const Ref<Grid> grid = right->Get<Grid>();
  const Ref<Row> row = node->Find("TopRight") ? node->Find("TopRight")->Get<Row>() : nullptr;
  if (!beside || !grid || !row || columns <= 0) return;
  // As far in from the screen's edge as the row that holds the rail keeps it, then the rail and a gap.
  const float inset = -node->Find("TopRight")->AnchoredPosition().x;
  const float across = static_cast<float>(columns) * grid->Cell().x + static_cast<float>(columns - 1) * grid->Gap().x;
  const Vec2 at = beside->AnchoredPosition(), wanted(-(inset + across + row->Gap()), at.y);
  if (at != wanted) beside->SetAnchoredPosition(wanted);
}

std::optional<Rect> MainCityWindow::QueuesRect(bool folded) const {
  const Ref<Node> queues = node->Find("queuePanel");
  const Ref<QueueContent> panel = queues ? queues->Get<QueueContent>() : Ref<QueueContent>();
  if (!panel || queues->Size().y <= 0) return std::nullopt;
  // From the panel's foot, which its anchor holds, and its parts' heights, which hold before it is laid out again.
  const Rect at = CanvasSpace::ScreenRect(queues);
  const float perUnit = at.height / queues->Size().y;
  return Rect{at.x, at.y, at.width, (folded ? panel->FoldedHeight() : panel->ShownHeight()) * perUnit};
}

void MainCityWindow::FoldQueuesIn(List<Rect>& controls) const {
  const Ref<Node> queues = node->Find("queuePanel");
  const Ref<QueueContent> panel = queues ? queues->Get<QueueContent>() : Ref<QueueContent>();
  if (!panel || panel->isOut || !queues->ActiveInHierarchy()) return;
  const std::optional<Rect> drawn = SafeArea::DrawnRect(queues), folded = QueuesRect(true);
  if (!drawn || !folded) return;
  // As the safe area measures it.
  const Rect open = drawn->Intersection(CanvasSpace::ScreenRect(queues));
  for (Rect& control : controls) {
    if (control == open) control = *folded;
  }
}

// Over the map the open queues stop below the navigation map, which keeps its place beside the left rail.
void MainCityWindow::FitQueues() {
  const Ref<Node> queues = node->Find("queuePanel");
  const Ref<QueueContent> panel = queues ? queues->Get<QueueContent>() : Ref<QueueContent>();
  if (!panel || queues->Size().y <= 0) return;
  const Rect at = CanvasSpace::ScreenRect(queues);
  const float perUnit = at.height / queues->Size().y;
  constexpr float kGap = 8;
  float room = INFINITY;
  if (overQueues && overQueues->ActiveInHierarchy()) {
    const Rect above = CanvasSpace::ScreenRect(overQueues);
    if (above.width > 0 && above.x < at.Max().x && at.x < above.Max().x) room = (above.y - at.y) / perUnit - kGap;
  }
  panel->FitRows(room);
}

// The open queues stand over the left rail's lower buttons at most shapes: a button that they reach is put away whole
// while they are open, rather than cut in half by their top or seen through their glass, and comes back as they
// fold. Its room in the rail stays, so nothing moves.
void MainCityWindow::PutAwayWhatTheQueuesCover() {
  const Ref<Node> queues = node->Find("queuePanel");
  const Ref<QueueContent> panel = queues ? queues->Get<QueueContent>() : Ref<QueueContent>();
  const std::optional<Rect> open = panel && !panel->isOut ? QueuesRect(false) : std::nullopt;
  List<Ref<Node>> covered;
  for (const Ref<Node>& rail : {LeftObg, node->Find("besideRail/btnLockParent")}) {
    if (!rail || !open) continue;
    for (const Ref<Node>& button : rail->Children()) {
      if (button->ActiveSelf() && CanvasSpace::ScreenRect(button).Overlaps(*open)) covered.push_back(button);
    }
  }
  const auto show = [](const Ref<Node>& button, bool shown) {
    Ref<CanvasGroup> group = button->Get<CanvasGroup>();
    if (!group) {
      if (shown) return;
      group = button->Add<CanvasGroup>();
    }
    if (group->Alpha() == (shown ? 1.f : 0.f)) return;
    group->SetAlpha(shown ? 1 : 0);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
  };
  for (const Ref<Node>& button : putAway_) {
    if (button && !covered.Contains(button)) show(button, true);
  }
  for (const Ref<Node>& button : covered) show(button, false);
  putAway_ = std::move(covered);
}

// As many rows as fit between the rail's top and `floor` (a screen y, which points up), then as few columns as hold
// the shown buttons, filled evenly; gives the columns.
int MainCityWindow::FitRail(const Ref<Node>& rail, float floor, float perUnit, int& leastRows) {
  const Ref<Grid> grid = rail->Get<Grid>();
  if (!grid) return 0;
  if (!leastRows) leastRows = std::max(1, grid->Rows());
  const int shown = static_cast<int>(
      std::ranges::count_if(rail->RawChildren(), [](const auto& child) { return child && child->ActiveSelf(); }));
  const float pitch = (grid->Cell().y + grid->Gap().y) * perUnit;
  if (shown == 0 || pitch <= 0) return 0;
  const float room = CanvasSpace::ScreenRect(rail).Max().y - floor + grid->Gap().y * perUnit;
  const int fit = std::max(leastRows, static_cast<int>(room / pitch));
  const int columns = (shown + fit - 1) / fit;
  grid->SetRows((shown + columns - 1) / columns);
  return columns;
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
void MainCityWindow::OpenGeneral() {
  // A locked button says what opens it.
  if (const auto row = ToCityBtnUnlockDefine(1); row && !UIBtnUnlockUtils::IsUnlock(*row)) {
    TellNotYet(1);
    return;
  }
  if (const auto heroes = UIManager::Instance().OpenWindowReturnWin<Hero2Window>(kFullScreen)) heroes->Show(true);
}
void MainCityWindow::OpenArmy() {
  if (const auto row = ToCityBtnUnlockDefine(2); row && !UIBtnUnlockUtils::IsUnlock(*row)) {
    TellNotYet(2);
    return;
  }
  // The drill ground covers the screen by itself: it hides the HUD, with no mask of its own.
  if (const auto drill = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(OpenFlags{.hideTop = true})) {
    drill->InitDefaultIdle();
  }
}
void MainCityWindow::OpenWorldMap() { WorldMapControl::Instance().EnterWorldMap(-1, -1, true); }
void MainCityWindow::OpenCamp() { UIManager::Instance().OpenWindow<SoldierCampWindow>(kFullScreen); }
void MainCityWindow::OpenDrillGround1() { UIManager::Instance().OpenWindow<SoldierUpgradeWindow>(kPopUp); }
void MainCityWindow::OpenDrillGround2() {}  // Has no use.
void MainCityWindow::OpenHospital() { UIManager::Instance().OpenWindow<HospitalWindow>(kFullScreen); }
void MainCityWindow::OpenbackPack() { GameDocument::Instance()->ItemManager->OpenBackPackWindow(); }
void MainCityWindow::OpenWarningTower() {
  UIManager::Instance().OpenWindow<WarningTowerWindow>(
      [](const Ref<WarningTowerWindow>& window) { window->ShowData(); }, kFullScreen);
}
void MainCityWindow::OpenMail() { UIUtils::ShowMail(0); }
void MainCityWindow::OpenQuests() {
  UIManager::Instance().OpenWindow<QuestsWindow>([](const Ref<QuestsWindow>& window) { window->ShowData(); },
                                                 kFullScreen);
}
void MainCityWindow::OpenGang() {
  const Ptr<PlayerData> player = OwnPlayerData();
  GameDocument::Instance()->GangManager->EnterGangWindow(player && player->GangId > 0);
}
void MainCityWindow::Activity() { UIManager::Instance().OpenWindow<ActivityCenterWindow>(kFullScreen); }
void MainCityWindow::DailyActivity() { TabPageHub::Open<DailyActivityWindow>(); }
void MainCityWindow::TimeLimitActivity() { TabPageHub::Open<OpeningActivityWindow>(); }
void MainCityWindow::Achievement() {
  UIManager::Instance().OpenWindow<AchievementWindow>([](const Ref<AchievementWindow>& window) { window->ShowData(); },
                                                      kFullScreen);
}
void MainCityWindow::RankList() { RankingBoard::Open({}); }
void MainCityWindow::OfferReward() {
  UIManager::Instance().OpenWindow<OfferRewardWindow>([](const Ref<OfferRewardWindow>& window) { window->ShowData(0); },
                                                      kFullScreen);
}
void MainCityWindow::ZeroPack() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ZeroPackWindow>({})) window->ShowUI();
}
void MainCityWindow::LinkPack() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<LinkPackWindow>({})) window->ShowUI();
}
Task<> MainCityWindow::Pvp() {
  const auto arena = GameDocument::Instance()->PvpManager;
  const Ptr<SC_OpenPvpPanel> panel = co_await arena->GetPvpPanel();
  if (panel && arena) arena->OpenArenaWindow(panel, true);
}
void MainCityWindow::OpenTip() { UIUtils::SimpleTips(ToLanguage(kNotOpenYet)); }

// A feature that this city does not have yet: what still opens it when its row says, else that it comes later.
void MainCityWindow::TellNotYet(int unlockId) {
  const Maybe<const CityBtnUnlockDefine> row = unlockId > 0 ? ToCityBtnUnlockDefine(unlockId) : nullptr;
  std::string text = row && !UIBtnUnlockUtils::IsUnlock(*row) ? UIBtnUnlockUtils::GetDesc(row) : std::string();
  UIUtils::SimpleTips(text.empty() ? ToLanguage(kNotOpenYet) : std::move(text));
}
void MainCityWindow::OpenPlayerDetail() {
  UIManager::Instance().OpenWindowReturnWin("PlayerDetailWindow", kFullScreen);
}
void MainCityWindow::OnWeeklyGoalButtonClicked() {
  WeeklyGoalWindow::OpenWindowByDay(GameDocument::Instance()->PlayerManager->CreateRoleTimeInDay);
}
void MainCityWindow::OnVipButtonClicked() { UIManager::Instance().OpenWindowReturnWin("PlayerVipWindow", kFullScreen); }
void MainCityWindow::OpenChatWindow() { UIManager::Instance().OpenWindowReturnWin<ChatWindow>(kFullScreen); }
void MainCityWindow::OpenFlag() { UIManager::Instance().OpenWindow<EditorFlagWindow>(kPopUp); }
void MainCityWindow::Battle() { GangBattleWindow::Open(); }
void MainCityWindow::OnBreakThrough() {
  GameDocument::Instance()->BreakThroughManager->InChallengStageId = -1;
  if (const auto ladder = UIManager::Instance().OpenWindowReturnWin<BreakThroughWindow>(kFullScreen)) ladder->Show(-1);
}
void MainCityWindow::OnAutoToolButtonClicked() {
  UIManager::Instance().OpenWindow<AuxiliaryToolWindow>([](const Ref<AuxiliaryToolWindow>& window) { window->Show(); },
                                                        kFullScreen);
}
void MainCityWindow::OnOverviewButtonClicked() {
  UIManager::Instance().OpenWindow<OverviewWindow>([](const Ref<OverviewWindow>& window) { window->MainGate(); },
                                                   kFullScreen);
}
void MainCityWindow::OnAddYinyuanButtonClicked() { UIManager::Instance().OpenWindow<RmbShopWindow>(kFullScreen); }
void MainCityWindow::OnAddGoldButtonClicked() { UIManager::Instance().OpenWindow<RmbShopWindow>(kFullScreen); }
void MainCityWindow::OnShopButtonClicked() { UIUtils::OpenShopWindow(); }
void MainCityWindow::OnFirstChargeAward() { FirstRechargeWindow::Open(); }
void MainCityWindow::OnOfficialClick() { UIUtils::OpenOfficalWindow(-1); }
void MainCityWindow::OnWishWindow() { UIUtils::OpenWishWindow(); }
void MainCityWindow::TeamBtn() { UIUtils::OpenTeamWindow(); }
void MainCityWindow::CommendHelp() { CommendHelpLater(); }

// Helps every member's request at once; the bubble stays when the request fails.
Task<> MainCityWindow::CommendHelpLater() {
  const auto document = Document();
  if (!document || !document->GangManager) co_return;
  if (co_await document->GangManager->GangHelp(1, 0, 0, 0)) commendHelp->SetActive(false);
}
void MainCityWindow::OnClick_OpenFurnace() {
  UIManager::Instance().OpenWindowByStrAndParam("FurnaceWindow", {}, kFullScreen);
}
void MainCityWindow::OnClick_OpenHuangGong() {
  UIManager::Instance().OpenWindow<OfficialPartyWindow>([](const Ref<OfficialPartyWindow>& window) { window->Show(); },
                                                        kFullScreen);
}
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

void UIUtils::OpenMainCityWindowTopBar(bool open) {
  const auto hud = UIManager::Instance().FindWindow<MainCityWindow>();
  if (!hud) return;
  if (open) {
    hud->OpenTopBar();
  } else {
    hud->CloseTopBar();
  }
}

}  // namespace game
