/*
 * Runs the guild's home screen: the card with its figures, the level-up, the editing of flag and
 * notice, and the buttons to other guild screens. GangWindow requests the main data when it
 * reacts, or takes what the manager holds when the change event fires, and passes it to
 * GangMainView, which stores and draws it. Edits go to the server first and are drawn only after
 * it accepts them. Buttons that depend on server data load it first and open their window only on
 * success.
 */
#include "guild/home/GangWindow.h"

#include <algorithm>

#include "assets/AudioManagerExtension.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/honors/AchievementManager.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/boss/GangBossWindow.h"
#include "guild/flag/EditorFlagWindow.h"
#include "guild/flag/ForceFlag.h"
#include "guild/fortress/GangFlagWindow.h"
#include "guild/help/GangHelpWindow.h"
#include "guild/history/GangHistoryWindow.h"
#include "guild/members/GangMemberWindow.h"
#include "guild/quests/GangQuestsWindow.h"
#include "guild/science/GangScienceWindow.h"
#include "guild/treasury/GangPackageWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(GangBaseWindow, WindowBase);
COMPONENT(GangMainView, Component,
          FIELDS(nameTxt, simpleName, levelTxt, expTxt, powerTxt, leaderTxt, memberTxt, cityTxt, contributeTxt,
                 battleTxt, contentTxt, expProgress, levelUpBtn, flagEditBtn, contentEditBtn, levelUpEffect, flag),
          ACTIONS(LevelUpBtn, FlagEditBtn, NoticeEditBtn, ScienceBtn, ShopBtn, TopBtn, MemberBtn, QuestsBtn, GangBoss,
                  TreasureBtn, ActiveBtn, HistoryBtn, HelpBtn));
COMPONENT(GangWindow, WindowBase, FIELDS(mainView), ACTIONS(CloseWindow));

namespace {

constexpr TextId kTopLevel{11502};
constexpr TextId kNoNotice{11503};
constexpr TextId kNoLevelRow{11504};
constexpr TextId kNotEnoughExp{11505};
constexpr TextId kLevelUpAsk{11506};
constexpr TextId kFlagChanged{11507};
constexpr TextId kNoticeTitle{11508};
constexpr TextId kNoticeDescription{11509};
constexpr TextId kNoticeRefused{11510};
constexpr TextId kBossFailed{11398};
// One to fifty characters, so an empty notice does not match.
constexpr std::string_view kNoticePattern = "^.{1,50}$";

Maybe<const GangDutyDefine> DutyRow(int32_t duty) { return ToGangDutyDefine(duty); }

void BackToCity() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

}  // namespace

// ---- The base of the guild's windows

void GangBaseWindow::DoEnable() {
  // A derived window that overrides DoOnEnable and DoOnDisable, rather than DoEnable and
  // DoDisable, keeps the kick listener without having to call the base.
  WindowBase::DoEnable();
  DoOnEnable();
  Guild().OnBeKick.Add(this, &GangBaseWindow::BeKicked);
}

void GangBaseWindow::DoDisable() {
  WindowBase::DoDisable();
  DoOnDisable();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) document->GangManager->OnBeKick.Remove(this, &GangBaseWindow::BeKicked);
}

void GangBaseWindow::DoOnEnable() {}
void GangBaseWindow::DoOnDisable() {}
void GangBaseWindow::BeKicked() { BackToCity(); }

// ---- The main view

void GangMainView::ShowData(Ptr<SC_GangMain> data) {
  if (!node) return;  // a reply that came after the window closed
  gangData = std::move(data);
  // The level row is dropped first because InitData returns early on data without a guild; the row
  // of the former level would otherwise stay beside the new data.
  gd = nullptr;
  InitData();
}

float GangMainView::ExpFill(int32_t currExp, int32_t need) {
  // No experience needed means no further level, so the bar is full, and the division is avoided.
  // Otherwise 50 of 200 gives 0.25, 250 of 200 gives 1, and a negative count gives 0.
  if (need == 0) return 1.0f;
  return std::clamp(static_cast<float>(currExp) / static_cast<float>(need), 0.0f, 1.0f);
}

