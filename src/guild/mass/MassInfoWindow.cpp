/*
 * Shows one rally or one call for help with its members, and lets the player join, help or cancel.
 * ShowMassData and ShowHelpInfo are the two ways in; each stores its reply, fills the list, finds
 * the player's own unit and sets the button. isMass records which of the two is shown and steers
 * every later step: pushed updates, the map jump, the button and the chosen army. Joining or
 * helping goes through the army picker, then a request, then a fresh fetch that redraws the
 * window. The openers at the end fetch details first and open the window only when they came.
 */
#include "guild/mass/MassInfoWindow.h"

#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "city/watchtower/WarningTowerManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/mass/MassManager.h"
#include "guild/mass/MassWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Rallies.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(MassInfoListView, Component, FIELDS(list));
COMPONENT(MassInfoListItem, BaseListViewItem, FIELDS(head, infoBtn, leaderMark, leaderLbl, state, timeText),
          ACTIONS(InfoBtn));
COMPONENT(MassInfoWindow, WindowBase,
          FIELDS(listView, actionObj, actionLbl, timeLbl, timeTitleLbl, timeFill, nameLbl, posLbl, countLbl, titleLbl),
          ACTIONS(GoMap, ActionBtn, Close));

namespace {

constexpr TextId kMassEnded{10401}, kHelpEnded{10403};
constexpr TextId kJoin{11010}, kLeader{11014}, kCaptain{11016}, kNoArmy{11017}, kCancel{11018}, kMassTitle{11019};
constexpr TextId kHelping{11020}, kHelpTitle{11021}, kConfirm{11022}, kHelped{11023}, kHelpFailed{11024};
constexpr TextId kGatheringEnds{31214}, kAttackLands{31721};
constexpr TextId kJoined{11025}, kJoinFailed{11026}, kCancelled{11027}, kCancelFailed{11028}, kGathered{11029};

MassManager& Mass() { return *GameDocument::Instance()->MassManager; }
WarningTowerManager& Tower() { return *GameDocument::Instance()->WarningTowerManager; }
int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
int64_t OwnId() {
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  // 0 stands for no player data loaded yet.
  return player ? player->Id : 0;
}

void FillHead(UIHeadItem& head, const MassUnitInfo& unit) {
  // The name is passed empty and written by the next call, which draws it as player text. The
  // guild stays empty.
  head.SetData(unit.Head, {}, {}, std::to_string(unit.Power), false);
  UIUtils::SetPlayerText(head.NameLbl, unit.Name);
}

}  // namespace

// ---- The member list

void MassInfoListView::ShowData(const List<Ptr<MassUnitInfo>>& data, bool mass) {
  // Stored before the update because the row callback finds each index in this copy.
  units = data;
  isMass = mass;
  list->UpdateList<Ptr<MassUnitInfo>, MassInfoListItem>(
      New<List<Ptr<MassUnitInfo>>>(units), {this, [this](const Ptr<MassUnitInfo>& unit, Ref<MassInfoListItem> row) {
                                              if (row) row->ShowData(unit, units.IndexOf(unit), isMass);
                                            }});
  // Each call puts the list back to its start, also when a pushed update redraws the same rally.
  list->SetRootPosY(0);
  list->RefreshAllItems();
}

void MassInfoListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

void MassInfoListItem::ShowData(Ptr<MassUnitInfo> data, int row, bool mass) {
  unit = std::move(data);
  index = row;
  isMass = mass;
  // A null unit hides the row. The fields are already replaced by then, so the row keeps nothing
  // of the unit it showed before.
  if (!unit) return node->SetActive(false);
  FillHead(*head, *unit);
  leaderMark->SetActive(unit->Lead == 1);
  leaderLbl->SetText(ToLanguage(isMass ? kLeader : kCaptain));
  // State 1 means the member's march ends later than now, state 2 that it has ended; an end equal
  // to now gives 2. The choice is made when the row is filled, while the clock below runs on.
  state->Show(unit->GoEndTime > Now() ? 1 : 2);
  SetTimeText(unit->GoEndTime);
}

void MassInfoListItem::SetTimeText(int64_t endTime) {
  // The clock component and the label sit on the same node. The callback holds the label itself
  // and tests it on each tick.
  const Ref<Text> label = timeText->node->Get<Text>();
  timeText->SetTimeWithTarMilliTimestamp(
      endTime, {this, [label](int64_t t) {
                  if (label) {
                    label->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false));
                  }
                }});
}

