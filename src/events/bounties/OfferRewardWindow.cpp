/*
 * Draws the two sides of the bounty board and sends the player's choices on to OfferRewardManager,
 * which holds the data. Choosing a side clears what the manager holds for the other one, asks for
 * a page and fills that side's list. On the accept side the rows run their own countdowns and
 * buttons, and changes come back through RewardDataRefresh. On the release side the selected row
 * sets currentInfo, from which the right half is drawn: toggles pick the task, the slider sets
 * awardRate, and both decide the rewards shown. Handlers are attached in DoEnable and let go in
 * DoDisable.
 */
#include "events/bounties/OfferRewardWindow.h"

#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Parse.h"
#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Expeditions.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "events/bounties/OfferRewardManager.h"
#include "events/bounties/OfferRewardSearchWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/events/Bounties.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/ToggleGroups.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(AcceptItemShow, Component, FIELDS(item));
COMPONENT(OfferRewardAcceptListItem, BaseListViewItem,
          FIELDS(Text_Name, Text_Pos, Text_Power, Text_TargetType, Text_Target, Text_Time0, Text_Time1, RT_ItemParent,
                 Item, Btn_Accept, Btn_Forgive, Btn_Award, Btn_Rewarded),
          ACTIONS(OnClick_Accept, OnClick_Forgive, OnClick_Award, OnClick_Rewarded, OnClickPos));
COMPONENT(OfferRewardAcceptListView, Component, FIELDS(list));
COMPONENT(ReleaseItemShow, Component, FIELDS(item, Text_Num));
COMPONENT(OfferRewardReleaseListItem, BaseListViewItem, FIELDS(Img_Select, Img_Head, Text_Name, Text_State),
          ACTIONS(OnItemClick));
COMPONENT(OfferRewardReleaseListView, Component, FIELDS(list));
RECORD(OfferRewardWindow::Parts,
       FIELDS(UTG_Left, Middle_Accept, GO_NoAccept, Listview_Reward, Text_Shengyu, Middle_Release, Go_NoRelease,
              GO_Right, GO_SearchTip, ReleaseItemParent, ReleaseItem, GO_XsParent, Listview_Release, Text_Name,
              Text_Pos, Text_Power, Text_Free, Text_Fabuling, Toggles, Slidermodule, Img_XSL, Btn_Fabu, Btn_Chexiao));
COMPONENT(OfferRewardWindow, WindowBase, FIELDS(data),
          ACTIONS(OnFabu, OnChexiao, OnClickPos, OnSearch, OnClose, OnToggleValueChange));

namespace {

// Values of a task's State. Open and taken bounties count down to different end times; a done one
// has no countdown and shows the award button.
constexpr int32_t kOpen = 0, kTaken = 1, kDone = 2;
// Values of a player's Isxs. Without a bounty the right half can be edited and published, a
// withdrawable one offers the withdraw button, and a taken-up one shows neither button.
constexpr int32_t kNoBounty = 0, kWithdrawable = 1, kTakenUp = 2;
constexpr int kLevelNeeded = 8;
// Reward rates in percent: 100 pays the table's counts as they stand, 300 pays three times as
// much.
constexpr int kLowestRate = 100, kHighestRate = 300, kRateStep = 10;
constexpr TextId kTakesLeft{14976}, kOpenFor{14980}, kTakenFor{14981}, kNoTakesLeft{15041}, kOwnBounty{15040};
constexpr TextId kOnYou{15145}, kNeedLevel{4972}, kPublished{15024}, kTakenUpText{15327}, kNoCost{15038};
constexpr TextId kNoReward{4898};

OfferRewardManager& Bounties() { return *GameDocument::Instance()->OfferRewardManager; }

const PlayerData& Me() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

std::string Tile(int32_t x, int32_t y) { return Format("({0},{1})", x, y); }

}  // namespace

// ---- Shared

