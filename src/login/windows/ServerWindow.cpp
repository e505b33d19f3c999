#include "login/windows/ServerWindow.h"

#include "app/AppSettings.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ServerWindow, WindowBase, FIELDS(serverView), OPTIONAL(noticeView, serverListView));
RECORD(ServerView::TransformData, FIELDS(nameLbl, stateImg, protocolToggle, serverListBtn));
COMPONENT(ServerView, Component, FIELDS(window, data),
          ACTIONS(ProtocolToggleChange, NoticeBtn, ServerListBtn, StartBtn, ProtocolBtn, OnBackBtn));

namespace {

constexpr TextId kFetching{12072}, kAgreeTerms{11219}, kNew{13594};
constexpr std::string_view kMaintenance = "6";
constexpr std::string_view kGreen = "#5fd35f";

Ref<LoginManager> Login() { return GameDocument::Instance()->LoginManager; }

}  // namespace

void ServerWindow::OnAwake() {
  WindowBase::OnAwake();
  CacheType = UICacheType::NoCache;
}

void ServerWindow::ShowServer(bool show) {
  if (noticeView) noticeView->SetActive(false);
  if (serverListView) serverListView->SetActive(!show);
}

void ServerWindow::ShowNotice(bool) {
  if (noticeView) noticeView->SetActive(true);
}

void ServerWindow::CloseNotice() {
  if (noticeView) noticeView->SetActive(false);
}

void ServerView::OnCreate() {
  data.protocolToggle->SetOn(true);
  agreeProtocol = true;
  EnableBtn(false);
  Login()->OnServerChange.Add(this, &ServerView::SetServerInfo);
  data.nameLbl->SetText(LanguageManager::ToLanguage(kFetching));
  FetchList();
}

Task<> ServerView::FetchList() {
  if (co_await Login()->GetServerList()) {
    EnableBtn(true);
    SetServerInfo();
  }
}

void ServerView::EnableBtn(bool enable) {
  _enable = enable;
  data.serverListBtn->SetInteractable(enable);
}

void ServerView::SetServerInfo() {
  const Maybe<const LoginManager::ServerInfo> server = Login()->server();
  if (!server) return;
  data.stateImg->SetSprite(AssetRef<Sprite>(LoginManager::GetSpByState(server->serverState)));
  std::string name = server->serverName;
  if ((TryParseInt(server->recommend).value_or(0) & LoginManager::NewestState) != 0) {
    name += fmt::format("   <color={}>{}</color>", kGreen, LanguageManager::ToLanguage(kNew));
  }
  data.nameLbl->SetText(name);
}

void ServerView::ProtocolToggleChange(bool on) { agreeProtocol = on; }
void ServerView::NoticeBtn() { window->ShowNotice(false); }
void ServerView::ServerListBtn() { window->ShowServer(false); }
void ServerView::ProtocolBtn() { window->ShowNotice(true); }

bool ServerView::CheckServerIsOpen() {
  const Maybe<const LoginManager::ServerInfo> server = Login()->server();
  if (!server || server->serverState != kMaintenance) return true;
  std::string text = server->retDes;
  std::erase(text, '[');
  std::erase(text, ']');
  const List<std::string> texts = Split(text, ',');
  const int language = static_cast<int>(LanguageManager::CurLanguageType());
  if (language < texts.Count()) LoginTips::Show(texts[language]);
  return false;
}

Task<> ServerView::StartBtn() {
  if (!CheckServerIsOpen()) co_return;
  if (!_enable) {
    LoginTips::Show(LanguageManager::ToLanguage(AppSettings::Value()->ServerDisableTip));
    co_return;
  }
  if (!agreeProtocol) {
    LoginTips::Show(LanguageManager::ToLanguage(kAgreeTerms));
    co_return;
  }
  // TODO(platform): `if (!co_await AntiAddictController::StartAntiAddictFlow()) co_return;`
  Login()->ConnectServer();
}

void ServerView::OnBackBtn() {
  UIManager::Instance().FinishWindow<ServerWindow>();
  // TODO(platform): SDKManager::ClearLoginIfonWhenKorea()
  Login()->StartLogin();
}

}  // namespace game
