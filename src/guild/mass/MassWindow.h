#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace game {

class UIHeadItem;
class UIToggleGroup;

/// Opens a rally on a map target: the target, a gathering time and the army that leads it.
class MassWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kMinMassTime = 5;

  Ref<UIToggleGroup> timeToggles;
  Ref<UIHeadItem> headItem;

  int32_t defineId = 0;
  Ptr<CS_MassSend> massData;
  int32_t massTime = kMinMassTime;

  /// `monsterType` 12 is a monster, anything else a city.
  void ShowData(int32_t define, int64_t id, int32_t monsterType, int32_t type, int32_t x, int32_t y,
                std::string gangName);
  void ToggleGroup(const std::string& value);
  void SetArmy();
  Task<> ArmySubmit(int army);
  void Close();

 protected:
  void OnAwake() override;
  void DoEnable() override;
  void DoDisable() override;

 private:
  void ShowMonster(const std::string& gangName);
  Task<> ShowCity(std::string gangName);
};

}  // namespace game
