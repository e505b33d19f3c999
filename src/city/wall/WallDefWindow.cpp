/*
 * Fills the wall window from the server's report and sends repairs and switch changes through the
 * wall manager. Init looks up the table rows for the wall's present and highest level, sets the
 * bars and hands the state to UpdateDefValue. A repair's reply comes in through UpdateDefValue
 * too, which keeps the state that OnClick_Repair checks.
 */
#include "city/wall/WallDefWindow.h"

#include "city/buildings/BuildingManager.h"
#include "city/wall/WallManager.h"
#include "city/wall/WallRepairViews.h"
#include "common/text/Format.h"
#include "config/city/Buildings.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Wall.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/SmallSwitches.h"

namespace game {

RECORD(WallDefWindow::UI,
       FIELDS(HpShilder, attck, defense, hpCount, supportValue, helpContent, helpContent1, fastBtnCountdown,
              supportSlider, supportEffect, fastBtnEffect, fastBtnCountdownObj, defItem));
COMPONENT(WallDefWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Repair, OnClose));
COMPONENT(WallArmyWindow, WindowBase, FIELDS(autoSoldier, priority), ACTIONS(OnClick_AutoSoldier, OnClick_Priority));

namespace {
constexpr int kWall = 1007;
constexpr TextId kHelp{10496}, kHelp1{10497};
constexpr TextId kAskRepair{10701};
constexpr TextId kFull{10702};
constexpr int64_t kAskAgainAfter = 500;

WallManager& Manager() { return *GameDocument::Instance()->WallManager; }
}  // namespace

void WallDefWindow::Init(const Ptr<SC_WallDefenseInfo>& info) {
  const auto wall = GameDocument::Instance()->BuildingManager->GetBuildingDataById(kWall, false);
  // A wall that is not found, or has no data yet, counts as level 1.
  const int level = wall && wall->buildingData ? wall->buildingData->Level : 1;
  wallDefine = ToWallDefine(level);
  const auto building = ToBuildingConfigDefine(kWall);
  // The highest level's row gives the attack and defence bars their upper end, so they show how
  // far the wall can still grow.
  maxWallDefine = ToWallDefine(building ? building->Maxlevel : level);
  // With no row for the level the window stays unfilled, and OnClick_Repair returns at once on the
  // empty wallDefine.
  if (!wallDefine) return;
  ui.HpShilder->Init(static_cast<float>(info->Data ? info->Data->Hp : 0), 0,
                     static_cast<float>(wallDefine->DefenseNum));
  InitHelp();
  InitUI(info->CurrFly);
  if (info->Data) UpdateDefValue(info->Data);
}

void WallDefWindow::InitHelp() {
  ui.helpContent->SetText(ToLanguage(kHelp));
  ui.helpContent1->SetText(ToLanguage(kHelp1));
}

void WallDefWindow::InitUI(int32_t supportValue) {
  ui.supportValue->SetText(Format("{0}", supportValue));
  // A wall without a gauge shows it empty.
  const float share =
      wallDefine->Fly == 0 ? 0.0f : static_cast<float>(supportValue) / static_cast<float>(wallDefine->Fly);
  // Maps the share 0 to 1 onto a fill of 0.06 to 0.94, and the effect turns along with it: a
  // half-full gauge gives a fill of 0.5 and a turn of -156.3 degrees.
  ui.supportSlider->SetFillAmount(share * 0.88f + 0.06f);
  ui.supportEffect->SetLocalEuler({0, 0, share * -312.6f});
  const auto top = maxWallDefine ? maxWallDefine : wallDefine;
  ui.attck->Init(static_cast<float>(wallDefine->Att), 0, static_cast<float>(top->Att));
  ui.defense->Init(static_cast<float>(wallDefine->Def), 0, static_cast<float>(top->Def));
}

// Needs wallDefine, so Init must have found the level's row before. The countdown shows only while
// the wall is damaged and NormalFreeTime, in milliseconds of server time, lies ahead.
void WallDefWindow::UpdateDefValue(const Ptr<WallDefenseData>& state) {
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  const bool damaged = state->Hp < wallDefine->DefenseNum;
  if (damaged && now < state->NormalFreeTime) {
    ui.fastBtnCountdownObj->SetActive(true);
    const Ref<WallDefWindow> self = this;
    // Runs half a second past NormalFreeTime, so that small clock differences don't make the
    // request arrive too early. The request then brings a fresh state through Init.
    UIUtils::SetCountDownTimeWithEnd(ui.fastBtnCountdown, state->NormalFreeTime + kAskAgainAfter, Action(this, [self] {
                                       Manager().Send_RequestData();
                                       self->ui.fastBtnCountdownObj->SetActive(false);
                                     }));
  } else {
    ui.fastBtnCountdownObj->SetActive(false);
  }
  data = state;
  ui.fastBtnEffect->SetStatus(!damaged, !damaged);
  ui.HpShilder->SetValue(state->Hp, true);
  ui.hpCount->SetText(Format("{0}/{1}", state->Hp, wallDefine->DefenseNum));
}

void WallDefWindow::OnClick_Repair(int type) {
  if (!data || !wallDefine) return;
  // Judged by the last reported state: a full wall gets a tip and no question, and otherwise the
  // request goes out only once the player agrees.
  if (data->Hp >= wallDefine->DefenseNum) return UIUtils::SimpleTips(ToLanguage(kFull));
  UIUtils::MsgWindowAsk(ToLanguage(kAskRepair), Action(this, [type] { Manager().Send_Repair(type); }), {});
}

void WallDefWindow::OnClose() { FinishWindow(); }

void WallArmyWindow::InitSwitch(int autoValue, int priorityValue) {
  autoSoldier->SetSwitch(autoValue);
  priority->SetSwitch(priorityValue);
}

void WallArmyWindow::OnClick_AutoSoldier(int value) {
  // Each switch sends just its own value, so changing one can't overwrite the other with an
  // outdated setting.
  Manager().Send_WallSetting(value, -1);
  // A refused switch stays where the player moved it.
  autoSoldier->OnClick_SelectBtn(value);
}

void WallArmyWindow::OnClick_Priority(int value) {
  Manager().Send_WallSetting(-1, value);
  priority->OnClick_SelectBtn(value);
}

}  // namespace game