// The rate is the server's 32-bit number: the product is worked out in 64 bits and held to what a count can be.
int32_t OfferReward::RatedCount(int32_t count, int32_t rate) {
  // The division drops the fraction: 15 at a rate of 130 gives 1950 / 100, so 19.
  const int64_t rated = int64_t{count} * int64_t{rate} / 100;
  return static_cast<int32_t>(
      std::clamp<int64_t>(rated, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Maybe<const XuanShangDefine> OfferReward::TaskRow(int32_t taskId) {
  for (const auto row : TableLoader::Config().XuanShang()) {
    if (row->Id == taskId) return row;
  }
  Log::Error("没有找到对应的悬赏任务:{}", taskId);
  return nullptr;
}

// In each pair x is the item's config id and y its count before the rate is applied. Text that
// doesn't parse gives an empty list, so callers can loop over the result without a check.
List<IntPair> OfferReward::Award(const XuanShangDefine& row) {
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(row.Award, ',', ':');
  return pairs ? *pairs : List<IntPair>{};
}

// ---- A bounty on the board

void OfferRewardAcceptListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // Stopped before the new data is looked at, so a reused row handed something other than a task
  // doesn't go on counting for its former bounty.
  timerState_ = -1;
  // The pointer form of any_cast gives null on another type instead of throwing; the list has to
  // hold exactly Ptr<TaskOne> for the row to be drawn.
  const auto* task = std::any_cast<Ptr<TaskOne>>(&data);
  info = task ? *task : nullptr;
  if (info) SetItemView();
}

// A task the table lacks is drawn without target, text and rewards.
void OfferRewardAcceptListItem::SetItemView() {
  node->SetName(Format("bounty{0}", info->XsId));
  const Maybe<const XuanShangDefine> row = OfferReward::TaskRow(info->TaskId);
  UIUtils::SetPlayerText(Text_Name, info->Name);
  Text_Pos->SetText(Tile(info->Posx, info->Posy));
  Text_Power->SetText(ToText(info->Power));
  Text_TargetType->SetText(row ? ToLanguage(row->DesId) : std::string());
  const int tar = row ? row->Tar : 0;
  // Rows are reused, and the code below writes only the texts that belong to the current state, so
  // what the last bounty left must be emptied first.
  Text_Target->SetText("");
  Text_Time0->SetText("");
  Text_Time1->SetText("");
  switch (info->State) {
    case kTaken: Text_Target->SetText(Format("(<color=#ff3333>{0}</color>/{1})", info->Plan, tar)); break;
    case kDone: Text_Target->SetText(Format("(<color=#41ff00>{0}</color>/{1})", info->Plan, tar)); break;
    default: break;
  }
  Btn_Accept->SetActive(info->State == kOpen);
  Btn_Forgive->SetActive(info->State == kTaken);
  Btn_Award->SetActive(info->State == kDone);
  Btn_Rewarded->SetActive(false);
  // -1 means no countdown. Otherwise the state itself is kept, and Tick picks the end time and the
  // text field by it.
  timerState_ = info->State == kOpen || info->State == kTaken ? info->State : -1;
  // Ticking once right away shows the time left at once instead of after the first second.
  untilTick_ = 0;
  Tick();
  ShowRewardItems(row ? OfferReward::Award(*row) : List<IntPair>{}, info->AwardRate);
}

// An open bounty counts to EndTime, a taken one to EndTimeExe. An empty string means the time ran
// out during the call, and the text is then left alone.
void OfferRewardAcceptListItem::Tick() {
  if (!info || timerState_ < 0) return;
  if (timerState_ == kOpen) {
    const std::string left = GetTimeStr(info->EndTime);
    if (!left.empty()) Text_Time0->SetText(Format(ToLanguage(kOpenFor), left));
  } else {
    const std::string left = GetTimeStr(info->EndTimeExe);
    if (!left.empty()) Text_Time1->SetText(Format(ToLanguage(kTakenFor), left));
  }
}

void OfferRewardAcceptListItem::OnUpdate() {
  if (timerState_ < 0) return;
  // Unscaled time keeps the countdown going at real speed whatever the game's time scale is.
  untilTick_ += Time::UnscaledDelta();
  if (untilTick_ < 1) return;
  // Taking off one second instead of setting zero carries the remainder over: at 1.03 the next
  // tick starts from 0.03, so ticks don't drift with the frame rate.
  untilTick_ -= 1;
  Tick();
}

// A disabled row stops counting and starts again only when SetItemView runs for it.
void OfferRewardAcceptListItem::OnDisable() { timerState_ = -1; }

std::string OfferRewardAcceptListItem::GetTimeStr(int64_t endTime) {
  // Both times are in milliseconds on the server's clock. Dividing as a double keeps the last part
  // second above zero: 300 ms left is 0.3, so the bounty still stands, though the time shown
  // rounds to 0.
  const double seconds = static_cast<double>(endTime - ServerConnector::GameSvrTime().ClientTimeMillisecond()) / 1000;
  if (seconds > 0) return UIUtils::ToTimespanFormatStrInShort(RoundToInt(seconds), true);
  // The countdown stops before the manager is told, so the drop is asked for once, and a new
  // countdown would not be overwritten if this row were bound again during the call.
  timerState_ = -1;
  if (info) Bounties().DeleteTimeOut(info->XsId);
  return "";
}

void OfferRewardAcceptListItem::ShowRewardItems(const List<IntPair>& items, int32_t awardRate) {
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("pool", node);
  // The cell drawn in the template is the pattern of the copies: kept among them, a row bound again with fewer
  // rewards would give the pattern itself back to the pool and have none for the next.
  if (Item && Item->Parent() == RT_ItemParent) {
    Item->SetActive(false);
    Item->SetParent(node);
  }
  // Cells and rewards are matched by index, so this relies on the pool giving back no more cells
  // than the count asked for.
  const List<Ref<Node>> cells = _pool->ConstrainAndGetList(Item, RT_ItemParent, items.Count());
  for (int i = 0; i < cells.Count(); ++i) {
    cells[i]->SetActive(true);
    if (const auto cell = cells[i]->Get<AcceptItemShow>()) {
      cell->item->SetConfigId(items[i].x, OfferReward::RatedCount(items[i].y, awardRate), true);
    }
  }
  // Back to the start of the row of rewards.
  const Vec3 at = RT_ItemParent->LocalPosition();
  RT_ItemParent->SetLocalPosition(Vec3(0, at.y, at.z));
}

// The checks that need no server come first, each with its own tip: takes left, own bounty, bounty
// on oneself, level. Only when all pass is the request sent, and success sends the list back to
// its top.
Task<> OfferRewardAcceptListItem::OnClick_Accept() {
  if (!info) co_return;
  const Ptr<TaskOne> task = info;
  if (Bounties().rewardNum() == 0) co_return UIUtils::SimpleTips(ToLanguage(kNoTakesLeft));
  if (task->PlayerId == Me().Id) co_return UIUtils::SimpleTips(ToLanguage(kOwnBounty));
  if (task->TarPlayerId == Me().Id) co_return UIUtils::SimpleTips(ToLanguage(kOnYou));
  if (Me().PlayerLevel < kLevelNeeded) co_return UIUtils::SimpleTips(Format(ToLanguage(kNeedLevel), kLevelNeeded));
  if (co_await Bounties().Send_CS_XSReceive(task->XsId)) Bounties().RewardDataRefresh.Raise(true);
}

Task<> OfferRewardAcceptListItem::OnClick_Forgive() {
  if (!info) co_return;
  if (co_await Bounties().Send_CS_XSGiveUp(info->XsId)) Bounties().RewardDataRefresh.Raise(true);
}

Task<> OfferRewardAcceptListItem::OnClick_Award() {
  if (!info) co_return;
  // Held apart from info, because the row may be bound to another bounty while the answer is
  // awaited, and the tip below must list the rewards of the one claimed.
  const Ptr<TaskOne> task = info;
  if (!co_await Bounties().Send_CS_XSAward(task->XsId)) co_return;
  List<IntPair> gained;
  if (const Maybe<const XuanShangDefine> row = OfferReward::TaskRow(task->TaskId)) {
    for (const IntPair& item : OfferReward::Award(*row)) {
      // Worked out with the same function as the cells in ShowRewardItems, so the counts in the
      // tip match those on the row.
      gained.push_back({item.x, OfferReward::RatedCount(item.y, task->AwardRate)});
    }
  }
  UIUtils::SimpleItemTipsResList(gained);
  Bounties().RewardDataRefresh.Raise(true);
}

void OfferRewardAcceptListItem::OnClick_Rewarded() {}

void OfferRewardAcceptListItem::OnClickPos() {
  if (info) WorldMapControl::Instance().EnterWorldMap(info->Posx, info->Posy, true);
}

// ---- The board

void OfferRewardAcceptListView::SetListData(const List<Ptr<TaskOne>>& datalist, bool repos) {
  // Read before UpdateList, so that the player's place can be restored afterwards. A list not yet
  // set up has no position to ask for and counts as 0.
  const float at = list->Inited() ? list->RootPosY() : 0;
  list->UpdateList(datalist);
  // The new list may be shorter than the old one, so the former position is held within the new
  // limits unless a return to the top is asked for.
  list->SetRootPosY(repos ? list->MinRootPosY : std::clamp(at, list->MinRootPosY, list->MaxRootPosY));
  list->RefreshAllItems();
}

Task<> OfferRewardAcceptListView::OnBottomQuest(bool bottom) {
  if (!bottom || Bounties().rewardEnd()) co_return;
  // Only a newly stored page, answer 1, redraws the list, and it keeps the scroll position so that
  // reading goes on where it was.
  if (co_await Bounties().GetPanelLB() == 1) SetListData(Bounties().rewardInfos(), false);
}

void OfferRewardAcceptListView::OnUpdate() {
  if (!list->Inited()) return;
  list->RefreshWhenResized();
  const bool bottom = list->DataCount() > 0 && list->IsAtLastIndex();
  // Only a change counts, so resting at the bottom doesn't ask for a page each frame. Once a page
  // has been added the last row lies further down, the flag falls back, and reaching the new end
  // asks again.
  if (bottom != atBottom_) {
    atBottom_ = bottom;
    OnBottomQuest(bottom);
  }
}

void OfferRewardAcceptListView::OnDisable() {
  if (list->Inited()) list->UpdateList(List<Ptr<TaskOne>>{});
  // Without this, a list that was closed at its end would see no change when it next opens at its
  // end, and would not ask for more.
  atBottom_ = false;
}

// ---- A reward of the bounty being put

void ReleaseItemShow::SetText(int32_t id, int32_t baseCount, double rate) {
  // Id and base count are kept so that UpdateRate can redraw the text alone while the slider
  // moves.
  configid = id;
  num = baseCount;
  UpdateRate(rate);
}

// Red marks the part the player can't cover. With a base of 100 and a rate of 1.5 the extra is 50:
// owning 80 turns both red, owning 120 turns only the +50 red, and owning 150 shows it green. At a
// rate of 1 or less there is no extra part.
std::string ReleaseItemShow::RateText(int32_t baseCount, int64_t owned, double rate) {
  const std::string base = UIUtils::ResourceFormatByInt(baseCount);
  if (rate <= 1) return owned < baseCount ? Format("<color=#ff3333>{0}</color>", base) : base;
  const int extra = RoundToInt((rate - 1) * baseCount);
  const std::string more = UIUtils::ResourceFormatByInt(extra);
  if (owned < baseCount) return Format("<color=#ff3333>{0} +{1}</color>", base, more);
  // Summed in 64 bits, since base and extra together may pass what 32 bits hold.
  if (owned < int64_t{baseCount} + extra) return Format("{0} <color=#ff3333>+{1}</color>", base, more);
  return Format("{0} <color=#00ff18>+{1}</color>", base, more);
}

void ReleaseItemShow::UpdateRate(double rate) {
  Text_Num->SetText(RateText(num, UIUtils::GetItemNumByConfigId(configid), rate));
}

// ---- A player to put a bounty on

void OfferRewardReleaseListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto* entry = std::any_cast<std::pair<Ptr<ReleaseInfo>, int>>(&data);
  if (!entry || !entry->first) return;
  itemInfo = entry->first;
  // The place in the list travels with the player, so a click can tell the list view which index
  // is now selected.
  itemIn = entry->second;
  SetItemView();
}

void OfferRewardReleaseListItem::SetItemView() {
  node->SetName(Format("player{0}", itemInfo->PlayerId));
  Img_Head->SetSprite(UIUtils::GetIconByString(itemInfo->Head));
  UIUtils::SetPlayerText(Text_Name, itemInfo->Name);
  Text_State->SetText(itemInfo->Isxs == kWithdrawable ? ToLanguage(kPublished)
                      : itemInfo->Isxs == kTakenUp    ? ToLanguage(kTakenUpText)
                                                      : std::string());
  // A reused row may still be lit from another player; the list view's callback lights it again if
  // its index is the selected one.
  SetSelected(false);
}

void OfferRewardReleaseListItem::SetSelected(bool selected) { Img_Select->SetActive(selected); }

void OfferRewardReleaseListItem::OnItemClick() {
  // The row holds no link to its list view, so it climbs the node tree to the nearest one. Without
  // one above it the click does nothing.
  for (Ref<Node> at = node->Parent(); at; at = at->Parent()) {
    if (const auto view = at->Get<OfferRewardReleaseListView>()) return view->SetItemSelect(this);
  }
}

// ---- The players

void OfferRewardReleaseListView::SetListData(const List<Ptr<ReleaseInfo>>& datalist, int selected) {
  // Set before the list is filled, because the callback below compares each row's index with it.
  selectIn = selected;
  // The old row may now stand for another player, so it must not be treated as the selected one.
  selectItem = {};
  List<std::pair<Ptr<ReleaseInfo>, int>> entries;
  for (int i = 0; i < datalist.Count(); ++i) entries.push_back({datalist[i], i});
  list->UpdateList<std::pair<Ptr<ReleaseInfo>, int>, OfferRewardReleaseListItem>(
      entries, {this, [this](const std::pair<Ptr<ReleaseInfo>, int>& entry, Ref<OfferRewardReleaseListItem> row) {
                  // Selecting the row also calls onSelected, so filling the list is what fills the
                  // window's right half as well.
                  if (row && entry.second == selectIn) SetItemSelect(row);
                }});
  list->SetRootPosY(list->MinRootPosY);
  list->RefreshAllItems();
}

// Moves the highlight from the former row to this one and reports the player. Choosing the row
// that is already selected reports it again, which redraws the right half.
void OfferRewardReleaseListView::SetItemSelect(Ref<OfferRewardReleaseListItem> item) {
  if (!item) return;
  if (item != selectItem && selectItem) selectItem->SetSelected(false);
  item->SetSelected(true);
  selectItem = item;
  selectIn = item->itemIn;
  if (onSelected) onSelected(item->itemInfo);
}

void OfferRewardReleaseListView::ScrollTo(int index) { list->ScrollToRow(index); }

// A list filled before the window was laid out draws its rows again once it has its height.
void OfferRewardReleaseListView::OnUpdate() { list->RefreshWhenResized(); }

void OfferRewardReleaseListView::OnDisable() {
  selectItem = {};
  if (list->Inited()) list->UpdateList(List<std::pair<Ptr<ReleaseInfo>, int>>{});
}

// ---- The window

void OfferRewardWindow::DoEnable() {
  WindowBase::DoEnable();
  Bounties().RewardDataRefresh.Add(this, &OfferRewardWindow::OnAcceptRefresh);
  Bounties().SearchAddPlayer.Add(this, &OfferRewardWindow::OnSearcheAddPlayer);
  data.UTG_Left->OnSelect = {this, [this](std::string value) { OnSelect_Lfet(std::move(value)); }};
  data.Listview_Release->onSelected = {this, [this](Ptr<ReleaseInfo> info) { OnReleaseItemSelect(std::move(info)); }};
  data.Slidermodule->OnCurrentValue = {this, [this](int value) { OnSliderValue(value); }};
}

void OfferRewardWindow::DoDisable() {
  WindowBase::DoDisable();
  Bounties().ClearCache();
  Bounties().RewardDataRefresh.Remove(this, &OfferRewardWindow::OnAcceptRefresh);
  Bounties().SearchAddPlayer.Remove(this, &OfferRewardWindow::OnSearcheAddPlayer);
  data.UTG_Left->OnSelect = {};
  data.Listview_Release->onSelected = {};
  data.Slidermodule->OnCurrentValue = {};
}

// Shown again, the window has let go of what the manager held (its bounties run out meanwhile, a new day posts
// others): the side shown asks for them again, as choosing it does.
void OfferRewardWindow::ReadWhatItShows() {
  WindowBase::ReadWhatItShows();
  // No value means no side has been chosen yet, so there is nothing to ask for.
  if (data.UTG_Left->value) OnSelect_Lfet(*data.UTG_Left->value);
}

// Opens the window on a side: 0 for bounties to take, 1 for bounties to put on others. Another
// value is logged and leaves both sides hidden.
void OfferRewardWindow::ShowData(int oper) {
  data.Middle_Accept->SetActive(false);
  data.Middle_Release->SetActive(false);
  if (oper != 0 && oper != 1) {
    Log::Warning("传入类型不对");
    return;
  }
  data.UTG_Left->Select(oper);
}

void OfferRewardWindow::OnSelect_Lfet(std::string value) {
  // Text that is no number counts as 0, the accept side; a number other than 0 or 1 changes
  // nothing.
  const int side = TryParseInt(value).value_or(0);
  if (side == 1) {
    // The side being left is cleared, so coming back to it asks the server for fresh data. The
    // other branch does the same the other way round.
    Bounties().ClearAccept();
    ShowUI_Release();
  } else if (side == 0) {
    Bounties().ClearRelease();
    ShowUI_Accept();
  }
}

Task<> OfferRewardWindow::ShowUI_Accept() {
  const int32_t result = co_await Bounties().GetPanelLB();
  // Without an answer the sides stay as they were. An answer of 2, with the last page already
  // held, goes on, since the stored bounties can still be shown.
  if (result == 0) co_return;
  // Has to be active before OnAcceptRefresh, which returns at once while this side is hidden.
  data.Middle_Accept->SetActive(true);
  data.Middle_Release->SetActive(false);
  OnAcceptRefresh(true);
}

void OfferRewardWindow::OnAcceptRefresh(bool repos) {
  // The manager may report changes while the release side is shown; they are passed over, and
  // ShowUI_Accept draws the list when the side is chosen again.
  if (!data.Middle_Accept->ActiveSelf()) return;
  const auto& tasks = Bounties().rewardInfos();
  data.GO_NoAccept->SetActive(tasks.empty());
  data.Listview_Reward->SetListData(tasks, repos);
  const int32_t left = Bounties().rewardNum();
  data.Text_Shengyu->SetText(
      Format(ToLanguage(kTakesLeft), left == 0 ? Format("<color=#ff3333>{0}</color>", left) : ToText(left)));
}

Task<> OfferRewardWindow::ShowUI_Release() {
  data.Middle_Accept->SetActive(false);
  data.Middle_Release->SetActive(true);
  // The right half stays hidden until a player is selected, which happens once the list is filled.
  data.GO_Right->SetActive(false);
  data.GO_SearchTip->SetActive(false);
  if (co_await Bounties().GetPanelFB()) ShowRelease();
}

// Also runs after a bounty is published or withdrawn. The order follows the bounty status, so the
// player may have moved, and the selection goes back to the first row.
void OfferRewardWindow::ShowRelease() {
  const auto& players = Bounties().releaseinfos();
  if (players.empty()) {
    data.GO_Right->SetActive(false);
    data.GO_SearchTip->SetActive(true);
  }
  data.Go_NoRelease->SetActive(players.empty());
  data.Listview_Release->SetListData(players, 0);
}

// The list is sorted again, so the added player is looked for where it went (its last row, which has no bounty) and
// selected there.
void OfferRewardWindow::OnSearcheAddPlayer() {
  data.Go_NoRelease->SetActive(false);
  const auto& players = Bounties().releaseinfos();
  const int64_t added = Bounties().lastSearchPlayerId();
  int at = players.Count() - 1;
  for (int i = players.Count() - 1; i >= 0; --i) {
    // Both must match: an entry of the same player that already carries a bounty is passed over in
    // favour of the one just added.
    if (players[i]->PlayerId == added && players[i]->Isxs == kNoBounty) {
      at = i;
      break;
    }
  }
  data.Listview_Release->SetListData(players, at);
  // After SetListData, which puts the list back at its top and would undo an earlier scroll.
  data.Listview_Release->ScrollTo(at);
}

void OfferRewardWindow::OnReleaseItemSelect(Ptr<ReleaseInfo> info) {
  currentInfo = std::move(info);
  if (currentInfo) ShowUI_ReleaseRight();
}

void OfferRewardWindow::ShowUI_ReleaseRight() {
  data.GO_Right->SetActive(true);
  data.GO_SearchTip->SetActive(false);
  UIUtils::SetPlayerText(data.Text_Name, currentInfo->Name);
  data.Text_Pos->SetText(Tile(currentInfo->Posx, currentInfo->Posy));
  data.Text_Power->SetText(ToText(currentInfo->Power));
  // Opened while the toggles are being set; the second call below locks them again if the player
  // already has a bounty.
  SetRightEnable(true);
  const bool free = currentInfo->Isxs == kNoBounty;
  int index = 0;
  // Set before the toggles, because OnToggleValueChange reads it for the reward texts.
  awardRate = kLowestRate;
  if (!free && currentInfo->Info) {
    int i = 0;
    // Toggles stand in the order of the table's rows, so the task's place there is its toggle: the
    // third row gives index 2. A task that isn't found leaves the first toggle chosen.
    for (const auto row : TableLoader::Config().XuanShang()) {
      if (row->Id == currentInfo->Info->TaskId) {
        index = i;
        break;
      }
      ++i;
    }
    awardRate = currentInfo->Info->AwardRate;
  }
  // Going upward, toggles before index are already off when the handler runs, so SelectTaskId,
  // which takes the first one that is on, finds the right one. Switching the others off silently
  // avoids needless redraws.
  for (int i = 0; i < data.Toggles.Count(); ++i) {
    if (i != index) {
      data.Toggles[i]->SetOnWithoutNotify(false);
    } else if (data.Toggles[i]->IsOn()) {
      // A toggle that is on already reports no change, so the handler is called directly;
      // otherwise the cost and rewards of the player selected before would stay.
      OnToggleValueChange();
    } else {
      data.Toggles[i]->SetOn(true);
    }
  }
  SetRightEnable(free);
  // A published bounty shows its own rate.
  data.Slidermodule->SetSlider(kLowestRate, kHighestRate, kRateStep, awardRate);
  data.Slidermodule->SetText("%");
  data.GO_XsParent->SetActive(free);
  data.Btn_Fabu->SetActive(free);
  data.Btn_Chexiao->SetActive(currentInfo->Isxs == kWithdrawable);
}

void OfferRewardWindow::SetRightEnable(bool enable) {
  for (const auto& toggle : data.Toggles) toggle->SetInteractable(enable);
  data.Slidermodule->SetEnabelState(enable);
}

// The id of the table row at the same place as the first toggle that is on, or 0 when none is on.
// Toggles and rows have to keep the same order.
int32_t OfferRewardWindow::SelectTaskId() const {
  int i = 0;
  for (const auto row : TableLoader::Config().XuanShang()) {
    if (i < data.Toggles.Count() && data.Toggles[i]->IsOn()) return row->Id;
    ++i;
  }
  return 0;
}

void OfferRewardWindow::OnToggleValueChange() {
  const int32_t taskId = SelectTaskId();
  if (taskId == 0) return;
  const Maybe<const XuanShangDefine> row = OfferReward::TaskRow(taskId);
  if (!row) return;
  const Ptr<List<int>> cost = ParseExcelStringTool::ToIntList(row->Consume, ':');
  // The cost is an item id followed by a count; with fewer than two numbers both are taken as 0.
  const int costItem = cost && cost->Count() >= 2 ? cost->at(0) : 0,
            costCount = cost && cost->Count() >= 2 ? cost->at(1) : 0;
  // While free releases remain, the free label stands in for the cost's icon and count.
  const bool free = Bounties().freeNum() > 0;
  data.Text_Free->node->SetActive(free);
  data.Img_XSL->node->SetActive(!free);
  if (free) {
    data.Text_Fabuling->SetText("");
  } else {
    const int owned = UIUtils::GetItemNumByConfigId(costItem);
    data.Img_XSL->SetSprite(UIUtils::GetItemIconByConfigID(costItem));
    // Owned against needed: 3 of 5 shows the 3 in red, 5 of 5 shows it in green.
    data.Text_Fabuling->SetText(Format(
        owned < costCount ? "<color=#ff3333>{0}</color>/{1}" : "<color=#41ff00>{0}</color>/{1}", owned, costCount));
  }
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("pool", node);
  const List<IntPair> award = OfferReward::Award(*row);
  const List<Ref<Node>> cells = _pool->ConstrainAndGetList(data.ReleaseItem, data.ReleaseItemParent, award.Count());
  // The slider updates the cells in this list, so it must hold just those drawn for the current
  // task and not ones given back to the pool.
  currentShowItems.clear();
  for (int i = 0; i < cells.Count(); ++i) {
    cells[i]->SetActive(true);
    const Ref<ReleaseItemShow> cell = cells[i]->Get<ReleaseItemShow>();
    cell->item->SetConfigId(award[i].x, award[i].y, true);
    // The rate goes in as a factor. Dividing by 100.0 keeps the fraction: 150 becomes 1.5, where a
    // whole-number division would give 1.
    cell->SetText(award[i].x, award[i].y, awardRate / 100.0);
    currentShowItems.push_back(cell);
  }
  const Vec3 at = data.ReleaseItemParent->LocalPosition();
  data.ReleaseItemParent->SetLocalPosition(Vec3(0, at.y, at.z));
}

void OfferRewardWindow::OnSliderValue(int value) {
  awardRate = value;
  // Only the count texts change with the rate, so the cells need not be built again.
  for (const auto& cell : currentShowItems) cell->UpdateRate(value / 100.0);
}

// Checks cost, rewards and level here, each with its own tip, before sending the request. The cost
// is looked at only when no free release is left.
Task<> OfferRewardWindow::OnFabu() {
  if (!currentInfo) co_return;
  const Maybe<const XuanShangDefine> row = OfferReward::TaskRow(SelectTaskId());
  if (!row) co_return;
  const Ptr<List<int>> cost = ParseExcelStringTool::ToIntList(row->Consume, ':');
  if (Bounties().freeNum() == 0 && cost && cost->Count() >= 2 &&
      UIUtils::GetItemNumByConfigId(cost->at(0)) < cost->at(1)) {
    co_return UIUtils::SimpleTips(ToLanguage(kNoCost));
  }
  for (const IntPair& item : OfferReward::Award(*row)) {
    if (UIUtils::GetItemNumByConfigId(item.x) >= item.y) continue;
    const Maybe<const ItemDefine> define = ToItemDefine(item.x);
    co_return UIUtils::SimpleTips(Format(ToLanguage(kNoReward), define ? ToLanguage(define->NameId) : "", ""));
  }
  if (Me().PlayerLevel < kLevelNeeded) co_return UIUtils::SimpleTips(Format(ToLanguage(kNeedLevel), kLevelNeeded));
  if (co_await Bounties().Send_CS_XSRelease(currentInfo->PlayerId, row->Id, awardRate)) ShowRelease();
}

Task<> OfferRewardWindow::OnChexiao() {
  if (!currentInfo) co_return;
  // On success the list is drawn again from the manager, which also refreshes the buttons through
  // the new selection.
  if (co_await Bounties().Send_CS_XSCancel(currentInfo->PlayerId)) ShowRelease();
}

void OfferRewardWindow::OnClickPos() {
  if (currentInfo) WorldMapControl::Instance().EnterWorldMap(currentInfo->Posx, currentInfo->Posy, true);
}

void OfferRewardWindow::OnSearch() {
  // The search window hands its find to the manager, not to this window; the list here is drawn
  // anew when SearchAddPlayer is raised.
  UIManager::Instance().OpenWindow<OfferRewardSearchWindow>(
      [](const Ref<OfferRewardSearchWindow>& window) { window->ShowUI(); }, kPopUp);
}

void OfferRewardWindow::OnClose() { FinishWindow(); }

}  // namespace game