void GangMainView::InitData() {
  // Without a guild in the data, the labels keep what they last showed.
  if (!gangData || !gangData->Gang) return;
  const GangBaseInfo& gang = *gangData->Gang;
  flagData = gang.Flag;
  UIUtils::SetPlayerText(nameTxt, gang.Name);
  UIUtils::SetPlayerText(simpleName, "[" + gang.NameSimple + "]");
  levelTxt->SetText(Format("{0}", gang.Level));
  gd = ToGangLvDefine(gang.Level);
  // A level without a row counts as needing 0, and so reads as the top level with a full bar, just
  // like a row whose UpExp is 0.
  const int32_t need = gd ? gd->UpExp : 0;
  int32_t maxLevel = 0;
  // The top level is the highest Lv in the table, whatever the order of its rows. It decides only
  // whether the level-up button may show.
  for (const auto& row : TableLoader::Config().GangLv()) maxLevel = std::max(maxLevel, row->Lv);
  // The button's effect has its sound only when the experience is enough for the level-up.
  levelUpEffect->enableAudio = gangData->CurrExp >= need;
  // A negative count is shown as zero: -20 of 500 reads "0/500".
  expTxt->SetText(need != 0 ? Format("{0}/{1}", std::max(0, gangData->CurrExp), need) : ToLanguage(kTopLevel));
  powerTxt->SetText(Format("{0}", gang.AllPower));
  UIUtils::SetPlayerText(leaderTxt, gang.HeadName);
  memberTxt->SetText(Format("{0}/{1}", gang.UnitCurr, gang.UnitMax));
  expProgress->SetFillAmount(ExpFill(gangData->CurrExp, need));
  cityTxt->SetText(Format("{0}", gangData->CityNum));
  // These two figures are the player's own and come from the player manager, not from the guild's
  // reply; until resources are held they read 0.
  const Ptr<ResourceInfo> resources = GameDocument::Instance()->PlayerManager->resource;
  contributeTxt->SetText(Format("{0}", resources ? resources->GangHonor : 0));
  battleTxt->SetText(Format("{0}", resources ? resources->GangFeats : 0));
  if (gang.Notice.empty()) {
    SetNoticeText(ToLanguage(kNoNotice), ColorUtils::ORANGE);
  } else {
    SetNoticeText(gang.Notice, ColorUtils::SCIENCE_GRAY_LIGHTER);
  }
  SetBtnState(gang.Level >= maxLevel);
  flag->ShowFlag(flagData);
}

// The notice is another player's text: drawn as written, its colour the label's, so that no tag in it is read.
void GangMainView::SetNoticeText(std::string_view text, Color colour) {
  UIUtils::SetPlayerText(contentTxt, text, UIUtils::PlayerTextLines::Many);
  contentTxt->SetColor(colour);
}

void GangMainView::SetBtnState(bool isMax) {
  // The rights come from the row of the player's duty. Without data or a row all three buttons are
  // hidden. Flag and notice share one right, ModifyNotice; levelling up has its own and is also
  // withheld at the top level.
  const Maybe<const GangDutyDefine> row = gangData ? DutyRow(gangData->Duty) : nullptr;
  levelUpBtn->node->SetActive(row && !isMax && row->UpLevel == 1);
  flagEditBtn->node->SetActive(row && row->ModifyNotice == 1);
  contentEditBtn->node->SetActive(row && row->ModifyNotice == 1);
}

void GangMainView::LevelUpBtn() {
  if (!gangData || !gangData->Gang) return;
  // gd is the row that InitData found for the drawn level; null means that the table has none.
  if (!gd) return UIUtils::SimpleTips(ToLanguage(kNoLevelRow));
  if (gangData->CurrExp < gd->UpExp) return UIUtils::SimpleTips(ToLanguage(kNotEnoughExp));
  gd = ToGangLvDefine(gangData->Gang->Level);
  const Maybe<const GangLvDefine> next = ToGangLvDefine(gangData->Gang->Level + 1);
  // The question names UpFund from the current level's row and UnitMax from the next level's; a
  // missing row puts 0 in its place. Nothing is sent until the player confirms.
  const std::string ask =
      Format(ToLanguage(kLevelUpAsk), UIUtils::ResourceFormatByInt(gd ? gd->UpFund : 0), next ? next->UnitMax : 0);
  UIUtils::MsgWindowAsk(ask, {this, [this] { LevelUP(); }}, {});
}

Task<> GangMainView::LevelUP() {
  // The reply carries the new main data, so no second request is needed. A window closed during
  // the wait is handled by the node test in ShowData.
  const Ptr<SC_GangMain> reply = co_await Guild().GangLvUp();
  if (!reply) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhugong_shengji);
  ShowData(reply);
}

void GangMainView::FlagEditBtn() {
  if (!gangData || !gangData->Gang) return;
  if (const auto editor = UIManager::Instance().OpenWindowReturnWin<EditorFlagWindow>(kPopUp)) {
    // The editor only hands back a choice; the guild's flag changes once SetFlag has sent it.
    editor->Show(gangData->Gang->Flag, {this, [this](Ptr<FlagData> chosen) { SetFlag(std::move(chosen)); }});
  }
}

Task<> GangMainView::SetFlag(Ptr<FlagData> data) {
  // node is tested after the wait, because the view may have gone while the server answered.
  if (!co_await Guild().ModifyFlag(data) || !node) co_return;
  flag->ShowFlag(data);
  UIUtils::SimpleTips(ToLanguage(kFlagChanged));
  // The chosen flag is already drawn; the refresh fetches the main data again, so that the stored
  // data follows it.
  if (const auto window = UIManager::Instance().FindWindow<GangWindow>()) window->Refresh();
}

