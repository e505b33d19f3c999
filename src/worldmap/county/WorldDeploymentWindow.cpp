/*
 * Fills the window of one system army and sends the request to replenish its soldiers. Init keeps
 * the message and its first army, then Refresh writes the labels, the group list and the button
 * states from those two. A click passes through OnClick_Recruit, which compares the player's items
 * with the army's costs, asks for confirmation when gold is chosen, and ends in SendRecruit.
 * Sending leaves the labels as they are; new values appear when Init is given another message.
 */
#include "worldmap/county/WorldDeploymentWindow.h"

#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/county/CountyManager.h"

namespace game {

COMPONENT(DeploymentArmyItem, EasyGridItem, FIELDS(heroShow, soldierName, soldierCount));
RECORD(WorldDeploymentWindow::UI,
       FIELDS(powerValue, woodValue, foodValue, ironValue, stoneValue, armyList, cost, needTime, goldBtn, normalBtn));
COMPONENT(WorldDeploymentWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Recruit, OnClick_Close));

namespace {

constexpr int32_t kForResources = 0, kForGold = 1;
constexpr TextId kLackResources{13080}, kAskGold{12883};

// A position past the end of the cost list, or a null entry, reads as 0: with two entries,
// positions 2 and 3 both give "0".
std::string CostAt(const SysArmyInfo& army, int index) {
  return fmt::format("{0}", index < army.Xiaohao.Count() && army.Xiaohao[index] ? army.Xiaohao[index]->ItemNum : 0);
}

}  // namespace

void DeploymentArmyItem::SetData(const std::any& data) {
  // The pointer form of any_cast yields null for another type instead of throwing, and the row
  // then keeps what it showed.
  const auto* entry = std::any_cast<Ptr<SysArmyGroupInfo>>(&data);
  if (!entry || !*entry) return;
  const SysArmyGroupInfo& group = **entry;
  if (heroShow) heroShow->SetHero(group.HeroId, group.Level);
  // A soldier kind missing from the table blanks the name, so an earlier one does not linger.
  const Maybe<const SoldierDefine> kind = ToSoldierDefine(group.SoldId);
  if (soldierName) soldierName->SetText(kind ? ToLanguage(kind->NameId) : std::string());
  if (soldierCount) soldierCount->SetText(fmt::format("{0}/{1}", group.SoldNum, group.SoldNumMax));
}

void WorldDeploymentWindow::Init(const Ptr<SC_SysArmyDef>& message) {
  // Checked before anything is stored, so a bad message leaves the previous army in place and
  // Refresh can dereference both pointers.
  if (!message || message->ArmyRobot.empty() || !message->ArmyRobot[0]) {
    Log::Error("收到的ArmyRobot消息错误，刷新界面失败");
    return;
  }
  data = message;
  armyData = message->ArmyRobot[0];
  Refresh();
}

void WorldDeploymentWindow::Refresh() {
  const SysArmyInfo& army = *armyData;
  if (ui.powerValue) ui.powerValue->SetText(fmt::format("{0}", army.Power));
  // By position, whatever the items.
  if (ui.ironValue) ui.ironValue->SetText(CostAt(army, 0));
  if (ui.foodValue) ui.foodValue->SetText(CostAt(army, 1));
  if (ui.woodValue) ui.woodValue->SetText(CostAt(army, 2));
  if (ui.stoneValue) ui.stoneValue->SetText(CostAt(army, 3));
  List<Ptr<SysArmyGroupInfo>> groups;
  for (const Ptr<SysArmyGroupInfo>& group : army.Sold) {
    if (group) groups.push_back(group);
  }
  if (ui.armyList) ui.armyList->UpdateList(groups);
  const Maybe<const MapCityDefine> city = ToMapCityDefine(data->Cityid);
  if (ui.cost) ui.cost->SetText(fmt::format("{0}", city ? city->SysArmySoldGold : 0));
  if (ui.needTime) {
    ui.needTime->SetActive(army.SoldEndTime > 0);
    if (army.SoldEndTime > 0) {
      UIUtils::SetCountDownTimeWithEnd(ui.needTime, army.SoldEndTime, {this, [this] {
                                                                         if (ui.needTime) ui.needTime->SetActive(false);
                                                                       }});
    }
  }
  // With no costs both buttons get true; a running replenishment gives it to the normal button
  // alone. With costs listed, an end at 8000 ms and server time 5000 ms, gold gets false and
  // normal true.
  const bool noCost = army.Xiaohao.empty();
  const bool replenishing = ServerConnector::GameSvrTime().ClientTimeMillisecond() < army.SoldEndTime;
  if (ui.goldBtn) ui.goldBtn->SetStatus(noCost, noCost);
  if (ui.normalBtn) ui.normalBtn->SetStatus(noCost || replenishing, noCost || replenishing);
}

void WorldDeploymentWindow::OnClick_Recruit(int32_t type) {
  if (!armyData || !data) return;
  // Comes before the type is looked at, so the listed items are required for gold as well.
  if (!CheckResouce()) {
    UIUtils::MsgWindowConfirm(ToLanguage(kLackResources), {});
    return;
  }
  if (type == kForGold) {
    // Nothing is sent here; the request leaves from the dialog's callback.
    UIUtils::MsgWindowAsk(ToLanguage(kAskGold), {this, [this] { SendRecruit(kForGold); }}, {});
  } else if (type == kForResources) {
    SendRecruit(kForResources);
  }
}

// The pointers are tested again because the gold path arrives later, from the dialog.
void WorldDeploymentWindow::SendRecruit(int32_t type) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->DeploymentManager || !armyData || !data) return;
  document->DeploymentManager->Send_RequestRecruit(armyData->ArmyId, data->Cityid, type);
}

// An empty cost list passes, as all_of holds for no elements, and owning exactly the amount is
// enough.
bool WorldDeploymentWindow::CheckResouce() const {
  if (!armyData) return false;
  return std::ranges::all_of(armyData->Xiaohao, [](const Ptr<Xiaohao>& cost) {
    return !cost || UIUtils::GetItemNumByConfigId(cost->ItemId) >= cost->ItemNum;
  });
}

void WorldDeploymentWindow::OnClick_Close() { Close(); }

void WorldDeploymentWindow::Close() { FinishWindow(); }

}  // namespace game
