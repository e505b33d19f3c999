#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// Draws one red-dot badge from the store, and redraws whenever the store or a feature says its type may have changed.
class RedPointItem : public Component {
  REFLECTED;

  int32_t redType = 0;
  Ref<Node> redObj;
  /// A clicked badge stays hidden while its record keeps the click.
  bool clickDisapear = true;
  /// Re-checks itself about once a second while hidden, for badges that time turns on.
  bool UpdateEverySecond = false;
  bool redPointEnable = false;
  float currentTime = 0;

  void SetRedPointType(int32_t type, bool clickDisapear);
  void UpdateOrCreate();
  void Click();
  void Toggle(bool on);
  void OnServerChange(int32_t type);
  void OnClientChange(int32_t type);
  void GetServerDataOnEnable();

  void GetServerDataOnEnable_HotFix(int32_t type, List<int32_t>& list);
  void AddDelegate_HotFix();
  void RemoveDelegate_HotFix();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;
  void FollowFeatures(bool follow);
};

}  // namespace game
