/*
 * Fills a three-tab settings window and turns its controls into calls on GameSettingManager.
 * DoEnable fetches the manager and draws the first tab; ShowTab1 sets its toggles and sliders from
 * the manager again on each visit, while ShowTab2 builds its rows once. The toggle and slider of
 * one sound channel share a setter, so each handler sends its own new value together with the
 * other's current one. Closing the window and confirming the log-out both call SaveToLocal. A gift
 * code goes to the server, and the result comes back as a tip.
 */
#include "player/settings/GameSettingWindow.h"

#include "config/app/Notices.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "platform/channels/SDKChannel.h"
#include "platform/channels/SDKManager.h"
#include "player/GameSettingManager.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ChoiceToggle.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

constexpr TextId kDeviceState{10864};
constexpr TextId kOn{10858}, kOff{10859};
constexpr TextId kLow{10861}, kMiddle{4021}, kHigh{10862};
constexpr TextId kPushOn{10873}, kPushOff{10874};
constexpr TextId kEmptyGiftCode{10866};
constexpr TextId kAskLogOut{10876};
// By the reply's result, from 0.
constexpr std::array<TextId, 6> kGiftCodeResults{TextId{10867}, TextId{10868}, TextId{10869},
                                                 TextId{10870}, TextId{10871}, TextId{10872}};

}  // namespace

COMPONENT(PushInfomationToggleItem, Component, FIELDS(SettingName, SettingDec, Toggle));

COMPONENT(GameSettingWindow, WindowBase,
          FIELDS(SoundSlider, MusicSlider, SoundToggle, MusicToggle, GrapghToggle, PlayerIcon, PlayerName,
                 GameServerName, DeviceState, luanguangeItems, ToggleGroup, PushInfomationToggleItem, Tab1, Tab2, Tab3,
                 bindBtn, giftCodeInput, googleObj),
          OPTIONAL(TittleToggle, VipToggle, languangeSelected, languangeUnSelected),
          ACTIONS(ShowTab1, ShowTab2, ShowTab3, OnLanguageClick, BindAcount, OnClick_OpenAchievement,
                  OnClick_OpenLeaderboard, OnGiftCodeButtonClicked, OnLogOut, OnExitButton, OnClose));

// The manager must be fetched before ShowTab1, which dereferences it.
void GameSettingWindow::DoEnable() {
  WindowBase::DoEnable();
  DeviceState->SetText(ToLanguage(kDeviceState));
  _gameSettingManager = &GameSettingManager::GetInstance();
  ToggleGroup->OnSelect = {this, &GameSettingWindow::OnTab};
  // Marks the first tab without raising OnTab, so ShowTab1 is called by hand below and runs just
  // once.
  ToggleGroup->SelectWithoutCallback(0);
  ShowTab1();
  SetGoogleObj();
}

// The toggle group hands over its choice as text; a value other than "0", "1" or "2" leaves the
// current tab showing.
void GameSettingWindow::OnTab(std::string value) {
  if (value == "0")
    ShowTab1();
  else if (value == "1")
    ShowTab2();
  else if (value == "2")
    ShowTab3();
}

