/*
 * Drives the two pages of the ruins window from one shared record. Init takes the record and the
 * site of the selected map tile, fills the target page, then shows the army page instead if the
 * record has time on it. Choosing or refreshing a target ends in UpdateTargetUI, which looks up
 * `define` for selectId. The army page is drawn from that same `define`, so UpdateTargetUI has to
 * run before SwitchUI shows that page. Refreshing and recalling go through the manager, which
 * writes its changes into the record the window already holds.
 */
#include "worldmap/relic/RelicWindow.h"

#include <algorithm>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/events/WorldTrend.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/View.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/lists/EasyGrid.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/relic/RelicManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"

namespace game {

RECORD(RelicWindow::SelectTargetUI, FIELDS(ui, names, btnIcon1, btnIcon2, btnNum1, btnNum2, starList, desContent,
                                           itemIcon, btnEffects, showWindow, showPos));
RECORD(RelicWindow::SelectTeamUI, FIELDS(ui, name, image, starList, desContent, rewardList, generalList, fightPower,
                                         startBtnObj, selectBtnObj, stopBtnObj, exploreCountdown));
COMPONENT(RelicWindow, WindowBase, FIELDS(targetUI, teamUI),
          ACTIONS(OnClick_Close, OnClick_SelectTarget, OnClick_RefreshRelic, OnClick_EnterTeamUI, OnClick_BackSelectUI,
                  OnClick_OpenSelectFormation, OnClick_StartExplore, OnClick_StopExplore, OnClick_BuyResItem));

namespace {

constexpr TextId kHighRefreshAsk{10555}, kExplore{10556}, kAlreadyBack{10557}, kRecallAsk{12422};
constexpr float kLit = 1.6f, kUnlit = 1;

// The two halves of an "item:amount" setting; the amount as written.
std::pair<int, std::string> CostOf(std::string_view setting) {
  // "1001:5" gives item 1001 and the text "5"; "1001" alone leaves the amount empty, and an item
  // that is no number becomes 0.
  const List<std::string> parts = Split(setting, ':');
  const int item = parts.empty() ? 0 : TryParseInt(Trim(parts[0])).value_or(0);
  return {item, parts.Count() > 1 ? parts[1] : std::string()};
}

// Switches the first `grade` nodes on and the rest off: grade 3 of five stars lights indices 0 to
// 2. Both directions are needed, since the nodes keep the state of the target shown before. Grade
// 0 clears the row.
void ShowStars(const List<Ref<Node>>& stars, int grade) {
  for (int i = 0; i < stars.Count(); ++i) {
    if (stars[i]) stars[i]->SetActive(i < grade);
  }
}

// The drop group of a grade in a target's reward string, or 0 when the string has no entry for it.
int DropGroupOf(std::string_view rewards, int grade) {
  // Entries are found by position, not by the number before the colon: in "1:501,2:502", grade 2
  // takes entries[1] and gives 502.
  const List<std::string> entries = Split(rewards, ',');
  if (grade < 1 || grade > entries.Count()) return 0;
  const List<std::string> parts = Split(entries[grade - 1], ':');
  return parts.Count() > 1 ? TryParseInt(Trim(parts[1])).value_or(0) : 0;
}

}  // namespace

Ref<RelicManager> RelicWindow::Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->RelicManager : nullptr;
}

// Inside this class the function's name hides the manager class of the same name, hence the
// qualified game::DrillGroundManager wherever the type is meant.
Ref<game::DrillGroundManager> RelicWindow::DrillGroundManager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->DrillGroundManager : nullptr;
}

