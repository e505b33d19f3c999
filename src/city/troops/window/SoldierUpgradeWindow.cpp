/*
 * Fills the window with soldier totals, their combined power and the list of idle soldiers, and
 * promotes the idle kinds that qualify with one request. RefreshSoldiers does all the drawing,
 * reading the soldier manager anew each time; it runs when the window is enabled and is also
 * handed to the drill ground manager as the callback of the promotion request. The remaining
 * clicks close the window or pass on to the shared navigation helpers.
 */
#include "city/troops/window/SoldierUpgradeWindow.h"

#include "army/DrillGroundManager.h"
#include "city/hospital/HospitalManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "config/army/Armies.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Training.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/lists/ListView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(SoldierUpgradeWindow::UI, FIELDS(allSoldier, citySoldier, woundedSoldier, soldierPower, listView));
COMPONENT(SoldierUpgradeWindow, WindowBase, FIELDS(ui, _window1, _window2),
          ACTIONS(OnClick_SendLevelUp, OnClick_CloseWindow, OnClick_GotoCamp, OnClick_GotoHospital));

namespace {
constexpr TextId kNoneToPromote{11108};
constexpr TextId kNonePromotable{11109};

SoldierManager& Troops() { return *GameDocument::Instance()->SoldierManager; }

int64_t Sum(const List<Ptr<Soldier>>& list) {
  int64_t sum = 0;
  for (const auto& soldier : list) sum += soldier->num;
  return sum;
}
}  // namespace

// Changes of the idle soldiers come through the drill ground manager while the window is open.
void SoldierUpgradeWindow::DoEnable() {
  WindowBase::DoEnable();
  RefreshSoldiers();
}

void SoldierUpgradeWindow::RefreshSoldiers() {
  int64_t power = 0;
  bool overflowed = false;
  const auto all = Troops().GetAllSoldier();
  for (const auto& soldier : all) {
    // A kind without a config row adds no power, though it still counts in the totals below.
    const auto row = soldier->staticData();
    if (!row) continue;
    const auto part = static_cast<int64_t>(row->Power * static_cast<float>(soldier->num));
    // Once the flag is set the addition is skipped, so no later row can clear it and the label
    // shows the infinity sign instead of a wrapped sum.
    overflowed = overflowed || __builtin_add_overflow(power, part, &power) || power < 0;
  }
  ui.allSoldier->SetText(std::to_string(Sum(all)));
  ui.citySoldier->SetText(std::to_string(Sum(Troops().GetIdleSoldier())));
  ui.woundedSoldier->SetText(std::to_string(Sum(Troops().GetInjuredSoldier())));
  ui.soldierPower->SetText(overflowed ? "<size=36>∞</size>" : std::to_string(power));
  rows_ = New<List<Ptr<Soldier>>>(Troops().GetIdleSoldier());
  ui.listView->UpdateList(rows_);
  // Exactly one of the two nodes is active. The choice goes by list entries, not by soldiers: a
  // kind listed with a count of 0 still brings up _window1.
  _window1->SetActive(!rows_->empty());
  _window2->SetActive(rows_->empty());
}

void SoldierUpgradeWindow::OnClick_SendLevelUp() {
  const auto& idle = Troops().GetIdleSoldier();
  // Two refusals are kept apart: no idle soldiers at all, tested here, and idle soldiers of which
  // no kind qualifies, tested after the message is built.
  if (std::ranges::none_of(idle, [](const Ptr<Soldier>& s) { return s->num > 0; })) {
    return UIUtils::SimpleTips(ToLanguage(kNoneToPromote));
  }
  CS_SoldUpLevel message;
  for (const auto& soldier : idle) {
    if (soldier->CanPromoted()) {
      // A kind is sent with its whole idle count; there is no partial promotion.
      message.SoldUp.push_back(New<SoldBean>(SoldBean{.SoldId = soldier->soldierId, .SoldNum = soldier->num}));
    }
  }
  if (message.SoldUp.empty()) return UIUtils::SimpleTips(ToLanguage(kNonePromotable));
  GameDocument::Instance()->DrillGroundManager->Send_SoldierLevelUp(message,
                                                                    Action(this, [this] { RefreshSoldiers(); }));
}

void SoldierUpgradeWindow::OnClick_CloseWindow() { FinishWindow(); }

void SoldierUpgradeWindow::OnClick_GotoCamp() { UIUtils::GotoSoldierCamp(); }

void SoldierUpgradeWindow::OnClick_GotoHospital() { UIUtils::GotoHospital(); }

}  // namespace game