void GameSettingWindow::ShowTab1() {
  SetBindBtnEnable();
  Tab2->SetActive(false);
  Tab3->SetActive(false);
  Tab1->SetActive(true);
  ShowPlayerBaseInfo();

  GameSettingManager& settings = *_gameSettingManager;
  SoundToggle->Setup({ToLanguage(kOn), ToLanguage(kOff)},
                     {this,
                      [](int i) {
                        // The setter takes volume and switch together, so the current volume is
                        // passed back unchanged. Position 0 is the "on" label, so i == 0 means on.
                        GameSettingManager::GetInstance().SetSound(GameSettingManager::GetInstance().Sound.Value,
                                                                   i == 0);
                      }},
                     settings.Sound.IsOn ? 0 : 1);
  MusicToggle->Setup({ToLanguage(kOn), ToLanguage(kOff)},
                     {this,
                      [](int i) {
                        GameSettingManager::GetInstance().SetMusic(GameSettingManager::GetInstance().Music.Value,
                                                                   i == 0);
                      }},
                     settings.Music.IsOn ? 0 : 1);
  GrapghToggle->Setup({ToLanguage(kLow), ToLanguage(kMiddle), ToLanguage(kHigh)},
                      {this, [](int i) { GameSettingManager::GetInstance().SetGraphic(i); }}, settings.Graphic());
  // ShowTab1 runs on every enable and every return to this tab, so the window's earlier handlers
  // are removed first; otherwise each visit would add another and one drag would call the setter
  // several times.
  MusicSlider->onValueChanged.RemoveAll(this);
  SoundSlider->onValueChanged.RemoveAll(this);
  // Placing the handles from the manager's values is not a change by the player, so it raises no
  // event.
  MusicSlider->SetValueWithoutNotify(settings.Music.Value);
  SoundSlider->SetValueWithoutNotify(settings.Sound.Value);
  // Sends the new volume with the switch as the toggle now shows it, so dragging a slider while
  // the sound is off changes the volume and leaves it off.
  MusicSlider->onValueChanged.Add(
      this, [this](float value) { _gameSettingManager->SetMusic(value, MusicToggle->GetToggleIndex() == 0); });
  SoundSlider->onValueChanged.Add(
      this, [this](float value) { _gameSettingManager->SetSound(value, SoundToggle->GetToggleIndex() == 0); });

  // The language's enum value is used as an index into the items: with value 2, the third item
  // shows its icon and takes the selected colour. A value outside the list leaves every item
  // unselected.
  const int current = std::to_underlying(settings.Languange());
  for (int i = 0; i < luanguangeItems.Count(); ++i) {
    const bool chosen = i == current;
    luanguangeItems[i]->Icon->node->SetActive(chosen);
    luanguangeItems[i]->Num->SetColor(chosen ? languangeSelected : languangeUnSelected);
  }
  // Without player data the name and the avatar key are passed as empty text rather than read
  // through a null pointer.
  const Ptr<PlayerData> player = GameDocument::Instance()->PlayerManager->mPlayerData;
  UIUtils::SetPlayerText(PlayerName, player ? std::string_view(player->Name) : std::string_view());
  PlayerIcon->SetSprite(UIUtils::GetIconByString(player ? std::string_view(player->Avatar) : std::string_view()));
}

void GameSettingWindow::ShowTab2() {
  Tab2->SetActive(true);
  Tab1->SetActive(false);
  Tab3->SetActive(false);
  // The rows stay in place between visits. Building them again would add a second set beside the
  // first, so only the tab switch above runs on later visits.
  if (_pushRowsBuilt) return;
  _pushRowsBuilt = true;
  // The row placed in the window serves as the template. It is hidden, so each copy must be
  // switched on, and it never shows an option itself.
  const Ref<Node> row = PushInfomationToggleItem->node;
  row->SetActive(false);
  const auto& options = TableLoader::Config().PushInfomationSetting();
  for (int i = 0; i < options.Count(); ++i) {
    const Ref<Node> copy = row->Instantiate(row->Parent());
    copy->SetActive(true);
    copy->SetLocalScale(row->LocalScale());
    const Ref<game::PushInfomationToggleItem> item = copy->Get<game::PushInfomationToggleItem>();
    item->SettingName->SetText(options[i]->Name);
    item->SettingDec->SetText(options[i]->Description);
    // An option never chosen reads as its row's initial position; choosing one stores it.
    item->Toggle->Setup(
        {ToLanguage(kPushOn), ToLanguage(kPushOff)},
        {this, [i](int position) { GameSettingManager::GetInstance().SetPushInfomantion(i, position); }},
        _gameSettingManager->PushInfomation(i));
    // Rows are kept in table order, so a row's position in this list is the same index i under
    // which its choice is stored and read.
    _pushInfomationToggleItems.push_back(item);
  }
}

