/*
 * Lets the player read notices and terms, pick a server and connect to it. The window switches
 * between its panels; the chosen server and the server groups live in the login manager, so the
 * list writes the choice there and ServerView shows it and starts from it. ServerView fetches the
 * list when it is created and keeps its list button off until the list has arrived. Start checks
 * for maintenance, the fetched list, agreement to the terms and AntiAddictController's flow, and
 * connects only when none of them objects.
 */
#include "login/windows/ServerWindow.h"

#include "app/AppSettings.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/text/Utf8.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "login/LoginTips.h"
#include "network/GameDocument.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "player/GameSettingManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ServerWindow, WindowBase, FIELDS(serverView, noticeView, serverListView));
RECORD(NoticeView::TransformData, FIELDS(contentLbl, titleLbl, scroll));
COMPONENT(NoticeView, Component, FIELDS(data), OPTIONAL(serverWindow), ACTIONS(CloseBtn));
RECORD(ServerListView::TransformData, FIELDS(toggles, toggleLbl, titleLbl));
COMPONENT(ServerListView, Component, FIELDS(data, view, window), ACTIONS(OnTab, CloseBtn));
RECORD(ServerListViewItem::TransformData, FIELDS(stateImg, nameLbl, stateLbl), OPTIONAL(newImg));
COMPONENT(ServerListViewItem, BaseListViewItem, FIELDS(data, window), ACTIONS(ItemBtn));
RECORD(ServerView::TransformData, FIELDS(nameLbl, stateImg, protocolToggle, serverListBtn));
COMPONENT(ServerView, Component, FIELDS(window, data),
          ACTIONS(ProtocolToggleChange, NoticeBtn, ServerListBtn, StartBtn, ProtocolBtn, OnBackBtn));

namespace {

constexpr TextId kFetching{12072}, kAgreeTerms{11219}, kNew{13594}, kTermsTitle{11187}, kNoticesTitle{11188},
    kNoticesFailed{11189}, kTerms{13135}, kMyServers{12076}, kNewServers{14370}, kRecommendedServers{12075},
    kAllServers{12074};
constexpr int kNoticeCount = 3;
constexpr int kEnglish = 1;

constexpr std::string_view kMaintenance = "6";
std::string Green(std::string_view text) { return ColorUtils::withColor(text, ColorUtils::GREEN); }

Ref<LoginManager> Login() { return GameDocument::Instance()->LoginManager; }

}  // namespace

void ServerWindow::OnAwake() {
  WindowBase::OnAwake();
  CacheType = UICacheType::NoCache;
  // NoticeView can close itself only through this link; without it CloseBtn does nothing.
  noticeView->Get<NoticeView>()->serverWindow = this;
}

void ServerWindow::ShowServer(bool show) {
  noticeView->SetActive(false);
  // The flag speaks of the server panel, not of the list: true hides the list, false opens it with
  // a bounce.
  serverListView->SetActive(!show);
  if (!show) UIUtils::OutBounce(serverListView);
}

void ServerWindow::ShowNotice(bool protocol) {
  noticeView->SetActive(true);
  noticeView->Get<NoticeView>()->Show(protocol);
  if (protocol) UIUtils::OutBounce(noticeView);
}

void ServerWindow::CloseNotice() { noticeView->SetActive(false); }

// ---- Notices and terms

List<std::string> NoticeView::SubStrToList(std::string_view text, int length) {
  List<std::string> pieces;
  // Counted and cut in characters, not bytes, so no UTF-8 character is split. With length 1000,
  // 2500 characters give pieces of 1000, 1000 and 500. length is the loop's step and must be
  // positive.
  const auto characters = static_cast<int>(Utf8::Length(text));
  if (characters == 0) return {std::string()};
  for (int start = 0; start < characters; start += length) {
    pieces.push_back(std::string(Utf8::Substring(text, start, std::min(length, characters - start))));
  }
  return pieces;
}

void NoticeView::Show(bool protocol) {
  if (protocol) {
    InitProtocol();
  } else {
    InitNotice();
  }
}

void NoticeView::CloseBtn() {
  if (serverWindow) serverWindow->CloseNotice();
}

