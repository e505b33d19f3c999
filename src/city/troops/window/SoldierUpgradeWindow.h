#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

class ListView;
class Soldier;

/// The city's soldiers in all, at home and wounded, with their power; the list of those at home, a one-button
/// promotion of every kind that can be promoted, and the ways to the camps and the hospital.
class SoldierUpgradeWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> allSoldier, citySoldier, woundedSoldier, soldierPower;
    Ref<ListView> listView;
  };
  UI ui;
  Ref<Node> _window1, _window2;

  void RefreshSoldiers();
  void OnClick_SendLevelUp();
  void OnClick_CloseWindow();
  /// The camp that is free and highest.
  void OnClick_GotoCamp();
  /// The hospital, hiding this window.
  void OnClick_GotoHospital();

 protected:
  void DoEnable() override;

 private:
  Ptr<List<Ptr<Soldier>>> rows_ = New<List<Ptr<Soldier>>>();
};

}  // namespace game
