/*
 * Drives a tabbed window of automation tools and its overview tab. Show reads the player's VIP
 * level and month card and either closes with a tip or builds one toggle per entry of RightViews
 * and selects the first. A toggle holds just a name and the window; its Selected call hands the
 * name to OnToggleSelected, which shows the matching view and hides the others. Showing a view
 * also calls its Refresh, so the overview asks the server for its list again on every such call.
 */
#include "city/hud/AuxiliaryToolWindow.h"

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/city/Automation.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

constexpr TextId kOn{10652}, kOff{10656}, kNothingUnlocked{10668};
constexpr int32_t kBuyBuild = 4;
constexpr int kVipKind = 1, kMonthKind = 2;

class AuxiliaryToolToggleData : public IToggleListData {
 public:
  AuxiliaryToolToggleData(std::string name, Ref<AuxiliaryToolWindow> window)
      : NameStr(std::move(name)), Window(window) {}

  std::string Name() override { return NameStr; }
  bool Selected() override {
    if (Window) Window->OnToggleSelected(NameStr);
    return true;
  }

  std::string NameStr;
  Ref<AuxiliaryToolWindow> Window;
};

// Tests one unlock pair, x being the kind and y its argument. The pair (1, 3) needs VIP 3 or
// higher, and (2, 1) needs mCard to be exactly 1. Every other pair counts as met, including kind 2
// with a y other than 1.
bool Holds(IntPair condition, int vip, int mCard) {
  if (condition.x == kVipKind) return vip >= condition.y;
  if (condition.x == kMonthKind && condition.y == 1) return mCard == 1;
  return true;
}

}  // namespace

COMPONENT(AuxiliaryToolRightBase, Component, OPTIONAL(AutoConfigType, Name));

// The node is activated before the reload starts. The task from Refresh is not awaited, so this
// returns without waiting for the server's reply.
void AuxiliaryToolRightBase::SetShow(bool isShow) {
  node->SetActive(isShow);
  if (isShow) Refresh();
}

Task<> AuxiliaryToolRightBase::Refresh() { co_return; }

RECORD(IntAndString, OPTIONAL(type, Name));
COMPONENT(AutoToolOverviewItem, Component, FIELDS(Text1To4, InOpenShowObj, InCloseShowObj), OPTIONAL(IntAndStrings),
          ACTIONS(OnButtonClicked));

void AutoToolOverviewItem::Show(Ptr<AutoToolProInfo> info) {
  _info = std::move(info);
  std::string name;
  // The first entry of the type wins; without one the name stays empty and both name texts are
  // blank.
  for (const IntAndString& entry : IntAndStrings) {
    if (entry.type == _info->Type) {
      name = entry.Name;
      break;
    }
  }
  const bool open = _info->Open == 1;
  Text1To4[0]->SetText(name);
  Text1To4[1]->SetText(ToLanguage(open ? kOn : kOff));
  Text1To4[2]->SetText(Format("{0}/{1}", _info->CurTime, _info->TotalTime));
  Text1To4[3]->SetText(name);
  InOpenShowObj->SetActive(open);
  InCloseShowObj->SetActive(!open);
}

Task<> AutoToolOverviewItem::OnButtonClicked(int openState) { return RequestOpen(openState); }

Task<> AutoToolOverviewItem::RequestOpen(int openState) {
  if (!_info) co_return;
  // The record is held locally across the wait because Show can replace _info meanwhile; the reply
  // has to change the record that the request was about.
  const Ptr<AutoToolProInfo> info = _info;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_CtrlAutoTool{.Type = static_cast<AutoConfigType>(info->Type), .Open = openState}, true);
  // The switch moves only once the server answers with State 1. After a failed request or another
  // state, the row keeps showing the old setting.
  if (!reply.IsSuccess() || reply.Result->State != 1) co_return;
  info->Open = openState;
  Show(info);
}

COMPONENT(AuxiliaryToolAll, AuxiliaryToolRightBase, FIELDS(EmptyObj, ItemMod));

Task<> AuxiliaryToolAll::Refresh() {
  const auto reply = co_await SendWithAwaiter<SC_GetAllAutoToolInfo>(this, CS_GetAllAutoToolInfo{}, true);
  if (!reply.IsSuccess()) {
    EmptyObj->SetActive(true);
    co_return;
  }
  // The pool is created on the first successful reply and kept. Recycling before the loop lets the
  // rows be reused instead of piling up with each refresh.
  if (!pool_) pool_ = std::make_unique<GoPool<AutoToolOverviewItem>>(ItemMod);
  pool_->RecycleAll();
  EmptyObj->SetActive(reply.Result->Info.empty());
  for (const auto& info : reply.Result->Info) pool_->Get(true)->Show(info);
}

COMPONENT(AuxiliaryToolWindow, WindowBase, FIELDS(RightViews, LeftToggles));

void AuxiliaryToolWindow::Show() {
  const auto document = GameDocument::Instance();
  const Ref<PlayerManager> player = document ? document->PlayerManager : Ref<PlayerManager>();
  // A missing document, player or player data gives 0 for the value concerned, so tools without
  // conditions can still open the window.
  const int mCard = player && player->mPlayerData ? player->mPlayerData->Monthcard : 0;
  const int vip = player ? player->VipLevel() : 0;
  if (!Check(vip, mCard)) {
    FinishWindow();
    UIUtils::SimpleTips(Des());
    return;
  }
  ShowLeft();
}

// One unlocked row is enough, but within a row all pairs must hold: (1, 3) with (2, 1) needs both
// VIP 3 and the month card.
bool AuxiliaryToolWindow::Check(int vip, int mCard) {
  for (const auto row : TableLoader::Config().AutoTool()) {
    if (row->Type == kBuyBuild) continue;
    if (row->Unlock.empty()) return true;
    const auto conditions = ParseExcelStringTool::GetIntVec2(row->Unlock, ',', ':');
    // A text that yields no conditions counts as unlocked, like an empty one.
    if (!conditions ||
        std::ranges::all_of(*conditions, [&](IntPair condition) { return Holds(condition, vip, mCard); }))
      return true;
  }
  return false;
}

std::string AuxiliaryToolWindow::Des() { return ToLanguage(kNothingUnlocked); }

void AuxiliaryToolWindow::ShowLeft() {
  List<Ptr<IToggleListData>> tabs;
  for (const auto& view : RightViews) tabs.push_back(New<AuxiliaryToolToggleData>(view->GetName(), this));
  LeftToggles->Show(tabs);
  if (!tabs.empty()) LeftToggles->SelectItem(tabs.front());
}

void AuxiliaryToolWindow::OnToggleSelected(const std::string& name) {
  // Names are the only link between tabs and views, so they must be unique: two views with one
  // name would be shown together.
  for (const auto& view : RightViews) view->SetShow(view->GetName() == name);
}

}  // namespace game
