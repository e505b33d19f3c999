#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "network/BaseManager.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace engine {
class Text;
}

namespace proto {
struct SC_CityAwardAct;
}

namespace game {

class ButtonEffect;
class EasyGrid;

/// The siege task of one kind of lesser city: its period, its reward and whether it can be claimed. The page that
/// shows it last receives the records; the receiver is held weakly and dies with its page.
class SiegeTaskManager : public BaseManager {
 public:
  Callback<void(const Ptr<SC_CityAwardAct>&)> push_callback;

  void Push_ActivityInfo(const Ptr<SC_CityAwardAct>& record);
  /// The record comes back through the dispatcher, to the page.
  Task<> Send_GetActivityInfo(int32_t cityType);
  Task<> Send_GetReward(int32_t cityType);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

/// The activity page of a siege task; the page's parameter is the kind of city it tracks.
class SiegeTask : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> time, titleDescribe;
    Ref<EasyGrid> rewards;
    Ref<ButtonEffect> buttonEffect;
    Ref<Text> buttonText;
  };

  UI ui;
  int32_t sceneType = 0;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void RefreshUI(const Ptr<SC_CityAwardAct>& record);
  void OnClick_GetReward();
  void GetReward();
  Task<> OnClick_GotoCity();
  static Ref<SiegeTaskManager> Manager();
};

}  // namespace game