void MassInfoListItem::InfoBtn() {
  // Without an army there is nothing to show, so the click only writes to the log.
  if (!unit || !unit->ArmyInfo) {
    Log::Error("{}", ToLanguage(kNoArmy));
    return;
  }
  const OtherArmyInfo info{
      .PlayerId = unit->PlayerId, .Name = unit->Name, .Head = unit->Head, .ArmyInfoOne = unit->ArmyInfo};
  GameDocument::Instance()->DrillGroundManager->ShowOtherArmy(info, true, false, false);
}

// ---- The window

void MassInfoWindow::DoEnable() {
  WindowBase::DoEnable();
  Mass().OnMassInfoChange.Add(this, &MassInfoWindow::UpdateInfo);
}

void MassInfoWindow::DoDisable() {
  WindowBase::DoDisable();
  Mass().OnMassInfoChange.Remove(this, &MassInfoWindow::UpdateInfo);
}

Ptr<MassUnitInfo> MassInfoWindow::FindSelf(const List<Ptr<MassUnitInfo>>& units) {
  const int64_t own = OwnId();
  // Null when the player has no unit in the list, which the callers read as not having joined.
  return units.Find([own](const Ptr<MassUnitInfo>& unit) { return unit && unit->PlayerId == own; });
}

void MassInfoWindow::ShowLabels(std::string_view name, int32_t currNum, int32_t maxNum, int32_t x, int32_t y) {
  UIUtils::SetPlayerText(nameLbl, name);
  countLbl->SetText(Format("{0}/{1}", currNum, maxNum));
  posLbl->SetText(Format("({0},{1})", x, y));
}

void MassInfoWindow::ShowMassData(Ptr<SC_MassInfo> m) {
  if (!m) return;
  isMass = true;
  massData = m;
  ShowLabels(m->NameTar, m->CurrNum, m->MaxNum, m->Posx, m->Posy);
  listView->ShowData(List<Ptr<MassUnitInfo>>(m->Units.begin(), m->Units.end()), true);
  // Searches the list view's copy, so the list must be filled first.
  selfInfo = FindSelf(listView->units);
  const bool leader = selfInfo && selfInfo->Lead == 1;
  // Outsiders get the button to join, and the leader gets it to cancel if Type is 0. A member who
  // is not the leader has no button.
  actionObj->SetActive(!selfInfo || (leader && m->Type == 0));
  actionLbl->SetText(ToLanguage(leader ? kCancel : kJoin));
  titleLbl->SetText(ToLanguage(kMassTitle));
  timeTitleLbl->SetText(ToLanguage(kGatheringEnds));
  SetTimeText(m->StartTime, m->JijieEndTime);
}

void MassInfoWindow::ShowHelpInfo(Ptr<SC_WarnHelpInfoMore> h) {
  if (!h) return;
  isMass = false;
  helpData = h;
  ShowLabels(h->NameTar, h->CurrNum, h->MaxNum, h->Posx, h->Posy);
  listView->ShowData(List<Ptr<MassUnitInfo>>(h->Units.begin(), h->Units.end()), false);
  selfInfo = FindSelf(listView->units);
  // The defender cannot help himself and sees no button. A player already helping keeps it with
  // another label, but ActionBtn then does nothing.
  actionObj->SetActive(h->DefPlayerId != OwnId());
  actionLbl->SetText(ToLanguage(selfInfo ? kHelping : kJoin));
  titleLbl->SetText(ToLanguage(kHelpTitle));
  timeTitleLbl->SetText(ToLanguage(kAttackLands));
  SetTimeText(h->StartTime, h->JijieEndTime);
}

void MassInfoWindow::SetTimeText(int64_t startTime, int64_t endTime) {
  const int64_t span = endTime - startTime;
  const Ref<UITextTime> timeText = timeLbl->node->Get<UITextTime>();
  timeText->SetTimeWithTarMilliTimestamp(
      endTime, {this, [this, span](int64_t t) {
                  timeLbl->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false));
                  // The filled part is the time gone: start 1000 and end 5000 make a span of 4000,
                  // and with 1000 left the bar stands at 3000 / 4000 = 0.75.
                  timeFill->SetFillAmount(span < 1 ? 1.0f : static_cast<float>(span - t) / static_cast<float>(span));
                  if (t < 1) {
                    // Stopped before closing so that the clock does not run the closing and the
                    // tip again.
                    timeLbl->node->Get<UITextTime>()->Stop();
                    FinishWindow();
                    UIUtils::SimpleTips(ToLanguage(kGathered));
                  }
                }});
}

// Only the rally shown: the details of another (a list refresh, a rally opened elsewhere) leave it alone.
void MassInfoWindow::UpdateInfo(const Ptr<SC_MassInfo>& m) {
  // massData is kept when the window turns to a call for help, so isMass must be tested as well.
  if (!m || !isMass || !massData) return;
  // All three ids must match; the army and rally ids are compared together with the player's, not
  // alone.
  if (m->PlayerId != massData->PlayerId || m->ArmyId != massData->ArmyId || m->MassId != massData->MassId) return;
  ShowMassData(m);
}