void RelicWindow::Init(const Ptr<SC_YiJiInfo>& record) {
  data = record;
  if (!data) return;
  const Ref<WorldMapItem> selected = WorldMapControl::Instance().OldSelectItem();
  if (selected && selected->data) mapItemData = selected->data;
  // The site is taken now and only from the tile selected now; without one, nothing can be started.
  siteId_ = 0;
  // Id and position come from one tile, because a start request sends both. An id of 0 later
  // stands for having no site.
  if (selected && selected->data && selected->data->dynamicData) {
    siteId_ = selected->data->dynamicData->Id;
    sitePos_ = WorldMapIndexExtend::ToTuple(selected->data->Index());
  }
  // Runs before selectId is assigned, since HighLightTartget reads selectId as the previous
  // target. In a new window that is 0, so light 1 goes on and no other is put out.
  HighLightTartget(1);
  selectId = data->SelectTarget && data->SelectTarget->TargetId > 0 ? data->SelectTarget->TargetId : 1;
  armyId = data->ArmyId;
  InitTargetUI();
  UpdateTargetUI();
  // The time in the record decides whether an army is out. Without one, the null team below
  // empties the general list and the power text, which a cached window may still show from its
  // last use.
  const bool exploring = data->NeedTime != 0;
  RefreshGen(exploring ? RegularTeam(armyId) : nullptr);
  SwitchUI(exploring ? UIType::TeamUI : UIType::TargetUI);
  SwitchTeamUIState(exploring ? TeamState::Start : TeamState::Idle);
}

void RelicWindow::InitTargetUI() {
  for (int i = 0; i < targetUI.names.Count(); ++i) {
    const Maybe<const WorldYiJiTargetDefine> row = ToRelicDefine(i + 1);
    if (targetUI.names[i]) targetUI.names[i]->SetText(row ? ToLanguage(row->NameId) : std::string());
  }
  const auto [normalItem, normalAmount] = CostOf(TableLoader::GlobalConfig().WorldYiJiNormalRefresh);
  const auto [highItem, highAmount] = CostOf(TableLoader::GlobalConfig().WorldYiJiHighRefresh);
  // Kept for OnClick_RefreshRelic, which names this item in its question.
  refreshDefine = ToItemDefine(highItem);
  targetUI.btnIcon1->SetSprite(UIUtils::GetItemIconByConfigID(normalItem));
  targetUI.btnIcon2->SetSprite(UIUtils::GetItemIconByConfigID(highItem));
  targetUI.btnNum1->SetText(normalAmount);
  targetUI.btnNum2->SetText(highAmount);
}

void RelicWindow::UpdateTargetUI() {
  define = ToRelicDefine(selectId);
  const Ptr<YiJiTargetInfo> entry = SelectedEntry();
  // A target that a refresh left out of the record shows no grade.
  ShowStars(targetUI.starList, entry ? entry->Star : 0);
  targetUI.desContent->SetText(define ? ToLanguage(define->Description1Id) : std::string());
  const std::string icon1 = define ? define->RewardIcon1 : std::string();
  const std::string icon2 = define ? define->RewardIcon2 : std::string();
  const std::string* names[] = {&icon1, &icon2};
  for (int i = 0; i < targetUI.itemIcon.Count() && i < 2; ++i) {
    const Ref<Image>& image = targetUI.itemIcon[i];
    if (!image) continue;
    // An empty icon name hides the node around the image, so a target with one reward icon shows
    // one slot.
    if (const Ref<Node> slot = image->node->Parent()) slot->SetActive(!names[i]->empty());
    // The catch sits inside the loop: a bad first icon is logged and the second is still set.
    try {
      image->SetSprite(UIUtils::GetIconByString(*names[i]));
    } catch (const std::exception&) {
      Log::Warning("图标配置错误：{}或者{}", icon1, icon2);
    }
  }
}

// Moves the highlight from selectId to curId, so callers must change selectId afterwards. Going
// from target 1 to 3 sets lights[2] to kLit, moves showWindow to the place of showPos[2] and
// returns lights[0] to kUnlit. The current target or a number below 1 changes nothing.
void RelicWindow::HighLightTartget(int curId) {
  if (curId < 1 || curId == selectId) return;
  const List<Ref<Image>>& lights = targetUI.btnEffects;
  if (curId <= lights.Count() && lights[curId - 1]) UISpecialEffectExtension::SetLight(lights[curId - 1], kLit);
  if (selectId < 1) return;
  if (targetUI.showWindow && curId <= targetUI.showPos.Count() && targetUI.showPos[curId - 1]) {
    targetUI.showWindow->SetLocalPosition(targetUI.showPos[curId - 1]->LocalPosition());
  }
  if (selectId <= lights.Count() && lights[selectId - 1])
    UISpecialEffectExtension::SetLight(lights[selectId - 1], kUnlit);
}