void GangMainView::NoticeEditBtn() {
  const std::string current = gangData && gangData->Gang ? gangData->Gang->Notice : std::string();
  UIUtils::OpenTextInputWindow(ToLanguage(kNoticeTitle), ToLanguage(kNoticeDescription), std::string(kNoticePattern),
                               {this,
                                [this](std::string text, bool matched) {
                                  // Text that does not match the pattern is not sent; the player
                                  // only gets a tip.
                                  if (matched) {
                                    Notice(std::move(text));
                                  } else {
                                    UIUtils::SimpleTips(ToLanguage(kNoticeRefused));
                                  }
                                }},
                               -1, {}, false, current, 1);
}

Task<> GangMainView::Notice(std::string text) {
  if (!co_await Guild().ModifyNotice(text) || !node) co_return;
  // Drawn from the text that was sent, without waiting for new main data. The grey is the one
  // InitData uses for a notice, as opposed to the orange of the placeholder.
  SetNoticeText(text, ColorUtils::SCIENCE_GRAY_LIGHTER);
}

Task<> GangMainView::ScienceBtn() {
  if (!co_await Guild().GetGangScienceList()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangScienceWindow>(kFullScreen)) window->ShowData();
}

void GangMainView::ShopBtn() { UIUtils::OpenMarket(MarketType::MktpFortress, std::nullopt); }

Task<> GangMainView::TopBtn() {
  // This button, not HelpBtn, opens the help window. That window's ShowData reads the manager's
  // help info, so the load has to succeed first.
  if (!co_await Guild().GetHelpInfo()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangHelpWindow>(kFullScreen)) window->ShowData();
}

void GangMainView::MemberBtn() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangMemberWindow>(kFullScreen)) {
    window->ShowMember();
  }
}

Task<> GangMainView::QuestsBtn() {
  if (!co_await GameDocument::Instance()->AchievementManager->GetGangHonor()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangQuestsWindow>(kFullScreen)) window->ShowData();
}

Task<> GangMainView::GangBoss() {
  const Ptr<SC_GangBossInfo> reply = co_await Guild().GetGangBoss();
  // A missing reply is told to the player, whereas a reply with an empty Info ends quietly without
  // opening the window.
  if (!reply) {
    UIUtils::SimpleTips(ToLanguage(kBossFailed));
    co_return;
  }
  if (reply->Info.empty()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangBossWindow>(kFullScreen)) {
    co_await window->ShowData(reply);
  }
}

Task<> GangMainView::TreasureBtn() {
  if (!co_await Guild().GetGangHouse()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangPackageWindow>(kPopUp)) window->ShowData();
}

Task<> GangMainView::ActiveBtn() {
  // The panel is passed to the window directly, so a null reply opens nothing.
  const Ptr<SC_GangCastlePanel> panel = co_await Guild().GetGangFlagPanel(0);
  if (!panel) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangFlagWindow>(kFullScreen))
    window->ShowData(panel);
}

Task<> GangMainView::HistoryBtn() {
  // The history window reads this list, so it is emptied before the request to keep out lines from
  // an earlier visit. If the request fails, it stays empty.
  Guild().historyList.clear();
  if (!co_await Guild().GetHistory(0)) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangHistoryWindow>(kPopUp)) window->ShowData();
}

void GangMainView::HelpBtn() {}

// ---- The window

void GangWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnBeKick.Add(this, &GangWindow::OnBeKicked);
  Guild().OnGangMainDataChange.Add(this, &GangWindow::UpdateMainView);
}

void GangWindow::DoDisable() {
  WindowBase::DoDisable();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnBeKick.Remove(this, &GangWindow::OnBeKicked);
    document->GangManager->OnGangMainDataChange.Remove(this, &GangWindow::UpdateMainView);
  }
}

void GangWindow::DoReactive() {
  WindowBase::DoReactive();
  RequestMain();
}

Task<> GangWindow::RequestMain() {
  const Ptr<PlayerData> player = OwnPlayerData();
  // A player without a guild asks for nothing, which also covers one who was removed while the
  // window was up.
  if (!player || player->GangId <= 0) co_return;
  const Ptr<SC_GangMain> reply = co_await Guild().GangMain();
  if (reply && node) mainView->ShowData(reply);
}

void GangWindow::ShowMainView(Ptr<SC_GangMain> data) {
  // Also switches the view on, which UpdateMainView does not do.
  mainView->node->SetActive(true);
  mainView->ShowData(std::move(data));
}

void GangWindow::ShowMainView() { ShowMainView(Guild().mainData); }
// Null held data is stored but not drawn: the card keeps its look, while the level-up and flag
// buttons do nothing.
void GangWindow::UpdateMainView() { mainView->ShowData(Guild().mainData); }
// Gives the main view a public way to DoReactive, which is protected; SetFlag uses it.
void GangWindow::Refresh() { DoReactive(); }
void GangWindow::CloseWindow() { FinishWindow(); }
void GangWindow::OnBeKicked() { BackToCity(); }

}  // namespace game
