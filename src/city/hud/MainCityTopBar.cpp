/*
 * Drives two independent HUD parts: the top bar with the player's data and resource counters, and
 * the chat line. The bar draws itself when enabled and then follows the player manager's events.
 * The chat line listens to no event: it reads the chat manager's lists again on a timer, so a new
 * message can show a little late.
 */
#include "city/hud/MainCityTopBar.h"

#include "city/hud/HudRole.h"
#include "city/hud/MyCityResView.h"
#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/social/Chat.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ChatWindow.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr std::string_view kMessageColor = "7795BC", kNameColor = "C79D55";

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(MainCityTopBar, Component, FIELDS(headIcon, powerTxt, vip, level, playerName, expSlider, ResView));

void MainCityTopBar::OnEnable() {
  if (const auto document = Document(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Add(this, &MainCityTopBar::PlayerDataEvent);
    document->PlayerManager->OnVipInfoRefresh.Add(this, &MainCityTopBar::OnVipInfo);
  }
  Refresh();
}

void MainCityTopBar::OnDisable() {
  if (const auto document = Document(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Remove(this, &MainCityTopBar::PlayerDataEvent);
    document->PlayerManager->OnVipInfoRefresh.Remove(this, &MainCityTopBar::OnVipInfo);
  }
}

// The pool outlives the call, so a second refresh takes its counters from the same pool. Power is
// drawn without its animation here; PlayerDataEvent asks for it.
void MainCityTopBar::Refresh() {
  _resViewDic = FillResourceCounters(_resViewPool, ResView, ShowResId);
  // The members are filled by position, and the four texts share one type: swapping two of them
  // would still compile and show their values in each other's place.
  HudRole{headIcon, powerTxt, vip, level, playerName, expSlider}.Draw(false);
}

// The list is empty until the first Refresh has made the pool.
List<Ref<MyCityResView>> MainCityTopBar::GetCurrentResUi() const {
  return _resViewPool ? _resViewPool->GetInUseList() : List<Ref<MyCityResView>>();
}

void MainCityTopBar::PlayerDataEvent(const Ptr<PlayerData>&) {
  HudRole{headIcon, powerTxt, vip, level, playerName, expSlider}.Draw(true);
}

void MainCityTopBar::OnVipInfo(const Ptr<SC_VipInfo>& info) {
  HudRole{headIcon, powerTxt, vip, level, playerName, expSlider}.ShowVip(info);
}

COMPONENT(MainCityChatPanel, Component, FIELDS(texts, pindao), OPTIONAL(intervalTime));

void MainCityChatPanel::OnEnable() {
  const auto document = Document();
  const auto chat = document ? document->ChatManager : Ref<ChatManager>();
  if (chat) {
    // The label is read once; it does not follow a change of channel while the line is shown.
    const auto row = TableLoaderExtension::ToChatDefine(static_cast<int>(chat->chatChanel()));
    pindao->SetText(row ? ToLanguage(row->DesId) : std::string());
  }
  FillData();
}

// Redraws once the time passes the interval, not when it equals it. With 2 seconds and frames of
// 0.5 the count goes 0.5, 1, 1.5, 2, 2.5, and the sixth update redraws and starts again from 0.
void MainCityChatPanel::OnUpdate() {
  if (currTime > intervalTime) {
    FillData();
    currTime = 0;
  } else {
    currTime += Time::Delta();
  }
}

void MainCityChatPanel::FillData() {
  const auto document = Document();
  const auto chat = document ? document->ChatManager : Ref<ChatManager>();
  if (!chat) return;
  const auto channel = static_cast<int>(chat->chatChanel());
  // Channels other than world and gang show the system list.
  const auto& messages = channel == static_cast<int>(ChatChanel::WorldChanel)  ? chat->worldChatMsgList
                         : channel == static_cast<int>(ChatChanel::GangChanel) ? chat->gangMsgList
                                                                               : chat->sysMsgList;
  Ptr<ChatMsgNotice> first, second;
  // The size is unsigned, so 2 is taken off only after this test. Of five messages, indexes 3 and
  // 4 show; a single message goes to the first text and the second is cleared.
  if (messages.size() >= 2) {
    first = messages[messages.size() - 2];
    second = messages.back();
  } else if (messages.size() == 1) {
    first = messages.front();
  }
  if (texts.size() > 0) texts[0]->SetText(GetMsg(first));
  if (texts.size() > 1) texts[1]->SetText(GetMsg(second));
}

std::string MainCityChatPanel::GetMsg(const Ptr<ChatMsgNotice>& msg) {
  // The empty string blanks a text that has no message to show.
  if (!msg) return {};
  // The line cannot be followed from here: a shared link reads as its words.
  const std::string words = SpeechBubble::WithoutLinkMarkup(msg->Msg);
  switch (msg->Type) {
    case SpeakerType::SysSpk:
    case SpeakerType::GangSpk: return ColorUtils::withColor(words, kMessageColor);
    case SpeakerType::PlayerSpk:
      // The name reads as the sender wrote it; the words already lost their size and weight on arrival.
      return Concat(
          ColorUtils::withColor(msg->Player ? UIUtils::PlayerTextInRich(msg->Player->Name) : std::string(), kNameColor),
          ": ", ColorUtils::withColor(words, kMessageColor));
    // A speaker type not named above leaves its text blank.
    default: return {};
  }
}

}  // namespace game
