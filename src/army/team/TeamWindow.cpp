/*
 * Shows the teams as rows and keeps them current. TeamWindow stores a received list, and
 * TeamListView gives each row its record by index, from which the row redraws all its parts.
 * OnUpdate counts time through updateState and then asks the manager for the list again;
 * UpdateTeamList, subscribed to the manager's OnListChange, takes in a new list and restarts the
 * count. A row's buttons open the team's details, or disband the team when its target is dead and
 * the player is its captain.
 */
#include "army/team/TeamWindow.h"

#include "army/TeamManager.h"
#include "army/team/TeamOpeners.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "guild/mass/GangBattleWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Teams.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(TeamListView, Component, FIELDS(list));
RECORD(TeamListItem::TransformData,
       FIELDS(self, target, infoBtn, infoBgBtn, time, buttonTxt, lbl, attackSelect, killed));
COMPONENT(TeamListItem, BaseListViewItem, FIELDS(data));
RECORD(TeamWindow::TransformData, FIELDS(listView, noObj), OPTIONAL(toggleGroup));
COMPONENT(TeamWindow, WindowBase, FIELDS(data), OPTIONAL(UpdateTime));

namespace {

constexpr TextId kDetails{4850}, kMarching{8362}, kDisband{13183}, kGathering{13184}, kArrived{13185},
    kDisbanded{13272};
constexpr int kAttackLook = 1;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

Ref<TeamManager> Teams() {
  const Ref<GameDocument> document = Document();
  return document && document->TeamManager ? document->TeamManager : nullptr;
}

// Gives 0 until the player's data is there; IsCaptain then compares the team's PlayerId with 0.
int64_t OwnId() {
  const Ref<GameDocument> document = Document();
  return document && document->PlayerManager && document->PlayerManager->mPlayerData
             ? document->PlayerManager->mPlayerData->Id
             : 0;
}

}  // namespace

// ---- The list

void TeamListView::ShowData(List<Ptr<TeamListInfo>> datas) {
  // Stored before UpdateList runs, because the list widget receives only indices and each row
  // reads its record from here when it is filled.
  teamDatas = std::move(datas);
  List<int> indices;
  for (int i = 0; i < teamDatas.Count(); ++i) indices.push_back(i);
  list->UpdateList<int, TeamListItem>(std::move(indices),
                                      {this, [this](const int& i, Ref<TeamListItem> row) { SetItemData(row, i); }});
}

void TeamListView::SetItemData(Ref<TeamListItem> item, int index) {
  // Indices are checked against the current teamDatas: with 3 teams, an index of 3 is ignored and
  // the row keeps what it showed.
  if (!item || index < 0 || index >= teamDatas.Count()) return;
  item->SetTeam(teamDatas[index], index);
}

// ---- One team

bool TeamListItem::IsEnd() const { return teamData && teamData->TarDie == 1; }

bool TeamListItem::IsCaptain() const { return teamData && teamData->PlayerId == OwnId(); }

// State alone isn't enough: NeedTime is compared with the client clock in milliseconds, so with
// NeedTime at 5000 this is true at 4999 and false at 5000, even while State is still 1.
bool TeamListItem::IsArmyWorking() const {
  return teamData && teamData->State == 1 && UIUtils::ClientTimeMillisecond() < teamData->NeedTime;
}

void TeamListItem::SetData(const std::any& value, Ref<ListView> listView) {
  BaseListViewItem::SetData(value, listView);
  FitWidth();
}

// As wide as the list, so that the action button keeps to the right edge on every screen. A list that has just opened
// is measured in its first frame.
Task<> TeamListItem::FitWidth() {
  if (!mListView) co_return;
  if (mListView->node->Size().x <= 0) co_await WaitForUpdate(this);
  // Tested again because the list reference may have changed during the wait. A width that is
  // still 0 leaves the row's size alone, and the height is kept in either case.
  if (mListView && mListView->node->Size().x > 0) node->SetSize(Vec2(mListView->node->Size().x, node->Size().y));
}

