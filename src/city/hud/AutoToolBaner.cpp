#include "city/hud/AutoToolBaner.h"

#include <algorithm>

#include "city/hud/AuxiliaryToolWindow.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/city/Facilities.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/IConnectProcessor.h"
#include "player/PlayerManager.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/city/Automation.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ChoiceToggle.h"

namespace game {
namespace {

constexpr TextId kSwitchedOff{11034}, kSwitchedOn{11035}, kNotOpenYet{11041};
// The steward's row of the HUD's unlocks, whose window the banner's icon opens.
constexpr int kStewardRow = 13;
constexpr Vec3 kOutOfSight{0, -10000, 0};
// The tool's row in the steward's table: the builder bought from the queue panel.
constexpr int32_t kBuyBuildType = 4;

}  // namespace

COMPONENT(AutoToolBaner, Component, FIELDS(icon, toolSwith, timeTxt, BuyBtn), OPTIONAL(priceIcon, priceTxt),
          ACTIONS(OnBtnClick, OnIconClick));

void AutoToolBaner::OnEnable() {
  ServerConnector::MsgDispatcher().On<SC_AutoToolInfo>(this, &AutoToolBaner::OnMes);
  ServerConnector::GameSvrConnector().OnServerStateChanged.Add(this, &AutoToolBaner::OnLineState);
  toolSwith->node->SetActive(false);
  if (!_time) {
    _time = std::make_unique<BindableProperty<int>>();
    _time->OnValueChanged.Add(this, [this](int, int seconds) { ShowTime(seconds); });
  }
  needAskMes = true;
  ShowPrice();
}

// The buy button takes the tool's price at one tap, with no question: it names the price.
void AutoToolBaner::ShowPrice() {
  if (!priceTxt) return;
  const auto rows = TableLoader::Config().AutoTool();
  const auto row = std::ranges::find_if(rows, [](const auto& tool) { return tool->Type == kBuyBuildType; });
  const List<ParseExcelStringTool::Paras> price = row != rows.end()
                                                      ? ParseExcelStringTool::ParseItemStrToListParas((*row)->Consume)
                                                      : List<ParseExcelStringTool::Paras>{};
  priceTxt->node->SetActive(!price.empty());
  if (priceIcon) priceIcon->node->SetActive(!price.empty());
  if (price.empty()) return;
  priceTxt->SetText(std::to_string(static_cast<int64_t>(price[0].val)));
  if (priceIcon) {
    if (const auto sprite = UIUtils::GetItemIconByConfigID(price[0].key)) priceIcon->SetSprite(sprite);
  }
}

void AutoToolBaner::OnDisable() {
  ServerConnector::MsgDispatcher().Off<SC_AutoToolInfo>(this, &AutoToolBaner::OnMes);
  ServerConnector::GameSvrConnector().OnServerStateChanged.Remove(this, &AutoToolBaner::OnLineState);
}

void AutoToolBaner::OnLineState(ServerState state) {
  if (asking_ && state != ServerState::Verified) lostWhileAsking_ = true;
}

void AutoToolBaner::OnUpdate() {
  UpdateMes();
  UpdateTime();
}

// The player's data from the server must be complete before the state is asked for.
void AutoToolBaner::UpdateMes() {
  if (!needAskMes || !PlayerManager::IsServerDataInitComplete()) return;
  if (ServerConnector::GameSvrConnector().ServerState() != ServerState::Verified) return;
  needAskMes = false;
  AskMes();
}

void AutoToolBaner::UpdateTime() {
  if (!_ifo) return;
  const int64_t now = UIUtils::ClientTimeMillisecond() / 1000;
  _time->SetValue(static_cast<int>(std::max<int64_t>(0, _ifo->EndTime / 1000 - now)));
}

Task<> AutoToolBaner::AskMes() {
  asking_ = true;
  lostWhileAsking_ = false;
  const auto reply =
      co_await SendWithAwaiter<SC_AutoToolInfo>(this, CS_GetAutoToolInfo{.Type = AutoConfigType::BuyBuild}, true);
  asking_ = false;
  if (reply.IsSuccess() || !node) co_return;
  // An ask lost with the line is made again once the line and the player's data are back; any other failure hides the
  // banner until the queue panel shows it again. A log-out during the wait takes the banner with the HUD.
  if (std::exchange(lostWhileAsking_, false)) {
    needAskMes = true;
  } else {
    node->SetActive(false);
  }
}

// Answers for the other tools come without the builder's part; they leave the banner as it is.
void AutoToolBaner::OnMes(const Ptr<SC_AutoToolInfo>& info) {
  if (!info->BuyBuild) return;
  _ifo = info->BuyBuild;
  UpdateTime();
  _time->invokeThisValue();
  toolSwith->Setup({ToLanguage(kSwitchedOff), ToLanguage(kSwitchedOn)}, {this, &AutoToolBaner::OnToggleChange},
                   _ifo->Open);
  toolSwith->node->SetActive(true);
}

void AutoToolBaner::ShowTime(int seconds) {
  const bool expired = seconds < 1;
  timeTxt->node->SetActive(!expired);
  if (!expired) timeTxt->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
  BuyBtn->SetActive(expired);
  icon->node->SetActive(expired);
  toolSwith->node->SetLocalPosition(expired ? kOutOfSight : Vec3{0, 0, 0});
}

// The position handed in is not used: the switch asks for the opposite of the last state the server told.
void AutoToolBaner::OnToggleChange(int i) {
  Log::Info("{}", i);
  SwitchTool(_ifo && _ifo->Open == 0 ? 1 : 0);
}

Task<> AutoToolBaner::SwitchTool(int open) {
  co_await SendWithAwaiter<SC_OperState>(this, CS_CtrlAutoTool{.Type = AutoConfigType::BuyBuild, .Open = open}, true);
}

Task<> AutoToolBaner::OnBtnClick() { co_await SendWithAwaiter<SC_OperState>(this, CS_BuildBuyAuto{}, true); }

// The steward's icon leads to the steward once it is open, and says what opens it before.
void AutoToolBaner::OnIconClick() {
  const Maybe<const CityBtnUnlockDefine> row = ToCityBtnUnlockDefine(kStewardRow);
  if (row && UIBtnUnlockUtils::IsUnlock(*row)) {
    UIManager::Instance().OpenWindow<AuxiliaryToolWindow>(
        [](const Ref<AuxiliaryToolWindow>& window) { window->Show(); }, kFullScreen);
    return;
  }
  const std::string text = UIBtnUnlockUtils::GetDesc(row);
  UIUtils::SimpleTips(IsWhiteSpace(text) ? ToLanguage(kNotOpenYet) : text);
}

}  // namespace game
