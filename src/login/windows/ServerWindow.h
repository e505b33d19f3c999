#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
class Toggle;
class Button;
}  // namespace engine

namespace game {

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