// Both buttons run the same action. OnDisable must remove these handlers, or a row enabled a
// second time would act twice on one tap.
void TeamListItem::OnEnable() {
  data.infoBtn->onClick.Add(this, [this] { ActionBtn(); });
  data.infoBgBtn->onClick.Add(this, [this] { ActionBtn(); });
}

void TeamListItem::OnDisable() {
  data.infoBtn->onClick.RemoveAll(this);
  data.infoBgBtn->onClick.RemoveAll(this);
}

void TeamListItem::SetTeam(Ptr<TeamListInfo> team, int index) {
  rowIndex = index;
  teamData = std::move(team);
  // A null team is stored but not drawn, so the setters called from SetTeamData can read teamData
  // without testing it.
  if (teamData) SetTeamData();
}

void TeamListItem::SetTeamData() {
  SetSelfInfo();
  SetTarInfo();
  SetAttackOrDefence();
  SetBtnText();
  // Comes before SetCountDownTime, whose end callback writes to the same lbl and must not be
  // overwritten by this text.
  SetStateText();
  SetCountDownTime();
  SetKilled();
}

void TeamListItem::SetSelfInfo() {
  // A team without Att is drawn from a default record, which replaces what the recycled row showed
  // before. SetTarInfo treats a missing Def the same way.
  const TeamUnitHallInfo empty;
  const TeamUnitHallInfo& att = teamData->Att ? *teamData->Att : empty;
  // The leader's name reads as the lord wrote it.
  data.self->SetData(att.Head, UIUtils::PlayerTextInRich(att.Name),
                     Format("{0}/{1}", teamData->CurrNum, teamData->MaxNum), Format("{0}", att.Power), true);
  data.self->SetCord(att.Posx, att.Posy, true);
}

void TeamListItem::SetTarInfo() {
  const TeamUnitHallInfo empty;
  const TeamUnitHallInfo& def = teamData->Def ? *teamData->Def : empty;
  // A lord who is the target, and his guild, read as they wrote them.
  data.target->SetData(def.Head, UIUtils::PlayerTextInRich(def.Name), UIUtils::PlayerTextInRich(def.GangName),
                       Format("{0}", def.Power), false);
  data.target->SetCord(def.Posx, def.Posy, true);
}

void TeamListItem::SetAttackOrDefence() { data.attackSelect->Show(kAttackLook); }

void TeamListItem::SetBtnText() {
  data.buttonTxt->SetText(ToLanguage(IsEnd() && IsCaptain() && !IsArmyWorking() ? kDisband : kDetails));
}

void TeamListItem::SetStateText() { data.lbl->SetText(ToLanguage(IsArmyWorking() ? kMarching : kGathering)); }

void TeamListItem::SetCountDownTime() {
  if (IsArmyWorking()) {
    UIUtils::SetCountDownTimeWithEnd(data.time, teamData->NeedTime,
                                     {this, [this] { data.lbl->SetText(ToLanguage(kArrived)); }});
    return;
  }
  // A recycled row may still be counting down for its previous team, and that countdown would
  // write over the text set next. The division turns 90000 into 90.
  UIUtils::StopCountDownText(data.time);
  data.time->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(teamData->NeedTime / 1000), false));
}

void TeamListItem::SetKilled() { data.killed->SetActive(IsEnd()); }

Task<> TeamListItem::ActionBtn() {
  if (IsEnd() && IsCaptain()) {
    co_await CancelBtn();
  } else {
    co_await DetailInfoBtn();
  }
}

Task<> TeamListItem::CancelBtn() {
  const Ref<TeamManager> teams = Teams();
  if (!teams || !teamData) co_return;
  // The tip depends on a true result. The row itself isn't changed here; it is redrawn when a new
  // list arrives.
  if (co_await teams->CancelTeam(teamData->TeamId)) UIUtils::SimpleTips(ToLanguage(kDisbanded), 0.6f, 1.2f);
}

Task<> TeamListItem::DetailInfoBtn() {
  if (!teamData) co_return;
  // Only the id is passed on, so the details come from the reply to GetTeamInfo and not from this
  // row's record.
  co_await UIUtils::OpenTeamInfoWindow(teamData->TeamId);
}