void NoticeView::InitProtocol() {
  // Hidden first, so a shorter text leaves no old paragraph behind: with three copies kept and two
  // pieces, the third stays hidden.
  for (const Ref<Text>& paragraph : _textPool) paragraph->SetActive(false);
  data.titleLbl->SetText(LanguageManager::ToLanguage(kTermsTitle));
  data.contentLbl->SetActive(false);
  const List<std::string> pieces = SubStrToList(LanguageManager::ToLanguage(kTerms), ParagraphLength);
  // The copies of the label are kept and used again by the next showing.
  for (int i = 0; i < pieces.Count(); ++i) {
    // The pool grows by one exactly when i reaches its size, so the index below is valid.
    if (i == _textPool.Count()) {
      _textPool.push_back(data.contentLbl->node->Instantiate(data.contentLbl->node->Parent())->Get<Text>());
    }
    _textPool[i]->SetActive(true);
    // Moved to the end in turn, which leaves the paragraphs in the order of the pieces.
    _textPool[i]->node->SetAsLastSibling();
    _textPool[i]->SetText(pieces[i]);
  }
}

Task<> NoticeView::InitNotice() {
  data.titleLbl->SetText(LanguageManager::ToLanguage(kNoticesTitle));
  data.contentLbl->SetActive(false);
  // Copies left from the terms are hidden before the wait, so they do not stand under the new
  // title meanwhile.
  for (const Ref<Text>& paragraph : _textPool) paragraph->SetActive(false);
  const Ptr<GetNoticeOutput> reply = co_await PlatformInterface::GetNotice(kNoticeCount);
  if (!PlatformInterface::IsSuccess(*reply)) {
    LoginTips::Show(FormatText(kNoticesFailed, reply->RetDesc()));
    CloseBtn();
    co_return;
  }
  std::string text;
  // An accepted reply may come without a list; the board then opens with no text.
  if (reply->noticeDetail) {
    for (const auto& notice : *reply->noticeDetail)
      text += PlatformInterface::ParsePlatformText(notice.noticeCont) + "\r\n";
  }
  UIUtils::OpenNoticeBoad(text);
  CloseBtn();
  data.contentLbl->SetText(text);
  data.contentLbl->SetActive(true);
}

// ---- The server list

void ServerListView::OnEnable() {
  // The panel is made with the window, hidden; the first showing is its real start, when the list is there.
  if (!opened_) {
    opened_ = true;
    // Every tab starts in the normal colour; the chosen one takes the selected colour below.
    for (const Ref<Text>& label : data.toggleLbl) label->SetColor(UIUtils::GetToggleLableColor(true));
    if (!data.toggles.empty()) data.toggles[0]->SetOnWithoutNotify(true);
    // The toggle was set without raising its handler, so the first tab is filled by this direct
    // call.
    Toggle(true, 1);
  }
  // Renewed at each showing, since the first tab's name depends on whether the player has servers
  // of their own by then.
  if (!data.toggleLbl.empty())
    data.toggleLbl[0]->SetText(LanguageManager::ToLanguage(HasMy() ? kMyServers : kNewServers));
}

bool ServerListView::HasMy() const {
  const auto& groups = GameDocument::Instance()->LoginManager->serverDic();
  // Groups are numbered as the tabs are, from 1: own servers, recommended, all.
  const auto mine = groups.find(1);
  return mine != groups.end() && !mine->second.empty();
}

void ServerListView::SetTitleName(int index) {
  const TextId title = index == 1   ? (HasMy() ? kMyServers : kNewServers)
                       : index == 2 ? kRecommendedServers
                                    : kAllServers;
  data.titleLbl->SetText(LanguageManager::ToLanguage(title));
}

void ServerListView::Toggle(bool on, int index) {
  SetTitleName(index);
  if (on) ShowGroup(index);
  // Tabs count from 1 and labels from 0. The colour call takes true for the normal colour, hence
  // the negation.
  if (index >= 1 && index <= data.toggleLbl.Count())
    data.toggleLbl[index - 1]->SetColor(UIUtils::GetToggleLableColor(!on));
}

