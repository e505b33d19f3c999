#pragma once

#include "city/buildings/CityBuildBase.h"
#include "common/flow/SimActor.h"

namespace game {

/// The hospital: it hears the hospital manager's changes, shows its healing effect while it heals and its work icon
/// while soldiers wait, and its own function opens the hospital.
class HospitalCityBuilding : public CityBuildBase, public ISimActor {
  REFLECTED;

 public:
  /// Visible while the hospital heals; optional.
  Ref<Node> cureEffect;

  void SetTipProgressBehavior() override;
  bool ShowWorkIcon() override;
  void FunctionBtnClick_3() override;
  std::optional<std::string> GetThisLevelDetail() override;
  /// An integer from the hospital manager refreshes the building; anything else is ignored.
  void Tell(const std::any& message, ISimActor* sender) override;
  void OnHospitalDataChange();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};

}  // namespace game