Task<> TeamListItem::UpdateList() {
  // The window is looked up after the wait, so what counts is whether it is open then, not at the
  // time of the call.
  co_await WaitForSeconds(this, 1);
  // The guild war's lists show this team too: refreshed while their window is open.
  if (const Ref<GangBattleWindow> battle = UIManager::Instance().FindWindow<GangBattleWindow>();
      battle && battle->node->ActiveInHierarchy()) {
    co_await battle->UpdateLists();
  }
}

// ---- The window

void TeamWindow::DoEnable() {
  WindowBase::DoEnable();
  // None keeps OnUpdate idle until a list arrives or DoReactive asks for one. ShowData has to come
  // after this, since a WaitStart set earlier would be lost.
  updateState = UpdateState::None;
  // toggleGroup is registered as optional, hence the test here and in DoDisable.
  if (data.toggleGroup) data.toggleGroup->OnSelect = {this, [this](std::string index) { ToggleGroup(index); }};
  if (const Ref<TeamManager> teams = Teams()) teams->OnListChange.Add(this, &TeamWindow::UpdateTeamList);
}

void TeamWindow::DoDisable() {
  WindowBase::DoDisable();
  // Leaves Updating, so a request still under way at closing doesn't make a later UpdateLists
  // return at once.
  updateState = UpdateState::WaitStart;
  if (data.toggleGroup) data.toggleGroup->OnSelect = {};
  if (const Ref<TeamManager> teams = Teams()) teams->OnListChange.Remove(this, &TeamWindow::UpdateTeamList);
}

void TeamWindow::DoReactive() {
  WindowBase::DoReactive();
  // Asks at once instead of waiting for the running count to end.
  UpdateLists();
}

void TeamWindow::ShowData(Ptr<SC_TeamListInfo> list) { UpdateTeamList(std::move(list)); }

void TeamWindow::UpdateTeamList(Ptr<SC_TeamListInfo> list) {
  listData = std::move(list);
  // A null list counts as an empty one: noObj is shown and the view gets an empty list, so no old
  // teams stay in it.
  const bool none = !listData || listData->Info.empty();
  data.noObj->SetActive(none);
  data.listView->ShowData(listData ? List<Ptr<TeamListInfo>>(listData->Info) : List<Ptr<TeamListInfo>>{});
  StartUpdate();
}

void TeamWindow::StartUpdate() { updateState = UpdateState::WaitStart; }

Task<> TeamWindow::UpdateLists() {
  // Updating works as a lock that keeps a second request from starting while one is under way.
  if (updateState == UpdateState::Updating) co_return;
  const Ref<TeamManager> teams = Teams();
  if (!teams) co_return;
  updateState = UpdateState::Updating;
  co_await teams->GetTeamList(0);
  // UpdateTeamList may have set WaitStart during the wait, and a count may already be running, so
  // only a state still at Updating is changed. Without this step, a request that brought no list
  // would leave the lock set and stop the periodic requests.
  if (updateState == UpdateState::Updating) updateState = UpdateState::WaitStart;
}

// The tabs show the same list.
void TeamWindow::ToggleGroup(std::string index) { (void)index; }

void TeamWindow::OnUpdate() {
  switch (updateState) {
    case UpdateState::WaitStart:
      currentTime = 0;
      updateState = UpdateState::CountDown;
      break;
    case UpdateState::CountDown:
      // Unscaled time keeps the interval the same when the game's time scale changes. With
      // UpdateTime at 10, the request goes out in the first frame that takes the sum above 10.
      currentTime += Time::UnscaledDelta();
      if (currentTime > UpdateTime) {
        UpdateLists();
        // UpdateLists leaves the state at CountDown when there is no manager; clearing the time
        // here makes the next attempt wait a full interval instead of one frame.
        currentTime = 0;
      }
      break;
    case UpdateState::None:
    case UpdateState::Updating: break;
  }
}

}  // namespace game