void ServerListView::ShowGroup(int index) {
  const auto& groups = GameDocument::Instance()->LoginManager->serverDic();
  List<LoginManager::ServerInfo> servers;
  if (const auto group = groups.find(index); group != groups.end()) {
    servers = group->second;
  } else if (index == 1) {
    // With no group 1, the first tab offers the servers of group 3 whose NewestState bit is set,
    // in keeping with its title of new servers.
    if (const auto all = groups.find(3); all != groups.end()) {
      for (const auto& info : all->second) {
        if ((TryParseInt(info.recommend).value_or(0) & LoginManager::NewestState) != 0) servers.push_back(info);
      }
    }
  }
  view->UpdateList(std::move(servers));
}

void ServerListView::OnTab(int index) {
  if (index >= 1 && index <= data.toggles.Count()) Toggle(data.toggles[index - 1]->IsOn(), index);
}

void ServerListView::CloseBtn() { window->ShowServer(true); }

void ServerListViewItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  SetActive(true);
  if (const auto* server = DataAs<LoginManager::ServerInfo>(entry)) info = *server;
  data.nameLbl->SetText(info.zoneName + " " + info.serverName);
  data.stateImg->SetSprite(AssetRef<Sprite>(LoginManager::GetSpByState(info.serverState)));
  SetStateText();
}

void ServerListViewItem::SetStateText() {
  // Hidden when the game's language is kEnglish; the text is set either way.
  data.stateLbl->SetActive(static_cast<int>(GameSettingManager::GetInstance().Languange()) != kEnglish);
  data.stateLbl->SetText(StateText(info.recommend));
}

std::string ServerListViewItem::StateText(std::string_view recommend) {
  const int flags = TryParseInt(Trim(recommend)).value_or(0);
  std::string text;
  const auto add = [&text](bool on, const std::string& part) {
    if (!on) return;
    // The separator goes only between parts: with the recommended and hot bits set, the result is
    // the two words joined by one •.
    if (!Trim(text).empty()) text += "•";
    text += part;
  };
  add((flags & LoginManager::RecomendState) != 0, LoginManager::RecommendString());
  add((flags & LoginManager::NewestState) != 0, LoginManager::NewString());
  add((flags & LoginManager::HotState) != 0, LoginManager::HotString());
  // Colour goes on last, around the whole text; with none of the three bits set there is nothing
  // to colour.
  return text.empty() ? text : Green(text);
}

void ServerListViewItem::ItemBtn() {
  GameDocument::Instance()->LoginManager->set_server(info);
  window->ShowServer(true);
}

void ServerView::OnCreate() {
  data.protocolToggle->SetOn(true);
  agreeProtocol = true;
  // The disabled button, the listener and the placeholder name come before FetchList, which may
  // finish before it returns; set afterwards, the button and name would undo its result.
  EnableBtn(false);
  Login()->OnServerChange.Add(this, &ServerView::SetServerInfo);
  data.nameLbl->SetText(LanguageManager::ToLanguage(kFetching));
  FetchList();
}

Task<> ServerView::FetchList() {
  // On failure nothing is switched on: the list button stays off, and the _enable check in
  // StartBtn refuses the start.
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
    name += "   " + Green(LanguageManager::ToLanguage(kNew));
  }
  data.nameLbl->SetText(name);
}

void ServerView::ProtocolToggleChange(bool on) { agreeProtocol = on; }
void ServerView::NoticeBtn() { window->ShowNotice(false); }
void ServerView::ServerListBtn() { window->ShowServer(false); }
void ServerView::ProtocolBtn() { window->ShowNotice(true); }

bool ServerView::CheckServerIsOpen() {
  const Maybe<const LoginManager::ServerInfo> server = Login()->server();
  // No chosen server counts as open here; the _enable check in StartBtn still holds the player
  // back until the list has arrived.
  if (!server || server->serverState != kMaintenance) return true;
  std::string text = server->retDes;
  std::erase(text, '[');
  std::erase(text, ']');
  // retDes holds one text per language, split at commas: "[a,b]" gives a for language 0 and b for
  // language 1. A language beyond the list shows no tip, but the start is still refused.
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
  // Awaited last, so the flow starts only for an attempt that no earlier check has refused.
  if (!co_await AntiAddictController::StartAntiAddictFlow()) co_return;
  Login()->ConnectServer();
}

void ServerView::OnBackBtn() {
  UIManager::Instance().FinishWindow<ServerWindow>();
  SDKManager::ClearLoginIfonWhenKorea();
  Login()->StartLogin();
}

}  // namespace game
