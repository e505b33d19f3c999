/*
 * Drives the repair cards and the window that lists a repair's costs. A card is given its state
 * and remaining time, counts down on its own timer, and asks before sending the quick repair. The
 * cost window hides its rows when enabled, SetCost brings back the ones in use, and confirming
 * runs the callback and closes.
 */
#include "city/wall/WallRepairViews.h"

#include "city/wall/WallManager.h"
#include "common/time/Timer.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Wall.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

// A card shows what its layout needs; only the name, the icon and the cost are always there.
RECORD(WallDefItem::UI, FIELDS(name, repairCost, icon),
       OPTIONAL(countDown, durable, durableValue, lockObj1, lockObj2, repairObj1, repairObj2, repairObj3));
COMPONENT(WallDefItem, Component, FIELDS(ui), OPTIONAL(id), ACTIONS(OnClick_Repair, OnClick_QuickRepair));
RECORD(WallRepairWindow::Cost, FIELDS(cost, yes, btn));
RECORD(WallRepairWindow::UI, FIELDS(costs));
COMPONENT(WallRepairWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_Confirm, OnClick_BuyResource, OnClose));

namespace {
constexpr int kQuickRepair = 2;
constexpr int kFirstCostResource = 12;  // copper; then food, wood, stone and iron
constexpr TextId kAskQuickRepair{10698};
constexpr std::string_view kShort = "TY097_Cha01", kEnough = "TY096_GouXuan02";
}  // namespace

void WallDefItem::OnFirstFrame() { manager = GameDocument::Instance()->WallManager; }

// A disabled card stops counting, and only another SetTime starts it again.
void WallDefItem::OnDisable() { TryKill(timer); }

void WallDefItem::SetData(const Ptr<WallDefenseData>& state) { data = state; }

void WallDefItem::SetTime(int32_t time) {
  countTime = time;
  // The old timer has to go first: two running at once would both lower countTime and make it fall
  // too fast.
  TryKill(timer);
  timer = Timer::Repeat(static_cast<float>(time), 1, Timer::Handler(this, [this](Timer&) {
                          if (ui.countDown)
                            ui.countDown->SetText(UIUtils::ToTimespanFormatStrInShort(countTime, false));
                          // Lowered after the text is set, so a time of 3 shows as 3, 2, 1 on
                          // successive ticks, and it never drops below 0.
                          if (countTime > 0) --countTime;
                        }));
}

void WallDefItem::OnClick_QuickRepair() {
  // Taken from the label itself, so the question names the same cost as the card.
  const std::string cost = ui.repairCost ? std::string(ui.repairCost->Value()) : std::string();
  UIUtils::MsgWindowAsk(FormatText(kAskQuickRepair, cost),
                        Action(this,
                               [this] {
                                 // The manager is cached on the first frame; a click before that
                                 // looks it up directly.
                                 if (const auto wall = manager ? manager : GameDocument::Instance()->WallManager) {
                                   wall->Send_Repair(kQuickRepair);
                                 }
                               }),
                        {});
}

void WallRepairWindow::DoEnable() {
  WindowBase::DoEnable();
  for (Cost& row : ui.costs) {
    // Hides the label's parent and with it the whole row. SetCost must therefore come after
    // enabling, or its row would be hidden again.
    if (row.cost) row.cost->node->Parent()->SetActive(false);
  }
}

void WallRepairWindow::SetCost(Cost& cost, int index, int costValue) {
  cost.cost->node->Parent()->SetActive(true);
  // Rows follow the order of the resource types: index 0 is type 12, copper, and index 2 is type
  // 14, wood.
  const auto type = static_cast<ItemResType>(index + kFirstCostResource);
  const auto entry = GameDocument::Instance()->PlayerManager->ResourceDataDic.Find(type);
  // A resource the player has no entry for counts as 0.
  const int held = entry && *entry ? (*entry)->Num() : 0;
  cost.cost->SetText(UIUtils::ResourceFormatByInt(held) + "/" + UIUtils::ResourceFormatByInt(costValue));
  // Holding exactly the cost is enough: at a cost of 500, holding 500 shows the kEnough icon
  // without the button, while 499 shows kShort with it.
  cost.yes->SetSprite(UIUtils::GetIconByString(held < costValue ? kShort : kEnough));
  cost.yes->SetNativeSize();
  cost.btn->SetActive(held < costValue);
}

void WallRepairWindow::OnClick_BuyResource(int /*type*/) {}

void WallRepairWindow::OnClose() { FinishWindow(); }

void WallRepairWindow::OnClick_Confirm() {
  // Runs while the window is still open; with no callback set, confirming just closes it.
  if (callback) callback();
  FinishWindow();
}

}  // namespace game
