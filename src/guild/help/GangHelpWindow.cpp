/*
 * Draws the guild's help page from the help info that the guild manager holds, and sends help
 * through the same manager. A dynamic call starts Load, which fetches that info for a guild member
 * and draws it, or leads a player without a guild to the join window. While enabled, the window
 * listens to two manager events: one redraws from the held info, the other asks for it again.
 * ShowData hands the two request lists to list views, whose rows each bind one request.
 */
#include "guild/help/GangHelpWindow.h"

#include <algorithm>

#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/join/GangJoinWindow.h"
#include "network/GameDocument.h"
#include "protocol/guild/Activities.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

// The optional fields may be null, so the row tests name and helpBtn before use and takes the
// others as present.
COMPONENT(GangHelpListItemOther, BaseListViewItem, FIELDS(content, progress, slider), OPTIONAL(name, helpBtn));
COMPONENT(GangHelpListViewOther, GuildListView);
COMPONENT(GangHelpWindow, WindowBase,
          FIELDS(closeBtn, oneKeyBtn, slider, progress, selfListView, otherListView, selfNoObj, otherNoObj));

namespace {

constexpr TextId kRequestText{11403};
// First argument of GangHelp. With kHelpAll the player, type and id are sent as 0; with kHelpOne
// they name a single request.
constexpr int32_t kHelpAll = 2, kHelpOne = 3;

}  // namespace

// The test for zero comes before the division. 3 of 10 gives 0.3, 12 of 10 is held at 1, and a
// negative count at 0.
float GangHelpWindow::Fill(int32_t current, int32_t max) {
  if (max <= 0) return 0.0f;
  return std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f);
}

// ---- A request

void GangHelpListItemOther::OnEnable() {
  BaseListViewItem::OnEnable();
  if (helpBtn) helpBtn->onClick.Add(this, [this] { OnBtnClick(); });
}

// Mirrors OnEnable, so a row that is enabled again does not end up with two click handlers.
void GangHelpListItemOther::OnDisable() {
  if (helpBtn) helpBtn->onClick.RemoveAll(this);
  BaseListViewItem::OnDisable();
}

void GangHelpListItemOther::ShowData(Ptr<GangHelpBeInfo> info, int index) {
  // A null request hides the row and leaves helpInfo as it was.
  if (!info) return node->SetActive(false);
  helpInfo = std::move(info);
  node->SetName(Format("request{0}", index));
  if (name) UIUtils::SetPlayerText(name, helpInfo->PlayerName);
  content->SetText(Format(ToLanguage(kRequestText), helpInfo->Level, UIUtils::PlayerTextInRich(helpInfo->Name)));
  progress->SetText(Format("{0}/{1}", helpInfo->CurrNum, helpInfo->MaxNum));
  slider->SetFillAmount(GangHelpWindow::Fill(helpInfo->CurrNum, helpInfo->MaxNum));
}

Task<> GangHelpListItemOther::OnBtnClick() {
  if (helpInfo) co_await Guild().GangHelp(kHelpOne, helpInfo->PlayerId, helpInfo->Type, helpInfo->Id);
}

// ---- A list

void GangHelpListViewOther::ShowData(List<Ptr<GangHelpBeInfo>> infos) {
  helpInfos = std::move(infos);
  list->BindRecords<GangHelpListItemOther>(this, helpInfos);
  list->RefreshAllItems();
}

// ---- The window

void GangHelpWindow::DoEnable() {
  WindowBase::DoEnable();
  closeBtn->onClick.Add(this, &GangHelpWindow::CloseBtn);
  oneKeyBtn->onClick.Add(this, [this] { OneKeyBtn(); });
  Guild().OnGangHelpInfoChange.Add(this, &GangHelpWindow::UpdateData);
  Guild().OnGangHelpInfoDirtyChange.Add(this, [this] { OnDirty(); });
}

void GangHelpWindow::DoDisable() {
  WindowBase::DoDisable();
  closeBtn->onClick.RemoveAll(this);
  oneKeyBtn->onClick.RemoveAll(this);
  // The document and its manager are tested here, unlike in DoEnable, so that disabling also works
  // when either is already gone.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnGangHelpInfoChange.RemoveAll(this);
    document->GangManager->OnGangHelpInfoDirtyChange.RemoveAll(this);
  }
}

void GangHelpWindow::ShowData() {
  helpInfo = Guild().helpInfo;
  const SC_GangHelpInfo empty;
  // Held info that is null is drawn as an empty reply: both lists are empty, both notes for an
  // empty list show, and the button for helping all is dead.
  const SC_GangHelpInfo& info = helpInfo ? *helpInfo : empty;
  slider->SetFillAmount(Fill(info.CurrHonor, info.MaxHonor));
  // The text is capped like the bar: 120 of 100 reads "100/100".
  progress->SetText(Format("{0}/{1}", std::min(info.MaxHonor, info.CurrHonor), info.MaxHonor));
  selfNoObj->SetActive(info.MyInfo.empty());
  otherNoObj->SetActive(info.OtherInfo.empty());
  // Helping all only means something while another member is asking; meanwhile it is greyed as well as dead.
  const bool anyoneAsks = !info.OtherInfo.empty();
  oneKeyBtn->SetInteractable(anyoneAsks);
  if (const Ref<ButtonEffect> effect = oneKeyBtn->node->Get<ButtonEffect>()) effect->SetStatus(!anyoneAsks, false);
  selfListView->ShowData(info.MyInfo);
  otherListView->ShowData(info.OtherInfo);
}

void GangHelpWindow::UpdateData() { ShowData(); }

// The reply comes through the manager's handler, whose change event draws the window.
Task<> GangHelpWindow::OnDirty() { co_await Guild().GetHelpInfo(); }

Task<> GangHelpWindow::OneKeyBtn() { co_await Guild().GangHelp(kHelpAll, 0, 0, 0); }

void GangHelpWindow::CloseBtn() { FinishWindow(); }

void GangHelpWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  Load();
}

Task<> GangHelpWindow::Load() {
  const Ptr<PlayerData> player = OwnPlayerData();
  if (!player || player->GangId < 1) {
    const bool loaded = co_await Guild().GetGangLists(0);
    // The window may close during the wait, so node is tested before anything is touched. After
    // that the window finishes either way, but the join window opens only if the lists came.
    if (!node) co_return;
    FinishWindow();
    if (!loaded) co_return;
    if (const auto join = UIManager::Instance().OpenWindowReturnWin<GangJoinWindow>(kFullScreen)) join->ShowJoin();
    co_return;
  }
  const bool loaded = co_await Guild().GetHelpInfo();
  if (!node) co_return;  // closed meanwhile
  if (loaded) {
    ShowData();
  } else {
    FinishWindow();
  }
}

}  // namespace game
