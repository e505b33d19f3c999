#pragma once

#include <unordered_map>
#include <unordered_set>

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// The fog over the map. A cell clears once one of the player's units has seen it and stays clear for the war.
class WarFogManager : public Component {
  REFLECTED;

 public:
  /// Where the fog cells are made.
  Ref<Node> fogParent;
  std::unordered_map<int32_t, Ref<Node>> fogDic;
  std::unordered_set<int32_t> lightPosIds;
  bool isDirty = true;

  /// Makes a fog cell over every cell of the map and a cell's margin around it; fails when the cell's template is
  /// missing.
  Task<> CreateFog();
  /// Lights around the player's units and shows the fog at once.
  void SetCharactorLightFog();
  /// Lights around the player's units and shows the fog if more of it has cleared.
  void UpdateFog();
  void AddLightRange(Location location);
  bool IsLight(int32_t posId) const { return lightPosIds.contains(posId); }
  void ReleaseObj(Ref<Node> fog);
  /// The fog cell of that cell goes back to its pool; it stays listed.
  void ReleaseObj(int32_t posId);
  void ReleaseAllFog();

 protected:
  void OnDestroy() override;

 private:
  void LightAroundUnits();
  void ShowFog();
};

}  // namespace game
