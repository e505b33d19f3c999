#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

/// The hero slot event's staged side: the state of its city button, the stage panels the server sends, and the stage
/// window's three requests. It keeps no panel: a window that shows a stage asks again.
class TiggerHeroManager : public BaseManager {
 public:
  /// Every stage panel that arrives, pushed or in reply to GetPanel, before GetPanel returns.
  Event<Ptr<SC_TiggerHeroPanel>> OnPanelChange;
  Event<Ptr<SC_TiggerHeroBtn>> OnCityBtnChange;
  /// The last button state; none until the first.
  Ptr<SC_TiggerHeroBtn> btnData;

  void OnPanel(const Ptr<SC_TiggerHeroPanel>& data);
  void OnCityBtn(const Ptr<SC_TiggerHeroBtn>& data);

  /// None on any failure.
  Task<Ptr<SC_TiggerHeroPanel>> GetPanel();
  Task<bool> GetConReward(int conId);
  Task<bool> GetLastReward(int id);
  static Task<bool> NormalRequest(MessageView message);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
