#pragma once

#include <deque>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TabPageController;

/// A tab of a `TabPageController`. Views that use the controller supply their own.
class ITabTitle {
 public:
  virtual ~ITabTitle() = default;
  virtual void SetContainer(Ref<TabPageController> controller) = 0;
  virtual Ref<Node> TitleGameObject() = 0;
  virtual Ref<Node> TitlePage() = 0;
  virtual void SetDepth(int depth) = 0;
  virtual void OnSelected(bool selected) = 0;
};

/// Switches which page of one template is shown, and stacks its tabs by depth around the chosen one.
class TabPageController : public Component {
  REFLECTED;

  /// Sent to the page's components, with the tab's node, when a tab is chosen with messaging on.
  static constexpr std::string_view SwitchTitleMessage = "OnSwitchTitle";

  int TopDepth = 0;
  List<ITabTitle*> Titles;
  ITabTitle* SelectedTitle = nullptr;
  Ref<Node> DefaultPage;

  void Init();
  void ShowDefaultPage();
  void SelectTitle(ITabTitle* title, bool sendMessage);
  void UpdateTabTitles(ITabTitle* selected);

 protected:
  void OnCreate() override;

 private:
  bool _inited = false;
};

/// Option labels with one tag that slides over the chosen one and takes its label.
class TagSwitchButton : public Component {
  REFLECTED;

  List<Ref<Text>> btns;
  Ref<Text> tagValue;
  float animationTime = 0.15f;
  Event<> onComplete;
  std::string str;

  void OnClick_SelectBtn(int btnId);
  void SetSwitch(int btnId);
  void PlayAnimation(int btnId, float time);
  void OnComplete();
};

/// The count of new messages; hidden when there are none.
class UINewMesssageItem : public Component {
  REFLECTED;

  Ref<Text> numLbl;

  void SetCount(int count);
};

/// A strip that scrolls queued messages from right to left, one after another, and hides when none are left.
class WorldMsgBlock : public Component {
  REFLECTED;

  Ref<Image> image;
  Ref<Text> msgText;
  std::deque<std::string> queueMsg;
  Vec3 targetPos{0};
  bool begin = false;
  /// Seconds per unit of distance.
  float speed = 0.2f;

  void AddMsg(std::string_view msg);
  void Show();
  void Close();

 protected:
  void OnFirstFrame() override;
};

}  // namespace game