List<Ptr<EscortReward>> RelicWindow::PreviewOf(int dropGroup) {
  List<Ptr<EscortReward>> rewards;
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<DropGroupData> group =
      document && document->DropManager ? document->DropManager->GetGroupDataById(dropGroup) : nullptr;
  if (!group) return rewards;
  // Fixed items are listed as they stand, twice if the group gives one twice; a random item only once.
  for (const IntPair& item : group->fixItems) {
    rewards.push_back(New<EscortReward>(EscortReward{.ItemModelId = item.x, .ItemNum = 1}));
  }
  for (const auto& row : group->randomItems) {
    if (!row) continue;
    // The check covers fixed items and the random ones added so far. Fixed items 5, 5 with random
    // items 5, 7, 7 give 5, 5, 7.
    const bool listed = std::ranges::any_of(
        rewards, [&](const Ptr<EscortReward>& reward) { return reward->ItemModelId == row->ItemId; });
    if (!listed) rewards.push_back(New<EscortReward>(EscortReward{.ItemModelId = row->ItemId, .ItemNum = 1}));
  }
  return rewards;
}

void RelicWindow::UpdateTeamUI() {
  const Ptr<YiJiTargetInfo> entry = SelectedEntry();
  const int grade = entry ? entry->Star : 0;
  // Without a grade there is no drop group to look up, so the list is updated with no rewards,
  // which also clears those of an earlier target.
  const List<Ptr<EscortReward>> rewards =
      define && grade > 0 ? PreviewOf(DropGroupOf(define->Reward, grade)) : List<Ptr<EscortReward>>();
  ShowStars(teamUI.starList, grade);
  teamUI.desContent->SetText(define ? ToLanguage(define->Description2Id) : std::string());
  teamUI.name->SetText(define ? ToLanguage(define->NameId) : std::string());
  teamUI.image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(define ? std::string_view(define->Icon) : std::string_view()));
  teamUI.rewardList->UpdateList(rewards);
}

// A null team is a valid input and means that no team is chosen: the list is emptied and the power
// text cleared.
void RelicWindow::RefreshGen(const Ptr<ArmyFormation>& team) {
  List<Ptr<GroupInfo>> groups;
  if (team && team->GetTeamData()) {
    for (const Ptr<GroupInfo>& group : team->GetTeamData()->ArmyInfo) {
      if (group) groups.push_back(group);
    }
  }
  teamUI.generalList->UpdateList(groups);
  teamUI.fightPower->SetText(team ? team->ActualPower() : std::string());
}

void RelicWindow::SwitchUI(UIType type) {
  targetUI.ui->SetActive(type == UIType::TargetUI);
  teamUI.ui->SetActive(type == UIType::TeamUI);
  if (type == UIType::TeamUI) UpdateTeamUI();
}

// Idle offers the start and the choice of a team; Start offers the recall and the count-down. The
// two sets of nodes are switched against each other, so a call also undoes the state before it.
void RelicWindow::SwitchTeamUIState(TeamState state) {
  const bool idle = state == TeamState::Idle;
  teamUI.startBtnObj->SetActive(idle);
  teamUI.selectBtnObj->SetActive(idle);
  teamUI.stopBtnObj->SetActive(!idle);
  teamUI.exploreCountdown->node->SetActive(!idle);
  // Going idle needs no record, but the count-down takes its duration from it. When the time runs
  // out, the callback comes back here with Idle and so ends at this return.
  if (idle || !data) return;
  // The record keeps its time when the count-down ends; the next visit asks again.
  UIUtils::SetCountDownTimeWithDuration(teamUI.exploreCountdown, data->NeedTime,
                                        {this, [this] { SwitchTeamUIState(TeamState::Idle); }});
}

void RelicWindow::OnClick_Close() { FinishWindow(); }