void MassInfoWindow::GoMap() {
  // With no details stored for the current kind, the map opens at (0,0).
  int x = 0, y = 0;
  if (isMass && massData) {
    x = massData->Posx;
    y = massData->Posy;
  } else if (!isMass && helpData) {
    x = helpData->Posx;
    y = helpData->Posy;
  }
  WorldMapControl::Instance().EnterWorldMap(x, y, true);
}

void MassInfoWindow::ActionBtn() {
  if (!selfInfo) {
    SetArmy();
  } else if (selfInfo->Lead == 1 && isMass) {
    QuitMass();
  }
}

void MassInfoWindow::SetArmy() {
  // The picker hands the chosen army to ArmySubmit, which decides by isMass at that moment, not
  // when the picker opened.
  DrillGroundWindow::OpenPicker({this, &MassInfoWindow::ArmySubmit}, ToLanguage(kConfirm), true, true);
}

void MassInfoWindow::ArmySubmit(int army) {
  if (isMass) {
    MassBtn(army);
  } else {
    HelpBtn(army);
  }
}

Task<> MassInfoWindow::MassBtn(int army) {
  if (!massData) co_return;
  // An update may replace massData while the requests wait; this pointer keeps both requests on
  // the rally the player chose.
  const Ptr<SC_MassInfo> shown = massData;
  if (!co_await Mass().ApplyJoinMass(army, shown->PlayerId, shown->ArmyId, shown->MassId)) {
    UIUtils::SimpleTips(ToLanguage(kJoinFailed));
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kJoined));
  // Read again so that the player's own unit appears and the button changes. If nothing comes
  // back, the former details stay on screen.
  if (const auto details = co_await Mass().GetMassInfo(shown->PlayerId, shown->ArmyId, shown->MassId)) {
    ShowMassData(details);
  }
}

Task<> MassInfoWindow::HelpBtn(int army) {
  // A player who already has a unit here sends no second one.
  if (selfInfo || !helpData) co_return;
  const Ptr<SC_WarnHelpInfoMore> shown = helpData;
  // Both the request and the fetch after it name the attacker's player and army, not the
  // defender's.
  if (!co_await Tower().Help(shown->AttPlayerId, shown->AttArmyId, army)) {
    UIUtils::SimpleTips(ToLanguage(kHelpFailed));
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kHelped));
  if (const auto details = co_await Tower().GetHelpInfo(shown->AttPlayerId, shown->AttArmyId)) ShowHelpInfo(details);
}

Task<> MassInfoWindow::QuitMass() {
  if (!massData) co_return;
  // No player id is sent, since only the leader gets here. The window closes on success alone, so
  // after a refusal the leader can try again.
  if (!co_await Mass().CancelMass(massData->ArmyId, massData->MassId)) {
    UIUtils::SimpleTips(ToLanguage(kCancelFailed));
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kCancelled));
  FinishWindow();
}

void MassInfoWindow::Close() { FinishWindow(); }

// ---- Openers

Task<> UIUtils::OpenMassWindow(int64_t playerId, int32_t armyId, int64_t massId) {
  const Ptr<SC_MassInfo> details = co_await Mass().GetMassInfo(playerId, armyId, massId);
  if (!details) {
    SimpleTips(ToLanguage(kMassEnded));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<MassInfoWindow>(kMaskKeepTop)) {
    window->ShowMassData(details);
  }
}

void UIUtils::OpenMassWindow(int32_t defineId, int64_t id, int32_t monsterType, int32_t type, int32_t x, int32_t y,
                             std::string gangName) {
  // Unlike the other two openers this one asks the server for nothing: it opens MassWindow with
  // the target it was given.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<MassWindow>(kMaskHideTop)) {
    window->ShowData(defineId, id, monsterType, type, x, y, std::move(gangName));
  }
}

Task<> UIUtils::OpenMassHelpWindow(int64_t playerId, int32_t armyId, int64_t helpId) {
  (void)helpId;  // the server finds a call for help by its attacker
  const Ptr<SC_WarnHelpInfoMore> details = co_await Tower().GetHelpInfo(playerId, armyId);
  // A missing reply means only a tip, so no empty window appears.
  if (!details) {
    SimpleTips(ToLanguage(kHelpEnded));
    co_return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<MassInfoWindow>(kMaskKeepTop)) {
    window->ShowHelpInfo(details);
  }
}

}  // namespace game
