#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
class Toggle;
class Button;
}  // namespace engine

#include "login/LoginManager.h"
#include "ui/lists/ListView.h"

namespace game {

class ServerWindow;

/// The notice panel: the terms from the language file, or the platform's notices.
class NoticeView : public Component {
  REFLECTED;
  static constexpr int ParagraphLength = 5000;
  struct TransformData {
    REFLECTED;
    Ref<Text> contentLbl, titleLbl;
    Ref<Node> scroll;
  };
  TransformData data;
  Ref<ServerWindow> serverWindow;

  void Show(bool protocol);
  void CloseBtn();
  /// Pieces of `length` characters; the last holds the rest, and an empty text gives one empty piece.
  static List<std::string> SubStrToList(std::string_view text, int length);

 private:
  void InitProtocol();
  Task<> InitNotice();
  List<Ref<Text>> _textPool;
};

/// The tabbed list of servers: mine, recommended, all.
class ServerListView : public Component {
  REFLECTED;
  struct TransformData {
    REFLECTED;
    List<Ref<Toggle>> toggles;
    List<Ref<Text>> toggleLbl;
    Ref<Text> titleLbl;
  };
  TransformData data;
  Ref<ListView> view;
  Ref<ServerWindow> window;

  void Toggle(bool on, int index);
  void ShowGroup(int index);
  /// Tab `index` (from 1) changed.
  void OnTab(int index);
  void CloseBtn();
  bool HasMy() const;

 protected:
  void OnEnable() override;

 private:
  void SetTitleName(int index);
  bool opened_ = false;
};

class ServerListViewItem : public BaseListViewItem {
  REFLECTED;
  struct TransformData {
    REFLECTED;
    Ref<Image> stateImg;
    Ref<Text> nameLbl, stateLbl;
    /// Left as the template has it.
    Ref<Node> newImg;
  };
  TransformData data;
  Ref<ServerWindow> window;
  LoginManager::ServerInfo info;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void ItemBtn();
  /// Recommended, new and hot, as the row shows them.
  static std::string StateText(std::string_view recommend);
  void SetStateText();
};

/// The screen after sign-in: the chosen server, the terms box and the start button. It fetches the list only when
/// it is created, so it is never cached.
class ServerWindow : public WindowBase {
  REFLECTED;
  Ref<Node> serverView, noticeView, serverListView;

  void OnAwake() override;
  void ShowServer(bool show);
  void ShowNotice(bool protocol);
  void CloseNotice();
};

/// The main panel of the server window.
class ServerView : public Component {
  REFLECTED;
  struct TransformData {
    REFLECTED;
    Ref<Text> nameLbl;
    Ref<Image> stateImg;
    Ref<Toggle> protocolToggle;
    Ref<Button> serverListBtn;
  };
  Ref<ServerWindow> window;
  TransformData data;
  bool agreeProtocol = true;

  void EnableBtn(bool enable);
  void SetServerInfo();
  void ProtocolToggleChange(bool on);
  void NoticeBtn();
  void ServerListBtn();
  Task<> StartBtn();
  void ProtocolBtn();
  void OnBackBtn();
  /// False and a tip when the chosen server is under maintenance.
  bool CheckServerIsOpen();

 protected:
  void OnCreate() override;

 private:
  Task<> FetchList();
  bool _enable = false;
};

}  // namespace game