void RelicWindow::OnClick_SelectTarget(int targetId) {
  // Must come before the assignment: with selectId already equal to targetId, HighLightTartget
  // would return at once and leave the old light on.
  HighLightTartget(targetId);
  selectId = targetId;
  UpdateTargetUI();
}

void RelicWindow::OnClick_RefreshRelic(int type) {
  if (type == RelicManager::kNormalRefresh) {
    RefreshRelic(RelicManager::kNormalRefresh, selectId);
  } else if (type == RelicManager::kHighRefresh) {
    const std::string item = refreshDefine ? ToLanguage(refreshDefine->NameId) : std::string();
    // The callback reads selectId when the player agrees, not when the question opens.
    UIUtils::MsgWindowAsk(Format(ToLanguage(kHighRefreshAsk), item),
                          {this, [this] { RefreshRelic(RelicManager::kHighRefresh, selectId); }}, {});
  }
}

// targetId is fixed at the call, while UpdateTargetUI draws selectId as it is once the answer has
// come, so a target chosen meanwhile stays the one on show.
Task<> RelicWindow::RefreshRelic(int type, int targetId) {
  if (const Ref<RelicManager> manager = Manager()) co_await manager->RefreshRelic(type, targetId);
  // A failed refresh shows the record as it stands.
  UpdateTargetUI();
}

void RelicWindow::OnClick_EnterTeamUI() { SwitchUI(UIType::TeamUI); }

void RelicWindow::OnClick_BackSelectUI() {
  // A record with time on it gives no way back to the targets, so the button closes the window
  // instead.
  if (data && data->NeedTime != 0) {
    FinishWindow();
    return;
  }
  SwitchUI(UIType::TargetUI);
}

void RelicWindow::OnClick_OpenSelectFormation() {
  const auto chosen = [this](int team) {
    // The choice stays in the window until OnClick_StartExplore sends it; a new pick just
    // overwrites it.
    armyId = team;
    RefreshGen(RegularTeam(armyId));
  };
  DrillGroundWindow::OpenPicker({this, chosen}, ToLanguage(kExplore), true, true);
}

Task<> RelicWindow::OnClick_StartExplore() {
  const Ref<RelicManager> manager = Manager();
  // Only the site the window was opened for can be explored from it.
  if (!manager || siteId_ == 0) co_return;
  // A refused start leaves the window open with the choices intact. After a successful one the
  // record here is out of date, and EnterRelicAsync fetches a new one.
  if (co_await manager->StartExplore(siteId_, selectId, armyId, sitePos_)) FinishWindow();
}

Task<> RelicWindow::OnClick_StopExplore() {
  if (!data) co_return;
  // A nonzero Back marks an army already on its way home, so the player gets a tip and is not
  // asked to confirm.
  if (data->Back != 0) {
    UIUtils::SimpleTips(ToLanguage(kAlreadyBack));
    co_return;
  }
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kRecallAsk))) co_return;
  const Ref<RelicManager> manager = Manager();
  if (!manager || !co_await manager->StopExplore()) co_return;
  SwitchUI(UIType::TeamUI);
  // StopExplore has put the way home into NeedTime of the shared record, so entering Start again
  // sets the count-down to that time.
  SwitchTeamUIState(TeamState::Start);
}

void RelicWindow::OnClick_BuyResItem(int itemId) { UIUtils::OpenItemDetailWindow(itemId, false); }

Ptr<YiJiTargetInfo> RelicWindow::SelectedEntry() const {
  // Targets count from 1 and the list from 0: target 3 is Info[2]. The bound is checked on each
  // call because a refresh may shorten the list.
  if (!data || selectId < 1 || selectId > data->Info.Count()) return nullptr;
  return data->Info[selectId - 1];
}

Ptr<ArmyFormation> RelicWindow::RegularTeam(int teamId) const {
  const Ref<game::DrillGroundManager> drill = DrillGroundManager();
  if (!drill || teamId < 1) return nullptr;
  const List<Ptr<ArmyFormation>> teams = drill->GetTeams(TeamType::Regular);
  // Team numbers also start at 1, so team 2 is teams[1]; a number past the list gives none.
  return teamId <= teams.Count() ? teams[teamId - 1] : nullptr;
}

}  // namespace game