void GameSettingWindow::ShowTab3() {
  Tab3->SetActive(true);
  Tab1->SetActive(false);
  Tab2->SetActive(false);
}

// The id is cast straight to LanguageType, so the number given by the click must use the same
// numbering as luanguangeItems.
void GameSettingWindow::OnLanguageClick(int id) {
  Log::Info("language {}", id);
  _gameSettingManager->SetLanguange(static_cast<LanguageType>(id));
}

void GameSettingWindow::BindAcount() { SDKManager::SDKChannel().DoGuestBind(); }

void GameSettingWindow::SetBindBtnEnable() { bindBtn->SetActive(SDKManager::SDKChannel().IsGuestAccount()); }

void GameSettingWindow::ShowPlayerBaseInfo() {
  const auto server = GameDocument::Instance()->LoginManager->server();
  GameServerName->SetText(server ? std::string_view(server->serverName) : std::string_view());
}

void GameSettingWindow::SetGoogleObj() { googleObj->SetActive(true); }

void GameSettingWindow::OnClick_OpenAchievement() { UIUtils::OpenAchievementUI(); }

void GameSettingWindow::OnClick_OpenLeaderboard() { UIUtils::OpenLeaderboardUI(); }

// Sends the typed code and shows the tip that matches the result. A click during a running request
// or with an empty box sends nothing, and a failed request ends without a tip from here.
Task<> GameSettingWindow::OnGiftCodeButtonClicked() {
  if (isSending.IsBusy()) co_return;
  const std::string code = giftCodeInput->Text();
  if (code.empty()) {
    UIUtils::SimpleTips(ToLanguage(kEmptyGiftCode));
    co_return;
  }
  // The hold lives in the coroutine's frame across the wait, so the busy check turns away further
  // clicks until the coroutine ends, whichever return it takes.
  const BusyMark::Held sending = isSending.Hold();
  const auto reply = co_await SendWithAwaiter<SC_LibaoNumber>(this, CS_LibaoNumber{.Number = code}, true);
  if (!reply.IsSuccess()) co_return;
  const int result = reply.Result->Result;
  // The result indexes the six tips, so 0 to 5 are accepted; -1 or 6 would read outside the array
  // and shows nothing instead.
  if (result < 0 || result >= static_cast<int>(kGiftCodeResults.size())) co_return;
  UIUtils::SimpleTips(ToLanguage(kGiftCodeResults[result]));
  // Only result 0 empties the box; after another result the code stays there to be corrected.
  if (result == 0) giftCodeInput->SetText("");
}

Task<> GameSettingWindow::OnLogOut() { return OnExitButton(); }

// Asks first, and acts only in the confirm callback; the empty last handler leaves a refusal
// without effect. The callback has no owner and captures nothing, so it reaches the managers
// through their global access points instead of this window.
Task<> GameSettingWindow::OnExitButton() {
  co_await UIUtils::MsgWindowAsk(ToLanguage(kAskLogOut),
                                 {kNoOwner,
                                  [] {
                                    // Settings are saved before the login is cleared and the
                                    // session ends.
                                    GameSettingManager::GetInstance().SaveToLocal();
                                    SDKManager::ClearLoginIfonWhenKorea();
                                    // The document may already be gone, in which case there is no
                                    // login manager to call.
                                    if (const Ref<GameDocument> document = GameDocument::Instance()) {
                                      document->LoginManager->Logout();
                                    }
                                  }},
                                 {});
}

// A failed save is only logged; the window closes either way.
void GameSettingWindow::OnClose() {
  if (!_gameSettingManager->SaveToLocal()) Log::Info("设置保存失败");
  FinishWindow();
}

// ---- The patch's gift-code box

COMPONENT(GiftCodeWindow, WindowBase, FIELDS(input), ACTIONS(OnCofirm, OnClose));

void GiftCodeWindow::DoEnable() { WindowBase::DoEnable(); }

void GiftCodeWindow::OnCofirm() {}

void GiftCodeWindow::OnClose() { FinishWindow(); }

}  // namespace game
